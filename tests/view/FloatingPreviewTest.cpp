#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "document/MangaSelect.h"
#include "tests/document/CompositorSupport.h"
#include "tests/view/FloatingFrameSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "view/MangaViewDraw.h"
#include "view/MangaViewFloating.h"

using namespace reru;

namespace {

constexpr uint32_t kPaper = 0xFFFFFFFFu;

// Pixels whose channels differ by more than the tolerance.
int CountDifferent(const CImage32& a, const CImage32& b, int tolerance = 0)
{
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const uint32_t p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            for (int c = 0; c < 32; c += 8)
                if (std::abs(int((p >> c) & 0xFF) - int((q >> c) & 0xFF)) > tolerance) {
                    ++n;
                    break;
                }
        }
    return n;
}

CMangaLayer* PatternLayer(CMangaEngine& e, int kind = CMangaLayer::k32bpp, uint32_t colour = 0xFF000000u)
{
    CMangaLayer* layer = dt::AddSpec(e, {.id = 1, .kind = kind, .colour = colour});
    for (int y = 20; y < 80; ++y)
        for (int x = 30; x < 110; ++x) {
            layer->GetTile32().SetPixel(x, y, 0xFF000000u | uint32_t(x * 3) << 16 | uint32_t(y * 3));
            layer->GetTile8().SetPixel(x, y, uint8_t(x + y));
        }
    layer->Update();
    return layer;
}

CImage32 Picture(vt::ViewFixture& f)
{
    vt::FakeTarget target(f.view.ViewWidth(), f.view.ViewHeight());
    f.view.Redraw(&target);
    return CImage32(target.picture);
}

// A picture without the floating transform, with its frame drawn over it.
CImage32 WithFrame(vt::ViewFixture& f, const CImage32& picture)
{
    CImage32 framed(picture);
    vt::DrawFrameOver(f.view, framed);
    return framed;
}

} // namespace

TEST(FloatingPreview, AnUntouchedFreeTransformOrMeshShowsThePictureUnchanged)
{
    for (const int kind : {CMangaLayer::k32bpp, CMangaLayer::k8bpp}) {
        vt::ViewFixture f(160, 100, 160, 100, kPaper);
        PatternLayer(f.engine, kind, 0xFF2040C0u);
        const CImage32 before = Picture(f);
        CMangaViewFloating& s = *f.view.GetFloating();
        s.BeginFreeTransform();
        ASSERT_TRUE(s.IsActive());
        // 8-bit content goes through a colour image with the values as
        // alpha, which rounds once more than the layer's own drawing.
        const int tolerance = kind == CMangaLayer::k8bpp ? 1 : 0;
        EXPECT_EQ(CountDifferent(Picture(f), WithFrame(f, before), tolerance), 0) << "free transform, kind " << kind;
        s.SetMeshSize(5, 5);
        EXPECT_EQ(CountDifferent(Picture(f), WithFrame(f, before), tolerance), 0) << "mesh, kind " << kind;
        s.SetPerspectiveMode();
        s.UpdateCorners();
        EXPECT_EQ(CountDifferent(Picture(f), WithFrame(f, before), tolerance), 0) << "perspective, kind " << kind;
        s.Cancel();
        EXPECT_EQ(CountDifferent(Picture(f), before), 0);
    }
}

TEST(FloatingPreview, TheTransformIsShownAndTheLayerKeepsItsPixels)
{
    vt::ViewFixture f(160, 100, 160, 100, kPaper);
    CMangaLayer* layer = PatternLayer(f.engine);
    const CImage32 before = Picture(f);
    CMangaViewFloating& s = *f.view.GetFloating();
    s.BeginFreeTransform();
    s.SetMoveX(20);
    // Shown 20 pixels to the right, paper where it was; the layer itself
    // stays cut.
    CImage32 expected(160, 100);
    expected.Fill(kPaper);
    expected.Blt(50, 20, before, 30, 20, 80, 60);
    EXPECT_EQ(CountDifferent(Picture(f), WithFrame(f, expected)), 0);
    EXPECT_EQ(layer->GetTile32().ContentBounds(), NRECT());
    s.SetMoveX(0);
    s.ToggleMirror();
    // Mirrored about the rectangle's centre (x = 70).
    expected.Fill(kPaper);
    for (int y = 20; y < 80; ++y)
        for (int x = 30; x < 110; ++x)
            expected.SetPixel(x, y, before.GetPixel(139 - x, y));
    EXPECT_EQ(CountDifferent(Picture(f), WithFrame(f, expected)), 0);
    s.Cancel();
}

