#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/MultiThread.h"
#include "image/CircleSampler.h"
#include "image/Image8.h"
#include "image/ImageBase.h"
#include "image/MaskGrow.h"
#include "image/MaskGrowPasses.h"
#include "image/RoundGrow.h"
#include "platform/Clock.h"
#include "tests/foundation/ProgressReports.h"

namespace reru {
namespace {

// --- Reference arithmetic ----------------------------------------------------------------
// A plain grid of values and the neighbourhood extremes written the slow,
// obvious way, to hold the tiled passes against.

struct Grid {
    int w = 0, h = 0;
    std::vector<int> v;
    Grid(int width, int height, int fill = 0) : w(width), h(height), v(size_t(width) * height, fill) {}
    int& at(int x, int y) { return v[size_t(y) * w + x]; }
    int get(int x, int y, int outside) const
    {
        return x < 0 || y < 0 || x >= w || y >= h ? outside : v[size_t(y) * w + x];
    }
};

template <class TImage>
Grid FromTiles(const TImage& img)
{
    Grid g(img.Width(), img.Height());
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x)
            g.at(x, y) = int(img.GetPixel(x, y));
    return g;
}

// Extreme over the segment of half length r along x (dx = 1) or y. An
// outside value of -1 leaves the outside out.
Grid Segment(const Grid& g, int r, bool alongX, bool takeMax, int outside)
{
    Grid out(g.w, g.h);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            int best = takeMax ? -1 : 1 << 20;
            for (int d = -r; d <= r; ++d) {
                const int sx = alongX ? x + d : x, sy = alongX ? y : y + d;
                const bool in = sx >= 0 && sy >= 0 && sx < g.w && sy < g.h;
                if (!in && outside < 0)
                    continue;
                const int v = in ? g.v[size_t(sy) * g.w + sx] : outside;
                best = takeMax ? std::max(best, v) : std::min(best, v);
            }
            out.at(x, y) = best;
        }
    return out;
}

Grid Square(const Grid& g, int r, bool takeMax, int outside)
{
    return Segment(Segment(g, r, true, takeMax, outside), r, false, takeMax, outside);
}

Grid Cross(const Grid& g, int r)
{
    const Grid a = Segment(g, r, true, true, 0), b = Segment(g, r, false, true, 0);
    Grid out(g.w, g.h);
    for (size_t i = 0; i < out.v.size(); ++i)
        out.v[i] = std::max(a.v[i], b.v[i]);
    return out;
}

int HalfWidth(int r, int dy) { return int(std::sqrt(double(r * r - dy * dy))); }

Grid Disc(const Grid& g, int r, bool takeMax)
{
    Grid out(g.w, g.h);
    for (int y = 0; y < g.h; ++y)
        for (int x = 0; x < g.w; ++x) {
            int best = takeMax ? 0 : 1 << 20;
            for (int dy = -r; dy <= r; ++dy) {
                const int c = HalfWidth(r, dy);
                for (int dx = -c; dx <= c; ++dx) {
                    const int v = g.get(x + dx, y + dy, 0);
                    best = takeMax ? std::max(best, v) : std::min(best, v);
                }
            }
            out.at(x, y) = best;
        }
    return out;
}

std::string FirstDifference(const Grid& got, const Grid& want)
{
    for (int y = 0; y < want.h; ++y)
        for (int x = 0; x < want.w; ++x)
            if (got.v[size_t(y) * got.w + x] != want.v[size_t(y) * want.w + x])
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ") got " +
                       std::to_string(got.v[size_t(y) * got.w + x]) + " want " +
                       std::to_string(want.v[size_t(y) * want.w + x]);
    return "";
}

template <class TImage>
std::string FirstDifference(const TImage& got, const TImage& want)
{
    if (got.Width() != want.Width() || got.Height() != want.Height())
        return "sizes differ";
    return FirstDifference(FromTiles(got), FromTiles(want));
}

// Random mask content: soft-edged blobs, a few lone pixels, one uniform tile
// of 255 and one of a partial value, all crossing tile edges. 1-bit images
// keep only the set bits.
template <class TImage>
void MakeMask(TImage& img, int w, int h, uint32_t seed)
{
    ASSERT_TRUE(img.Resize(w, h));
    std::mt19937 rng(seed);
    constexpr bool one = std::is_same_v<TImage, CImageTile1>;
    for (int b = 0; b < 6; ++b) {
        const int cx = int(rng() % unsigned(w)), cy = int(rng() % unsigned(h));
        const int rad = 3 + int(rng() % 40);
        const uint8_t value = uint8_t(40 + rng() % 216);
        for (int y = cy - rad; y <= cy + rad; ++y)
            for (int x = cx - rad; x <= cx + rad; ++x) {
                const double d = std::hypot(x - cx, y - cy);
                if (d > rad)
                    continue;
                const uint8_t v = d > rad - 3 ? uint8_t(value / 2) : value;
                img.SetPixel(x, y, one ? uint8_t(1) : std::max(img.GetPixel(x, y), v));
            }
    }
    for (int i = 0; i < 30; ++i)
        img.SetPixel(int(rng() % unsigned(w)), int(rng() % unsigned(h)), one ? uint8_t(1) : uint8_t(1 + rng() % 255));
    if (img.TileCountX() > 1 && img.TileCountY() > 1) {
        img.FillTile(1, 0, one ? 1 : 255);
        if constexpr (!one)
            img.FillTile(0, 1, 180);
    }
}

