#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <type_traits>

#include "BrushCanvas.h"
#include "TipFixture.h"
#include "brush/StrokeMaterial.h"
#include "image/NoiseScreen.h"

namespace {

using brushtest::Canvas;
using brushtest::FixedClock;
using brushtest::Pen;
using brushtest::Point;

// Horizontal bands of two colours on the right half, so that mixing, smudging, blurring and
// copying all have something to work with; the left half transparent or blank.
template <class TTile>
void Prepare(Canvas<TTile>& canvas)
{
    for (int y = 0; y < canvas.layer.Height(); ++y)
        for (int x = 56; x < canvas.layer.Width(); ++x) {
            const bool odd = (y / 7) % 2 != 0;
            if constexpr (std::is_same_v<TTile, reru::CImageTile32>)
                canvas.layer.SetPixel(x, y, odd ? 0xFFC02818u : 0xC02050E0u);
            else if constexpr (std::is_same_v<TTile, reru::CImageTile8>)
                canvas.layer.SetPixel(x, y, odd ? 210 : 70);
            else
                canvas.layer.SetPixel(x, y, odd ? 1 : 0);
        }
    canvas.BeginStroke();
}

// A curved stroke of a kind with two tips, a shifted origin and changing pressure, drawn as pen
// moves and finished the way the pen-up redraw does.
template <class TTile>
uint64_t StrokeDigest(int kind)
{
    FixedClock clock(31337);
    reru::BuildNoiseScreen(7);
    Canvas<TTile> canvas(112, 96, 0);
    Prepare(canvas);
    reru::CStrokeMaterialMulti tips;
    tips.SetMaterial(0, brushtest::RoundTip(14));
    tips.SetMaterial(1, brushtest::BarTip(9, 12, 0xFF40A060));
    Pen pen(kind, 14.0);
    pen.info.materials = &tips;
    pen.info.pressTrans = true;
    pen.info.alpha = 0.9;
    pen.info.offsetX = -20;
    pen.info.offsetY = 5;
    pen.info.lineWidth = 2;
    pen.settings.foreColor = 0xFF183C90;
    pen.settings.backColor = 0xFFF0E0B0;
    pen.brush.SetOrigin(4, -3);
    EXPECT_TRUE(Bind(pen.brush, canvas));
    pen.DrawAsMoves({Point(20, 30, 0.4), Point(38, 26, 0.6), Point(56, 30, 0.9), Point(72, 42, 1.0),
                     Point(86, 58, 0.8), Point(92, 72, 0.5)});
    reru::NRECT dirty;
    const int n = pen.stroke.GetPointCount();
    pen.brush.DrawSegment(pen.stroke, dirty, pen.settings, n - 3, n);
    return brushtest::Digest(canvas.layer);
}

struct Golden {
    int kind;
    uint64_t d32, d8, d1;
};

// Pinned layers of short strokes of the mixing, image-tip, pattern, roller, copy-stamp and dot
// kinds on every depth; only a deliberate change of the drawing may update them.
const Golden kGoldens[] = {
    // The watercolour's first steps of a stroke stay on its first point.
    {2, 0xb05cc36be02be6beull, 0xd5ab73e8b69a597full, 0x0b5efcf5c07cf703ull},
    {6, 0x5016a0f18c090f5aull, 0x70ad1f4640dbbe64ull, 0x0b5efcf5c07cf703ull},
    {7, 0x140ec67e0a19cbd7ull, 0x09ca53e1a808e89cull, 0x0b5efcf5c07cf703ull},
    {8, 0x2348aaea9a759872ull, 0x6dfe1b4c95259c28ull, 0x0b5efcf5c07cf703ull},
    {10, 0x0bfad5c25296edb4ull, 0xfc8a76d318c8bdd9ull, 0x1a71ec910b0469a2ull},
    {11, 0x40bc38da5c4a37d6ull, 0x0b8842f650ef55daull, 0x0b5efcf5c07cf703ull},
    {12, 0xe3aa3a77e7e156a0ull, 0x1b664105c55bc348ull, 0x9820ef353247b942ull},
    {13, 0xfa144fcc0834c0c0ull, 0x115e7e12f5254499ull, 0x0b5efcf5c07cf703ull},
    {14, 0xd33a73b0a0e46af4ull, 0x45afc8cc7e27c4beull, 0x1464b6f10a18a1a3ull},
    {15, 0x39c9390b568bf89bull, 0x5112ffc34220c323ull, 0xfe78ab1488f92fa2ull},
    {16, 0xb5add3fd64695490ull, 0x88cd1e6b5ee3ce25ull, 0x24670cceeb108102ull},
    {17, 0xbdcd6a4b8ee9b75full, 0x3d6c35c2c2f81b42ull, 0x595ffc55322fdd42ull},
    {18, 0x0de119925ec2f38aull, 0xb64ca615404ed6d1ull, 0xe3970cc2e4a116a3ull},
};

TEST(ImageAndMixingGolden, ShortStrokesPerKindAndDepth)
{
    const bool print = std::getenv("TV_PRINT_GOLDENS") != nullptr;
    for (const Golden& g : kGoldens) {
        const uint64_t d32 = StrokeDigest<reru::CImageTile32>(g.kind);
        const uint64_t d8 = StrokeDigest<reru::CImageTile8>(g.kind);
        const uint64_t d1 = StrokeDigest<reru::CImageTile1>(g.kind);
        if (print)
            std::printf("    {%d, 0x%016llxull, 0x%016llxull, 0x%016llxull},\n", g.kind, (unsigned long long)d32,
                        (unsigned long long)d8, (unsigned long long)d1);
        EXPECT_EQ(d32, g.d32) << g.kind;
        EXPECT_EQ(d8, g.d8) << g.kind;
        EXPECT_EQ(d1, g.d1) << g.kind;
    }
}

TEST(ImageAndMixingGolden, AStrokeWithAFixedClockGivesTheSameLayerEveryTime)
{
    for (const Golden& g : kGoldens) {
        EXPECT_EQ(StrokeDigest<reru::CImageTile32>(g.kind), StrokeDigest<reru::CImageTile32>(g.kind)) << g.kind;
        EXPECT_EQ(StrokeDigest<reru::CImageTile8>(g.kind), StrokeDigest<reru::CImageTile8>(g.kind)) << g.kind;
    }
}

} // namespace
