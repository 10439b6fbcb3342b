// The region finders: the difference tests, the scanline fills over every
// kind of reference, clips, limits and bad seeds, the row cache, barrier
// masks and the gap-closing fill.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

#include "edit/FloodFill.h"
#include "edit/GapClosing.h"
#include "image/BltRect.h"
#include "image/ImageBase.h"
#include "tests/edit/EditTestSupport.h"
#include "tests/edit/FillTestSupport.h"

using namespace reru;

namespace {

constexpr int kW = 200, kH = 150;
// The outline every fill test draws: 2 pixels thick, inside 56 x 36.
constexpr int kBoxX = 20, kBoxY = 20, kBoxW = 60, kBoxH = 40;
constexpr int kInside = (kBoxW - 4) * (kBoxH - 4);

} // namespace

TEST(FloodFill, DifferenceTestsFollowTheTolerance)
{
    struct Case {
        uint32_t a, b;
        int tolerance;
        bool differs;
    };
    const Case cases[] = {
        {0xFF102030, 0xFF102030, 0, false},
        {0xFF102030, 0xFF102031, 0, true},  // 0 and 1 both ask for the exact colour
        {0xFF102030, 0xFF102031, 1, true},
        {0xFF102030, 0xFF102031, 2, false},
        {0x00000000, 0xFFFFFFFF, 254, true}, // alpha differs by 255
        {0x00000000, 0xFFFFFFFF, 255, false}, // transparent reads as white
        {0x00FF0000, 0xFFFFFFFF, 255, false}, // any colour at alpha 0 too
        {0xFF000000, 0xFFFFFFFF, 254, true},  // 765 > 762
        {0xFF000000, 0xFFFFFFFF, 255, false},
        {0x80FF0000, 0x90FF0000, 15, true},   // alphas 16 apart
        {0x80FF0000, 0x88FF0000, 10, false},  // close alphas, close on white
        {0x80FF0000, 0x80000000, 10, true},   // close alphas, far on white
        {0xFF102030, 0xFF1A2A3A, 10, false},  // 30 = 3 x 10
        {0xFF102030, 0xFF1A2A3B, 10, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorDiffers(c.a, c.b, c.tolerance), c.differs) << std::hex << c.a << " " << c.b << std::dec << " "
                                                                  << c.tolerance;
        // The differs-from-reference draw mode applies the same test.
        CImage32 row(1, 1);
        row.SetPixel(0, 0, c.a);
        et::SizedMask out(1, 1);
        TDrawMode8 m;
        m.mode = 37;
        m.refColor = c.b;
        m.tolerance = c.tolerance;
        BltRect<CImageTile8, CImage32>(m, out, 0, 0, row, 0, 0, 1, 1);
        EXPECT_EQ(out.GetPixel(0, 0), c.differs ? 255 : 0);
    }
    EXPECT_FALSE(ValueDiffers8(100, 101, 1));
    EXPECT_TRUE(ValueDiffers8(100, 102, 1));
    EXPECT_TRUE(ValueDiffers8(100, 101, 0));
    EXPECT_FALSE(ValueDiffers8(7, 7, 0));
    EXPECT_FALSE(ValueDiffers8(0, 255, 255));
    EXPECT_TRUE(ValueDiffers1(0, 1));
    EXPECT_FALSE(ValueDiffers1(1, 1));
}

