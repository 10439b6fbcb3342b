/*
 * Checks how a section-and-key settings store is written to XML and read back. Most tests build a
 * store in memory or place handwritten bytes in a temporary folder, call Load or Save, and compare
 * the result byte for byte or through the typed getters. Load merges into what the store already
 * holds, so several tests set a value first and then look at which side won. Load's return value
 * reports refused entries, not the lack of a usable file: it stays true for a missing, foreign or
 * cut-short file. The last part repeats a save and load under a German locale, which the whole
 * process shares, and so puts the old one back afterwards.
 */
#include "foundation/ConfigFile.h"

#include "tests/foundation/SettingsFiles.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <locale>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using reru::CConfigFile;
using reru::CConfigValue;
using tvtest::ReadBytes;
using tvtest::TempFolder;
using tvtest::WriteBytes;

// The exact first line that Save writes, newline included. Handwritten inputs start with it too,
// so changing it alters both the expected output and the files fed to Load.
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n";

// Pins the layout as bytes: four spaces per level, sections and keys in the order they were first
// set, and a section without entries as a self-closing element.
TEST(ConfigFile, SavesTheExactFileLayout)
{
    TempFolder dir;
    CConfigFile config;
    config.SetNum("MainWindow", "ChildLeft", 0);
    config.SetBool("MainWindow", "RulerShow", true);
    config.AddSection("Empty");
    // Reals are written with at most six significant digits, so 1234567.0 becomes 1.23457e+06 and
    // would read back as 1234570. Trailing zeros go as well: 1.0 is written as 1, and only the
    // type attribute tells it from a num.
    config.SetReal("Numbers", "Big", 1234567.0);
    config.SetReal("Numbers", "Tenth", 0.1);
    config.SetReal("Numbers", "Tiny", 0.0000001);
    config.SetReal("Numbers", "Huge", 100000000.0);
    config.SetReal("Numbers", "Inch", 2.54);
    config.SetReal("Numbers", "One", 1.0);
    config.SetNum("Numbers", "Minus", -5);
    config.SetBool("Numbers", "Off", false);
    config.SetStr("Text", "Plain", L"a<b & c>d");
    // A text that contains a double quote is put between single quotes, and the inner quotes are
    // still written as &quot;. The tab below becomes &#x09;, because an XML parser may turn a raw
    // tab inside an attribute into a space.
    config.SetStr("Text", "Quoted", L"say \"hi\"");
    config.SetStr("Text", "Tab", L"x\ty");

    ASSERT_TRUE(config.Save(dir.WPath("config.xml")));
    const std::string expected = kDecl +
        "<Config>\n"
        "    <MainWindow>\n"
        "        <ChildLeft type=\"num\" value=\"0\" />\n"
        "        <RulerShow type=\"bool\" value=\"true\" />\n"
        "    </MainWindow>\n"
        "    <Empty />\n"
        "    <Numbers>\n"
        "        <Big type=\"real\" value=\"1.23457e+06\" />\n"
        "        <Tenth type=\"real\" value=\"0.1\" />\n"
        "        <Tiny type=\"real\" value=\"1e-07\" />\n"
        "        <Huge type=\"real\" value=\"1e+08\" />\n"
        "        <Inch type=\"real\" value=\"2.54\" />\n"
        "        <One type=\"real\" value=\"1\" />\n"
        "        <Minus type=\"num\" value=\"-5\" />\n"
        "        <Off type=\"bool\" value=\"false\" />\n"
        "    </Numbers>\n"
        "    <Text>\n"
        "        <Plain type=\"str\" value=\"a&lt;b &amp; c&gt;d\" />\n"
        "        <Quoted type=\"str\" value='say &quot;hi&quot;' />\n"
        "        <Tab type=\"str\" value=\"x&#x09;y\" />\n"
        "    </Text>\n"
        "</Config>\n";
    EXPECT_EQ(ReadBytes(dir.Path("config.xml")), expected);
}

