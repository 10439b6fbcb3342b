#pragma once
// A round trip through the desktop's window manager.

namespace plat {

// Waits until the window manager has carried out what the program asked of it before the call:
// on X11 the server hands a top-level window's moves and sizes to the window manager, which
// answers them in turn, so the X server's own round trip says nothing of them. A window of the
// program's own that no one else touches, never shown, is given a place through the window
// manager like the others; once that place comes back, every request before it has been carried
// out and the answers to them are on their way to the program, ahead of that one (the toolkit's
// own round trip, QGuiApplication::sync, then brings them in). Without a window manager the
// server answers at once. True once the place came back; false without an X server, or when it
// did not come within `timeoutMs` (a caller that must know asks again).
bool WaitForWindowManager(int timeoutMs);

}  // namespace plat
