// The orientation tag of a TIFF through every TIFF reader: a file flipped by it (2 to 4) opens as
// the tag says, a turned one (5 to 8) as stored, pixel for pixel the picture an orientation-1 file
// with the same rows gives. Files from ImageMagick and tiffset (orientation/, made by
// make_samples.sh there), files written with libtiff in strips and tiles over several of the
// general reader's bands, and the program's own plain layout with the tag added.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/TiffReader.h"
#include "foundation/TextConvert.h"
#include "tests/fileformats/pictures/PictureFiles.h"

namespace {

using pictest::Bytes;

// Where pixel (x, y) of the picture read lies in the file's rows: mirrored across for 2 and 3,
// up and down for 3 and 4, as stored for 1 and for every turned orientation.
struct TStoredAt {
    int x;
    int y;
};
TStoredAt StoredAt(int orientation, int x, int y, int width, int height)
{
    const bool across = orientation == 2 || orientation == 3;
    const bool upDown = orientation == 3 || orientation == 4;
    return {across ? width - 1 - x : x, upDown ? height - 1 - y : y};
}

// The picture of the samples as stored: top row red, green, blue; bottom row yellow, cyan,
// magenta.
constexpr uint32_t kSix[2][3] = {{0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu}, {0xFFFFFF00u, 0xFF00FFFFu, 0xFFFF00FFu}};

TEST(TiffOrientation, FilesOfOtherProgramsOpenFlippedAsTheirTagSaysAndTurnedAsStored)
{
    const struct {
        const char* file;
        int orientation;
    } cases[] = {
        {"magick-1.tif", 1}, {"magick-2.tif", 2}, {"magick-3.tif", 3},  {"magick-4.tif", 4},
        {"magick-5.tif", 5}, {"magick-6.tif", 6}, {"magick-7.tif", 7},  {"magick-8.tif", 8},
        {"tiffset-6.tif", 6}, {"tiffset-7-lzw.tif", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::wstring path = reru::Utf8ToWide(std::string(TV_PICTURE_ORIENTATION) + "/" + c.file);
        // The picture loader (imports, patterns) and the open path's tiled reader.
        reru::CImage32 flat;
        int dpi = 600;
        ASSERT_TRUE(reru::LoadImageFile(flat, path, L".tif", dpi));
        reru::CImageTile32 tiled;
        ASSERT_TRUE(reru::ReadTiffRgba(tiled, dpi, path, nullptr));
        ASSERT_EQ(flat.Width(), 3);
        ASSERT_EQ(flat.Height(), 2);
        ASSERT_EQ(tiled.Width(), 3);
        ASSERT_EQ(tiled.Height(), 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                const TStoredAt at = StoredAt(c.orientation, x, y, 3, 2);
                EXPECT_EQ(flat.GetPixel(x, y), kSix[at.y][at.x]) << x << ", " << y;
                EXPECT_EQ(tiled.GetPixel(x, y), kSix[at.y][at.x]) << x << ", " << y;
            }
    }
}

// A 1-bit picture without symmetry: black and white by a hash of the position.
bool StoredBit(int x, int y)
{
    return ((uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u) >> 27) & 1;
}

// 1-bit rows of the hashed picture, black is zero, in strips of 8 rows or in 16 x 16 tiles.
bool WriteHashed(const std::string& path, int width, int height, uint16_t orientation, bool tiles)
{
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(1));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
    TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
    TIFFSetField(tif, TIFFTAG_ORIENTATION, orientation);
    bool ok = true;
    if (tiles) {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, uint32_t(16));
        TIFFSetField(tif, TIFFTAG_TILELENGTH, uint32_t(16));
        for (int ty = 0; ty < height && ok; ty += 16)
            for (int tx = 0; tx < width && ok; tx += 16) {
                Bytes tile(16 * 2, 0);
                for (int y = 0; y < 16; ++y)
                    for (int x = 0; x < 16; ++x)
                        if (tx + x < width && ty + y < height && StoredBit(tx + x, ty + y))
                            tile[size_t(y * 2 + x / 8)] |= uint8_t(0x80 >> (x % 8));
                ok = TIFFWriteTile(tif, tile.data(), uint32_t(tx), uint32_t(ty), 0, 0) >= 0;
            }
    } else {
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(8));
        Bytes row(size_t(width + 7) / 8);
        for (int y = 0; y < height && ok; ++y) {
            std::fill(row.begin(), row.end(), uint8_t(0));
            for (int x = 0; x < width; ++x)
                if (StoredBit(x, y))
                    row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
            ok = TIFFWriteScanline(tif, row.data(), uint32_t(y), 0) >= 0;
        }
    }
    TIFFClose(tif);
    return ok;
}

