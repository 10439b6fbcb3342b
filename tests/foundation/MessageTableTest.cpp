/*
 * Exercises message lookup by id in three languages, 0 Japanese, 1 English and 2 Chinese, and the
 * filling of the placeholders %0 to %2 from stored arguments. A test selects a language and sets
 * arguments through free functions, then asks for a text; the language and arguments stay in force
 * until they are changed. The fixture therefore puts both back after each test. Some tests read
 * the three text tables directly, or pass their own text to ReplaceMessageArgs.
 */
#include <gtest/gtest.h>

#include <set>

#include "foundation/MessageTable.h"
#include "foundation/MessageTexts.h"

namespace {

class MessageTableTest : public ::testing::Test {
 protected:
  // Runs even when a test fails, so a language or argument left over cannot change the texts the
  // next test sees.
  void TearDown() override {
    reru::SetLanguage(0);
    for (int i = 0; i < 3; ++i) reru::SetMessageArg(i, L"");
  }
};

TEST_F(MessageTableTest, LookupPerLanguage) {
  struct Case {
    int language;
    int id;
    std::wstring text;
  };
  const Case cases[] = {
      {1, 101, L"12 seconds elapsed"},
      {0, 101, L"12 秒経過"},
      {2, 101, L"经过 12 秒"},
      {1, 59, L"Restrict the move direction by holding down the Shift key.  Partial move within the "
              L"selected area, Copy with the Ctrl key."},
      {1, 36, L"Draw Selection Outline "},
      {1, 84, L"Click to ZoomOut, "},
      {2, 30, L"Mask"},
      {2, 122, L"蒙版"},
      {2, 123, L"反向蒙版"},
      {0, 40, L"キャンバス範囲外を削除しますか？"},
      {2, 40, L"Delete Cropped Area?"},
      {0, 60, L"Enterで確定、Escでキャンセル"},
      {5, 3, L"キーが押されています"},  // an unknown language reads as Japanese
      {-1, 121, L"輝度"},
  };
  // Set once, before any language is chosen: arguments do not belong to a language, so id 101
  // shows 12 in all three.
  reru::SetMessageArg(0, L"12");
  for (const Case& c : cases) {
    reru::SetLanguage(c.language);
    EXPECT_EQ(reru::GetMessageText(c.id), c.text) << c.language << " " << c.id;
  }
}

TEST_F(MessageTableTest, IdsOutsideTheTableAreEmptyInEveryLanguage) {
  for (int language = 0; language < 3; ++language) {
    reru::SetLanguage(language);
    // 124 is the first id past the end, since 123 still has a text above.
    for (int id : {-1, 124, 1000}) EXPECT_EQ(reru::GetMessageText(id), L"") << language << " " << id;
  }
}

TEST_F(MessageTableTest, EveryTextIsPresentAndOnlyTheTwelveChineseTextsAreEnglish) {
  std::set<int> chineseIsEnglish;
  for (int id = 0; id < reru::kMessageCount; ++id) {
    EXPECT_NE(*reru::JapaneseMessage(id), L'\0') << id;
    EXPECT_NE(*reru::EnglishMessage(id), L'\0') << id;
    EXPECT_NE(*reru::ChineseMessage(id), L'\0') << id;
    // Compared as strings, because comparing the returned pointers would compare addresses. The
    // full set is checked afterwards, so both a newly translated text and a newly untranslated one
    // require the list to be updated.
    if (std::wstring(reru::ChineseMessage(id)) == reru::EnglishMessage(id)) chineseIsEnglish.insert(id);
    // Placeholders survive translation.
    const bool hasArg = std::wstring(reru::EnglishMessage(id)).find(L"%0") != std::wstring::npos;
    EXPECT_EQ(std::wstring(reru::JapaneseMessage(id)).find(L"%0") != std::wstring::npos, hasArg) << id;
    EXPECT_EQ(std::wstring(reru::ChineseMessage(id)).find(L"%0") != std::wstring::npos, hasArg) << id;
  }
  EXPECT_EQ(chineseIsEnglish,
            (std::set<int>{30, 31, 40, 60, 107, 113, 116, 117, 118, 119, 120, 121}));
}

TEST_F(MessageTableTest, ArgumentsReplaceFirstOccurrencesInOrder) {
  reru::SetMessageArg(0, L"Layer 1");
  reru::SetLanguage(1);
  EXPECT_EQ(reru::GetMessageText(4), L"Copy of Layer 1");
  reru::SetLanguage(0);
  EXPECT_EQ(reru::GetMessageText(4), L"Layer 1のコピー");
  reru::SetLanguage(2);
  EXPECT_EQ(reru::GetMessageText(4), L"Layer 1 副本");

  // Only the first "%0" is replaced, and what argument 0 brings in is not rewritten.
  reru::SetLanguage(1);
  reru::SetMessageArg(0, L"%0 and %1");
  reru::SetMessageArg(1, L"one");
  EXPECT_EQ(reru::GetMessageText(4), L"Copy of %0 and %1");

  // Index 3 changes nothing; arguments keep their text.
  reru::SetMessageArg(0, L"x");
  reru::SetMessageArg(3, L"y");
  reru::SetMessageArg(-1, L"y");
  EXPECT_EQ(reru::GetMessageText(100), L"Remaining x seconds");
  std::wstring out;
  reru::GetMessageText(out, 101);
  EXPECT_EQ(out, L"x seconds elapsed");
  EXPECT_EQ(reru::GetLanguage(), 1);
}

TEST_F(MessageTableTest, ReplaceMessageArgsFillsThePlacesOfTheGivenText) {
  struct Case {
    std::wstring text;
    std::wstring filled;
  };
  // Argument 0 looks like a placeholder itself, as a layer name may.
  reru::SetMessageArg(0, L"%1");
  reru::SetMessageArg(1, L"X");
  reru::SetMessageArg(2, L"%0%2");
  // Places are found in the text as given, before anything is inserted. In "%0%0 %1%1" the first
  // %0 becomes "%1" and the original first %1 becomes X, giving "%1%0 X%1"; filling one argument
  // after the other in the changed text would put the X at the front.
  const Case cases[] = {
      {L"A %0 B %1", L"A %1 B X"},
      {L"%1 before %0", L"X before %1"},
      {L"%2|%1|%0", L"%0%2|X|%1"},
      {L"%0%0 %1%1", L"%1%0 X%1"},   // later occurrences stay
      {L"only %1", L"only X"},        // a missing placeholder is skipped
      {L"%%0%", L"%%1%"},
      {L"%3 %a 100%", L"%3 %a 100%"},  // nothing to fill
      {L"", L""},
  };
  for (const Case& c : cases) {
    // The function edits its argument in place, so each case works on a copy.
    std::wstring text = c.text;
    reru::ReplaceMessageArgs(text);
    EXPECT_EQ(text, c.filled);
  }
  // An argument never set (or cleared) leaves nothing in the placeholder's place.
  reru::SetMessageArg(1, L"");
  std::wstring text = L"[%1]";
  reru::ReplaceMessageArgs(text);
  EXPECT_EQ(text, L"[]");
}

}  // namespace
