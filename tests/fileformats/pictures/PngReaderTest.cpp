// The PNG decoder and the PNG pixel readers.

#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/PngDecoder.h"
#include "fileformats/pictures/PngPlanes.h"
#include "foundation/TextConvert.h"
#include "tests/fileformats/pictures/PictureFiles.h"

namespace {

using pictest::Bytes;
using pictest::PngSpec;

// Builds small PNG files, damages some of them, and checks what the decoder reports about the
// header and which pixels the readers deliver into plain and tiled images, as 32-bit colour or
// 8-bit ink. The usual path runs from Spec through WritePng to a temporary file, then
// CPngDecoder::Open, then ReadPngImage or CopyPngToGray8. A decoder gives its rows once, so a
// second successful read needs a fresh decoder on the same file. Ink is inverted grey, 255 minus
// the sample. The memory tests use ready-made large files, and one of them watches the tiles
// through two globals and a progress callback.
PngSpec Spec(int colorType, int bitDepth, std::vector<Bytes> rows, int width = 2)
{
    PngSpec s;
    s.width = width;
    // The height is the row count, so it cannot exceed the row pointers that png_write_image is
    // given.
    s.height = int(rows.size());
    s.colorType = colorType;
    s.bitDepth = bitDepth;
    s.rows = std::move(rows);
    return s;
}

// A 2 x 2 picture whose diagonal is entry 0, clear red, read as 0x00FF0000, and entry 1, read as
// 0x800080FF. Clear pixels keep their colour.
PngSpec Palette()
{
    PngSpec s = Spec(PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}, {2, 1}});
    s.palette = {{255, 0, 0}, {0, 128, 255}, {1, 2, 3}};
    s.trns = {0, 128};  // entry 0 clear, entry 1 half, entry 2 past the chunk opaque
    return s;
}

TEST(PngDecoder, HeaderFieldsAndDepthOfTheRows)
{
    pictest::TempFolder dir;
    struct Case {
        const char* what;
        PngSpec spec;
        // The depth of the rows after conversion, not of the file: 2-bit and 16-bit grey both give
        // 8, grey with alpha gives 32, and a palette stays at 8 even with transparency.
        int bpp;
    };
    PngSpec withPhys = Spec(PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6}});
    withPhys.phys = true;
    const Case cases[] = {
        {"grey 2 bits", Spec(PNG_COLOR_TYPE_GRAY, 2, {{0x1B}}), 8},
        {"grey 16 bits", Spec(PNG_COLOR_TYPE_GRAY, 16, {{1, 2, 3, 4}}), 8},
        {"palette", Palette(), 8},
        {"RGB with a resolution chunk", withPhys, 24},
        {"grey and alpha", Spec(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{1, 2, 3, 4}}), 32},
        {"RGBA 16 bits", Spec(PNG_COLOR_TYPE_RGB_ALPHA, 16, {Bytes(16, 9)}), 32},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(pictest::WritePng(dir.Utf8("h.png"), c.spec)) << c.what;
        reru::CPngDecoder decoder;
        // Before Open both values are 0, so the figures checked afterwards come from the file just
        // opened.
        EXPECT_EQ(decoder.Dpi(), 0);
        EXPECT_EQ(decoder.Bpp(), 0);
        ASSERT_TRUE(decoder.Open(dir.Path("h.png"))) << c.what;
        EXPECT_TRUE(decoder.IsOpen());
        EXPECT_EQ(decoder.Bpp(), c.bpp) << c.what;
        // WritePng's resolution chunk holds 11811 pixels per metre, 300 dpi, yet 600 is expected
        // for that file too: the reported value does not follow the chunk.
        EXPECT_EQ(decoder.Dpi(), 600) << c.what;
        EXPECT_EQ(decoder.ColorType(), c.spec.colorType) << c.what;
        EXPECT_EQ(decoder.Width(), uint32_t(c.spec.width));
        EXPECT_EQ(decoder.Height(), uint32_t(c.spec.height));
        EXPECT_EQ(decoder.Interlace(), 0);
    }
}

