#pragma once
// SIGTERM, SIGINT and SIGHUP end the program the way closing its main window does, so the
// settings are written and the single-instance guard is given up. The signal only wakes the
// UI thread; the handler runs there, between events, like any other event handler.

#include <functional>

namespace plat {

// Installs the handler for the three signals (after the Qt application object exists). The
// handler gets the signal number. Returns false when the signals could not be redirected.
bool InstallTerminationHandler(std::function<void(int signal)> handler);
// Restores the default actions (before the Qt application object goes).
void RemoveTerminationHandler();

}  // namespace plat
