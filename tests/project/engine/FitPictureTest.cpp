/*
 * Checks FitPicture against a single StretchTile8 or StretchTile32 call over the whole picture,
 * which serves as the reference. Patterned input goes through both paths with multithreading
 * switched on, and the results must agree in each pixel. A second test uses a picture of one value
 * to check the fill and the memory the output holds.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/MultiThread.h"
#include "image/ImageTile.h"
#include "image/Resample.h"
#include "project/engine/FitPicture.h"

namespace reru {
namespace {

// A picture whose every pixel differs from its neighbours, so a band that samples the wrong rows
// or skips a row shows.
void Pattern(CImageTile8& p)
{
    // Pixel (2, 3) gets 14 + 39 + 6 = 59; the remainder term keeps the pattern from being a plain
    // slope.
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            p.SetPixel(x, y, uint8_t((x * 7 + y * 13 + (x * y) % 11) & 255));
}
void Pattern(CImageTile32& p)
{
    // Each byte has its own formula, so swapped channels show as well: pixel (2, 3) is 0x090A1B01.
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x)
            p.SetPixel(x, y,
                       uint32_t(((x * 3 + y) & 255) << 24 | ((x * 5) & 255) << 16 | ((y * 9) & 255) << 8 |
                                ((x ^ y) & 255)));
}

template <class TTile>
void ExpectSame(const TTile& a, const TTile& b, const char* what)
{
    ASSERT_EQ(a.Width(), b.Width());
    ASSERT_EQ(a.Height(), b.Height());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) {
                // Stops at the first mismatch, since one wrong band would otherwise report
                // thousands of pixels.
                ADD_FAILURE() << what << ": first difference at " << x << "," << y;
                return;
            }
}

struct TFitCase {
    int inWidth, inHeight, outWidth, outHeight;
};

// Reductions of several ratios, output heights below one tile row, on a tile edge, just past it
// and across more tile rows than there are workers; an enlargement past twice (nearest pixel).
const TFitCase kFitCases[] = {
    {700, 900, 350, 450}, {1000, 1400, 333, 127}, {640, 1280, 200, 128}, {640, 1280, 200, 129},
    {300, 4000, 90, 2000}, {50, 40, 130, 300},   {1, 1, 7, 9},           {513, 257, 1, 1},
};

TEST(FitPictureTest, ThreadedEqualsOneSerialStretchForEveryShape)
{
    // The switch is global, so its former value is put back after the last case.
    const bool was = IsMultiThread();
    SetMultiThread(true);
    for (const TFitCase& c : kFitCases) {
        SCOPED_TRACE(testing::Message() << c.inWidth << "x" << c.inHeight << " -> " << c.outWidth << "x"
                                        << c.outHeight);
        CImageTile8 in8, serial8, fitted8;
        ASSERT_TRUE(in8.Resize(c.inWidth, c.inHeight));
        Pattern(in8);
        // Both outputs are sized beforehand, and their size sets the ratio: 700 x 900 into 350 x
        // 450 halves each side.
        ASSERT_TRUE(serial8.Resize(c.outWidth, c.outHeight));
        ASSERT_TRUE(fitted8.Resize(c.outWidth, c.outHeight));
        StretchTile8(serial8, in8, 1, nullptr);
        EXPECT_TRUE(FitPicture(fitted8, in8));
        ExpectSame(serial8, fitted8, "8-bit");

        CImageTile32 in32, serial32, fitted32;
        ASSERT_TRUE(in32.Resize(c.inWidth, c.inHeight));
        Pattern(in32);
        ASSERT_TRUE(serial32.Resize(c.outWidth, c.outHeight));
        ASSERT_TRUE(fitted32.Resize(c.outWidth, c.outHeight));
        StretchTile32(serial32, in32, 1, nullptr);
        EXPECT_TRUE(FitPicture(fitted32, in32));
        ExpectSame(serial32, fitted32, "32-bit");
    }
    SetMultiThread(was);
}

TEST(FitPictureTest, PictureOfOneValueFillsTheOutputWithIt)
{
    CImageTile8 in, out;
    ASSERT_TRUE(in.Resize(400, 300));
    in.Fill(77);
    ASSERT_TRUE(out.Resize(130, 260));
    // Starts from a different value, so any part left unwritten would still read 5.
    out.Fill(5);
    EXPECT_TRUE(FitPicture(out, in));
    EXPECT_EQ(out.GetPixel(0, 0), 77);
    // The far corner lies in the last row and column, which a band ending too early would miss.
    EXPECT_EQ(out.GetPixel(129, 259), 77);
    // The result must also hold no pixel memory: a picture of one value has to stay in its compact
    // form.
    EXPECT_EQ(out.MemorySize(), 0u);
}

} // namespace
} // namespace reru