std::vector<uint8_t> Bytes(const CImageTile8& img)
{
    std::vector<uint8_t> out;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            out.push_back(img.GetPixel(x, y));
    return out;
}

struct ThreadSwitch {
    explicit ThreadSwitch(bool on) : previous(IsMultiThread()) { SetMultiThread(on); }
    ~ThreadSwitch() { SetMultiThread(previous); }
    bool previous;
};

// --- The facts the commands rely on ------------------------------------------------------

TEST(MaskGrow, SinglePixelsGrowIntoTheirNeighbourhoodWithTheirOwnValue)
{
    struct Case {
        const char* name;
        bool (*op)(CImageTile8&, int, TProgressFunc);
        int r;
        uint8_t value;
        std::vector<int> halfWidths; // per row dy = -r .. r; -1 none
    };
    const Case cases[] = {
        {"square r1", ExtendMask8, 1, 255, {1, 1, 1}},
        {"square r2 of 100", ExtendMask8, 2, 100, {2, 2, 2, 2, 2}},
        {"round r1", ExtendMaskRound8, 1, 255, {0, 1, 0}},
        {"round r2", ExtendMaskRound8, 2, 255, {0, 1, 2, 1, 0}},
        {"round r3 of 100", ExtendMaskRound8, 3, 100, {0, 2, 2, 3, 2, 2, 0}},
        {"cross r2", ExtendMaskCross8, 2, 255, {0, 0, 2, 0, 0}},
    };
    for (const Case& c : cases) {
        CImageTile8 img;
        ASSERT_TRUE(img.Resize(300, 300));
        // On a tile corner, so the shape spans four tiles.
        img.SetPixel(128, 128, c.value);
        ASSERT_TRUE(c.op(img, c.r, nullptr)) << c.name;
        int count = 0, expected = 0;
        for (int y = 128 - 8; y <= 128 + 8; ++y)
            for (int x = 128 - 8; x <= 128 + 8; ++x) {
                const int dy = y - 128;
                const bool inside = std::abs(dy) <= c.r && std::abs(x - 128) <= c.halfWidths[size_t(dy + c.r)];
                EXPECT_EQ(img.GetPixel(x, y), inside ? c.value : 0) << c.name << " at " << x << "," << y;
                count += img.GetPixel(x, y) != 0;
                expected += inside;
            }
        EXPECT_EQ(count, expected) << c.name;
    }
    // The pinned pixel counts: the plus of 5 and the radius-2 disc of 13.
    CImageTile8 one, two;
    ASSERT_TRUE(one.Resize(20, 20));
    ASSERT_TRUE(two.Resize(20, 20));
    one.SetPixel(10, 10, 255);
    two.SetPixel(10, 10, 255);
    ASSERT_TRUE(ExtendMaskRound8(one, 1));
    ASSERT_TRUE(ExtendMaskRound8(two, 2));
    int n1 = 0, n2 = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            n1 += one.GetPixel(x, y) == 255;
            n2 += two.GetPixel(x, y) == 255;
        }
    EXPECT_EQ(n1, 5);
    EXPECT_EQ(n2, 13);
}

TEST(MaskGrow, ShrinkErodesTheCanvasBorderUnlessTheBorderIsKept)
{
    // 300 x 200: edge tiles partly outside the image.
    for (int r : {3, 130}) {
        CImageTile8 eroded, kept;
        ASSERT_TRUE(eroded.Resize(300, 200));
        eroded.Fill(255);
        ASSERT_TRUE(kept.Resize(300, 200));
        kept.Fill(255);
        ASSERT_TRUE(ShrinkMask8(eroded, r));
        ASSERT_TRUE(ShrinkMaskKeepBorder8(kept, r));
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) {
                const bool border = x < r || y < r || x >= 300 - r || y >= 200 - r;
                ASSERT_EQ(eroded.GetPixel(x, y), border ? 0 : 255) << r << " at " << x << "," << y;
                ASSERT_EQ(kept.GetPixel(x, y), 255) << r << " at " << x << "," << y;
            }
    }
    CImageTile8 round;
    ASSERT_TRUE(round.Resize(300, 200));
    round.Fill(255);
    ASSERT_TRUE(ShrinkMaskRound8(round, 3));
    EXPECT_EQ(round.GetPixel(2, 100), 0);
    EXPECT_EQ(round.GetPixel(3, 100), 255);
    // The disc reaches straight up and left as far as the square.
    EXPECT_EQ(round.GetPixel(3, 3), 255);
    EXPECT_EQ(round.GetPixel(2, 3), 0);
    EXPECT_EQ(round.GetPixel(3, 2), 0);
    EXPECT_EQ(round.GetPixel(296, 196), 255);
    EXPECT_EQ(round.GetPixel(297, 196), 0);
}

