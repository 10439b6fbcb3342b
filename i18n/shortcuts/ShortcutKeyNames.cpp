/*
 * Turns a virtual-key code into a name: letters and digits directly, function keys by arithmetic,
 * the rest from a small table.
 */
#include "i18n/shortcuts/ShortcutKeyNames.h"

namespace reru {
namespace {

struct KeyName {
  int code;
  const wchar_t* name;
};

constexpr KeyName kNamedKeys[] = {
    {0xBA, L":"},
    {0xC0, L"@"},
    {0xDB, L"["},
    {0xDC, L"\\"},
    {0xDD, L"]"},
    {0x08, L"BkSp"},
    {0xBC, L","},
    {0xBE, L"."},
    {0xBB, L";"},
    {0x2D, L"Ins"},
    {0x2E, L"Del"},
    {0x24, L"Home"},
    {0x23, L"End"},
    {0x21, L"PgUp"},
    {0x22, L"PgDn"},
    {0x26, L"Up"},
    {0x28, L"Down"},
    {0x25, L"Left"},
    {0x27, L"Right"},
};

}  // namespace

std::wstring ShortcutKeyName(int virtualKey) {
  // These codes equal the characters themselves, so 0x53 gives "S".
  if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) {
    return std::wstring(1, static_cast<wchar_t>(virtualKey));
  }
  // 0x70 gives F1 and 0x7B, the last code taken here, gives F12.
  if (virtualKey >= 0x70 && virtualKey <= 0x7B) return L"F" + std::to_wstring(virtualKey - 0x6F);
  for (const KeyName& k : kNamedKeys) {
    if (k.code == virtualKey) return k.name;
  }
  return {};
}

}  // namespace reru
