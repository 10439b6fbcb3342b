// The navigator's picture: how the document is fitted and when it is rendered again, the outline
// of the document window's view, and the drags that scroll and zoom that view.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "document/LumbraData.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineMerged.h"
#include "document/MangaUndo.h"
#include "foundation/MangaTool.h"
#include "imaging/MangaSystem.h"
#include "input/MangaEvent.h"
#include "input/state/MangaControl.h"
#include "panels/tools/MangaNaviView.h"
#include "platform/Keys.h"
#include "forms/Types.h"
#include "tests/edit/EditTestSupport.h"
#include "view/MangaView.h"

namespace {

using reru::CMangaNaviView;

struct Window : reru::INaviWindow {
    void ShowNavigator(const reru::CImageViewWin32& image, int x, int y) override
    {
        ++shown;
        at = {x, y};
        picture.Resize(image.Width(), image.Height());
        picture.Blt(0, 0, image);
    }
    int shown = 0;
    TPoint at{-1, -1};
    reru::CImage32 picture;
};

struct Target : reru::IRedrawTarget {
    Target() : picture(400, 300) {}
    reru::CImageViewWin32* Picture() override { return &picture; }
    void Repaint(int, int, int, int) override {}
    reru::CImageViewWin32 picture;
};

// A document of w x h with one 32-bit layer, shown in a 400 x 300 document window, with the
// window's input dispatcher; the navigator's picture area is 219 x 164 below a 22-pixel tool bar.
struct NaviFixture : et::EditFixture {
    explicit NaviFixture(int w = 4000, int h = 3000) : et::EditFixture(w, h)
    {
        AddLayer(reru::CMangaLayer::k32bpp);
        view.Resize(400, 300);
        event.Bind(&view, &reru::GetMangaTool(), &data, &control);
        navi.SetTop(22);
        plat::ReleaseAllKeys();
    }
    ~NaviFixture() { plat::ReleaseAllKeys(); }
    void Setup(bool force = false, int count = 0) { navi.Setup(&view, 219, 186, true, count, force); }
    double Zoom() { return view.GetInfo()->Zoom(); }
    reru::NPOINT Centre() { return view.CenterToCanvas(); }

