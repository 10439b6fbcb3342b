#pragma once
// The engine's view of the desktop: clock, key state, wait cursor and message pump. They forward
// to the platform layer, which the application connects to the real desktop.

#include <cstdint>

#include "platform/Cursor.h"

namespace reru {

using TCursorHandle = plat::CursorToken;

// Shows the wait cursor; returns the cursor it replaced, for RestoreCursor.
TCursorHandle SetWaitCursor();
void RestoreCursor(TCursorHandle cursor);
// Milliseconds; subtract two readings as unsigned numbers.
std::uint32_t GetTickMs();
bool IsKeyDown(std::uint16_t vk);
bool IsKeyDown(int vk);
// Handles the application's pending events (UI thread only).
void ProcessMessages();

}  // namespace reru
