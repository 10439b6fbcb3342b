// The row writers of the dab fills against the per-pixel write rules, and the
// soft strengths of whole dabs against the falloff table looked up with the
// plain integer division.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "image/CircleDab.h"
#include "image/DabRows.h"
#include "image/Falloff.h"

namespace reru {
namespace {

TEST(DabRows, ThirtyTwoBitRowsMatchTheWriteRule)
{
    // Every strength from -1 to 255 over destinations of every alpha class.
    std::mt19937 rng(16);
    const uint32_t colours[] = {0xFF3060A0, 0x80FFFFFF, 0x00123456, 0x01000000, 0xFE0000FF};
    const uint32_t alphas[] = {0, 255, 1, 254, 128};
    std::vector<int32_t> strength;
    for (int s = -1; s < 256; ++s)
        strength.push_back(s);
    const int n = int(strength.size());
    for (uint32_t colour : colours) {
        for (bool own : {true, false}) {
            for (int pass = 0; pass < 12; ++pass) {
                std::vector<uint32_t> row(strength.size());
                for (auto& p : row) {
                    const uint32_t a = pass < 5 ? alphas[pass] : rng() & 0xFF;
                    p = (rng() & 0x00FFFFFFu) | a << 24;
                }
                if (pass == 6)
                    row[10] = colour; // equal channels
                std::vector<uint32_t> want = row;
                for (int i = 0; i < n; ++i)
                    if (strength[size_t(i)] >= 0)
                        DabWrite32(&want[size_t(i)], colour, uint32_t(strength[size_t(i)]), own);
                DabWriteRow32(row.data(), strength.data(), n, colour, own);
                for (int i = 0; i < n; ++i)
                    ASSERT_EQ(row[size_t(i)], want[size_t(i)])
                        << std::hex << "colour " << colour << std::dec << " own " << own << " strength "
                        << strength[size_t(i)] << " pass " << pass;
            }
        }
    }
}

TEST(DabRows, EightBitRowsMatchTheWriteRuleForEveryPair)
{
    // Row dv holds every strength over the value dv.
    std::vector<int32_t> strength;
    for (int s = -1; s < 256; ++s)
        strength.push_back(s);
    const int n = int(strength.size());
    const struct {
        bool keepLarger, unionMode;
    } modes[] = {{false, false}, {false, true}, {true, false}};
    for (const auto& mode : modes) {
        for (int value : {0, 1, 128, 254, 255}) {
            for (int dv = 0; dv < 256; ++dv) {
                std::vector<uint8_t> row(static_cast<size_t>(n), static_cast<uint8_t>(dv));
                std::vector<uint8_t> want = row;
                for (int i = 0; i < n; ++i)
                    if (strength[size_t(i)] >= 0)
                        DabWrite8(&want[size_t(i)], uint8_t(value), uint32_t(strength[size_t(i)]), mode.keepLarger,
                                  mode.unionMode);
                DabWriteRow8(row.data(), strength.data(), n, uint8_t(value), mode.keepLarger, mode.unionMode);
                ASSERT_EQ(row, want) << "value " << value << " over " << dv << " keep larger " << mode.keepLarger
                                     << " union " << mode.unionMode;
            }
        }
    }
}

// The alpha a soft dab of an opaque colour leaves on an empty layer is its
// strength there: the entry of the falloff table at scale x (d >> 8) / (L >> 8),
// divided in plain 64-bit integers.
TEST(DabRows, SoftDabsTakeTheTableEntryAtEveryPixel)
{
    const struct {
        double radius, cx, cy;
        int opacity;
    } cases[] = {
        {3.01, 10.3, 9.8, 255},   {7.3, 20.5, 20.5, 200},  {16.0, 40.37, 33.61, 200},
        {63.9, 100.1, 90.9, 255}, {256.0, 300.2, 299.7, 128}, {700.0, 710.5, 705.25, 255},
    };
    for (const auto& c : cases) {
        CImageTile32 img;
        const int side = int(2 * c.cx) + 4;
        ASSERT_TRUE(img.Resize(side, side));
        TCircleInfo32 info;
        info.colour = 0xFF102030;
        info.opacity = uint8_t(c.opacity);
        info.softEdge = 1;
        ASSERT_TRUE(FillCircleTileSerial32(img, nullptr, 0, 0, c.cx, c.cy, c.radius, &info));
        const auto table = MakeFalloffTable(c.radius, c.opacity, 1.0);
        const int64_t cx8 = int64_t(c.cx * 8), cy8 = int64_t(c.cy * 8);
        const int64_t outer = int64_t(c.radius * 8) * int64_t(c.radius * 8);
        const int64_t scale = int64_t(c.radius * 4);
        int painted = 0;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                const int64_t dx = cx8 - (8 * x + 4), dy = cy8 - (8 * y + 4);
                const int64_t d = dx * dx + dy * dy;
                uint32_t want = 0;
                if (d < outer && x >= int(c.cx - c.radius) && y >= int(c.cy - c.radius) &&
                    x < int(c.cx - c.radius) + int(2 * c.radius + 2) && y < int(c.cy - c.radius) + int(2 * c.radius + 2)) {
                    const int32_t s = table[size_t(scale * (d >> 8) / (outer >> 8))];
                    if (s != 0)
                        want = 0x00102030u | uint32_t(s) << 24;
                }
                painted += want != 0;
                ASSERT_EQ(img.GetPixel(x, y), want) << "radius " << c.radius << " at " << x << ", " << y;
            }
        }
        EXPECT_GT(painted, 0) << c.radius;
    }
}

} // namespace
} // namespace reru

