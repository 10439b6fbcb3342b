/*
 * Checks rectangle blits between tiled images, and between tiled and plain ones, at pixel depths
 * from 1 to 64 bits. Expected pixels come from a separate path: the plain image's own blit, a row
 * kernel run on one pixel, a rule written out in the test, or a serial run. A drawing record
 * carries mode, colour and scratch slot into a blit and brings the touched rectangle back out. The
 * last test splits one blit into bands for worker threads, which needs a record and slot per band
 * and destination tiles that exist beforehand.
 */
#include "image/BltRect.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "tests/image/ImageTestSupport.h"
#include "image/ParallelRunner.h"
#include "image/SpanKernels8.h"

namespace reru {
namespace {

// The same seed, size and density give the same pixels, which lets two images start out equal. A
// row begins at x 0 to 6 and advances by 1 to density, so the default of 3 leaves gaps of up to
// two untouched pixels. density must be at least 1 because it divides a remainder.
template <class TTile>
void Scatter(TTile& t, uint32_t seed, int density = 3)
{
    std::mt19937 rng(seed);
    for (int y = 0; y < t.Height(); ++y)
        for (int x = int(rng() % 7); x < t.Width(); x += 1 + int(rng() % density))
            t.SetPixel(x, y, typename TTile::Pixel((uint64_t(rng()) << 32) | rng()));
}

// Copies through GetPixel and SetPixel, so the plain reference does not depend on the blits under
// test.
void ToPlain(const CImageTile32& t, CImage32& out)
{
    out.Resize(t.Width(), t.Height());
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            out.SetPixel(x, y, t.GetPixel(x, y));
}

TEST(BltRectTest, TiledBlitsMatchThePlainRowBlit)
{
    for (int mode : {0, 6, 39, 10, 30}) {
        SCOPED_TRACE(mode);
        CImageTile32 src, dst;
        ASSERT_TRUE(src.Resize(300, 200));
        ASSERT_TRUE(dst.Resize(260, 280));
        Scatter(src, 1);
        Scatter(dst, 2);
        CImage32 psrc, pdst;
        ToPlain(src, psrc);
        ToPlain(dst, pdst);

        TDrawMode m;
        m.mode = mode;
        m.opacity = 200;
        // The rectangle overhangs on three sides. Ten rows fall above the destination, so copying
        // starts at source row 15 and ends at row 199, filling destination rows 0 to 184. On the
        // right only 210 of the 250 columns fit, 50 to 259.
        EXPECT_TRUE((BltRect<CImageTile32, CImageTile32>(m, dst, 50, -10, src, 20, 5, 250, 220)));
        // The reference gets a record of its own because a blit writes its rectangle back into the
        // record.
        TDrawMode pm;
        pm.mode = mode;
        pm.opacity = 200;
        EXPECT_TRUE(pdst.BltEx(pm, 50, -10, psrc, 20, 5, 250, 220));
        // Comparing the whole image, not just the rectangle, also catches pixels written outside
        // the clipped area.
        for (int y = 0; y < dst.Height(); ++y)
            for (int x = 0; x < dst.Width(); ++x)
                ASSERT_EQ(dst.GetPixel(x, y), pdst.GetPixel(x, y)) << x << "," << y;

        // Into a plain image and out of one, the same pixels.
        CImage32 plainDst;
        // Taken after the first blit and before the next two, so that both destinations start from
        // identical pixels.
        ToPlain(dst, plainDst);
        TDrawMode m2;
        m2.mode = mode;
        EXPECT_TRUE((BltRect<CImage32, CImageTile32>(m2, plainDst, 3, 4, src, 0, 0, 100, 100)));
        TDrawMode m3;
        m3.mode = mode;
        EXPECT_TRUE((BltRect<CImageTile32, CImage32>(m3, dst, 3, 4, psrc, 0, 0, 100, 100)));
        for (int y = 0; y < dst.Height(); ++y)
            for (int x = 0; x < dst.Width(); ++x)
                ASSERT_EQ(dst.GetPixel(x, y), plainDst.GetPixel(x, y)) << x << "," << y;
    }
}

TEST(BltRectTest, DirtyRectangleAndSkippedRows)
{
    CImageTile32 src, dst;
    ASSERT_TRUE(src.Resize(256, 256));
    ASSERT_TRUE(dst.Resize(256, 256));
    src.SetPixel(10, 20, 0xFF112233);

    // Only source row 20 has a tile row with content below 128.
    TDrawMode m;
    m.mode = 6;
    // Source pixel (10, 20) lands at (10 + 5, 20 + 7) = (15, 27). The destination there still has
    // alpha 0, which is why the expected value keeps a zero top byte.
    EXPECT_TRUE((BltRect<CImageTile32, CImageTile32>(m, dst, 5, 7, src, 0, 0, 30, 200)));
    // Normal onto an opaque destination never writes the alpha.
    EXPECT_EQ(dst.GetPixel(15, 27), 0x00112233u);
    // Rows 7 .. 134 ran (tile row 0 of the source); the right mark lies two
    // pixels past the last one written.
    EXPECT_EQ(m.rect, NRECT(5, 7, 32, 128));

    // Copy needs no source: a source row of fill value only still arrives.
    src.FillTile(1, 1, 0x80FFFFFF);
    // The constructor argument is the scratch slot; mode stays at its default, the copy.
    TDrawMode copy(3);
    EXPECT_EQ(copy.slot, 3);
    EXPECT_TRUE(copy.rect.IsZero());
    // Source (128, 200) lies in tile (1, 1), which holds only a fill value. The pixel checked
    // next, (9, 209), is the last corner of the 10 x 10 square.
    EXPECT_TRUE((BltRect<CImageTile32, CImageTile32>(copy, dst, 0, 200, src, 128, 200, 10, 10)));
    EXPECT_EQ(dst.GetPixel(9, 209), 0x80FFFFFFu);

    // Outside the source: false and the rectangle stays as it was.
    const NRECT before = copy.rect;
    // Column 256 is the first one past the source's width of 256, so nothing is left after
    // clipping.
    EXPECT_FALSE((BltRect<CImageTile32, CImageTile32>(copy, dst, 0, 0, src, 256, 0, 10, 10)));
    EXPECT_EQ(copy.rect, before);
    // The whole source into a plain image.
    CImage32 whole(300, 300);
    whole.Fill(0);
    TDrawMode all;
    // The image fits unclipped. Source (10, 20) moves to (11, 22), and the reported width is 256
    // plus the same two extra pixels as above.
    EXPECT_TRUE((Blt<CImage32, CImageTile32>(all, whole, 1, 2, src)));
    EXPECT_EQ(whole.GetPixel(11, 22), 0xFF112233u);
    EXPECT_EQ(whole.GetPixel(1 + 130, 2 + 130), 0x80FFFFFFu);
    EXPECT_EQ(all.rect, NRECT(1, 2, 258, 256));
    // One image as both source and destination would share a scratch row.
    EXPECT_FALSE((BltRect<CImageTile32, CImageTile32>(copy, dst, 0, 0, dst, 10, 10, 10, 10)));
}

TEST(BltRectTest, SlotsBeyondTheScratchRowsSkipEveryRow)
{
    CImageTile32 src, dst;
    ASSERT_TRUE(src.Resize(64, 64));
    ASSERT_TRUE(dst.Resize(64, 64));
    src.Fill(0xFF0000FF);
    // Slot 12 has no scratch row. The blit still returns true, so only the untouched pixel and the
    // empty rectangle show that the rows were skipped.
    TDrawMode m(12);
    EXPECT_TRUE((BltRect<CImageTile32, CImageTile32>(m, dst, 0, 0, src, 0, 0, 64, 64)));
    EXPECT_EQ(dst.GetPixel(3, 3), 0u);
    EXPECT_TRUE(m.rect.IsZero());
    TDrawMode single;
    // Slot -1, also the default, is the value for a caller that does not run on worker threads,
    // and it draws normally.
    single.slot = -1;
    EXPECT_TRUE((BltRect<CImageTile32, CImageTile32>(single, dst, 0, 0, src, 0, 0, 64, 64)));
    EXPECT_EQ(dst.GetPixel(3, 3), 0xFF0000FFu);
}

// The 64-bit blit record by its other name starts as the blits expect it and drives them.
TEST(BltRectTest, TheBlitInfoOfSixtyFourBitTargetsStartsAsACopyAtFullOpacity)
{
    TBltInfo64 info;
    EXPECT_EQ(info.mode, 0);
    EXPECT_EQ(info.opacity, 65535);
    EXPECT_EQ(info.keyColor, 0u);
    EXPECT_EQ(info.color, 0u);
    EXPECT_EQ(info.param1, 0u);
    EXPECT_EQ(info.param2, 0u);
    EXPECT_EQ(info.flag, 1);
    EXPECT_EQ(info.slot, -1);
    EXPECT_EQ(info.rect.width, 0);
    EXPECT_EQ(info.rect.height, 0);

    CImageTile64 src, dst;
    ASSERT_TRUE(src.Resize(20, 20));
    ASSERT_TRUE(dst.Resize(20, 20));
    const uint64_t green = 0xFFFF0000FFFF0000ull;
    src.SetPixel(4, 6, green);
    EXPECT_TRUE((BltRect<CImageTile64, CImageTile64>(info, dst, 0, 0, src, 0, 0, 20, 20)));
    EXPECT_EQ(dst.GetPixel(4, 6), green);
    // Both sizes were checked to be 0 above, so a positive value can only come from the blit.
    EXPECT_GT(info.rect.width, 0);
    EXPECT_GT(info.rect.height, 0);
}

TEST(BltRectTest, DepthChangingBlits)
{
    CImageTile32 c32;
    ASSERT_TRUE(c32.Resize(40, 40));
    c32.SetPixel(1, 1, 0xFF804020);
    c32.SetPixel(2, 1, 0x80FF0000);

    // 32 -> 64 -> 32 by copy keeps the colour.
    CImageTile64 c64;
    ASSERT_TRUE(c64.Resize(40, 40));
    TDrawMode64 m64;
    EXPECT_TRUE((BltRect<CImageTile64, CImageTile32>(m64, c64, 0, 0, c32, 0, 0, 40, 40)));
    // Separates a failure of the first conversion from one of the way back.
    EXPECT_NE(c64.GetPixel(1, 1), 0u);
    CImageTile32 back;
    ASSERT_TRUE(back.Resize(40, 40));
    TDrawMode m;
    EXPECT_TRUE((BltRect<CImageTile32, CImageTile64>(m, back, 0, 0, c64, 0, 0, 40, 40)));
    EXPECT_EQ(back.GetPixel(1, 1), 0xFF804020u);
    EXPECT_EQ(back.GetPixel(2, 1), 0x80FF0000u);

    // A mode the 32-to-64 kernel does not know leaves the destination alone.
    const uint64_t kept = c64.GetPixel(1, 1);
    TDrawMode64 other;
    // An unhandled mode still returns true. The white source would show up at once if the kernel
    // wrote anything, since the kept pixel is not white.
    other.mode = 7;
    CImageTile32 white;
    ASSERT_TRUE(white.Resize(40, 40));
    white.Fill(0xFFFFFFFF);
    EXPECT_TRUE((BltRect<CImageTile64, CImageTile32>(other, c64, 0, 0, white, 0, 0, 40, 40)));
    EXPECT_EQ(c64.GetPixel(1, 1), kept);

    // Coverage paints the record's colour.
    CImageTile16 cov;
    ASSERT_TRUE(cov.Resize(40, 40));
    cov.SetPixel(5, 5, 65535);
    CImageTile8 mask;
    ASSERT_TRUE(mask.Resize(40, 40));
    mask.SetPixel(6, 5, 255);
    CImageTile32 dst;
    ASSERT_TRUE(dst.Resize(40, 40));
    TDrawMode paint;
    paint.mode = 39;
    paint.color = 0xFF00FF00;
    // Full coverage is 65535 in the 16-bit image and 255 in the 8-bit mask. The two blits share
    // one record and cover neighbouring pixels, so the second must leave the first one's pixel
    // alone; (7, 5) has no coverage in either.
    EXPECT_TRUE((BltRect<CImageTile32, CImageTile16>(paint, dst, 0, 0, cov, 0, 0, 40, 40)));
    EXPECT_TRUE(BltTileMask8To32(paint, dst, 0, 0, mask));
    EXPECT_EQ(dst.GetPixel(5, 5), 0xFF00FF00u);
    EXPECT_EQ(dst.GetPixel(6, 5), 0xFF00FF00u);
    EXPECT_EQ(dst.GetPixel(7, 5), 0u);

    CImageTile8 d8;
    ASSERT_TRUE(d8.Resize(40, 40));
    TDrawMode8 m8;
    // Mask pixel (6, 5) arrives at (16, 5) through the offset of 10, then at (6, 5) through the
    // unshifted blit of the whole mask.
    EXPECT_TRUE(BltTile8To8Rect(m8, d8, 10, 0, mask, 0, 0, 20, 20));
    EXPECT_EQ(d8.GetPixel(16, 5), 255);
    EXPECT_TRUE(BltTile8To8(m8, d8, 0, 0, mask));
    EXPECT_EQ(d8.GetPixel(6, 5), 255);
}

// The blits between tiled images of different depths place every pixel as
// the row kernel does, across tile edges and with offsets into both images.
TEST(BltRectTest, OneBitOntoColourAndColourOntoEightBit)
{
    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(300, 200));
    std::mt19937 rng(7);
    for (int y = 0; y < 200; ++y)
        for (int x = int(rng() % 5); x < 300; x += 1 + int(rng() % 9))
            bits.SetPixel(x, y, 1);
    bits.FillTile(2, 1, 1); // a set tile held only as its fill