TEST(MaskGrow, ShrinkPullsFullNeighboursDownToAPartialArea)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(200, 200));
    img.Fill(255);
    ASSERT_TRUE(img.FillRect(90, 90, 20, 20, 200));
    ASSERT_TRUE(ShrinkMaskKeepBorder8(img, 4));
    EXPECT_EQ(img.GetPixel(86, 100), 200);
    EXPECT_EQ(img.GetPixel(85, 100), 255);
    EXPECT_EQ(img.GetPixel(113, 113), 200);
    EXPECT_EQ(img.GetPixel(114, 113), 255);
}

TEST(MaskGrow, EmptyAndUniformMasksAreWorkedAsTiles)
{
    CImageTile8 empty;
    ASSERT_TRUE(empty.Resize(700, 500));
    for (auto op : {ExtendMask8, ExtendMaskCross8, ExtendMaskRound8, ShrinkMask8, ShrinkMaskRound8})
        ASSERT_TRUE(op(empty, 20, nullptr));
    EXPECT_FALSE(empty.HasContent());

    // A full 640 x 640 mask shrunk: the inner tiles stay single values, only
    // the tiles along the canvas edge get pixels.
    CImageTile8 full;
    ASSERT_TRUE(full.Resize(640, 640));
    full.Fill(255);
    ASSERT_TRUE(ShrinkMask8(full, 3));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            const bool edge = r == 0 || c == 0 || r == 4 || c == 4;
            uint8_t fill = 0;
            EXPECT_EQ(full.GetTileOrFill(c, r, fill) != nullptr, edge) << c << "," << r;
            if (!edge) {
                EXPECT_EQ(fill, 255);
            }
        }
    // Growing a full mask changes nothing and makes no pixels.
    full.Fill(255);
    ASSERT_TRUE(ExtendMask8(full, 40));
    EXPECT_FALSE(full.AnyTile());
    EXPECT_EQ(full.GetPixel(0, 0), 255);
}

TEST(MaskGrow, RadiiOutsideTheReachAreRefusedAndZeroChangesNothing)
{
    CImageTile8 img, before;
    MakeMask(img, 260, 140, 5);
    ASSERT_TRUE(before.Copy(img));
    for (int r : {-1, kMaxMaskRadius + 1, 100000}) {
        EXPECT_FALSE(ExtendMask8(img, r)) << r;
        EXPECT_FALSE(ExtendMaskRound8(img, r)) << r;
        EXPECT_FALSE(ShrinkMask8(img, r)) << r;
        EXPECT_FALSE(ShrinkMaskKeepBorder8(img, r)) << r;
        EXPECT_FALSE(ShrinkMaskRound8(img, r)) << r;
        EXPECT_EQ(FirstDifference(img, before), "") << r;
    }
    for (auto op : {ExtendMask8, ExtendMaskCross8, ExtendMaskRound8, ShrinkMask8, ShrinkMaskKeepBorder8,
                    ShrinkMaskRound8})
        EXPECT_TRUE(op(img, 0, nullptr));
    EXPECT_EQ(FirstDifference(img, before), "");
    EXPECT_EQ(MaskReachTiles(127), 1);
    EXPECT_EQ(MaskReachTiles(128), 2);
    EXPECT_EQ(MaskReachTiles(256), 3);
    EXPECT_EQ(MaskReachTiles(384), 4);
    EXPECT_EQ(MaskReachTiles(511), 4);
}

// --- Every pixel against the obvious arithmetic --------------------------------------------

TEST(MaskGrow, SquareAndCrossMatchTheNeighbourhoodExtremes)
{
    struct Case {
        int w, h, r;
    };
    const Case cases[] = {{300, 270, 1}, {300, 270, 5}, {260, 200, 64}, {260, 300, 127}, {400, 150, 128},
                          {270, 260, 130}, {130, 140, 300}};
    uint32_t seed = 1;
    for (const Case& c : cases) {
        CImageTile8 src;
        MakeMask(src, c.w, c.h, seed++);
        const Grid g = FromTiles(src);
        struct Op {
            const char* name;
            bool (*run)(CImageTile8&, int, TProgressFunc);
            Grid want;
        };
        const Op ops[] = {
            {"grow", ExtendMask8, Square(g, c.r, true, 0)},
            {"shrink", ShrinkMask8, Square(g, c.r, false, 0)},
            {"shrink keeping the border", ShrinkMaskKeepBorder8, Square(g, c.r, false, -1)},
            {"cross", ExtendMaskCross8, Cross(g, c.r)},
        };
        for (const Op& op : ops) {
            CImageTile8 img;
            ASSERT_TRUE(img.Copy(src));
            ASSERT_TRUE(op.run(img, c.r, nullptr));
            EXPECT_EQ(FirstDifference(FromTiles(img), op.want), "")
                << op.name << " " << c.w << "x" << c.h << " r " << c.r;
        }
    }
}

TEST(MaskGrow, RoundMatchesTheDiscExtremes)
{
    struct Case {
        int w, h, r;
    };
    const Case cases[] = {{150, 140, 1}, {150, 140, 2}, {140, 150, 3}, {160, 130, 7}, {140, 140, 20}};
    uint32_t seed = 40;
    for (const Case& c : cases) {
        CImageTile8 src;
        MakeMask(src, c.w, c.h, seed++);
        const Grid g = FromTiles(src);
        CImageTile8 grown, shrunk;
        ASSERT_TRUE(grown.Copy(src));
        ASSERT_TRUE(shrunk.Copy(src));
        ASSERT_TRUE(ExtendMaskRound8(grown, c.r));
        ASSERT_TRUE(ShrinkMaskRound8(shrunk, c.r));
        EXPECT_EQ(FirstDifference(FromTiles(grown), Disc(g, c.r, true)), "") << "grow r " << c.r;
        EXPECT_EQ(FirstDifference(FromTiles(shrunk), Disc(g, c.r, false)), "") << "shrink r " << c.r;
    }
}

