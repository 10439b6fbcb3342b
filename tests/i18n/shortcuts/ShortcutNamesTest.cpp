/*
 * Checks the texts shown for commands, categories and keys. The language is global state: 0 is
 * Japanese, 1 English and 2 Chinese, and the lookup functions follow it at the time of the call.
 * The table instead stores the names that SetShortcutNames puts into it, so that call is repeated
 * after a change of language. Key names are checked against the platform's parser, because a
 * captured key has to survive the way through its text.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "foundation/MessageTable.h"
#include "i18n/messages/MessageTables.h"
#include "i18n/shortcuts/CommandNames.h"
#include "i18n/shortcuts/ShortcutCommands.h"
#include "i18n/shortcuts/ShortcutKeyNames.h"
#include "i18n/shortcuts/TovrinShortcut.h"
#include "platform/TextToShortCut.h"

namespace {

class ShortcutNamesTest : public ::testing::Test {
 protected:
  // Runs even after a failed assertion, so the language chosen by one test does not leak into the
  // next.
  void TearDown() override { reru::SetLanguage(0); }
};

// The position in names is the language number. Texts are compared exactly, so an entry that is
// English in the Chinese table, such as LayerAddMask, is expected in English.
TEST_F(ShortcutNamesTest, CommandNamesInAllThreeLanguages) {
  struct Case {
    const wchar_t* id;
    std::array<std::wstring, 3> names;
  };
  const Case cases[] = {
      {L"FileNew", {L"新規作成", L"New", L"新建"}},
      {L"EditCrop", {L"選択範囲で切り抜く", L"Crop", L"裁切选区"}},
      {L"EditRotLeft", {L"左に90度回転", L"Rotate Left (90 deg)", L"90 度(逆时针)"}},
      {L"FilterLast", {L"フィルタの再実行", L"Last Filter", L"上次滤镜操作"}},
      {L"ViewZoom100", {L"表示倍率設定 100%", L"Set Zoom 100%", L"缩放倍率 100%"}},
      {L"SnapOff", {L"Off", L"Off", L"Off"}},
      {L"SnapCm", {L"cm", L"cm", L"cm"}},
      {L"ColorToggle", {L"前景色・背景色と透明色をトグル", L"Toggle Fore/Transparent", L"切换前景色/背景色和透明色"}},
      {L"LayerAddMask", {L"追加・マスク (8bpp)", L"Add (Mask/8bpp)", L"Add (Mask/8bpp)"}},
      {L"LayerAddStencil", {L"追加・ステンシル (8bpp)", L"Add (Stencil/8bpp)", L"Add (Stencil/8bpp)"}},
      {L"BrushSizeLarge", {L"直径を大きくする", L"Large Size", L"增加直径"}},
      {L"BrushSizeSmall", {L"直径を小さくする", L"Samll Size", L"减小直径"}},
      {L"ToolWand", {L"自動選択", L"Select Auto", L"魔棒"}},
      {L"ToolHandRot", {L"手のひら (回転)", L"Hand (Rotation)", L"抓手(旋转)"}},
  };
  for (const Case& c : cases) {
    for (int language = 0; language < 3; ++language) {
      reru::SetLanguage(language);
      EXPECT_EQ(reru::ShortcutCommandName(c.id), c.names[static_cast<std::size_t>(language)])
          << language;
    }
  }
  reru::SetLanguage(1);
  // An unknown id gives an empty text, not the id itself.
  EXPECT_EQ(reru::ShortcutCommandName(L"NoSuchCommand"), L"");
}

TEST_F(ShortcutNamesTest, NameTablesAreIndexedWithinTheirCategoryAndFallBackToEnglish) {
  using Table = std::wstring (*)(int);
  struct Case {
    Table table;
    int count;
    int index;
    const wchar_t* english;
  } cases[] = {
      {FileCommandText, 11, 10, L"Settings"},
      {EditCommandText, 18, 17, L"Delete Draft Layer"},
      {SelectCommandText, 10, 6, L"Minimum Rect"},
      {FilterCommandText, 20, 16, L"Parallel Lines"},
      {ViewCommandText, 14, 3, L"Set Zoom 100%"},
      {SnapCommandText, 14, 13, L"Save"},
      {ColorCommandText, 5, 3, L"Transparent (Brush)"},
      {LayerCommandText, 19, 15, L"Lock Alpha (Property)"},
      {BrushCommandText, 4, 3, L"Samll Size"},
  };
  for (const Case& c : cases) {
    // Languages 3 and -1 lie outside the table and have to give the same text as English.
    for (int language : {1, 3, -1}) {
      reru::SetLanguage(language);
      EXPECT_EQ(c.table(c.index), c.english) << language;
    }
    for (int language = -1; language < 4; ++language) {
      reru::SetLanguage(language);
      // Indices from 0 to count - 1 must have a text, while -1 and count give an empty one. For
      // BrushCommandText, 0 to 3 are named and 4 is empty.
      for (int i = 0; i < c.count; ++i) EXPECT_NE(c.table(i), L"") << c.english << " " << i;
      EXPECT_EQ(c.table(-1), L"");
      EXPECT_EQ(c.table(c.count), L"");
    }
  }
}

TEST_F(ShortcutNamesTest, SetShortcutNamesNamesEveryCommandAndCategory) {
  CTovrinShortcut table;
  reru::SetLanguage(1);
  reru::SetShortcutNames(table);
  const wchar_t* categories[] = {L"File", L"Edit", L"Select", L"Filter", L"View",
                                 L"Snap", L"Color", L"Tool", L"Layer", L"Brush"};
  for (const CShortcutPattern& c : table.commands) {
    // Indexing works only while each id in the table belongs to a category, because an unknown id
    // gives -1.
    EXPECT_EQ(c.category, categories[reru::ShortcutCategoryOf(c.id)]) << c.id;
    EXPECT_FALSE(c.name.empty()) << c.id;
  }
  // Tool commands carry the toolbar's names, by their place in the category.
  for (int i = 0; i < 26; ++i) EXPECT_EQ(table.commands[92 + i].name, ToolbarMessageText(i));
  // Rows are addressed by position: File, Edit and Select hold 11 + 18 + 10 = 39 commands, so row
  // 39 is the first Filter command.
  EXPECT_EQ(table.commands[39].name, L"Last Filter");
  // Bindings are not touched.
  EXPECT_EQ(table.ShortcutText(L"FileSave"), L"Ctrl+S");

  reru::SetLanguage(2);
  // Overwrites the English names stored by the first call.
  reru::SetShortcutNames(table);
  EXPECT_EQ(table.commands[0].name, L"新建");
  EXPECT_EQ(table.commands[0].category, L"文件");
  // The Tool category starts at row 92, so this is its command number 20, ToolWand.
  EXPECT_EQ(table.commands[92 + 20].name, L"魔棒");
}

// Codes are Windows virtual-key codes, with punctuation named as on a Japanese keyboard. 0x141 is
// 0x41 plus 0x100 and must not be cut down to "A".
TEST(ShortcutKeyNames, CaptureDialogNamesKeysAsStoredFilesDo) {
  struct Case {
    int code;
    const wchar_t* name;
  } cases[] = {
      {0x30, L"0"},   {0x39, L"9"},    {0x41, L"A"},     {0x5A, L"Z"},    {0x70, L"F1"},
      {0x7B, L"F12"}, {0xBA, L":"},    {0xBB, L";"},     {0xBC, L","},    {0xBE, L"."},
      {0xC0, L"@"},   {0xDB, L"["},    {0xDC, L"\\"},    {0xDD, L"]"},    {0x08, L"BkSp"},
      {0x2D, L"Ins"}, {0x2E, L"Del"},  {0x24, L"Home"},  {0x23, L"End"},  {0x21, L"PgUp"},
      {0x22, L"PgDn"}, {0x25, L"Left"}, {0x26, L"Up"},   {0x27, L"Right"}, {0x28, L"Down"},
      // No name: these cannot be captured.
      {0xBD, L""},    {0x20, L""},     {0x0D, L""},      {0x1B, L""},     {0x09, L""},
      {0x10, L""},    {0x11, L""},     {0x12, L""},      {0x60, L""},     {0x6B, L""},
      {0x7C, L""},    {0xBF, L""},     {0xDE, L""},      {0x00, L""},     {-1, L""},
      {0x141, L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reru::ShortcutKeyName(c.code), c.name) << std::hex << c.code;
  }

  // Every captured key gives a binding the platform turns back into that key.
  for (int code = 0; code < 256; ++code) {
    const std::wstring name = reru::ShortcutKeyName(code);
    if (name.empty()) continue;
    EXPECT_EQ(plat::TextToShortCut(name), code) << std::hex << code;
    // The key code stays in the low byte and Ctrl with Alt adds 0xC000, so "Ctrl+Alt+A" gives
    // 0xC041.
    EXPECT_EQ(plat::TextToShortCut(L"Ctrl+Alt+" + name), 0xC000 | code) << std::hex << code;
  }
}

}  // namespace