    reru::LumbraData data;
    reru::CMangaEvent event;
    Target target;
    Window window;
    CMangaNaviView navi;
};

TEST(NaviView, FitsTheDocumentBelowTheToolBarAtThePowerOfTwoScale)
{
    NaviFixture f;
    f.Setup();
    EXPECT_EQ(f.navi.Image().Width(), 219);
    EXPECT_EQ(f.navi.Image().Height(), 164);
    const reru::CImage32& preview = f.engine.GetNavigatorImage();
    EXPECT_EQ(preview.Width(), 218);
    EXPECT_EQ(preview.Height(), 164);
    int ox = -1, oy = -1;
    f.navi.PictureOffset(&f.view, ox, oy);
    EXPECT_EQ(ox, 0);
    EXPECT_EQ(oy, 0);
    EXPECT_EQ(f.engine.GetReducedScale(), 1.0 / 16);
    EXPECT_EQ(f.engine.GetReducedImage().Width(), 250);
    EXPECT_EQ(f.engine.GetReducedImage().Height(), 187);
    // Without a document the whole area is the picture and nothing is rendered.
    CMangaNaviView empty;
    empty.SetTop(22);
    empty.Setup(nullptr, 219, 186, true, 0, true);
    EXPECT_EQ(empty.Image().Height(), 186);
    EXPECT_EQ(empty.RenderCount(), 0);
}

TEST(NaviView, ANarrowDocumentRendersAtFullScaleAndIsEnlarged)
{
    NaviFixture f(100, 80);
    f.Setup();
    EXPECT_EQ(f.engine.GetReducedScale(), 1.0);
    EXPECT_EQ(f.engine.GetReducedImage().Width(), 100);
    EXPECT_EQ(f.engine.GetNavigatorImage().Width(), 205);
    EXPECT_EQ(f.engine.GetNavigatorImage().Height(), 164);
    int ox = 0, oy = 0;
    f.navi.PictureOffset(&f.view, ox, oy);
    EXPECT_EQ(ox, 219 / 2 - 205 / 2);
}

// A document far taller than wide (or wider than tall) still gets a preview side of a pixel:
// nothing divides by zero and the canvas points stay finite.
TEST(NaviView, ExtremeAspectRatiosKeepAPreviewOfAtLeastOnePixel)
{
    for (auto [w, h] : {std::pair{1, 30000}, std::pair{30000, 1}}) {
        SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
        NaviFixture f(w, h);
        f.Setup();
        const reru::CImage32& preview = f.engine.GetNavigatorImage();
        EXPECT_GE(preview.Width(), 1);
        EXPECT_GE(preview.Height(), 1);
        double cx = NAN, cy = NAN;
        f.navi.ViewToCanvas(&f.view, 100, 80, cx, cy);
        EXPECT_TRUE(std::isfinite(cx));
        EXPECT_TRUE(std::isfinite(cy));
        f.navi.Draw(&f.window, &f.view);
        EXPECT_EQ(f.window.shown, 1);
        f.navi.MouseDown(&f.window, &f.target, &f.event, &f.view, 100, 100, CMangaNaviView::kLeft);
        f.navi.MouseUp(&f.window, &f.target, &f.event, &f.view);
        EXPECT_TRUE(std::isfinite(f.Centre().x));
    }
}

TEST(NaviView, RendersAgainOnlyForANewScaleViewOrChangeCountOrWhenForced)
{
    NaviFixture f;
    f.Setup(false, 5);
    EXPECT_EQ(f.navi.RenderCount(), 1);  // the first setup always renders
    f.Setup(false, 5);
    f.navi.Setup(&f.view, 200, 186, true, 5, false);  // another size, the same scale
    EXPECT_EQ(f.navi.RenderCount(), 1);
    f.Setup(false, 6);
    EXPECT_EQ(f.navi.RenderCount(), 2);
    f.Setup(true, 6);
    EXPECT_EQ(f.navi.RenderCount(), 3);
    f.navi.Setup(&f.view, 600, 600, true, 6, false);  // 600 wide: 1/4 now
    EXPECT_EQ(f.engine.GetReducedScale(), 1.0 / 4);
    EXPECT_EQ(f.navi.RenderCount(), 4);
    reru::CMangaView other;
    other.SetEngine(&f.engine);
    other.Resize(100, 100);
    f.navi.Setup(&other, 600, 600, true, 6, false);
    EXPECT_EQ(f.navi.RenderCount(), 5);
}

// The change count is the history's serial: undoing a step and recording a new one leaves the
// history as long as it was, yet the picture differs and is rendered again.
TEST(NaviView, AnUndoFollowedByANewStepRendersAgain)
{
    NaviFixture f;
    reru::CMangaLayer& layer = *f.engine.GetCurrentLayer();
    f.undo.PushLayer(layer, 0, "First");
    const int first = f.undo.GetSerial();
    f.Setup(false, first);
    const int renders = f.navi.RenderCount();
    f.Undo();
    f.undo.PushLayer(layer, 0, "Second");
    const int second = f.undo.GetSerial();
    ASSERT_NE(second, first);
    f.Setup(false, second);
    EXPECT_EQ(f.navi.RenderCount(), renders + 1);
}

TEST(NaviView, TheIdleRefreshNeedsAChangedAreaAndAnIdleDocument)
{
    NaviFixture f;
    f.Setup();
    const int renders = f.navi.RenderCount();
    EXPECT_FALSE(f.navi.RefreshPicture(&f.view, true));  // setup emptied the dirty rectangle
    f.engine.GetMerged()->Update(10, 10, 50, 50);
    reru::CMangaEngine::SetBusy(true);
    EXPECT_FALSE(f.navi.RefreshPicture(&f.view, true));
    reru::CMangaEngine::SetBusy(false);
    EXPECT_TRUE(f.navi.RefreshPicture(&f.view, true));
    EXPECT_EQ(f.navi.RenderCount(), renders + 1);
    EXPECT_EQ(f.engine.GetMerged()->GetDirtyRect().width, 0);
    EXPECT_FALSE(f.navi.RefreshPicture(&f.view, true));
    EXPECT_FALSE(f.navi.RefreshPicture(nullptr, true));
}

// The paper under the layers: the background colour, or white for a transparent background.
TEST(NaviView, ATransparentDocumentIsShownOnWhitePaper)
{
    NaviFixture f(400, 300);
    f.Setup();
    EXPECT_EQ(f.engine.GetNavigatorImage().GetPixel(5, 5), 0xFFFFFFFFu);
    f.engine.SetCheckerBG(false);
    f.engine.BgColor() = 0xFF336699u;
    f.Setup(true);
    EXPECT_EQ(f.engine.GetNavigatorImage().GetPixel(5, 5), 0xFF336699u);
}

TEST(NaviView, ABusyDocumentCopiesNothingToTheWindow)
{
    NaviFixture f;
    f.Setup();
    f.navi.Draw(&f.window, &f.view);
    ASSERT_EQ(f.window.shown, 1);
    EXPECT_EQ(f.window.at, (TPoint{0, 22}));
    reru::CMangaEngine::SetBusy(true);
    f.navi.Draw(&f.window, &f.view);
    reru::CMangaEngine::SetBusy(false);
    EXPECT_EQ(f.window.shown, 1);
    // Without a document only the grey fill is shown, at the top of the window.
    f.navi.Setup(nullptr, 219, 186, true, 0, false);
    f.navi.Draw(&f.window, nullptr);
    EXPECT_EQ(f.window.at, (TPoint{0, 0}));
    EXPECT_TRUE(f.window.picture.IsAll(CMangaNaviView::kBackground));
}

TEST(NaviView, TheOutlineFramesThePartTheWindowShows)
{
    NaviFixture f;
    f.engine.SetCheckerBG(false);
    f.engine.BgColor() = 0xFF204060u;
    f.view.GetInfo()->SetZoom(1.0);
    f.view.CenterOn(2000, 1500);
    f.Setup();
    f.navi.Draw(&f.window, &f.view);
    // A 400 x 300 window at zoom 1 shows 400 x 300 canvas pixels about the centre; the preview
    // scale is 218 / 4000 across and 164 / 3000 down.
    const double sx = 218.0 / 4000, sy = 164.0 / 3000;
    const int x = int((2000 - 200) * sx), y = int((1500 - 150) * sy);
    const int w = int(400 * sx), h = int(300 * sy);
    const reru::CImage32& p = f.window.picture;
    EXPECT_EQ(p.GetPixel(x + 3, y), 0xFFFF0000u);
    EXPECT_EQ(p.GetPixel(x + 3, y + 1), 0xFFFF0000u);
    EXPECT_EQ(p.GetPixel(x, y + h - 1), 0xFFFF0000u);
    EXPECT_EQ(p.GetPixel(x + w - 1, y + 3), 0xFFFF0000u);
    // The white line inside is faint: the picture shows through.
    const uint32_t inner = p.GetPixel(x + 4, y + 2);
    EXPECT_NE(inner, 0xFFFFFFFFu);
    EXPECT_NE(inner, 0xFFFF0000u);
    EXPECT_EQ(p.GetPixel(x + 10, y + 10), f.engine.GetNavigatorImage().GetPixel(x + 10, y + 10));
}

TEST(NaviView, ATurnedViewIsOutlinedAlongItsTurnedCorners)
{
    NaviFixture f;
    f.view.GetInfo()->SetZoom(0.25);
    f.view.CenterOn(2000, 1500);
    f.view.GetInfo()->SetAngle(0.5);
    f.Setup();
    f.navi.Draw(&f.window, &f.view);
    // Each corner of the window, mapped into the preview, is on the red outline.
    const double sx = 218.0 / 4000, sy = 164.0 / 3000;
    for (auto [wx, wy] : {std::pair{0.0, 0.0}, std::pair{400.0, 0.0}, std::pair{400.0, 300.0}, std::pair{0.0, 300.0}}) {
        const reru::NPOINT c = f.view.ScreenToCanvas(wx, wy);
        const int px = int(c.x * sx), py = int(c.y * sy);
        int red = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const uint32_t v = f.window.picture.GetPixel(px + dx, py + dy);
                red += ((v >> 16) & 255) > 200 && ((v >> 8) & 255) < 120 ? 1 : 0;
            }
        EXPECT_GT(red, 0) << wx << ", " << wy;
    }
}

