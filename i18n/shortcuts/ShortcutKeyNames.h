#pragma once
// The names the key capture dialog gives pressed keys, by virtual-key code. The sign keys keep
// the names of a Japanese layout (":" for 0xBA, "@" for 0xC0, ";" for 0xBB), as stored files use
// them. Keys without a name (modifiers, Space, Enter, Esc, Tab, the keypad, F13 and above, and
// the minus key 0xBD) give "" and cannot be captured.

#include <string>

namespace reru {

std::wstring ShortcutKeyName(int virtualKey);

}  // namespace reru
