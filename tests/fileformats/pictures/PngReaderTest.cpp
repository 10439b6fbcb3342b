// The PNG decoder and the PNG pixel readers.

#include <gtest/gtest.h>

#include <zlib.h>

#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/PngDecoder.h"
#include "fileformats/pictures/PngPlanes.h"
#include "tests/fileformats/pictures/PictureFiles.h"

namespace {

using pictest::Bytes;
using pictest::PngSpec;

PngSpec Spec(int colorType, int bitDepth, std::vector<Bytes> rows, int width = 2)
{
    PngSpec s;
    s.width = width;
    s.height = int(rows.size());
    s.colorType = colorType;
    s.bitDepth = bitDepth;
    s.rows = std::move(rows);
    return s;
}

PngSpec Palette()
{
    PngSpec s = Spec(PNG_COLOR_TYPE_PALETTE, 8, {{0, 1}, {2, 1}});
    s.palette = {{255, 0, 0}, {0, 128, 255}, {1, 2, 3}};
    s.trns = {0, 128};  // not applied
    return s;
}

TEST(PngDecoder, HeaderFieldsAndDepthOfTheRows)
{
    pictest::TempFolder dir;
    struct Case {
        const char* what;
        PngSpec spec;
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
        EXPECT_EQ(decoder.Dpi(), 0);
        EXPECT_EQ(decoder.Bpp(), 0);
        ASSERT_TRUE(decoder.Open(dir.Path("h.png"))) << c.what;
        EXPECT_TRUE(decoder.IsOpen());
        EXPECT_EQ(decoder.Bpp(), c.bpp) << c.what;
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
        uint32_t pixel00, pixel11;
    };
    const Case cases[] = {
        {"RGB", Spec(PNG_COLOR_TYPE_RGB, 8, {{10, 20, 30, 0, 0, 0}, {0, 0, 0, 40, 50, 60}}), 0xFF0A141Eu, 0xFF28323Cu},
        {"RGBA", Spec(PNG_COLOR_TYPE_RGB_ALPHA, 8, {{1, 2, 3, 4, 0, 0, 0, 0}, {0, 0, 0, 0, 5, 6, 7, 0}}), 0x04010203u,
         0x00050607u},
        {"grey and alpha", Spec(PNG_COLOR_TYPE_GRAY_ALPHA, 8, {{90, 200, 0, 0}, {0, 0, 7, 0}}), 0xC85A5A5Au, 0x00070707u},
        {"grey", Spec(PNG_COLOR_TYPE_GRAY, 8, {{0x80, 0}, {0, 0xFF}}), 0xFF808080u, 0xFFFFFFFFu},
        {"grey 1 bit widened", Spec(PNG_COLOR_TYPE_GRAY, 1, {{0x80}, {0x40}}), 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"palette without its transparency", Palette(), 0xFFFF0000u, 0xFF0080FFu},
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

        reru::CPngDecoder again;
        ASSERT_TRUE(again.Open(dir.Path("c.png")));
        reru::CImageTile32 tiled;
        ASSERT_TRUE(reru::ReadPngImage(again, tiled, nullptr)) << c.what;
        EXPECT_EQ(tiled.GetPixel(0, 0), c.pixel00) << c.what;
        EXPECT_EQ(tiled.GetPixel(1, 1), c.pixel11) << c.what;
    }
}

TEST(PngPlanes, InterlacedFilesGiveThePixelsOfPlainOnes)
{
    pictest::TempFolder dir;
    std::vector<Bytes> rows;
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
    EXPECT_EQ(a.GetPixel(12, 10), 0xFF000000u | (uint32_t(12 * 19) << 16) | (uint32_t(10 * 23) << 8) | (12 ^ 10));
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
    EXPECT_EQ(ink.GetPixel(0, 1), 155);
    EXPECT_EQ(ink.GetPixel(1, 1), 248);

    reru::CPngDecoder tiledDecoder;
    ASSERT_TRUE(tiledDecoder.Open(dir.Path("g.png")));
    reru::CImageTile8 tiled;
    ASSERT_TRUE(reru::CopyPngToGray8(tiledDecoder, tiled, nullptr));
    EXPECT_EQ(tiled.GetPixel(0, 1), 155);

    for (const PngSpec& other : {Palette(), Spec(PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6}})}) {
        ASSERT_TRUE(pictest::WritePng(dir.Utf8("o.png"), other));
        reru::CPngDecoder d;
        ASSERT_TRUE(d.Open(dir.Path("o.png")));
        EXPECT_FALSE(reru::CopyPngToGray8(d, ink, nullptr)) << other.colorType;
    }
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
    for (int at : {16, 20}) {
        huge[size_t(at)] = 0;
        huge[size_t(at) + 1] = 0x0F;
        huge[size_t(at) + 2] = 0x42;
        huge[size_t(at) + 3] = 0x40;
    }
    const uint32_t crc = uint32_t(::crc32(::crc32(0, nullptr, 0), &huge[12], 17));
    for (int i = 0; i < 4; ++i)
        huge[size_t(29 + i)] = uint8_t(crc >> (24 - 8 * i));
    for (const auto& [what, bytes] : {std::pair{"truncated", truncated}, {"flipped", flipped}, {"huge", huge}}) {
        reru::CPngDecoder decoder;
        ASSERT_TRUE(decoder.Open(dir.Write("d.png", bytes))) << what;
        reru::CImage32 image;
        EXPECT_FALSE(reru::ReadPngImage(decoder, image, nullptr)) << what;
        reru::CPngDecoder again;
        ASSERT_TRUE(again.Open(dir.Path("d.png"))) << what;
        reru::CImageTile32 tiled;
        EXPECT_FALSE(reru::ReadPngImage(again, tiled, nullptr)) << what;
        int dpi = 0;
        EXPECT_FALSE(reru::LoadImageFile(image, dir.Path("d.png"), L".png", dpi)) << what;
    }
}

} // namespace