// The general reader decodes 16 MB of pixels at a time: 2040 x 2100 pixels take two bands, so a
// flipped file's bands must come from the bottom and a turned one's from the top.
TEST(TiffOrientation, EveryOrientationInStripsAndTilesOverSeveralBands)
{
    constexpr int kWidth = 2040, kHeight = 2100;
    pictest::TempFolder dir;
    for (const bool tiles : {false, true})
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE((tiles ? "tiles, orientation " : "strips, orientation ") + std::to_string(orientation));
            ASSERT_TRUE(WriteHashed(dir.Utf8("o.tif"), kWidth, kHeight, uint16_t(orientation), tiles));
            reru::CImage32 flat;
            reru::CImageTile32 tiled;
            int dpi = 600;
            ASSERT_TRUE(reru::ReadTiffRgba(flat, dpi, dir.Path("o.tif")));
            ASSERT_TRUE(reru::ReadTiffRgba(tiled, dpi, dir.Path("o.tif"), nullptr));
            ASSERT_EQ(flat.Width(), kWidth);
            ASSERT_EQ(flat.Height(), kHeight);
            ASSERT_EQ(tiled.Width(), kWidth);
            ASSERT_EQ(tiled.Height(), kHeight);
            int wrongFlat = 0, wrongTiled = 0;
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) {
                    const TStoredAt at = StoredAt(orientation, x, y, kWidth, kHeight);
                    const uint32_t want = StoredBit(at.x, at.y) ? 0xFFFFFFFFu : 0xFF000000u;
                    wrongFlat += flat.GetPixel(x, y) != want;
                    wrongTiled += tiled.GetPixel(x, y) != want;
                }
            EXPECT_EQ(wrongFlat, 0);
            EXPECT_EQ(wrongTiled, 0);
        }
}

// The program's plain layout (directory at 8, one uncompressed strip, white is zero) of `bits` 1,
// 8 or 24 with an orientation tag.
Bytes PlainWithOrientation(int width, int bits, uint16_t orientation, const std::vector<Bytes>& rows)
{
    const bool colour = bits == 24;
    const uint32_t tailAt = pictest::PlainTiffTail(10);
    Bytes tail;
    uint32_t bitsValue = uint32_t(bits);
    if (colour) {
        bitsValue = tailAt;
        for (int i = 0; i < 3; ++i)
            pictest::Put16(tail, 8);
    }
    const uint32_t dataAt = tailAt + uint32_t(tail.size());
    for (const Bytes& row : rows)
        pictest::Append(tail, row);
    return pictest::MakePlainTiff({{256, 4, 1, uint32_t(width)},
                                   {257, 4, 1, uint32_t(rows.size())},
                                   {258, 3, colour ? 3u : 1u, bitsValue},
                                   {259, 3, 1, 1},
                                   {262, 3, 1, colour ? 2u : 0u},
                                   {273, 4, 1, dataAt},
                                   {274, 3, 1, orientation},
                                   {277, 3, 1, colour ? 3u : 1u},
                                   {278, 4, 1, uint32_t(rows.size())},
                                   {279, 4, 1, uint32_t(tail.size() - (dataAt - tailAt))}},
                                  tail);
}