    CImageTile32 colour;
    ASSERT_TRUE(colour.Resize(290, 210));
    TDrawMode m;
    m.mode = 2;
    EXPECT_TRUE((BltRect<CImageTile32, CImageTile1>(m, colour, -5, 3, bits, 0, 0, 300, 200)));
    for (int y = 0; y < 210; ++y)
        for (int x = 0; x < 290; ++x) {
            // Inverts the blit's offset of (-5, 3). Rows 203 to 209 lie below the 200 source rows,
            // so the check relies on GetPixel reading 0 outside the image.
            const bool set = y >= 3 && bits.GetPixel(x + 5, y - 3) != 0;
            ASSERT_EQ(colour.GetPixel(x, y), set ? 0xFF000000u : 0u) << x << "," << y;
        }

    CImageTile32 src;
    ASSERT_TRUE(src.Resize(300, 200));
    Scatter(src, 3);
    CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(260, 220));
    grey.Fill(40);
    TDrawMode8 m8;
    m8.mode = 6;
    EXPECT_TRUE((BltRect<CImageTile8, CImageTile32>(m8, grey, 10, -20, src, 0, 0, 300, 200)));
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 260; ++x) {
            uint8_t expected = 40;
            // With the offset (10, -20), source rows 20 to 199 fill destination rows 0 to 179; the
            // rest keeps the background of 40.
            if (x >= 10 && y < 180) {
                const uint32_t s = src.GetPixel(x - 10, y + 20);
                // Running the row kernel on one pixel, starting from the background, supplies the
                // expected blend. The test therefore checks placement, not the kernel's
                // arithmetic.
                BltLine32To8(m8, &s, 0, &expected, 0, 1);
            }
            ASSERT_EQ(grey.GetPixel(x, y), expected) << x << "," << y;
        }
}