TEST(PngDecoder, NonPngAndDamagedHeadersDoNotOpen)
{
    pictest::TempFolder dir;
    ASSERT_TRUE(pictest::WritePng(dir.Utf8("ok.png"), Spec(PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6}})));
    const Bytes good = pictest::ReadAll(dir.Utf8("ok.png"));
    Bytes badSignature = good;
    badSignature[1] = 'Q';
    Bytes badCrc = good;
    // 8 signature bytes, 8 of length and type and 13 of header data put the checksum at offset 29.
    badCrc[8 + 8 + 13] ^= 0xFF;  // the header chunk's checksum
    Bytes absurdWidth = good;
    absurdWidth[16] = 0x7F;      // width 0x7F000002; the checksum no longer matches either
    Bytes onlySignature(good.begin(), good.begin() + 8);
    const std::pair<const char*, Bytes> cases[] = {
        {"signature", badSignature}, {"header checksum", badCrc}, {"absurd width", absurdWidth},
        {"signature only", onlySignature}, {"empty", {}},
    };
    for (const auto& [what, bytes] : cases) {
        reru::CPngDecoder decoder;
        EXPECT_FALSE(decoder.Open(dir.Write("bad.png", bytes))) << what;
        EXPECT_FALSE(decoder.IsOpen()) << what;
        // A failed Open must leave no libpng handle behind, and the reader called next has to
        // refuse such a decoder by its return value.
        EXPECT_EQ(decoder.Png(), nullptr) << what;
        reru::CImage32 image;
        EXPECT_FALSE(reru::ReadPngImage(decoder, image, nullptr)) << what;
    }
    reru::CPngDecoder decoder;
    EXPECT_FALSE(decoder.Open(dir.Path("missing.png")));
}

TEST(PngPlanes, ColourOfEveryKindIntoThirtyTwoBits)
{
    pictest::TempFolder dir;
    struct Case {
        const char* what;
        PngSpec spec;
        // The two pixels on the diagonal, written as alpha, red, green, blue from the top byte
        // down. Grey 90 with alpha 200 is 0xC85A5A5A, and a 16-bit sample keeps its high byte, so
        // 0xABCD becomes 0xAB.
        uint32_t pixel00, pixel11;
    };
    const Case cases[] = {
        {"RGB", Spec(PNG_COLOR_TYPE_RGB, 8, {{10, 20, 30, 0, 0, 0}, {0, 0, 0, 40, 50, 60}}), 0xFF0A141Eu, 0xFF28323Cu},
        {"RGBA", Spec(PNG_COLOR_TYPE_RGB_ALPHA, 8, {{1, 2, 3, 4, 0, 0, 0, 0}, {0, 0, 0, 0, 5, 6, 7, 0}}), 0x04010203u,
         0x00050607u},
        {"grey and alpha", Spec(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{90, 200, 0, 0}, {0, 0, 7, 0}}), 0xC85A5A5Au, 0x00070707u},
        {"grey", Spec(PNG_COLOR_TYPE_GRAY, 8, {{0x80, 0}, {0, 0xFF}}), 0xFF808080u, 0xFFFFFFFFu},
        {"grey 1 bit widened", Spec(PNG_COLOR_TYPE_GRAY, 1, {{0x80}, {0x40}}), 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"palette with its transparency", Palette(), 0x00FF0000u, 0x800080FFu},
        {"RGB 16 bits cut to 8", Spec(PNG_COLOR_TYPE_RGB, 16, {Bytes{0xAB, 0xCD, 0x12, 0x34, 0x56, 0x78, 0, 0, 0, 0, 0, 0},
                                                                   Bytes(12, 0x99)}),
         0xFFAB1256u, 0xFF999999u},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(pictest::WritePng(dir.Utf8("c.png"), c.spec)) << c.what;
        reru::CPngDecoder decoder;
        ASSERT_TRUE(decoder.Open(dir.Path("c.png"))) << c.what;
        reru::CImage32 image;
        ASSERT_TRUE(reru::ReadPngImage(decoder, image, nullptr)) << c.what;
        EXPECT_EQ(image.GetPixel(0, 0), c.pixel00) << c.what;
        EXPECT_EQ(image.GetPixel(1, 1), c.pixel11) << c.what;
        // The rows can be read once.
        EXPECT_FALSE(reru::ReadPngImage(decoder, image, nullptr)) << c.what;

        // The first decoder has given up its rows, so the tiled target needs its own.
        reru::CPngDecoder again;
        ASSERT_TRUE(again.Open(dir.Path("c.png")));
        reru::CImageTile32 tiled;
        ASSERT_TRUE(reru::ReadPngImage(again, tiled, nullptr)) << c.what;
        EXPECT_EQ(tiled.GetPixel(0, 0), c.pixel00) << c.what;
        EXPECT_EQ(tiled.GetPixel(1, 1), c.pixel11) << c.what;
    }
}

