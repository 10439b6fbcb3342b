/*
 * Checks the dialogs' number helpers: reading a whole number, trimming a size text and turning a
 * size into whole pixels. Each table row or call stands alone, and text cases are named in UTF-8
 * when they fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/TextConvert.h"
#include "project/DialogNumbers.h"

namespace {

TEST(DialogNumbers, WholeNumbersAsTheCombosTakeThem) {
  const struct {
    const wchar_t* text;
    bool read;
    int value;
  } cases[] = {
      {L"8", true, 8},          {L" 12 ", true, 12},     {L"+4", true, 4},
      {L"-9999", true, -9999},  {L"0", true, 0},         {L"2147483647", true, 2147483647},
      {L"2147483648", false, 0}, {L"+-5", false, 0},     {L"+", false, 0},
      {L"", false, 0},          {L"   ", false, 0},      {L"8.5", false, 0},
      {L"1e3", false, 0},       {L"12x", false, 0},      {L"0x10", false, 0},
      // An input method's full-width digits and signs.
      {L"１２", true, 12},      {L"＋４", true, 4},      {L"－９", true, -9},
      {L"\u3000３２\u3000", true, 32}, {L"ａｂｃ", false, 0},
  };
  for (const auto& c : cases) {
    // The -1 shows that a refused text leaves the caller's variable as it was.
    int value = -1;
    EXPECT_EQ(ParseWholeNumber(c.text, value), c.read) << reru::WideToUtf8(c.text);
    EXPECT_EQ(value, c.read ? c.value : -1) << reru::WideToUtf8(c.text);
  }
}

// The point goes with its last zero, as 2.00 becomes 2, but 100 has no decimals to trim.
TEST(DialogNumbers, SizeTextsLoseTheZerosThatEndTheirDecimals) {
  const struct {
    const wchar_t* text;
    const wchar_t* tidy;
  } cases[] = {
      {L"51.60", L"51.6"}, {L"72.80", L"72.8"}, {L"2.00", L"2"},   {L"25.8", L"25.8"},
      {L"100", L"100"},    {L"0.05", L"0.05"},  {L"-1.50", L"-1.5"}, {L"1.0e5", L"1.0e5"},
      {L"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(WithoutTrailingZeros(c.text), c.tidy) << reru::WideToUtf8(c.text);
}

// The fraction is cut toward zero, sizes beyond int stop at its limits, and NaN gives 0.
TEST(DialogNumbers, WholePixelsTruncateAndStayInRange) {
  EXPECT_EQ(WholePixels(6094.99), 6094);
  EXPECT_EQ(WholePixels(-0.5), 0);
  EXPECT_EQ(WholePixels(1e300), 2147483647);
  EXPECT_EQ(WholePixels(-1e300), -2147483647 - 1);
  EXPECT_EQ(WholePixels(std::stod("nan")), 0);
}

}  // namespace
