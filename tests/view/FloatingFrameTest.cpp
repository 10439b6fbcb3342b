// The frame and handles of the floating transform over the window picture:
// where they land for each mode through either display path at any zoom,
// turn and mirror, that a redraw of part of the window neither loses nor
// thickens them, and that nothing of them stays behind once the frame has
// moved or the transform has ended.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/document/CompositorSupport.h"
#include "tests/view/ViewTestSupport.h"
#include "view/MangaViewFloating.h"
#include "view/MangaViewInfo.h"

using namespace reru;
using vt::CountDifferent;

namespace {

constexpr uint32_t kPaper = 0xFF808080u;
// Neither dark nor light by the measures below, so that only the two tones
// of a frame line pass them.
constexpr uint32_t kInk = 0xFF8878A0u;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

bool Dark(uint32_t c) { return ((c >> 16) & 0xFF) <= 0x60 && ((c >> 8) & 0xFF) <= 0x60 && (c & 0xFF) <= 0x60; }
bool Light(uint32_t c) { return ((c >> 16) & 0xFF) >= 0xA0 && ((c >> 8) & 0xFF) >= 0xA0 && (c & 0xFF) >= 0xA0; }

struct ViewCase {
    double zoom, angle;
    bool mirrored;
    bool tiled;
};

std::string Describe(const ViewCase& c)
{
    return "zoom " + std::to_string(c.zoom) + " angle " + std::to_string(c.angle) + (c.mirrored ? " mirrored" : "") +
           (c.tiled ? " tiled" : " direct");
}

const ViewCase kViews[] = {
    {1.0, 0.0, false, false}, {1.0, 0.0, false, true},  {1.5, 0.4, true, false},
    {1.5, 0.4, true, true},   {0.5, -0.6, false, false}, {0.5, -0.6, false, true},
};

enum TMode { kFree, kPerspective, kMesh };
constexpr TMode kModes[] = {kFree, kPerspective, kMesh};

const char* Name(TMode m) { return m == kFree ? "free" : m == kPerspective ? "perspective" : "mesh"; }

// A 200 x 150 document with an 80 x 70 block of ink on grey paper, seen in
// a 400 x 300 window.
struct FrameFixture : vt::ViewFixture {
    explicit FrameFixture(const ViewCase& c) : vt::ViewFixture(200, 150, 400, 300, kPaper), target(400, 300)
    {
        system.SetTileCache(c.tiled);
        view.Resize(400, 300);
        CMangaLayer* layer = dt::AddSpec(engine, {.id = 1});
        layer->GetTile32().FillRect(60, 40, 80, 70, kInk);
        layer->Update();
        CMangaViewInfo* info = view.GetInfo();
        info->SetZoom(c.zoom);
        info->SetAngle(c.angle);
        info->SetMirror(c.mirrored);
        view.CenterCanvas();
    }

    CMangaViewFloating& F() { return *view.GetFloating(); }
    const CImage32& Show()
    {
        view.Redraw(&target);
        return *view.GetScreen();
    }

    // Starts the transform in the mode and bends it away from the lifted
    // rectangle, so that every handle and line has moved.
    void Begin(TMode mode)
    {
        CMangaViewFloating& f = F();
        if (mode == kMesh) {
            f.BeginMesh();
            f.SetMeshSize(4, 3);
            const NPOINT p = f.GetMeshPoint(1, 1);
            f.SetMeshPoint(1, 1, NPOINT(p.x + 5, p.y + 4));
            return;
        }
        f.BeginFreeTransform();
        if (mode == kFree) {
            f.SetScaleX(1.25);
            f.SetScaleY(0.8);
            f.SetAngle(0.35);
            f.SetMoveX(6);
            f.SetMoveY(-4);
            return;
        }
        f.SetPerspectiveMode();
        f.UpdateCorners();
        const NPOINT a = f.GetCorner(1), b = f.GetCorner(2);
        f.SetCorner(1, NPOINT(a.x + 12, a.y - 8));
        f.SetCorner(2, NPOINT(b.x - 6, b.y + 10));
    }