namespace reru {
namespace {

// Hard dabs without a mask are worked out from the chords of the disc; a mask of 255
// everywhere changes no strength but sends the same dab through the pixel-by-pixel loop, which
// is the reference. Radii, centres on and off the grid, every sub-sample grid the brush uses,
// with and without anti-aliasing, keep-larger over existing values and blending colours.
TEST(DabRows, HardDabsFromChordsMatchThePixelLoop)
{
    CImageTile8 full;
    ASSERT_TRUE(full.Resize(700, 700));
    full.Fill(255);
    std::mt19937 rng(17);
    const TSubSample grids[] = {{5, 1, 1}, {25, 1, 1}, {25, 5, 1}, {25, 1, 5}, {11, 1, 1}, {16, 4, 1},
                                {16, 1, 4}, {11, 5, 1}, {3, 2, 2}, {25, 7, 1}, {25, 1, 7}, {16, 3, 5},
                                {16, 5, 3}};
    const double radii[] = {3.01, 3.5, 4.2, 7.0, 10.0, 10.01, 16.0, 16.3, 33.33, 64.0, 127.9, 300.25};
    for (const double radius : radii) {
        for (const TSubSample& grid : grids) {
            const double cx = 300.0 + (rng() % 1000) / 1000.0 + (rng() % 3 == 0 ? 0.0 : 0.5);
            const double cy = 330.0 + (rng() % 1000) / 1000.0;
            const bool antiAlias = rng() % 4 != 0;
            SCOPED_TRACE(testing::Message() << "r " << radius << " grid " << grid.count << "/" << grid.stepX << "/"
                                            << grid.stepY << " aa " << antiAlias << " at " << cx << "," << cy);
            // 8 bits, keep-larger over a gradient so some rim pixels are already stronger.
            TCircleInfo8 c8;
            c8.value = 250;
            c8.opacity = uint8_t(100 + rng() % 156);
            c8.keepLarger = 1;
            c8.antiAlias = antiAlias;
            c8.subSample = grid;
            CImageTile8 a8, b8;
            ASSERT_TRUE(a8.Resize(700, 700));
            ASSERT_TRUE(b8.Resize(700, 700));
            for (int y = 0; y < 700; y += 3)
                for (int x = (y * 7) % 5; x < 700; x += 5) {
                    a8.SetPixel(x, y, uint8_t((x + y) & 255));
                    b8.SetPixel(x, y, uint8_t((x + y) & 255));
                }
            ASSERT_TRUE(FillCircleTileSerial8(a8, nullptr, 0, 0, cx, cy, radius, &c8));
            ASSERT_TRUE(FillCircleTileSerial8(b8, &full, 0, 0, cx, cy, radius, &c8));
            for (int y = 0; y < 700; ++y)
                for (int x = 0; x < 700; ++x)
                    ASSERT_EQ(a8.GetPixel(x, y), b8.GetPixel(x, y)) << x << "," << y;
            // 8 bits mixing.
            c8.keepLarger = 0;
            ASSERT_TRUE(FillCircleTileSerial8(a8, nullptr, 0, 0, cx + 1.25, cy, radius, &c8));
            ASSERT_TRUE(FillCircleTileSerial8(b8, &full, 0, 0, cx + 1.25, cy, radius, &c8));
            for (int y = 0; y < 700; ++y)
                for (int x = 0; x < 700; ++x)
                    ASSERT_EQ(a8.GetPixel(x, y), b8.GetPixel(x, y)) << x << "," << y;
            // 32 bits.
            TCircleInfo32 c32;
            c32.colour = 0xC0306090;
            c32.opacity = c8.opacity;
            c32.antiAlias = antiAlias;
            c32.subSample = grid;
            CImageTile32 a32, b32;
            ASSERT_TRUE(a32.Resize(700, 700));
            ASSERT_TRUE(b32.Resize(700, 700));
            ASSERT_TRUE(FillCircleTileSerial32(a32, nullptr, 0, 0, cx, cy, radius, &c32));
            ASSERT_TRUE(FillCircleTileSerial32(b32, &full, 0, 0, cx, cy, radius, &c32));
            for (int y = 0; y < 700; ++y)
                for (int x = 0; x < 700; ++x)
                    ASSERT_EQ(a32.GetPixel(x, y), b32.GetPixel(x, y)) << x << "," << y;
        }
    }
}

} // namespace
} // namespace reru

