#include "image/ImageTile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace reru {
namespace {

template <class T>
int TileImages(const T& img)
{
    int n = 0;
    for (int r = 0; r < img.TileCountY(); ++r)
        for (int c = 0; c < img.TileCountX(); ++c)
            n += img.HasTileImage(c, r);
    return n;
}

template <class T>
int ExistingTiles(const T& img)
{
    int n = 0;
    for (int r = 0; r < img.TileCountY(); ++r)
        for (int c = 0; c < img.TileCountX(); ++c)
            n += img.IsTileExist(c, r);
    return n;
}

// Restores the allocation limit that a test lowered to provoke failures.
struct AllocLimitGuard {
    explicit AllocLimitGuard(uint64_t bytes) { SetImageAllocLimit(bytes); }
    ~AllocLimitGuard() { SetImageAllocLimit(kImageMaxBytes); }
};

TEST(ImageTile, ResizeSetsTheGridAndRowSizesOfEveryInstance)
{
    CImageTile1 t1;
    CImageTile8 t8;
    CImageTile16 t16;
    CImageTile32 t32;
    CImageTile64 t64;
    const struct {
        bool ok;
        int lineBytes, cols, rows, images;
    } got[] = {
        {t1.Resize(1000, 300), t1.LineBytes(), t1.TileCountX(), t1.TileCountY(), ExistingTiles(t1)},
        {t8.Resize(1000, 300), t8.LineBytes(), t8.TileCountX(), t8.TileCountY(), ExistingTiles(t8)},
        {t16.Resize(1000, 300), t16.LineBytes(), t16.TileCountX(), t16.TileCountY(), ExistingTiles(t16)},
        {t32.Resize(1000, 300), t32.LineBytes(), t32.TileCountX(), t32.TileCountY(), ExistingTiles(t32)},
        {t64.Resize(1000, 300), t64.LineBytes(), t64.TileCountX(), t64.TileCountY(), ExistingTiles(t64)},
    };
    const int wantLineBytes[] = {128, 1024, 2048, 4096, 8192};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(got[i].ok) << i;
        EXPECT_EQ(got[i].lineBytes, wantLineBytes[i]) << i;
        EXPECT_EQ(got[i].cols, 8) << i;
        EXPECT_EQ(got[i].rows, 3) << i;
        EXPECT_EQ(got[i].images, 0) << i;
    }
    EXPECT_EQ(t32.Width(), 1000);
    EXPECT_EQ(t32.Height(), 300);
    EXPECT_EQ(t32.TileIndex(7, 2), 23);
    EXPECT_EQ(t32.TileIndex(8, 0), -1);
    EXPECT_EQ(t32.TileIndex(-1, 0), -1);
    EXPECT_NE(t32.LineBuffer(0), nullptr);
    EXPECT_NE(t32.LineBuffer(11), nullptr);
    EXPECT_EQ(t32.LineBuffer(12), nullptr);
    EXPECT_EQ(t32.LineBuffer(-1), nullptr);
    EXPECT_NE(t32.GetLine(), nullptr);
}

TEST(ImageTile, ResizeAlwaysClears)
{
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(300, 300));
    img.SetPixel(5, 5, 0xFF112233);
    img.FillTile(2, 2, 0x80808080);
    ASSERT_EQ(ExistingTiles(img), 2);
    EXPECT_TRUE(img.Resize(300, 300));
    EXPECT_EQ(ExistingTiles(img), 0);
    EXPECT_EQ(img.GetPixel(5, 5), 0u);
    EXPECT_EQ(img.GetPixel(290, 290), 0u);
}

