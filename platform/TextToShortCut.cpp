/*
 * Converts between shortcut texts and 16-bit values. Parsing strips modifier words from the front
 * and looks up what is left as a key name; formatting names the low byte and puts the modifier
 * words before it. Both directions share one table of named keys, while letters, digits and
 * function keys are worked out by rule.
 */
#include "platform/TextToShortCut.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <string_view>

namespace plat {
namespace {

struct NamedKey {
  std::uint16_t code;
  const wchar_t* name;
};

// Searched from the start in both directions, so each code and each name must stay unique here.
constexpr std::array kNamedKeys{
    NamedKey{0x08, L"BkSp"},  NamedKey{0x09, L"Tab"},   NamedKey{0x0D, L"Enter"},
    NamedKey{0x1B, L"Esc"},   NamedKey{0x20, L"Space"}, NamedKey{0x21, L"PgUp"},
    NamedKey{0x22, L"PgDn"},  NamedKey{0x23, L"End"},   NamedKey{0x24, L"Home"},
    NamedKey{0x25, L"Left"},  NamedKey{0x26, L"Up"},    NamedKey{0x27, L"Right"},
    NamedKey{0x28, L"Down"},  NamedKey{0x2D, L"Ins"},   NamedKey{0x2E, L"Del"},
    NamedKey{0xBA, L":"},     NamedKey{0xBB, L";"},     NamedKey{0xBC, L","},
    NamedKey{0xBD, L"-"},     NamedKey{0xBE, L"."},     NamedKey{0xBF, L"/"},
    NamedKey{0xC0, L"@"},     NamedKey{0xDB, L"["},     NamedKey{0xDC, L"\\"},
    NamedKey{0xDD, L"]"},     NamedKey{0xDE, L"^"},
};

constexpr std::uint16_t kF1 = 0x70;
constexpr int kFunctionKeys = 24;

bool SameIgnoringCase(std::wstring_view a, std::wstring_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
           return std::towupper(static_cast<std::wint_t>(x)) ==
                  std::towupper(static_cast<std::wint_t>(y));
         });
}

}  // namespace

std::wstring VirtualKeyName(std::uint16_t virtualKey) {
  // For digits and capital letters the key code equals the character code, so 0x4E is "N".
  if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) {
    return std::wstring(1, static_cast<wchar_t>(virtualKey));
  }
  if (virtualKey >= kF1 && virtualKey < kF1 + kFunctionKeys) {
    // For example 0x7B gives 0x7B - 0x70 + 1 = 12, so "F12".
    return L"F" + std::to_wstring(virtualKey - kF1 + 1);
  }
  for (const NamedKey& k : kNamedKeys) {
    if (k.code == virtualKey) return k.name;
  }
  return {};
}

std::uint16_t VirtualKeyOfName(const std::wstring& name) {
  if (name.size() == 1) {
    // Upper-casing lets "n" give 0x4E just as "N" does. A single sign such as "@" fails the range
    // test and is found in the table below.
    const auto c = static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(name[0])));
    if ((c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z')) return static_cast<std::uint16_t>(c);
  }
  // Whole names are compared, so "F1" does not match "F12", and "F01" or "F25" match nothing.
  for (int f = 1; f <= kFunctionKeys; ++f) {
    if (SameIgnoringCase(name, L"F" + std::to_wstring(f))) {
      return static_cast<std::uint16_t>(kF1 + f - 1);
    }
  }
  for (const NamedKey& k : kNamedKeys) {
    if (SameIgnoringCase(name, k.name)) return k.code;
  }
  return 0;
}

std::uint16_t TextToShortCut(const std::wstring& text) {
  struct Modifier {
    std::wstring_view word;
    std::uint16_t bit;
  };
  constexpr Modifier kModifiers[] = {
      {L"Shift+", kShortCutShift}, {L"Ctrl+", kShortCutCtrl}, {L"Alt+", kShortCutAlt}};
  std::wstring_view rest = text;
  std::uint16_t bits = 0;
  // Passes repeat until one strips nothing, which allows any order. With "Alt+Ctrl+N" the first
  // pass takes only "Alt+", because Ctrl was tried before it; the second takes "Ctrl+" and the
  // third ends the loop. A repeated word just sets its bit again.
  for (bool found = true; found;) {
    found = false;
    for (const Modifier& m : kModifiers) {
      if (rest.size() >= m.word.size() && SameIgnoringCase(rest.substr(0, m.word.size()), m.word)) {
        bits |= m.bit;
        rest.remove_prefix(m.word.size());
        found = true;
      }
    }
  }
  const std::uint16_t key = VirtualKeyOfName(std::wstring(rest));
  // "Ctrl+Shift+N" gives 0x4000 | 0x2000 | 0x4E = 0x604E. Without a key the modifier bits are
  // dropped, so "Ctrl+" gives 0.
  return key != 0 ? static_cast<std::uint16_t>(bits | key) : 0;
}

std::wstring ShortCutToText(std::uint16_t shortCut) {
  // Only the low byte names the key: 0x604E gives 0x4E, "N". The bits from 0x0100 to 0x1000 have
  // no effect on the text.
  const std::wstring key = VirtualKeyName(static_cast<std::uint16_t>(shortCut & 0xFF));
  if (key.empty()) return {};
  std::wstring text;
  if (shortCut & kShortCutCtrl) text += L"Ctrl+";
  if (shortCut & kShortCutShift) text += L"Shift+";
  if (shortCut & kShortCutAlt) text += L"Alt+";
  return text + key;
}

}  // namespace plat