TEST(FloodFill, EveryReferenceFindsTheInsideOfAnOutline)
{
    et::SizedMask grey(kW, kH);
    et::Outline(grey, kBoxX, kBoxY, kBoxW, kBoxH, 2, uint8_t(255));
    CImageTile32 colour;
    ASSERT_TRUE(colour.Resize(kW, kH));
    et::Outline(colour, kBoxX, kBoxY, kBoxW, kBoxH, 2, 0xFF000000u);
    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(kW, kH));
    et::Outline(bits, kBoxX, kBoxY, kBoxW, kBoxH, 2, uint8_t(1));
    et::EditFixture doc(kW, kH);
    et::Outline(doc.AddLayer(CMangaLayer::k32bpp)->GetTile32(), kBoxX, kBoxY, kBoxW, kBoxH, 2, 0xFF000000u);

    for (const auto& [x, y, count] : {std::tuple{50, 40, kInside},
                                      std::tuple{5, 5, kW * kH - kInside - (kBoxW * kBoxH - kInside)},
                                      std::tuple{kBoxX, kBoxY + 7, kBoxW * kBoxH - kInside}}) {
        et::SizedMask expected(kW, kH);
        ASSERT_TRUE(FloodFill8(grey, expected, x, y, 255, 1, nullptr));
        EXPECT_EQ(et::CountAtLeast(expected, 255), count) << x << "," << y;

        et::SizedMask m32(kW, kH);
        et::SizedMask m1(kW, kH);
        et::SizedMask wrapped(kW, kH);
        et::SizedMask merged(kW, kH);
        EXPECT_TRUE(FloodFill32(colour, m32, x, y, 255, 1, nullptr));
        EXPECT_TRUE(FloodFill1(bits, m1, x, y, 255, 1, nullptr));
        CBucketFastWrapper<CImageTile8> rows(grey);
        EXPECT_TRUE(FloodFillWrapped8(rows, wrapped, x, y, 255, 1, nullptr, 0));
        EXPECT_TRUE(FloodFillMerged(&doc.engine, merged, x, y, 255, 1, false, nullptr, 0));
        EXPECT_EQ(et::MaskPixels(m32), et::MaskPixels(expected));
        EXPECT_EQ(et::MaskPixels(m1), et::MaskPixels(expected));
        EXPECT_EQ(et::MaskPixels(wrapped), et::MaskPixels(expected));
        EXPECT_EQ(et::MaskPixels(merged), et::MaskPixels(expected));
    }
}

TEST(FloodFill, ClipsLimitsAndBadSeedsBoundTheFill)
{
    // One value everywhere: the fill takes what it may.
    et::SizedMask flat(kW, kH);

    // A clip keeps every span inside its columns and rows.
    et::SizedMask m(kW, kH);
    const NRECT clip(30, 40, 50, 20);
    ASSERT_TRUE(FloodFill8(flat, m, 35, 45, 255, 1, &clip));
    EXPECT_EQ(et::CountAtLeast(m, 255), 50 * 20);
    EXPECT_EQ(m.ContentBounds(), clip);
    // A seed outside the clip fills nothing.
    et::SizedMask outside(kW, kH);
    EXPECT_TRUE(FloodFill8(flat, outside, 10, 10, 255, 1, &clip));
    EXPECT_FALSE(outside.HasContent());

    // Seeds outside the reference, a mask of another size and the value 0
    // are refused with nothing done.
    for (const auto& [x, y] : {std::pair{-1, 5}, std::pair{5, -1}, std::pair{kW, 5}, std::pair{5, kH}}) {
        et::SizedMask none(kW, kH);
        EXPECT_FALSE(FloodFill8(flat, none, x, y, 255, 1, nullptr));
        EXPECT_FALSE(none.HasContent());
    }
    et::SizedMask small(kW - 1, kH);
    EXPECT_FALSE(FloodFill8(flat, small, 5, 5, 255, 1, nullptr));
    EXPECT_FALSE(small.HasContent());
    et::SizedMask zero(kW, kH);
    EXPECT_FALSE(FloodFill8(flat, zero, 5, 5, 0, 1, nullptr));

    // Tolerance is measured from the seed's value and clamped to 0 .. 255.
    et::SizedMask ramp(kW, kH);
    for (int x = 0; x < kW; ++x)
        ramp.FillRect(x, 0, 1, kH, uint8_t(x));
    for (const auto& [tolerance, columns] : {std::pair{1, 3}, std::pair{0, 1}, std::pair{-5, 1}, std::pair{20, 41},
                                             std::pair{255, kW}, std::pair{1000, kW}}) {
        et::SizedMask r(kW, kH);
        ASSERT_TRUE(FloodFill8(ramp, r, 100, 70, 255, tolerance, nullptr));
        EXPECT_EQ(et::CountAtLeast(r, 255), columns * kH) << tolerance;
    }

    // The area limit gives up once the filled spans' bounds reach it; what
    // was filled stays.
    et::EditFixture doc(kW, kH);
    doc.AddLayer(CMangaLayer::k32bpp);
    et::SizedMask limited(kW, kH);
    EXPECT_FALSE(FloodFillMerged(&doc.engine, limited, 100, 70, 255, 1, false, nullptr, kW * 10));
    EXPECT_GE(et::CountAtLeast(limited, 255), kW * 10);
    EXPECT_LT(et::CountAtLeast(limited, 255), kW * kH);
    et::SizedMask unlimited(kW, kH);
    EXPECT_TRUE(FloodFillMerged(&doc.engine, unlimited, 100, 70, 255, 1, false, nullptr, kW * kH + 1));
    EXPECT_EQ(et::CountAtLeast(unlimited, 255), kW * kH);
}

