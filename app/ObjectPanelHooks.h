#pragma once
// Connects the object panel with the main window: the open document windows it copies objects
// between, the layout and redraw of those windows, and the defaults of the menu and command hooks
// that reach the panel (copy, cut, paste, cut marks, the object record, delete). The entry point
// installs it once, before the forms are created.

void InstallObjectPanelHooks();