TEST(ImageTile, UnsizedOrBadlySizedImageHasNoTiles)
{
    CImageTile32 img;
    uint32_t fill = 7;
    EXPECT_EQ(img.Width(), 0);
    EXPECT_EQ(img.GetTile(0, 0), nullptr);
    EXPECT_EQ(img.GetTileOrFill(0, 0, fill), nullptr);
    EXPECT_EQ(fill, 0u);
    EXPECT_FALSE(img.IsTileExist(0, 0));
    EXPECT_EQ(img.AllocTile(0, 0), nullptr);
    EXPECT_FALSE(img.HasTileRow(0));
    EXPECT_EQ(img.LineBuffer(0), nullptr);
    EXPECT_EQ(img.GetPixel(0, 0), 0u);
    img.SetPixel(0, 0, 0xFFFFFFFF);
    img.BlendPixel(0, 0, 0xFFFFFFFF, 255);
    EXPECT_EQ(img.LoadLine(0, 0, 10), nullptr);
    EXPECT_FALSE(img.WriteLine(0, 0, 10));
    img.Fill(0x12345678);
    img.Compact();
    img.Clear();

    // Sizes no image can have fail cleanly and leave the image empty.
    const int bad[][2] = {{10, -1}, {-5, -5}, {2000000000, 2000000000}};
    for (auto [w, h] : bad) {
        ASSERT_TRUE(img.Resize(100, 100));
        EXPECT_FALSE(img.Resize(w, h)) << w << "x" << h;
        EXPECT_EQ(img.Width(), 0);
        EXPECT_EQ(img.TileCountX(), 0);
        EXPECT_EQ(img.GetLine(), nullptr);
        img.SetPixel(0, 0, 1);
        EXPECT_EQ(img.GetPixel(0, 0), 0u);
    }
    // A zero size is the empty image, not a failure.
    ASSERT_TRUE(img.Resize(100, 100));
    EXPECT_TRUE(img.Resize(0, 10));
    EXPECT_EQ(img.Width(), 0);
    EXPECT_EQ(img.Height(), 0);
    EXPECT_FALSE(img.WriteLine(0, 5, 10));
    EXPECT_TRUE(img.Resize(0, 0));
}

TEST(ImageTile, TileStatesFollowFillCreateCompactAndDelete)
{
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(300, 200));
    uint32_t fill = 1;
    EXPECT_EQ(img.GetTileOrFill(-1, 0, fill), nullptr);
    EXPECT_EQ(fill, 0u) << "outside the grid reports the default fill";

    img.FillTile(1, 0, 0xFF102030);
    EXPECT_TRUE(img.IsTileExist(1, 0));
    EXPECT_FALSE(img.HasTileImage(1, 0));
    CImage32* tile = img.AllocTile(1, 0);
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->Width(), 128);
    EXPECT_EQ(tile->Height(), 128);
    uint32_t v = 0;
    EXPECT_TRUE(tile->IsUniform(v));
    EXPECT_EQ(v, 0xFF102030u);
    EXPECT_EQ(img.AllocTile(1, 0), tile) << "an existing tile is returned as it is";

    // Uniform tiles go back to the fill form, the default value to empty.
    img.CompactTile(1, 0);
    EXPECT_FALSE(img.HasTileImage(1, 0));
    EXPECT_EQ(img.GetPixel(200, 100), 0xFF102030u);

    img.FillTile(2, 1, 0);
    EXPECT_FALSE(img.IsTileExist(2, 1)) << "filling with the default value leaves the tile empty";

    CImage32* drawn = img.AllocTile(0, 0);
    ASSERT_NE(drawn, nullptr);
    drawn->Fill(0);
    CImage32* marked = img.AllocTile(0, 1);
    ASSERT_NE(marked, nullptr);
    marked->Fill(0);
    marked->SetPixel(127, 71, 1);
    img.Compact();
    EXPECT_FALSE(img.IsTileExist(0, 0)) << "a tile drawn to all zero becomes empty";
    EXPECT_TRUE(img.HasTileImage(0, 1)) << "one differing pixel keeps the tile";
    EXPECT_EQ(img.GetPixel(127, 199), 1u);

    EXPECT_TRUE(img.HasTileRow(199));
    img.DeleteTile(0, 1);
    EXPECT_FALSE(img.HasTileRow(199));
    EXPECT_FALSE(img.HasTileRow(200));
    EXPECT_FALSE(img.HasTileRow(-1));

    img.Fill(0xAA000000);
    EXPECT_EQ(TileImages(img), 0);
    EXPECT_EQ(img.GetPixel(0, 0), 0xAA000000u);
    EXPECT_EQ(img.GetPixel(299, 199), 0xAA000000u);
    EXPECT_EQ(img.GetPixel(300, 0), 0u) << "outside reads 0, not the fill";
    img.Clear();
    EXPECT_EQ(img.GetPixel(299, 199), 0u);
    EXPECT_EQ(ExistingTiles(img), 0);
}

