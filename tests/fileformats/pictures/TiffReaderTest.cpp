// The TIFF reader of the program's own plain layout and the general TIFF reader behind the
// picture loader.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/TiffReader.h"
#include "foundation/TextConvert.h"
#include "tests/fileformats/pictures/PictureFiles.h"

namespace {

using pictest::Bytes;
using pictest::TiffEntry;

// Builds small TIFF files in memory or with libtiff and checks what the readers make of them.
// MakePlain turns a PlainSpec into the bytes of a plain file, which the tests write to a temporary
// folder as they are or after changing a few bytes. ReadTiffImage must fill the target that
// matches the file's depth and refuse other layouts, while ReadTiffRgba and LoadImageFile between
// them must give 32-bit pixels for tiled, compressed, big-endian and transparent files too.
enum : uint16_t { kShort = 3, kLong = 4, kRational = 5 };

// A plain file of `bits` (1, 8 or 24) with the given photometric value, resolution and strips.
struct PlainSpec {
    int width = 3;
    int height = 2;
    int bits = 8;
    // As TIFF numbers them: 0 stores ink (0 is white), 1 stores light (0 is black), 2 is RGB and 3
    // a palette.
    uint16_t photometric = 0;
    uint32_t xRes = 300, xDen = 1, yRes = 300, yDen = 1;
    uint16_t compression = 1;
    uint32_t rowsPerStrip = 0;  // 0: one strip without the tag
    bool colourMap = false;     // a palette of 256 entries
    // One entry per picture row, each exactly as long as MakePlain's rowBytes, since the strip
    // offsets and the palette's place are computed from that length.
    std::vector<Bytes> rows;
};

// What does not fit a directory entry goes into the tail in a fixed order: three bit depths for
// colour, two resolutions, strip arrays, pixel rows, palette. Offsets count from the start of the
// file, so each is worked out from tailAt and the sizes of what comes before it.
Bytes MakePlain(const PlainSpec& s)
{
    const bool colour = s.bits == 24;
    // Rows end on a whole byte: 10 pixels of 1 bit take (10 + 7) / 8 = 2 bytes.
    const size_t rowBytes = colour ? 3 * size_t(s.width) : s.bits == 8 ? size_t(s.width) : size_t(s.width + 7) / 8;
    const uint32_t perStrip = s.rowsPerStrip ? s.rowsPerStrip : uint32_t(s.height);
    // Rounded up, so 5 rows at 2 a strip make 3 strips.
    const uint32_t strips = (uint32_t(s.height) + perStrip - 1) / perStrip;
    // Must equal the number of entries pushed below, 11 and the two optional ones, because the
    // tail's place depends on it and the offsets into the tail would be wrong otherwise.
    const size_t n = 11 + (s.rowsPerStrip ? 1 : 0) + (s.colourMap ? 1 : 0);
    Bytes tail;
    const uint32_t tailAt = pictest::PlainTiffTail(n);
    uint32_t bitsValue = uint32_t(s.bits);
    if (colour) {
        // Three 16-bit values take 6 bytes and do not fit the entry's 4-byte value field, so it
        // holds their offset instead.
        bitsValue = tailAt;
        pictest::Put16(tail, 8);
        pictest::Put16(tail, 8);
        pictest::Put16(tail, 8);
    }
    // Two fractions of 8 bytes each; the vertical one is therefore found at xAt + 8.
    const uint32_t xAt = tailAt + uint32_t(tail.size());
    pictest::Put32(tail, s.xRes);
    pictest::Put32(tail, s.xDen);
    pictest::Put32(tail, s.yRes);
    pictest::Put32(tail, s.yDen);
    // Strip offsets and byte counts as arrays when there is more than one strip.
    const uint32_t arraysAt = tailAt + uint32_t(tail.size());
    // Each strip needs a 4-byte offset and a 4-byte count. A single strip has both in the
    // directory itself and adds nothing here.
    const uint32_t dataAt = arraysAt + (strips > 1 ? 8 * strips : 0);
    std::vector<uint32_t> offsets, counts;
    for (uint32_t i = 0; i < strips; ++i) {
        // The last strip may be shorter: for 5 rows at 2 a strip, strip 2 holds min(2, 5 - 4) = 1
        // row.
        const uint32_t rows = std::min(perStrip, uint32_t(s.height) - i * perStrip);
        offsets.push_back(dataAt + uint32_t(i * perStrip * rowBytes));
        counts.push_back(uint32_t(rows * rowBytes));
    }
    if (strips > 1) {
        for (uint32_t o : offsets)
            pictest::Put32(tail, o);
        for (uint32_t c : counts)
            pictest::Put32(tail, c);
    }
    // Taken before the rows are appended, so their bytes are added by hand; the palette itself
    // follows them at the end of the tail.
    const uint32_t mapAt = tailAt + uint32_t(tail.size()) + uint32_t(s.rows.size() * rowBytes);
    for (const Bytes& r : s.rows)
        pictest::Append(tail, r);
    // TIFF wants entries in ascending tag order, so the optional tags are pushed at their place
    // between the others. The tests also rely on this order when they patch an entry by its index.
    std::vector<TiffEntry> e = {
        {256, kLong, 1, uint32_t(s.width)},
        {257, kLong, 1, uint32_t(s.height)},
        {258, kShort, colour ? 3u : 1u, bitsValue},
        {259, kShort, 1, s.compression},
        {262, kShort, 1, s.photometric},
        {273, kLong, strips, strips > 1 ? arraysAt : dataAt},
        {277, kShort, 1, colour ? 3u : 1u},
    };
    if (s.rowsPerStrip)
        e.push_back({278, kLong, 1, s.rowsPerStrip});
    e.push_back({279, kLong, strips, strips > 1 ? arraysAt + 4 * strips : counts[0]});
    e.push_back({282, kRational, 1, xAt});
    e.push_back({283, kRational, 1, xAt + 8});
    e.push_back({296, kShort, 1, 2});
    if (s.colourMap) {
        e.push_back({320, kShort, 3 * 256, mapAt});
        for (int i = 0; i < 3 * 256; ++i)
            pictest::Put16(tail, uint32_t(i * 85));
    }
    return pictest::MakePlainTiff(e, tail);
}

// The three targets are passed together and the file's depth decides which one is filled; depth
// reports it back.
TEST(ReadTiffImage, PlainFilesOfEachDepthFillTheirTarget)
{
    pictest::TempFolder dir;
    PlainSpec grey;
    grey.rows = {{0, 100, 255}, {1, 2, 3}};
    PlainSpec greyBlackIsZero = grey;
    greyBlackIsZero.photometric = 1;
    PlainSpec mono;
    mono.bits = 1;
    mono.width = 10;
    mono.rows = {{0xC0, 0x40}, {0x01, 0x80}};  // first pixel in the top bit
    PlainSpec monoBlackIsZero = mono;
    monoBlackIsZero.photometric = 1;
    PlainSpec rgb;
    rgb.bits = 24;
    rgb.width = 2;
    rgb.photometric = 2;
    rgb.xRes = 350;
    rgb.yRes = 351;
    rgb.rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};

