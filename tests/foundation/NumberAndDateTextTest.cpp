/*
 * Fixes the exact text produced for integers, booleans, hex values, real numbers, dates and times,
 * and what the parsing functions make of unusual input. Most cases are direct calls compared with
 * a literal. The last two tests change state of the whole process, the C locale and the TZ
 * variable, and put it back before they end, since later tests would otherwise run under it.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string>

#include "foundation/DateText.h"
#include "foundation/NumberText.h"

namespace {

TEST(NumberText, IntegersBooleansAndHex) {
  EXPECT_EQ(reru::IntToStr(-5), "-5");
  // Written as a subtraction because 2147483648 does not fit an int, so the literal would get a
  // wider type before the minus applies.
  EXPECT_EQ(reru::IntToStr(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(reru::IntToWStr(-5), L"-5");
  EXPECT_EQ(reru::BoolToStr(true), "true");
  EXPECT_EQ(reru::BoolToStr(false), "false");
  // The default passed here and in the next line is the opposite of the expected answer, so the
  // result must come from the text.
  EXPECT_TRUE(reru::StrToBool("true", false));
  EXPECT_FALSE(reru::StrToBool("false", true));
  EXPECT_TRUE(reru::StrToBool("True", true));  // case matters: the default
  EXPECT_FALSE(reru::StrToBool("1", false));
  EXPECT_FALSE(reru::IsTrueStr("yes"));
  EXPECT_TRUE(reru::IsTrueStr("true"));

  EXPECT_EQ(reru::ByteToHex(10), "0a");
  EXPECT_EQ(reru::ByteToHex(160), "a0");
  struct HexCase {
    std::uint32_t value;
    int digits;
    std::string text;
  };
  // The digit count is a minimum: 2 does not shorten DEADBEEF. It is capped at 32, so a request
  // for 40 gives 31 zeros and a 1.
  const HexCase hex[] = {
      {255, 0, "FF"}, {255, 4, "00FF"}, {0, 0, "0"}, {0xDEADBEEF, 2, "DEADBEEF"},
      {1, 40, std::string(31, '0') + "1"},
  };
  for (const HexCase& c : hex) EXPECT_EQ(reru::UIntToHex(c.value, c.digits), c.text) << c.value;

  EXPECT_TRUE(reru::IsHexString(""));
  EXPECT_TRUE(reru::IsHexString("09afAF"));
  EXPECT_FALSE(reru::IsHexString("0x1"));
  EXPECT_EQ(reru::HexToInt("ff"), 255);
  EXPECT_EQ(reru::HexToInt("FF"), 255);
  EXPECT_EQ(reru::HexToInt(""), 0);
  // 1 * 16 + 1 = 17.
  EXPECT_EQ(reru::HexToInt("1g"), 17);  // a non-digit counts as 1
  EXPECT_EQ(reru::HexToInt("FFFFFFFF"), -1);
  EXPECT_EQ(reru::HexToInt("100000001"), 1);  // wraps at 32 bits
}

TEST(NumberText, Reals) {
  struct Case {
    double value;
    int decimals;
    std::string text;
  };
  // Trailing zeros go when the value rounds down to a whole number, 2.0001 to "2", but stay when
  // 3.999999 rounds up to "4.00". 0.25 is exact in binary, so one decimal is a tie and goes to the
  // even digit, "0.2".
  const Case prec[] = {
      {0.0, 2, "0"},       {3.999999, 2, "4.00"}, {2.0001, 2, "2"},      {-1.5, 2, "-1.5"},
      {2.5, 2, "2.5"},     {2.54, 2, "2.54"},     {1.0 / 3, 2, "0.33"},  {100.0, 2, "100"},
      {-0.00001, 2, "0"},  {0.125, 3, "0.125"},   {0.25, 1, "0.2"},      {1.05, 3, "1.05"},
  };
  for (const Case& c : prec) {
    EXPECT_EQ(reru::RealToStrPrec(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
  }
  EXPECT_EQ(reru::RealToWStrPrec(3.999999, 2), L"4.00");

  // Six significant digits, with an exponent once the value reaches a million.
  const std::pair<double, std::string> general[] = {
      {0.5, "0.5"}, {512.0, "512"}, {1e6, "1e+06"}, {-0.0001, "-0.0001"}, {1.0 / 3, "0.333333"},
      {123456789.0, "1.23457e+08"},
  };
  for (const auto& [value, text] : general) EXPECT_EQ(reru::RealToStr(value), text);
}

TEST(NumberText, SameTextUnderAnyUserLocale) {
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  int tried = 0;
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8", "fr_FR.utf8"}) {
    if (std::setlocale(LC_ALL, name) == nullptr) continue;
    ++tried;
    EXPECT_EQ(reru::RealToStr(0.5), "0.5") << name;
    EXPECT_EQ(reru::RealToStr(1234567.0), "1.23457e+06") << name;
    EXPECT_EQ(reru::RealToStrPrec(2.5, 2), "2.5") << name;
    EXPECT_EQ(reru::RealToStrPrec(3.999999, 2), "4.00") << name;
    EXPECT_EQ(reru::IntToStr(1234567), "1234567") << name;
    EXPECT_EQ(reru::IntToWStr(-1234567), L"-1234567") << name;
  }
  // Must come before the skip, which returns from the test at once.
  std::setlocale(LC_ALL, saved.c_str());
  if (tried == 0) GTEST_SKIP() << "no German or French locale installed";
}

TEST(DateText, PaddingAndTimeStamps) {
  EXPECT_EQ(reru::PadInt(7, 2), "07");
  EXPECT_EQ(reru::PadInt(7, 4), "0007");
  EXPECT_EQ(reru::PadInt(123, 2), "123");
  EXPECT_EQ(reru::PadInt(42, 3), "042");
  EXPECT_EQ(reru::FormatDate(2014, 3, 5, "/"), "2014/03/05");
  EXPECT_EQ(reru::FormatTime(9, 7, 2, "."), "09:07.02");

  const char* oldTz = std::getenv("TZ");
  // setenv may invalidate the pointer from getenv, so the text is copied; oldTz is later used only
  // to tell unset from set.
  const std::string saved = oldTz ? oldTz : "";
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  EXPECT_EQ(reru::FormatLocalTimeStamp(0), "1970-01-01T00:00:00");
  EXPECT_EQ(reru::FormatLocalTimeStamp(1394010422), "2014-03-05T09:07:02");
  ::setenv("TZ", "JST-9", 1);  // the local zone is applied
  ::tzset();
  // TZ offsets count westwards, so JST-9 is nine hours ahead of UTC and 09:07:02 becomes 18:07:02.
  EXPECT_EQ(reru::FormatLocalTimeStamp(1394010422), "2014-03-05T18:07:02");
  if (oldTz) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
}

}  // namespace
