#include "image/Mipmap.h"
#include "image/MipmapTile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <type_traits>
#include <vector>

#include "foundation/MultiThread.h"
#include "tests/foundation/CountedReports.h"
#include "tests/foundation/DeadlineClock.h"
#include "image/BlendModes.h"
#include "image/Clipping.h"
#include "image/ParallelRunner.h"
#include "image/Rect.h"

namespace reru {
namespace {

// --- Level sizes and the level choice --------------------------------------

TEST(MipmapTest, TiledLevelSizesComeFromTheBaseAndAreEven)
{
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> levels;
    };
    const Case cases[] = {
        {1000, 700, {{500, 350}, {250, 176}, {126, 88}, {62, 44}, {32, 22}, {16, 10}, {8, 6}}},
        {1, 1, {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
        {3, 3, {{2, 2}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}},
    };
    for (const Case& c : cases) {
        CImageTile32 base;
        ASSERT_TRUE(base.Resize(c.w, c.h));
        CMangaMipmap32 mip;
        EXPECT_TRUE(mip.Attach(&base));
        EXPECT_EQ(mip.Level(0), &base);
        for (int k = 1; k <= 7; ++k) {
            SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " level " << k);
            EXPECT_EQ(mip.Level(k)->Width(), c.levels[k - 1].first);
            EXPECT_EQ(mip.Level(k)->Height(), c.levels[k - 1].second);
        }
    }
}

TEST(MipmapTest, PlainLevelSizesRoundUpWithoutTheEvenRule)
{
    CImage32 base(1000, 31);
    CMipmap<CImage32, 7, TBpp32> mip;
    EXPECT_TRUE(mip.Attach(&base));
    const int widths[] = {500, 250, 125, 63, 32, 16, 8};
    const int heights[] = {16, 8, 4, 2, 1, 1, 1};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(mip.Level(k)->Width(), widths[k - 1]) << k;
        EXPECT_EQ(mip.Level(k)->Height(), heights[k - 1]) << k;
    }
}

TEST(MipmapTest, MipmapLevelPicksTheLevelAndTheRestScale)
{
    struct Case {
        double scale;
        int level;
        double levelScale, rest;
    };
    const Case cases[] = {
        {1.5, 0, 1.0, 1.5},          {0.51, 0, 1.0, 0.51}, {0.5, 1, 0.5, 1.0},
        {0.3, 1, 0.5, 0.6},          {0.25, 2, 0.25, 1.0}, {0.02, 5, 1.0 / 32, 0.64},
        {1.0 / 100, 6, 1.0 / 64, 0.64},
    };
    for (const Case& c : cases) {
        double ls = -1, rest = -1;
        EXPECT_EQ(MipmapLevel(c.scale, ls, rest), c.level) << c.scale;
        EXPECT_DOUBLE_EQ(ls, c.levelScale) << c.scale;
        EXPECT_DOUBLE_EQ(rest, c.rest) << c.scale;
    }
    double ls = 7, rest = 7;
    EXPECT_EQ(MipmapLevel(1.0 / 128, ls, rest), -1);
    EXPECT_EQ(MipmapLevel(0.0, ls, rest), -1);
    EXPECT_EQ(ls, 7);
    EXPECT_EQ(rest, 7);
}

TEST(MipmapTest, WithoutABaseNothingIsBuiltAndOddLevelsAreNull)
{
    CMangaMipmap32 mip;
    EXPECT_FALSE(mip.UpdateAll());
    EXPECT_FALSE(mip.UpdateLevel(0));
    EXPECT_FALSE(mip.UpdateRect(0, 0, 10, 10));
    EXPECT_EQ(mip.LevelForSize(10, 10), -1);
    EXPECT_EQ(mip.Level(0), nullptr);
    EXPECT_EQ(mip.Level(8), nullptr);
    EXPECT_EQ(mip.Level(-1), nullptr);
    ASSERT_NE(mip.Level(7), nullptr);

    CMangaMipmap1 mip1;
    EXPECT_FALSE(mip1.UpdateAll());
    EXPECT_FALSE(mip1.UpdateAllTiles());

    CMipmap<CImage8, 7, TBpp8> plain;
    EXPECT_FALSE(plain.UpdateAll());
    EXPECT_EQ(plain.Level(8), nullptr);
}

TEST(MipmapTest, LevelForSizeComparesWithHalvedBaseSizes)
{
    CImageTile32 base;
    ASSERT_TRUE(base.Resize(1000, 600));
    CMangaMipmap32 mip;
    mip.Attach(&base);
    EXPECT_EQ(mip.LevelForSize(500, 300), 0);
    EXPECT_EQ(mip.LevelForSize(499, 300), 1);
    EXPECT_EQ(mip.LevelForSize(250, 150), 1);
    EXPECT_EQ(mip.LevelForSize(8, 5), 6);
    EXPECT_EQ(mip.LevelForSize(7, 600), -1);
}

// --- Reductions --------------------------------------------------------------

TEST(MipmapTest, TwoByTwoReductionsOfEachFormat)
{
    {
        // One opaque pixel among three transparent ones keeps its colour.
        CImageTile32 base;
        ASSERT_TRUE(base.Resize(4, 4));
        base.SetPixel(0, 0, 0xFFC81020);
        base.SetPixel(2, 2, 0xFF000000 | 200);
        base.SetPixel(3, 2, 0xFF000000 | 100);
        base.SetPixel(2, 3, 0xFF000000 | 51);
        base.SetPixel(3, 3, 0xFF000000 | 50);
        CMangaMipmap32 mip;
        mip.Attach(&base);
        ASSERT_TRUE(mip.UpdateAll());
        EXPECT_EQ(mip.Level(1)->GetPixel(0, 0), 0x3FC81020u);
        EXPECT_EQ(mip.Level(1)->GetPixel(1, 1), 0xFF000000u | 100);
        EXPECT_EQ(mip.Level(1)->GetPixel(1, 0), 0u);
    }
    {
        // 64-bit levels take the plain mean of every channel.
        CImageTile64 base;
        ASSERT_TRUE(base.Resize(2, 2));
        base.SetPixel(0, 0, MakePixel64(4, 8, 1000, 65535));
        base.SetPixel(1, 1, MakePixel64(0, 0, 0, 1));
        CMangaMipmap64 mip;
        mip.Attach(&base);
        ASSERT_TRUE(mip.UpdateAll());
        EXPECT_EQ(mip.Level(1)->GetPixel(0, 0), MakePixel64(1, 2, 250, 16384));
    }
    {
        CImageTile16 base;
        ASSERT_TRUE(base.Resize(2, 2));
        base.SetPixel(0, 0, 65535);
        base.SetPixel(1, 0, 2);
        CMangaMipmap16 mip;
        mip.Attach(&base);
        ASSERT_TRUE(mip.UpdateAll());
        EXPECT_EQ(mip.Level(1)->GetPixel(0, 0), (65535 + 2) / 4);
    }
    {
        // One-bit coverage: three set pixels give 192, four give 255.
        CImageTile1 base;
        ASSERT_TRUE(base.Resize(4, 2));
        base.SetPixel(0, 0, 1);
        base.SetPixel(1, 0, 1);
        base.SetPixel(0, 1, 1);
        for (int i = 0; i < 4; ++i)
            base.SetPixel(2 + i % 2, i / 2, 1);
        CMangaMipmap1 mip;
        mip.Attach(&base);
        EXPECT_EQ(mip.Level(0), nullptr);
        EXPECT_EQ(mip.Source(), &base);
        ASSERT_TRUE(mip.UpdateAll());
        EXPECT_EQ(mip.Level(1)->GetPixel(0, 0), 192);
        EXPECT_EQ(mip.Level(1)->GetPixel(1, 0), 255);
    }
}

TEST(MipmapTest, EmptyAndFlatTilesCostNoSampling)
{
    CImageTile32 base;
    ASSERT_TRUE(base.Resize(512, 512));
    CMangaMipmap32 mip;
    mip.Attach(&base);
    ASSERT_TRUE(mip.UpdateAll());
    for (int k = 1; k <= 7; ++k)
        for (int r = 0; r < mip.Level(k)->TileCountY(); ++r)
            for (int c = 0; c < mip.Level(k)->TileCountX(); ++c)
                EXPECT_FALSE(mip.Level(k)->IsTileExist(c, r)) << k;

    // A flat tile (here one without pixels) becomes one flat quadrant per level.
    base.FillTile(1, 0, 0xFF0000FF);
    ASSERT_TRUE(mip.UpdateAll());
    CImageTile32& l1 = *mip.Level(1);
    ASSERT_TRUE(l1.HasTileImage(0, 0));
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            ASSERT_EQ(l1.GetPixel(x, y), (x >= 64 && y < 64) ? 0xFF0000FFu : 0u) << x << "," << y;
    CImageTile32& l2 = *mip.Level(2);
    EXPECT_EQ(l2.GetPixel(32, 0), 0xFF0000FFu);
    EXPECT_EQ(l2.GetPixel(63, 31), 0xFF0000FFu);
    EXPECT_EQ(l2.GetPixel(31, 0), 0u);
    EXPECT_EQ(l2.GetPixel(32, 32), 0u);
}

// Level k + 1 as the reduction of level k read pixel by pixel; what lies
// past a level reads as 0.
template <class TTile>
typename TTile::Pixel ReferenceReduce(const TTile& src, int x, int y)
{
    using P = typename TTile::Pixel;
    P q[4] = {src.GetPixel(2 * x, 2 * y), src.GetPixel(2 * x + 1, 2 * y), src.GetPixel(2 * x, 2 * y + 1),
              src.GetPixel(2 * x + 1, 2 * y + 1)};
    P block[4] = {q[0], q[1], q[2], q[3]};
    if constexpr (std::is_same_v<P, uint8_t>)
        return Average2x2_8(block, 2);
    else if constexpr (std::is_same_v<P, uint16_t>)
        return Average2x2_16(block, 2);
    else if constexpr (std::is_same_v<P, uint32_t>)
        return Average2x2_32(block, 2);
    else {
        uint64_t out = 0;
        for (int c = 0; c < 4; ++c) {
            uint64_t s = 0;
            for (P v : q)
                s += Channel64(v, c);
            out |= (s / 4) << (16 * c);
        }
        return out;
    }
}

// Sparse strokes of random values plus one tile painted all over with one
// value, which the reduction takes as flat.
template <class TTile>
void Paint(TTile& base, uint32_t seed)
{
    std::mt19937 rng(seed);
    using P = typename TTile::Pixel;
    auto value = [&] {
        uint64_t v = (uint64_t(rng()) << 32) | rng();
        if (rng() % 4 == 0)
            v = 0;
        return P(v);
    };
    for (int n = 0; n < 40; ++n) {
        const int x = int(rng() % base.Width()), y = int(rng() % base.Height());
        const int len = int(rng() % 300);
        const P v = value();
        for (int i = 0; i < len; ++i)
            base.SetPixel(x + i, y + (i % 5), P(v + P(i % 3)));
    }
    const P flat = P(0x1234567890ABCDEFull);
    for (int y = 128; y < 256 && y < base.Height(); ++y)
        for (int x = 256; x < 384 && x < base.Width(); ++x)
            base.SetPixel(x, y, flat);
}

template <class TMip>
void ExpectLevelsEqual(const TMip& a, const TMip& b, int first = 1)
{
    for (int k = first; k <= 7; ++k) {
        const auto& la = *a.Level(k);
        const auto& lb = *b.Level(k);
        ASSERT_EQ(la.Width(), lb.Width());
        for (int y = 0; y < la.Height(); ++y)
            for (int x = 0; x < la.Width(); ++x)
                ASSERT_EQ(la.GetPixel(x, y), lb.GetPixel(x, y)) << "level " << k << " at " << x << "," << y;
    }
}

template <class TTile>
class MipmapFormatTest : public testing::Test {
};
using TiledFormats = testing::Types<CImageTile8, CImageTile16, CImageTile32, CImageTile64>;
TYPED_TEST_SUITE(MipmapFormatTest, TiledFormats);

TYPED_TEST(MipmapFormatTest, EveryLevelIsTheReductionOfTheOneAbove)
{
    TypeParam base;
    ASSERT_TRUE(base.Resize(1000, 700));
    Paint(base, 7);
    CMipmapTile<TypeParam, 7> mip;
    mip.Attach(&base);
    ASSERT_TRUE(mip.UpdateAll());
    for (int k = 1; k <= 7; ++k) {
        const auto& src = *mip.Level(k - 1);
        const auto& dst = *mip.Level(k);
        for (int y = 0; y < dst.Height(); ++y)
            for (int x = 0; x < dst.Width(); ++x)
                ASSERT_EQ(dst.GetPixel(x, y), ReferenceReduce(src, x, y)) << "level " << k << " at " << x << "," << y;
    }
}

// The rectangle forms after a local edit give what a full rebuild gives. The
// whole-tile form also reduces the pixels past a level's edge inside its last
// tile, which reach the next level where a size was rounded up to even; it is
// compared only on sizes that halve exactly.
template <class TTile>
void CheckRectForms(int w, int h, NRECT edit)
{
    TTile base;
    ASSERT_TRUE(base.Resize(w, h));
    Paint(base, 11);
    CMipmapTile<TTile, 7> byRect, byTiles, full;
    byRect.Attach(&base);
    byTiles.Attach(&base);
    full.Attach(&base);
    byRect.UpdateAll();
    byTiles.UpdateAll();
    using P = typename TTile::Pixel;
    for (int y = edit.y; y < edit.y + edit.height; ++y)
        for (int x = edit.x; x < edit.x + edit.width; ++x)
            base.SetPixel(x, y, P((x * 7 + y * 13) % 3 == 0 ? 0 : 0x80402010u + x));
    ASSERT_TRUE(byRect.UpdateRect(edit.x, edit.y, edit.width, edit.height));
    byTiles.UpdateRectTiles(edit.x, edit.y, edit.width, edit.height);
    full.UpdateAll();
    ExpectLevelsEqual(byRect, full);
    if ((w & (w - 1)) == 0 && (h & (h - 1)) == 0)
        ExpectLevelsEqual(byTiles, full);
}

TEST(MipmapTest, RectangleUpdatesMatchAFullRebuild)
{
    // Small rectangles go block by block, large ones tile by tile.
    CheckRectForms<CImageTile32>(1000, 700, NRECT(301, 77, 40, 30));
    CheckRectForms<CImageTile32>(1000, 700, NRECT(100, 200, 500, 300));
    CheckRectForms<CImageTile8>(1000, 700, NRECT(0, 0, 1, 1));
    CheckRectForms<CImageTile8>(512, 512, NRECT(0, 0, 1, 1));
    CheckRectForms<CImageTile8>(1024, 512, NRECT(250, 100, 400, 300));
    // One pixel on a tile boundary of level 1 must still reach the levels below.
    CheckRectForms<CImageTile32>(1024, 1024, NRECT(256, 256, 1, 1));
    // Tall enough that the first levels' tile rows go to the pool's workers.
    CheckRectForms<CImageTile32>(1100, 1501, NRECT(90, 100, 900, 1300));
    CheckRectForms<CImageTile8>(1100, 1501, NRECT(300, 0, 700, 1501));
}

TEST(MipmapTest, RectangleOutsideTheBaseChangesNothing)
{
    CImageTile32 base;
    ASSERT_TRUE(base.Resize(300, 300));
    CMangaMipmap32 mip;
    mip.Attach(&base);
    EXPECT_FALSE(mip.UpdateRect(300, 0, 10, 10));
    EXPECT_FALSE(mip.UpdateRect(-20, 0, 20, 10));
    mip.UpdateRectTiles(5000, 5000, 10, 10);
    EXPECT_FALSE(mip.Level(1)->IsTileExist(0, 0));

    // Left of the base: the built levels keep their pixels.
    base.FillTile(1, 0, 0xFF00FF00);
    ASSERT_TRUE(mip.UpdateAll());
    mip.UpdateRectTiles(-200, 0, 100, 100);
    EXPECT_EQ(mip.Level(1)->GetPixel(100, 10), 0xFF00FF00u);
    EXPECT_EQ(mip.Level(2)->GetPixel(40, 10), 0xFF00FF00u);
}

TEST(MipmapTest, WholeTileRebuildsMatchTheTileWiseOnes)
{
    {
        CImageTile8 base;
        ASSERT_TRUE(base.Resize(1024, 768));
        Paint(base, 3);
        base.FillTile(4, 2, 77);
        CMangaMipmap8 a, b;
        a.Attach(&base);
        b.Attach(&base);
        ASSERT_TRUE(a.UpdateAll());
        ASSERT_TRUE(b.UpdateAllTiles());
        ExpectLevelsEqual(a, b);
        // A level tile over four empty source tiles is left without one.
        base.Clear();
        base.SetPixel(300, 300, 5);
        ASSERT_TRUE(b.UpdateAllTiles());
        for (int r = 0; r < b.Level(1)->TileCountY(); ++r)
            for (int c = 0; c < b.Level(1)->TileCountX(); ++c)
                EXPECT_EQ(b.Level(1)->IsTileExist(c, r), c == 1 && r == 1) << c << "," << r;
    }
    {
        CImageTile1 base;
        ASSERT_TRUE(base.Resize(700, 300));
        Paint(base, 5);
        base.FillTile(3, 0, 1);
        CMangaMipmap1 a, b;
        a.Attach(&base);
        b.Attach(&base);
        ASSERT_TRUE(a.UpdateAll());
        ASSERT_TRUE(b.UpdateAllTiles());
        EXPECT_EQ(a.Level(1)->GetPixel(200, 10), 255);
        ExpectLevelsEqual(a, b);
    }
}

// Same tiles with pixels, same fills and same pixels, level by level.
template <class TMip>
void ExpectSameLevelTiles(const TMip& a, const TMip& b, const char* what)
{
    for (int k = 1; k <= TMip::kLevels; ++k) {
        const auto& la = *a.Level(k);
        const auto& lb = *b.Level(k);
        ASSERT_EQ(la.Width(), lb.Width());
        ASSERT_EQ(la.Height(), lb.Height());
        for (int r = 0; r < la.TileCountY(); ++r)
            for (int c = 0; c < la.TileCountX(); ++c) {
                typename std::remove_cvref_t<decltype(la)>::Pixel fa{}, fb{};
                const auto* ta = la.GetTileOrFill(c, r, fa);
                const auto* tb = lb.GetTileOrFill(c, r, fb);
                ASSERT_EQ(ta != nullptr, tb != nullptr) << what << " level " << k << " tile " << c << "," << r;
                if (!ta) {
                    ASSERT_EQ(fa, fb) << what << " level " << k << " tile " << c << "," << r;
                    continue;
                }
                for (int y = 0; y < 128; ++y)
                    for (int x = 0; x < 128; ++x)
                        ASSERT_EQ(*ta->PixelAtUnchecked(x, y), *tb->PixelAtUnchecked(x, y))
                            << what << " level " << k << " tile " << c << "," << r << " at " << x << "," << y;
            }
    }
}

// Painted strokes, flat tiles of several values (zero among them, and one where a level tile
// already took pixels from its neighbour), on a base whose size leaves part tiles at the right
// and bottom and halves unevenly; large enough that the first levels are shared out among the
// pool's workers.
template <class TTile, class TMip>
void CheckPooledLevels(const char* what, int height = 1501)
{
    TTile base;
    ASSERT_TRUE(base.Resize(1100, height));
    Paint(base, 19);
    using P = typename TTile::Pixel;
    const P values[] = {P(1), P(0), P(0xFFFFFFFFFFFFFFFFull), P(0x8040201008040201ull)};
    for (int i = 0; i < 12; ++i)
        base.FillTile((i * 5) % base.TileCountX(), (i * 7) % base.TileCountY(), values[i % 4]);
    base.FillTile(base.TileCountX() - 1, base.TileCountY() - 1, values[2]);
    TMip serial, pooled;
    serial.Attach(&base);
    pooled.Attach(&base);
    const bool was = IsMultiThread();
    SetMultiThread(false);
    ASSERT_TRUE(serial.UpdateAll());
    SetMultiThread(true);
    // Twice: the second run starts from levels that hold the first run's tiles.
    ASSERT_TRUE(pooled.UpdateAll());
    ASSERT_TRUE(pooled.UpdateAll());
    SetMultiThread(was);
    ExpectSameLevelTiles(serial, pooled, what);
}

// A large rectangle after an edit of flat and painted tiles: its update on
// the pool's workers leaves the tiles and fills of the serial update.
template <class TTile, class TMip>
void CheckPooledRect(const char* what, int height = 1501)
{
    TTile base;
    ASSERT_TRUE(base.Resize(1100, height));
    Paint(base, 23);
    TMip serial, pooled;
    serial.Attach(&base);
    pooled.Attach(&base);
    ASSERT_TRUE(serial.UpdateAll());
    ASSERT_TRUE(pooled.UpdateAll());
    using P = typename TTile::Pixel;
    const P values[] = {P(7), P(0), P(0xFFFFFFFFu), P(0x80402010u)};
    for (int i = 0; i < 16; ++i)
        base.FillTile(1 + (i * 3) % (base.TileCountX() - 1), (i * 5) % base.TileCountY(), values[i % 4]);
    const NRECT edit(130, 64, 900, height - 101);
    const bool was = IsMultiThread();
    SetMultiThread(false);
    ASSERT_TRUE(serial.UpdateRect(edit.x, edit.y, edit.width, edit.height));
    SetMultiThread(true);
    ASSERT_TRUE(pooled.UpdateRect(edit.x, edit.y, edit.width, edit.height));
    SetMultiThread(was);
    ExpectSameLevelTiles(serial, pooled, what);
}

TEST(MipmapTest, RectangleUpdatesOnTheWorkerPoolHoldTheSerialBytes)
{
    CheckPooledRect<CImageTile8, CMangaMipmap8>("8-bit");
    CheckPooledRect<CImageTile32, CMangaMipmap32>("32-bit");
}

TEST(MipmapTest, LevelsBuiltOnTheWorkerPoolHoldTheSerialBytes)
{
    CheckPooledLevels<CImageTile1, CMangaMipmap1>("1-bit");
    CheckPooledLevels<CImageTile8, CMangaMipmap8>("8-bit");
    CheckPooledLevels<CImageTile16, CMangaMipmap16>("16-bit");
    CheckPooledLevels<CImageTile32, CMangaMipmap32>("32-bit");
    CheckPooledLevels<CImageTile64, CMangaMipmap64>("64-bit");
}

TEST(MipmapTest, PooledRoundsCutShortByTheirTimeHoldTheSerialBytes)
{
    // A level of a large layer is made in rounds that end when their time is up (the progress
    // window of an operation hears from it between them); with the time up at once every worker
    // does one level tile row a round, and a base this tall has more rows than workers.
    tvtest::CTimeUpAtOnce timeUp;
    CheckPooledLevels<CImageTile8, CMangaMipmap8>("8-bit", 4500);
    CheckPooledLevels<CImageTile32, CMangaMipmap32>("32-bit", 4500);
    CheckPooledRect<CImageTile32, CMangaMipmap32>("32-bit rectangle", 4500);
}

TEST(MipmapTest, PooledRoundsCutShortByTheirTimeTellTheProgressWindowBetweenThem)
{
    // With the time up at once every worker makes one level tile row a round, and the progress
    // window of the operation hears from each round: a level shared out on the pool gives a
    // report at least every kParallelBatchSize rows, where rounds that ran to the last row would
    // give one a level. So for the whole levels and for a rectangle.
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(300, 30000));
    for (int row = 0; row < base.TileCountY(); ++row)
        for (int col = 0; col < base.TileCountX(); ++col)
            base.FillTile(col, row, uint8_t(row * 3 + col));
    CMangaMipmap8 mip;
    ASSERT_TRUE(mip.Attach(&base));
    int rounds = 0;
    for (int i = 1; i <= CMangaMipmap8::kLevels; ++i) {
        const int rows = (mip.Level(i - 1)->TileCountY() + 1) / 2;
        if (rows >= kParallelBatchSize)
            rounds += (rows + kParallelBatchSize - 1) / kParallelBatchSize;
    }
    ASSERT_GT(rounds, 2 * CMangaMipmap8::kLevels);
    const bool was = IsMultiThread();
    SetMultiThread(true);
    const tvtest::CTimeUpAtOnce timeUp;
    for (bool rectangle : {false, true}) {
        const tvtest::CCountedReports reports;
        EXPECT_TRUE(rectangle ? mip.UpdateRect(0, 0, 300, 30000) : mip.UpdateAll());
        EXPECT_GE(reports.Count(), rounds) << (rectangle ? "rectangle" : "whole levels");
    }
    SetMultiThread(was);
}

