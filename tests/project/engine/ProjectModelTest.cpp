/*
 * Checks the page rules of the project model in memory, with no project file read or written. A
 * page's number is the first page number plus its index; the parity of that number settles rows,
 * partners and sides, and these in turn settle which page a spread flag covers. Further tests
 * cover edits that keep the page count and current index within bounds, paper sizes turned into
 * pixels, and page names turned into paths. Every test builds its own objects, but steps inside a
 * test often build on the state left by earlier ones, so their order matters.
 */
#include <gtest/gtest.h>

#include <memory>

#include <string>

#include "project/engine/MangaProjectView.h"
#include "project/engine/PageNames.h"
#include "project/engine/ProjectLimits.h"

namespace reru {
namespace {

TEST(ProjectModel, RowsAndPartnersFollowTheFirstPageNumber)
{
    CMangaProjectView model;
    model.SetPageCount(8);
    model.SetBegin(1);
    // A pair starts on an even number. With first number 1, index 0 is page 1 and stands alone,
    // indexes 1 and 2 are pages 2 and 3, and index 7 is page 8 with nothing after it.
    EXPECT_EQ(model.GetRowCount(), 5);
    // Rows {1}, {2, 3}, {4, 5}, {6, 7}, {8}.
    const int partnersOdd[8] = {-1, 2, 1, 4, 3, 6, 5, -1};
    const int rowsOdd[8] = {0, 1, 1, 2, 2, 3, 3, 4};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(model.GetPartner(i), partnersOdd[i]) << i;
        EXPECT_EQ(model.GetRow(i), rowsOdd[i]) << i;
        EXPECT_EQ(model.IsSingle(i), partnersOdd[i] == -1) << i;
    }
    // Indexes outside the pages give -1, the same value GetPartner returns for a page that stands
    // alone.
    EXPECT_EQ(model.GetRow(-1), -1);
    EXPECT_EQ(model.GetRow(8), -1);
    EXPECT_EQ(model.GetPartner(8), -1);

    model.SetBegin(2);
    EXPECT_EQ(model.GetRowCount(), 4);
    // With an even first number the pairs are {0, 1}, {2, 3} and so on, so flipping the lowest bit
    // gives the partner: 2 gives 3 and 3 gives 2.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(model.GetPartner(i), i ^ 1) << i;

    // An odd page count ends on a row of one.
    model.SetPageCount(7);
    EXPECT_EQ(model.GetRowCount(), 4);
    EXPECT_EQ(model.GetPartner(6), -1);
    model.ClearPages();
    EXPECT_EQ(model.GetRowCount(), 0);
    model.SetBegin(1);
    // An odd first number gives one row even without pages, so a row count above zero does not
    // prove that there is a page to fetch.
    EXPECT_EQ(model.GetRowCount(), 1);
}

TEST(ProjectModel, SidesFollowTheBindingAndNegativeNumbersPairByParity)
{
    CMangaProjectView model;
    model.SetPageCount(4);
    model.SetBegin(1);
    model.SetDir(0);
    // Direction 0 puts odd numbers on the left and direction 1 puts even ones there. Index 2 is
    // page 1 + 2 = 3, so it changes sides with the direction.
    EXPECT_TRUE(model.IsLeftPage(2));  // page 3
    EXPECT_FALSE(model.IsLeftPage(1)); // page 2
    model.SetDir(1);
    EXPECT_FALSE(model.IsLeftPage(2));
    EXPECT_TRUE(model.IsLeftPage(1));
    model.SetBegin(2);
    model.SetDir(0);
    EXPECT_FALSE(model.IsLeftPage(2)); // page 4
    EXPECT_TRUE(model.IsLeftPage(1));  // page 3

    // begin -1 is odd like 1: the same rows, partners and sides as begin 1.
    CMangaProjectView positive;
    positive.SetPageCount(5);
    positive.SetBegin(1);
    model.SetPageCount(5);
    // In C++ -1 % 2 is -1, not 1, so a parity test that compares the remainder with 1 would take
    // -1 for even and shift every row.
    model.SetBegin(-1);
    for (int dir = 0; dir < 2; ++dir) {
        model.SetDir(dir);
        positive.SetDir(dir);
        EXPECT_EQ(model.GetRowCount(), positive.GetRowCount());
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(model.GetRow(i), positive.GetRow(i)) << i;
            EXPECT_EQ(model.GetPartner(i), positive.GetPartner(i)) << i;
            EXPECT_EQ(model.IsLeftPage(i), positive.IsLeftPage(i)) << i;
        }
    }
}