TEST(FloodFill, MergedFillsReadTheSelectionOnlyWhenAsked)
{
    et::EditFixture doc(kW, kH);
    doc.AddLayer(CMangaLayer::k32bpp)->GetTile32().Fill(0xFF808080);
    // Without any selection the colours read as they are.
    et::SizedMask plain(kW, kH);
    EXPECT_TRUE(FloodFillMerged(&doc.engine, plain, 10, 10, 255, 1, true, nullptr, 0));
    EXPECT_EQ(et::CountAtLeast(plain, 255), kW * kH);
    // With a selection the region stops at its edge.
    doc.Selection().FillRect(50, 50, 40, 30, 255);
    et::SizedMask inside(kW, kH);
    EXPECT_TRUE(FloodFillMerged(&doc.engine, inside, 60, 60, 255, 1, true, nullptr, 0));
    EXPECT_EQ(et::CountAtLeast(inside, 255), 40 * 30);
    et::SizedMask across(kW, kH);
    EXPECT_TRUE(FloodFillMerged(&doc.engine, across, 60, 60, 255, 1, false, nullptr, 0));
    EXPECT_EQ(et::CountAtLeast(across, 255), kW * kH);
}

TEST(FloodFill, TheSeedListStaysWithinTheFilledPixels)
{
    // Every other row full, the rows between them a checkerboard: every
    // filled span opens a run on each side at every second pixel.
    const int side = 512;
    et::SizedMask comb(side, side);
    for (int y = 1; y < side; y += 2)
        for (int x = y % 4 == 1 ? 0 : 1; x < side; x += 2)
            comb.SetPixel(x, y, 255);
    et::SizedMask m(side, side);
    TFloodFillStats stats;
    ASSERT_TRUE(FloodFill8(comb, m, 0, 0, 255, 1, nullptr, &stats));
    const int filled = et::CountAtLeast(m, 255);
    EXPECT_EQ(filled, side * side * 3 / 4);
    EXPECT_GT(stats.seeds, size_t(side));
    EXPECT_LE(stats.seeds, size_t(filled));
}

// The tile fills against the plain pixel-by-pixel fills they replace: the
// same result and every mask pixel equal, for every reference, on shapes
// that wind (a spiral of one-pixel walls), that only touch at corners
// (diagonal lines, which 4-connected fills do not cross), that sit on tile
// seams with one-pixel openings, random noise, and a ramp read with a wide
// tolerance, with and without a clip across tile borders.
namespace {

enum class EFillShape { Spiral, Diagonals, Seams, Noise, Ramp };

void DrawFillShape(et::SizedMask& g, EFillShape shape)
{
    const int w = g.Width(), h = g.Height();
    switch (shape) {
    case EFillShape::Spiral: {
        // Walls every third pixel, each ring opening into the next.
        for (int k = 0; 3 * k < std::min(w, h) / 2; ++k) {
            const int x0 = 3 * k, y0 = 3 * k, x1 = w - 1 - 3 * k, y1 = h - 1 - 3 * k;
            if (x0 > x1 || y0 > y1)
                break;
            g.FillRect(x0, y0, x1 - x0 + 1, 1, 255);
            g.FillRect(x1, y0, 1, y1 - y0 + 1, 255);
            g.FillRect(x0, y1, x1 - x0 + 1, 1, 255);
            g.FillRect(x0, y0 + 3, 1, std::max(0, y1 - y0 - 2), 255);
            g.SetPixel(x0 + 1, y0 + 3, 255);
            g.SetPixel(x0, y0 + 1, 0);
            g.SetPixel(x0, y0 + 2, 0);
        }
        break;
    }
    case EFillShape::Diagonals:
        for (int d = -h; d < w; d += 9)
            for (int t = 0; t < std::max(w, h); ++t) {
                g.SetPixel(d + t, t, 255);
                g.SetPixel(d + 4 + t, h - 1 - t, 255);
            }
        break;
    case EFillShape::Seams:
        for (int k = 127; k < std::max(w, h); k += 128) {
            g.FillRect(k, 0, 2, h, 255);
            g.FillRect(0, k, w, 2, 255);
            g.FillRect(k, 127, 2, 1, 0); // openings of one pixel on the seams
            g.FillRect(k, k + 1, 1, 1, 0);
            g.FillRect(60, k, 1, 2, 0);
        }
        g.FillRect(0, 0, w, 1, 255);
        g.FillRect(w - 1, 0, 1, h, 255);
        break;
    case EFillShape::Noise: {
        uint32_t state = 77;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                state = state * 22695477u + 1u;
                if ((state >> 16) % 100 < 40)
                    g.SetPixel(x, y, 255);
            }
        break;
    }
    case EFillShape::Ramp: {
        uint32_t state = 5;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                state = state * 22695477u + 1u;
                g.SetPixel(x, y, uint8_t((x + y) / 3 + (state >> 16) % 9));
            }
        break;
    }
    }
}

