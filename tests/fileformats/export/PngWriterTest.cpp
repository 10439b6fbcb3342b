// PNG files of layers and pictures: chunks, pixel rules and reading them back.

#include <gtest/gtest.h>

#include <png.h>

#include <QImage>

#include <algorithm>
#include <functional>
#include <string>

#include "fileformats/export/PngWriter.h"
#include "tests/fileformats/export/ExportFiles.h"

namespace {

using exptest::Bytes;

// The chunk names of a PNG file in order.
std::vector<std::string> Chunks(const Bytes& b)
{
    std::vector<std::string> names;
    // The walk begins after the 8-byte PNG signature and needs 8 readable bytes for length and
    // name, so a file shorter than 16 bytes gives an empty list.
    size_t at = 8;
    while (at + 8 <= b.size()) {
        const uint32_t length = (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
        names.emplace_back(reinterpret_cast<const char*>(&b[at + 4]), 4);
        // The length field counts the data alone; length, name and CRC add 4 bytes each. An IHDR
        // with 13 bytes of data at 8 puts the next chunk at 8 + 12 + 13 = 33.
        at += 12 + length;
    }
    return names;
}

struct Decoded {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0, interlace = 0;
    png_color_8 sbit{};
    bool hasSbit = false;
    std::vector<Bytes> rows;
};

// Leaves f open for the caller to close. No libpng transform is asked for, so the rows hold the
// samples as stored and can be compared byte for byte. On false, d may be partly filled.
bool Decode(std::FILE* f, Decoded& d)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back here, where setjmp then returns nonzero. It has to
    // be set before the first read call, and this path must free both structs itself.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    png_get_IHDR(png, info, &d.width, &d.height, &d.depth, &d.colourType, &d.interlace, nullptr, nullptr);
    png_color_8p sbit = nullptr;
    // The pointer given back refers to memory owned by info, so the values are copied into d
    // before the structs are destroyed.
    d.hasSbit = png_get_sBIT(png, info, &sbit) != 0;
    if (sbit)
        d.sbit = *sbit;
    const size_t rowBytes = png_get_rowbytes(png, info);
    d.rows.assign(d.height, Bytes(rowBytes));
    for (auto& row : d.rows)
        png_read_row(png, row.data(), nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

Decoded ReadWithLibPng(const std::string& path)
{
    Decoded d;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return d;
    // A failure halfway may leave a size or some rows in d; the reset makes it look the same as a
    // file that could not be opened.
    if (!Decode(f, d))
        d = Decoded{};
    std::fclose(f);
    return d;
}

TEST(WritePngLayer, InkLayersBecomeGreyWithOnlyTheSignificantBitsChunk)
{
    exptest::TempFolder dir;
    reru::CImageTile8 grey;
    // Ink counts up from none and grey counts down from white, so the file must hold 255 - ink: 0,
    // 1, 2 in row 0 become 255, 254, 253, and 101 in row 1 becomes 154.
    exptest::Paint8(grey, 3, 2, [](int x, int y) { return uint8_t(y * 100 + x); });
    ASSERT_TRUE(reru::WritePngLayer(dir.Path("g.png"), grey, nullptr));
    const Bytes file = exptest::ReadAll(dir.Utf8("g.png"));
    const auto chunks = Chunks(file);
    ASSERT_GE(chunks.size(), 4u);
    EXPECT_EQ(chunks.front(), "IHDR");
    EXPECT_EQ(chunks[1], "sBIT");
    EXPECT_EQ(chunks.back(), "IEND");
    // Between sBIT and IEND only pixel data may stand, so a pHYs or text chunk fails here.
    for (size_t i = 2; i + 1 < chunks.size(); ++i)
        EXPECT_EQ(chunks[i], "IDAT");
    Decoded d = ReadWithLibPng(dir.Utf8("g.png"));
    EXPECT_EQ(d.colourType, PNG_COLOR_TYPE_GRAY);
    EXPECT_EQ(d.depth, 8);
    EXPECT_EQ(d.interlace, PNG_INTERLACE_NONE);
    ASSERT_TRUE(d.hasSbit);
    EXPECT_EQ(d.sbit.gray, 8);
    ASSERT_EQ(d.rows.size(), 2u);
    EXPECT_EQ(d.rows[0], (Bytes{255, 254, 253}));
    EXPECT_EQ(d.rows[1], (Bytes{155, 154, 153}));

    reru::CImageTile1 bits;
    // One-bit ink is widened to one byte per pixel, 0 for ink and 255 for none. Row 0 has ink at x
    // = 0 and 129, row 1 at 1 and 129.
    exptest::Paint1(bits, 130, 2, [](int x, int y) { return x == y || x == 129; });
    ASSERT_TRUE(reru::WritePngLayer(dir.Path("m.png"), bits, nullptr));
    d = ReadWithLibPng(dir.Utf8("m.png"));
    EXPECT_EQ(d.colourType, PNG_COLOR_TYPE_GRAY);
    EXPECT_EQ(d.depth, 8);
    ASSERT_EQ(d.width, 130u);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 130; ++x)
            ASSERT_EQ(d.rows[size_t(y)][size_t(x)], (x == y || x == 129) ? 0 : 255) << x << "," << y;
}

TEST(WritePngLayer, ColourKeepsItsBytesWithOrWithoutAlpha)
{
    exptest::TempFolder dir;
    reru::CImageTile32 image;
    image.Resize(2, 1);
    image.SetPixel(0, 0, 0x00ABCDEF);  // transparent, colour kept
    image.SetPixel(1, 0, 0x80102030);
    ASSERT_TRUE(reru::WritePngLayer(dir.Path("rgb.png"), image, false, nullptr));
    ASSERT_TRUE(reru::WritePngLayer(dir.Path("rgba.png"), image, true, nullptr));
    Decoded rgb = ReadWithLibPng(dir.Utf8("rgb.png"));
    EXPECT_EQ(rgb.colourType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(rgb.sbit.red, 8);
    EXPECT_EQ(rgb.sbit.green, 8);
    EXPECT_EQ(rgb.sbit.blue, 8);
    // Pixels are 0xAARRGGBB and alpha is dropped without blending: 0x80102030 gives 10 20 30, not
    // a mix with white, and the fully transparent pixel still gives AB CD EF.
    EXPECT_EQ(rgb.rows[0], (Bytes{0xAB, 0xCD, 0xEF, 0x10, 0x20, 0x30}));
    Decoded rgba = ReadWithLibPng(dir.Utf8("rgba.png"));
    EXPECT_EQ(rgba.colourType, PNG_COLOR_TYPE_RGB_ALPHA);
    EXPECT_EQ(rgba.sbit.alpha, 8);
    EXPECT_EQ(rgba.rows[0], (Bytes{0xAB, 0xCD, 0xEF, 0x00, 0x10, 0x20, 0x30, 0x80}));
    EXPECT_EQ(Chunks(exptest::ReadAll(dir.Utf8("rgba.png")))[1], "sBIT");

    reru::CImage32 plain(3, 2);
    plain.Fill(0x40112233);
    plain.SetPixel(2, 1, 0xFF445566);
    ASSERT_TRUE(reru::WritePngImage(dir.Path("plain.png"), plain, nullptr));
    Decoded p = ReadWithLibPng(dir.Utf8("plain.png"));
    EXPECT_EQ(p.colourType, PNG_COLOR_TYPE_RGB);
    EXPECT_EQ(p.rows[0], (Bytes{0x11, 0x22, 0x33, 0x11, 0x22, 0x33, 0x11, 0x22, 0x33}));
    EXPECT_EQ(p.rows[1], (Bytes{0x11, 0x22, 0x33, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66}));

    // The same picture with its alpha: R, G, B, A, and 8 significant bits in all four channels.
    ASSERT_TRUE(reru::WritePngImage(dir.Path("plain-alpha.png"), plain, true, nullptr));
    Decoded a = ReadWithLibPng(dir.Utf8("plain-alpha.png"));
    EXPECT_EQ(a.depth, 8);
    EXPECT_EQ(a.colourType, PNG_COLOR_TYPE_RGB_ALPHA);
    ASSERT_TRUE(a.hasSbit);
    EXPECT_EQ(a.sbit.red, 8);
    EXPECT_EQ(a.sbit.green, 8);
    EXPECT_EQ(a.sbit.blue, 8);
    EXPECT_EQ(a.sbit.alpha, 8);
    EXPECT_EQ(a.rows[1], (Bytes{0x11, 0x22, 0x33, 0x40, 0x11, 0x22, 0x33, 0x40, 0x44, 0x55, 0x66, 0xFF}));
}

// The chunk of a name, whole: length, name, data and CRC.
Bytes ChunkBytes(const Bytes& b, const std::string& name)
{
    size_t at = 8;
    while (at + 8 <= b.size()) {
        const uint32_t length = (uint32_t(b[at]) << 24) | (uint32_t(b[at + 1]) << 16) | (uint32_t(b[at + 2]) << 8) | b[at + 3];
        // A chunk whose data or CRC runs past the end of the file does not match, which keeps the
        // copy inside the buffer. The first match wins, and an empty result means none was found
        // whole.
        if (std::string(reinterpret_cast<const char*>(&b[at + 4]), 4) == name && at + 12 + length <= b.size())
            return Bytes(b.begin() + long(at), b.begin() + long(at + 12 + length));
        at += 12 + length;
    }
    return {};
}

// A resolution goes into a pHYs chunk in pixels per metre, as the BMP writer rounds it, right
// after sBIT; readers that take it (Qt) get the size back, and the pixels are the same.
TEST(WritePngLayer, AResolutionIsWrittenAsAPhysicalSizeChunk)
{
    exptest::TempFolder dir;
    const Bytes at600 = {0x00, 0x00, 0x00, 0x09, 0x70, 0x48, 0x59, 0x73, 0x00, 0x00, 0x5C, 0x46, 0x00, 0x00,
                         0x5C, 0x46, 0x01, 0x14, 0x94, 0x43, 0x41};
    const Bytes at350 = {0x00, 0x00, 0x00, 0x09, 0x70, 0x48, 0x59, 0x73, 0x00, 0x00, 0x35, 0xD4, 0x00, 0x00,
                         0x35, 0xD4, 0x01, 0x5E, 0x65, 0xE5, 0x08};
    reru::CImageTile8 grey;
    exptest::Paint8(grey, 3, 2, [](int x, int y) { return uint8_t(y * 100 + x); });
    reru::CImageTile1 bits;
    exptest::Paint1(bits, 9, 2, [](int x, int y) { return x == y; });
    reru::CImageTile32 colour;
    colour.Resize(2, 1);
    colour.SetPixel(1, 0, 0x80102030);

    // The cases wrap different overloads in the same (path, dpi) shape, so one loop can check
    // them. The lambdas hold the layers by reference and chunk points at a local, so both must
    // outlive the table.
    struct Case {
        const char* name;
        int dpi;
        const Bytes* chunk;
        std::function<bool(const std::wstring&, int)> write;
    } cases[] = {
        {"grey600.png", 600, &at600, [&](const std::wstring& p, int dpi) { return reru::WritePngLayer(p, grey, dpi, nullptr); }},
        {"mono350.png", 350, &at350, [&](const std::wstring& p, int dpi) { return reru::WritePngLayer(p, bits, dpi, nullptr); }},
        {"rgb600.png", 600, &at600,
         [&](const std::wstring& p, int dpi) { return reru::WritePngLayer(p, colour, false, dpi, nullptr); }},
        {"rgba350.png", 350, &at350,
         [&](const std::wstring& p, int dpi) { return reru::WritePngLayer(p, colour, true, dpi, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.write(dir.Path(c.name), c.dpi));
        const Bytes file = exptest::ReadAll(dir.Utf8(c.name));
        const auto chunks = Chunks(file);
        ASSERT_GE(chunks.size(), 5u);
        EXPECT_EQ(chunks[0], "IHDR");
        EXPECT_EQ(chunks[1], "sBIT");
        EXPECT_EQ(chunks[2], "pHYs");
        EXPECT_EQ(chunks[3], "IDAT");
        EXPECT_EQ(ChunkBytes(file, "pHYs"), *c.chunk);
        const QImage read(QString::fromStdString(dir.Utf8(c.name)));
        ASSERT_FALSE(read.isNull());
        // An inch is 0.0254 m: 600 / 0.0254 = 23622.05 rounds down to 23622, while 350 / 0.0254 =
        // 13779.53 rounds up to 13780, so plain truncation would fail the 350 dpi cases.
        EXPECT_EQ(read.dotsPerMeterX(), c.dpi == 600 ? 23622 : 13780);
        EXPECT_EQ(read.dotsPerMeterY(), read.dotsPerMeterX());
    }
    // The same ink with and without a resolution: the pixels do not change.
    ASSERT_TRUE(reru::WritePngLayer(dir.Path("plain.png"), grey, nullptr));
    // This needs grey600.png, which the loop above left in the folder, written from the same
    // layer.
    EXPECT_EQ(ReadWithLibPng(dir.Utf8("plain.png")).rows, ReadWithLibPng(dir.Utf8("grey600.png")).rows);
    // No resolution, or none that fits the chunk: no chunk.
    for (const int dpi : {0, -5, 20'000'000}) {
        // A resolution that gives no chunk is not an error: the write must still succeed.
        ASSERT_TRUE(reru::WritePngLayer(dir.Path("none.png"), grey, dpi, nullptr)) << dpi;
        const auto chunks = Chunks(exptest::ReadAll(dir.Utf8("none.png")));
        EXPECT_EQ(std::count(chunks.begin(), chunks.end(), "pHYs"), 0) << dpi;
    }
}

TEST(WritePngLayer, QtReadsLargeImagesWithFillOnlyTilesBack)
{
    exptest::TempFolder dir;
    reru::CImageTile32 image;
    // The colour part peaks at 299 * 97 + 139 * 13 = 30810, so it never spills into the alpha
    // byte. Alpha follows x and is 0 at x = 0 and again at 256.
    exptest::Paint32(image, 300, 140, [](int x, int y) { return (uint32_t(x & 0xFF) << 24) | uint32_t(x * 97 + y * 13); });
    image.FillTile(2, 1, 0x80FF8000);
    ASSERT_TRUE(reru::WritePngLayer(dir.Path("big.png"), image, true, nullptr));
    QImage q(QString::fromStdString(dir.Utf8("big.png")));
    ASSERT_EQ(q.width(), 300);
    ASSERT_EQ(q.height(), 140);
    // This format is not premultiplied, so colour under a low alpha survives and pixel() can be
    // compared directly with GetPixel().
    q = q.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 140; y += 3)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(q.pixel(x, y), image.GetPixel(x, y)) << x << "," << y;
    // The loop steps by 3 and ends at row 138, so the last row is checked here. The literal also
    // shows that the filled tile reaches the corner, whatever GetPixel() says.
    EXPECT_EQ(q.pixel(299, 139), 0x80FF8000u);
}

} // namespace
