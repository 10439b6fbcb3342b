#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "document/MangaEngine.h"
#include "image/Image32.h"
#include "objects/text/FontList.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/NombrePlacement.h"
#include "tests/objects/text/ScriptedFont.h"

namespace reru {
namespace {

constexpr int kDpi = 600;
constexpr double kCmToPx = kDpi * 0.3937007874;
// The guide frame of every page: 22 x 31 cm.
const double kW = 22 * kCmToPx;
const double kH = 31 * kCmToPx;

// Four pages numbered from 1, bound on the right (dir 0: odd pages are left pages), each with a
// guide; a scripted font whose digits advance 40 pixels.
class NombreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (char32_t c = U'0'; c <= U'9'; ++c)
            font_->advances[c] = 40;
        TFontRecord record;
        record.faceName = L"Scripted";
        record.charSet = 128;
        fonts_.Add(L"Scripted", record);
        record.faceName = L"Other";
        record.charSet = 0;
        fonts_.Add(L"Other", record);
        project_.SetPageCount(4);
        project_.SetBegin(1);
        project_.SetDir(0);
        for (int i = 0; i < 4; ++i) {
            CMangaPage& page = *project_.GetPage(i);
            page.filename = L"p.tvp";
            page.hasGuide = true;
            page.guide.outerWidth = 22;
            page.guide.outerHeight = 31;
        }
        document_.Reset(6000, 8000);
        document_.SetDpi(kDpi);
    }

    CMangaPage& Page(int index) { return *project_.GetPage(index); }

    bool Render(int index, CImage32& out, int& x, int& y)
    {
        return RenderNombre(project_, Page(index), document_, index, fonts_, out, x, y);
    }

    test::CScriptedFontScope font_;
    CFontList fonts_;
    CMangaProjectView project_;
    CMangaEngine document_{nullptr, nullptr};
};

