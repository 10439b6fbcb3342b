#pragma once
// Puts the main window and its document windows behind the project window's host
// (project/ProjectWinHost.h). The entry point calls this once at start-up.

void InstallProjectWindowHost();