TEST(MipmapTest, PatternMipmapTakesTilesWithoutPixelsAsEmpty)
{
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(256, 256));
    base.FillTile(0, 0, 90);
    base.SetPixel(130, 0, 200);
    base.SetPixel(131, 0, 200);
    CMangaMipmapLoop8 mip;
    mip.Attach(&base);
    ASSERT_TRUE(mip.UpdateAll());
    EXPECT_EQ(mip.Level(1)->GetPixel(0, 0), 0);
    EXPECT_EQ(mip.Level(1)->GetPixel(65, 0), 100);

    CMangaMipmapLoop32 mip32;
    CImageTile32 base32;
    ASSERT_TRUE(base32.Resize(256, 256));
    base32.FillTile(0, 0, 0xFF102030);
    mip32.Attach(&base32);
    ASSERT_TRUE(mip32.UpdateAll());
    EXPECT_EQ(mip32.Level(1)->GetPixel(10, 10), 0xFF102030u);
    mip32.ClearLevels();
    EXPECT_EQ(mip32.Level(1)->GetPixel(10, 10), 0u);
}

TEST(MipmapTest, PlainMipmapClampsAtTheRightAndBottomEdges)
{
    CImage32 base(3, 2);
    base.Fill(0);
    base.SetPixel(0, 0, 0xFF0000FF);
    base.SetPixel(2, 0, 0x80FF0000);
    base.SetPixel(2, 1, 0xFFFFFFFF);
    CMipmap<CImage32, 7, TBpp32> mip;
    mip.Attach(&base);
    ASSERT_TRUE(mip.UpdateAll());
    CImage32& l1 = *mip.Level(1);
    ASSERT_EQ(l1.Width(), 2);
    ASSERT_EQ(l1.Height(), 1);
    EXPECT_EQ(l1.GetPixel(0, 0), 0x3F0000FFu);
    // The last column's block would leave the image: its top pixel, unaveraged.
    EXPECT_EQ(l1.GetPixel(1, 0), 0x80FF0000u);
    EXPECT_EQ(mip.Level(2)->GetPixel(0, 0), 0x3F0000FFu);

    // A cleared base gives cleared levels.
    base.ClearTransparent();
    EXPECT_EQ(GetImageRect(base), NRECT(0, 0, 3, 2));
    ASSERT_TRUE(mip.UpdateAll());
    EXPECT_EQ(l1.GetPixel(1, 0), 0u);

    CImage8 base8(1, 1);
    base8.Fill(9);
    CMipmap<CImage8, 7, TBpp8> mip8;
    mip8.Attach(&base8);
    ASSERT_TRUE(mip8.UpdateAll());
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(mip8.Level(k)->Width(), 1);
        EXPECT_EQ(mip8.Level(k)->GetPixel(0, 0), 9);
    }
}