// The transparency chunk becomes straight alpha: a palette's alpha values (entries past the chunk
// opaque), and the transparent colour of a grey or RGB file matched at the file's own depth, before
// 16-bit samples are cut or low-bit grey widened. Plain, tiled and interlaced alike.
TEST(PngPlanes, TransparencyChunkBecomesAlpha)
{
    pictest::TempFolder dir;
    // Takes the spec by value, so the result is a separate copy with the key set.
    auto keyed = [](PngSpec s, png_color_16 key) {
        s.keyed = true;
        s.key = key;
        return s;
    };
    PngSpec palette = Spec(PNG_COLOR_TYPE_PALETTE, 8, {{0, 1, 2, 3}, {3, 2, 1, 0}}, 4);
    palette.palette = {{255, 0, 0}, {0, 128, 255}, {1, 2, 3}, {40, 50, 60}};
    // Three alpha values for four colours: entry 3 lies past the chunk and must read as opaque,
    // 0xFF28323C.
    palette.trns = {0, 128, 255};
    png_color_16 rgbKey{};
    // The RGB row holds this key, then the key with blue one higher, then the key with red and
    // blue swapped. Only the first pixel may turn clear, so the match has to be exact in all three
    // samples.
    rgbKey.red = 10;
    rgbKey.green = 20;
    rgbKey.blue = 30;
    png_color_16 rgb16Key{};
    rgb16Key.red = 0x1234;
    rgb16Key.green = 0x5678;
    rgb16Key.blue = 0x9ABC;
    // The level counts in the file's own depth: 2 for a 2-bit file, 0x4000 for a 16-bit one, where
    // 0x40FF also cuts to 0x40 but must stay opaque.
    auto grey = [](uint16_t level) {
        png_color_16 k{};
        k.gray = level;
        return k;
    };
    struct Case {
        const char* what;
        PngSpec spec;
        std::vector<uint32_t> pixels;  // row by row
    };
    // In the low-bit rows 0x1B is 00 01 10 11, the levels 0 to 3 in order, and 0xA0 begins with
    // 101, so key 0 clears only the middle pixel.
    const Case cases[] = {
        {"palette", palette,
         {0x00FF0000u, 0x800080FFu, 0xFF010203u, 0xFF28323Cu, 0xFF28323Cu, 0xFF010203u, 0x800080FFu, 0x00FF0000u}},
        {"RGB", keyed(Spec(PNG_COLOR_TYPE_RGB, 8, {{10, 20, 30, 10, 20, 31, 30, 20, 10}}, 3), rgbKey),
         {0x000A141Eu, 0xFF0A141Fu, 0xFF1E140Au}},
        // The second pixel cuts to the key's 8 bits but is another colour.
        {"RGB 16 bits",
         keyed(Spec(PNG_COLOR_TYPE_RGB, 16,
                    {{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x12, 0xFF, 0x56, 0x78, 0x9A, 0xBC, 0, 0, 0, 0, 0, 0}}, 3),
               rgb16Key),
         {0x0012569Au, 0xFF12569Au, 0xFF000000u}},
        {"grey", keyed(Spec(PNG_COLOR_TYPE_GRAY, 8, {{0x80, 0x7F, 0xFF}}, 3), grey(0x80)),
         {0x00808080u, 0xFF7F7F7Fu, 0xFFFFFFFFu}},
        {"grey 16 bits", keyed(Spec(PNG_COLOR_TYPE_GRAY, 16, {{0x40, 0x00, 0x40, 0xFF}}), grey(0x4000)),
         {0x00404040u, 0xFF404040u}},
        // Levels 0, 1, 2, 3 widen to 0, 85, 170, 255; the key is level 2.
        {"grey 2 bits", keyed(Spec(PNG_COLOR_TYPE_GRAY, 2, {{0x1B}}, 4), grey(2)),
         {0xFF000000u, 0xFF555555u, 0x00AAAAAAu, 0xFFFFFFFFu}},
        {"grey 1 bit", keyed(Spec(PNG_COLOR_TYPE_GRAY, 1, {{0xA0}}, 3), grey(0)),
         {0xFFFFFFFFu, 0x00000000u, 0xFFFFFFFFu}},
    };
    for (const Case& c : cases) {
        PngSpec interlaced = c.spec;
        interlaced.interlaced = true;
        ASSERT_TRUE(pictest::WritePng(dir.Utf8("t.png"), c.spec)) << c.what;
        ASSERT_TRUE(pictest::WritePng(dir.Utf8("ti.png"), interlaced)) << c.what;
        // One decoder per read. The interlaced file goes into a tiled image, where rows of later
        // passes must fill gaps in tiles already written.
        reru::CPngDecoder d1, d2, d3;
        reru::CImage32 plain;
        reru::CImageTile32 tiled, inter;
        ASSERT_TRUE(d1.Open(dir.Path("t.png")) && reru::ReadPngImage(d1, plain, nullptr)) << c.what;
        ASSERT_TRUE(d2.Open(dir.Path("t.png")) && reru::ReadPngImage(d2, tiled, nullptr)) << c.what;
        ASSERT_TRUE(d3.Open(dir.Path("ti.png")) && reru::ReadPngImage(d3, inter, nullptr)) << c.what;
        // The size is asserted first because the loop below indexes the expected pixels by the
        // width and height of the spec.
        ASSERT_EQ(plain.Width(), c.spec.width) << c.what;
        ASSERT_EQ(plain.Height(), c.spec.height) << c.what;
        for (int y = 0; y < c.spec.height; ++y)
            for (int x = 0; x < c.spec.width; ++x) {
                const uint32_t want = c.pixels[size_t(y * c.spec.width + x)];
                EXPECT_EQ(plain.GetPixel(x, y), want) << c.what << " " << x << "," << y;
                EXPECT_EQ(tiled.GetPixel(x, y), want) << c.what << " " << x << "," << y;
                EXPECT_EQ(inter.GetPixel(x, y), want) << c.what << " " << x << "," << y;
            }
    }
}