TEST(MaskGrow, OneBitImagesMatchTheNeighbourhoodExtremes)
{
    struct Case {
        int w, h, r;
    };
    const Case cases[] = {{300, 270, 1}, {270, 260, 9}, {260, 140, 130}};
    uint32_t seed = 70;
    for (const Case& c : cases) {
        CImageTile1 src;
        MakeMask(src, c.w, c.h, seed++);
        const Grid g = FromTiles(src);
        struct Op {
            const char* name;
            bool (*run)(CImageTile1&, int, TProgressFunc);
            Grid want;
        };
        std::vector<Op> ops = {
            {"grow", ExtendMask1, Square(g, c.r, true, 0)},
            {"shrink", ShrinkMask1, Square(g, c.r, false, 0)},
            {"cross", ExtendMaskCross1, Cross(g, c.r)},
        };
        if (c.r <= 9) {
            ops.push_back({"round grow", ExtendMaskRound1, Disc(g, c.r, true)});
            ops.push_back({"round shrink", ShrinkMaskRound1, Disc(g, c.r, false)});
        }
        for (const Op& op : ops) {
            CImageTile1 img;
            ASSERT_TRUE(img.Copy(src));
            ASSERT_TRUE(op.run(img, c.r, nullptr));
            EXPECT_EQ(FirstDifference(FromTiles(img), op.want), "")
                << op.name << " " << c.w << "x" << c.h << " r " << c.r;
        }
    }
    // A single set bit grown by 2: the 5 x 5 block, or the disc of 13.
    CImageTile1 square, round;
    ASSERT_TRUE(square.Resize(10, 10));
    ASSERT_TRUE(round.Resize(10, 10));
    square.SetPixel(5, 5, 1);
    round.SetPixel(5, 5, 1);
    ASSERT_TRUE(ExtendMask1(square, 2));
    ASSERT_TRUE(ExtendMaskRound1(round, 2));
    int ns = 0, nr = 0;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            ns += square.GetPixel(x, y);
            nr += round.GetPixel(x, y);
        }
    EXPECT_EQ(ns, 25);
    EXPECT_EQ(nr, 13);
}

TEST(MaskGrow, RoundGrowAgreesWithThePlainImageGrow)
{
    // The text outline grows plain images; both must draw the same disc.
    CImageTile8 tiles;
    MakeMask(tiles, 180, 150, 91);
    CImage8 plain(180, 150);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 180; ++x)
            plain.SetPixel(x, y, tiles.GetPixel(x, y));
    for (int r : {2, 6, 15}) {
        CImageTile8 t;
        ASSERT_TRUE(t.Copy(tiles));
        CImage8 p;
        ASSERT_TRUE(p.Copy(plain));
        ASSERT_TRUE(ExtendMaskRound8(t, r));
        ASSERT_TRUE(ExtendImageRound8(p, r));
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 180; ++x)
                ASSERT_EQ(t.GetPixel(x, y), p.GetPixel(x, y)) << "r " << r << " at " << x << "," << y;
    }
}

// --- Threads --------------------------------------------------------------------------------

TEST(MaskGrow, ThreadedPassesGiveTheBytesOfTheSerialRun)
{
    using Op8 = bool (*)(CImageTile8&, int, TProgressFunc);
    const Op8 ops[] = {ExtendMask8, ShrinkMask8, ShrinkMaskKeepBorder8, ExtendMaskCross8};
    std::mt19937 rng(2024);
    std::vector<int> radii = {1, 2, 3, 10, 31, 64, 100, 127, 128, 129, 130};
    for (int i = 0; i < 4; ++i)
        radii.push_back(1 + int(rng() % 130));
    radii.push_back(300);
    radii.push_back(kMaxMaskRadius);
    uint32_t seed = 500;
    for (int r : radii) {
        CImageTile8 src;
        // Four by three tiles and a ragged edge: many items per batch.
        MakeMask(src, 3 * 128 + 77, 2 * 128 + 33, seed++);
        for (Op8 op : ops) {
            CImageTile8 serial, threaded;
            ASSERT_TRUE(serial.Copy(src));
            ASSERT_TRUE(threaded.Copy(src));
            {
                ThreadSwitch off(false);
                ASSERT_TRUE(op(serial, r, nullptr));
            }
            {
                ThreadSwitch on(true);
                ASSERT_TRUE(op(threaded, r, nullptr));
            }
            ASSERT_EQ(Bytes(threaded), Bytes(serial)) << "r " << r;
        }
        // The disc operations run their square stages on the workers too; their disc stage
        // is the same either way, so radii past the square stages' batches are enough.
        if (r <= 130) {
            for (Op8 op : {Op8(ExtendMaskRound8), Op8(ShrinkMaskRound8)}) {
                CImageTile8 serial, threaded;
                ASSERT_TRUE(serial.Copy(src));
                ASSERT_TRUE(threaded.Copy(src));
                {
                    ThreadSwitch off(false);
                    ASSERT_TRUE(op(serial, r, nullptr));
                }
                {
                    ThreadSwitch on(true);
                    ASSERT_TRUE(op(threaded, r, nullptr));
                }
                ASSERT_EQ(Bytes(threaded), Bytes(serial)) << "round, r " << r;
            }
        }
        CImageTile1 bits, serial1, threaded1;
        MakeMask(bits, 3 * 128 + 77, 2 * 128 + 33, seed++);
        ASSERT_TRUE(serial1.Copy(bits));
        ASSERT_TRUE(threaded1.Copy(bits));
        {
            ThreadSwitch off(false);
            ASSERT_TRUE(ExtendMask1(serial1, r));
            ASSERT_TRUE(ShrinkMask1(serial1, r / 2));
        }
        {
            ThreadSwitch on(true);
            ASSERT_TRUE(ExtendMask1(threaded1, r));
            ASSERT_TRUE(ShrinkMask1(threaded1, r / 2));
        }
        ASSERT_EQ(FirstDifference(threaded1, serial1), "") << "1 bit r " << r;
    }
}

