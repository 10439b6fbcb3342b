/*
 * Tests the list of size presets and its XML file. The list runs from newest to oldest, and adding
 * a known preset moves it to the front with the new values instead of storing it twice. Loading
 * works differently: entries are appended in file order with no check for duplicates, so a saved
 * list comes back in the same order. Saved files are compared byte for byte, which pins their
 * layout.
 */
#include "foundation/MangaStyles.h"

#include "tests/foundation/SettingsFiles.h"

#include <gtest/gtest.h>

namespace {

using reru::CMangaStyles;
using reru::TMangaStyle;
using tvtest::ReadBytes;
using tvtest::TempFolder;
using tvtest::WriteBytes;

// Gives both axes one unit; tests that need two set heightUnit afterwards.
TMangaStyle Style(double w, double h, int unit, int dpi)
{
    TMangaStyle s;
    s.width = w;
    s.height = h;
    s.widthUnit = unit;
    s.heightUnit = unit;
    s.dpi = dpi;
    return s;
}

TEST(MangaStyles, AddPutsTheStyleFirstAndMergesEqualPresets)
{
    CMangaStyles styles;
    EXPECT_TRUE(styles.Add(Style(21.0, 29.7, 1, 350)));
    EXPECT_TRUE(styles.Add(Style(1000, 1000, 0, 72)));
    // False means that no new entry was made, not that nothing happened: the preset still moves to
    // the front.
    EXPECT_FALSE(styles.Add(Style(21.0, 29.7, 1, 350)));
    ASSERT_EQ(styles.Count(), 2);
    EXPECT_EQ(styles.Styles()[0].width, 21.0);

    // Within 0.01 is the same preset, and the new exact values win.
    EXPECT_FALSE(styles.Add(Style(1000, 1000, 0, 72)));
    EXPECT_FALSE(styles.Add(Style(21.005, 29.7, 1, 350)));
    ASSERT_EQ(styles.Count(), 2);
    EXPECT_EQ(styles.Styles()[0].width, 21.005);
    EXPECT_EQ(styles.Styles()[1].width, 1000.0);

    // Another dpi, another unit or one axis in another unit is a new preset.
    EXPECT_TRUE(styles.Add(Style(21.0, 29.7, 1, 600)));
    EXPECT_TRUE(styles.Add(Style(21.0, 29.7, 0, 350)));
    TMangaStyle mixed = Style(21.0, 29.7, 1, 350);
    mixed.heightUnit = 2;
    EXPECT_TRUE(styles.Add(mixed));
    // The nearest entry is now 21.005, and 0.015 is more than the tolerance, so this is the fourth
    // new preset: 2 + 4 = 6.
    EXPECT_TRUE(styles.Add(Style(21.02, 29.7, 1, 350)));
    EXPECT_EQ(styles.Count(), 6);
}

TEST(MangaStyles, ListIsLimitedToThirtyTwo)
{
    CMangaStyles styles;
    for (int i = 0; i < 32; ++i) {
        styles.Add(Style(100 + i, 100, 0, 72));
    }
    ASSERT_EQ(styles.Count(), 32);
    // The widths run from 100 to 131 and each goes in front, so the first one added stands last.
    EXPECT_EQ(styles.Styles()[31].width, 100.0);

    EXPECT_TRUE(styles.Add(Style(500, 500, 0, 72)));
    EXPECT_EQ(styles.Count(), 32);
    EXPECT_EQ(styles.Styles()[0].width, 500.0);
    EXPECT_EQ(styles.Styles()[31].width, 101.0);  // the oldest fell off

    // Index 1 holds 131 and index i holds 132 - i, so this is 113. Moving it shifts only the
    // entries before it: index 20 stays 112 and index 31 stays 101.
    const double twentieth = styles.Styles()[19].width;
    EXPECT_FALSE(styles.Add(Style(twentieth, 100, 0, 72)));
    EXPECT_EQ(styles.Count(), 32);
    EXPECT_EQ(styles.Styles()[0].width, twentieth);
    EXPECT_EQ(styles.Styles()[1].width, 500.0);
    EXPECT_EQ(styles.Styles()[20].width, twentieth - 1);  // entries after it kept their places
    EXPECT_EQ(styles.Styles()[31].width, 101.0);
}

TEST(MangaStyles, DeleteIgnoresIndicesOutsideTheList)
{
    CMangaStyles styles;
    styles.Add(Style(1, 1, 0, 72));
    styles.Add(Style(2, 2, 0, 72));
    styles.Delete(-1);
    styles.Delete(2);
    EXPECT_EQ(styles.Count(), 2);
    // Index 0 is the preset added last, width 2, so width 1 remains.
    styles.Delete(0);
    ASSERT_EQ(styles.Count(), 1);
    EXPECT_EQ(styles.Styles()[0].width, 1.0);
}

TEST(MangaStyles, SavesTheFileLayoutAndLoadsItBack)
{
    TempFolder dir;
    CMangaStyles styles;
    // Unit 7 has no name and is written as pixel, so it comes back as 0. The file keeps six
    // significant digits of the width, 1.23457e+06.
    TMangaStyle odd = Style(1234567.0, 0.5, 7, -1);
    odd.heightUnit = 2;
    styles.Add(odd);
    styles.Add(Style(1000, 1000, 0, 72));
    styles.Add(Style(21.0, 29.7, 1, 350));
    ASSERT_TRUE(styles.Save(dir.WPath("style.xml")));
    EXPECT_EQ(ReadBytes(dir.Path("style.xml")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
              "<Styles>\n"
              "    <Style width=\"21\" height=\"29.7\" widthUnit=\"cm\" heightUnit=\"cm\" dpi=\"350\" />\n"
              "    <Style width=\"1000\" height=\"1000\" widthUnit=\"pixel\" heightUnit=\"pixel\" dpi=\"72\" />\n"
              "    <Style width=\"1.23457e+06\" height=\"0.5\" widthUnit=\"pixel\" heightUnit=\"inch\" dpi=\"-1\" />\n"
              "</Styles>\n");

    CMangaStyles back;
    back.Add(Style(5, 5, 0, 72));  // loading appends
    ASSERT_TRUE(back.Load(dir.WPath("style.xml")));
    ASSERT_EQ(back.Count(), 4);
    EXPECT_EQ(back.Styles()[0].width, 5.0);
    EXPECT_EQ(back.Styles()[1].width, 21.0);
    EXPECT_EQ(back.Styles()[1].height, 29.7);
    EXPECT_EQ(back.Styles()[1].widthUnit, 1);
    EXPECT_EQ(back.Styles()[1].dpi, 350);
    EXPECT_EQ(back.Styles()[2].width, 1000.0);
    EXPECT_EQ(back.Styles()[3].heightUnit, 2);
    EXPECT_EQ(back.Styles()[3].widthUnit, 0);

    CMangaStyles empty;
    // An empty list still gives a complete file with a bare root element, and saving it succeeds.
    ASSERT_TRUE(empty.Save(dir.WPath("empty.xml")));
    EXPECT_EQ(ReadBytes(dir.Path("empty.xml")), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Styles />\n");
    EXPECT_FALSE(styles.Save(dir.WPath("absent/style.xml")));
}

TEST(MangaStyles, LoadAppliesDefaultsAndSkipsDamagedEntries)
{
    TempFolder dir;
    WriteBytes(dir.Path("style.xml"),
               "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
               "<Styles>\n"
               "  <Style />\n"
               "  <Other width=\"1\" />\n"
               "  <Style width=\"21\" height=\"29.7cm\" widthUnit=\"cm\" heightUnit=\"cm\" dpi=\"350\" />\n"
               "  <Style width=\"100\" height=\"200\" widthUnit=\"CM\" heightUnit=\"inch\" dpi=\"\" />\n"
               "  <Style width=\"1\" height=\"1\" dpi=\"3.5\" />\n"
               "  <Style width=\"1\" height=\"1\" dpi=\"3\" />\n"
               "  <Style width=\"1\" height=\"1\" dpi=\"3\" />\n"
               "</Styles>\n");
    CMangaStyles styles;
    // False does not mean that nothing was loaded: four entries are in the list. The ones with
    // height 29.7cm and dpi 3.5 are dropped whole rather than given defaults, while the unit CM
    // falls back to pixel because names are matched by case.
    EXPECT_FALSE(styles.Load(dir.WPath("style.xml")));
    ASSERT_EQ(styles.Count(), 4);
    EXPECT_EQ(styles.Styles()[0].width, 512.0);
    EXPECT_EQ(styles.Styles()[0].height, 512.0);
    EXPECT_EQ(styles.Styles()[0].widthUnit, 0);
    EXPECT_EQ(styles.Styles()[0].dpi, 600);
    EXPECT_EQ(styles.Styles()[1].width, 100.0);
    EXPECT_EQ(styles.Styles()[1].widthUnit, 0);
    EXPECT_EQ(styles.Styles()[1].heightUnit, 2);
    EXPECT_EQ(styles.Styles()[1].dpi, 600);
    EXPECT_EQ(styles.Styles()[2].dpi, 3);  // no duplicate test on load
    EXPECT_EQ(styles.Styles()[3].dpi, 3);
}

TEST(MangaStyles, UnreadableFilesLeaveTheListAlone)
{
    TempFolder dir;
    WriteBytes(dir.Path("other.xml"), "<?xml version=\"1.0\" ?>\n<Config><Style width=\"1\" /></Config>\n");
    WriteBytes(dir.Path("broken.xml"), "<Styles><Style width=\"1\" /><Sty");
    // Nested far deeper than the parser's recursion could take.
    std::string deep = "<Styles><Style width=\"1\" />";
    for (int i = 0; i < 200000; ++i) {
        deep += "<Style>";
    }
    WriteBytes(dir.Path("deep.xml"), deep);
    for (const char* name : {"missing.xml", "other.xml", "broken.xml", "deep.xml"}) {
        SCOPED_TRACE(name);
        CMangaStyles styles;
        // This entry shows that a failed load neither adds nor clears. Three of the files hold a
        // complete Style element, so nothing may reach the list before the file as a whole is
        // accepted.
        styles.Add(Style(7, 7, 0, 72));
        EXPECT_FALSE(styles.Load(dir.WPath(name)));
        EXPECT_EQ(styles.Count(), 1);
    }
}

} // namespace