// Swapping hands over size, tiles and fills both ways without copying a
// pixel: each image keeps the other's tile memory, rows and all.
TEST(ImageTile, SwapExchangesSizesTilesAndFills)
{
    CImageTile8 a, b;
    ASSERT_TRUE(a.Resize(300, 200));
    ASSERT_TRUE(b.Resize(129, 1));
    a.SetPixel(299, 199, 77);
    a.FillTile(0, 0, 12);
    const CImage8* aTile = a.GetTile(2, 1);
    ASSERT_NE(aTile, nullptr);
    b.SetPixel(128, 0, 5);
    ASSERT_NE(b.LoadLine(0, 0, 129), nullptr);
    a.Swap(b);
    EXPECT_EQ(a.Width(), 129);
    EXPECT_EQ(a.Height(), 1);
    EXPECT_EQ(a.TileCountX(), 2);
    EXPECT_EQ(a.TileCountY(), 1);
    EXPECT_EQ(a.LineBytes(), 256);
    EXPECT_EQ(a.GetPixel(128, 0), 5);
    EXPECT_EQ(a.GetPixel(0, 0), 0);
    EXPECT_EQ(b.Width(), 300);
    EXPECT_EQ(b.Height(), 200);
    EXPECT_EQ(b.TileCountX(), 3);
    EXPECT_EQ(b.LineBytes(), 384);
    EXPECT_EQ(b.GetTile(2, 1), aTile) << "the tile moves, not a copy";
    EXPECT_EQ(b.GetPixel(299, 199), 77);
    EXPECT_EQ(b.GetPixel(5, 5), 12) << "fills move with the tiles";
    EXPECT_FALSE(b.HasTileImage(0, 0));
    // Row loops keep working on both.
    ASSERT_NE(b.LoadLine(0, 199, 300), nullptr);
    EXPECT_EQ(b.GetLine()[299], 77);
    ASSERT_NE(a.LoadLine(0, 0, 129), nullptr);
    EXPECT_EQ(a.GetLine()[128], 5);
}

// Tiles given up by one image are taken again by the next tiles made, from any image and any
// thread: a tile taken that way must hold its new fill and nothing of the picture it held before.
TEST(ImageTile, TilesMadeFromSpareOnesHoldOnlyTheirOwnFill)
{
    for (int round = 0; round < 3; ++round) {
        {
            CImageTile32 old;
            ASSERT_TRUE(old.Resize(512, 512));
            for (int y = 0; y < 512; y += 3)
                for (int x = 0; x < 512; x += 5)
                    old.SetPixel(x, y, 0xFF112233u + uint32_t(x * y));
            ASSERT_GT(TileImages(old), 0);
        } // every tile given up here
        std::vector<std::thread> workers;
        std::vector<int> stale(4, 0);
        for (int t = 0; t < 4; ++t) {
            workers.emplace_back([t, &stale] {
                CImageTile32 fresh;
                if (!fresh.Resize(256, 256))
                    return;
                const uint32_t fill = 0x80402010u + uint32_t(t);
                fresh.Fill(fill);
                // One pixel written makes each tile hold pixels; all others must read the fill.
                for (int c = 0; c < 2; ++c)
                    for (int r = 0; r < 2; ++r)
                        fresh.SetPixel(c * 128 + 7, r * 128 + 9, 0xFFFFFFFFu);
                for (int y = 0; y < 256; ++y)
                    for (int x = 0; x < 256; ++x) {
                        const bool written = x % 128 == 7 && y % 128 == 9;
                        stale[size_t(t)] += fresh.GetPixel(x, y) != (written ? 0xFFFFFFFFu : fill);
                    }
            });
        }
        for (std::thread& w : workers)
            w.join();
        for (int t = 0; t < 4; ++t)
            EXPECT_EQ(stale[size_t(t)], 0) << "round " << round << " thread " << t;
    }
}

