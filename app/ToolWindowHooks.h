#pragma once
// Connects the tool windows (toolbar, tool options, icon form) with the main window: their host
// (the active document, keys, settings) and the shell hooks through which the main window drives
// them (tool selection, start-up and close, refresh bits, document switches, the pen's eraser
// end). The entry point installs them once, before the forms are created.

void InstallToolWindowHooks();
