// The outlines and handles of vector objects and materials, and the material
// bar, drawn over a screen image through the view's transform.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "document/MangaLayerOverlay.h"
#include "document/MangaVector.h"
#include "tests/view/OverlayTestSupport.h"
#include "view/MangaViewAux.h"

using namespace reru;

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// A document of one layer of the kind, shown at zoom 1 in a view of its
// size, and a grey screen image to draw the overlays into.
struct HandleFixture {
    explicit HandleFixture(int kind, int w = 200, int h = 100) : engine(&align, &system), target(w, h), screen(300, 200)
    {
        savedTool.CopyFrom(GetMangaTool());
        GetMangaTool().Reset();
        system.SetRulerShow(false);
        system.GetGrid().GridShow = false;
        engine.NewDocument(w, h, kind);
        view.SetEngine(&engine);
        view.Resize(w, h);
        view.GetInfo()->SetZoom(1.0);
        view.CenterCanvas();
        screen.Fill(vt::kGrey);
    }
    ~HandleFixture() { GetMangaTool().CopyFrom(savedTool); }

    CMangaViewAux& Aux() { return *view.GetAux(); }
    CMangaLayer& Layer() { return *engine.GetCurrentLayer(); }
    // The truncated screen position of a canvas point.
    IPOINT At(double cx, double cy) const
    {
        const NPOINT s = view.CanvasToScreen(cx, cy);
        return IPOINT(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    uint32_t Pixel(const IPOINT& p, int dx = 0, int dy = 0) const { return screen.GetPixel(p.x + dx, p.y + dy); }

    CMangaTool savedTool;
    CMangaSystem system;
    CMangaAlign align;
    CMangaEngine engine;
    CMangaView view;
    vt::FakeTarget target;
    CImage32 screen;
};

CMangaVector& AddObject(CMangaLayer& layer)
{
    int index = 0;
    return *layer.GetVectors().Add(index);
}

CImage32 Solid(int w, int h, uint32_t colour)
{
    CImage32 image(w, h);
    image.Fill(colour);
    return image;
}

uint32_t Red(uint32_t c) { return (c >> 16) & 0xFF; }

} // namespace

TEST(ObjectHandles, HandleIsASixPixelSquareFromTheTruncatedPoint)
{
    HandleFixture f(CMangaLayer::kVector);
    const NPOINT c = f.view.ScreenToCanvas(10.7, 20.2);
    for (const bool inverted : {false, true}) {
        SCOPED_TRACE(inverted);
        f.screen.Fill(vt::kGrey);
        f.Aux().DrawHandle(f.screen, c.x, c.y, inverted);
        const uint32_t frame = inverted ? kWhite : kBlack;
        const uint32_t inside = inverted ? kBlack : kWhite;
        for (int y = 16; y <= 25; ++y)
            for (int x = 6; x <= 15; ++x) {
                const bool inFrame = x >= 8 && x <= 13 && y >= 18 && y <= 23;
                const bool inInside = x >= 9 && x <= 12 && y >= 19 && y <= 22;
                const uint32_t want = inInside ? inside : inFrame ? frame : vt::kGrey;
                ASSERT_EQ(f.screen.GetPixel(x, y), want) << x << "," << y;
            }
    }
}

TEST(ObjectHandles, SeveralSelectedObjectsGetInvertedHandles)
{
    HandleFixture f(CMangaLayer::kVector);
    CMangaVector& a = AddObject(f.Layer());
    a.SetRect(20, 20, 40, 30);
    CMangaVector& b = AddObject(f.Layer());
    b.SetRect(110, 30, 50, 40);
    const IPOINT aCorner = f.At(20, 20);
    const IPOINT bCorner = f.At(160, 70);

    // One selected: white handles in a black frame, only on it.
    f.Aux().DrawObjectOutlines(f.screen, 0);
    EXPECT_EQ(f.Pixel(bCorner), kWhite);
    EXPECT_EQ(f.Pixel(bCorner, -2, -2), kBlack);
    EXPECT_EQ(f.Pixel(aCorner), vt::kGrey);

    // Both selected: every handle black inside a white frame.
    f.Layer().GetVectors().Flags().Set(0, true);
    f.screen.Fill(vt::kGrey);
    f.Aux().DrawObjectOutlines(f.screen, 0);
    for (const CMangaVector* o : {&a, &b})
        for (int k = 0; k < o->GetAnchorCount(); ++k) {
            const CVector2<double> p = o->GetAnchor(k);
            const IPOINT s = f.At(p.x, p.y);
            EXPECT_EQ(f.Pixel(s), kBlack) << k;
            EXPECT_EQ(f.Pixel(s, -2, -2), kWhite) << k;
        }
}

TEST(ObjectHandles, OutlinesAreJoinedOnlyWhereTheShapeDoesNotShowThem)
{
    struct Case {
        const char* name;
        int type;
        bool round;
        bool joined;
    };
    const Case cases[] = {
        {"rectangle", TMangaVectorProp::kRect, false, false},
        {"ellipse", TMangaVectorProp::kEllipse, false, true},
        {"polygon", TMangaVectorProp::kPolygon, false, false},
        {"round polygon", TMangaVectorProp::kPolygon, true, true},
        {"frame", TMangaVectorProp::kFrame, false, false},
        {"line", TMangaVectorProp::kLine, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HandleFixture f(CMangaLayer::kVector);
        CMangaVector& o = AddObject(f.Layer());
        // Every shape has a straight top side from (20, 20) to (100, 20).
        const std::vector<CVector2<double>> points = {{20, 20}, {100, 20}, {100, 60}, {20, 60}};
        switch (c.type) {
        case TMangaVectorProp::kRect:
            o.SetRect(20, 20, 80, 40);
            break;
        case TMangaVectorProp::kEllipse:
            o.SetEllipse(20, 20, 80, 40);
            break;
        case TMangaVectorProp::kPolygon:
            o.SetPolygon(points, c.round, 1.0);
            break;
        case TMangaVectorProp::kFrame:
            o.SetFrame(points, 3);
            break;
        default:
            o.SetLine(points, false, 1.0, 3);
            break;
        }
        f.Aux().DrawObjectOutline(f.screen, o, false);
        // A quarter of the way along the top side: no handle there.
        const IPOINT p = f.At(40, 20);
        EXPECT_EQ(f.Pixel(p), c.joined ? vt::Blend(vt::kGrey, kBlack, 128) : vt::kGrey);
        EXPECT_EQ(f.Pixel(p, 0, 1), c.joined ? vt::Blend(vt::kGrey, kWhite, 128) : vt::kGrey);
        // A handle on the first vertex in every case.
        EXPECT_EQ(f.Pixel(f.At(20, 20)), kWhite);
    }
}

// A redraw of part of the window puts the half-opaque outline back in that part alone: the
// screen stays as a whole redraw left it, not darker where the line was blended again. Through
// both display paths (the direct one redraws outlines in part only in select-pen mode).
TEST(ObjectHandles, ARedrawOfPartKeepsTheOutlinesAsAWholeRedrawDrewThem)
{
    const NRECT parts[] = {NRECT(10, 10, 40, 30), NRECT(50, 15, 30, 10), NRECT(90, 50, 30, 30)};
    for (const bool tiled : {true, false})
        for (const NRECT& part : parts) {
            SCOPED_TRACE(std::string(tiled ? "tiled" : "direct") + ", part at " + std::to_string(part.x) + "," +
                         std::to_string(part.y));
            HandleFixture f(CMangaLayer::kVector);
            f.system.SetTileCache(tiled);
            f.system.SetSelectPenMode(!tiled);
            AddObject(f.Layer()).SetEllipse(20, 20, 80, 40);
            f.view.Redraw(&f.target);
            const CImage32 whole(*f.view.GetScreen());
            // The overlay is there to be kept: the handle on the top of the ellipse.
            const IPOINT top = f.At(60, 20);
            ASSERT_EQ(whole.GetPixel(top.x, top.y), kWhite);
            f.view.RedrawRegion(&f.target, part.x, part.y, part.width, part.height);
            EXPECT_EQ(vt::CountDifferent(*f.view.GetScreen(), whole), 0);
        }
}

TEST(ObjectHandles, FrameGetsHandlesOnItsEdgeMiddles)
{
    HandleFixture f(CMangaLayer::kVector);
    CMangaVector& o = AddObject(f.Layer());
    o.SetFrame({{20, 20}, {100, 20}, {100, 60}, {20, 60}}, 3);
    f.Aux().DrawObjectOutline(f.screen, o, false);
    for (const IPOINT& p : {f.At(60, 20), f.At(100, 40), f.At(60, 60), f.At(20, 40)}) {
        EXPECT_EQ(f.Pixel(p), kWhite);
        EXPECT_EQ(f.Pixel(p, -2, -2), kBlack);
    }
}

namespace {

// A 32-bit layer with a 20 x 10 picture centred at (50, 50) and a frame
// rectangle from (120, 20) to (170, 60), the frame selected.
struct MaterialFixture : HandleFixture {
    MaterialFixture() : HandleFixture(CMangaLayer::k32bpp)
    {
        CMangaLayerOverlayProp picture;
        picture.x = 50;
        picture.y = 50;
        Overlay().AddImage(Solid(20, 10, 0xFF3060A0u), picture, false);
        CMangaLayerOverlayProp frame;
        frame.x0 = 120;
        frame.y0 = 20;
        frame.x1 = 170;
        frame.y1 = 60;
        Overlay().AddShape(frame, true, false);
        for (int i = 0; i < CMangaViewAux::kMaterialButtons; ++i)
            Aux().SetButtonImage(i, Solid(30, 30, kBlack));
        GetMangaTool().SetObject();
    }
    CMangaLayerOverlay& Overlay() { return Layer().GetOverlay(); }
    // Red channel of the middle of button i.
    uint32_t Button(int i) const
    {
        const NRECT& bar = view.GetAux()->GetMaterialBarRect();
        return Red(screen.GetPixel(bar.x + 30 * i + 15, bar.y + 15));
    }
};

} // namespace

TEST(MaterialHandles, SelectedMaterialHasHandlesAndTheBarOthersAFaintOutline)
{
    MaterialFixture f;
    f.Aux().DrawMaterialHandles(f.screen, 0);

    // The picture, not selected: its outline at 64, no handles.
    EXPECT_EQ(f.Pixel(f.At(45, 45)), vt::Blend(vt::kGrey, kBlack, 64));
    EXPECT_EQ(f.Pixel(f.At(40, 45), -2, -2), vt::kGrey);
    // The frame, selected: its outline at 128 and a handle on each corner and side.
    EXPECT_EQ(f.Pixel(f.At(130, 20)), vt::Blend(vt::kGrey, kBlack, 128));
    for (const CVector2<double>& h : f.Overlay().GetItems().ActiveItem()->Handles())
        EXPECT_EQ(f.Pixel(f.At(h.x, h.y)), kWhite);

    // The bar: 150 x 30 from 60 left of the centroid, 5 below the lowest corner.
    const NPOINT anchor = f.view.CanvasToScreen(145, 60);
    const NRECT& bar = f.Aux().GetMaterialBarRect();
    EXPECT_EQ(bar, NRECT(int(anchor.x - 60), int(anchor.y + 5), 150, 30));
}

TEST(MaterialHandles, BarDimsTheButtonsThatCannotAct)
{
    MaterialFixture f;
    // The frame rectangle, last of two: no turning, no moving up; settings.
    f.Aux().DrawMaterialHandles(f.screen, 0);
    EXPECT_GT(f.Button(0), 100u);
    EXPECT_GT(f.Button(1), 100u);
    EXPECT_EQ(f.Button(2), 0u);
    EXPECT_EQ(f.Button(3), 0u);
    EXPECT_EQ(f.Button(4), 0u);

    // The picture, first of two: it turns, moves up, has no settings.
    f.Overlay().GetItems().SelectSingle(0);
    f.screen.Fill(vt::kGrey);
    f.Aux().DrawMaterialHandles(f.screen, 0);
    EXPECT_EQ(f.Button(0), 0u);
    EXPECT_EQ(f.Button(1), 0u);
    EXPECT_GT(f.Button(2), 100u);
    EXPECT_EQ(f.Button(3), 0u);
    EXPECT_GT(f.Button(4), 100u);
    // Dimmed is the button at a quarter over the white bar.
    const uint32_t dimmed = f.Button(4);
    EXPECT_LT(dimmed, 255u);
}

TEST(MaterialHandles, NothingWithAnotherToolAndNoBarForAPolygonAboveItsPoints)
{
    MaterialFixture f;
    GetMangaTool().SetSelectRect();
    f.Aux().DrawMaterialHandles(f.screen, 0);
    EXPECT_EQ(f.Pixel(f.At(130, 20)), vt::kGrey);
    EXPECT_EQ(f.Aux().GetMaterialBarRect(), NRECT());

    // A polygon's bar goes below the lowest of its first four points.
    GetMangaTool().SetObject();
    CMangaLayerOverlayProp poly;
    poly.points = {{100, 10}, {140, 30}, {120, 70}, {90, 40}, {110, 90}};
    f.Overlay().AddShape(poly, false, false);
    f.Aux().DrawMaterialHandles(f.screen, 0);
    const double cx = (100 + 140 + 120 + 90 + 110) / 5.0;
    const NPOINT anchor = f.view.CanvasToScreen(cx, 70);
    EXPECT_EQ(f.Aux().GetMaterialBarRect(), NRECT(int(anchor.x - 60), int(anchor.y + 5), 150, 30));
}

TEST(MaterialHandles, HandlesAndBarFollowATurnedView)
{
    MaterialFixture f;
    f.view.GetInfo()->SetAngle(std::numbers::pi / 6);
    f.view.GetInfo()->SetMirror(true);
    f.Aux().DrawMaterialHandles(f.screen, 0);
    const NRECT& bar = f.Aux().GetMaterialBarRect();
    for (const CVector2<double>& h : f.Overlay().GetItems().ActiveItem()->Handles()) {
        // Handles under the bar are hidden by it.
        const IPOINT s = f.At(h.x, h.y);
        if (s.x >= 2 && s.y >= 2 && s.x < 298 && s.y < 198 && !bar.Contains(s.x, s.y)) {
            EXPECT_EQ(f.Pixel(s), kWhite);
        }
    }
    const NPOINT anchor = f.view.CanvasToScreen(145, 60);
    EXPECT_EQ(f.Aux().GetMaterialBarRect(), NRECT(int(anchor.x - 60), int(anchor.y + 5), 150, 30));
}