TEST(MipmapTest, ClearLevelsEmptiesTheLevelsButKeepsBaseAndSizes)
{
    CImageTile8 base8;
    ASSERT_TRUE(base8.Resize(300, 200));
    base8.FillRect(0, 0, 300, 200, 90);
    CMangaMipmap8 mip8;
    mip8.Attach(&base8);
    ASSERT_TRUE(mip8.UpdateAll());
    ASSERT_EQ(mip8.Level(3)->GetPixel(1, 1), 90);
    mip8.ClearLevels();
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(mip8.Level(k)->GetPixel(0, 0), 0) << k;
    EXPECT_EQ(mip8.Level(1)->Width(), 150);
    EXPECT_EQ(base8.GetPixel(299, 199), 90);

    CImageTile32 base32;
    ASSERT_TRUE(base32.Resize(256, 256));
    base32.FillTile(1, 1, 0xFF102030);
    CMangaMipmap32 mip32;
    mip32.Attach(&base32);
    ASSERT_TRUE(mip32.UpdateAll());
    mip32.ClearLevels();
    EXPECT_EQ(mip32.Level(1)->GetPixel(100, 100), 0u);
    EXPECT_EQ(base32.GetPixel(200, 200), 0xFF102030u);

    // Without a base there is nothing to clear.
    CMangaMipmap8 unbound;
    unbound.ClearLevels();
    EXPECT_EQ(unbound.Level(0), nullptr);
}

