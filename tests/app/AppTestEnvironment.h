#pragma once
// Every test of the shell runs with its own settings and runtime folders, so that no test
// reads or writes the user's real settings. The folders are made once per test process, and the
// settings folder is emptied before each test, so that tests run in one process in any order
// start as they would in a process of their own.

#include <QString>

// The folder that XDG_CONFIG_HOME names for this process.
QString TestConfigHome();
// Its "tovrin++" folder, ending in "/".
std::wstring TestSettingsFolder();

// Puts back what the process keeps from one main window to the next, as a new process has it: no
// key or toolkit modifier held (a test's key press whose release went to a window already gone
// would stay down), the shared controller's colours, pen and drawing settings and the shared
// system's view switches at their defaults. The main window fixture calls it before and after each test.
void ReleaseProcessState();