uint32_t ColourOf(uint8_t v) { return 0xFF000000u | uint32_t(v) << 16 | uint32_t(255 - v) << 8 | uint32_t(v / 2); }

} // namespace

TEST(FloodFill, TheTileFillsGiveTheBytesOfThePlainFills)
{
    const EFillShape shapes[] = {EFillShape::Spiral, EFillShape::Diagonals, EFillShape::Seams, EFillShape::Noise,
                                 EFillShape::Ramp};
    struct Size {
        int w, h;
    };
    const NRECT acrossTiles(100, 90, 160, 120);
    for (const Size size : {Size{300, 270}, Size{1, 1}, Size{129, 3}, Size{2, 200}})
        for (EFillShape shape : shapes) {
            et::SizedMask grey(size.w, size.h);
            DrawFillShape(grey, shape);
            CImageTile32 colour;
            CImageTile1 bits;
            ASSERT_TRUE(colour.Resize(size.w, size.h));
            ASSERT_TRUE(bits.Resize(size.w, size.h));
            for (int y = 0; y < size.h; ++y)
                for (int x = 0; x < size.w; ++x) {
                    colour.SetPixel(x, y, ColourOf(grey.GetPixel(x, y)));
                    bits.SetPixel(x, y, grey.GetPixel(x, y) >= 128);
                }
            colour.Compact();
            bits.Compact();
            grey.Compact();
            const std::pair<int, int> seeds[] = {{0, 0}, {size.w / 2, size.h / 2}, {size.w - 1, size.h - 1},
                                                 {std::min(size.w - 1, 128), std::min(size.h - 1, 130)},
                                                 {std::min(size.w - 1, 150), std::min(size.h - 1, 100)}};
            for (const auto& [x, y] : seeds)
                for (int tolerance : {1, 20})
                    for (const NRECT* clip : {static_cast<const NRECT*>(nullptr), &acrossTiles}) {
                        const std::string what = "shape " + std::to_string(int(shape)) + " " + std::to_string(size.w) +
                                                 "x" + std::to_string(size.h) + " seed " + std::to_string(x) + "," +
                                                 std::to_string(y) + " tolerance " + std::to_string(tolerance) +
                                                 (clip ? " clipped" : "");
                        et::SizedMask want8(size.w, size.h), got8(size.w, size.h);
                        const bool plain8 = FloodFillPlain8(grey, want8, x, y, 200, tolerance, clip);
                        EXPECT_EQ(FloodFill8(grey, got8, x, y, 200, tolerance, clip), plain8) << what;
                        EXPECT_EQ(et::MaskPixels(got8), et::MaskPixels(want8)) << "8 bit " << what;

                        et::SizedMask wrapped(size.w, size.h);
                        CBucketFastWrapper<CImageTile8> rows(grey);
                        EXPECT_EQ(FloodFillWrapped8(rows, wrapped, x, y, 200, tolerance, clip, 0), plain8) << what;
                        EXPECT_EQ(et::MaskPixels(wrapped), et::MaskPixels(want8)) << "rows " << what;

                        et::SizedMask want32(size.w, size.h), got32(size.w, size.h);
                        const bool plain32 = FloodFillPlain32(colour, want32, x, y, 200, tolerance, clip);
                        EXPECT_EQ(FloodFill32(colour, got32, x, y, 200, tolerance, clip), plain32) << what;
                        EXPECT_EQ(et::MaskPixels(got32), et::MaskPixels(want32)) << "32 bit " << what;

                        et::SizedMask want1(size.w, size.h), got1(size.w, size.h);
                        const bool plain1 = FloodFillPlain1(bits, want1, x, y, 200, tolerance, clip);
                        EXPECT_EQ(FloodFill1(bits, got1, x, y, 200, tolerance, clip), plain1) << what;
                        EXPECT_EQ(et::MaskPixels(got1), et::MaskPixels(want1)) << "1 bit " << what;
                    }
        }
}