// Coverage onto 1-bit and 16-bit coverage onto 8-bit images: every pixel lands where the row
// kernel puts it, across tile edges, with offsets on both sides and bits not on byte bounds.
TEST(BltRectTest, CoverageOntoOneBitAndSixteenBitOntoEightBit)
{
    CImageTile8 cov;
    ASSERT_TRUE(cov.Resize(300, 200));
    Scatter(cov, 11, 2);
    cov.FillTile(1, 1, 200); // a covered tile held only as its fill
    for (const int mode : {2, 4}) {
        SCOPED_TRACE(mode);
        CImageTile1 bits;
        ASSERT_TRUE(bits.Resize(290, 210));
        std::mt19937 rng(5);
        for (int y = 0; y < 210; ++y)
            for (int x = int(rng() % 3); x < 290; x += 1 + int(rng() % 4))
                bits.SetPixel(x, y, 1);
        // Pixels that are outside the rectangle or have too little coverage must keep their old
        // bits, so the background is saved first.
        CImageTile1 before;
        ASSERT_TRUE(before.Resize(290, 210));
        before.Copy(bits);
        TDrawMode1 m;
        m.mode = mode;
        EXPECT_TRUE((BltRect<CImageTile1, CImageTile8>(m, bits, 3, 5, cov, 7, 1, 250, 190)));
        for (int y = 0; y < 210; ++y)
            for (int x = 0; x < 290; ++x) {
                int expected = before.GetPixel(x, y);
                // Destination x 3 reads source x 7 and y 5 reads y 1, hence + 4 and - 4. Coverage
                // of 128 or more sets the bit in mode 2 and clears it in mode 4; 127 changes
                // nothing.
                if (x >= 3 && x < 253 && y >= 5 && y < 195 && cov.GetPixel(x + 4, y - 4) >= 128)
                    expected = mode == 2 ? 1 : 0;
                ASSERT_EQ(bits.GetPixel(x, y), expected) << x << "," << y;
            }
        EXPECT_EQ(m.rect, NRECT(3, 5, 252, 190));
    }

    CImageTile16 cov16;
    ASSERT_TRUE(cov16.Resize(300, 200));
    Scatter(cov16, 12, 2);
    CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(260, 220));
    grey.Fill(90);
    TDrawMode8 m8;
    m8.mode = 25;
    m8.value = 200;
    EXPECT_TRUE((BltRect<CImageTile8, CImageTile16>(m8, grey, -4, 6, cov16, 0, 0, 300, 200)));
    for (int y = 0; y < 220; ++y)
        for (int x = 0; x < 260; ++x) {
            uint8_t expected = 90;
            if (y >= 6 && y < 206) {
                const uint16_t s = cov16.GetPixel(x + 4, y - 6);
                BltLine16To8(m8, &s, 0, &expected, 0, 1);
            }
            ASSERT_EQ(grey.GetPixel(x, y), expected) << x << "," << y;
        }
}