TEST(ImageTile, ReadsNeverCreateTiles)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(400, 300));
    img.FillTile(1, 1, 9);
    uint8_t fill;
    for (int y = -1; y <= 300; y += 7)
        for (int x = -1; x <= 400; x += 13)
            (void)img.GetPixel(x, y);
    for (int r = -1; r <= 3; ++r)
        for (int c = -1; c <= 4; ++c) {
            (void)img.GetTileOrFill(c, r, fill);
            (void)img.GetTile(c, r);
            (void)img.IsTileExist(c, r);
        }
    for (int y = 0; y < 300; ++y)
        ASSERT_NE(img.LoadLine(0, y, 400), nullptr);
    for (int y = 0; y < 300; ++y)
        ASSERT_NE(img.ReadLine(img.LineBuffer(3), 0, y, 400), nullptr);
    EXPECT_EQ(TileImages(img), 0);
    EXPECT_EQ(img.ReadLine(img.LineBuffer(0), 0, 200, 400)[200], 9);
}

TEST(ImageTile, SetPixelCreatesATileOnlyForADifferentValue)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(300, 300));
    img.SetPixel(10, 10, 0);
    EXPECT_EQ(TileImages(img), 0);
    img.SetPixel(10, 10, 1);
    EXPECT_EQ(TileImages(img), 1);
    EXPECT_EQ(img.GetPixel(10, 10), 1);
    EXPECT_EQ(img.GetPixel(11, 10), 0);
    EXPECT_EQ(img.GetPixel(127, 127), 0);

    // A uniform tile written with its own value stays without pixels; another
    // value makes a tile whose other pixels keep the fill.
    img.FillTile(1, 1, 5);
    img.SetPixel(200, 200, 5);
    EXPECT_FALSE(img.HasTileImage(1, 1));
    img.SetPixel(200, 200, 6);
    ASSERT_TRUE(img.HasTileImage(1, 1));
    EXPECT_EQ(img.GetPixel(200, 200), 6);
    EXPECT_EQ(img.GetPixel(201, 200), 5);

    for (auto [x, y] : {std::pair{-1, 0}, {300, 0}, {0, -1}, {0, 300}, {-128, -128}})
        img.SetPixel(x, y, 77);
    EXPECT_EQ(TileImages(img), 2) << "writes outside change nothing";
    EXPECT_EQ(img.GetPixel(0, 0), 0);

    // 16- and 64-bit instances follow the same rule; the 64-bit one compares the whole value.
    CImageTile64 wide;
    ASSERT_TRUE(wide.Resize(200, 130));
    wide.FillTile(1, 1, 0x0001000000000000ull);
    wide.SetPixel(130, 129, 0x0001000000000000ull);
    EXPECT_EQ(TileImages(wide), 0);
    wide.SetPixel(130, 129, 0x0000000000000001ull);
    EXPECT_EQ(TileImages(wide), 1);
    EXPECT_EQ(wide.GetPixel(130, 129), 1u);
    EXPECT_EQ(wide.GetPixel(131, 129), 0x0001000000000000ull);

    CImageTile16 deep;
    ASSERT_TRUE(deep.Resize(10, 10));
    deep.SetPixel(9, 9, 65535);
    EXPECT_EQ(deep.GetPixel(9, 9), 65535);
    EXPECT_EQ(deep.GetPixel(8, 9), 0);
}