// The round forms against the sliding-disc kernels they replace: every pixel
// equal, serial and threaded, for both depths, over radii small and large,
// image sizes down to one pixel and across ragged tile edges, and masks that
// are empty, full, one pixel on a tile corner, full with a hole, random,
// lines along the tile seams and the image's edges, or full with those lines
// cleared (the shrink's case of the same).
enum class EShape { Random, Empty, Full, CornerPixel, FullWithHole, Seams, SeamHoles };

template <class TImage>
void MakeShape(TImage& img, int w, int h, EShape shape, uint32_t seed)
{
    constexpr uint8_t full = std::is_same_v<TImage, CImageTile1> ? 1 : 255;
    switch (shape) {
    case EShape::Random:
        MakeMask(img, w, h, seed);
        return;
    case EShape::Empty:
        ASSERT_TRUE(img.Resize(w, h));
        return;
    case EShape::Full:
        ASSERT_TRUE(img.Resize(w, h));
        img.Fill(full);
        return;
    case EShape::CornerPixel:
        ASSERT_TRUE(img.Resize(w, h));
        img.SetPixel(std::min(w - 1, 128), std::min(h - 1, 128), full);
        return;
    case EShape::FullWithHole:
        ASSERT_TRUE(img.Resize(w, h));
        img.Fill(full);
        img.SetPixel(std::min(w - 1, 127), std::min(h - 1, 129), 0);
        img.SetPixel(w / 3, h / 2, 0);
        return;
    case EShape::Seams:
    case EShape::SeamHoles: {
        ASSERT_TRUE(img.Resize(w, h));
        const uint8_t line = shape == EShape::Seams ? full : 0;
        if (shape == EShape::SeamHoles)
            img.Fill(full);
        // Short runs on both sides of every tile seam, a pixel on each edge
        // of the image, and a column and a row reaching the far edges.
        for (int k = 128; k - 1 < std::max(w, h); k += 128)
            for (int d : {-1, 0}) {
                for (int t = 5; t < 40 && t < h; ++t)
                    if (k + d < w)
                        img.SetPixel(k + d, (t * 7 + k) % h, line);
                for (int t = 5; t < 40 && t < w; ++t)
                    if (k + d < h)
                        img.SetPixel((t * 11 + k) % w, k + d, line);
            }
        img.SetPixel(0, h / 2, line);
        img.SetPixel(w - 1, h / 3, line);
        img.SetPixel(w / 2, 0, line);
        img.SetPixel(w / 4, h - 1, line);
        for (int y = 0; y < h; ++y)
            img.SetPixel(w - 2 >= 0 ? w - 2 : 0, y, line);
        for (int x = 0; x < w; ++x)
            img.SetPixel(x, h - 2 >= 0 ? h - 2 : 0, line);
        return;
    }
    }
}

// The sizes and radii the round forms are held against their plain kernels at: one pixel, thin,
// exactly a tile, just over a tile, tiles and a part, radii beyond the image, and wider than the
// longest run of tiles one work item takes (tiles enough that the small radii are worth the
// workers).
struct RoundCase {
    int w, h;
    std::vector<int> radii;
};
const RoundCase kRoundCases[] = {
    {1, 1, {1, 2, 511}},
    {7, 300, {1, 3, 64, 200}},
    {128, 128, {1, 2, 5, 63, 64, 127, 128}},
    {129, 257, {1, 4, 10, 100, 129, 255, 256}},
    {3 * 128 + 77, 2 * 128 + 33, {0, 1, 2, 3, 7, 9, 10, 11, 31, 33, 100, 130}},
    {260, 140, {300, kMaxMaskRadius}},
    {36 * 128 + 50, 131, {1, 9, 10}},
};

using Op8 = bool (*)(CImageTile8&, int, TProgressFunc);
using Op1 = bool (*)(CImageTile1&, int, TProgressFunc);
struct RoundOp {
    const char* name;
    Op8 fast8, plain8;
    Op1 fast1, plain1;
};
const RoundOp kRoundOps[] = {
    {"grow", ExtendMaskRound8, ExtendMaskRoundPlain8, ExtendMaskRound1, ExtendMaskRoundPlain1},
    {"shrink", ShrinkMaskRound8, ShrinkMaskRoundPlain8, ShrinkMaskRound1, ShrinkMaskRoundPlain1},
};