// The plain reader keeps the depth of the file (ink or colour) and reads the tag as the general
// reader does, into a plain and a tiled target alike.
TEST(TiffOrientation, ThePlainLayoutReadsTheTagAsTheGeneralReader)
{
    constexpr int kHeight = 3;
    // 10 pixels of 1 bit (two bytes a row, the last six bits spare), 4 of 8 bits, 2 of 24 bits.
    const std::vector<Bytes> mono = {{0xC1, 0x40}, {0x01, 0x80}, {0x5A, 0xC0}};
    const std::vector<Bytes> grey = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    const std::vector<Bytes> rgb = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18}};
    auto monoAt = [&](int x, int y) { return (mono[size_t(y)][size_t(x / 8)] >> (7 - x % 8)) & 1; };
    auto greyAt = [&](int x, int y) { return int(grey[size_t(y)][size_t(x)]); };
    auto rgbAt = [&](int x, int y) {
        const uint8_t* p = &rgb[size_t(y)][size_t(x) * 3];
        return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    pictest::TempFolder dir;
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE("orientation " + std::to_string(orientation));
        const std::wstring monoPath = dir.Write("m.tif", PlainWithOrientation(10, 1, uint16_t(orientation), mono));
        const std::wstring greyPath = dir.Write("g.tif", PlainWithOrientation(4, 8, uint16_t(orientation), grey));
        const std::wstring rgbPath = dir.Write("c.tif", PlainWithOrientation(2, 24, uint16_t(orientation), rgb));
        reru::CImage32 colour;
        reru::CImage8 ink8;
        reru::CImage1 ink1;
        reru::CImageTile32 tiled32;
        reru::CImageTile8 tiled8;
        reru::CImageTile1 tiled1;
        int dpi = 600, depth = 0;
        ASSERT_TRUE(reru::ReadTiffImage(&colour, &ink8, &ink1, dpi, depth, monoPath, nullptr));
        ASSERT_EQ(depth, 1);
        ASSERT_TRUE(reru::ReadTiffImage(&tiled32, &tiled8, &tiled1, dpi, depth, monoPath, nullptr));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < 10; ++x) {
                const TStoredAt at = StoredAt(orientation, x, y, 10, kHeight);
                EXPECT_EQ(ink1.GetPixel(x, y), monoAt(at.x, at.y)) << x << ", " << y;
                EXPECT_EQ(tiled1.GetPixel(x, y), monoAt(at.x, at.y)) << x << ", " << y;
            }
        ASSERT_TRUE(reru::ReadTiffImage(&colour, &ink8, &ink1, dpi, depth, greyPath, nullptr));
        ASSERT_EQ(depth, 8);
        ASSERT_TRUE(reru::ReadTiffImage(&tiled32, &tiled8, &tiled1, dpi, depth, greyPath, nullptr));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < 4; ++x) {
                const TStoredAt at = StoredAt(orientation, x, y, 4, kHeight);
                EXPECT_EQ(ink8.GetPixel(x, y), greyAt(at.x, at.y)) << x << ", " << y;
                EXPECT_EQ(tiled8.GetPixel(x, y), greyAt(at.x, at.y)) << x << ", " << y;
            }
        ASSERT_TRUE(reru::ReadTiffImage(&colour, &ink8, &ink1, dpi, depth, rgbPath, nullptr));
        ASSERT_EQ(depth, 24);
        ASSERT_TRUE(reru::ReadTiffImage(&tiled32, &tiled8, &tiled1, dpi, depth, rgbPath, nullptr));
        // The general reader gives the same colours from the same file.
        reru::CImage32 general;
        ASSERT_TRUE(reru::ReadTiffRgba(general, dpi, rgbPath));
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < 2; ++x) {
                const TStoredAt at = StoredAt(orientation, x, y, 2, kHeight);
                EXPECT_EQ(colour.GetPixel(x, y), rgbAt(at.x, at.y)) << x << ", " << y;
                EXPECT_EQ(tiled32.GetPixel(x, y), rgbAt(at.x, at.y)) << x << ", " << y;
                EXPECT_EQ(general.GetPixel(x, y), rgbAt(at.x, at.y)) << x << ", " << y;
            }
    }
}

} // namespace
