// TIFF files of layers: the directory, the extra values, the strip and reading them back.

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cstdarg>

#include "fileformats/export/TiffWriter.h"
#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/TiffReader.h"
#include "tests/fileformats/export/ExportFiles.h"

namespace {

using exptest::Bytes;
using exptest::U16;
using exptest::U32;

// One 12-byte directory entry. The value is the number itself when it fits in 4 bytes and
// otherwise a file offset: tag 258 holds 8 for one grey channel, but 146 for three 16-bit depths.
struct Entry {
    uint16_t tag, type;
    uint32_t count, value;
};

// Checks the fixed start of the file: an 8-byte header, a 2-byte entry count, 11 entries of 12
// bytes and a 4-byte link to the next directory, 8 + 2 + 132 + 4 = 146 bytes. Values too long for
// an entry start there.
void ExpectDirectory(const Bytes& b, const std::vector<Entry>& entries)
{
    ASSERT_GE(b.size(), 146u);
    EXPECT_EQ(b[0], 'I');
    EXPECT_EQ(b[1], 'I');
    EXPECT_EQ(U16(b, 2), 42u);
    EXPECT_EQ(U32(b, 4), 8u);
    EXPECT_EQ(U16(b, 8), 11u);
    ASSERT_EQ(entries.size(), 11u);
    for (size_t i = 0; i < 11; ++i) {
        const size_t at = 10 + 12 * i;
        EXPECT_EQ(U16(b, at), entries[i].tag) << i;
        EXPECT_EQ(U16(b, at + 2), entries[i].type) << entries[i].tag;
        EXPECT_EQ(U32(b, at + 4), entries[i].count) << entries[i].tag;
        // A 16-bit value fills only the first half of its field; reading 32 bits requires the
        // unused half to be zero.
        EXPECT_EQ(U32(b, at + 8), entries[i].value) << entries[i].tag;
    }
    EXPECT_EQ(U32(b, 142), 0u);
}

TEST(WriteTiffLayer, ColourDirectoryExtraValuesAndStrip)
{
    exptest::TempFolder dir;
    reru::CImageTile32 image;
    image.Resize(2, 2);
    image.SetPixel(0, 0, 0xFF102030);
    image.SetPixel(1, 0, 0x00ABCDEF);  // transparent: white
    image.SetPixel(0, 1, 0x80000000);  // half black over white
    image.SetPixel(1, 1, 0xFFFFFFFF);
    ASSERT_TRUE(reru::WriteTiffLayer(image, dir.Path("c.tif"), 350, nullptr));
    const Bytes b = exptest::ReadAll(dir.Utf8("c.tif"));
    // The offsets follow from the sizes: three 16-bit depths take 146 to 152, two 8-byte fractions
    // take 152 to 168, then comes the strip of 2 * 2 * 3 = 12 bytes.
    ExpectDirectory(b, {{256, 4, 1, 2}, {257, 4, 1, 2}, {258, 3, 3, 146}, {259, 3, 1, 1}, {262, 3, 1, 2},
                        {273, 4, 1, 168}, {277, 3, 1, 3}, {279, 4, 1, 12}, {282, 5, 1, 152}, {283, 5, 1, 160},
                        {296, 3, 1, 2}});
    EXPECT_EQ(Bytes(b.begin() + 146, b.begin() + 152), (Bytes{8, 0, 8, 0, 8, 0}));
    EXPECT_EQ(U32(b, 152), 350u);
    EXPECT_EQ(U32(b, 156), 1u);
    EXPECT_EQ(U32(b, 160), 350u);
    EXPECT_EQ(U32(b, 164), 1u);
    // The strip has no alpha, so pixels are blended over white: black at alpha 0x80 leaves 255 -
    // 128 = 127. Comparing up to the end of the file shows that nothing follows the strip.
    EXPECT_EQ(Bytes(b.begin() + 168, b.end()),
              (Bytes{0x10, 0x20, 0x30, 255, 255, 255, 127, 127, 127, 255, 255, 255}));
}

TEST(WriteTiffLayer, InkDirectoriesAreWhiteIsZero)
{
    exptest::TempFolder dir;
    reru::CImageTile8 grey;
    exptest::Paint8(grey, 3, 2, [](int x, int y) { return uint8_t(y * 100 + x); });
    ASSERT_TRUE(reru::WriteTiffLayer(grey, dir.Path("g.tif"), 600, nullptr));
    const Bytes g = exptest::ReadAll(dir.Utf8("g.tif"));
    // A single depth fits in its entry, so the fractions move up to 146 and 154 and the strip to
    // 162. Photometric 0 makes 0 white, so ink is stored without inversion.
    ExpectDirectory(g, {{256, 4, 1, 3}, {257, 4, 1, 2}, {258, 3, 1, 8}, {259, 3, 1, 1}, {262, 3, 1, 0},
                        {273, 4, 1, 162}, {277, 3, 1, 1}, {279, 4, 1, 6}, {282, 5, 1, 146}, {283, 5, 1, 154},
                        {296, 3, 1, 2}});
    EXPECT_EQ(U32(g, 146), 600u);
    EXPECT_EQ(U32(g, 150), 1u);
    EXPECT_EQ(U32(g, 154), 600u);
    EXPECT_EQ(Bytes(g.begin() + 162, g.end()), (Bytes{0, 1, 2, 100, 101, 102}));

    reru::CImageTile1 bits;
    // Ten pixels take two bytes a row, 4 in all. Pixel 9 is the second bit of the second byte,
    // 0x80 >> 1 = 0x40, so row 0 is 80 40 and row 1 is 00 40.
    exptest::Paint1(bits, 10, 2, [](int x, int y) { return (x == 0 && y == 0) || x == 9; });
    ASSERT_TRUE(reru::WriteTiffLayer(bits, dir.Path("m.tif"), 72, nullptr));
    const Bytes m = exptest::ReadAll(dir.Utf8("m.tif"));
    ExpectDirectory(m, {{256, 4, 1, 10}, {257, 4, 1, 2}, {258, 3, 1, 1}, {259, 3, 1, 1}, {262, 3, 1, 0},
                        {273, 4, 1, 162}, {277, 3, 1, 1}, {279, 4, 1, 4}, {282, 5, 1, 146}, {283, 5, 1, 154},
                        {296, 3, 1, 2}});
    // Ink is a set bit, the first pixel the top bit, no padding between rows.
    EXPECT_EQ(Bytes(m.begin() + 162, m.end()), (Bytes{0x80, 0x40, 0x00, 0x40}));
}

// The nonzero result tells libtiff the message is dealt with, so its global handlers stay silent
// too.
int Quiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Gives null when the file cannot be opened; otherwise the caller must call TIFFClose. The
// handlers apply to this handle only, and the options may be freed once it is open.
TIFF* OpenWithLibTiff(const std::string& path)
{
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    TIFF* tif = TIFFOpenExt(path.c_str(), "r", options);
    TIFFOpenOptionsFree(options);
    return tif;
}

TEST(WriteTiffLayer, LibTiffAndTheProgramsReaderSeeTheSamePixels)
{
    exptest::TempFolder dir;
    reru::CImageTile32 colour;
    // x, y and x ^ y stay below 256, so each fills its own colour byte and swapped channels or
    // axes show up. Full alpha keeps blending out of the comparison.
    exptest::Paint32(colour, 140, 130, [](int x, int y) { return 0xFF000000u | uint32_t(x * 65536 + y * 256 + (x ^ y)); });
    colour.FillTile(1, 1, 0xFF0A0B0C);
    ASSERT_TRUE(reru::WriteTiffLayer(colour, dir.Path("c.tif"), 300, nullptr));
    TIFF* tif = OpenWithLibTiff(dir.Utf8("c.tif"));
    ASSERT_NE(tif, nullptr);
    std::vector<uint32_t> raster(140 * 130);
    // The orientation puts the top row first, matching the y of GetPixel(); libtiff's plain RGBA
    // call starts at the bottom.
    ASSERT_TRUE(TIFFReadRGBAImageOriented(tif, 140, 130, raster.data(), ORIENTATION_TOPLEFT, 0));
    float xres = 0;
    ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_XRESOLUTION, &xres));
    EXPECT_EQ(xres, 300.0f);
    TIFFClose(tif);
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 140; ++x) {
            const uint32_t p = raster[size_t(y) * 140 + x];
            const uint32_t argb = 0xFF000000u | (TIFFGetR(p) << 16) | (TIFFGetG(p) << 8) | TIFFGetB(p);
            ASSERT_EQ(argb, colour.GetPixel(x, y)) << x << "," << y;
        }

    // The ink of 8-bit and 1-bit layers comes back unchanged through the program's own reader,
    // and libtiff reads the same values.
    reru::CImageTile8 grey;
    // The sum may pass 255 and wrap: x = 128, y = 1 gives 257, stored as 1.
    exptest::Paint8(grey, 129, 3, [](int x, int y) { return uint8_t(x * 2 + y); });
    reru::CImageTile1 bits;
    exptest::Paint1(bits, 131, 5, [](int x, int y) { return (x + 2 * y) % 5 == 0; });
    bits.FillTile(1, 0, 1);
    ASSERT_TRUE(reru::WriteTiffLayer(grey, dir.Path("g.tif"), 600, nullptr));
    ASSERT_TRUE(reru::WriteTiffLayer(bits, dir.Path("m.tif"), 600, nullptr));
    reru::CImageTile8 greyBack;
    reru::CImageTile1 bitsBack;
    int dpi = 0, depth = 0;
    ASSERT_TRUE(reru::ReadTiffImage(nullptr, &greyBack, nullptr, dpi, depth, dir.Path("g.tif"), nullptr));
    EXPECT_EQ(depth, 8);
    ASSERT_TRUE(reru::ReadTiffImage(nullptr, nullptr, &bitsBack, dpi, depth, dir.Path("m.tif"), nullptr));
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(dpi, 600);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 129; ++x)
            ASSERT_EQ(greyBack.GetPixel(x, y), grey.GetPixel(x, y)) << x << "," << y;
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 131; ++x)
            ASSERT_EQ(bitsBack.GetPixel(x, y), bits.GetPixel(x, y)) << x << "," << y;

    tif = OpenWithLibTiff(dir.Utf8("m.tif"));
    ASSERT_NE(tif, nullptr);
    // PHOTOMETRIC_MINISWHITE is 0, so starting from 0 would pass even if the field could not be
    // read.
    uint16_t photometric = 99;
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    EXPECT_EQ(photometric, PHOTOMETRIC_MINISWHITE);
    std::vector<uint8_t> line(size_t(TIFFScanlineSize(tif)));
    // 131 pixels need (131 + 7) / 8 = 17 bytes. The leftmost pixel is the top bit, so x = 130 is
    // found in byte 16 after a shift by 5.
    ASSERT_EQ(line.size(), 17u);
    ASSERT_GE(TIFFReadScanline(tif, line.data(), 0, 0), 0);
    for (int x = 0; x < 131; ++x)
        EXPECT_EQ((line[size_t(x / 8)] >> (7 - x % 8)) & 1, bits.GetPixel(x, 0)) << x;
    TIFFClose(tif);

    // A picture loader sees the 1-bit file as black ink on white.
    reru::CImage32 picture;
    ASSERT_TRUE(reru::LoadImageFile(picture, dir.Path("m.tif"), L".tif", dpi));
    // Pixel 0 has ink because 0 % 5 is 0, and pixel 1 has none; a loader that ignored the
    // photometric tag would swap the two colours.
    EXPECT_EQ(picture.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(picture.GetPixel(1, 0), 0xFFFFFFFFu);
}

} // namespace