// One size and one operation a test: the plain kernels are slow at the large radii, and the whole
// table in one test came near CTest's time limit in an unoptimised build on a loaded machine.
class MaskGrowRound : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(MaskGrowRound, RoundFormsGiveTheBytesOfThePlainKernels)
{
    const RoundCase& c = kRoundCases[std::get<0>(GetParam())];
    const RoundOp& op = kRoundOps[std::get<1>(GetParam())];
    const EShape shapes[] = {EShape::Random,       EShape::Empty, EShape::Full,     EShape::CornerPixel,
                             EShape::FullWithHole, EShape::Seams, EShape::SeamHoles};
    // A seed of its own for each size and operation, whatever runs before it.
    uint32_t seed = 900 + 1000 * uint32_t(std::get<0>(GetParam())) + 500 * uint32_t(std::get<1>(GetParam()));
    for (int r : c.radii)
        for (EShape shape : shapes) {
            const std::string what = std::string(op.name) + " " + std::to_string(c.w) + "x" + std::to_string(c.h) +
                                     " r " + std::to_string(r) + " shape " + std::to_string(int(shape));
            CImageTile8 src8, want8;
            MakeShape(src8, c.w, c.h, shape, seed);
            ASSERT_TRUE(want8.Copy(src8));
            ASSERT_TRUE(op.plain8(want8, r, nullptr)) << what;
            CImageTile1 src1, want1;
            MakeShape(src1, c.w, c.h, shape, seed + 1);
            ASSERT_TRUE(want1.Copy(src1));
            ASSERT_TRUE(op.plain1(want1, r, nullptr)) << what;
            for (bool threads : {false, true}) {
                ThreadSwitch run(threads);
                CImageTile8 got8;
                ASSERT_TRUE(got8.Copy(src8));
                ASSERT_TRUE(op.fast8(got8, r, nullptr)) << what;
                ASSERT_EQ(FirstDifference(got8, want8), "") << "8 bit " << what << " threads " << threads;
                CImageTile1 got1;
                ASSERT_TRUE(got1.Copy(src1));
                ASSERT_TRUE(op.fast1(got1, r, nullptr)) << what;
                ASSERT_EQ(FirstDifference(got1, want1), "") << "1 bit " << what << " threads " << threads;
            }
            seed += 2;
        }
}

INSTANTIATE_TEST_SUITE_P(MaskGrow, MaskGrowRound,
                         ::testing::Combine(::testing::Range(0, int(std::size(kRoundCases))),
                                            ::testing::Range(0, int(std::size(kRoundOps)))),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             const RoundCase& c = kRoundCases[std::get<0>(info.param)];
                             return std::string(kRoundOps[std::get<1>(info.param)].name) + "_" +
                                    std::to_string(c.w) + "x" + std::to_string(c.h);
                         });

// Tiles the result cannot get (the allocation limit lowered below one tile)
// fail the call and leave the mask as it was, whether the tiles are made on
// the calling thread or on the workers, by the table or by distances.
TEST(MaskGrow, RoundFormsWithoutTileMemoryLeaveTheMaskAsItWas)
{
    for (int r : {1, 20})
        for (bool threads : {false, true}) {
            ThreadSwitch run(threads);
            CImageTile8 mask8, before8;
            CImageTile1 mask1, before1;
            MakeMask(mask8, 10 * 128, 10 * 128, 31);
            MakeMask(mask1, 10 * 128, 10 * 128, 32);
            ASSERT_TRUE(before8.Copy(mask8));
            ASSERT_TRUE(before1.Copy(mask1));
            SetImageAllocLimit(1000);
            const bool grown8 = ExtendMaskRound8(mask8, r);
            const bool shrunk8 = ShrinkMaskRound8(mask8, r);
            const bool grown1 = ExtendMaskRound1(mask1, r);
            const bool shrunk1 = ShrinkMaskRound1(mask1, r);
            SetImageAllocLimit(kImageMaxBytes);
            EXPECT_FALSE(grown8) << "r " << r << " threads " << threads;
            EXPECT_FALSE(shrunk8) << "r " << r << " threads " << threads;
            EXPECT_FALSE(grown1) << "r " << r << " threads " << threads;
            EXPECT_FALSE(shrunk1) << "r " << r << " threads " << threads;
            EXPECT_EQ(FirstDifference(mask8, before8), "") << "r " << r << " threads " << threads;
            EXPECT_EQ(FirstDifference(mask1, before1), "") << "r " << r << " threads " << threads;
        }
}

// --- Progress and cancel ---------------------------------------------------------------------

int g_reportsUntilStop = 0;
std::vector<double> g_percents;

bool StopAfter(TProgressInfo info)
{
    g_percents.push_back(info.percent);
    return --g_reportsUntilStop > 0;
}

