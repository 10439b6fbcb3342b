/*
 * Compares tiled 8-bit and 1-bit images drawn onto flat pictures, and strips or bit planes drawn
 * onto 8-bit tiles, with results computed pixel by pixel. The expected values come from the row
 * kernels themselves, called for a single pixel, so the tests examine clipping, source offsets and
 * the walk over tiles rather than the blend arithmetic. Fixed seeds make the scattered sources and
 * backgrounds the same on each run.
 */
#include "image/DrawTileImage.h"

#include <gtest/gtest.h>

#include <random>

#include "image/SpanKernels32.h"
#include "image/SpanKernels8.h"

namespace reru {
namespace {

// Pixels of every kind a layer holds: runs of values, single pixels, tiles
// held only as a fill and empty tiles.
void Scatter8(CImageTile8& t, uint32_t seed)
{
    std::mt19937 rng(seed);
    // Steps of 1 to 6 pixels leave gaps between the written ones. About a third of the values are
    // forced to 255, so full coverage turns up often beside partial coverage.
    for (int y = 0; y < t.Height(); ++y)
        for (int x = int(rng() % 5); x < t.Width(); x += 1 + int(rng() % 6))
            t.SetPixel(x, y, uint8_t(rng() % 3 == 0 ? 255 : rng()));
    // These two calls come after the scatter because they replace what it wrote in their tiles; in
    // the other order SetPixel would put pixels back into both.
    t.FillTile(1, 1, 200);
    t.DeleteTile(0, 1);
}

void Scatter1(CImageTile1& t, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (int y = 0; y < t.Height(); ++y)
        for (int x = int(rng() % 5); x < t.Width(); x += 1 + int(rng() % 4))
            t.SetPixel(x, y, 1);
    t.FillTile(1, 1, 1);
    t.DeleteTile(0, 1);
}

CImage32 Background(int w, int h, uint32_t seed)
{
    CImage32 img(w, h);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Alpha runs in bands seven pixels wide that repeat every 21: columns 0 to 6 are
            // transparent, 7 to 13 opaque, 14 to 20 random. A drawn row thus crosses uniform
            // stretches as well as mixed ones.
            const uint32_t a = (x / 7) % 3 == 0 ? 0 : ((x / 7) % 3 == 1 ? 255 : rng() & 0xFF);
            img.SetPixel(x, y, (a << 24) | (rng() & 0xFFFFFF));
        }
    return img;
}

// Each pixel as the row kernel of its depth gives it, one pixel at a time.
template <class TTile>
uint32_t Expected(const TDrawMode& m, uint32_t before, const TTile& src, int sx, int sy)
{
    // The kernel blends in place, so it starts from the pixel as it was before the draw.
    uint32_t d = before;
    if constexpr (std::is_same_v<TTile, CImageTile8>) {
        const uint8_t s = src.GetPixel(sx, sy);
        BltLine8To32Plain(m, &s, 0, &d, 0, 1);
    } else {
        // Reduced to 0 or 1, whatever nonzero value stands for a set bit.
        const uint8_t s = src.GetPixel(sx, sy) ? 1 : 0;
        BltLine1To32(m, &s, 0, &d, 0, 1);
    }
    return d;
}

template <class TTile>
void CheckDraw(const TTile& src, int mode, uint8_t opacity, int x, int y)
{
    SCOPED_TRACE(testing::Message() << "mode " << mode << " opacity " << int(opacity) << " at " << x << "," << y);
    // Kept unchanged beside the drawn copy, since both the blend and the check of untouched pixels
    // need the old values.
    const CImage32 before = Background(230, 150, 9);
    CImage32 img(before);
    TDrawMode m(2);
    m.mode = mode;
    m.opacity = opacity;
    m.color = 0xC0336699;
    EXPECT_TRUE(DrawTileImage(m, img, x, y, src));
    for (int j = 0; j < img.Height(); ++j)
        for (int i = 0; i < img.Width(); ++i) {
            const int sx = i - x, sy = j - y;
            const bool inside = sx >= 0 && sy >= 0 && sx < src.Width() && sy < src.Height();
            const uint32_t expected = inside ? Expected(m, before.GetPixel(i, j), src, sx, sy) : before.GetPixel(i, j);
            // A fatal check ends this call at the first wrong pixel instead of reporting up to 230
            // x 150 of them; the caller still goes on to its next case.
            ASSERT_EQ(img.GetPixel(i, j), expected) << i << "," << j;
        }
}

TEST(DrawTileImage, CoverageOfEightAndOneBitImagesPaintsTheColour)
{
    CImageTile8 grey;
    CImageTile1 bits;
    ASSERT_TRUE(grey.Resize(300, 260));
    ASSERT_TRUE(bits.Resize(300, 260));
    Scatter8(grey, 1);
    Scatter1(bits, 2);
    // The modes the compositor routes layers through: normal, clipped onto
    // the base, masks, and the blend modes over alpha.
    for (int mode : {39, 40, 44, 45, 6, 8, 11, 30, 31, 54}) {
        for (uint8_t opacity : {uint8_t(255), uint8_t(100)}) {
            // At (-20, -140) the picture shows source rows 140 to 259, which include the filled
            // and the deleted tile, and its rows from 120 down stay untouched. The other
            // placement, (37, -5), leaves the left 37 columns untouched instead.
            CheckDraw(grey, mode, opacity, -20, -140);
            CheckDraw(bits, mode, opacity, 37, -5);
        }
    }
}

TEST(DrawTileImage, RectangleFormClipsAndGrowsTheRecord)
{
    CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(256, 256));
    grey.SetPixel(130, 140, 255);
    grey.SetPixel(10, 10, 255);
    CImage32 img(100, 100);
    img.Fill(0);
    TDrawMode m;
    m.mode = 39;
    m.color = 0xFF0000FF;
    // Source rectangle (120, 128) 40 x 40 lands at (5, 6).
    EXPECT_TRUE(DrawTileImageRect(m, img, 5, 6, grey, 120, 128, 40, 40));
    // Source pixel (130, 140) lands at 130 - 120 + 5 = 15 and 140 - 128 + 6 = 18. The pixel at
    // (10, 10) lies outside the source rectangle and must not appear.
    EXPECT_EQ(img.GetPixel(15, 18), 0xFF0000FFu);
    EXPECT_EQ(img.GetPixel(0, 0), 0u);
    // Only rows over tiles with content ran: all 40 lie in tile row 1.
    EXPECT_EQ(m.rect, NRECT(5, 6, 42, 40));
    // Nothing left after clipping.
    TDrawMode none;
    // Both calls miss by the smallest margin: x 100 is the first column past the picture, and
    // source x 256 the first past the tiled image.
    EXPECT_FALSE(DrawTileImage(none, img, 100, 0, grey));
    EXPECT_FALSE(DrawTileImageRect(none, img, 0, 0, grey, 256, 0, 10, 10));
}