TEST(NaviView, ALeftDragCentresTheWindowOnTheMappedPointEvenOffThePicture)
{
    NaviFixture f;
    f.Setup();
    // Picture point (109, 82) is canvas (109 x 4000 / 218, 82 x 3000 / 164).
    f.navi.MouseDown(&f.window, &f.target, &f.event, &f.view, 109, 82 + 22, CMangaNaviView::kLeft);
    EXPECT_NEAR(f.Centre().x, int(109 * 4000.0 / 218), 1.0);
    EXPECT_NEAR(f.Centre().y, int(82 * 3000.0 / 164), 1.0);
    EXPECT_GT(f.window.shown, 0);
    f.navi.MouseMove(&f.window, &f.target, &f.event, &f.view, -30, 22 + 10, CMangaNaviView::kLeft);
    EXPECT_NEAR(f.Centre().x, int(-30 * 4000.0 / 218), 1.0);
    EXPECT_LT(f.Centre().x, 0);
    f.navi.MouseUp(&f.window, &f.target, &f.event, &f.view);
    EXPECT_FALSE(f.navi.Pressed());
    // Moves without a press change nothing.
    const reru::NPOINT before = f.Centre();
    f.navi.MouseMove(&f.window, &f.target, &f.event, &f.view, 150, 100, CMangaNaviView::kLeft);
    EXPECT_EQ(f.Centre().x, before.x);
}