    // Where handles belong, and the lines between them, in canvas pixels.
    std::vector<NPOINT> Handles()
    {
        CMangaViewFloating& f = F();
        std::vector<NPOINT> points;
        if (f.IsFreeTransform()) {
            for (const NPOINT& p : f.GetFramePoints())
                points.push_back(p);
        } else if (f.IsPerspective()) {
            for (int i = 0; i < 4; ++i)
                points.push_back(f.GetCorner(i));
            for (int i = 0; i < 4; ++i) {
                const NPOINT a = f.GetCorner(i), b = f.GetCorner((i + 1) % 4);
                points.emplace_back((a.x + b.x) / 2, (a.y + b.y) / 2);
            }
        } else {
            for (int r = 0; r < f.GetMeshCountY(); ++r)
                for (int c = 0; c < f.GetMeshCountX(); ++c)
                    points.push_back(f.GetMeshPoint(c, r));
        }
        return points;
    }
    std::vector<std::pair<NPOINT, NPOINT>> Lines()
    {
        CMangaViewFloating& f = F();
        std::vector<std::pair<NPOINT, NPOINT>> lines;
        auto ring = [&](const std::vector<NPOINT>& p) {
            for (size_t i = 0; i < p.size(); ++i)
                lines.emplace_back(p[i], p[(i + 1) % p.size()]);
        };
        if (f.IsFreeTransform()) {
            const std::vector<NPOINT> h = Handles();
            ring(h);
        } else if (f.IsPerspective()) {
            ring({f.GetCorner(0), f.GetCorner(1), f.GetCorner(2), f.GetCorner(3)});
        } else {
            const int columns = f.GetMeshCountX(), rows = f.GetMeshCountY();
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c + 1 < columns; ++c)
                    lines.emplace_back(f.GetMeshPoint(c, r), f.GetMeshPoint(c + 1, r));
            for (int c = 0; c < columns; ++c)
                for (int r = 0; r + 1 < rows; ++r)
                    lines.emplace_back(f.GetMeshPoint(c, r), f.GetMeshPoint(c, r + 1));
        }
        return lines;
    }
    // The truncated window position of a canvas point.
    IPOINT At(const NPOINT& p) const
    {
        const NPOINT s = view.CanvasToScreen(p.x, p.y);
        return IPOINT(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    vt::FakeTarget target;
};

// A white 4 x 4 square in a one-pixel black frame around the point.
bool HandleAt(const CImage32& screen, const IPOINT& p)
{
    for (int dy = -2; dy <= 3; ++dy)
        for (int dx = -2; dx <= 3; ++dx) {
            const bool ring = dx == -2 || dx == 3 || dy == -2 || dy == 3;
            if (screen.GetPixel(p.x + dx, p.y + dy) != (ring ? kBlack : kWhite))
                return false;
        }
    return true;
}

// Both tones of a frame line within three pixels of the point.
bool LineNear(const CImage32& screen, const NPOINT& s)
{
    bool dark = false, light = false;
    for (int dy = -3; dy <= 3; ++dy)
        for (int dx = -3; dx <= 3; ++dx) {
            const uint32_t c = screen.GetPixel(int(s.x) + dx, int(s.y) + dy);
            dark = dark || Dark(c);
            light = light || Light(c);
        }
    return dark && light;
}

} // namespace

TEST(FloatingFrame, EveryModeShowsItsHandlesAndLinesWhereTheTransformPutsThem)
{
    for (const ViewCase& v : kViews)
        for (const TMode mode : kModes) {
            SCOPED_TRACE(std::string(Name(mode)) + ", " + Describe(v));
            FrameFixture f(v);
            const CImage32 before(f.Show());
            f.Begin(mode);
            const CImage32& shown = f.Show();
            const std::vector<NPOINT> handles = f.Handles();
            ASSERT_EQ(handles.size(), mode == kMesh ? 12u : 8u);
            for (const NPOINT& p : handles) {
                const IPOINT s = f.At(p);
                ASSERT_TRUE(s.x >= 3 && s.y >= 3 && s.x < 396 && s.y < 296) << "the case keeps every handle in view";
                EXPECT_TRUE(HandleAt(shown, s)) << "handle at canvas " << p.x << "," << p.y;
                EXPECT_FALSE(HandleAt(before, s));
            }
            for (const auto& [a, b] : f.Lines()) {
                const NPOINT m = f.view.CanvasToScreen((a.x + b.x) / 2, (a.y + b.y) / 2);
                EXPECT_TRUE(LineNear(shown, m)) << "line from " << a.x << "," << a.y << " to " << b.x << "," << b.y;
                EXPECT_FALSE(LineNear(before, m));
            }
            // The window got what the view drew.
            EXPECT_EQ(CountDifferent(CImage32(f.target.picture), shown), 0);
        }
}

TEST(FloatingFrame, NothingOfItStaysOnceTheTransformIsCancelled)
{
    for (const ViewCase& v : kViews)
        for (const TMode mode : kModes) {
            SCOPED_TRACE(std::string(Name(mode)) + ", " + Describe(v));
            FrameFixture f(v);
            const CImage32 before(f.Show());
            f.Begin(mode);
            f.Show();
            f.F().Cancel();
            ASSERT_FALSE(f.F().IsActive());
            EXPECT_EQ(CountDifferent(f.Show(), before), 0);
            EXPECT_EQ(CountDifferent(CImage32(f.target.picture), before), 0);
        }
}

TEST(FloatingFrame, AShrunkOrMovedFrameLeavesNoTrail)
{
    for (const ViewCase& v : kViews) {
        SCOPED_TRACE(Describe(v));
        FrameFixture f(v);
        const CImage32 before(f.Show());
        CMangaViewFloating& s = f.F();
        s.BeginFreeTransform();
        s.SetScaleX(1.5);
        s.SetScaleY(1.5);
        s.SetAngle(0.2);
        f.Show();
        const std::vector<NPOINT> large = f.Handles();
        // Smaller and to the side: the old handles lie on bare paper again.
        s.SetScaleX(0.5);
        s.SetScaleY(0.5);
        s.SetMoveX(10);
        const CImage32& shown = f.Show();
        const CImage32 window(f.target.picture);
        for (const NPOINT& p : large) {
            const IPOINT at = f.At(p);
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx) {
                    ASSERT_EQ(shown.GetPixel(at.x + dx, at.y + dy), before.GetPixel(at.x + dx, at.y + dy))
                        << "near the old handle at " << p.x << "," << p.y;
                    ASSERT_EQ(window.GetPixel(at.x + dx, at.y + dy), before.GetPixel(at.x + dx, at.y + dy));
                }
        }
        for (const NPOINT& p : f.Handles())
            EXPECT_TRUE(HandleAt(shown, f.At(p)));
        s.Cancel();
    }
}

TEST(FloatingFrame, ARedrawOfPartOfTheWindowKeepsTheFrameAsAWholeRedrawDrawsIt)
{
    // Parts across one side of the frame, across a corner and its handle,
    // and one inside it that touches no line.
    const NRECT parts[] = {NRECT(40, 60, 50, 30), NRECT(45, 25, 40, 40), NRECT(90, 65, 20, 20)};
    for (const ViewCase& v : kViews)
        for (const TMode mode : kModes)
            for (const NRECT& part : parts) {
                SCOPED_TRACE(std::string(Name(mode)) + ", " + Describe(v) + ", part at " + std::to_string(part.x) +
                             "," + std::to_string(part.y));
                FrameFixture f(v);
                f.Begin(mode);
                const CImage32 whole(f.Show());
                const CImage32 window(f.target.picture);
                f.view.RedrawRegion(&f.target, part.x, part.y, part.width, part.height);
                EXPECT_EQ(CountDifferent(*f.view.GetScreen(), whole), 0);
                EXPECT_EQ(CountDifferent(CImage32(f.target.picture), window), 0);
                f.F().Cancel();
            }
}