// The merged picture read by tiles gives what the plain fill reads by rows:
// two layers (one moved, at half opacity), the selection pushing colours or
// not, a clip and an area limit (which both give up alike).
TEST(FloodFill, TheMergedTileFillGivesTheBytesOfThePlainFill)
{
    constexpr int w = 300, h = 270;
    et::EditFixture doc(w, h);
    et::SizedMask grey(w, h);
    DrawFillShape(grey, EFillShape::Spiral);
    CImageTile32& bottom = doc.AddLayer(CMangaLayer::k32bpp)->GetTile32();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (grey.GetPixel(x, y))
                bottom.SetPixel(x, y, 0xFF000000u);
    CMangaLayer* top = doc.AddLayer(CMangaLayer::k8bpp);
    top->SetSize(120, 100);
    top->SetOffset(90, 110);
    top->SetAlpha(128);
    et::Outline(top->GetTile8(), 5, 5, 100, 80, 2, uint8_t(255), 4);
    doc.Selection().FillRect(40, 30, 200, 150, 255);
    doc.Selection().FillRect(120, 60, 30, 30, 128);
    const NRECT clip(20, 100, 250, 150);
    for (const auto& [x, y] : {std::pair{1, 1}, std::pair{150, 135}, std::pair{100, 120}, std::pair{299, 269}})
        for (bool withSelection : {false, true})
            for (int tolerance : {1, 40})
                for (const NRECT* c : {static_cast<const NRECT*>(nullptr), &clip})
                    for (int64_t limit : {int64_t(0), int64_t(5000)}) {
                        const std::string what = std::to_string(x) + "," + std::to_string(y) + " selection " +
                                                 std::to_string(withSelection) + " tolerance " +
                                                 std::to_string(tolerance) + (c ? " clipped" : "") + " limit " +
                                                 std::to_string(limit);
                        et::SizedMask want(w, h), got(w, h);
                        const bool plain =
                            FloodFillMergedPlain(&doc.engine, want, x, y, 255, tolerance, withSelection, c, limit);
                        EXPECT_EQ(FloodFillMerged(&doc.engine, got, x, y, 255, tolerance, withSelection, c, limit),
                                  plain)
                            << what;
                        if (limit == 0) {
                            EXPECT_EQ(et::MaskPixels(got), et::MaskPixels(want)) << what;
                        }
                    }
}