TEST(MaskGrow, CancellingARoundOperationLeavesTheMaskAsItWas)
{
    uint32_t now = 0;
    const plat::TickSource previous = plat::InstallTickSource([&now] { return now += 200; });
    tvtest::ForgetEarlierProgressReports(now);
    using Op8 = bool (*)(CImageTile8&, int, TProgressFunc);
    for (Op8 op : {Op8(ExtendMaskRound8), Op8(ShrinkMaskRound8)}) {
        CImageTile8 img, before;
        MakeMask(img, 300, 300, 8);
        ASSERT_TRUE(before.Copy(img));
        // The square stages report per batch and cannot stop; the disc stage
        // stops at its first report after them.
        g_percents.clear();
        g_reportsUntilStop = 1000;
        ASSERT_TRUE(op(img, 12, StopAfter));
        const size_t reports = g_percents.size();
        ASSERT_EQ(reports, 30u) << "every 10th of 300 rows reports";
        EXPECT_DOUBLE_EQ(g_percents.back(), 290.0 / 300.0 * 100.0);

        ASSERT_TRUE(img.Copy(before));
        g_reportsUntilStop = int(reports) - 10;
        EXPECT_FALSE(op(img, 12, StopAfter));
        EXPECT_EQ(FirstDifference(img, before), "");
        for (int r = 0; r < img.TileCountY(); ++r)
            for (int c = 0; c < img.TileCountX(); ++c)
                EXPECT_EQ(img.HasTileImage(c, r), before.HasTileImage(c, r)) << c << "," << r;
    }
    plat::InstallTickSource(previous);
}

// A large radius over more tiles than one job takes (the jobs run one after
// another): a few pixels grow into exact discs holding the largest value that
// reaches them, and a full mask shrinks into the part at least r inside every
// edge, less the discs around its holes. The rows report their progress
// once, rising, job after job.
TEST(MaskGrow, RoundFormsOverSeveralJobsGiveExactDiscs)
{
    constexpr int w = 10 * 128 + 3, h = 7 * 128 + 9, r = 300;
    struct Spot {
        int x, y;
        uint8_t value;
    };
    const Spot spots[] = {{0, 0, 40}, {700, 450, 255}, {900, 500, 90}, {w - 1, h - 1, 200}, {128, h - 129, 7}};
    // The disc around (x, y) holds (sx, sy).
    const auto inDisc = [](int x, int y, int sx, int sy) {
        const int dy = std::abs(y - sy);
        return dy <= r && std::abs(x - sx) <= HalfWidth(r, dy);
    };
    uint32_t now = 0;
    const plat::TickSource previous = plat::InstallTickSource([&now] { return now += 200; });
    tvtest::ForgetEarlierProgressReports(now);
    for (bool threads : {false, true}) {
        ThreadSwitch run(threads);
        CImageTile8 grow8, shrink8;
        CImageTile1 grow1, shrink1;
        ASSERT_TRUE(grow8.Resize(w, h));
        ASSERT_TRUE(grow1.Resize(w, h));
        ASSERT_TRUE(shrink8.Resize(w, h));
        ASSERT_TRUE(shrink1.Resize(w, h));
        shrink8.Fill(255);
        shrink1.Fill(1);
        for (const Spot& s : spots) {
            grow8.SetPixel(s.x, s.y, s.value);
            grow1.SetPixel(s.x, s.y, 1);
            shrink8.SetPixel(s.x, s.y, 0);
            shrink1.SetPixel(s.x, s.y, 0);
        }
        g_percents.clear();
        g_reportsUntilStop = 1000;
        ASSERT_TRUE(ExtendMaskRound8(grow8, r, StopAfter));
        ASSERT_EQ(g_percents.size(), size_t((h + 9) / 10)) << "every 10th row";
        for (size_t k = 0; k < g_percents.size(); ++k)
            ASSERT_DOUBLE_EQ(g_percents[k], double(10 * k) / h * 100.0) << k;
        ASSERT_TRUE(ExtendMaskRound1(grow1, r));
        ASSERT_TRUE(ShrinkMaskRound8(shrink8, r));
        ASSERT_TRUE(ShrinkMaskRound1(shrink1, r));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                uint8_t grown = 0;
                bool hole = x < r || y < r || x + r >= w || y + r >= h;
                for (const Spot& s : spots)
                    if (inDisc(x, y, s.x, s.y)) {
                        grown = std::max(grown, s.value);
                        hole = true;
                    }
                ASSERT_EQ(grow8.GetPixel(x, y), grown) << x << "," << y << " threads " << threads;
                ASSERT_EQ(grow1.GetPixel(x, y), grown ? 1 : 0) << x << "," << y << " threads " << threads;
                ASSERT_EQ(shrink8.GetPixel(x, y), hole ? 0 : 255) << x << "," << y << " threads " << threads;
                ASSERT_EQ(shrink1.GetPixel(x, y), hole ? 0 : 1) << x << "," << y << " threads " << threads;
            }
    }
    plat::InstallTickSource(previous);
}

// --- Pieces -----------------------------------------------------------------------------------