    reru::CImage32 colour;
    reru::CImage8 ink8;
    reru::CImage1 ink1;
    int dpi = 600, depth = -1;
    ASSERT_TRUE(reru::ReadTiffImage(&colour, &ink8, &ink1, dpi, depth, dir.Write("g.tif", MakePlain(grey)), nullptr));
    EXPECT_EQ(depth, 8);
    EXPECT_EQ(dpi, 300);
    EXPECT_EQ(ink8.GetPixel(1, 0), 100);
    EXPECT_EQ(ink8.GetPixel(2, 1), 3);
    ASSERT_TRUE(reru::ReadTiffImage(&colour, &ink8, &ink1, dpi, depth, dir.Write("gb.tif", MakePlain(greyBlackIsZero)),
                                    nullptr));
    // The same bytes now mean light, so ink is the complement: 255 - 100 = 155.
    EXPECT_EQ(ink8.GetPixel(1, 0), 155);
    EXPECT_EQ(ink8.GetPixel(2, 0), 0);

    ASSERT_TRUE(reru::ReadTiffImage(&colour, &ink8, &ink1, dpi, depth, dir.Write("m.tif", MakePlain(mono)), nullptr));
    EXPECT_EQ(depth, 1);
    // 0xC0 0x40 is 11000000 01000000, so pixels 0, 1 and 9 have ink; the last six bits of the
    // second byte are spare.
    const int inkRow0[10] = {1, 1, 0, 0, 0, 0, 0, 0, 0, 1};
    const int inkRow1[10] = {0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(ink1.GetPixel(x, 0), inkRow0[x]) << x;
        EXPECT_EQ(ink1.GetPixel(x, 1), inkRow1[x]) << x;
    }
    ASSERT_TRUE(reru::ReadTiffImage(&colour, &ink8, &ink1, dpi, depth, dir.Write("mb.tif", MakePlain(monoBlackIsZero)),
                                    nullptr));
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(ink1.GetPixel(x, 0), 1 - inkRow0[x]) << x;