TEST(ImageTile, OneBitTilesKeepBitsAndReadFillsAsWholeBytes)
{
    CImageTile1 img;
    ASSERT_TRUE(img.Resize(256, 128));
    img.SetPixel(3, 4, 0xFE);
    EXPECT_EQ(TileImages(img), 0) << "only bit 0 counts: 0xFE writes a clear pixel";
    img.SetPixel(3, 4, 1);
    EXPECT_EQ(TileImages(img), 1);
    EXPECT_EQ(img.GetPixel(3, 4), 1);
    EXPECT_EQ(img.GetPixel(4, 4), 0);

    img.FillTile(1, 0, 1);
    EXPECT_EQ(img.GetPixel(200, 5), 1);
    const uint8_t* row = img.LoadLine(0, 4, 256);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[0], 0x08);
    EXPECT_EQ(row[16], 0xFF);
    EXPECT_EQ(row[31], 0xFF);

    // A tile set everywhere compacts back to the fill form.
    CImage1* tile = img.AllocTile(0, 0);
    ASSERT_NE(tile, nullptr);
    tile->Fill(1);
    img.CompactTile(0, 0);
    EXPECT_FALSE(img.HasTileImage(0, 0));
    EXPECT_EQ(img.GetPixel(0, 0), 1);
}

TEST(ImageTile, BlendPixelFollowsTheUniformRule)
{
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(256, 256));
    img.FillTile(0, 0, 0x80FF0000);
    // Blending the fill colour onto itself would change it at half alpha, but
    // the tile stays without pixels.
    img.BlendPixel(1, 1, 0x80FF0000, 128);
    EXPECT_EQ(TileImages(img), 0);
    EXPECT_EQ(img.GetPixel(1, 1), 0x80FF0000u);

    // Onto transparent: the colour with its alpha scaled by opacity + 1.
    img.BlendPixel(200, 1, 0xC0102030, 127);
    EXPECT_EQ(img.GetPixel(200, 1), (((0xC0u * 128) >> 8) << 24 | 0x102030u));
    // Opaque colour at full opacity replaces the pixel.
    img.BlendPixel(201, 1, 0xFF405060, 255);
    EXPECT_EQ(img.GetPixel(201, 1), 0xFF405060u);
    // Onto an opaque pixel: the opaque blend, alpha kept.
    img.BlendPixel(201, 1, 0xFF000000, 51);
    uint8_t want[4] = {0x60, 0x50, 0x40, 0xFF};
    const uint8_t black[4] = {0, 0, 0, 0xFF};
    BlendNormal(want, black, 51);
    const uint32_t w = want[0] | want[1] << 8 | want[2] << 16 | uint32_t(want[3]) << 24;
    EXPECT_EQ(img.GetPixel(201, 1), w);
    // Onto a half-transparent pixel: the composite over alpha.
    uint8_t want2[4] = {0x00, 0x00, 0xFF, 0x80};
    const uint8_t blue[4] = {0xFF, 0, 0, 0x80};
    BlendNormalAlpha(want2, blue, 200);
    img.BlendPixel(5, 5, 0x800000FF, 200);
    EXPECT_EQ(img.GetPixel(5, 5), want2[0] | want2[1] << 8 | want2[2] << 16 | uint32_t(want2[3]) << 24);

    CImageTile64 wide;
    ASSERT_TRUE(wide.Resize(130, 130));
    const uint64_t green = 0xFFFF00000000FFFFull & 0xFFFF0000FFFF0000ull;
    wide.BlendPixel(129, 129, green, 65535);
    EXPECT_EQ(wide.GetPixel(129, 129), green);
    wide.BlendPixel(0, 0, green, 32768);
    EXPECT_EQ(wide.GetPixel(0, 0) >> 48, Div65535(32768ull * 65535)) << "alpha scaled by opacity onto transparent";
    wide.FillTile(0, 1, green);
    wide.BlendPixel(0, 129, green, 1);
    EXPECT_FALSE(wide.HasTileImage(0, 1));
}

