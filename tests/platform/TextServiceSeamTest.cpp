/*
 * Checks the text service seam and the character tests used with text. The first test swaps a
 * scripted service in and out and watches what the current service answers. The others run code
 * points through the width and validity checks, picking values at the edges of ranges.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/CharWidth.h"
#include "platform/TextService.h"

namespace {

class OneFamily : public plat::TextService {
 public:
  // The seam test only needs the family list to recognise this service, so no face is ever made.
  std::unique_ptr<plat::TextFace> OpenFace(const plat::TextFaceRequest&) override { return nullptr; }
  std::vector<plat::FontFamilyInfo> Families() override { return {{L"Scripted", true, true}}; }
};

TEST(TextServiceSeam, HeadlessOpensNothingAndAnInstalledServiceIsUsedUntilRemoved) {
  plat::TextFaceRequest request;
  request.name = L"IPAGothic";
  request.cellHeight = 20;
  EXPECT_EQ(plat::CurrentTextService()->OpenFace(request), nullptr);
  EXPECT_TRUE(plat::CurrentTextService()->Families().empty());

  auto scripted = std::make_shared<OneFamily>();
  // Installing returns the service installed before, here null, although the current service could
  // already be called above. Installing null brings that headless behaviour back and returns the
  // scripted one.
  EXPECT_EQ(plat::InstallTextService(scripted), nullptr);
  ASSERT_EQ(plat::CurrentTextService()->Families().size(), 1u);
  EXPECT_EQ(plat::CurrentTextService()->Families()[0].name, L"Scripted");
  EXPECT_EQ(plat::InstallTextService(nullptr), scripted);
  EXPECT_TRUE(plat::CurrentTextService()->Families().empty());
}

TEST(CharWidth, WideAndFullWidthCharactersAreTheUprightOnes) {
  struct Case {
    char32_t ch;
    bool wide;
  };
  const Case cases[] = {
      {U'A', false},      {U' ', false},       {U'\u00E9', false},  // Latin
      {U'\u3042', true},  {U'\u30A2', true},   {U'\u30FC', true},   // kana, the long vowel mark
      {U'\u3001', true},  {U'\u3002', true},   {U'\u3000', true},   // punctuation, ideographic space
      {U'\u4E00', true},  {U'\u9FFF', true},   {U'\uAC00', true},   // ideographs, Hangul
      {U'\uFF21', true},  {U'\uFF61', false},  {U'\uFF76', false},  // full-width A; half-width kana
      {U'\U0001F600', true}, {U'\U00020000', true}, {U'\U0003FFFD', true},
      {U'\u2015', false}, {U'\u2026', false},  {U'\u0000', false},  {U'\U0010FFFF', false},
  };
  for (const Case& c : cases) {
    // The cast makes a failure print the code point as a hex number, since char32_t has no usable
    // stream output of its own.
    EXPECT_EQ(plat::IsWideCharacter(c.ch), c.wide) << std::hex << uint32_t(c.ch);
  }
}

TEST(CharWidth, InvalidCodePointsAreSurrogateHalvesAndValuesPastTheLastPlane) {
  // The values sit on both sides of the surrogate range D800 to DFFF and of the last code point
  // 10FFFF. Surrogates are written as casts because a character literal cannot name them.
  EXPECT_TRUE(plat::IsValidCodePoint(U'\uD7FF'));
  EXPECT_FALSE(plat::IsValidCodePoint(char32_t(0xD800)));
  EXPECT_FALSE(plat::IsValidCodePoint(char32_t(0xDFFF)));
  EXPECT_TRUE(plat::IsValidCodePoint(U'\uE000'));
  EXPECT_TRUE(plat::IsValidCodePoint(U'\U0010FFFF'));
  EXPECT_FALSE(plat::IsValidCodePoint(char32_t(0x110000)));
  EXPECT_FALSE(plat::IsValidCodePoint(char32_t(0xFFFFFFFF)));
}

}  // namespace