    ASSERT_TRUE(reru::ReadTiffImage(&colour, &ink8, &ink1, dpi, depth, dir.Write("c.tif", MakePlain(rgb)), nullptr));
    EXPECT_EQ(depth, 24);
    EXPECT_EQ(dpi, 351) << "the vertical resolution comes last";
    EXPECT_EQ(colour.GetPixel(0, 0), 0xFF010203u);
    EXPECT_EQ(colour.GetPixel(1, 1), 0xFF0A0B0Cu);

    reru::CImageTile32 tiled;
    // The targets for other depths may be null as long as the one for this file's depth is given.
    ASSERT_TRUE(reru::ReadTiffImage(&tiled, nullptr, nullptr, dpi, depth, dir.Path("c.tif"), nullptr));
    EXPECT_EQ(tiled.GetPixel(1, 1), 0xFF0A0B0Cu);
    // Without the target of its depth a file is not read.
    EXPECT_FALSE(reru::ReadTiffImage(&colour, nullptr, &ink1, dpi, depth, dir.Path("g.tif"), nullptr));
}

TEST(ReadTiffImage, StripArraysAndResolutionDetails)
{
    pictest::TempFolder dir;
    PlainSpec s;
    s.width = 4;
    s.height = 5;
    s.rowsPerStrip = 2;
    s.yDen = 0;  // a zero denominator leaves the horizontal value
    s.xRes = 2000;
    s.xDen = 3;
    for (int y = 0; y < 5; ++y)
        s.rows.push_back({uint8_t(y), uint8_t(10 + y), uint8_t(20 + y), uint8_t(30 + y)});
    reru::CImage8 ink;
    int dpi = 600, depth = 0;
    ASSERT_TRUE(reru::ReadTiffImage(nullptr, &ink, nullptr, dpi, depth, dir.Write("s.tif", MakePlain(s)), nullptr));
    // 2000 / 3 is 666.67, and the fraction is cut off, not rounded.
    EXPECT_EQ(dpi, 666);
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(ink.GetPixel(3, y), 30 + y) << y;

    // A directory followed by a further one is read by its own entries.
    Bytes chained = MakePlain(s);
    // With 12 entries (11 and the rows-per-strip tag) the offset of the next directory lies at 8 +
    // 2 + 144 = 154; it now points into the file.
    pictest::Set32(chained, 8 + 2 + 12 * 12, uint32_t(chained.size() - 4));
    ASSERT_TRUE(reru::ReadTiffImage(nullptr, &ink, nullptr, dpi, depth, dir.Write("n.tif", chained), nullptr));
    EXPECT_EQ(ink.GetPixel(0, 4), 4);
}