TEST(ImageTile, ReadLineClipsTheSpan)
{
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(300, 10));
    for (int x = 0; x < 300; ++x)
        img.SetPixel(x, 3, 0xFF000000u | uint32_t(x));
    uint32_t* buf = img.LineBuffer(2);
    std::fill(buf, buf + 384, 0xDEADBEEFu);
    ASSERT_EQ(img.ReadLine(buf, -10, 3, 20), buf);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(buf[x], 0xFF000000u | uint32_t(x));
    EXPECT_EQ(buf[200], 0xDEADBEEFu) << "columns outside the span are not touched";
    EXPECT_EQ(img.ReadLine(buf, -30, 3, 20), nullptr);
    EXPECT_EQ(img.ReadLine(buf, 0, -1, 20), nullptr);
    EXPECT_EQ(img.ReadLine(buf, 0, 10, 20), nullptr);
    EXPECT_EQ(img.ReadLine(nullptr, 0, 3, 20), nullptr);
    // A span running past the width is cut to it and reads the last column.
    ASSERT_EQ(img.ReadLine(buf, 250, 3, 1000), buf);
    EXPECT_EQ(buf[299], 0xFF000000u | 299u);
}

TEST(ImageTile, WriteLineCreatesTilesOnlyForContent)
{
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(400, 300));
    uint8_t* row = img.LoadLine(0, 0, 400);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(img.WriteLine(0, 0, 400)) << "zeros over empty tiles write nothing";
    EXPECT_EQ(TileImages(img), 0);

    // Over a uniform tile a zero row must be written, or it would read as the fill.
    img.FillTile(1, 0, 5);
    row = img.LoadLine(0, 7, 400);
    std::fill(row + 128, row + 256, uint8_t(0));
    EXPECT_TRUE(img.WriteLine(128, 7, 128));
    EXPECT_TRUE(img.HasTileImage(1, 0));
    EXPECT_EQ(img.GetPixel(130, 7), 0);
    EXPECT_EQ(img.GetPixel(130, 8), 5);

    // Content lands only in the segments that hold it.
    row = img.LoadLine(0, 260, 400);
    row[390] = 42;
    EXPECT_TRUE(img.WriteLine(0, 260, 400));
    EXPECT_EQ(img.GetPixel(390, 260), 42);
    EXPECT_FALSE(img.HasTileImage(0, 2));
    EXPECT_TRUE(img.HasTileImage(3, 2));
    EXPECT_EQ(TileImages(img), 2);

    // A row outside the image is refused instead of landing in tile row 0.
    row = img.GetLine();
    std::fill(row, row + 512, uint8_t(99));
    EXPECT_FALSE(img.WriteLine(0, -5, 400));
    EXPECT_FALSE(img.WriteLine(0, 300, 400));
    EXPECT_FALSE(img.WriteLineFrom(nullptr, 0, 5, 400));
    EXPECT_EQ(img.GetPixel(0, 0), 0);
    EXPECT_EQ(img.GetPixel(10, 123), 0);
    EXPECT_EQ(TileImages(img), 2);
}

TEST(ImageTile, RowRoundTripOnWideInstances)
{
    CImageTile64 img;
    ASSERT_TRUE(img.Resize(500, 140));
    uint64_t* row = img.LoadLine(100, 135, 300);
    ASSERT_NE(row, nullptr);
    for (int x = 100; x < 400; ++x)
        row[x] = 0xFFFF000000000000ull | uint64_t(x);
    EXPECT_TRUE(img.WriteLine(100, 135, 300));
    for (int x = 0; x < 500; ++x)
        ASSERT_EQ(img.GetPixel(x, 135), (x >= 100 && x < 400) ? (0xFFFF000000000000ull | uint64_t(x)) : 0u) << x;
    EXPECT_FALSE(img.HasTileImage(0, 0));
    EXPECT_EQ(TileImages(img), 4) << "only tile row 1 gets tiles";

    CImageTile16 deep;
    ASSERT_TRUE(deep.Resize(129, 1));
    uint16_t* r16 = deep.LoadLine(0, 0, 129);
    r16[128] = 700;
    EXPECT_TRUE(deep.WriteLine(0, 0, 129));
    EXPECT_EQ(deep.GetPixel(128, 0), 700);
    EXPECT_FALSE(deep.HasTileImage(0, 0));
}