TEST(FloodFill, TheRowCacheReadsRowsAndZerosWhenMemoryRunsShort)
{
    et::SizedMask image(300, 140);
    image.FillRect(0, 70, 300, 3, 9);
    image.SetPixel(299, 139, 4);
    CBucketFastWrapper<CImageTile8> rows(image);
    EXPECT_EQ(rows.Row(-1), nullptr);
    EXPECT_EQ(rows.Row(140), nullptr);
    ASSERT_NE(rows.Row(71), nullptr);
    EXPECT_EQ(rows.Row(71)[150], 9);
    EXPECT_EQ(rows.Row(139)[299], 4);
    EXPECT_EQ(rows.Row(0)[5], 0);
    rows.ReleaseRows();
    EXPECT_EQ(rows.Row(72)[0], 9);

    // Rows that cannot be had read as zeros, and a fill over them ends. The
    // mask's own memory is had before memory runs short.
    const uint64_t limit = ImageAllocLimit();
    et::SizedMask m(300, 140);
    m.GetLine();
    for (int r = 0; r < m.TileCountY(); ++r)
        for (int c = 0; c < m.TileCountX(); ++c)
            m.AllocTile(c, r);
    rows.ReleaseRows();
    SetImageAllocLimit(16);
    const uint8_t* row = rows.Row(71);
    const bool filled = FloodFillWrapped8(rows, m, 10, 71, 255, 1, nullptr, 0);
    SetImageAllocLimit(limit);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[150], 0);
    EXPECT_TRUE(filled);
    EXPECT_EQ(et::CountAtLeast(m, 255), 300 * 140);

    // A mask that cannot take the region ends the fill instead of looping.
    et::SizedMask starved(300, 140);
    SetImageAllocLimit(16);
    const bool starvedFilled = FloodFill8(image, starved, 10, 10, 255, 1, nullptr);
    SetImageAllocLimit(limit);
    EXPECT_FALSE(starvedFilled);
}

TEST(Barrier, TilesAndPixelsAreTestedAgainstTheSeedValue)
{
    et::SizedMask grey(300, 200);
    grey.FillTile(1, 0, 40);  // a tile held as one value
    grey.SetPixel(5, 5, 41);
    grey.SetPixel(6, 5, 60);
    CImageTile8 barrier;
    ASSERT_TRUE(MakeBarrier8(barrier, grey, 10, 10, 0));
    EXPECT_EQ(barrier.Width(), 300);
    EXPECT_EQ(barrier.GetPixel(5, 5), 255);
    EXPECT_EQ(barrier.GetPixel(7, 5), 0);
    uint8_t fill = 0;
    EXPECT_EQ(barrier.GetTileOrFill(1, 0, fill), nullptr);
    EXPECT_EQ(fill, 255);
    ASSERT_TRUE(MakeBarrier8(barrier, grey, 130, 10, 1)); // the seed reads 40
    EXPECT_EQ(barrier.GetPixel(5, 5), 0);                  // 41 is near
    EXPECT_EQ(barrier.GetPixel(6, 5), 255);
    EXPECT_EQ(barrier.GetPixel(9, 9), 255);
    EXPECT_EQ(barrier.GetPixel(140, 10), 0);
    ASSERT_TRUE(MakeBarrier8(barrier, grey, 5, 5, 1)); // 41: 40 is near
    EXPECT_EQ(barrier.GetPixel(140, 10), 0);
    EXPECT_EQ(barrier.GetPixel(6, 5), 255);

    CImageTile32 colour;
    ASSERT_TRUE(colour.Resize(300, 200));
    colour.FillTile(0, 1, 0xFFFFFFFF);
    colour.SetPixel(3, 3, 0xFFF0F0F0);
    ASSERT_TRUE(MakeBarrier32(barrier, colour, 3, 150, 20)); // seed: opaque white
    EXPECT_EQ(barrier.GetPixel(3, 3), 0);                     // 45 <= 60
    EXPECT_EQ(barrier.GetPixel(4, 3), 255);                   // transparent: alpha 255 apart
    ASSERT_TRUE(MakeBarrier32(barrier, colour, 3, 150, 255));
    EXPECT_EQ(barrier.GetPixel(4, 3), 0);
    ASSERT_TRUE(MakeBarrier32(barrier, colour, 3, 150, 1));
    EXPECT_EQ(barrier.GetPixel(3, 3), 255);
    EXPECT_EQ(barrier.GetPixel(200, 3), 255);
    EXPECT_EQ(barrier.GetPixel(3, 200 - 1), 0);

    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(300, 200));
    bits.SetPixel(250, 150, 1);
    ASSERT_TRUE(MakeBarrier1(barrier, bits, 0, 0, 0));
    EXPECT_EQ(et::CountAtLeast(barrier, 255), 1);
    EXPECT_EQ(barrier.GetPixel(250, 150), 255);
}

