#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "foundation/PathParts.h"
#include "foundation/TextConvert.h"
#include "tests/foundation/TempFolder.h"

namespace {

TEST(TextConvert, Utf8RoundTripAndMalformedInput) {
  // ASCII, Japanese, Chinese and a character outside the basic plane.
  const std::string text = "abc \xE6\x97\xA5\xE6\x9C\xAC \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x8E\xA8";
  const std::wstring wide = reru::Utf8ToWide(text);
  EXPECT_EQ(wide, std::wstring(L"abc 日本 中文 ") + wchar_t(0x1F3A8));
  EXPECT_EQ(reru::WideToUtf8(wide), text);
  EXPECT_EQ(reru::Utf8ToUString(text), wide);
  EXPECT_EQ(reru::ToWString(wide), wide);

  // Malformed: a stray continuation byte, a truncated sequence, an overlong '/', a surrogate.
  struct Case {
    std::string in;
    std::wstring out;
  };
  const Case cases[] = {
      {"a\x80z", L"a\xFFFDz"},
      {"a\xE6\x97", L"a\xFFFD"},
      {"\xC0\xAF", L"\xFFFD"},
      {"\xED\xA0\x80", L"\xFFFD"},
      {"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(reru::Utf8ToWide(c.in), c.out);
  // A lone surrogate cannot be written as UTF-8.
  EXPECT_EQ(reru::WideToUtf8(std::wstring(1, wchar_t(0xD800))), "\xEF\xBF\xBD");
}

TEST(TextConvert, AnsiCodePageIsCp932) {
  EXPECT_EQ(reru::WideToAnsi(L"A日本"), "A\x93\xFA\x96\x7B");
  EXPECT_EQ(reru::AnsiToWide("A\x93\xFA\x96\x7B"), L"A日本");
  EXPECT_EQ(reru::Utf8ToAnsi("\xE6\x97\xA5"), "\x93\xFA");
  EXPECT_EQ(reru::AnsiToWide(""), L"");
  // A character the code page lacks becomes the default character, one per character.
  EXPECT_EQ(reru::WideToAnsi(L"a한b"), "a?b");
  // Tag characters leave the converter as nothing, without an error; they have no form either.
  EXPECT_EQ(reru::WideToAnsi(L"a\U000E0000b\U000E007Fc"), "a?b?c");
  EXPECT_EQ(reru::Utf8ToAnsi("\xF3\xA0\x80\x81x"), "?x");
  // A lead byte without its trail byte does not swallow the text after it.
  EXPECT_EQ(reru::AnsiToWide("x\x93"), L"x\xFFFD");
}

TEST(PathParts, SplittingAndExtensions) {
  struct Case {
    std::wstring path, folder, name, ext;
  };
  const Case cases[] = {
      {L"/home/u/pic.png", L"/home/u/", L"pic.png", L".png"},
      {L"pic.tar.gz", L"", L"pic.tar.gz", L".gz"},
      {L"/home/u.d/readme", L"/home/u.d/", L"readme", L""},
      {L"/home/u/", L"/home/u/", L"", L""},
      {L"", L"", L"", L""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(reru::GetFolderPart(c.path), c.folder) << c.path;
    EXPECT_EQ(reru::GetFileNamePart(c.path), c.name) << c.path;
    EXPECT_EQ(reru::GetExtensionPart(c.path), c.ext) << c.path;
  }
}

TEST(PathParts, ReplaceExtension) {
  struct Case {
    std::wstring path, ext, expected;
  };
  const Case cases[] = {
      {L"/a/pic.png", L".jpg", L"/a/pic.jpg"},
      {L"/a/pic", L".png", L"/a/pic.png"},
      {L"/a/pic.png", L"", L"/a/pic"},
      {L"/a/", L".png", L"/a/"},
      {L"", L".png", L""},
      // A dot in a folder name is no extension: the path must stay in its folder.
      {L"/home/my.docs/page", L".png", L"/home/my.docs/page.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(reru::ReplaceExtension(c.path, c.ext), c.expected) << c.path;
}

TEST(PathParts, FileNameValidation) {
  EXPECT_FALSE(reru::IsValidFileName(L""));
  for (wchar_t bad : std::wstring(L"\\/:*?<>|")) {
    EXPECT_FALSE(reru::IsValidFileName(std::wstring(L"a") + bad + L"b")) << int(bad);
  }
  for (const wchar_t* good : {L"a\"b", L"name.", L"name ", L"日本語", L"a\tb"}) {
    EXPECT_TRUE(reru::IsValidFileName(good)) << good;
  }
}

TEST(PathParts, UniqueNamesAreBuiltFromTheFirstName) {
  tvtest::TempFolder dir;
  EXPECT_EQ(reru::MakeUniqueFileName(dir.W("a.png")), dir.W("a.png"));
  std::ofstream(dir.P("a.png")) << "x";
  EXPECT_EQ(reru::MakeUniqueFileName(dir.W("a.png")), dir.W("a_2.png"));
  std::ofstream(dir.P("a_2.png")) << "x";
  EXPECT_EQ(reru::MakeUniqueFileName(dir.W("a.png")), dir.W("a_3.png"));
  std::ofstream(dir.P("noext")) << "x";
  EXPECT_EQ(reru::MakeUniqueFileName(dir.W("noext")), dir.W("noext_2"));
}

TEST(PathParts, UniqueNamesAreTestedLiterally) {
  tvtest::TempFolder dir;
  std::ofstream(dir.P("a.b")) << "x";
  std::ofstream(dir.P("c")) << "x";
  // As patterns these names match a.b or c, and so would every candidate built from them.
  EXPECT_EQ(reru::MakeUniqueFileName(dir.W("*[.]*")), dir.W("*[.]*"));
  EXPECT_EQ(reru::MakeUniqueFileName(dir.W("?")), dir.W("?"));
  std::ofstream(dir.P("*[.]*")) << "x";
  EXPECT_EQ(reru::MakeUniqueFileName(dir.W("*[.]*")), dir.W("*[_2.]*"));
  // A NUL would make the system test the folder, or another file, instead of the name given.
  EXPECT_EQ(reru::MakeUniqueFileName(std::wstring(1, L'\0')), L"");
  EXPECT_EQ(reru::MakeUniqueFileName(dir.W() + L'\0'), L"");
  EXPECT_EQ(reru::MakeUniqueFileName(dir.W("a.b") + L'\0' + L"x"), L"");
}

TEST(PathParts, UniqueNameSearchGivesUpWhenEveryCandidateIsTaken) {
  tvtest::TempFolder dir;
  std::ofstream(dir.P("p.png")) << "x";
  for (int n = 2; n < reru::kMaxUniqueNameCandidates; ++n) {
    std::ofstream(dir.P("p_" + std::to_string(n) + ".png"));
  }
  const std::wstring last = dir.W("p_" + std::to_string(reru::kMaxUniqueNameCandidates) + ".png");
  EXPECT_EQ(reru::MakeUniqueFileName(dir.W("p.png")), last);
  std::ofstream(dir.P("p_" + std::to_string(reru::kMaxUniqueNameCandidates) + ".png"));
  EXPECT_EQ(reru::MakeUniqueFileName(dir.W("p.png")), L"");
}

TEST(PathParts, ToLowerChangesOnlyAsciiLetters) {
  std::wstring s = L".PNG Äß日本Z";
  reru::ToLowerW(s);
  EXPECT_EQ(s, L".png Äß日本z");
}

}  // namespace
