/*
 * Pins the rules for turning attribute text into numbers and back. Parsers must accept a text
 * whole or not at all, attribute readers build on that by falling back to the caller's default,
 * and writers must give the same text under a locale with other punctuation. The last test changes
 * process-wide locale state and has to put it back.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <clocale>
#include <locale>
#include <optional>
#include <string>

#include "fileformats/native/TvrValues.h"

namespace {

using namespace reru;

TEST(TvrValues, NumbersParseOnlyWhenTheWholeTextIsOne) {
  EXPECT_EQ(ParseInt("-42"), -42);
  EXPECT_EQ(ParseInt("2147483647"), 2147483647);
  // "2147483648" is one past the 32-bit maximum and must be refused, not wrapped to a negative
  // number.
  for (const char* bad : {"", "12a", " 1", "1.5", "2147483648", "0x10", "abc"}) {
    EXPECT_FALSE(ParseInt(bad).has_value()) << bad;
  }
  EXPECT_EQ(ParseReal("1234.57"), 1234.57);
  EXPECT_EQ(ParseReal("-1e+06"), -1e6);
  for (const char* bad : {"", "1,5", "nan", "inf", "1.5x"}) {
    EXPECT_FALSE(ParseReal(bad).has_value()) << bad;
  }
  EXPECT_EQ(ParseHex("ff00ABcd"), 0xFF00ABCDu);
  for (const char* bad : {"", "123456789", "-1", "GG"}) EXPECT_FALSE(ParseHex(bad).has_value()) << bad;
}

TEST(TvrValues, DamagedAttributesGiveTheDefault) {
  TiXmlElement e("E");
  e.SetAttribute("i", "12abc");
  e.SetAttribute("r", "oops");
  e.SetAttribute("b", "TRUE");
  e.SetAttribute("c", "xyz");
  e.SetAttribute("empty", "");
  EXPECT_EQ(ReadIntAttr(&e, "i", 7), 7);
  EXPECT_EQ(ReadRealAttr(&e, "r", 2.5), 2.5);
  EXPECT_TRUE(ReadBoolAttr(&e, "b", true));
  EXPECT_FALSE(ReadBoolAttr(&e, "b", false));
  EXPECT_EQ(ReadColorAttr(&e, "c", 0x12u), 0x12u);
  EXPECT_EQ(ReadIntAttr(&e, "empty", -1), -1);
  EXPECT_EQ(ReadIntAttr(&e, "missing", 60), 60);

  std::int32_t value = 5;
  // The strict reader tells damage from absence: "12abc" fails, while a missing attribute succeeds
  // and stores the default 9.
  EXPECT_FALSE(ReadIntStrict(&e, "i", 0, value));
  EXPECT_TRUE(ReadIntStrict(&e, "missing", 9, value));
  EXPECT_EQ(value, 9);
}

TEST(TvrValues, WrittenValuesIgnoreTheUserLocale) {
  struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
  };
  // Copied into a string because a later setlocale call may overwrite the buffer it returned.
  const std::string savedC = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "de_DE.utf8");
  // The new locale owns the facet and deletes it.
  const std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  TiXmlElement e("E");
  SetRealAttr(&e, "pos", 1234.5678);
  SetRealAttr(&e, "big", 1234567.0);
  SetIntAttr(&e, "n", 1234567);
  SetColorAttr(&e, "c", 0xFF00A0B0u);
  const std::optional<double> back = ParseReal("0.25");
  std::locale::global(old);
  std::setlocale(LC_ALL, savedC.c_str());
  // Six significant digits: 1234.5678 becomes 1234.57, and 1234567 needs an exponent.
  EXPECT_STREQ(e.Attribute("pos"), "1234.57");
  EXPECT_STREQ(e.Attribute("big"), "1.23457e+06");
  EXPECT_STREQ(e.Attribute("n"), "1234567");
  EXPECT_STREQ(e.Attribute("c"), "FF00A0B0");
  EXPECT_EQ(back, 0.25);
}

}  // namespace