TEST(FloatingPreview, TheFreeTransformAtAReducedLevelReproducesThatLevel)
{
    vt::ViewFixture f(160, 100, 160, 100, kPaper);
    PatternLayer(f.engine);
    CMangaViewFloating& s = *f.view.GetFloating();
    // Reduced levels are padded to even sizes: a rectangle of multiples of
    // 4 has a level 1 of exactly half its size, on whole level pixels.
    CMangaSelect* select = f.engine.GetSelects().ActiveItem();
    for (int y = 21; y < 63; ++y)
        for (int x = 31; x < 93; ++x)
            select->GetImage().SetPixel(x, y, 255);
    s.BeginFreeTransform();
    ASSERT_EQ(s.GetRect(), NRECT(30, 20, 64, 44));
    ASSERT_EQ(s.GetMipmap32().Level(1)->Width(), 32);
    const CImageTile32& level = *s.GetMipmap32().Level(1);
    CImage32 temp(80, 50);
    temp.Fill(0);
    CMangaViewDraw::DrawFloatingTransform(temp, s, CMangaLayer::k32bpp, 0xFF000000u, 0, 1, 0.5, NRECT(0, 0, 0, 0), 0);
    for (int y = 0; y < level.Height(); ++y)
        for (int x = 0; x < level.Width(); ++x)
            ASSERT_EQ(temp.GetPixel(15 + x, 10 + y), level.GetPixel(x, y)) << x << "," << y;
    s.Cancel();
}

TEST(FloatingPreview, OneBitContentIsShownInTheLayerColour)
{
    vt::ViewFixture f(64, 64, 64, 64, kPaper);
    CMangaLayer* layer = dt::AddSpec(f.engine, {.id = 1, .kind = CMangaLayer::k1bpp, .colour = 0xFF0000FFu});
    for (int x = 10; x < 20; ++x)
        layer->GetTile1().SetPixel(x, 10, 1);
    layer->Update();
    CMangaViewFloating& s = *f.view.GetFloating();
    s.BeginFreeTransform();
    s.SetMoveY(5);
    // The row in the layer colour five pixels lower, nothing else.
    CImage32 expected(64, 64);
    expected.Fill(kPaper);
    for (int x = 10; x < 20; ++x)
        expected.SetPixel(x, 15, 0xFF0000FFu);
    EXPECT_EQ(CountDifferent(Picture(f), WithFrame(f, expected)), 0);
    s.Cancel();
}

TEST(FloatingPreview, AConcavePerspectiveQuadIsStillDrawn)
{
    vt::ViewFixture f(160, 100, 160, 100, kPaper);
    PatternLayer(f.engine);
    CMangaViewFloating& s = *f.view.GetFloating();
    s.BeginFreeTransform();
    s.SetPerspectiveMode();
    s.SetCorner(2, NPOINT(50, 40));
    const CImage32 shown = Picture(f);
    // The top-left region of the source is still shown near its corner.
    EXPECT_NE(shown.GetPixel(33, 23), kPaper);
    EXPECT_EQ(shown.GetPixel(105, 75), kPaper);
    s.Cancel();
}

TEST(FloatingPreview, AMovedSelectionIsShownAtItsPendingMove)
{
    vt::ViewFixture f(160, 100, 160, 100, kPaper);
    PatternLayer(f.engine);
    const CImage32 before = Picture(f);
    CMangaViewFloating& s = *f.view.GetFloating();
    s.BeginMove(true, false);
    s.MoveBy(10.4, 5.6);
    const CImage32 moved = Picture(f);
    EXPECT_EQ(moved.GetPixel(60, 56), before.GetPixel(50, 50));
    EXPECT_EQ(moved.GetPixel(35, 22), kPaper);
    s.Cancel();
    EXPECT_EQ(CountDifferent(Picture(f), before), 0);
}