TEST(NaviView, ARightDragZoomsOnePercentPerPixelAboutTheWindowCentre)
{
    NaviFixture f;
    f.view.GetInfo()->SetZoom(0.5);
    f.view.CenterOn(1200, 900);
    f.Setup();
    f.navi.MouseDown(&f.window, &f.target, &f.event, &f.view, 100, 100, CMangaNaviView::kRight);
    EXPECT_DOUBLE_EQ(f.Zoom(), 0.5);
    f.navi.MouseMove(&f.window, &f.target, &f.event, &f.view, 100, 90, CMangaNaviView::kRight);
    EXPECT_DOUBLE_EQ(f.Zoom(), 0.5 * 0.9);
    f.navi.MouseMove(&f.window, &f.target, &f.event, &f.view, 100, 100, CMangaNaviView::kRight);
    EXPECT_DOUBLE_EQ(f.Zoom(), 0.5 * 0.9 * 1.1);  // not back where it started
    EXPECT_NEAR(f.Centre().x, 1200, 1.0);
    EXPECT_NEAR(f.Centre().y, 900, 1.0);
    f.navi.MouseUp(&f.window, &f.target, &f.event, &f.view);

    // The middle button zooms too, and so does the left one while Ctrl and Space are held.
    f.navi.MouseDown(&f.window, &f.target, &f.event, &f.view, 100, 100, CMangaNaviView::kMiddle);
    f.navi.MouseMove(&f.window, &f.target, &f.event, &f.view, 100, 110, CMangaNaviView::kMiddle);
    EXPECT_DOUBLE_EQ(f.Zoom(), 0.5 * 0.9 * 1.1 * 1.1);
    f.navi.MouseUp(&f.window, &f.target, &f.event, &f.view);
    plat::SetKeyDown(plat::kVkControl, true);
    plat::SetKeyDown(plat::kVkSpace, true);
    const double before = f.Zoom();
    f.navi.MouseDown(&f.window, &f.target, &f.event, &f.view, 100, 100, CMangaNaviView::kLeft);
    EXPECT_NEAR(f.Centre().x, 1200, 1.0);  // no scroll
    f.navi.MouseMove(&f.window, &f.target, &f.event, &f.view, 100, 95, CMangaNaviView::kLeft);
    EXPECT_DOUBLE_EQ(f.Zoom(), before * 0.95);
    f.navi.MouseUp(&f.window, &f.target, &f.event, &f.view);
}

TEST(NaviView, TheDispatchersViewIsUsedWhenNoneIsGiven)
{
    NaviFixture f;
    f.Setup();
    f.navi.MouseDown(&f.window, &f.target, &f.event, 109, 82 + 22, CMangaNaviView::kLeft);
    EXPECT_NEAR(f.Centre().x, int(109 * 4000.0 / 218), 1.0);
    f.navi.MouseMove(&f.window, &f.target, &f.event, 50, 82 + 22, CMangaNaviView::kLeft);
    EXPECT_NEAR(f.Centre().x, int(50 * 4000.0 / 218), 1.0);
    f.navi.MouseUp(&f.window, &f.target, &f.event);
    EXPECT_FALSE(f.navi.Pressed());
    // Without a dispatcher there is no document: the press is noted, nothing moves.
    f.navi.MouseDown(&f.window, &f.target, nullptr, 150, 100, CMangaNaviView::kLeft);
    EXPECT_NEAR(f.Centre().x, int(50 * 4000.0 / 218), 1.0);
    f.navi.MouseUp(&f.window, &f.target, nullptr);
}

TEST(NaviView, TheHorizontalDragSettingZoomsByLeftAndRight)
{
    NaviFixture f;
    f.system.SetDragZoomDir(1);
    f.view.GetInfo()->SetZoom(0.5);
    f.Setup();
    f.navi.MouseDown(&f.window, &f.target, &f.event, &f.view, 100, 100, CMangaNaviView::kRight);
    f.navi.MouseMove(&f.window, &f.target, &f.event, &f.view, 100, 50, CMangaNaviView::kRight);
    EXPECT_DOUBLE_EQ(f.Zoom(), 0.5);
    f.navi.MouseMove(&f.window, &f.target, &f.event, &f.view, 110, 50, CMangaNaviView::kRight);
    EXPECT_DOUBLE_EQ(f.Zoom(), 0.5 * 1.1);
    f.navi.MouseUp(&f.window, &f.target, &f.event, &f.view);
}

} // namespace