TEST_F(NombreTest, EachPositionFollowsTheFrameAndTheSide)
{
    // Index 0 is page 1, a left page; index 1 is page 2, a right page.
    ASSERT_TRUE(project_.IsLeftPage(0));
    ASSERT_FALSE(project_.IsLeftPage(1));
    struct Case {
        int position;
        int index;
        double x;  // with tw the picture's width
        double tw; // coefficient of tw in x
        double halfTw;
        double y;
        double th;
        double halfTh;
    };
    // x = x + tw * coefficient - (tw / 2 when halfTw), y alike.
    const Case cases[] = {
        {0, 0, 0, 0, 1, kH / 2, -1, 0},
        {0, 1, 0, 0, 1, kH / 2, -1, 0},
        {1, 1, kW / 2, -1, 0, kH / 2, -1, 0},  // outside, right page: at the right edge
        {1, 0, -kW / 2, 0, 0, kH / 2, -1, 0},  // outside, left page: at the left edge
        {2, 1, -kW / 2, 0, 0, kH / 2, -1, 0},  // inside, right page
        {2, 0, kW / 2, -1, 0, kH / 2, -1, 0},  // inside, left page
        {3, 1, -kW / 2, 0, 0, 0, 0, 1},        // hidden: inner edge, vertically centred
        {3, 0, kW / 2, -1, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        project_.nombreInfo.nombrePos = c.position;
        CImage32 out;
        int x = 0, y = 0;
        ASSERT_TRUE(Render(c.index, out, x, y)) << c.position << " " << c.index;
        const int tw = out.Width(), th = out.Height();
        EXPECT_EQ(tw, 40) << "one digit";
        const double ex = c.x + c.tw * tw - c.halfTw * (tw / 2);
        const double ey = c.y + c.th * th - c.halfTh * (th / 2);
        EXPECT_EQ(x, int(std::trunc(ex))) << c.position << " " << c.index;
        EXPECT_EQ(y, int(std::trunc(ey))) << c.position << " " << c.index;
    }

    // The page's own position overrides the project's; -1 takes the project's again.
    project_.nombreInfo.nombrePos = 0;
    Page(1).nombrePos = 1;
    CImage32 out;
    int x = 0, y = 0;
    ASSERT_TRUE(Render(1, out, x, y));
    EXPECT_EQ(x, int(std::trunc(kW / 2 - out.Width())));
    Page(1).nombrePos = -1;
    ASSERT_TRUE(Render(1, out, x, y));
    EXPECT_EQ(x, -(out.Width() / 2));
}

TEST_F(NombreTest, AdjustmentsMoveInwardAndUpExceptWhenHidden)
{
    project_.nombreInfo.nombrePos = 1;
    CImage32 out;
    int x = 0, y = 0;
    ASSERT_TRUE(Render(1, out, x, y));
    const int tw = out.Width(), th = out.Height();
    // 10 mm at 600 dpi is 236.22 pixels, added before the truncation.
    const double mm10 = 10 * 0.1 * kCmToPx;
    EXPECT_NEAR(mm10, 236.22, 0.005);

    struct Case {
        int projectX, pageX, projectY, pageY;
    };
    for (const Case c : {Case{10, 0, 0, 0}, Case{0, 10, 0, 0}, Case{4, 6, 3, 7}, Case{-10, 0, 0, -10}}) {
        project_.nombreInfo.nombreAdjustX = c.projectX;
        project_.nombreInfo.nombreAdjustY = c.projectY;
        for (int i = 0; i < 2; ++i) {
            Page(i).nombreAdjustX = c.pageX;
            Page(i).nombreAdjustY = c.pageY;
        }
        const double inward = (c.projectX + c.pageX) * 0.1 * kCmToPx;
        const double up = (c.projectY + c.pageY) * 0.1 * kCmToPx;
        // Right page: subtracted from x; left page: added.
        ASSERT_TRUE(Render(1, out, x, y));
        EXPECT_EQ(x, int(std::trunc(kW / 2 - tw - inward)));
        EXPECT_EQ(y, int(std::trunc(kH / 2 - th - up)));
        ASSERT_TRUE(Render(0, out, x, y));
        EXPECT_EQ(x, int(std::trunc(-kW / 2 + inward)));
        EXPECT_EQ(y, int(std::trunc(kH / 2 - th - up)));
    }
    // The exact figures of one case: W / 2 = 2598.43, so x = trunc(2598.43 - 40 - 236.22).
    project_.nombreInfo.nombreAdjustX = 10;
    project_.nombreInfo.nombreAdjustY = 0;
    Page(0).ClearAdjust();
    Page(1).ClearAdjust();
    ASSERT_TRUE(Render(1, out, x, y));
    EXPECT_EQ(x, 2322);
    ASSERT_TRUE(Render(0, out, x, y));
    EXPECT_EQ(x, -2362); // -2362.20 truncated toward zero

    // Hidden ignores both adjustments.
    project_.nombreInfo.nombrePos = 3;
    project_.nombreInfo.nombreAdjustY = 10;
    Page(1).nombreAdjustX = 5;
    ASSERT_TRUE(Render(1, out, x, y));
    EXPECT_EQ(x, int(std::trunc(-kW / 2)));
    EXPECT_EQ(y, -(th / 2));
}

TEST_F(NombreTest, TheNumberIsBlackTextOfTheChosenFaceWithAnOptionalWhiteOutline)
{
    project_.SetBegin(7);
    project_.nombreInfo.nombreFont = L"Other";
    project_.nombreInfo.nombreSize = 12.0;
    CImage32 out;
    int x = 0, y = 0;
    font_->requests.clear();
    font_->draws.clear();
    ASSERT_TRUE(Render(3, out, x, y)); // number 10
    ASSERT_FALSE(font_->requests.empty());
    EXPECT_EQ(font_->requests.back().name, L"Other");
    // 12 points at 600 dpi.
    EXPECT_EQ(font_->requests.back().cellHeight, 100);
    ASSERT_EQ(font_->draws.size(), 2u);
    EXPECT_EQ(font_->draws[0].ch, U'1');
    EXPECT_EQ(font_->draws[1].ch, U'0');
    EXPECT_EQ(out.Width(), 80);
    EXPECT_EQ(out.GetPixel(5, out.Height() / 2), 0xFF000000u);

    // A face the list does not have falls back to the list's first face.
    project_.nombreInfo.nombreFont = L"Missing";
    ASSERT_TRUE(Render(3, out, x, y));
    EXPECT_EQ(font_->requests.back().name, L"Scripted");

    // An outline grows the picture by its width on every side, in white.
    project_.nombreInfo.nombreEdgeEnabled = true;
    project_.nombreInfo.nombreEdgePixel = 3;
    ASSERT_TRUE(Render(3, out, x, y));
    EXPECT_EQ(out.Width(), 86);
    EXPECT_EQ(out.GetPixel(1, out.Height() / 2), 0xFFFFFFFFu);
    // Switched on with no width: no outline.
    project_.nombreInfo.nombreEdgePixel = 0;
    ASSERT_TRUE(Render(3, out, x, y));
    EXPECT_EQ(out.Width(), 80);
}

TEST_F(NombreTest, NoGuideOrADisabledNumberGivesNoneAndPlacingStillClearsTheOldOnes)
{
    CImage32 marker(4, 4);
    marker.Fill(0xFF00FF00u);
    for (const bool noGuide : {true, false}) {
        Page(1).hasGuide = !noGuide;
        Page(1).nombreDisabled = !noGuide;
        CImage32 out(3, 3);
        int x = 11, y = 12;
        EXPECT_FALSE(Render(1, out, x, y));
        EXPECT_EQ(out.Width(), 3);
        document_.GetOverlayImages()->AddImage(marker);
        document_.GetOverlayImages()->AddImage(marker);
        PlaceNombre(project_, Page(1), document_, 1, fonts_);
        EXPECT_EQ(document_.GetOverlayImages()->Count(), 0);
    }
}

TEST_F(NombreTest, ASinglePageNumberSitsAroundTheDocumentCentre)
{
    project_.nombreInfo.nombrePos = 1;
    document_.GetOverlayImages()->AddImage(CImage32(2, 2));
    PlaceNombre(project_, Page(1), document_, 1, fonts_);
    ASSERT_EQ(document_.GetOverlayImages()->Count(), 1);
    CImage32 out;
    int x = 0, y = 0;
    ASSERT_TRUE(Render(1, out, x, y));
    const COverlayImage* overlay = document_.GetOverlayImages()->Get(0);
    EXPECT_EQ(overlay->GetX(), 3000 + x);
    EXPECT_EQ(overlay->GetY(), 4000 + y);
    EXPECT_EQ(overlay->GetTiles().Width(), out.Width());
    EXPECT_EQ(overlay->GetTiles().Height(), out.Height());
}

TEST_F(NombreTest, ASpreadPlacesBothNumbersFromTheSpreadPagesOwnRecord)
{
    // Page 2 (index 1, right) holds the spread with page 3 (index 2, left); the document is as
    // wide as both pages.
    document_.Reset(12001, 8000);
    document_.SetDpi(kDpi);
    Page(1).spread = true;
    Page(1).guide.openOffset = 0.5;
    Page(1).nombrePos = 1;
    Page(1).nombreAdjustX = 2;
    // The covered partner's own settings never matter.
    Page(2).nombreDisabled = true;
    Page(2).hasGuide = false;
    Page(2).nombrePos = 2;
    Page(2).nombreAdjustX = 40;

    PlaceNombre(project_, Page(1), document_, 1, fonts_);
    ASSERT_EQ(document_.GetOverlayImages()->Count(), 2);
    const int off = int(0.5 * kCmToPx);
    const int half = int(22 * kCmToPx * 0.5);
    CImage32 out;
    int x = 0, y = 0;
    // Page 2 on the right, then page 3 on the left, both from page 2's record.
    ASSERT_TRUE(RenderNombre(project_, Page(1), document_, 1, fonts_, out, x, y));
    const COverlayImage* right = document_.GetOverlayImages()->Get(0);
    EXPECT_EQ(right->GetX(), 6000 + half + off + x);
    EXPECT_EQ(right->GetY(), 4000 + y);
    ASSERT_TRUE(RenderNombre(project_, Page(1), document_, 2, fonts_, out, x, y));
    const COverlayImage* left = document_.GetOverlayImages()->Get(1);
    EXPECT_EQ(left->GetX(), 6000 - half - off + x);
    EXPECT_EQ(left->GetY(), 4000 + y);
    // Outside: the left page's number at the left edge of its frame, moved inward by 2 mm.
    EXPECT_EQ(left->GetX(), 6000 - half - off + int(std::trunc(-kW / 2 + 2 * 0.1 * kCmToPx)));

    // The spread page's disabled number hides both.
    Page(1).nombreDisabled = true;
    PlaceNombre(project_, Page(1), document_, 1, fonts_);
    EXPECT_EQ(document_.GetOverlayImages()->Count(), 0);

    // A spread flag without a partner places nothing.
    Page(1).nombreDisabled = false;
    Page(3).spread = true;
    PlaceNombre(project_, Page(3), document_, 3, fonts_);
    EXPECT_EQ(document_.GetOverlayImages()->Count(), 0);
}

TEST_F(NombreTest, AbsurdFramesAndSizesSaturateInsteadOfOverflowing)
{
    project_.nombreInfo.nombrePos = 1;
    Page(1).guide.outerWidth = 1e300;
    Page(1).guide.outerHeight = std::nan("");
    CImage32 out;
    int x = 0, y = 0;
    ASSERT_TRUE(Render(1, out, x, y));
    EXPECT_EQ(x, 2147483647);
    EXPECT_EQ(y, 0);
    Page(1).guide.outerWidth = -1e300;
    ASSERT_TRUE(Render(1, out, x, y));
    EXPECT_EQ(x, -2147483647 - 1);
    // The overlay position stays at the far end too rather than wrapping round.
    Page(1).guide.outerWidth = 1e300;
    PlaceNombre(project_, Page(1), document_, 1, fonts_);
    ASSERT_EQ(document_.GetOverlayImages()->Count(), 1);
    EXPECT_EQ(document_.GetOverlayImages()->Get(0)->GetX(), 2147483647);

    // A size that is no number gives a one-pixel picture, still placed.
    project_.nombreInfo.nombreSize = std::nan("");
    Page(1).guide.outerWidth = 22;
    Page(1).guide.outerHeight = 31;
    ASSERT_TRUE(Render(1, out, x, y));
    EXPECT_EQ(out.Width(), 1);
    EXPECT_EQ(out.Height(), 1);
}

} // namespace
} // namespace reru