// Ink has no room for alpha: a grey file with a transparent colour reads as colour (two samples a
// pixel, 32 bits) and never as ink; without one it stays ink.
TEST(PngPlanes, GreyWithATransparentColourIsReadAsColourNotInk)
{
    pictest::TempFolder dir;
    PngSpec spec = Spec(PNG_COLOR_TYPE_GRAY, 8, {{0, 255}, {100, 7}});
    spec.keyed = true;
    spec.key.gray = 100;
    ASSERT_TRUE(pictest::WritePng(dir.Utf8("k.png"), spec));
    reru::CPngDecoder decoder;
    ASSERT_TRUE(decoder.Open(dir.Path("k.png")));
    EXPECT_EQ(decoder.ColorType(), PNG_COLOR_TYPE_GRAY);
    // The colour type still says grey while the depth says 32, so code that chooses between ink
    // and colour cannot go by the colour type alone.
    EXPECT_EQ(decoder.Bpp(), 32);
    reru::CImage8 ink;
    // Both refused ink copies must leave the rows unread, because the same decoder is used for the
    // colour read further down.
    EXPECT_FALSE(reru::CopyPngToGray8(decoder, ink, nullptr));
    reru::CImageTile8 tiledInk;
    EXPECT_FALSE(reru::CopyPngToGray8(decoder, tiledInk, nullptr));
    reru::CImage32 colour;
    ASSERT_TRUE(reru::ReadPngImage(decoder, colour, nullptr));
    EXPECT_EQ(colour.GetPixel(0, 1), 0x00646464u);
    EXPECT_EQ(colour.GetPixel(1, 1), 0xFF070707u);
}

// Transparency chunks that do not fit their file (longer than the palette, before it, in a file
// with an alpha channel, of the wrong length, with a failing checksum) are dropped as libpng drops
// them: the picture reads as if they were not there, and a grey one is still plain grey.
TEST(PngPlanes, MisfitTransparencyChunksAreDropped)
{
    // These files come ready made from the corpus folder; TV_PICTURE_CORPUS has to be defined by
    // the build.
    const std::filesystem::path corpus = std::filesystem::path(TV_PICTURE_CORPUS) / "png";
    struct Case {
        const char* file;
        uint32_t pixel00, pixel10;
        // Whether the file can be copied to ink. It is true for the grey file, whose chunk has the
        // wrong length: had the chunk counted, the copy would be refused as in the test above.
        bool grey;
    };
    const Case cases[] = {
        {"ok-trns-longer-than-palette.png", 0xFFFFFFFFu, 0xFF00C800u, false},
        {"ok-trns-before-plte.png", 0xFFFFFFFFu, 0xFF00C800u, false},
        {"ok-trns-in-rgba.png", 0x04010203u, 0x08050607u, false},
        {"ok-trns-crc.png", 0xFF010203u, 0xFF040506u, false},
        {"ok-trns-grey-wrong-length.png", 0xFF000000u, 0xFF808080u, true},
    };
    for (const Case& c : cases) {
        const std::wstring path = reru::Utf8ToWide((corpus / c.file).string());
        reru::CPngDecoder decoder;
        ASSERT_TRUE(decoder.Open(path)) << c.file;
        reru::CImage32 image;
        ASSERT_TRUE(reru::ReadPngImage(decoder, image, nullptr)) << c.file;
        EXPECT_EQ(image.GetPixel(0, 0), c.pixel00) << c.file;
        EXPECT_EQ(image.GetPixel(1, 0), c.pixel10) << c.file;
        // The colour read has used up the first decoder, so the ink copy opens the file again.
        reru::CPngDecoder grey;
        reru::CImage8 ink;
        ASSERT_TRUE(grey.Open(path)) << c.file;
        EXPECT_EQ(reru::CopyPngToGray8(grey, ink, nullptr), c.grey) << c.file;
    }
}