// Bands of rows on the worker threads, each with its own record and slot.
struct TBand {
    // Shared by all bands of a run; they write to separate rows of it.
    CImageTile32* dst;
    // Exactly one of the two sources is set, and BlitBand chooses the blit by testing this one for
    // null.
    const CImageTile32* src32;
    const CImageTile8* src8;
    // y0 is the band's first destination row and y1 the row after its last.
    int y0, y1, mode;
    NRECT rect;
};

// Draws one band with a record of its own. The slot from the work item keeps bands that run at the
// same time off each other's scratch row. The serial blit maps destination row 7 to source row 0,
// so the source row is y0 - 7; a band starting at 32 reads from row 25.
uint32_t BlitBand(TWorkRecord* work)
{
    int32_t slot, batch, id;
    auto* b = static_cast<TBand*>(UnpackWorkItem(work, &slot, &batch, &id));
    TDrawMode m(slot);
    m.mode = b->mode;
    m.color = 0xC0336699;
    if (b->src32)
        BltRect<CImageTile32, CImageTile32>(m, *b->dst, 7, b->y0, *b->src32, 0, b->y0 - 7, 500, b->y1 - b->y0);
    else
        BltTileMask8To32Rect(m, *b->dst, 7, b->y0, *b->src8, 0, b->y0 - 7, 500, b->y1 - b->y0);
    // Needs no lock, as each work item points to a different band.
    b->rect = m.rect;
    return 0;
}