TEST(ReadTiffImage, RefusesEveryOtherLayout)
{
    pictest::TempFolder dir;
    PlainSpec grey;
    grey.rows = {{0, 100, 255}, {1, 2, 3}};
    Bytes good = MakePlain(grey);
    Bytes bigEndian = good;
    bigEndian[0] = bigEndian[1] = 'M';
    Bytes notAt8 = good;
    notAt8[4] = 9;
    PlainSpec lzw = grey;
    lzw.compression = 5;
    PlainSpec palette = grey;
    palette.photometric = 3;
    palette.colourMap = true;
    Bytes shortStrip = good;
    // The pixel rows end the file, so one byte less leaves 5 of the strip's 6.
    shortStrip.resize(shortStrip.size() - 1);
    Bytes stripPastEnd = good;
    // The single strip's offset moved far beyond the file.
    pictest::Set32(stripPastEnd, 8 + 2 + 12 * 5 + 8, 0x00FFFFFF);

    pictest::LibTiffSpec sixteen;
    sixteen.samples = 1;
    sixteen.bits = 16;
    sixteen.photometric = PHOTOMETRIC_MINISBLACK;
    sixteen.rows = {Bytes(6, 1), Bytes(6, 2)};
    pictest::LibTiffSpec rgba;
    rgba.samples = 4;
    rgba.alpha = true;
    rgba.rows = {Bytes(12, 3), Bytes(12, 4)};
    ASSERT_TRUE(pictest::WriteLibTiff(dir.Utf8("16.tif"), sixteen));
    ASSERT_TRUE(pictest::WriteLibTiff(dir.Utf8("rgba.tif"), rgba));

    const std::pair<const char*, std::wstring> cases[] = {
        {"big-endian", dir.Write("mm.tif", bigEndian)},
        {"directory not at 8", dir.Write("at9.tif", notAt8)},
        {"compressed", dir.Write("lzw.tif", MakePlain(lzw))},
        {"palette", dir.Write("pal.tif", MakePlain(palette))},
        {"strip cut short", dir.Write("short.tif", shortStrip)},
        {"strip past the end", dir.Write("past.tif", stripPastEnd)},
        {"16-bit grey", dir.Path("16.tif")},
        {"RGBA", dir.Path("rgba.tif")},
        {"missing", dir.Path("none.tif")},
    };
    for (const auto& [what, path] : cases) {
        reru::CImage32 colour;
        reru::CImage8 ink8;
        reru::CImage1 ink1;
        int dpi = 600, depth = 0;
        EXPECT_FALSE(reru::ReadTiffImage(&colour, &ink8, &ink1, dpi, depth, path, nullptr)) << what;
    }
}

// An uncompressed tiled RGB file of 16 x 16 tiles, as ImageMagick writes them, optionally
// bottom-up.
void WriteTiles(const std::string& path, int width, int height, uint16_t orientation)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    // The fatal assertions leave this helper with a bare return, so it has to be void.
    ASSERT_NE(tif, nullptr);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, uint32_t(16));
    TIFFSetField(tif, TIFFTAG_TILELENGTH, uint32_t(16));
    for (int ty = 0; ty < height; ty += 16)
        for (int tx = 0; tx < width; tx += 16) {
            // Tiles are stored whole even at the edge: at width 40 the third one spans columns 32
            // to 47, of which 8 belong to the picture.
            Bytes tile(16 * 16 * 3, 0);
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    uint8_t* p = &tile[size_t(y * 16 + x) * 3];
                    // Red is the column and green the file row modulo 256, so a pixel tells where
                    // it was stored.
                    p[0] = uint8_t(tx + x);
                    p[1] = uint8_t(ty + y);
                    p[2] = 7;
                }
            ASSERT_GE(TIFFWriteRawTile(tif, TIFFComputeTile(tif, uint32_t(tx), uint32_t(ty), 0, 0), tile.data(),
                                       tmsize_t(tile.size())),
                      0);
        }
    TIFFClose(tif);
}

