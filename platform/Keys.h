#pragma once
// Key state by virtual-key code, asked at any time ("is Shift down now"). The forms layer feeds it
// from the key events it sees; tests set keys directly.

#include <functional>

namespace plat {

// The virtual-key codes the engine itself asks about.
constexpr int kVkShift = 0x10;
constexpr int kVkControl = 0x11;
constexpr int kVkMenu = 0x12;  // Alt
constexpr int kVkSpace = 0x20;
constexpr int kVkNonConvert = 0x1D;

// True when the key is down. Codes outside 0..255 are never down.
bool KeyDown(int vk);
// Records a key as down or up; codes outside 0..255 are ignored. Safe from any thread.
void SetKeyDown(int vk, bool down);
// Every key up (for instance when the application loses the keyboard focus).
void ReleaseAllKeys();
// Brings the recorded state back in line with the keyboard where releases may have gone unseen
// (a key let go while a modal dialog or another window had the keyboard): Shift, Ctrl and Alt
// stay down only while the installed query still reports them held (without a query they are
// left as they are), every other key goes up; a key still held comes back with its next
// repeat. Mouse buttons are left alone.
void ResyncKeys();

// Optional extra source asked when the recorded state says "up" (the desktop layer can answer
// modifiers from the window system this way). Returns the previous one; empty removes it.
using KeyQueryImpl = std::function<bool(int vk)>;
KeyQueryImpl InstallKeyQuery(KeyQueryImpl impl);

}  // namespace plat