TEST(MipmapTest, EightBitLevelForSizeFollowsTheSameRule)
{
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(2000, 1000));
    CMangaMipmap8 mip;
    mip.Attach(&base);
    EXPECT_EQ(mip.LevelForSize(768, 768), 1);
    EXPECT_EQ(mip.LevelForSize(1000, 500), 0);
    EXPECT_EQ(mip.LevelForSize(16, 8), 6);
    EXPECT_EQ(mip.LevelForSize(15, 8), -1);
}

TEST(MipmapTest, UpdateFromRebuildsOnlyTheDeeperLevels)
{
    CImageTile8 base;
    ASSERT_TRUE(base.Resize(512, 512));
    base.FillRect(0, 0, 512, 512, 100);
    CMangaMipmap8 mip;
    mip.Attach(&base);
    ASSERT_TRUE(mip.UpdateAll());
    // Level 2 changed by hand: UpdateFrom(2) carries it down, levels 1 and 2
    // stay as they are.
    mip.Level(2)->FillRect(0, 0, 128, 128, 200);
    ASSERT_TRUE(mip.UpdateFrom(2));
    EXPECT_EQ(mip.Level(1)->GetPixel(10, 10), 100);
    EXPECT_EQ(mip.Level(2)->GetPixel(10, 10), 200);
    EXPECT_EQ(mip.Level(3)->GetPixel(10, 10), 200);
    EXPECT_EQ(mip.Level(7)->GetPixel(0, 0), 200);
    EXPECT_FALSE(mip.UpdateFrom(7));
    EXPECT_FALSE(mip.UpdateFrom(-1));
    CMangaMipmap8 unbound;
    EXPECT_FALSE(unbound.UpdateFrom(0));
}

TEST(MipmapTest, MemorySizeCountsTheLevelsNotTheBase)
{
    CImageTile32 base;
    ASSERT_TRUE(base.Resize(256, 256));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            base.SetPixel(x, y, 0xFF000000u | uint32_t(x * 7 + y));
    CMangaMipmap32 mip;
    mip.Attach(&base);
    EXPECT_EQ(mip.MemorySize(), 0u);
    ASSERT_TRUE(mip.UpdateAll());
    // One 128 x 128 tile of pixels per level.
    EXPECT_EQ(mip.MemorySize(), 7u * 65536);

    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(256, 256));
    bits.SetPixel(1, 1, 1);
    CMangaMipmap1 mip1;
    mip1.Attach(&bits);
    ASSERT_TRUE(mip1.UpdateAll());
    EXPECT_EQ(mip1.MemorySize() % 16384u, 0u);
    EXPECT_GE(mip1.MemorySize(), 16384u);
}

} // namespace
} // namespace reru