TEST(ProjectModel, RemovingNeverTakesTheLastPageAndPullsTheCurrentPageBack)
{
    struct Case {
        int pages, current, index, count, left, currentAfter;
    };
    // The count is cut to what lies between the index and the end: removing 5 at index 4 of 6
    // pages takes two. The current index then moves back to the last page left, here from 4 to 3,
    // but stays put if it is still valid.
    const Case cases[] = {
        {6, 4, 4, 5, 4, 3},   // from the second-last page: the last two go
        {3, 2, 0, 10, 1, 0},  // the last page stays
        {3, 1, 0, 0, 3, 1},   // a count of 0 does nothing
        {3, 1, 0, -2, 3, 1},
        {3, 1, 5, 1, 3, 1},   // an index past the end removes nothing
        {3, 0, 1, 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pages << " pages, remove " << c.count << " at " << c.index);
        CMangaProjectView model;
        model.SetPageCount(c.pages);
        model.SetCurrentIndex(c.current);
        model.RemovePages(c.index, c.count);
        EXPECT_EQ(model.GetPageCount(), c.left);
        EXPECT_EQ(model.GetCurrentIndex(), c.currentAfter);
    }

    CMangaProjectView model;
    model.SetPageCount(6);
    model.SetCurrentIndex(4);
    model.RemovePagesAtCurrent(5);
    EXPECT_EQ(model.GetPageCount(), 4);
    EXPECT_EQ(model.GetCurrentIndex(), 3);
}

TEST(ProjectModel, InsertingPutsEmptyPagesBeforeTheIndex)
{
    CMangaProjectView model;
    model.SetPageCount(2);
    model.GetPage(0)->filename = L"a.tvp";
    model.GetPage(1)->filename = L"b.tvp";
    model.InsertPages(1, 2);
    ASSERT_EQ(model.GetPageCount(), 4);
    EXPECT_EQ(model.GetPage(0)->filename, L"a.tvp");
    EXPECT_FALSE(model.GetPage(1)->HasFile());
    EXPECT_FALSE(model.GetPage(2)->HasFile());
    EXPECT_EQ(model.GetPage(3)->filename, L"b.tvp");
    // An index equal to the page count is accepted and appends; one beyond it is refused.
    model.InsertPages(4, 1); // at the end
    EXPECT_EQ(model.GetPageCount(), 5);
    model.InsertPages(6, 1); // past the end: nothing
    model.InsertPages(-1, 1);
    model.InsertPages(0, 0);
    EXPECT_EQ(model.GetPageCount(), 5);
    model.SetCurrentIndex(0);
    model.InsertPagesAtCurrent(1);
    EXPECT_EQ(model.GetPage(1)->filename, L"a.tvp");
    // Never more pages than a project file may hold.
    model.InsertPages(0, kMaxProjectPages);
    // A request that is too large is cut rather than refused: the six pages present stay and only
    // the room left up to the bound is filled.
    EXPECT_EQ(model.GetPageCount(), kMaxProjectPages);
    // A negative count acts as zero. The current index may then point at no page, so callers must
    // expect null from GetCurrentPage.
    model.SetPageCount(-3);
    EXPECT_TRUE(model.IsEmpty());
    EXPECT_EQ(model.GetPage(0), nullptr);
    model.SetCurrentIndex(0);
    EXPECT_EQ(model.GetCurrentPage(), nullptr);
}

TEST(ProjectModel, SpreadFlagsCoverThePartnerAndAreFixedAfterAMove)
{
    CMangaProjectView model;
    model.SetBegin(1);
    model.SetPageCount(5);
    model.GetPage(1)->spread = true; // pages 2 and 3
    // The flag sits on the first page only, yet IsSpread answers true for both partners. IsCovered
    // is true just for the second one, which tells the two apart.
    EXPECT_TRUE(model.IsSpread(1));
    EXPECT_TRUE(model.IsSpread(2));
    EXPECT_TRUE(model.IsCovered(2));
    EXPECT_FALSE(model.IsCovered(1));
    EXPECT_FALSE(model.IsSpread(3));

    // Both partners flagged: the first keeps it. A flag without a partner goes.
    model.GetPage(2)->spread = true;
    model.GetPage(0)->spread = true;
    // Writing the flags directly corrects nothing, so FixSpreads has to run after such changes.
    // Loading a file is more lenient and keeps the flag of a page without a partner.
    model.FixSpreads();
    EXPECT_FALSE(model.GetPage(0)->spread);
    EXPECT_TRUE(model.GetPage(1)->spread);
    EXPECT_FALSE(model.GetPage(2)->spread);
}

