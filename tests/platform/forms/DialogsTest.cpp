/*
 * Checks the parsing of file filter strings and the file and colour dialogs driven by scripts
 * instead of a user. A script receives the request, may fill in an answer, and returns true to
 * accept or false to cancel. Scripts are process-wide and one captures a local by reference, so
 * each is cleared after use.
 */
#include <gtest/gtest.h>

#include "platform/forms/Dialogs.h"
#include "tests/platform/forms/FormsTestApp.h"

namespace {

TEST(FileFilter, PairsOfDescriptionAndPatterns) {
  // The text splits at the bars into description and patterns in turn, and the patterns split at
  // semicolons. The space before *.bmp is trimmed, while the description keeps its own semicolon.
  const auto f = ParseFileFilter(L"Pictures (*.png;*.bmp)|*.png; *.bmp|All files|*.*");
  ASSERT_EQ(f.size(), 2u);
  EXPECT_EQ(f[0].Description, L"Pictures (*.png;*.bmp)");
  EXPECT_EQ(f[0].Patterns, (std::vector<UnicodeString>{L"*.png", L"*.bmp"}));
  EXPECT_EQ(f[1].Patterns, (std::vector<UnicodeString>{L"*.*"}));

  struct Case {
    const wchar_t* filter;
    std::size_t pairs;
  } cases[] = {
      {L"", 0},
      {L"Documents", 0},                  // a description without patterns
      {L"Documents|*.tvp|Dangling", 1},   // the last description lacks its patterns
      {L"Empty||Text|*.txt", 1},          // an empty pattern list
      {L"|*.psd", 1},                     // the patterns describe themselves
      {L"||||", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFileFilter(c.filter).size(), c.pairs) << c.filter;
  EXPECT_EQ(ParseFileFilter(L"|*.psd")[0].Description, L"*.psd");
}

TEST(FileDialogs, ScriptedAnswersFillTheDialog) {
  FormsApp();
  TFileDialogRequest seen;
  SetFileDialogScript([&](TFileDialogRequest& r) {
    seen = r;
    if (r.Title == L"cancel") return false;
    r.Files = {L"/docs/page"};
    r.FilterIndex = 2;
    return true;
  });
  TSaveDialog save(nullptr);
  save.Filter = L"Document|*.tvp|PNG|*.png";
  save.DefaultExt = L"png";
  save.FileName = L"old.tvp";
  ASSERT_TRUE(save.Execute());
  EXPECT_TRUE(seen.Save);
  EXPECT_EQ(seen.Filters.size(), 2u);
  EXPECT_EQ(seen.FileName, L"old.tvp");
  // The answer /docs/page has no extension, so the dialog appends one. DefaultExt and the chosen
  // second filter agree on png here.
  EXPECT_EQ(save.FileName, L"/docs/page.png");
  EXPECT_EQ(save.FilterIndex, 2);

  TOpenDialog open(nullptr);
  open.Title = L"cancel";
  open.FileName = L"keep";
  EXPECT_FALSE(open.Execute());
  // A cancelled dialog must leave the caller's file name as it was.
  EXPECT_EQ(open.FileName, L"keep");
  SetFileDialogScript(nullptr);

  SetColorDialogScript([](TColor& c) {
    c = 0x123456;
    return true;
  });
  TColorDialog colour(nullptr);
  EXPECT_TRUE(colour.Execute());
  EXPECT_EQ(colour.Color, 0x123456);
  SetColorDialogScript(nullptr);
}

}  // namespace
