// A read the user cancels. Every picture reader the open path runs stops at the first report its
// progress function answers with false, gives false and leaves its target without a picture: a
// tiled image 0 x 0 without tiles, a plain one the single blank pixel of a new image. Read with a
// progress function that goes on, the same file gives its whole picture, so the false is the
// cancel's.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fileformats/pictures/BmpPlanes.h"
#include "fileformats/pictures/Jpeg.h"
#include "fileformats/pictures/PngDecoder.h"
#include "fileformats/pictures/PngPlanes.h"
#include "fileformats/pictures/TiffReader.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"
#include "tests/fileformats/pictures/PictureFiles.h"
#include "tests/foundation/AnsweredReports.h"

namespace {

using pictest::Bytes;

// The two sides differ from each other and from 0 and 1, so a swapped size or a blank image can't
// pass for a whole read. Six rows also divide into three strips where the LZW file asks for two
// rows a strip.
constexpr int kWidth = 3;
constexpr int kHeight = 6;

// What a read gave, and what its target holds afterwards.
struct TOutcome {
    bool read = false;
    int width = -1;
    int height = -1;
    uint64_t tileBytes = 0;
};

// Takes the sizes out as plain numbers while the image still lives: the callers' images are locals
// and gone once they return.
template <class TImage>
TOutcome Outcome(bool read, const TImage& image)
{
    TOutcome o;
    o.read = read;
    o.width = image.Width();
    o.height = image.Height();
    // Asked at compile time, so an image type without MemorySize() still builds and leaves
    // tileBytes at 0.
    if constexpr (requires { image.MemorySize(); })
        o.tileBytes = image.MemorySize();
    return o;
}

// kHeight rows of kWidth pixels of `bytesPerPixel` samples, every sample different.
std::vector<Bytes> Rows(int bytesPerPixel)
{
    // Samples rise by one along a row and by seven from row to row. The largest comes with four
    // bytes a pixel, 40 + 7 * 5 + 11 = 86, so the narrowing to a byte loses nothing.
    std::vector<Bytes> rows;
    for (int y = 0; y < kHeight; ++y) {
        Bytes row;
        for (int i = 0; i < kWidth * bytesPerPixel; ++i)
            row.push_back(uint8_t(40 + 7 * y + i));
        rows.push_back(row);
    }
    return rows;
}

// bytesPerPixel has to suit colorType, 3 for RGB, 4 for RGB with alpha and 1 for grey, since
// nothing here ties the row length to the type.
pictest::PngSpec Png(int colorType, int bytesPerPixel, bool interlaced)
{
    pictest::PngSpec s;
    s.width = kWidth;
    s.height = kHeight;
    s.colorType = colorType;
    s.interlaced = interlaced;
    s.rows = Rows(bytesPerPixel);
    return s;
}

pictest::BmpSpec Bmp(int bitCount, std::vector<uint32_t> palette)
{
    pictest::BmpSpec s;
    s.width = kWidth;
    s.height = kHeight;
    s.bitCount = bitCount;
    s.palette = std::move(palette);
    // Counts s.palette rather than the parameter, which has just been moved from. Three colours
    // give 3, the grey ramp 256; other depths keep the spec's default.
    if (bitCount == 8)
        s.colorsUsed = uint32_t(s.palette.size());
    s.rows = Rows(bitCount == 24 ? 3 : 1);
    return s;
}

// The program's own plain layout: 8-bit grey, one strip, 200 dpi.
Bytes PlainGreyTiff()
{
    return pictest::MakePlainGreyTiff(kWidth, kHeight, Rows(1), 200);
}

// read makes its own target on each call, so one case can be run whole and then cancelled without
// the first run's pixels showing in the second.
struct TCase {
    const char* what;
    std::function<TOutcome(reru::TProgressFunc)> read;
    bool tiled;
};

// The target's type picks the reader at compile time: where CopyPngToGray8 takes a TImage that
// branch is built, otherwise the one with ReadPngImage. grey has to agree with that choice; a
// mismatch short-circuits to false before a reader runs and fails the check on the whole read.
template <class TImage>
TOutcome ReadPng(const std::wstring& path, bool grey, reru::TProgressFunc progress)
{
    reru::CPngDecoder decoder;
    TImage image;
    if (!decoder.Open(path))
        return Outcome(false, image);
    bool read = false;
    if constexpr (requires(TImage& i) { reru::CopyPngToGray8(decoder, i, progress); })
        read = grey && reru::CopyPngToGray8(decoder, image, progress);
    else
        read = !grey && reru::ReadPngImage(decoder, image, progress);
    return Outcome(read, image);
}

// With TImage given by the caller, the pointer's type selects the matching form of a reader such
// as ReadBmp24, which serves both tiled and plain images. The dpi it wants a place for is dropped.
template <class TImage>
TOutcome ReadBmp(bool (*reader)(TImage&, const std::wstring&, int&, reru::TProgressFunc), const std::wstring& path,
                 reru::TProgressFunc progress)
{
    TImage image;
    int dpi = 0;
    const bool read = reader(image, path, dpi, progress);
    return Outcome(read, image);
}

// ReadTiffImage is offered a target for each depth. The file used here is 8-bit grey, so the
// picture lands in ink and that is the one whose outcome is reported.
template <class T32, class T8, class T1>
TOutcome ReadPlainTiff(const std::wstring& path, reru::TProgressFunc progress)
{
    T32 colour;
    T8 ink;
    T1 mono;
    int dpi = 0;
    int depth = 0;
    const bool read = reru::ReadTiffImage(&colour, &ink, &mono, dpi, depth, path, progress);
    return Outcome(read, ink);
}

TEST(CancelledRead, EveryPictureReaderStopsAtTheFirstReportAndKeepsNoPicture)
{
    pictest::TempFolder dir;
    // The PNG and libtiff writers take the UTF-8 path, the readers the wide one, so these files
    // are named twice through the folder.
    ASSERT_TRUE(pictest::WritePng(dir.Utf8("rgb.png"), Png(PNG_COLOR_TYPE_RGB, 3, false)));
    ASSERT_TRUE(pictest::WritePng(dir.Utf8("adam7.png"), Png(PNG_COLOR_TYPE_RGB_ALPHA, 4, true)));
    ASSERT_TRUE(pictest::WritePng(dir.Utf8("grey.png"), Png(PNG_COLOR_TYPE_GRAY, 1, false)));
    const std::wstring rgbPng = dir.Path("rgb.png");
    const std::wstring adam7 = dir.Path("adam7.png");
    const std::wstring greyPng = dir.Path("grey.png");
    const std::wstring bmp24 = dir.Write("c.bmp", pictest::MakeBmp(Bmp(24, {})));
    const std::wstring bmp8 = dir.Write("p.bmp", pictest::MakeBmp(Bmp(8, {0xFF0000u, 0x00FF00u, 0x0000FFu})));
    const std::wstring bmpGrey = dir.Write("g.bmp", pictest::MakeBmp(Bmp(8, pictest::GreyPalette(256))));
    const std::wstring bmp1 = dir.Write("m.bmp", pictest::MakeBmp(Bmp(1, {0x000000u, 0xFFFFFFu})));
    const std::wstring plainTiff = dir.Write("ink.tif", PlainGreyTiff());
    pictest::LibTiffSpec lzw;
    lzw.width = kWidth;
    lzw.height = kHeight;
    lzw.compression = COMPRESSION_LZW;
    lzw.rowsPerStrip = 2;
    lzw.rows = Rows(3);
    ASSERT_TRUE(pictest::WriteLibTiff(dir.Utf8("lzw.tif"), lzw));
    const std::wstring lzwTiff = dir.Path("lzw.tif");
    Bytes samples;
    // MakeJpeg wants one run of samples, not rows: 6 rows of 9 bytes make 54.
    for (const Bytes& row : Rows(3))
        pictest::Append(samples, row);
    const std::wstring jpeg = dir.Write("photo.jpg", pictest::MakeJpeg(kWidth, kHeight, 3, samples));

    using reru::CImage1;
    using reru::CImage32;
    using reru::CImage8;
    using reru::CImageTile1;
    using reru::CImageTile32;
    using reru::CImageTile8;
    using reru::TProgressFunc;
    // The lambdas hold the paths by reference and open the files when called, so dir and the paths
    // have to outlive the loop below.
    const TCase cases[] = {
        {"PNG colour", [&](TProgressFunc p) { return ReadPng<CImageTile32>(rgbPng, false, p); }, true},
        {"PNG interlaced", [&](TProgressFunc p) { return ReadPng<CImageTile32>(adam7, false, p); }, true},
        {"PNG grey", [&](TProgressFunc p) { return ReadPng<CImageTile8>(greyPng, true, p); }, true},
        {"PNG colour, plain image", [&](TProgressFunc p) { return ReadPng<CImage32>(rgbPng, false, p); }, false},
        {"PNG grey, plain image", [&](TProgressFunc p) { return ReadPng<CImage8>(greyPng, true, p); }, false},
        {"BMP 24", [&](TProgressFunc p) { return ReadBmp<CImageTile32>(reru::ReadBmp24, bmp24, p); }, true},
        {"BMP 8 colour", [&](TProgressFunc p) { return ReadBmp<CImageTile32>(reru::ReadBmp8Color, bmp8, p); }, true},
        {"BMP 8 grey", [&](TProgressFunc p) { return ReadBmp<CImageTile8>(reru::ReadBmp8Gray, bmpGrey, p); }, true},
        {"BMP 1", [&](TProgressFunc p) { return ReadBmp<CImageTile1>(reru::ReadBmp1, bmp1, p); }, true},
        {"BMP 24, plain image", [&](TProgressFunc p) { return ReadBmp<CImage32>(reru::ReadBmp24, bmp24, p); }, false},
        {"BMP 1, plain image", [&](TProgressFunc p) { return ReadBmp<CImage1>(reru::ReadBmp1, bmp1, p); }, false},
        {"TIFF plain",
         [&](TProgressFunc p) { return ReadPlainTiff<CImageTile32, CImageTile8, CImageTile1>(plainTiff, p); }, true},
        {"TIFF plain, plain image",
         [&](TProgressFunc p) { return ReadPlainTiff<CImage32, CImage8, CImage1>(plainTiff, p); }, false},
        {"TIFF through libtiff",
         [&](TProgressFunc p) {
             CImageTile32 image;
             int dpi = 0;
             const bool read = reru::ReadTiffRgba(image, dpi, lzwTiff, p);
             return Outcome(read, image);
         },
         true},
        {"JPEG",
         [&](TProgressFunc p) {
             CImageTile32 image;
             const bool read = reru::LoadJpeg(image, jpeg, p);
             return Outcome(read, image);
         },
         true},
    };
    for (const TCase& c : cases) {
        {
            // The whole read comes first: a count of at least 1 shows the reader does report,
            // without which the cancel below would have nothing to answer.
            const tvtest::CAnsweredReports goOn;
            const TOutcome whole = c.read(goOn.Func());
            EXPECT_TRUE(whole.read) << c.what;
            EXPECT_EQ(whole.width, kWidth) << c.what;
            EXPECT_EQ(whole.height, kHeight) << c.what;
            EXPECT_GE(goOn.Count(), 1) << c.what;
        }
        const tvtest::CAnsweredReports cancelled(0);
        const TOutcome stopped = c.read(cancelled.Func());
        EXPECT_FALSE(stopped.read) << c.what;
        // Told once, it asks no more.
        EXPECT_EQ(cancelled.Count(), 1) << c.what;
        const int side = c.tiled ? 0 : 1;
        EXPECT_EQ(stopped.width, side) << c.what;
        EXPECT_EQ(stopped.height, side) << c.what;
        // Catches tiles that stay allocated behind a 0 x 0 size; for types without MemorySize()
        // the 0 is just the default.
        EXPECT_EQ(stopped.tileBytes, 0u) << c.what;
    }
}

} // namespace