TEST(GapClosing, AnOpeningNarrowerThanTheGapIsShutAndPainted)
{
    // A 2-pixel outline with a 3-pixel opening in its right side.
    et::SizedMask art(kW, kH);
    et::Outline(art, kBoxX, kBoxY, kBoxW, kBoxH, 2, uint8_t(255), 3);
    const int top = et::OpeningTop(kBoxY, kBoxH, 3);
    const int wall = kBoxX + kBoxW - 2;

    // Without gap closing the region leaks out through the opening.
    et::SizedMask leak(kW, kH);
    ASSERT_TRUE(FloodFill8(art, leak, 50, 40, 255, 1, nullptr));
    EXPECT_EQ(leak.GetPixel(5, 5), 255);

    for (int gap : {2, 4, 15}) {
        CImageTile8 barrier;
        et::SizedMask result(kW, kH);
        ASSERT_TRUE(MakeBarrier8(barrier, art, 50, 40, 1));
        ASSERT_TRUE(FillGapClosing(50, 40, nullptr, barrier, result, gap)) << gap;
        EXPECT_FALSE(barrier.HasContent()); // consumed
        // The inside and the six pixels of the opening; nothing outside.
        EXPECT_EQ(result.GetPixel(5, 5), 0) << gap;
        EXPECT_EQ(result.GetPixel(wall + 2, top + 1), 0) << gap;
        for (int y = top; y < top + 3; ++y)
            for (int x = wall; x < wall + 2; ++x)
                EXPECT_EQ(result.GetPixel(x, y), 255) << gap << ": " << x << "," << y;
        EXPECT_EQ(result.GetPixel(wall, top - 1), 0) << gap;
        EXPECT_EQ(et::CountAtLeast(result, 255), kInside + 6) << gap;
    }

    // Widths below 1 or beyond the grow's reach, and seeds outside, fill
    // nothing.
    for (const auto& [x, y, gap] : {std::tuple{50, 40, 0}, std::tuple{50, 40, -3}, std::tuple{50, 40, 512},
                                    std::tuple{-1, 40, 2}, std::tuple{50, kH, 2}}) {
        CImageTile8 barrier;
        et::SizedMask result(kW, kH);
        ASSERT_TRUE(MakeBarrier8(barrier, art, 50, 40, 1));
        EXPECT_FALSE(FillGapClosing(x, y, nullptr, barrier, result, gap)) << gap;
        EXPECT_FALSE(result.HasContent());
    }

    // A clip keeps the final fill inside it.
    CImageTile8 barrier;
    et::SizedMask clipped(kW, kH);
    ASSERT_TRUE(MakeBarrier8(barrier, art, 50, 40, 1));
    const NRECT clip(40, 30, 20, 10);
    ASSERT_TRUE(FillGapClosing(50, 35, &clip, barrier, clipped, 2));
    EXPECT_EQ(clipped.ContentBounds(), clip);
}

TEST(GapClosing, TheLastStageFillsTheRegionThenTheGapsItMet)
{
    // Barrier: a wall at column 10; gap pixels in the wall at rows 4 .. 5;
    // everything allowed except column 3.
    et::SizedMask barrier(20, 10);
    et::SizedMask gaps(20, 10);
    et::SizedMask allowed(20, 10);
    et::SizedMask result(20, 10);
    barrier.FillRect(10, 0, 1, 10, 255);
    barrier.FillRect(10, 4, 1, 2, 0);
    gaps.FillRect(10, 4, 1, 2, 255);
    allowed.FillRect(0, 0, 20, 10, 255);
    allowed.FillRect(3, 0, 1, 10, 0);
    ASSERT_TRUE(FillAcrossGaps(barrier, gaps, allowed, result, 6, 2, 200, nullptr));
    EXPECT_EQ(result.GetPixel(4, 0), 200);
    EXPECT_EQ(result.GetPixel(9, 9), 200);
    EXPECT_EQ(result.GetPixel(3, 5), 0);  // not allowed
    EXPECT_EQ(result.GetPixel(2, 5), 0);  // beyond it
    EXPECT_EQ(result.GetPixel(10, 4), 200); // the gap met
    EXPECT_EQ(result.GetPixel(10, 5), 200);
    EXPECT_EQ(result.GetPixel(11, 4), 0);   // not beyond the gap
    EXPECT_EQ(et::CountAtLeast(result, 1), 6 * 10 + 2);
    EXPECT_FALSE(FillAcrossGaps(barrier, gaps, allowed, result, 20, 2, 200, nullptr));
}