TEST(ProjectModel, PaperPixelsTruncateAndStayWithinTheNewPageBounds)
{
    struct Case {
        double size;
        int unit, dpi, pixels;
    };
    // Unit 1 is centimetres and unit 2 inches: 21.0 / 2.54 * 600 is 4960.6, cut to 4960. A
    // quotient a hair below 10 for 25.4 must not end as 5999. Sizes such as 1e300 have to be
    // bounded before the conversion to int, which is undefined for values that do not fit.
    const Case cases[] = {
        {25.4, 1, 600, 6000}, // whole inches are not a pixel short
        {25.8, 1, 600, 6094},
        {21.0, 1, 600, 4960},
        {8.5, 2, 300, 2550},
        {1024.9, 0, 600, 1024},
        {1024.9, 7, 600, 1024}, // an unknown unit counts as pixels
        {0.0, 0, 600, 1},
        {-5.0, 1, 600, 1},
        {1e300, 2, 600, kMaxNewPagePixels},
        {100000, 0, 600, kMaxNewPagePixels},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " unit " << c.unit << " at " << c.dpi);
        CMangaProjectView model;
        model.SetWidth(c.size);
        model.SetUnitX(c.unit);
        model.SetHeight(c.size);
        model.SetUnitY(c.unit);
        model.SetDpi(c.dpi);
        EXPECT_EQ(model.GetWidthPixel(), c.pixels);
        EXPECT_EQ(model.GetHeightPixel(), c.pixels);
    }
}

TEST(ProjectModel, ResetRestoresThePaperAndNumberDefaults)
{
    CMangaProjectView model;
    // Read before any setter or Reset runs, so these are the values the constructor gives.
    EXPECT_EQ(model.GetThumbSize(), 70);
    EXPECT_EQ(model.GetCurrentIndex(), 0);
    EXPECT_EQ(model.GetHoverIndex(), -1);
    model.SetWidth(5);
    model.SetUnitX(1);
    model.SetDpi(350);
    model.SetType(2);
    model.SetBegin(4);
    model.SetDir(1);
    model.SetNombre(false);
    model.SetLayerKind(3);
    model.nombreInfo.nombreSize = 30;
    model.nombreInfo.nombreFont = L"X";
    model.SetPageCount(3);
    // Each value set above differs from its default, so a field that Reset skipped would show up
    // below.
    model.Reset();
    EXPECT_EQ(model.GetWidth(), 1024);
    EXPECT_EQ(model.GetHeight(), 1024);
    EXPECT_EQ(model.GetUnitX(), 0);
    EXPECT_EQ(model.GetDpi(), 600);
    EXPECT_EQ(model.GetType(), -1);
    EXPECT_EQ(model.GetBegin(), 1);
    EXPECT_EQ(model.GetDir(), 0);
    EXPECT_TRUE(model.GetNombre());
    EXPECT_EQ(model.GetLayerKind(), 0);
    EXPECT_EQ(model.nombreInfo.nombreSize, 14.0);
    EXPECT_TRUE(model.nombreInfo.nombreFont.empty());
    EXPECT_TRUE(model.IsEmpty());
}

TEST(ProjectModel, PageResetKeepsTheGuideAndCopiesCopyEverything)
{
    CMangaPage page;
    EXPECT_EQ(page.nombrePos, -1);
    EXPECT_EQ(page.pageDpi, 600);
    EXPECT_EQ(page.thumbnail, nullptr);
    page.filename = L"p.tvp";
    page.spread = true;
    page.hasGuide = true;
    page.guide.innerWidth = 18;
    page.thumbnail = std::make_shared<CImage32>(2, 2);
    page.nombreAdjustX = 5;
    // Copy construction and assignment are separate operations, so both are checked; a field added
    // to the page must survive each of them.
    CMangaPage copy(page);
    CMangaPage assigned;
    assigned = page;
    for (const CMangaPage* p : {&copy, &assigned}) {
        EXPECT_EQ(p->filename, L"p.tvp");
        EXPECT_TRUE(p->spread);
        EXPECT_EQ(p->guide, page.guide);
        // The picture is shared, not copied.
        EXPECT_EQ(p->thumbnail, page.thumbnail);
        EXPECT_EQ(p->nombreAdjustX, 5);
    }
    page.Reset();
    EXPECT_FALSE(page.HasFile());
    EXPECT_FALSE(page.spread);
    EXPECT_FALSE(page.hasGuide);
    EXPECT_EQ(page.nombreAdjustX, 0);
    EXPECT_EQ(page.thumbnail, nullptr);
    // Reset clears hasGuide but leaves the measurements in guide, so a filled guide alone does not
    // mean the page has one.
    EXPECT_EQ(page.guide.innerWidth, 18);
    // Reset gives up only this page's reference; the picture lives on while a copy still holds it.
    EXPECT_EQ(copy.thumbnail->Width(), 2);
}