TEST(ReadTiffRgba, UncompressedTilesReadAsOtherProgramsReadThem)
{
    pictest::TempFolder dir;
    for (const uint16_t orientation : {uint16_t(ORIENTATION_TOPLEFT), uint16_t(ORIENTATION_BOTLEFT)}) {
        WriteTiles(dir.Utf8("t.tif"), 40, 300, orientation);
        reru::CImage32 plain;
        int dpi = 600;
        ASSERT_TRUE(reru::ReadTiffRgba(plain, dpi, dir.Path("t.tif"))) << orientation;
        reru::CImageTile32 tiled;
        ASSERT_TRUE(reru::ReadTiffRgba(tiled, dpi, dir.Path("t.tif"), nullptr)) << orientation;
        ASSERT_EQ(tiled.Width(), 40);
        ASSERT_EQ(tiled.Height(), 300);
        for (int y = 0; y < 300; y += 3)
            for (int x = 0; x < 40; x += 3) {
                // File row r is picture row r, or height - 1 - r when the file is bottom-up.
                const int r = orientation == ORIENTATION_TOPLEFT ? y : 299 - y;
                // Bottom-up, y = 0 is file row 299, and 299 & 0xFF is 43, so pixel (0, 0) must be
                // 0xFF002B07.
                const uint32_t want = 0xFF000000u | uint32_t(x) << 16 | uint32_t(r & 0xFF) << 8 | 7u;
                ASSERT_EQ(plain.GetPixel(x, y), want) << x << ", " << y << " orientation " << orientation;
                ASSERT_EQ(tiled.GetPixel(x, y), want) << x << ", " << y << " orientation " << orientation;
            }
    }
}

// A file is never asked to hold more picture than its coding could make of its size: 145 bytes
// claiming a 1-bit picture of about 29000 x 29000 are refused before a pixel is sized for, while a
// blank A4 page at 600 dpi in fax coding (a few kilobytes for 4.3 MB of bits) still reads.
TEST(ReadTiffRgba, PicturesTheFileCannotHoldAreRefusedBeforeTheTargetIsSized)
{
    const std::string claim = std::string(TV_PICTURE_CORPUS) + "/tiff/claims-29000-square-in-145-bytes.tif";
    reru::CImage32 plain;
    reru::CImageTile32 tiled;
    int dpi = 600;
    EXPECT_FALSE(reru::ReadTiffRgba(plain, dpi, reru::Utf8ToWide(claim)));
    EXPECT_FALSE(reru::ReadTiffRgba(tiled, dpi, reru::Utf8ToWide(claim), nullptr));

    pictest::TempFolder dir;
    TIFF* tif = TIFFOpen(dir.Utf8("fax.tif").c_str(), "w");
    ASSERT_NE(tif, nullptr);
    const uint32_t width = 4960, height = 7016;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    // One strip for the whole page, so the fax coding runs through all rows without a restart.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
    std::vector<uint8_t> row((width + 7) / 8, 0);
    for (uint32_t y = 0; y < height; ++y)
        ASSERT_EQ(TIFFWriteScanline(tif, row.data(), y, 0), 1);
    TIFFClose(tif);
    // Makes sure the sample is extreme enough to matter: 620 bytes x 7016 rows is over 265 times
    // 16384.
    ASSERT_LT(std::filesystem::file_size(dir.Utf8("fax.tif")), uint64_t(16384));
    ASSERT_TRUE(reru::ReadTiffRgba(tiled, dpi, dir.Path("fax.tif"), nullptr));
    EXPECT_EQ(tiled.Width(), int(width));
    // Row 7000 of 7016 shows that the decoding went on almost to the bottom.
    EXPECT_EQ(tiled.GetPixel(100, 7000), 0xFFFFFFFFu);
}

