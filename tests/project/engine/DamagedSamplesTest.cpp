#include <gtest/gtest.h>

#include "tests/foundation/FuzzReplay.h"

TEST(DamagedSamples, ProjectFile) { tvtest::ReplayDamagedSamples("ProjectFile"); }
// Page lists through links and folders, thousands of pages, the view scrolled and resized.
TEST(DamagedSamples, PageList) { tvtest::ReplayDamagedSamples("PageList"); }

#include <filesystem>
#include <string>

#include "foundation/TextConvert.h"
#include "project/engine/MangaProjectView.h"

namespace {

// What each stored sample must give when opened: read or refused, and pages missing.
TEST(DamagedSamples, EachSampleOpensAsExpected)
{
    const struct {
        const char* name;
        bool read;
        int pages;
        bool missing;
    } samples[] = {
        {"valid-three-pages.tvps", true, 3, true},
        {"cut-short.tvps", false, 0, false},
        {"wrong-root.tvps", false, 0, false},
        {"empty.tvps", false, 0, false},
        {"declaration-only.tvps", false, 0, false},
        {"deep-nesting.tvps", false, 0, false},
        {"too-many-pages.tvps", false, 0, false},
        {"duplicate-attributes.tvps", false, 0, false},
        {"absurd-numbers.tvps", true, 2, false},
        {"absurd-reals.tvps", true, 1, false},
        {"bad-utf8.tvps", true, 3, true},
        {"escaping-names.tvps", true, 6, true},
        {"doubled-spreads.tvps", true, 7, false},
        {"spread-yes.tvps", true, 1, false},
        {"text-and-comments.tvps", true, 2, false},
    };
    const std::filesystem::path folder = std::filesystem::path(TV_FUZZ_CORPUS) / "ProjectFile";
    for (const auto& s : samples) {
        SCOPED_TRACE(s.name);
        reru::CMangaProjectView model;
        model.SetPageCount(4);
        bool missing = false;
        EXPECT_EQ(model.Load(reru::Utf8ToWide((folder / s.name).string()), missing), s.read);
        EXPECT_EQ(model.GetPageCount(), s.read ? s.pages : 4);
        EXPECT_EQ(missing, s.missing);
        // No page of a damaged file keeps a name that leads anywhere.
        if (s.missing) {
            for (int i = 0; i < model.GetPageCount(); ++i)
                EXPECT_FALSE(model.GetPage(i)->HasFile()) << i;
        }
    }

    // Absurd numbers read as failed conversions: the values keep their defaults.
    reru::CMangaProjectView model;
    bool missing = false;
    ASSERT_TRUE(model.Load(reru::Utf8ToWide((folder / "absurd-reals.tvps").string()), missing));
    EXPECT_EQ(model.GetWidth(), 1024);
    EXPECT_EQ(model.GetDpi(), 600);
    ASSERT_TRUE(model.Load(reru::Utf8ToWide((folder / "absurd-numbers.tvps").string()), missing));
    EXPECT_EQ(model.GetBegin(), 1);
    EXPECT_EQ(model.GetPage(0)->nombrePos, -1);
    EXPECT_EQ(model.GetPage(1)->nombreAdjustX, 0);
    // begin 2 pairs the seven flagged pages (0, 1), (2, 3), (4, 5): the first of each keeps it.
    ASSERT_TRUE(model.Load(reru::Utf8ToWide((folder / "doubled-spreads.tvps").string()), missing));
    const bool flags[7] = {true, false, true, false, true, false, true};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(model.GetPage(i)->spread, flags[i]) << i;
}

} // namespace
