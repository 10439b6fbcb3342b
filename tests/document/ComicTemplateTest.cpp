#include <gtest/gtest.h>

#include "document/MangaVector.h"
#include "tests/document/VectorTestSupport.h"

using namespace reru;

namespace {

constexpr uint32_t kGuide = 0x600040FF; // 0xFF0040FF at opacity 96 on nothing
constexpr uint32_t kBlack = 0xFF000000;

// A 40 x 40 window of the canvas at scale 1 whose top-left is canvas (x, y).
CImage32 Window(CMangaVector& v, int x, int y, bool hideGuides = false)
{
    TVectorDrawOption option;
    option.offsetX = -x;
    option.offsetY = -y;
    option.hideGuides = hideGuides;
    return vt::RenderAt(v, 40, 40, option);
}

class ComicTemplate : public testing::Test {
protected:
    // Preset A on a 6000 x 8000 canvas at 600 dpi: the page is centred on
    // (3000, 4000).
    void SetUp() override
    {
        engine_ = vt::MakeEngine(6000, 8000, 600);
        page_.SetEngine(engine_.get());
        page_.SetComicTemplate(L"page");
    }

    std::unique_ptr<CMangaEngine> engine_;
    CMangaVector page_;
};

TEST_F(ComicTemplate, InnerFrameOfPresetAIsCentredAndTwoPixelsWide)
{
    // 18 x 27 cm at 600 dpi: 4251 x 6377 pixels (4251.97 and 6377.95), from
    // (874, 811) to (5124, 7187); the second outline lies one pixel outside.
    CImage32 w = Window(page_, 860, 800);
    for (int y : {20, 30}) {
        EXPECT_EQ(w.GetPixel(12, y), 0u);
        EXPECT_EQ(w.GetPixel(13, y), kGuide); // x 873
        EXPECT_EQ(w.GetPixel(14, y), kGuide); // x 874
        EXPECT_EQ(w.GetPixel(15, y), 0u);
    }
    EXPECT_EQ(w.GetPixel(20, 9), 0u);
    EXPECT_EQ(w.GetPixel(20, 10), kGuide); // y 810
    EXPECT_EQ(w.GetPixel(20, 11), kGuide); // y 811
    EXPECT_EQ(w.GetPixel(20, 12), 0u);

    w.Copy(Window(page_, 5110, 7176));
    EXPECT_EQ(w.GetPixel(13, 5), 0u);
    EXPECT_EQ(w.GetPixel(14, 5), kGuide); // x 5124
    EXPECT_EQ(w.GetPixel(15, 5), kGuide); // x 5125
    EXPECT_EQ(w.GetPixel(16, 5), 0u);
    EXPECT_EQ(w.GetPixel(5, 10), 0u);
    EXPECT_EQ(w.GetPixel(5, 11), kGuide); // y 7187
    EXPECT_EQ(w.GetPixel(5, 12), kGuide); // y 7188
    EXPECT_EQ(w.GetPixel(5, 13), 0u);
}

TEST_F(ComicTemplate, TrimMarksAtTheTopLeftCornerAndTheCentre)
{
    // Bleed corner (283.5, 220.5): marks along the bleed edges and along the
    // finished edges 0.5 cm (118.1 pixels) inside, three pixels wide, 2 cm
    // long, pointing away from the page.
    CImage32 w = Window(page_, 380, 200, true);
    for (int x : {400, 401, 402})
        EXPECT_EQ(w.GetPixel(x - 380, 0), kBlack) << x;
    for (int x : {399, 403})
        EXPECT_EQ(w.GetPixel(x - 380, 0), 0u) << x;
    w.Copy(Window(page_, 260, 200, true));
    for (int x : {282, 283, 284})
        EXPECT_EQ(w.GetPixel(x - 260, 0), kBlack) << x;
    for (int x : {281, 285})
        EXPECT_EQ(w.GetPixel(x - 260, 0), 0u) << x;
    for (int y : {219, 220, 221})
        EXPECT_EQ(w.GetPixel(0, y - 200), kBlack) << y;
    EXPECT_EQ(w.GetPixel(0, 222 - 200), 0u);
    // The bleed mark reaches to the corner and no further.
    EXPECT_EQ(w.GetPixel(284 - 260, 220 - 200), kBlack);
    EXPECT_EQ(w.GetPixel(286 - 260, 220 - 200), 0u);
    EXPECT_EQ(w.GetPixel(284 - 260, 222 - 200), 0u);
    w.Copy(Window(page_, 200, 320, true));
    for (int y : {337, 338, 339})
        EXPECT_EQ(w.GetPixel(0, y - 320), kBlack) << y;

    // The guides run along the same bleed edge.
    w.Copy(Window(page_, 260, 200));
    EXPECT_EQ(w.GetPixel(290 - 260, 220 - 200), kGuide);

    // Centre marks above and beside the bleed.
    w.Copy(Window(page_, 2980, 100, true));
    EXPECT_EQ(w.GetPixel(19, 0), kBlack);
    EXPECT_EQ(w.GetPixel(21, 39), kBlack);
    EXPECT_EQ(w.GetPixel(22, 0), 0u);
    w.Copy(Window(page_, 100, 3980, true));
    EXPECT_EQ(w.GetPixel(0, 19), kBlack);
    EXPECT_EQ(w.GetPixel(39, 21), kBlack);
    EXPECT_EQ(w.GetPixel(0, 22), 0u);
}

TEST_F(ComicTemplate, HiddenGuidesLeaveOnlyTheBlackMarks)
{
    TVectorDrawOption small;
    small.scaleX = small.scaleY = 0.05; // the whole page in 300 x 400
    small.hideGuides = true;
    const CImage32 marks = vt::RenderAt(page_, 300, 400, small);
    const int black = vt::CountPixels(marks, kBlack);
    EXPECT_GT(black, 100);
    EXPECT_EQ(black + vt::CountPixels(marks, 0), 300 * 400);

    small.hideGuides = false;
    const CImage32 all = vt::RenderAt(page_, 300, 400, small);
    EXPECT_GT(vt::CountPixels(all, kGuide), 1000);
    EXPECT_EQ(vt::CountPixels(all, kBlack), black);
}

TEST_F(ComicTemplate, SpreadPagesMeetAtTheCentreWithoutMarksBetweenThem)
{
    engine_ = vt::MakeEngine(12000, 8000, 600);
    CMangaVector spread;
    spread.SetEngine(engine_.get());
    spread.GetProp().comic.open = true;
    spread.SetComicTemplate(L"spread");
    // The finished pages' outlines (x ... 5998 and 6000 ...) meet on the
    // centre line, their outer pixels on one column; no trim mark lies
    // between the pages.
    CImage32 w = Window(spread, 5980, 3980);
    EXPECT_EQ(w.GetPixel(5997 - 5980, 30), 0u);
    EXPECT_EQ(w.GetPixel(5998 - 5980, 30), kGuide);
    EXPECT_GT(w.GetPixel(5999 - 5980, 30) >> 24, kGuide >> 24); // both pages
    EXPECT_EQ(w.GetPixel(6000 - 5980, 30), kGuide);
    EXPECT_EQ(w.GetPixel(6001 - 5980, 30), 0u);
    EXPECT_EQ(vt::CountPixels(w, kBlack), 0);
    w.Copy(Window(spread, 5980, 200));
    EXPECT_EQ(vt::CountPixels(w, kBlack), 0);
    // Each page has its own centre mark at the top: left page at 3401.6.
    w.Copy(Window(spread, 3380, 100, true));
    EXPECT_EQ(w.GetPixel(3401 - 3380, 0), kBlack);
    // The outer horizontal marks stay, left of the left page's bleed.
    w.Copy(Window(spread, 300, 3980, true));
    EXPECT_EQ(w.GetPixel(0, 20), kBlack);
}

TEST_F(ComicTemplate, MovingTheObjectDoesNotMoveThePage)
{
    TVectorDrawOption small;
    small.scaleX = small.scaleY = 0.05;
    const CImage32 still = vt::RenderAt(page_, 300, 400, small);
    EXPECT_FALSE(page_.SetPosition(500, 500));
    page_.Scale(2, 2, false);
    small.moveX = 1000;
    small.moveY = -700;
    EXPECT_TRUE(vt::SamePixels(vt::RenderAt(page_, 300, 400, small), still));

    // Without a document there is no canvas to centre on.
    CMangaVector loose;
    loose.SetComicTemplate(L"loose");
    EXPECT_EQ(vt::CountPixels(vt::RenderAt(loose, 50, 50), 0), 2500);
}

TEST_F(ComicTemplate, ThumbnailsSketchThePageOrTheSpread)
{
    const uint32_t white = 0xFFFFFFFF;
    const CImage32& single = page_.GetThumbnail();
    ASSERT_EQ(single.Width(), 28);
    ASSERT_EQ(single.Height(), 40);
    // Outlines (4, 4, 20, 32) and (8, 8, 12, 24) in black at opacity 64.
    const uint32_t line = single.GetPixel(4, 20);
    EXPECT_NE(line, white);
    EXPECT_EQ(line >> 24, 255u);
    EXPECT_NEAR(int(line & 255), 191, 1);
    for (int x : {4, 8, 19, 23})
        EXPECT_EQ(single.GetPixel(x, 20), line) << x;
    for (int x : {3, 5, 7, 9, 18, 20, 22, 24})
        EXPECT_EQ(single.GetPixel(x, 20), white) << x;
    EXPECT_EQ(page_.GetThumbnailMask().Width(), 28);

    CMangaVector spread;
    spread.SetEngine(engine_.get());
    spread.GetProp().comic.open = true;
    spread.SetComicTemplate(L"spread");
    const CImage32& open = spread.GetThumbnail();
    ASSERT_EQ(open.Width(), 40);
    ASSERT_EQ(open.Height(), 28);
    for (int y = 0; y < 28; ++y)
        EXPECT_EQ(open.GetPixel(20, y), line) << y; // the fold
    for (int x : {3, 6, 13, 16, 23, 26, 33, 36})
        EXPECT_EQ(open.GetPixel(x, 12), line) << x;
    for (int x : {2, 4, 19, 21, 22, 37})
        EXPECT_EQ(open.GetPixel(x, 12), white) << x;
}

} // namespace
