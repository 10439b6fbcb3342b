#pragma once
// Shortcut texts ("Ctrl+Shift+N", "Del", "@") and the 16-bit shortcut values that actions and
// menus carry: the virtual-key code in the low byte, 0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt.
//
// Keys are named as on a Japanese layout, as the shortcut file stores them: letters and digits by
// themselves, "F1" to "F24", "BkSp", "Tab", "Esc", "Enter", "Space", "PgUp", "PgDn", "End",
// "Home", "Left", "Up", "Right", "Down", "Ins", "Del", and the sign keys by the sign they type
// unshifted there (0xBA ":", 0xBB ";", 0xBC ",", 0xBD "-", 0xBE ".", 0xBF "/", 0xC0 "@",
// 0xDB "[", 0xDC "\", 0xDD "]", 0xDE "^"). The forms layer binds sign keys through the typed
// character, so these names work on any layout, and digits by their key, whatever Shift makes
// them type.

#include <cstdint>
#include <string>

namespace plat {

constexpr std::uint16_t kShortCutShift = 0x2000;
constexpr std::uint16_t kShortCutCtrl = 0x4000;
constexpr std::uint16_t kShortCutAlt = 0x8000;

// Leading "Shift+", "Ctrl+" and "Alt+", in any order and letter case, set their bits; the rest
// must name a key, in any letter case. 0 for an empty text, one whose key part names no key
// ("Ctrl+", "Ctrl+Foo") or anything else that is not a shortcut.
std::uint16_t TextToShortCut(const std::wstring& text);
// The inverse, in the system's order "Ctrl+Shift+Alt+key"; "" for 0 or a key without a name.
std::wstring ShortCutToText(std::uint16_t shortCut);

// The name of a virtual key as above; "" for a key without one.
std::wstring VirtualKeyName(std::uint16_t virtualKey);
// The virtual key a name stands for (letter case ignored); 0 for an unknown name.
std::uint16_t VirtualKeyOfName(const std::wstring& name);

}  // namespace plat

// The forms call it by its toolkit name.
using plat::TextToShortCut;
