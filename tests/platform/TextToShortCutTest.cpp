/*
 * Checks the conversion between shortcut text and its 16-bit value in both directions. The low
 * byte holds the virtual key, and the bits 0x2000, 0x4000 and 0x8000 stand for Shift, Ctrl and
 * Alt. Reading takes the modifiers in any order and case, while writing uses the fixed order Ctrl,
 * Shift, Alt. Text or values without a known key give 0 or empty text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/TextToShortCut.h"

namespace {

// For example, ctrl+shift+s is 0x4000 | 0x2000 | 0x53 = 0x6053. Text that fails gives 0 as a
// whole: Ctrl+Foo does not keep its Ctrl bit, and a space around the plus or at the end is enough
// to fail.
TEST(TextToShortCut, ModifiersInAnyOrderAndCaseThenOneKeyName) {
  struct Case {
    const wchar_t* text;
    std::uint16_t value;
  } cases[] = {
      {L"Ctrl+N", 0x404E},          {L"Ctrl+;", 0x40BB},         {L"@", 0xC0},
      {L"Ctrl+", 0},                {L"", 0},                    {L"N", 0x4E},
      {L"ctrl+shift+s", 0x6053},    {L"Shift+Ctrl+S", 0x6053},   {L"ALT+f4", 0x8073},
      {L"Alt+Shift+Ctrl+Ins", 0xE02D}, {L"Del", 0x2E},           {L"del", 0x2E},
      {L"Ctrl+-", 0x40BD},          {L":", 0xBA},                {L"\\", 0xDC},
      {L"^", 0xDE},                 {L"/", 0xBF},                {L"Shift+[", 0x20DB},
      {L"F1", 0x70},                {L"F24", 0x87},              {L"F25", 0},
      {L"F0", 0},                   {L"Space", 0x20},            {L"tab", 0x09},
      {L"Esc", 0x1B},               {L"Enter", 0x0D},            {L"BkSp", 0x08},
      {L"PgUp", 0x21},              {L"pgdn", 0x22},             {L"Home", 0x24},
      {L"End", 0x23},               {L"Left", 0x25},             {L"Up", 0x26},
      {L"Right", 0x27},             {L"Down", 0x28},             {L"0", 0x30},
      {L"Ctrl+Ctrl+N", 0x404E},     // a repeated modifier only sets its bit again
      {L"Ctrl+Foo", 0},             {L"Ctrl + S", 0},            {L"Ctrl+S ", 0},
      {L"Ctrl++", 0},               {L"+", 0},                   {L"Shift", 0},
      {L"Ctrl+Shift", 0},           {L"Meta+N", 0},              {L"NN", 0},
      {L"*", 0},                    {L"é", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::TextToShortCut(c.text), c.value) << std::hex << c.value;
  }
  // The forms reach it by its toolkit name.
  EXPECT_EQ(TextToShortCut(L"Ctrl+N"), 0x404E);
}

TEST(TextToShortCut, TextOfAValueReadsBackToTheValue) {
  struct Case {
    std::uint16_t value;
    const wchar_t* text;
  } cases[] = {
      {0x604E, L"Ctrl+Shift+N"}, {0xE02D, L"Ctrl+Shift+Alt+Ins"}, {0x40BB, L"Ctrl+;"},
      {0x00C0, L"@"},            {0x807B, L"Alt+F12"},            {0x0000, L""},
      {0x4000, L""},             {0x40E2, L""},                   {0x006B, L""},
  };
  // A key without a name empties the whole text, so 0x4000, which is Ctrl with key 0, does not
  // come out as a lone Ctrl+.
  for (const Case& c : cases) {
    EXPECT_EQ(plat::ShortCutToText(c.value), c.text) << std::hex << c.value;
  }

  int named = 0;
  for (int key = 0; key < 256; ++key) {
    const std::wstring name = plat::VirtualKeyName(static_cast<std::uint16_t>(key));
    // Unnamed keys are skipped because their text is empty and would read back as 0.
    if (name.empty()) continue;
    ++named;
    // This also proves the names distinct: if two keys shared one, the lookup could return only
    // one of them.
    EXPECT_EQ(plat::VirtualKeyOfName(name), key) << name.size();
    for (std::uint16_t mods : {0x0000, 0x2000, 0x4000, 0x8000, 0x6000, 0xE000}) {
      const auto value = static_cast<std::uint16_t>(mods | key);
      EXPECT_EQ(plat::TextToShortCut(plat::ShortCutToText(value)), value) << std::hex << value;
    }
  }
  // Letters, digits, 24 function keys, 15 named keys and 11 sign keys.
  EXPECT_EQ(named, 26 + 10 + 24 + 15 + 11);
}

}  // namespace