TEST(ImageTile, FailedTileCreationDropsTheWrite)
{
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(256, 256));
    img.FillTile(1, 1, 0xFF00FF00);
    {
        AllocLimitGuard guard(32 * 1024); // rows fit, a 64 KiB tile does not
        EXPECT_EQ(img.AllocTile(1, 1), nullptr);
        img.SetPixel(200, 200, 0xFFFFFFFF);
        uint32_t* row = img.LoadLine(0, 200, 256);
        ASSERT_NE(row, nullptr);
        row[10] = 0xFF123456;
        EXPECT_FALSE(img.WriteLine(0, 200, 256));
    }
    EXPECT_FALSE(img.HasTileImage(1, 1));
    EXPECT_EQ(img.GetPixel(200, 200), 0xFF00FF00u) << "the tile keeps its state";
    EXPECT_EQ(img.GetPixel(10, 200), 0u);

    {
        AllocLimitGuard guard(1024); // not even the row buffers
        EXPECT_FALSE(img.Resize(1000, 1000));
    }
    EXPECT_EQ(img.Width(), 0);
    EXPECT_EQ(img.GetLine(), nullptr);
    EXPECT_TRUE(img.Resize(1000, 1000)) << "usable again once memory is there";
}

TEST(ImageTile, RowBuffersAreMadeOnFirstUseAndZeroed)
{
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(1000, 300));
    img.SetPixel(3, 3, 0xFF010203u);
    {
        // A resized image holds no row yet: with no memory for one, the row
        // loops refuse cleanly and leave the pixels as they were.
        AllocLimitGuard guard(16);
        EXPECT_EQ(img.LineBuffer(0), nullptr);
        EXPECT_EQ(img.GetLine(), nullptr);
        EXPECT_EQ(img.LoadLine(0, 3, 100), nullptr);
        EXPECT_FALSE(img.WriteLine(0, 3, 100));
        img.FillRect(0, 0, 100, 100, 0xFF00FF00u);
        EXPECT_EQ(img.GetPixel(3, 3), 0xFF010203u);
        EXPECT_EQ(img.GetPixel(50, 50), 0u);
    }
    // Once memory is there every slot gets its own zeroed row, from any thread.
    std::vector<uint32_t*> rows(CImageTile32::kWorkerRows);
    std::vector<std::thread> workers;
    for (int slot = 0; slot < CImageTile32::kWorkerRows; ++slot)
        workers.emplace_back([&, slot] { rows[size_t(slot)] = img.LineBuffer(slot); });
    for (auto& t : workers)
        t.join();
    const int n = img.LineBytes() / 4;
    for (int slot = 0; slot < CImageTile32::kWorkerRows; ++slot) {
        ASSERT_NE(rows[size_t(slot)], nullptr) << slot;
        EXPECT_EQ(img.LineBuffer(slot), rows[size_t(slot)]) << "made once";
        EXPECT_EQ(std::count(rows[size_t(slot)], rows[size_t(slot)] + n, 0u), n) << slot;
        for (int other = 0; other < slot; ++other)
            EXPECT_NE(rows[size_t(other)], rows[size_t(slot)]);
    }
    uint32_t* shared = img.GetLine();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(std::count(shared, shared + n, 0u), n);
    EXPECT_TRUE(img.FillRect(0, 0, 100, 100, 0xFF00FF00u));
    EXPECT_EQ(img.GetPixel(50, 50), 0xFF00FF00u);

    // A new size drops the old rows; the new ones have the new width.
    ASSERT_TRUE(img.Resize(2000, 10));
    uint32_t* wide = img.LineBuffer(5);
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(img.LineBytes(), 16 * 512);
    EXPECT_EQ(std::count(wide, wide + img.LineBytes() / 4, 0u), img.LineBytes() / 4);
}