TEST(ProjectModel, PagePathsStayInsideTheProjectFolder)
{
    CMangaProjectView model;
    model.SetPath(L"/home/u/comic/story.tvps");
    model.SetPageCount(5);
    model.GetPage(0)->filename = L"0001.tvp";
    model.GetPage(2)->filename = L"../secret.tvp";
    model.GetPage(3)->filename = L"/etc/passwd";
    model.GetPage(4)->filename = L"sub/0005.tvp";
    EXPECT_EQ(model.GetPagePath(0), L"/home/u/comic/0001.tvp");
    // An empty path stands for every refusal alike: a page without a name, a name that leaves the
    // folder, an absolute name, or an index past the end.
    EXPECT_EQ(model.GetPagePath(1), L"");
    EXPECT_EQ(model.GetPagePath(2), L"");
    EXPECT_EQ(model.GetPagePath(3), L"");
    EXPECT_EQ(model.GetPagePath(4), L"/home/u/comic/sub/0005.tvp");
    EXPECT_EQ(model.GetPagePath(9), L"");
    model.SetCurrentIndex(4);
    EXPECT_EQ(model.GetCurrentPagePath(), L"/home/u/comic/sub/0005.tvp");

    int index = -1;
    EXPECT_EQ(model.FindPageByPath(L"/home/u/comic/sub/0005.tvp", index), model.GetPage(4));
    EXPECT_EQ(index, 4);
    // The comparison is case-sensitive, so the other spelling of the extension finds no page.
    EXPECT_EQ(model.FindPageByPath(L"/home/u/comic/0001.TVP", index), nullptr);
    EXPECT_TRUE(model.IsProjectPage(L"/home/u/comic/0001.tvp"));
    // Page 1 has no name, and the folder joined with an empty name would be exactly this string,
    // so unnamed pages must not match.
    EXPECT_FALSE(model.IsProjectPage(L"/home/u/comic/"));
    // GetPagePath gives an empty string for pages 1 to 3, so comparing paths alone would wrongly
    // find a page here.
    EXPECT_FALSE(model.IsProjectPage(L""));
}

TEST(ProjectModel, PageNamesAndTheirSafety)
{
    const struct {
        int n;
        const wchar_t* name;
    } names[] = {{7, L"0007"}, {42, L"0042"}, {100, L"0100"}, {1234, L"1234"}, {0, L"0000"}};
    // Numbers are padded with zeros to four digits, and no extension is added.
    for (const auto& c : names)
        EXPECT_EQ(PageFileName(c.n), c.name) << c.n;

    EXPECT_EQ(NormalisePageName(L"sub\\0001.tvp"), L"sub/0001.tvp");
    // Two dots are refused only as a whole part between slashes, so names that merely contain them
    // pass.
    for (const wchar_t* safe : {L"0001.tvp", L"sub/0001.tvp", L"..tvp", L"a/..b/c.tvp", L"./x.tvp"})
        EXPECT_TRUE(IsSafePageName(safe)) << safe;
    // A part of two dots is refused wherever it stands, even in sub/.. which does not climb above
    // the folder. The last name is built with an explicit length because a plain literal would end
    // at the null character and test only the letter a.
    for (const std::wstring& unsafe : {std::wstring(L""), std::wstring(L".."), std::wstring(L"../a.tvp"),
                                      std::wstring(L"a/../../b.tvp"), std::wstring(L"/abs.tvp"),
                                      std::wstring(L"sub/.."), std::wstring(L"a\0b", 3)})
        EXPECT_FALSE(IsSafePageName(unsafe));
}

} // namespace
} // namespace reru
