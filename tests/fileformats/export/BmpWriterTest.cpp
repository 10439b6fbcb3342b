// BMP files of layers: byte layouts, pixel rules and reading them back.

#include <gtest/gtest.h>

#include <QImage>

#include "fileformats/export/BmpWriter.h"
#include "fileformats/pictures/BmpPlanes.h"
#include "tests/fileformats/export/ExportFiles.h"

namespace {

using exptest::Bytes;
using exptest::U16;
using exptest::U32;

// The header values that vary between the files; those that are the same for all are written out
// in ExpectHeader. The tests fill it by position, so the field order matters.
struct HeaderFacts {
    uint32_t fileSize, offBits, width, height, bits, imageSize, ppm, colours;
};

void ExpectHeader(const Bytes& b, const HeaderFacts& h)
{
    // 14 bytes of file header and 40 of picture header. U16 and U32 do not check their index, so a
    // shorter file must stop here.
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(U32(b, 2), h.fileSize);
    EXPECT_EQ(b.size(), h.fileSize);
    EXPECT_EQ(U32(b, 6), 0u);
    EXPECT_EQ(U32(b, 10), h.offBits);
    EXPECT_EQ(U32(b, 14), 40u);
    EXPECT_EQ(U32(b, 18), h.width);
    EXPECT_EQ(U32(b, 22), h.height);
    EXPECT_EQ(U16(b, 26), 1u);
    EXPECT_EQ(U16(b, 28), h.bits);
    EXPECT_EQ(U32(b, 30), 0u);
    EXPECT_EQ(U32(b, 34), h.imageSize);
    // Dots per inch divided by 0.0254 and rounded to nearest, the same both ways: 600 gives 23622,
    // 350 gives 13780 (from 13779.5) and 72 gives 2835.
    EXPECT_EQ(U32(b, 38), h.ppm);
    EXPECT_EQ(U32(b, 42), h.ppm);
    EXPECT_EQ(U32(b, 46), h.colours);
    EXPECT_EQ(U32(b, 50), h.colours);
}

TEST(WriteBmpLayer, ColourPixelIsTwentyFourBitsOverWhite)
{
    exptest::TempFolder dir;
    reru::CImageTile32 one;
    one.Resize(1, 1);
    one.SetPixel(0, 0, 0xFF102030);
    ASSERT_TRUE(reru::WriteBmpLayer(one, dir.Path("a.bmp"), 600, nullptr));
    const Bytes a = exptest::ReadAll(dir.Utf8("a.bmp"));
    // Rows are padded to a multiple of four bytes: one pixel takes 3 + 1, so the file is 54 + 4 =
    // 58 bytes. The colour bytes go blue, green, red.
    ExpectHeader(a, {58, 54, 1, 1, 24, 4, 23622, 0});
    EXPECT_EQ(Bytes(a.begin() + 54, a.end()), (Bytes{0x30, 0x20, 0x10, 0}));

    // Transparent pixels turn white, half-transparent ones are mixed with white.
    reru::CImageTile32 two;
    two.Resize(2, 1);
    two.SetPixel(0, 0, 0x00123456);
    // Black with alpha 128 over white leaves 255 - 128 = 127 in each channel.
    two.SetPixel(1, 0, 0x80000000);
    ASSERT_TRUE(reru::WriteBmpLayer(two, dir.Path("b.bmp"), 350, nullptr));
    const Bytes b = exptest::ReadAll(dir.Utf8("b.bmp"));
    ExpectHeader(b, {62, 54, 2, 1, 24, 8, 13780, 0});
    EXPECT_EQ(Bytes(b.begin() + 54, b.end()), (Bytes{255, 255, 255, 127, 127, 127, 0, 0}));
}

TEST(WriteBmpLayer, EightBitsHaveAGreyPaletteAndWhiteForNoInk)
{
    exptest::TempFolder dir;
    reru::CImageTile8 ink;
    exptest::Paint8(ink, 3, 2, [](int x, int y) { return uint8_t(y == 0 ? x * 100 : 255 - x); });
    ASSERT_TRUE(reru::WriteBmpLayer(ink, dir.Path("g.bmp"), 350, nullptr));
    const Bytes b = exptest::ReadAll(dir.Utf8("g.bmp"));
    // The 256 palette entries of four bytes put the pixels at 54 + 1024 = 1078. Two rows of 3 + 1
    // bytes bring the file to 1086.
    ExpectHeader(b, {1086, 1078, 3, 2, 8, 8, 13780, 256});
    for (int i : {0, 1, 128, 255})
        EXPECT_EQ(U32(b, 54 + 4 * size_t(i)), uint32_t(i) * 0x010101u) << i;
    // Bottom row first, three bytes and one zero byte each.
    EXPECT_EQ(Bytes(b.begin() + 1078, b.end()), (Bytes{0, 1, 2, 0, 255, 155, 55, 0}));
}

TEST(WriteBmpLayer, OneBitRowsAreBlackInkOnWhite)
{
    exptest::TempFolder dir;
    reru::CImageTile1 ink;
    // Width 12: ink at 0, 5 and 11 on the top row, everywhere on the bottom row.
    exptest::Paint1(ink, 12, 2, [](int x, int y) { return y == 1 || x == 0 || x == 5 || x == 11; });
    ASSERT_TRUE(reru::WriteBmpLayer(ink, dir.Path("m.bmp"), 72, nullptr));
    const Bytes b = exptest::ReadAll(dir.Utf8("m.bmp"));
    // Two palette entries put the pixels at 54 + 8 = 62, and two rows of four bytes end at 70. For
    // this depth the image size field is expected to be 0.
    ExpectHeader(b, {70, 62, 12, 2, 1, 0, 2835, 2});
    // Entry 0 is black and entry 1 white, so ink is a clear bit, with the leftmost pixel in the
    // highest bit. On the top row, ink at 0 and 5 clears 0x80 and 0x04, giving 0x7B; ink at 11
    // clears 0x10 of the second byte, giving 0xEF.
    EXPECT_EQ(Bytes(b.begin() + 54, b.begin() + 62), (Bytes{0, 0, 0, 0, 255, 255, 255, 0}));
    // Two data bytes and two zero bytes a row; set bits are white. The bits past the width come
    // from the image's own byte, which holds no ink there.
    EXPECT_EQ(Bytes(b.begin() + 62, b.end()), (Bytes{0x00, 0x0F, 0, 0, 0x7B, 0xEF, 0, 0}));
}

TEST(WriteBmpLayer, FilesReadBackWithQtAndTheProgramsOwnReaders)
{
    exptest::TempFolder dir;
    // Larger than a tile, with tiles that hold only a fill value.
    reru::CImageTile32 colour;
    // The largest value, 149 * 1000 + 130 * 7 = 149910, stays below the alpha byte. Every pixel is
    // therefore opaque and can come back unchanged from a file without alpha.
    exptest::Paint32(colour, 150, 131, [](int x, int y) { return 0xFF000000u | uint32_t(x * 1000 + y * 7); });
    colour.FillTile(1, 1, 0xFF445566);
    ASSERT_TRUE(reru::WriteBmpLayer(colour, dir.Path("c.bmp"), 600, nullptr));
    QImage q(QString::fromStdString(dir.Utf8("c.bmp")));
    ASSERT_EQ(q.width(), 150);
    ASSERT_EQ(q.height(), 131);
    reru::CImage32 ours;
    int dpi = 0;
    ASSERT_TRUE(reru::ReadBmp24(ours, dir.Path("c.bmp"), dpi, nullptr));
    // 600 dpi is stored as 23622 per metre, which is slightly under 600 when turned back, so the
    // reader has to round.
    EXPECT_EQ(dpi, 600);
    for (int y = 0; y < 131; y += 5)
        for (int x = 0; x < 150; x += 3) {
            ASSERT_EQ(q.pixel(x, y), colour.GetPixel(x, y)) << x << "," << y;
            ASSERT_EQ(ours.GetPixel(x, y), colour.GetPixel(x, y)) << x << "," << y;
        }
    // Inside the filled tile, at a column the loop's step of 3 skips.
    EXPECT_EQ(q.pixel(140, 130), 0xFF445566u);

    reru::CImageTile8 grey;
    exptest::Paint8(grey, 131, 3, [](int x, int y) { return uint8_t(x + y); });
    // Covers columns 128 to 130, where the file must hold 255 - 200 = 55.
    grey.FillTile(1, 0, 200);
    ASSERT_TRUE(reru::WriteBmpLayer(grey, dir.Path("g.bmp"), 600, nullptr));
    QImage qg(QString::fromStdString(dir.Utf8("g.bmp")));
    reru::CImage8 inkBack;
    ASSERT_TRUE(reru::ReadBmp8Gray(inkBack, dir.Path("g.bmp"), dpi, nullptr));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 131; ++x) {
            // Qt sees the grey stored in the file, while the program's own reader turns it back
            // into ink.
            ASSERT_EQ(qGray(qg.pixel(x, y)), 255 - grey.GetPixel(x, y)) << x << "," << y;
            ASSERT_EQ(inkBack.GetPixel(x, y), grey.GetPixel(x, y)) << x << "," << y;
        }

    reru::CImageTile1 bits;
    // Width 133 is no multiple of 8, so the last data byte of each row is only partly used; the
    // filled tile supplies columns 128 to 132.
    exptest::Paint1(bits, 133, 4, [](int x, int y) { return (x * 3 + y) % 7 == 0; });
    bits.FillTile(1, 0, 1);
    ASSERT_TRUE(reru::WriteBmpLayer(bits, dir.Path("m.bmp"), 600, nullptr));
    QImage qm(QString::fromStdString(dir.Utf8("m.bmp")));
    reru::CImageTile1 bitsBack;
    ASSERT_TRUE(reru::ReadBmp1(bitsBack, dir.Path("m.bmp"), dpi, nullptr));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 133; ++x) {
            ASSERT_EQ(qm.pixel(x, y), bits.GetPixel(x, y) ? 0xFF000000u : 0xFFFFFFFFu) << x << "," << y;
            ASSERT_EQ(bitsBack.GetPixel(x, y), bits.GetPixel(x, y)) << x << "," << y;
        }
}

} // namespace