namespace reru {
namespace {

// Soft dabs without a mask fill whole rows at once (strength and write fused for 32 bits); a mask
// of 255 everywhere sends the same dab through the pixel-by-pixel loop, the reference. Over a
// background of every alpha class, own blend and plain blend, 8-bit mixing and uniting, radii
// with a strength table by squared distance and one large enough to divide per pixel.
TEST(DabRows, SoftDabsInOnePassMatchThePixelLoop)
{
    CImageTile8 full;
    ASSERT_TRUE(full.Resize(700, 700));
    full.Fill(255);
    std::mt19937 rng(5);
    const double radii[] = {3.5, 4.2, 7.0, 16.0, 16.3, 33.33, 64.0, 127.9, 600.0};
    for (const double radius : radii) {
        const double cx = 300.0 + (rng() % 1000) / 1000.0, cy = 330.0 + (rng() % 1000) / 1000.0;
        SCOPED_TRACE(testing::Message() << "r " << radius << " at " << cx << "," << cy);
        CImageTile32 a32, b32;
        ASSERT_TRUE(a32.Resize(700, 700));
        ASSERT_TRUE(b32.Resize(700, 700));
        for (int y = 0; y < 700; ++y)
            for (int x = 0; x < 700; ++x) {
                const uint32_t pick = rng() % 4;
                const uint32_t alpha = pick == 0 ? 0 : pick == 1 ? 255 : rng() & 0xFF;
                const uint32_t px = (rng() & 0x00FFFFFF) | alpha << 24;
                // Runs of one class in places, so that whole blocks are empty or opaque.
                const uint32_t v = (y / 7) % 3 == 0 ? (x & 32 ? 0xFF102030u : 0u) : px;
                a32.SetPixel(x, y, v);
                b32.SetPixel(x, y, v);
            }
        for (const uint8_t own : {uint8_t(1), uint8_t(0)}) {
            TCircleInfo32 c32;
            c32.colour = 0xC0306090;
            c32.opacity = 200;
            c32.softEdge = 1;
            c32.hardness = 0.4;
            c32.ownBlend = own;
            ASSERT_TRUE(FillCircleTileSerial32(a32, nullptr, 0, 0, cx, cy, radius, &c32));
            ASSERT_TRUE(FillCircleTileSerial32(b32, &full, 0, 0, cx, cy, radius, &c32));
            for (int y = 0; y < 700; ++y)
                for (int x = 0; x < 700; ++x)
                    ASSERT_EQ(a32.GetPixel(x, y), b32.GetPixel(x, y)) << "own " << int(own) << " " << x << "," << y;
        }
        for (const uint8_t unite : {uint8_t(0), uint8_t(1)}) {
            TCircleInfo8 c8;
            c8.value = 230;
            c8.opacity = 180;
            c8.softEdge = 1;
            c8.unionMode = unite;
            CImageTile8 a8, b8;
            ASSERT_TRUE(a8.Resize(700, 700));
            ASSERT_TRUE(b8.Resize(700, 700));
            for (int y = 0; y < 700; y += 2)
                for (int x = 0; x < 700; ++x) {
                    a8.SetPixel(x, y, uint8_t(x * 7 + y));
                    b8.SetPixel(x, y, uint8_t(x * 7 + y));
                }
            ASSERT_TRUE(FillCircleTileSerial8(a8, nullptr, 0, 0, cx, cy, radius, &c8));
            ASSERT_TRUE(FillCircleTileSerial8(b8, &full, 0, 0, cx, cy, radius, &c8));
            for (int y = 0; y < 700; ++y)
                for (int x = 0; x < 700; ++x)
                    ASSERT_EQ(a8.GetPixel(x, y), b8.GetPixel(x, y)) << "union " << int(unite) << " " << x << "," << y;
        }
    }
}

} // namespace
} // namespace reru

