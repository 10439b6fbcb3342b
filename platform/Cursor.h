#pragma once
// The application's cursor as far as the engine cares: busy (wait) or normal. Engine code saves
// what was shown, shows the wait cursor and later puts the saved one back.

#include <functional>

namespace plat {

// What was on screen: kNormalCursor or kWaitCursor.
using CursorToken = int;
constexpr CursorToken kNormalCursor = 0;
constexpr CursorToken kWaitCursor = 1;

// Shows the wait cursor; returns what was shown before.
CursorToken SetWaitCursor();
// Makes a cursor returned by SetWaitCursor current again.
void RestoreCursor(CursorToken previous);
// The cursor currently shown.
CursorToken CurrentCursor();

// Called on every change of the shown cursor with true for the wait cursor. The desktop layer
// installs one that changes the real cursor; headless there is none. Returns the previous one.
using CursorShowImpl = std::function<void(bool wait)>;
CursorShowImpl InstallCursorShow(CursorShowImpl impl);

}  // namespace plat