TEST(CircleSampler, RowTableAndSlidingPeaksFollowTheDisc)
{
    CCircleSampler<CImageTile8> sampler(true);
    sampler.SetRadius(3);
    const std::vector<IPOINT> want = {{0, -3}, {0, -3}, {-2, -2}, {2, -2}, {-2, -1}, {2, -1}, {-3, 0},
                                      {3, 0},  {-2, 1}, {2, 1},   {-2, 2}, {2, 2},   {0, 3},  {0, 3}};
    EXPECT_EQ(sampler.RowTable(), want);

    CImageTile8 img;
    MakeMask(img, 140, 60, 12);
    CCircleSampler<CImageTile8> low(false);
    low.SetRadius(3);
    const Grid g = FromTiles(img);
    const Grid high = Disc(g, 3, true), lowest = Disc(g, 3, false);
    for (int y : {0, 17, 59}) {
        sampler.Begin(img, 0, y);
        low.Begin(img, 0, y);
        for (int x = 0; x < 140; ++x) {
            if (x > 0) {
                sampler.Next(img, x, y);
                low.Next(img, x, y);
            }
            ASSERT_EQ(sampler.Peak(), high.get(x, y, 0)) << x << "," << y;
            ASSERT_EQ(low.Peak(), lowest.get(x, y, 0)) << x << "," << y;
        }
    }
    // Another image at the same centre row is read anew.
    CImageTile8 other;
    ASSERT_TRUE(other.Resize(140, 60));
    other.SetPixel(70, 50, 33);
    sampler.Begin(other, 70, 59);
    EXPECT_EQ(sampler.Peak(), 0);
    sampler.Begin(other, 70, 52);
    EXPECT_EQ(sampler.Peak(), 33);
    sampler.Next(other, 71, 52);
    EXPECT_EQ(sampler.Peak(), 33);
    // A centre outside the image is read pixel by pixel.
    sampler.Begin(other, -2, 58);
    EXPECT_EQ(sampler.Peak(), 0);
}

TEST(CircleSampler, RingBufferKeepsTheExtremeOfItsLastValues)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(8, 1));
    const uint8_t row[8] = {5, 9, 9, 2, 7, 1, 3, 8};
    for (int x = 0; x < 8; ++x)
        img.SetPixel(x, 0, row[x]);
    CPeakRingBuffer<CImageTile8> high, low;
    low.SetMinimum();
    high.Load(img, -1, 0, 3); // 0 (outside), 5, 9
    low.Load(img, 0, 0, 3);   // 5, 9, 9
    EXPECT_EQ(high.Peak(), 9);
    EXPECT_EQ(low.Peak(), 5);
    const int pushed[] = {9, 2, 7, 1, 3, 8};
    const int wantHigh[] = {9, 9, 9, 7, 7, 8}; // windows of the last three
    const int wantLow[] = {9, 2, 2, 1, 1, 1};
    for (int i = 0; i < 6; ++i) {
        high.Push(pushed[i]);
        low.Push(pushed[i]);
        EXPECT_EQ(high.Peak(), wantHigh[i]) << i;
        EXPECT_EQ(low.Peak(), wantLow[i]) << i;
    }
}

TEST(MaskGrow, PixelMaximumAndMinimumCreateTilesOnlyForAChange)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(256, 128));
    img.FillTile(0, 0, 200);
    MaxPixel8(img, 5, 5, 150);
    MaxPixel8(img, 5, 5, 200);
    EXPECT_FALSE(img.HasTileImage(0, 0));
    MaxPixel8(img, 5, 5, 201);
    EXPECT_TRUE(img.HasTileImage(0, 0));
    EXPECT_EQ(img.GetPixel(5, 5), 201);
    MinPixel8(img, 130, 5, 10); // a tile of 0 cannot go lower
    EXPECT_FALSE(img.HasTileImage(1, 0));
    MinPixel8(img, 6, 5, 100);
    EXPECT_EQ(img.GetPixel(6, 5), 100);
    MaxPixel8(img, -1, 0, 255);
    MinPixel8(img, 256, 0, 0);

    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(128, 128));
    MinPixel1(bits, 3, 3, 0);
    EXPECT_FALSE(bits.AnyTile());
    MaxPixel1(bits, 3, 3, 1);
    EXPECT_EQ(bits.GetPixel(3, 3), 1);
    MinPixel1(bits, 3, 3, 0);
    EXPECT_EQ(bits.GetPixel(3, 3), 0);
}

TEST(MaskGrow, KernelsComputeOnlyTheirOwnTile)
{
    // A value next to a tile edge: the kernel of the tile beside it pulls it
    // in, and no other tile is touched.
    CImageTile8 src, dst;
    ASSERT_TRUE(src.Resize(384, 128));
    src.SetPixel(127, 10, 90);
    ASSERT_TRUE(dst.Resize(384, 128));
    ASSERT_NE(dst.AllocTile(1, 0), nullptr);
    ExtendRunsRows8(1, 0, src, dst, 4);
    EXPECT_EQ(dst.GetPixel(131, 10), 90);
    EXPECT_EQ(dst.GetPixel(132, 10), 0);
    EXPECT_EQ(dst.GetPixel(127, 10), 0) << "tile 0 is not the kernel's";
    EXPECT_FALSE(dst.HasTileImage(0, 0));
    EXPECT_FALSE(dst.HasTileImage(2, 0));
    // Without its tile the kernel writes nothing.
    CImageTile8 none;
    ASSERT_TRUE(none.Resize(384, 128));
    ExtendRunsColumns8(1, 0, src, none, 4);
    EXPECT_FALSE(none.AnyTile());
}

} // namespace
} // namespace reru
