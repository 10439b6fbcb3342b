// Numbers typed into the commands' dialogs.

#include <gtest/gtest.h>

#include "app/CommandText.h"

namespace {

TEST(CommandText, WholeNumbersAndDecimals) {
  const struct {
    const wchar_t* text;
    bool isInt;
    int i;
    bool isReal;
    double d;
  } cases[] = {
      {L"350", true, 350, true, 350.0},   {L" +72 ", true, 72, true, 72.0},  {L"-3", true, -3, true, -3.0},
      {L"72.5", false, 0, true, 72.5},    {L"1e3", false, 0, true, 1000.0}, {L"abc", false, 0, false, 0},
      {L"", false, 0, false, 0},          {L"  ", false, 0, false, 0},      {L"12px", false, 0, false, 0},
      {L"+-4", false, 0, false, 0},       {L"99999999999", false, 0, true, 99999999999.0},
      {L"inf", false, 0, false, 0},       {L"nan", false, 0, false, 0},     {L"１２", true, 12, true, 12.0},
      // An input method types full-width digits, signs and point.
      {L"－１．５", false, 0, true, -1.5}, {L"\u3000＋３\u3000", true, 3, true, 3.0}, {L"ａｂｃ", false, 0, false, 0},
  };
  for (const auto& c : cases) {
    int i = -7;
    double d = -7;
    EXPECT_EQ(TextToInt(c.text, i), c.isInt) << c.text;
    EXPECT_EQ(i, c.isInt ? c.i : -7) << c.text;
    EXPECT_EQ(TextToDouble(c.text, d), c.isReal) << c.text;
    EXPECT_EQ(d, c.isReal ? c.d : -7) << c.text;
  }
  EXPECT_EQ(FixedText(1.0, 2), L"1.00");
  EXPECT_EQ(FixedText(2.5, 2), L"2.50");
  EXPECT_EQ(FixedText(100.0, 2), L"100.00");
}

}  // namespace