TEST(PngPlanes, InterlacedFilesGiveThePixelsOfPlainOnes)
{
    pictest::TempFolder dir;
    std::vector<Bytes> rows;
    // 13 x 11 is no multiple of the 8 x 8 interlace block, so passes end in partial blocks. The
    // products stay within a byte (12 x 19 = 228, 10 x 23 = 230), so red names the column and
    // green the row.
    for (int y = 0; y < 11; ++y) {
        Bytes row;
        for (int x = 0; x < 13; ++x)
            row.insert(row.end(), {uint8_t(x * 19), uint8_t(y * 23), uint8_t(x ^ y)});
        rows.push_back(row);
    }
    PngSpec plain = Spec(PNG_COLOR_TYPE_RGB, 8, rows, 13);
    PngSpec interlaced = plain;
    interlaced.interlaced = true;
    ASSERT_TRUE(pictest::WritePng(dir.Utf8("p.png"), plain));
    ASSERT_TRUE(pictest::WritePng(dir.Utf8("i.png"), interlaced));
    reru::CImage32 a, b;
    int dpi = 0;
    ASSERT_TRUE(reru::LoadImageFile(a, dir.Path("p.png"), L".png", dpi));
    ASSERT_TRUE(reru::LoadImageFile(b, dir.Path("i.png"), L".png", dpi));
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(a.GetPixel(x, y), b.GetPixel(x, y)) << x << "," << y;
    // Pins the last pixel to its source value, 0xFFE4E606, because the comparison above would also
    // hold if both files were read wrongly in the same way.
    EXPECT_EQ(a.GetPixel(12, 10), 0xFF000000u | (uint32_t(12 * 19) << 16) | (uint32_t(10 * 23) << 8) | (12 ^ 10));
}