namespace reru {
namespace {

// The largest t with t^2 < v (-1 for none), by integers only.
int64_t BelowRoot(int64_t v)
{
    if (v <= 0)
        return -1;
    int64_t t = int64_t(std::sqrt(double(v)));
    while (t * t >= v)
        --t;
    while ((t + 1) * (t + 1) < v)
        ++t;
    return t;
}

// Chords and row spans are worked out in 32-bit lanes with float roots for the squares of ordinary
// dabs and in doubles beyond; both must give the integer answer. Squares just below, at and above
// perfect squares, on both sides of the 2^24 change-over, offsets on either side.
TEST(DabRows, ChordsAndRowSpansAreExactOnBothSidesOfTheFloatRange)
{
    std::vector<int64_t> squares;
    for (const int64_t k : {1, 2, 7, 100, 400, 401, 1600, 4095, 4096, 4097, 6000, 30000})
        for (const int64_t d : {-1, 0, 1, 2})
            if (k * k + d > 0)
                squares.push_back(k * k + d);
    squares.push_back((int64_t(1) << 24) - 1);
    squares.push_back(int64_t(1) << 24);
    std::mt19937 rng(23);
    for (int i = 0; i < 40; ++i)
        squares.push_back(1 + int64_t(rng() % (1u << 25)));
    for (const int64_t r2 : squares) {
        SCOPED_TRACE(testing::Message() << "r2 " << r2);
        const int64_t r = BelowRoot(r2) + 1;
        for (const int32_t step : {1, 3, 8}) {
            // Every line from beyond one edge of the disc to beyond the other.
            const int32_t first = int32_t(-r - 5);
            const int rows = int((2 * r + 10) / step + 1);
            std::vector<int32_t> lo(static_cast<size_t>(rows)), hi(static_cast<size_t>(rows));
            const int32_t cx = int32_t(rng() % 2001) - 1000;
            DabSubRowChords(lo.data(), hi.data(), rows, first, step, r2, cx);
            for (int k = 0; k < rows; ++k) {
                const int64_t py = first + int64_t(k) * step;
                const int64_t t = BelowRoot(r2 - py * py);
                ASSERT_EQ(lo[size_t(k)], t < 0 ? kNoChord : int32_t(cx - t)) << "line " << py;
                ASSERT_EQ(hi[size_t(k)], t < 0 ? -kNoChord : int32_t(cx + t)) << "line " << py;
            }
        }
        // Row spans take squares on the 1/8-pixel grid below 2^31.
        if (r2 >= (int64_t(1) << 31))
            continue;
        const int rows = int((2 * r + 40) / 8);
        const int32_t dy0 = int32_t(-r - 12 - int64_t(rng() % 8));
        const int32_t c = int32_t(-r - 9 - int64_t(rng() % 8));
        const size_t n = static_cast<size_t>(rows);
        std::vector<int32_t> tl(n), th(n), fl(n), fh(n);
        DabRowSpans(tl.data(), th.data(), fl.data(), fh.data(), rows, dy0, c, int32_t(r2));
        for (int k = 0; k < rows; ++k) {
            const int64_t a = dy0 + 8 * int64_t(k), b = a + 8;
            // Pixel i's corners lie at c + 8 i and c + 8 i + 8 across, a and b down.
            int64_t touchLo = 0, touchHi = -1, fullLo = 0, fullHi = -1;
            bool anyTouch = false, anyFull = false;
            for (int64_t i = (-r - c) / 8 - 3; i <= (r - c) / 8 + 3; ++i) {
                int inside = 0;
                for (const int64_t y : {a, b})
                    for (const int64_t x : {c + 8 * i, c + 8 * i + 8})
                        inside += x * x + y * y < r2 ? 1 : 0;
                if (inside > 0) {
                    touchLo = anyTouch ? touchLo : i;
                    touchHi = i;
                    anyTouch = true;
                }
                if (inside == 4) {
                    fullLo = anyFull ? fullLo : i;
                    fullHi = i;
                    anyFull = true;
                }
            }
            ASSERT_EQ(tl[size_t(k)] <= th[size_t(k)], anyTouch) << "row " << k;
            if (anyTouch) {
                EXPECT_EQ(tl[size_t(k)], touchLo) << "row " << k;
                EXPECT_EQ(th[size_t(k)], touchHi) << "row " << k;
            }
            ASSERT_EQ(fl[size_t(k)] <= fh[size_t(k)], anyFull) << "row " << k;
            if (anyFull) {
                EXPECT_EQ(fl[size_t(k)], fullLo) << "row " << k;
                EXPECT_EQ(fh[size_t(k)], fullHi) << "row " << k;
            }
        }
    }
}

} // namespace
} // namespace reru