// A tile image written whole and put in replaces the tile, whatever it held; outside the grid it
// is given up. The places of a grid are put from several threads at once.
TEST(ImageTile, TileImagesWrittenWholeArePutInPlace)
{
    CImageTile8 image;
    ASSERT_TRUE(image.Resize(300, 300));
    image.FillTile(1, 1, 9);
    image.SetPixel(5, 5, 3);
    std::vector<std::thread> workers;
    for (int r = 0; r < 3; ++r)
        workers.emplace_back([&image, r] {
            for (int c = 0; c < 3; ++c) {
                CImage8* tile = CImageTile8::NewTileImage();
                ASSERT_NE(tile, nullptr);
                for (int y = 0; y < 128; ++y)
                    for (int x = 0; x < 128; ++x)
                        tile->SetPixel(x, y, uint8_t(10 * r + c + x % 2));
                image.PutTile(c, r, tile);
            }
        });
    for (std::thread& w : workers)
        w.join();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(image.GetPixel(c * 128, r * 128), 10 * r + c) << c << "," << r;
            EXPECT_EQ(image.GetPixel(c * 128 + 1, r * 128 + 5), 10 * r + c + 1) << c << "," << r;
        }
    CImage8* outside = CImageTile8::NewTileImage();
    image.PutTile(3, 0, outside);
    image.PutTile(-1, 0, CImageTile8::NewTileImage());
    EXPECT_EQ(image.TileCountX(), 3);
}

// While a reserve lives, the tiles of a large picture given up are all kept and taken again by the
// next picture; when it ends, the spares beyond the usual 512 are freed.
TEST(ImageTile, AReserveKeepsTheTilesOfALargePictureForTheNext)
{
    constexpr int kTiles = 1500;
    auto paint = [](CImageTile32& picture) {
        ASSERT_TRUE(picture.Resize(128 * kTiles, 128));
        for (int c = 0; c < kTiles; ++c)
            picture.SetPixel(c * 128, 0, 0xFF000001u);
    };
    {
        const CSpareTileReserve reserve(uint64_t(kTiles) * 65536);
        {
            CImageTile32 first;
            paint(first);
        }
        EXPECT_GE(SpareTileCount<CImage32>(), size_t(kTiles));
        const size_t kept = SpareTileCount<CImage32>();
        CImageTile32 next;
        paint(next);
        EXPECT_EQ(SpareTileCount<CImage32>(), kept - kTiles);
    }
    EXPECT_LE(SpareTileCount<CImage32>(), 512u);
    {
        CImageTile32 unreserved;
        paint(unreserved);
    }
    EXPECT_EQ(SpareTileCount<CImage32>(), 512u);
}

} // namespace
} // namespace reru

TEST(ImageTile, CompactTileKeepsATileThatDiffersOnlyInOnePixelsAlpha)
{
    reru::CImageTile32 img;
    ASSERT_TRUE(img.Resize(256, 128));
    img.FillRect(0, 0, 256, 128, 0xFF204060);
    ASSERT_NE(img.AllocTile(0, 0), nullptr);
    ASSERT_NE(img.AllocTile(1, 0), nullptr);
    img.SetPixel(70, 90, 0xFE204060);
    img.CompactTile(0, 0);
    img.CompactTile(1, 0);
    EXPECT_TRUE(img.HasTileImage(0, 0));
    EXPECT_EQ(img.GetPixel(70, 90), 0xFE204060u);
    EXPECT_FALSE(img.HasTileImage(1, 0));
    EXPECT_EQ(img.GetPixel(200, 90), 0xFF204060u);
}
