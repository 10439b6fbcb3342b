#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "BrushCanvas.h"
#include "brush/MangaBrush.h"
#include "image/NoiseScreen.h"

namespace {

using brushtest::Canvas;
using brushtest::Canvas1;
using brushtest::Canvas32;
using brushtest::Canvas8;
using brushtest::FixedClock;
using brushtest::Pen;
using brushtest::Point;

// A short curved stroke with rising and falling pressure, drawn as pen moves (the last two
// segments the way the pen-up redraw finishes them), onto a layer with some content and a
// shifted origin.
template <class TCanvas>
void DrawStroke(TCanvas& canvas, int kind, bool antiAlias, bool dither, bool eraseMode)
{
    FixedClock clock(4242);
    // The canvas input refills the dither screen from the clock as strokes start.
    reru::BuildNoiseScreen();
    Pen pen(kind, 14.0);
    pen.info.pressTrans = true;
    pen.info.alpha = 0.8;
    pen.info.softEdge = kind == reru::BrushEraser;
    pen.settings.antiAlias = antiAlias;
    pen.settings.dither = dither;
    pen.settings.foreColor = 0xFF183C90;
    pen.settings.backColor = 0xFFF0E0B0;
    pen.brush.eraseMode = eraseMode;
    pen.brush.SetOrigin(4, -3);
    EXPECT_TRUE(Bind(pen.brush, canvas));
    pen.DrawAsMoves({Point(20, 30, 0.2), Point(34, 26, 0.5), Point(52, 28, 0.9), Point(70, 40, 1.0),
                     Point(84, 58, 0.7), Point(90, 70, 0.3)});
    reru::NRECT dirty;
    const int n = pen.stroke.GetPointCount();
    pen.brush.DrawSegment(pen.stroke, dirty, pen.settings, n - 3, n);
}

template <class TTile>
void Prepare(Canvas<TTile>& canvas)
{
    // A diagonal band of content, so painting, erasing and protect-alpha all have work.
    for (int y = 0; y < canvas.layer.Height(); ++y)
        for (int x = 0; x < canvas.layer.Width(); ++x)
            if ((x + y) % 40 < 14) {
                if constexpr (std::is_same_v<TTile, reru::CImageTile32>)
                    canvas.layer.SetPixel(x, y, 0xA0C06030);
                else if constexpr (std::is_same_v<TTile, reru::CImageTile8>)
                    canvas.layer.SetPixel(x, y, 120);
                else
                    canvas.layer.SetPixel(x, y, 1);
            }
    canvas.BeginStroke();
}

template <class TTile>
uint64_t StrokeDigest(int kind, bool antiAlias, bool dither, bool eraseMode)
{
    Canvas<TTile> canvas(112, 96, 0);
    Prepare(canvas);
    DrawStroke(canvas, kind, antiAlias, dither, eraseMode);
    return brushtest::Digest(canvas.layer);
}

struct Golden {
    int kind;
    bool antiAlias, dither, eraseMode;
    uint64_t d32, d8, d1;
};

// Pinned layers of short strokes per kind and depth (pen, eraser, edge pens, airbrush; the
// 1-bit pen ignores anti-aliasing). Faster paths must keep these bytes; only a deliberate change
// of the drawing may update them.
const Golden kGoldens[] = {
    {0, true, false, false, 0xbb5a2542a44f5fc1ull, 0xdf2dee36c23b8e29ull, 0xaccb9f879fbb9642ull},
    {0, false, false, false, 0x7548e2c4caa876feull, 0x05b1a6742c856d43ull, 0xaccb9f879fbb9642ull},
    {0, true, true, false, 0x45ef5e9a666e0f63ull, 0x3698b2fc429bbfa3ull, 0xfe96ef84e45ba402ull},
    {0, true, false, true, 0x0489fcfde35e574bull, 0xb3ce6a3dfbcdf08cull, 0xcc11865b16b194a3ull},
    {3, true, false, false, 0xa4a9c58eafcdb5f0ull, 0x34c984ac21353a21ull, 0x4af188dafe83dc43ull},
    {4, true, false, false, 0x12820d1c7374ad43ull, 0x2d122f26cbbeb2b6ull, 0x0cfdd56d1cfb97a3ull},
    {5, true, false, false, 0x43b0448640f01388ull, 0x738658be2f7ae393ull, 0xd2995111dc6c4d83ull},
    // The airbrush's first steps of a stroke stay on its first point.
    {1, true, false, false, 0x67d296bfa997f5faull, 0xdc092930f5009d33ull, 0x7b2e6a7b2df2d9e3ull},
    {1, true, true, true, 0x1c64bf3089f25303ull, 0x2bfc754851c2e203ull, 0xd5a025bc839d14e2ull},
};

TEST(BrushGolden, ShortStrokesPerKindAndDepth)
{
    for (const Golden& g : kGoldens) {
        const uint64_t d32 = StrokeDigest<reru::CImageTile32>(g.kind, g.antiAlias, g.dither, g.eraseMode);
        const uint64_t d8 = StrokeDigest<reru::CImageTile8>(g.kind, g.antiAlias, g.dither, g.eraseMode);
        const uint64_t d1 = StrokeDigest<reru::CImageTile1>(g.kind, g.antiAlias, g.dither, g.eraseMode);
        EXPECT_EQ(d32, g.d32) << g.kind;
        EXPECT_EQ(d8, g.d8) << g.kind;
        EXPECT_EQ(d1, g.d1) << g.kind;
    }
}

TEST(BrushGolden, TheSameStrokeWithTheSameClockGivesTheSameLayer)
{
    const auto twice = [](auto tag) {
        using TTile = typename decltype(tag)::type;
        Canvas<TTile> a(112, 96, 0), b(112, 96, 0);
        Prepare(a);
        Prepare(b);
        DrawStroke(a, reru::BrushPen, true, true, false);
        DrawStroke(b, reru::BrushPen, true, true, false);
        EXPECT_TRUE(brushtest::SamePixels(a.layer, b.layer));
        // And the stroke changed something.
        EXPECT_FALSE(brushtest::SamePixels(a.layer, a.start));
    };
    twice(std::type_identity<reru::CImageTile32>{});
    twice(std::type_identity<reru::CImageTile8>{});
    twice(std::type_identity<reru::CImageTile1>{});
}

} // namespace