// Every pass layout: pictures narrower or lower than some passes' first column or row (libpng
// skips those passes), and ones across tile edges, into every target kind.
TEST(PngPlanes, InterlacedPassesLandWherePlainRowsDo)
{
    pictest::TempFolder dir;
    // In Adam7 the second pass starts at column 4 and the third at row 4, so 1 x 1 has data in the
    // first pass only and 2 x 1 has no second or third pass. 130 x 140 goes past the 128 rows of a
    // tile.
    const std::pair<int, int> sizes[] = {{1, 1}, {2, 1}, {1, 5}, {3, 2}, {5, 9}, {8, 8}, {130, 140}, {257, 3}};
    for (const auto& [w, h] : sizes) {
        std::vector<Bytes> colour, grey;
        for (int y = 0; y < h; ++y) {
            Bytes c, g;
            for (int x = 0; x < w; ++x) {
                // Red and green wrap at 256, while alpha runs from 200 to 231 and is therefore
                // neither clear nor opaque, so an alpha that is lost or forced to 255 shows up.
                c.insert(c.end(), {uint8_t(x * 7 + y), uint8_t(y * 13), uint8_t(x ^ y), uint8_t(200 + (x & 31))});
                g.push_back(uint8_t(x * 3 + y * 5));
            }
            colour.push_back(c);
            grey.push_back(g);
        }
        const std::string what = std::to_string(w) + "x" + std::to_string(h);
        PngSpec plainColour = Spec(PNG_COLOR_TYPE_RGB_ALPHA, 8, colour, w);
        PngSpec plainGrey = Spec(PNG_COLOR_TYPE_GRAY, 8, grey, w);
        PngSpec interColour = plainColour, interGrey = plainGrey;
        interColour.interlaced = interGrey.interlaced = true;
        ASSERT_TRUE(pictest::WritePng(dir.Utf8("pc.png"), plainColour));
        ASSERT_TRUE(pictest::WritePng(dir.Utf8("ic.png"), interColour));
        ASSERT_TRUE(pictest::WritePng(dir.Utf8("pg.png"), plainGrey));
        ASSERT_TRUE(pictest::WritePng(dir.Utf8("ig.png"), interGrey));
        auto open = [&](const char* name, reru::CPngDecoder& d) { return d.Open(dir.Path(name)); };
        // Six reads need six decoders; each interlaced file is opened twice, once for the plain
        // and once for the tiled target.
        reru::CPngDecoder d1, d2, d3, d4, d5, d6;
        reru::CImage32 plain32, inter32;
        reru::CImageTile32 tiled32;
        reru::CImage8 plain8, inter8;
        reru::CImageTile8 tiled8;
        ASSERT_TRUE(open("pc.png", d1) && reru::ReadPngImage(d1, plain32, nullptr)) << what;
        ASSERT_TRUE(open("ic.png", d2) && reru::ReadPngImage(d2, inter32, nullptr)) << what;
        ASSERT_TRUE(open("ic.png", d3) && reru::ReadPngImage(d3, tiled32, nullptr)) << what;
        ASSERT_TRUE(open("pg.png", d4) && reru::CopyPngToGray8(d4, plain8, nullptr)) << what;
        ASSERT_TRUE(open("ig.png", d5) && reru::CopyPngToGray8(d5, inter8, nullptr)) << what;
        ASSERT_TRUE(open("ig.png", d6) && reru::CopyPngToGray8(d6, tiled8, nullptr)) << what;
        ASSERT_EQ(inter32.Width(), w);
        ASSERT_EQ(tiled8.Height(), h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Bytes& c = colour[size_t(y)];
                // The source row is red, green, blue, alpha in byte order, while a pixel has alpha
                // on top. At (0, 0) the bytes 0, 0, 0, 200 make 0xC8000000.
                const uint32_t want = (uint32_t(c[size_t(x) * 4 + 3]) << 24) | (uint32_t(c[size_t(x) * 4]) << 16) |
                                      (uint32_t(c[size_t(x) * 4 + 1]) << 8) | c[size_t(x) * 4 + 2];
                ASSERT_EQ(plain32.GetPixel(x, y), want) << what << " " << x << "," << y;
                ASSERT_EQ(inter32.GetPixel(x, y), want) << what << " " << x << "," << y;
                ASSERT_EQ(tiled32.GetPixel(x, y), want) << what << " " << x << "," << y;
                const uint8_t ink = uint8_t(255 - grey[size_t(y)][size_t(x)]);
                ASSERT_EQ(plain8.GetPixel(x, y), ink) << what << " " << x << "," << y;
                ASSERT_EQ(inter8.GetPixel(x, y), ink) << what << " " << x << "," << y;
                ASSERT_EQ(tiled8.GetPixel(x, y), ink) << what << " " << x << "," << y;
            }
    }
}

// A flat interlaced picture cut short in a late pass is refused like a plain one.
TEST(PngPlanes, InterlacedFileCutInALatePassIsRefused)
{
    pictest::TempFolder dir;
    std::vector<Bytes> rows(96, Bytes(96 * 3));
    for (int y = 0; y < 96; ++y)
        for (int i = 0; i < 96 * 3; ++i)
            rows[size_t(y)][size_t(i)] = uint8_t(i * 29 + y * 61);
    PngSpec spec = Spec(PNG_COLOR_TYPE_RGB, 8, rows, 96);
    spec.interlaced = true;
    ASSERT_TRUE(pictest::WritePng(dir.Utf8("ok.png"), spec));
    const Bytes good = pictest::ReadAll(dir.Utf8("ok.png"));
    // Dropping the last fifth leaves the header whole, so Open succeeds and the refusal has to
    // come from reading the rows.
    const Bytes cut(good.begin(), good.begin() + long(good.size() * 4 / 5));
    reru::CPngDecoder decoder;
    ASSERT_TRUE(decoder.Open(dir.Write("cut.png", cut)));
    reru::CImageTile32 tiled;
    EXPECT_FALSE(reru::ReadPngImage(decoder, tiled, nullptr));
}

namespace {

// The callback receives only the progress information, so the image under test reaches it through
// this pointer. It refers to a local of the test and must be null again before that local goes
// away.
const reru::CImageTile32* g_watched = nullptr;
uint64_t g_mostTileBytes = 0;

// Samples the tile memory at each progress call and keeps the highest value. A peak between two
// calls is not seen. It returns true every time, and the read is expected to run to its end with
// that.
bool WatchTiles(reru::TProgressInfo)
{
    if (g_watched)
        g_mostTileBytes = std::max(g_mostTileBytes, g_watched->MemorySize());
    return true;
}

// Peak resident memory of the process in KB, after setting it back to what is resident now;
// -1 where the system does not allow the reset.
long ResetPeakKb()
{
    // On Linux, writing 5 to this file sets the peak resident size back to the current one.
    FILE* f = std::fopen("/proc/self/clear_refs", "w");
    if (!f)
        return -1;
    const bool reset = std::fputs("5", f) >= 0;
    // The text sits in the stream's buffer until the file is closed, so a refused write may first
    // show in fclose. Calling fclose first in the condition also closes the file when fputs has
    // failed.
    if (std::fclose(f) != 0 || !reset)
        return -1;
    // 0 only says that the reset was accepted; the figure itself comes from PeakKb.
    return 0;
}

// Reads the VmHWM line, the peak resident size in kB. The result stays -1 if the file cannot be
// opened or has no such line, and callers then skip their memory check.
long PeakKb()
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    std::fclose(f);
    return kb;
}

} // namespace