TEST(LoadImageFileTiff, InkFilesComeAsGreyAndOtherLayoutsThroughTheGeneralReader)
{
    pictest::TempFolder dir;
    PlainSpec grey;
    grey.xRes = grey.yRes = 72;
    grey.rows = {{0, 100, 255}, {1, 2, 3}};
    PlainSpec mono;
    mono.bits = 1;
    mono.width = 3;
    mono.rows = {{0x80}, {0x60}};
    reru::CImage32 image;
    int dpi = 0;
    ASSERT_TRUE(reru::LoadImageFile(image, dir.Write("g.tif", MakePlain(grey)), L".tif", dpi));
    EXPECT_EQ(dpi, 72);
    EXPECT_EQ(image.GetPixel(0, 0), 0xFFFFFFFFu);
    // Ink 100 becomes grey 255 - 100 = 155, which is 0x9B.
    EXPECT_EQ(image.GetPixel(1, 0), 0xFF9B9B9Bu);
    EXPECT_EQ(image.GetPixel(2, 0), 0xFF000000u);
    ASSERT_TRUE(reru::LoadImageFile(image, dir.Write("m.tiff", MakePlain(mono)), L".tiff", dpi));
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(1, 0), 0xFFFFFFFFu);
    // 0x60 is 01100000, so ink lies in pixels 1 and 2 of the second row.
    EXPECT_EQ(image.GetPixel(1, 1), 0xFF000000u);
    EXPECT_EQ(image.GetPixel(2, 1), 0xFF000000u);

    // Compressed, big-endian and transparent files, which the plain reader refuses.
    pictest::LibTiffSpec lzw;
    lzw.compression = COMPRESSION_LZW;
    lzw.rows = {{10, 20, 30, 40, 50, 60, 70, 80, 90}, {1, 2, 3, 4, 5, 6, 7, 8, 9}};
    pictest::LibTiffSpec big = lzw;
    big.compression = COMPRESSION_NONE;
    big.bigEndian = true;
    pictest::LibTiffSpec rgba;
    rgba.samples = 4;
    rgba.alpha = true;
    rgba.width = 2;
    rgba.rows = {{200, 100, 50, 255, 200, 100, 50, 128}, {0, 0, 0, 0, 9, 9, 9, 9}};
    ASSERT_TRUE(pictest::WriteLibTiff(dir.Utf8("lzw.tif"), lzw));
    ASSERT_TRUE(pictest::WriteLibTiff(dir.Utf8("big.tif"), big));
    ASSERT_TRUE(pictest::WriteLibTiff(dir.Utf8("rgba.tif"), rgba));
    for (const char* name : {"lzw.tif", "big.tif"}) {
        // Set to another value each time, so that 150 can only come from the file.
        dpi = 600;
        ASSERT_TRUE(reru::LoadImageFile(image, dir.Path(name), L".tif", dpi)) << name;
        EXPECT_EQ(dpi, 150) << name;
        EXPECT_EQ(image.Width(), 3);
        EXPECT_EQ(image.GetPixel(0, 0), 0xFF0A141Eu) << name;
        EXPECT_EQ(image.GetPixel(2, 1), 0xFF070809u) << name;
    }
    ASSERT_TRUE(reru::LoadImageFile(image, dir.Path("rgba.tif"), L".tif", dpi));
    EXPECT_EQ(image.GetPixel(0, 0), 0xFFC86432u);
    // Straight alpha again after libtiff's premultiplication, within rounding.
    const uint32_t half = image.GetPixel(1, 0);
    EXPECT_EQ(half >> 24, 128u);
    // 200 * 128 / 255 premultiplies to about 100, and 100 * 255 / 128 gives 199 back, hence the
    // tolerance of 2; the opaque pixel above must be exact.
    EXPECT_NEAR(int((half >> 16) & 0xFF), 200, 2);
    EXPECT_NEAR(int((half >> 8) & 0xFF), 100, 2);
    EXPECT_NEAR(int(half & 0xFF), 50, 2);
    // With alpha 0 there is nothing to divide by, and the pixel comes out as plain 0.
    EXPECT_EQ(image.GetPixel(0, 1), 0u);

    // 0x49 is the letter I, so the file opens with the little-endian mark II, but 0x4949 follows
    // where TIFF has 42.
    Bytes garbage(100, 0x49);
    EXPECT_FALSE(reru::LoadImageFile(image, dir.Write("x.tif", garbage), L".tif", dpi));
    // Damaged compressed data in a sound directory: libtiff writes the strip right after the
    // header, where garbage makes the LZW codes invalid.
    Bytes damaged = pictest::ReadAll(dir.Utf8("lzw.tif"));
    // The header takes bytes 0 to 7. Six bytes of 0xFF give 9-bit codes of 511, where a TIFF LZW
    // stream starts with the clear code 256.
    for (size_t i = 8; i < 14; ++i)
        damaged[i] = 0xFF;
    EXPECT_FALSE(reru::LoadImageFile(image, dir.Write("d.tif", damaged), L".tif", dpi));
}

} // namespace