// The values are chosen to survive the trip unchanged. The reals need no more than two significant
// digits, so they can be compared with EXPECT_EQ despite the six-digit limit on writing.
TEST(ConfigFile, RoundTripKeepsTypesValuesAndOrder)
{
    TempFolder dir;
    CConfigFile config;
    config.SetStr("Files", "Name", L"\u6f2b\u753b\u306e\u30da\u30fc\u30b8.tvp");
    // Holds both kinds of quote, an ampersand, angle brackets and a newline, so each has to be
    // escaped on saving and restored on loading.
    config.SetStr("Files", "Odd", L"q\"uo'te & <tag>\nnext");
    config.SetStr("Files", "Empty", L"");
    config.AddSection("Nothing");
    // Written as a subtraction because 2147483648 does not fit a 32-bit int, and the minus sign is
    // applied only after the literal has its type.
    config.SetNum("Main", "Low", -2147483647 - 1);
    config.SetNum("Main", "High", 2147483647);
    config.SetReal("Main", "Quarter", 0.25);
    config.SetReal("Main", "Tenth", 0.1);
    config.SetReal("Main", "Negative", -3.5e-9);
    config.SetBool("Main", "Flag", true);
    ASSERT_TRUE(config.Save(dir.WPath("config.xml")));

    CConfigFile back;
    ASSERT_TRUE(back.Load(dir.WPath("config.xml")));
    // Sections come back in the order they were first added, not sorted, and the empty one in the
    // middle keeps its place.
    EXPECT_EQ(back.SectionNames(), (std::vector<std::string>{"Files", "Nothing", "Main"}));
    ASSERT_EQ(back.Sections().size(), 3u);
    EXPECT_TRUE(back.Sections()[1].empty());
    std::vector<std::string> keys;
    for (const auto& v : back.Sections()[2]) {
        keys.push_back(v.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Low", "High", "Quarter", "Tenth", "Negative", "Flag"}));

    std::wstring text;
    ASSERT_TRUE(back.GetStr("Files", "Name", text));
    EXPECT_EQ(text, L"\u6f2b\u753b\u306e\u30da\u30fc\u30b8.tvp");
    ASSERT_TRUE(back.GetStr("Files", "Odd", text));
    EXPECT_EQ(text, L"q\"uo'te & <tag>\nnext");
    ASSERT_TRUE(back.GetStr("Files", "Empty", text));
    EXPECT_EQ(text, L"");
    std::int32_t n = 0;
    ASSERT_TRUE(back.GetNum("Main", "Low", n));
    EXPECT_EQ(n, -2147483647 - 1);
    ASSERT_TRUE(back.GetNum("Main", "High", n));
    EXPECT_EQ(n, 2147483647);
    double r = 0;
    ASSERT_TRUE(back.GetReal("Main", "Quarter", r));
    EXPECT_EQ(r, 0.25);
    ASSERT_TRUE(back.GetReal("Main", "Tenth", r));
    EXPECT_EQ(r, 0.1);
    ASSERT_TRUE(back.GetReal("Main", "Negative", r));
    EXPECT_EQ(r, -3.5e-9);
    bool b = false;
    ASSERT_TRUE(back.GetBool("Main", "Flag", b));
    EXPECT_TRUE(b);

    // Saving what was loaded gives the same bytes again.
    ASSERT_TRUE(back.Save(dir.WPath("again.xml")));
    EXPECT_EQ(ReadBytes(dir.Path("again.xml")), ReadBytes(dir.Path("config.xml")));
}

// A getter succeeds only when section, key and stored type all match. There is no conversion, not
// even from num to real, and a failed get leaves the caller's variable alone, so callers can
// preload it with a default.
TEST(ConfigFile, TypedGetsNeedTheExactType)
{
    CConfigFile config;
    config.SetBool("S", "A", true);
    config.SetStr("S", "B", L"text");
    config.SetNum("S", "A", 7);  // changes type, keeps place

    // Still two entries: setting A as a num replaced the bool in its slot instead of adding a
    // second A behind B.
    ASSERT_EQ(config.Sections()[0].size(), 2u);
    EXPECT_EQ(config.Sections()[0][0].key, "A");
    bool b = false;
    EXPECT_FALSE(config.GetBool("S", "A", b));
    EXPECT_FALSE(b);
    std::int32_t n = -1;
    EXPECT_FALSE(config.GetNum("S", "B", n));
    EXPECT_FALSE(config.GetNum("Other", "A", n));
    EXPECT_FALSE(config.GetNum("S", "Missing", n));
    // Three failed gets in a row, for a wrong type, an unknown section and an unknown key, have
    // left the starting value in place.
    EXPECT_EQ(n, -1);
    EXPECT_TRUE(config.GetNum("S", "A", n));
    EXPECT_EQ(n, 7);
    double r = 4.5;
    EXPECT_FALSE(config.GetReal("S", "A", r));
    EXPECT_EQ(r, 4.5);

    reru::CConfigValue v;
    v.SetNum("A", 8);
    // The result tells whether the key was new, not whether the call worked: false for the
    // existing A, true for C, which takes the section from two entries to three.
    EXPECT_FALSE(config.SetValue("S", v));  // replaced in place
    v.SetNum("C", 9);
    EXPECT_TRUE(config.SetValue("S", v));  // appended
    EXPECT_EQ(config.Sections()[0].size(), 3u);
}

// One bad entry costs only itself. Load returns false to say that something was refused, yet the
// good entries before and after it are in the store.
TEST(ConfigFile, LoadSkipsBadEntriesAndKeepsTheRest)
{
    TempFolder dir;
    // Seven entries are refused: an unknown type, a missing type, trailing letters, a leading
    // space, a number out of range, a fraction given as num, and a decimal comma. 4294967296 is 2
    // to the power 32, which would turn into 0 if it were simply cut down to 32 bits.
    WriteBytes(dir.Path("config.xml"), kDecl +
        "<Config>\n"
        "  <Main>\n"
        "    <First type=\"num\" value=\"12\" />\n"
        "    <Blob type=\"bin\" value=\"00ff\" />\n"
        "    <NoType value=\"1\" />\n"
        "    <BadNum type=\"num\" value=\"12abc\" />\n"
        "    <Spaced type=\"num\" value=\" 3\" />\n"
        "    <TooBig type=\"num\" value=\"4294967296\" />\n"
        "    <Fraction type=\"num\" value=\"1.5\" />\n"
        "    <Comma type=\"real\" value=\"1,5\" />\n"
        "    <NoNum type=\"num\" />\n"
        "    <NoReal type=\"real\" />\n"
        "    <NoBool type=\"bool\" />\n"
        "    <NoStr type=\"str\" />\n"
        "    <Capital type=\"bool\" value=\"True\" />\n"
        "    <Exp type=\"real\" value=\"-2.5e3\" />\n"
        "    <Last type=\"str\" value=\"end\" />\n"
        "  </Main>\n"
        "</Config>\n");

    CConfigFile config;
    config.SetNum("Main", "BadNum", 99);  // the caller's value survives a damaged entry
    EXPECT_FALSE(config.Load(dir.WPath("config.xml")));

    std::vector<std::string> keys;
    for (const auto& v : config.Sections()[0]) {
        keys.push_back(v.key);
    }
    // BadNum leads because it was in the store before the load; the eight accepted entries follow
    // in file order.
    EXPECT_EQ(keys, (std::vector<std::string>{"BadNum", "First", "NoNum", "NoReal", "NoBool", "NoStr",
                                              "Capital", "Exp", "Last"}));
    std::int32_t n = -1;
    EXPECT_TRUE(config.GetNum("Main", "BadNum", n));
    EXPECT_EQ(n, 99);
    EXPECT_TRUE(config.GetNum("Main", "First", n));
    EXPECT_EQ(n, 12);
    // A known type without a value attribute is accepted and gives that type's zero value: 0, 0.0,
    // false or an empty text. The variables start out different from that, so the checks show that
    // the getter really wrote to them.
    EXPECT_TRUE(config.GetNum("Main", "NoNum", n));
    EXPECT_EQ(n, 0);
    double r = -1;
    EXPECT_TRUE(config.GetReal("Main", "NoReal", r));
    EXPECT_EQ(r, 0.0);
    EXPECT_TRUE(config.GetReal("Main", "Exp", r));
    EXPECT_EQ(r, -2500.0);
    bool b = true;
    EXPECT_TRUE(config.GetBool("Main", "NoBool", b));
    EXPECT_FALSE(b);
    b = true;
    // Capital is accepted as a bool but reads as false, since True with a capital letter does not
    // match true. It is not counted among the refused entries.
    EXPECT_TRUE(config.GetBool("Main", "Capital", b));
    EXPECT_FALSE(b);
    std::wstring s = L"x";
    EXPECT_TRUE(config.GetStr("Main", "NoStr", s));
    EXPECT_EQ(s, L"");
    EXPECT_TRUE(config.GetStr("Main", "Last", s));
    EXPECT_EQ(s, L"end");
}

// Repeats in a file are not errors. The second A section is folded into the first, and the later X
// takes over type and value while keeping the first one's position, which gives the order X, Y, Z.
TEST(ConfigFile, LoadMergesRepeatedSectionsAndKeys)
{
    TempFolder dir;
    WriteBytes(dir.Path("config.xml"), kDecl +
        "<Config>\n"
        "  <A><X type=\"num\" value=\"1\" /><Y type=\"num\" value=\"2\" /></A>\n"
        "  <B />\n"
        "  <A><Z type=\"num\" value=\"3\" /><X type=\"str\" value=\"last\" /></A>\n"
        "</Config>\n");
    CConfigFile config;
    EXPECT_TRUE(config.Load(dir.WPath("config.xml")));
    EXPECT_EQ(config.SectionNames(), (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(config.Sections()[0].size(), 3u);
    EXPECT_EQ(config.Sections()[0][0].key, "X");
    EXPECT_EQ(config.Sections()[0][2].key, "Z");
    std::wstring s;
    EXPECT_TRUE(config.GetStr("A", "X", s));
    EXPECT_EQ(s, L"last");
}

// A file that is missing, empty, a folder or has another root element counts as having no
// settings: Load returns true and the store stays as it was.
TEST(ConfigFile, LoadWithoutUsableFileChangesNothing)
{
    TempFolder dir;
    // Same section and key as in the store but under a different root. If the root name were
    // ignored, K would change from 5 to 1.
    WriteBytes(dir.Path("other.xml"), kDecl + "<Settings><Main><K type=\"num\" value=\"1\" /></Main></Settings>\n");
    WriteBytes(dir.Path("empty.xml"), "");
    std::filesystem::create_directory(dir.Path("folder.xml"));

    for (const char* name : {"missing.xml", "other.xml", "empty.xml", "folder.xml"}) {
        SCOPED_TRACE(name);
        CConfigFile config;
        config.SetNum("Main", "K", 5);
        EXPECT_TRUE(config.Load(dir.WPath(name)));
        std::int32_t n = 0;
        EXPECT_TRUE(config.GetNum("Main", "K", n));
        EXPECT_EQ(n, 5);
        EXPECT_EQ(config.SectionNames().size(), 1u);
    }
}

// The text ends with Next and Config still open. Entries read up to that point are kept, including
// C in the unfinished section, and Load still returns true.
TEST(ConfigFile, FileCutShortKeepsWhatCameBefore)
{
    TempFolder dir;
    WriteBytes(dir.Path("config.xml"), kDecl +
        "<Config>\n"
        "    <Main>\n"
        "        <A type=\"num\" value=\"1\" />\n"
        "        <B type=\"num\" value=\"2\" />\n"
        "    </Main>\n"
        "    <Next>\n"
        "        <C type=\"num\" value=\"3\" />\n");
    CConfigFile config;
    EXPECT_TRUE(config.Load(dir.WPath("config.xml")));
    std::int32_t n = 0;
    EXPECT_TRUE(config.GetNum("Main", "A", n));
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(config.GetNum("Main", "B", n));
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(config.GetNum("Next", "C", n));
    EXPECT_EQ(n, 3);
}

TEST(ConfigFile, DeeplyNestedFileKeepsWhatCameBefore)
{
    // Nested far deeper than the parser's recursion could take: read like a file cut short
    // where the nesting becomes too deep.
    TempFolder dir;
    std::string text = kDecl +
        "<Config>\n"
        "    <Main>\n"
        "        <A type=\"num\" value=\"1\" />\n"
        "        <B type=\"num\" value=\"2\">";
    // Each round opens another B inside the previous one and closes none, giving 200000 levels.
    for (int i = 0; i < 200000; ++i) {
        text += "<B type=\"num\" value=\"3\">";
    }
    WriteBytes(dir.Path("config.xml"), text);
    CConfigFile config;
    EXPECT_TRUE(config.Load(dir.WPath("config.xml")));
    EXPECT_EQ(config.SectionNames(), std::vector<std::string>{"Main"});
    std::int32_t n = 0;
    EXPECT_TRUE(config.GetNum("Main", "A", n));
    EXPECT_EQ(n, 1);
    // The outer B keeps its 2. The nested elements with value 3 sit inside an entry, not directly
    // in a section, so they neither overwrite it nor add entries.
    EXPECT_TRUE(config.GetNum("Main", "B", n));
    EXPECT_EQ(n, 2);
    ASSERT_EQ(config.Sections().size(), 1u);
    EXPECT_EQ(config.Sections()[0].size(), 2u);
}

TEST(ConfigFile, SaveReportsFailureAndNeverLeavesAHalfFile)
{
    TempFolder dir;
    CConfigFile config;
    config.SetNum("Main", "K", 1);

    // No folder to write into.
    EXPECT_FALSE(config.Save(dir.WPath("absent/config.xml")));
    EXPECT_FALSE(std::filesystem::exists(dir.Path("absent")));

    // A target that cannot be replaced: the failure is reported and no
    // temporary file is left behind.
    std::filesystem::create_directory(dir.Path("taken.xml"));
    // A file inside keeps the folder from being empty, so it cannot give way to the new file as an
    // empty folder might.
    WriteBytes(dir.Path("taken.xml/keep"), "x");
    EXPECT_FALSE(config.Save(dir.WPath("taken.xml")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path("taken.xml")));

    // Replacing an old file: the new content is complete and nothing else
    // remains in the folder.
    WriteBytes(dir.Path("config.xml"), "old content that is longer than the new file will be, by far........"
                                       "..................................................................."
                                       "...................................................................");
    ASSERT_TRUE(config.Save(dir.WPath("config.xml")));
    EXPECT_EQ(ReadBytes(dir.Path("config.xml")),
              kDecl + "<Config>\n    <Main>\n        <K type=\"num\" value=\"1\" />\n    </Main>\n</Config>\n");
    // The listing does not go into subfolders, so taken.xml/keep is not counted. A temporary file
    // left by either the failed or the successful save would raise the count above two.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Root())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2);  // config.xml and taken.xml
}

// A damaged run of bytes turns into a single U+FFFD, however many bytes it has: three for the cut
// four-byte sequence, two for the overlong slash. Load still returns true, because the entry is
// kept and not refused.
TEST(ConfigFile, InvalidUtf8CostsNoMoreThanTheValueItSitsIn)
{
    // Each damaged text ends right before the closing quote, where a cut-short sequence used to
    // swallow the quote and the markup after it.
    const struct {
        const char* name;
        std::string bytes;
        std::wstring value;
    } cases[] = {
        {"cut three-byte sequence", "ab\xE3\x81", L"ab\uFFFD"},
        {"lone lead byte", "ab\xE3", L"ab\uFFFD"},
        {"cut four-byte sequence", "ab\xF0\x9F\x98", L"ab\uFFFD"},
        {"stray continuation byte", "ab\x80", L"ab\uFFFD"},
        {"overlong slash", "ab\xC0\xAF", L"ab\uFFFD"},
        {"byte never used", "ab\xFF", L"ab\uFFFD"},
    };
    // Runs each case with and without the XML declaration, since the handling must not depend on
    // the file naming its encoding.
    for (const std::string& declaration : {kDecl, std::string()}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (declaration.empty() ? ", no declaration" : ""));
            TempFolder dir;
            WriteBytes(dir.Path("config.xml"), declaration +
                "<Config>\n"
                "    <Main>\n"
                "        <Damaged type=\"str\" value=\"" + c.bytes + "\" />\n"
                "        <After type=\"num\" value=\"7\" />\n"
                "    </Main>\n"
                "    <Next>\n"
                "        <Path type=\"str\" value=\"/\xE6\x97\xA5\" />\n"
                "    </Next>\n"
                "</Config>\n");
            CConfigFile config;
            EXPECT_TRUE(config.Load(dir.WPath("config.xml")));
            std::wstring text;
            EXPECT_TRUE(config.GetStr("Main", "Damaged", text));
            EXPECT_EQ(text, c.value);
            std::int32_t n = 0;
            EXPECT_TRUE(config.GetNum("Main", "After", n));
            EXPECT_EQ(n, 7);
            // The counterpart to the damaged values: a complete three-byte character right before
            // the closing quote must come through untouched.
            EXPECT_TRUE(config.GetStr("Next", "Path", text));
            EXPECT_EQ(text, L"/\u65E5");
            EXPECT_EQ(config.SectionNames(), (std::vector<std::string>{"Main", "Next"}));
        }
    }
}

// The first load and save may rewrite the handwritten file, for example its damaged bytes and its
// indentation. From then on the output must be a fixed point, or settings would drift a little
// with each run of the program.
TEST(ConfigFile, LoadAndSaveCyclesChangeNothingAfterTheFirst)
{
    TempFolder dir;
    // A cut sequence before the quote, references to code points that UTF-8 cannot hold, and
    // text that looks like a character reference.
    WriteBytes(dir.Path("config.xml"), kDecl +
        "<Config>\n"
        "    <Main>\n"
        "        <Cut type=\"str\" value=\"x\xE3\x81\" />\n"
        "        <Quote type=\"str\" value='say \"hi\"' />\n"
        "        <Surrogate type=\"str\" value=\"&#xD800;\" />\n"
        "        <Beyond type=\"str\" value=\"&#x110000;\" />\n"
        "        <Reference type=\"str\" value=\"&amp;#x41;\" />\n"
        "        <OpenReference type=\"str\" value=\"&amp;#x'&quot;\" />\n"
        "        <Num type=\"num\" value=\"3\" />\n"
        "    </Main>\n"
        "</Config>\n");
    std::vector<std::string> files;
    // Each cycle uses a new store and overwrites the file it has just read, so an escaping mistake
    // would build up. If the ampersand of the text &#x41; were written bare, the next load would
    // read the letter A instead.
    for (int cycle = 0; cycle < 4; ++cycle) {
        CConfigFile config;
        config.Load(dir.WPath("config.xml"));
        ASSERT_TRUE(config.Save(dir.WPath("config.xml")));
        files.push_back(ReadBytes(dir.Path("config.xml")));
    }
    EXPECT_EQ(files[1], files[0]);
    EXPECT_EQ(files[2], files[0]);
    EXPECT_EQ(files[3], files[0]);

    CConfigFile config;
    EXPECT_TRUE(config.Load(dir.WPath("config.xml")));
    // D800 is a surrogate and no character of its own, so it ends up as U+FFFD. The two reference
    // entries must stay literal text, with only &amp; and &quot; decoded.
    const std::pair<const char*, std::wstring> expected[] = {
        {"Cut", L"x\uFFFD"},       {"Quote", L"say \"hi\""},         {"Surrogate", L"\uFFFD"},
        {"Reference", L"&#x41;"}, {"OpenReference", L"&#x'\""},
    };
    for (const auto& [key, value] : expected) {
        SCOPED_TRACE(key);
        std::wstring text;
        EXPECT_TRUE(config.GetStr("Main", key, text));
        EXPECT_EQ(text, value);
    }
    std::int32_t n = 0;
    EXPECT_TRUE(config.GetNum("Main", "Num", n));
    EXPECT_EQ(n, 3);
}

// Covers text that looks like markup and bytes that are not UTF-8, checking the file itself before
// reading it back, so that two matching mistakes in Save and Load cannot cancel out.
TEST(ConfigFile, TextIsWrittenAsValidUtf8AndReadBackAsItWas)
{
    TempFolder dir;
    CConfigFile config;
    config.SetStr("Main", "Reference", L"&#x41; and &#x'\"");
    config.SetStr("Main", "Plain", L"a & b < c");
    CConfigValue raw;
    // This setter takes narrow bytes, unlike the wide-text SetStr of the store, so it can carry a
    // byte that UTF-8 does not allow. In the file the FF has become EF BF BD, the encoding of
    // U+FFFD.
    raw.SetStr("Raw", "ok\xFF");
    config.SetValue("Main", raw);
    ASSERT_TRUE(config.Save(dir.WPath("config.xml")));
    EXPECT_EQ(ReadBytes(dir.Path("config.xml")),
              kDecl + "<Config>\n    <Main>\n"
                      "        <Reference type=\"str\" value='&amp;#x41; and &amp;#x&apos;&quot;' />\n"
                      "        <Plain type=\"str\" value=\"a &amp; b &lt; c\" />\n"
                      "        <Raw type=\"str\" value=\"ok\xEF\xBF\xBD\" />\n"
                      "    </Main>\n</Config>\n");
    CConfigFile back;
    EXPECT_TRUE(back.Load(dir.WPath("config.xml")));
    std::wstring text;
    EXPECT_TRUE(back.GetStr("Main", "Reference", text));
    EXPECT_EQ(text, L"&#x41; and &#x'\"");
    EXPECT_TRUE(back.GetStr("Main", "Plain", text));
    EXPECT_EQ(text, L"a & b < c");
    EXPECT_TRUE(back.GetStr("Main", "Raw", text));
    EXPECT_EQ(text, L"ok\uFFFD");
}

// With no sections the root itself is self-closing, and the declaration and final newline are
// still written.
TEST(ConfigFile, EmptyStoreSavesTheRootOnly)
{
    TempFolder dir;
    CConfigFile config;
    ASSERT_TRUE(config.Save(dir.WPath("config.xml")));
    EXPECT_EQ(ReadBytes(dir.Path("config.xml")), kDecl + "<Config />\n");
}

} // namespace

namespace {

// Restores the C and C++ locales however the test ends.
class GermanLocale {
public:
    GermanLocale()
    {
        const char* old = std::setlocale(LC_ALL, nullptr);
        // Copied into a string because the pointer from setlocale refers to storage that a later
        // setlocale call may overwrite.
        m_oldC = old ? old : "C";
        try {
            // The locale constructor throws runtime_error if the system does not have this locale.
            // That happens before global is called, so the old locale is then still in force.
            m_oldCpp = std::locale::global(std::locale("de_DE.UTF-8"));
            // Set separately so that C functions such as printf and strtod are sure to use the
            // German rules too. Active is true only if both steps worked.
            m_active = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
        } catch (const std::runtime_error&) {
            m_active = false;
        }
    }
    ~GermanLocale()
    {
        std::setlocale(LC_ALL, m_oldC.c_str());
        std::locale::global(m_oldCpp);
    }
    bool Active() const { return m_active; }

private:
    std::string m_oldC;
    // A default-constructed locale is a copy of the current global one, taken before the
    // constructor body runs. If the German locale cannot be built, the destructor therefore puts
    // back what was already there.
    std::locale m_oldCpp;
    bool m_active = false;
};

// German writes a decimal comma and groups thousands with dots, so locale-dependent code could
// produce 2,54 and 1.234.567. Such a file would break on another machine, and Load refuses a real
// with a comma.
TEST(ConfigFile, NumbersUseTheCFormUnderAnyUserLocale)
{
    TempFolder dir;
    GermanLocale german;
    // The macro returns from the test body, so nothing below runs without the locale; the test
    // would otherwise pass without proving anything.
    if (!german.Active()) {
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    }
    CConfigFile config;
    config.SetReal("Grid", "CmX", 2.54);
    config.SetNum("Grid", "Pixels", 1234567);
    ASSERT_TRUE(config.Save(dir.WPath("config.xml")));
    EXPECT_EQ(ReadBytes(dir.Path("config.xml")),
              kDecl + "<Config>\n    <Grid>\n        <CmX type=\"real\" value=\"2.54\" />\n"
                      "        <Pixels type=\"num\" value=\"1234567\" />\n    </Grid>\n</Config>\n");

    // Loading happens under the German locale as well. A parser that followed it would stop at the
    // dot and read 2.54 as 2.
    CConfigFile back;
    EXPECT_TRUE(back.Load(dir.WPath("config.xml")));
    double r = 0;
    std::int32_t n = 0;
    EXPECT_TRUE(back.GetReal("Grid", "CmX", r));
    EXPECT_EQ(r, 2.54);
    EXPECT_TRUE(back.GetNum("Grid", "Pixels", n));
    EXPECT_EQ(n, 1234567);
}

} // namespace
