#pragma once
// The program's icon, drawn for it (resources/icons), shown by every one of its windows.

// Makes the icon the application's, which every window without an icon of its own shows (the
// document windows inside the frame included). Call once the application object exists.
void InstallApplicationIcon();