// 8192 x 8192 of one colour, interlaced, from 220 KB: the passes go into the tiles as they come,
// so neither a whole decoded picture nor more than a tile row of uncompacted tiles is ever held.
TEST(PngPlanes, LargeInterlacedPictureIsReadWithoutAWholeCopy)
{
    const std::filesystem::path file = std::filesystem::path(TV_PICTURE_LARGE) / "interlaced-flat-8192.png";
    reru::CPngDecoder decoder;
    ASSERT_TRUE(decoder.Open(reru::Utf8ToWide(file.string())));
    ASSERT_EQ(decoder.Interlace(), 1);
    reru::CImageTile32 tiled;
    g_watched = &tiled;
    g_mostTileBytes = 0;
    // The reset comes before the first reading; otherwise an earlier, higher peak in the same
    // process would hide what this read adds.
    const bool canReset = ResetPeakKb() == 0;
    const long before = PeakKb();
    // The result is kept and asserted later, because a failing ASSERT here would leave the test
    // with g_watched still pointing at the destroyed image.
    const bool read = reru::ReadPngImage(decoder, tiled, WatchTiles);
    const long after = PeakKb();
    g_watched = nullptr;
    ASSERT_TRUE(read);
    EXPECT_EQ(tiled.Width(), 8192);
    EXPECT_EQ(tiled.Height(), 8192);
    // Points on the falling diagonal: both ends, the two sides of the tile edge at 128, and one
    // just past the middle.
    for (int at : {0, 1, 127, 128, 4097, 8191})
        EXPECT_EQ(tiled.GetPixel(at, 8191 - at), 0xFF336699u) << at;
    // With one colour throughout, the finished tiles hold no pixel memory at all.
    EXPECT_EQ(tiled.MemorySize(), 0u);
    // One tile row of the width is 4 MB; a pass works in one tile row at a time.
    EXPECT_LE(g_mostTileBytes, uint64_t(8) << 20);
    // The whole picture as libpng gives it would be 192 MB.
    if (canReset && before > 0 && after > 0) {
        // 64 x 1024 kB is 64 MB, a third of the 192 MB that a whole decoded copy would add. The
        // check runs only if the reset and both readings worked.
        EXPECT_LT(after - before, 64L * 1024) << "peak grew by " << (after - before) << " kB";
    }
}

// A deflate bomb: 16384 x 16384 of one grey, 256 MB of rows from 290 KB, read row by row into
// ink tiles that give up their pixels as each tile row completes.
TEST(PngPlanes, StoredDeflateBombStaysSmallWhileItIsRead)
{
    const std::filesystem::path file = std::filesystem::path(TV_PICTURE_LARGE) / "flat-grey-16384.png";
    reru::CPngDecoder decoder;
    ASSERT_TRUE(decoder.Open(reru::Utf8ToWide(file.string())));
    reru::CImageTile8 ink;
    const bool canReset = ResetPeakKb() == 0;
    const long before = PeakKb();
    ASSERT_TRUE(reru::CopyPngToGray8(decoder, ink, nullptr));
    const long after = PeakKb();
    EXPECT_EQ(ink.Width(), 16384);
    // The grey level is 0x40, so the ink is 255 - 64 = 191. The last pixel proves that the read
    // reached the end.
    EXPECT_EQ(ink.GetPixel(16383, 16383), 255 - 0x40);
    EXPECT_EQ(ink.MemorySize(), 0u);
    if (canReset && before > 0 && after > 0) {
        // Holding all the rows would add 256 MB, four times this limit.
        EXPECT_LT(after - before, 64L * 1024) << "peak grew by " << (after - before) << " kB";
    }
}