TEST(FloatingPreview, BlocksOfTheScrollCacheNeverShowTheContentBeforeItFloated)
{
    vt::ViewFixture f(200, 150, 300, 200, kPaper);
    f.system.SetScrollCache(true);
    ASSERT_TRUE(f.view.Resize(300, 200));
    PatternLayer(f.engine);
    const CImage32 before = Picture(f);
    int blocks = 0, slots = 0;
    f.view.GetScrollCache().MemoryStats(blocks, slots);
    ASSERT_GT(blocks, 0);
    CMangaViewFloating& s = *f.view.GetFloating();
    s.BeginFreeTransform();
    // Drawn once in place, then moved: the second picture must not come
    // from blocks of the first.
    EXPECT_EQ(CountDifferent(Picture(f), WithFrame(f, before)), 0);
    s.SetMoveX(20);
    const CImage32 moved = Picture(f);
    const NPOINT at = f.view.CanvasToScreen(50, 50);
    const NPOINT to = f.view.CanvasToScreen(70, 50);
    ASSERT_NE(before.GetPixel(int(at.x), int(at.y)), kPaper);
    EXPECT_EQ(moved.GetPixel(int(to.x), int(to.y)), before.GetPixel(int(at.x), int(at.y)));
    const NPOINT cut = f.view.CanvasToScreen(40, 50);
    EXPECT_NE(before.GetPixel(int(cut.x), int(cut.y)), kPaper);
    EXPECT_EQ(moved.GetPixel(int(cut.x), int(cut.y)), kPaper) << "the cut area is empty";
    s.SetMoveX(0);
    s.Cancel();
    EXPECT_EQ(CountDifferent(Picture(f), before), 0);
}

// While content floats over its layer, the layer is shown as the commit will leave it: the
// content put over the layer's own pixels, the two blended into the picture once, in the
// layer's blend mode and at its opacity. Blended on its own, the content of a Difference layer
// turned the layer's pixels under it black, and that of a half-transparent one darkened them.
TEST(FloatingPreview, ALayerOfAnotherBlendModeOrOpacityShowsItsFloatingContentAsCommitted)
{
    struct Case {
        const char* name;
        int mode;
        uint8_t alpha;
    };
    // Blend modes count from 1 (normal); 2 multiply, 10 difference.
    const Case cases[] = {{"difference", 10, 255}, {"normal at half opacity", 1, 128}, {"multiply", 2, 200}};
    for (const Case& c : cases)
        for (const bool transform : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (transform ? ", transformed" : ", moved"));
            // The same page twice: one shows the floating content, the other has it put down.
            vt::ViewFixture shown(160, 100, 160, 100, kPaper), put(160, 100, 160, 100, kPaper);
            for (vt::ViewFixture* f : {&shown, &put}) {
                CMangaLayer* layer = dt::AddSpec(f->engine, {.id = 1, .mode = c.mode, .alpha = c.alpha});
                layer->GetTile32().FillRect(0, 0, 160, 100, 0xFF808080u);
                layer->GetTile32().FillRect(30, 20, 40, 40, 0xFFFF0000u);
                layer->Update();
                f->engine.GetSelects().ActiveItem()->GetImage().FillRect(25, 15, 50, 50, 255);
            }
            CMangaViewFloating& s = *shown.view.GetFloating();
            if (transform) {
                s.BeginFreeTransform();
                s.SetMoveX(20);
                s.SetMoveY(10);
            } else {
                s.BeginMove(true, false);
                s.MoveBy(20, 10);
            }
            CMangaViewFloating& p = *put.view.GetFloating();
            p.BeginMove(true, false);
            p.MoveBy(20, 10);
            p.RestoreLayer(put.engine.GetCurrentLayer());
            p.CommitMove();
            // The selection's tint is not shown while content floats.
            put.engine.GetSelects().ActiveItem()->GetImage().Clear();
            CImage32 expected = Picture(put);
            if (transform)
                vt::DrawFrameOver(shown.view, expected);
            const CImage32 preview = Picture(shown);
            ASSERT_NE(expected.GetPixel(80, 50), expected.GetPixel(10, 10)) << "the content lies over the layer";
            EXPECT_EQ(CountDifferent(preview, expected, 1), 0);
            s.Cancel();
        }
}