TEST(BltRectTest, ThreadedBandsGiveTheBytesOfTheSerialRun)
{
    CImageTile32 src;
    CImageTile8 mask;
    ASSERT_TRUE(src.Resize(520, 600));
    ASSERT_TRUE(mask.Resize(520, 600));
    Scatter(src, 5);
    Scatter(mask, 6);
    for (int mode : {6, 39, 40}) {
        for (bool useMask : {false, true}) {
            SCOPED_TRACE(testing::Message() << mode << " " << useMask);
            CImageTile32 serial, threaded;
            ASSERT_TRUE(serial.Resize(520, 600));
            ASSERT_TRUE(threaded.Resize(520, 600));
            Scatter(serial, 8);
            Scatter(threaded, 8);
            // Workers never create tiles: every tile exists before they start.
            for (int r = 0; r < threaded.TileCountY(); ++r)
                for (int c = 0; c < threaded.TileCountX(); ++c)
                    ASSERT_NE(threaded.AllocTile(c, r), nullptr);

            TDrawMode m;
            m.mode = mode;
            // Must equal the colour set in BlitBand, or the two runs would differ.
            m.color = 0xC0336699;
            if (useMask)
                BltTileMask8To32Rect(m, serial, 7, 7, mask, 0, 0, 500, 590);
            else
                BltRect<CImageTile32, CImageTile32>(m, serial, 7, 7, src, 0, 0, 500, 590);

            std::vector<TBand> bands;
            // The 590 rows make 24 bands, the last one only 15 rows, 582 to 596. Bands do not
            // follow tile edges: the one for rows 107 to 131 crosses row 128, so neighbouring
            // bands write into the same tile.
            for (int y = 7; y < 597; y += 25)
                bands.push_back({&threaded, useMask ? nullptr : &src, useMask ? &mask : nullptr, y,
                                 std::min(y + 25, 597), mode, NRECT()});
            // Collected only once bands is complete, because push_back may move its elements and
            // leave the pointers dangling.
            std::vector<void*> items;
            for (auto& b : bands)
                items.push_back(&b);
            RunParallelThreaded(&BlitBand, items, nullptr);
            NRECT all;
            for (auto& b : bands)
                all.Union(b.rect);
            // The union of the band rectangles must give exactly what one serial blit reports.
            EXPECT_EQ(all, m.rect);
            for (int y = 0; y < 600; ++y)
                for (int x = 0; x < 520; ++x)
                    ASSERT_EQ(threaded.GetPixel(x, y), serial.GetPixel(x, y)) << x << "," << y;
        }
    }
}

} // namespace
} // namespace reru
