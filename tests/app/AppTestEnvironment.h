#pragma once
// Every test of the shell runs with its own settings and runtime folders, so that no test
// reads or writes the user's real settings. The folders are made once per test process.

#include <QString>

// The folder that XDG_CONFIG_HOME names for this process.
QString TestConfigHome();
// Its "tovrin++" folder, ending in "/".
std::wstring TestSettingsFolder();
