#pragma once
// Puts the desktop behind the platform services: message boxes, the wait cursor, the message
// pump, key state, clipboard text, monitors, fonts, the folder picker and opening URLs. Called
// once by the application after its Qt application object exists; tests that need real
// windows call it too and then replace single services with scripted ones.

namespace plat {

void InstallQtServices();

}  // namespace plat
