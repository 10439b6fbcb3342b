/*
 * Pins down which texts the number conversions accept, which they reject with
 * boost::bad_lexical_cast, and when the default is used. The default stands in for empty text
 * only; malformed text throws even when a default is given. The last test swaps the process-wide
 * locale and puts it back before it checks its results.
 */
#include "foundation/StrToNum.h"

#include <boost/lexical_cast.hpp>
#include <gtest/gtest.h>

#include <locale>
#include <string>

namespace {

TEST(StrToNum, ConvertsWholeNumbersAndGivesTheDefaultForEmptyText)
{
    EXPECT_EQ(reru::StrToNumDef("", 600), 600);
    EXPECT_EQ(reru::StrToNumDef("350", 600), 350);
    EXPECT_EQ(reru::StrToNumDef("-5", 600), -5);
    EXPECT_EQ(reru::StrToNumDef("2147483647", 0), 2147483647);
    EXPECT_EQ(reru::StrToNum(""), 0);
    EXPECT_DOUBLE_EQ(reru::StrToRealDef("", 512.0), 512.0);
    EXPECT_DOUBLE_EQ(reru::StrToRealDef("29.7", 512.0), 29.7);
    EXPECT_DOUBLE_EQ(reru::StrToRealDef("1e-07", 0.0), 1e-07);
    EXPECT_DOUBLE_EQ(reru::StrToRealDef("210", 0.0), 210.0);
    EXPECT_EQ(reru::StrToReal(""), 0.0);
}

TEST(StrToNum, TextThatIsNotANumberInFullIsAnError)
{
    // 2147483648 and -2147483649 lie one past either end of a 32-bit int, so overflow must throw
    // and not wrap or clamp.
    for (const char* text : {"12abc", " 12", "12 ", "1.5", "0x10", "2147483648", "-2147483649", "abc", "1,5"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(reru::StrToNumDef(text, 600), boost::bad_lexical_cast);
    }
    for (const char* text : {"29.7cm", " 1", "1 ", "1,5", "abc", "."}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(reru::StrToRealDef(text, 512.0), boost::bad_lexical_cast);
    }
}

TEST(StrToNum, RealsAreFiniteAndFreeOfBlanksAndControlBytes)
{
    using namespace std::string_literals;
    // The conversion underneath takes "nan(" with any bytes up to ")", and infinities; a number
    // in a file or a setting is neither.
    for (const std::string& text : {"nan( )"s, "nan(\0)"s, "nan(\x01\t)"s, "nan"s, "NaN"s, "-nan"s, "inf"s,
                                    "-inf"s, "infinity"s, "INF"s, "1e999"s, "-1e999"s, "1\0"s, "\0"s,
                                    "1\t"s, "\n1"s, "0x1p3"s}) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_THROW(reru::StrToReal(text), boost::bad_lexical_cast);
        EXPECT_THROW(reru::StrToRealDef(text, 512.0), boost::bad_lexical_cast);
    }
    // The last literal is split because a hex escape takes every hex digit after it: "\x015" would
    // be one character, not byte 1 followed by 5.
    for (const std::string& text : {"1\0"s, "\0"s, "nan"s, "\x01" "5"s}) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_THROW(reru::StrToNum(text), boost::bad_lexical_cast);
    }
    // The forms a number in a file may take stay accepted.
    const struct {
        // Too small and too large differ: 1e-999 underflows to 0.0 and is accepted, while 1e999
        // above throws.
        const char* text;
        double value;
    } good[] = {{"+1.5", 1.5}, {"-0.25", -0.25}, {".5", 0.5}, {"5.", 5.0}, {"1E+05", 1e5}, {"1e-999", 0.0}};
    for (const auto& c : good) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(reru::StrToReal(c.text), c.value);
    }
    EXPECT_EQ(reru::StrToNum("+7"), 7);
}

// A locale that writes numbers the way much of Europe does.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(StrToNum, ReadsTheCFormWhateverTheGlobalLocale)
{
    // The new locale owns the facet and deletes it with its last reference, so there is no delete
    // here.
    const std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    double real = 0;
    int num = 0;
    bool threwOnComma = false;
    // Exceptions are caught and outcomes kept in variables so that the old locale is always put
    // back. In this locale "1.234" could be read as 1234; num ends as -1 only through a throw, and
    // real, set first, keeps its 2.54.
    try {
        real = reru::StrToRealDef("2.54", 0.0);
        num = reru::StrToNumDef("1.234", 7);
    } catch (const boost::bad_lexical_cast&) {
        num = -1;
    }
    try {
        reru::StrToRealDef("2,54", 0.0);
    } catch (const boost::bad_lexical_cast&) {
        threwOnComma = true;
    }
    // Still differs from the classic locale only if the conversions left the global one in place.
    const bool restored = std::locale() != std::locale::classic();
    std::locale::global(old);
    EXPECT_DOUBLE_EQ(real, 2.54);
    EXPECT_EQ(num, -1);  // grouping separators are no part of a number in a file
    EXPECT_TRUE(threwOnComma);
    EXPECT_TRUE(restored);
}

} // namespace