TEST(PngPlanes, GreyIntoInkOnlyForGreyFiles)
{
    pictest::TempFolder dir;
    ASSERT_TRUE(pictest::WritePng(dir.Utf8("g.png"), Spec(PNG_COLOR_TYPE_GRAY, 8, {{0, 255}, {100, 7}})));
    reru::CPngDecoder decoder;
    ASSERT_TRUE(decoder.Open(dir.Path("g.png")));
    reru::CImage8 ink;
    ASSERT_TRUE(reru::CopyPngToGray8(decoder, ink, nullptr));
    EXPECT_EQ(ink.GetPixel(0, 0), 255);
    EXPECT_EQ(ink.GetPixel(1, 0), 0);
    // Grey 100 becomes ink 155 and grey 7 becomes 248: black turns into full ink, white into none.
    EXPECT_EQ(ink.GetPixel(0, 1), 155);
    EXPECT_EQ(ink.GetPixel(1, 1), 248);

    reru::CPngDecoder tiledDecoder;
    ASSERT_TRUE(tiledDecoder.Open(dir.Path("g.png")));
    reru::CImageTile8 tiled;
    ASSERT_TRUE(reru::CopyPngToGray8(tiledDecoder, tiled, nullptr));
    EXPECT_EQ(tiled.GetPixel(0, 1), 155);

    // The palette file also has 8-bit rows, so depth alone cannot decide; its samples are indices,
    // not grey levels.
    for (const PngSpec& other : {Palette(), Spec(PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6}})}) {
        ASSERT_TRUE(pictest::WritePng(dir.Utf8("o.png"), other));
        reru::CPngDecoder d;
        ASSERT_TRUE(d.Open(dir.Path("o.png")));
        EXPECT_FALSE(reru::CopyPngToGray8(d, ink, nullptr)) << other.colorType;
    }
    // A decoder that was never opened must be refused as well, not dereferenced.
    reru::CPngDecoder closed;
    EXPECT_FALSE(reru::CopyPngToGray8(closed, ink, nullptr));
}

TEST(PngPlanes, DamagedImageDataFailsInsteadOfEndingTheProgram)
{
    pictest::TempFolder dir;
    std::vector<Bytes> rows(64, Bytes(64 * 3));
    for (int y = 0; y < 64; ++y)
        for (int i = 0; i < 64 * 3; ++i)
            rows[size_t(y)][size_t(i)] = uint8_t(i * 31 + y * 17);
    ASSERT_TRUE(pictest::WritePng(dir.Utf8("ok.png"), Spec(PNG_COLOR_TYPE_RGB, 8, rows, 64)));
    const Bytes good = pictest::ReadAll(dir.Utf8("ok.png"));
    Bytes truncated(good.begin(), good.begin() + long(good.size() * 2 / 3));
    Bytes flipped = good;
    flipped[good.size() / 2] ^= 0x5A;  // inside the image data: its checksum fails
    // A header that claims a million pixels square: refused before any tile table is made.
    Bytes huge = good;
    // Offsets 16 and 20 are the width and the height, stored high byte first: 0x000F4240 is
    // 1,000,000.
    for (int at : {16, 20}) {
        huge[size_t(at)] = 0;
        huge[size_t(at) + 1] = 0x0F;
        huge[size_t(at) + 2] = 0x42;
        huge[size_t(at) + 3] = 0x40;
    }
    // The checksum covers the chunk type and its 13 data bytes, 17 in all from offset 12. Without
    // a matching one, Open would already refuse the header and the size would never be judged by
    // the reader.
    const uint32_t crc = uint32_t(::crc32(::crc32(0, nullptr, 0), &huge[12], 17));
    // The checksum is stored high byte first, so i = 0 writes the top 8 bits at offset 29.
    for (int i = 0; i < 4; ++i)
        huge[size_t(29 + i)] = uint8_t(crc >> (24 - 8 * i));
    for (const auto& [what, bytes] : {std::pair{"truncated", truncated}, {"flipped", flipped}, {"huge", huge}}) {
        reru::CPngDecoder decoder;
        // The header is valid in all three files, so Open has to succeed and the failure must come
        // from the pixel readers, for both plain and tiled targets.
        ASSERT_TRUE(decoder.Open(dir.Write("d.png", bytes))) << what;
        reru::CImage32 image;
        EXPECT_FALSE(reru::ReadPngImage(decoder, image, nullptr)) << what;
        reru::CPngDecoder again;
        ASSERT_TRUE(again.Open(dir.Path("d.png"))) << what;
        reru::CImageTile32 tiled;
        EXPECT_FALSE(reru::ReadPngImage(again, tiled, nullptr)) << what;
        int dpi = 0;
        // LoadImageFile must pass the reader's failure on as well; image is reused here after its
        // own failed read.
        EXPECT_FALSE(reru::LoadImageFile(image, dir.Path("d.png"), L".png", dpi)) << what;
    }
}

} // namespace
