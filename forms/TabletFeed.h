#pragma once
// Posts the desktop's tablet input to the application-wide feed of platform/TabletInput.h: pen
// samples over any window of the program and the pen's entering and leaving proximity. Where
// the desktop does not report the pen leaving, a press of the mouse or a finger stands for it.
// The application object installs one for its lifetime.

class QObject;

namespace forms_qt {

// Starts watching the running application's events and marks the feed available. The returned
// object stops the feed (and marks it unavailable) when deleted.
QObject* InstallTabletFeed();

}  // namespace forms_qt