// The strip a compositor renders goes into 8-bit outputs: ink by mode 28,
// the key-colour mask by mode 37; a 1-bit plane onto an 8-bit one by mode 2.
TEST(DrawTileImage, StripsAndOneBitPlanesOntoEightBitTiles)
{
    const CImage32 strip = Background(300, 128, 4);
    struct Case {
        int mode;
        uint32_t key;
        int tolerance;
    };
    for (const Case& c : {Case{28, 0, 1}, Case{37, strip.GetPixel(3, 3), 1}, Case{37, 0xFFFFFFFF, 40}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " tolerance " << c.tolerance);
        CImageTile8 out;
        ASSERT_TRUE(out.Resize(260, 400));
        // A nonzero start value shows up rows that were written by mistake, and gives the kernel a
        // known destination in the expected value.
        out.Fill(17);
        TDrawMode8 m;
        m.mode = c.mode;
        m.refColor = c.key;
        m.tolerance = c.tolerance;
        m.slot = 5;
        EXPECT_TRUE((BltRect<CImageTile8, CImage32>(m, out, -10, 256, strip, 0, 0, 300, 128)));
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 260; ++x) {
                uint8_t expected = 17;
                if (y >= 256 && y < 384) {
                    // The strip was placed at x -10, so output column 0 shows strip column 10. Its
                    // 128 rows fill output rows 256 to 383.
                    const uint32_t s = strip.GetPixel(x + 10, y - 256);
                    BltLine32To8(m, &s, 0, &expected, 0, 1);
                }
                ASSERT_EQ(out.GetPixel(x, y), expected) << x << "," << y;
            }
    }

    CImageTile1 bits;
    ASSERT_TRUE(bits.Resize(300, 260));
    Scatter1(bits, 5);
    CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(300, 260));
    Scatter8(grey, 6);
    CImageTile8 merged;
    ASSERT_TRUE(merged.Resize(300, 260));
    ASSERT_TRUE(merged.Copy(grey));
    TDrawMode8 m;
    m.mode = 2;
    EXPECT_TRUE((BltRect<CImageTile8, CImageTile1>(m, merged, 3, -4, bits, 0, 0, 300, 260)));
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 300; ++x) {
            // Drawn at (3, -4), output (x, y) takes source (x - 3, y + 4). The 260 source rows
            // therefore run out after output row 255, and the last four rows keep the grey values.
            const bool set = x >= 3 && y < 256 && bits.GetPixel(x - 3, y + 4) != 0;
            ASSERT_EQ(merged.GetPixel(x, y), set ? 255 : grey.GetPixel(x, y)) << x << "," << y;
        }
}

} // namespace
} // namespace reru
