// JPEG files and memory blocks through libjpeg.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fileformats/pictures/ImageFile.h"
#include "fileformats/pictures/Jpeg.h"
#include "image/Image32.h"
#include "image/ImageBase.h"
#include "image/ImageTile.h"
#include "platform/MessageBox.h"
#include "tests/fileformats/pictures/PictureFiles.h"

namespace {

using pictest::Bytes;

// A picture of four flat quarters, colours that survive JPEG coding closely.
reru::CImage32 Quarters(int width, int height)
{
    reru::CImage32 image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer halves: at 40 x 20 the right side starts at x = 20 and the bottom at y = 10,
            // so (35, 15) lies in the last quarter, 0xF0F0F0.
            const bool right = x >= width / 2, bottom = y >= height / 2;
            const uint32_t c = !right && !bottom ? 0x20C040 : right && !bottom ? 0xE03020 : !right ? 0x3050D0 : 0xF0F0F0;
            // The alpha byte is noise that JPEG must not care about.
            image.SetPixel(x, y, (uint32_t((x * 7 + y) & 0xFF) << 24) | c);
        }
    return image;
}

int Channel(uint32_t p, int shift) { return int((p >> shift) & 0xFF); }

// The alpha of got must be exactly opaque while that of want is ignored, so callers may pass a
// bare colour such as 0xF0F0F0 or a source pixel with noise in its top byte.
void ExpectNear(uint32_t got, uint32_t want, int tolerance, const char* what)
{
    EXPECT_EQ(got >> 24, 0xFFu) << what;
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(Channel(got, shift), Channel(want, shift), tolerance) << what << " shift " << shift;
}

TEST(Jpeg, EncodeAndDecodeInMemoryKeepColoursAndMakeThemOpaque)
{
    // Each quarter is 16 x 16, whole coding blocks even with the chroma halved, so one colour
    // doesn't bleed into the next and a tolerance of 6 is enough.
    const reru::CImage32 source = Quarters(32, 32);
    uint8_t* data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(reru::EncodeJpeg(&source, 90, data, size));
    ASSERT_NE(data, nullptr);
    ASSERT_GT(size, 4u);
    EXPECT_EQ(data[0], 0xFF);
    EXPECT_EQ(data[1], 0xD8);
    reru::CImage32 back;
    EXPECT_TRUE(reru::DecodeJpeg(back, data, size));
    // The buffer belongs to the caller and is given back with free, after the decoder has read it.
    std::free(data);
    ASSERT_EQ(back.Width(), 32);
    ASSERT_EQ(back.Height(), 32);
    for (auto [x, y] : {std::pair{4, 4}, {27, 4}, {4, 27}, {27, 27}})
        ExpectNear(back.GetPixel(x, y), source.GetPixel(x, y), 6, "quarter");

    // data still holds the freed address here, so the next two checks show that a refused encode
    // clears both results and leaves nothing to free twice.
    EXPECT_FALSE(reru::EncodeJpeg(nullptr, 90, data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    const uint8_t garbage[] = {0xFF, 0xD8, 0xFF, 0x00, 1, 2, 3};
    EXPECT_FALSE(reru::DecodeJpeg(back, garbage, sizeof garbage));
    EXPECT_FALSE(reru::DecodeJpeg(back, nullptr, 0));
}

TEST(Jpeg, QualityDecidesTheSizeAndOutOfRangeValuesAreClamped)
{
    const reru::CImage32 source = Quarters(64, 64);
    auto sizeAt = [&](int quality) {
        uint8_t* data = nullptr;
        size_t size = 0;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda has to
        // give a size.
        EXPECT_TRUE(reru::EncodeJpeg(&source, quality, data, size));
        std::free(data);
        return size;
    };
    EXPECT_LT(sizeAt(10), sizeAt(95));
    EXPECT_EQ(sizeAt(-5), sizeAt(0));
    EXPECT_EQ(sizeAt(300), sizeAt(100));
}

// The resolution goes into the JFIF header (APP0 right after the start of image): unit 1, dots
// per inch, the same density across and down, big-endian; none asked for keeps the library's
// aspect-only header (unit 0, 1:1). Densities above the field's range are capped.
TEST(Jpeg, TheResolutionIsWrittenAsTheJfifDensity)
{
    struct Case {
        int dpi;
        uint8_t unit;
        uint16_t density;
    } cases[] = {{600, 1, 600}, {72, 1, 72}, {350, 1, 350}, {0, 0, 1}, {-5, 0, 1}, {100000, 1, 65535}};
    pictest::TempFolder dir;
    const reru::CImage32 source = Quarters(16, 8);
    for (const Case& c : cases) {
        const std::wstring path = dir.Path("d.jpg");
        ASSERT_TRUE(reru::SaveJpeg(&source, path, 90, c.dpi)) << c.dpi;
        std::ifstream in(dir.Utf8("d.jpg"), std::ios::binary);
        std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Start marker, APP0 marker, length, name, version, unit, two densities and thumbnail size
        // come to 20 bytes, which covers each index read below.
        ASSERT_GE(b.size(), 20u);
        EXPECT_EQ(b[0], 0xFF);
        EXPECT_EQ(b[1], 0xD8);
        EXPECT_EQ(b[2], 0xFF);
        EXPECT_EQ(b[3], 0xE0) << "APP0 first";
        // The length is given because a string built from the bare literal would stop before the
        // zero.
        EXPECT_EQ(std::string(b.begin() + 6, b.begin() + 11), std::string("JFIF\0", 5));
        EXPECT_EQ(b[13], c.unit) << c.dpi;
        // High byte first: 600 is stored as 2 and 88, and 2 * 256 + 88 gives it back.
        EXPECT_EQ(b[14] << 8 | b[15], c.density) << c.dpi;
        EXPECT_EQ(b[16] << 8 | b[17], c.density) << c.dpi;
        reru::CImage32 back;
        ASSERT_TRUE(reru::LoadJpeg(back, path)) << c.dpi;
        EXPECT_EQ(back.Width(), 16);
    }
}

TEST(Jpeg, SaveAndLoadFiles)
{
    pictest::TempFolder dir;
    const reru::CImage32 source = Quarters(40, 20);
    const std::wstring path = dir.Path("Picture.JPG");
    ASSERT_TRUE(reru::SaveJpeg(&source, path, 80));
    EXPECT_FALSE(reru::SaveJpeg(nullptr, dir.Path("none.jpg"), 80));
    EXPECT_FALSE(std::filesystem::exists(dir.Utf8("none.jpg")));

    reru::CImage32 back;
    ASSERT_TRUE(reru::LoadJpeg(back, path));
    EXPECT_EQ(back.Width(), 40);
    EXPECT_EQ(back.Height(), 20);
    ExpectNear(back.GetPixel(35, 15), 0xF0F0F0, 6, "loaded");

    // The loader picks the reader by the extension it is given, in lower case only.
    int dpi = 0;
    reru::CImage32 viaExt;
    EXPECT_TRUE(reru::LoadImageFile(viaExt, path, L".jpg", dpi));
    // dpi started at 0 and the save named no resolution, so this 600 was filled in by the load.
    EXPECT_EQ(dpi, 600);
    // Size and colour differ from the saved picture's, so the checks below show that a refused
    // extension leaves the target alone.
    reru::CImage32 untouched(3, 3);
    untouched.Fill(0x11223344);
    EXPECT_FALSE(reru::LoadImageFile(untouched, path, L".JPG", dpi));
    EXPECT_EQ(untouched.Width(), 3);
    EXPECT_EQ(untouched.GetPixel(1, 1), 0x11223344u);

    EXPECT_FALSE(reru::LoadJpeg(back, dir.Path("missing.jpg")));
    EXPECT_FALSE(reru::LoadJpeg(back, dir.Path("")));
}

TEST(Jpeg, GreyAndCmykFilesComeOutAsRgb)
{
    pictest::TempFolder dir;
    reru::CImage32 image;
    ASSERT_TRUE(reru::LoadJpeg(image, dir.Write("g.jpg", pictest::MakeJpeg(8, 8, 1, Bytes(64, 0x60)))));
    ExpectNear(image.GetPixel(3, 3), 0x606060, 2, "grey");

    // Adobe CMYK stores 255 for no ink: C = 0 ink, M = full ink, Y = 0, K = 0 reads as magenta.
    Bytes cmyk;
    for (int i = 0; i < 64; ++i)
        cmyk.insert(cmyk.end(), {255, 0, 255, 255});
    ASSERT_TRUE(reru::LoadJpeg(image, dir.Write("c.jpg", pictest::MakeJpeg(8, 8, 4, cmyk))));
    ExpectNear(image.GetPixel(3, 3), 0xFF00FF, 4, "cmyk");
}

TEST(Jpeg, DamagedAndTruncatedFilesFail)
{
    pictest::TempFolder dir;
    const reru::CImage32 source = Quarters(64, 64);
    uint8_t* data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(reru::EncodeJpeg(&source, 90, data, size));
    const Bytes whole(data, data + size);
    std::free(data);

    Bytes half(whole.begin(), whole.begin() + long(whole.size() / 2));
    Bytes noHeader(whole.begin() + 20, whole.end());
    Bytes zeroSize = whole;
    // The frame header's height and width (SOF0 after the quantisation tables) set to 0.
    for (size_t i = 0; i + 8 < zeroSize.size(); ++i)
        if (zeroSize[i] == 0xFF && zeroSize[i + 1] == 0xC0) {
            // Two bytes of marker, two of length and one of precision put the height at offset 5
            // and the width at 7, so four zeros clear both.
            std::memset(&zeroSize[i + 5], 0, 4);
            break;
        }
    reru::CImage32 image;
    for (const auto& [what, bytes] : {std::pair{"half", half}, {"no header", noHeader}, {"zero size", zeroSize}}) {
        EXPECT_FALSE(reru::LoadJpeg(image, dir.Write("d.jpg", bytes))) << what;
        EXPECT_FALSE(reru::DecodeJpeg(image, bytes.data(), bytes.size())) << what;
    }
}

TEST(Jpeg, APictureTooLargeForMemoryShowsTheMessage)
{
    std::vector<plat::MessageBoxRequest> seen;
    // The handler and the allocation limit would outlast this test, so both old values are kept
    // and put back at the end for the tests that follow.
    auto previous = plat::InstallMessageBox([&](const plat::MessageBoxRequest& r) {
        seen.push_back(r);
        return int(plat::kMsgOk);
    });
    const uint64_t limit = reru::ImageAllocLimit();
    reru::SetImageAllocLimit(1 << 20);
    pictest::TempFolder dir;
    const std::wstring path = dir.Write("big.jpg", pictest::MakeJpeg(4000, 3000, 1, Bytes(4000 * 3000, 200), 50));
    reru::CImage32 image;
    EXPECT_FALSE(reru::LoadJpeg(image, path));
    ASSERT_EQ(seen.size(), 1u);
    // The 32-bit image needs 4000 * 3000 * 4 = 48000000 bytes, about 45.8 MB of 1048576 bytes,
    // shown as 45; the limit set above is 1 MB.
    EXPECT_EQ(seen[0].text, L"Not enough memory\n\n45 MB");
    // The in-memory decoder says nothing.
    const Bytes file = pictest::ReadAll(dir.Utf8("big.jpg"));
    EXPECT_FALSE(reru::DecodeJpeg(image, file.data(), file.size()));
    EXPECT_EQ(seen.size(), 1u);
    reru::SetImageAllocLimit(limit);
    plat::InstallMessageBox(previous);
}

// The picture's size fields in the frame header (baseline or progressive) set to width x height.
Bytes WithClaimedSize(Bytes b, int width, int height)
{
    // Starts after the start marker and changes the first frame header found. The bound i + 9 <
    // size keeps the last write, at i + 8, inside. A height of 12288 is 0x3000 and becomes 0x30,
    // 0x00; without a frame header the bytes come back unchanged.
    for (size_t i = 2; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) {
            b[i + 5] = uint8_t(height >> 8);
            b[i + 6] = uint8_t(height);
            b[i + 7] = uint8_t(width >> 8);
            b[i + 8] = uint8_t(width);
            break;
        }
    return b;
}

// A comment segment of `bytes` zeros after the start marker: a larger file, no more picture.
Bytes WithPadding(Bytes b, size_t bytes)
{
    Bytes pad;
    while (bytes > 0) {
        // A segment's length field has 16 bits and counts itself, so n + 2 must not pass 65535;
        // 60000 stays below. For 9000 zeros the field is 9002, 0x232A, written 0x23, 0x2A.
        const size_t n = std::min<size_t>(bytes, 60000);
        pad.insert(pad.end(), {0xFF, 0xFE, uint8_t((n + 2) >> 8), uint8_t(n + 2)});
        pad.insert(pad.end(), n, 0);
        bytes -= n;
    }
    // Right behind the two-byte start marker, which has to stay first.
    b.insert(b.begin() + 2, pad.begin(), pad.end());
    return b;
}

Bytes Noise(int width, int height, int components)
{
    Bytes pixels(size_t(width) * height * components);
    // Scattered but the same on each run: bits 13 to 20 of the multiplied index make the sample,
    // so i = 1 gives 187. Such data compresses badly and keeps the scans long.
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t((i * 2654435761u) >> 13);
    return pixels;
}

TEST(Jpeg, SoundProgressiveFilesLoadAlikeIntoPlainAndTiledImages)
{
    pictest::TempFolder dir;
    const reru::CImage32 source = Quarters(300, 200);
    Bytes rgb;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const uint32_t p = source.GetPixel(x, y);
            rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
        }
    const std::wstring path = dir.Write("p.jpg", pictest::MakeJpeg(300, 200, 3, rgb, 90, true));
    reru::CImage32 plain;
    ASSERT_TRUE(reru::LoadJpeg(plain, path));
    reru::CImageTile32 tiled;
    ASSERT_TRUE(reru::LoadJpeg(tiled, path, nullptr));
    ASSERT_EQ(tiled.Width(), 300);
    ASSERT_EQ(tiled.Height(), 200);
    ExpectNear(plain.GetPixel(250, 20), 0xE03020, 6, "progressive");
    // Steps of 7 and 13 fall on changing places within the 8 x 8 blocks; 29 rows of 24 points are
    // compared. Exact equality is asked, as both targets are filled from the same file.
    for (int y = 0; y < 200; y += 7)
        for (int x = 0; x < 300; x += 13)
            ASSERT_EQ(tiled.GetPixel(x, y), plain.GetPixel(x, y)) << x << ", " << y;
}

TEST(Jpeg, HeadersClaimingMoreThanTheDataHoldsAreRefusedWithoutAMessage)
{
    std::vector<plat::MessageBoxRequest> seen;
    auto previous = plat::InstallMessageBox([&](const plat::MessageBoxRequest& r) {
        seen.push_back(r);
        return int(plat::kMsgOk);
    });
    pictest::TempFolder dir;
    const Bytes grey = pictest::MakeJpeg(16, 16, 1, Noise(16, 16, 1), 60, true);
    const Bytes colour = pictest::MakeJpeg(48, 48, 3, Noise(48, 48, 3), 60);
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        // A few hundred bytes claiming a page of 100 million pixels: refused from the header.
        {"progressive 8192 x 12288", WithClaimedSize(grey, 8192, 12288)},
        {"baseline 30000 x 30000", WithClaimedSize(colour, 30000, 30000)},
        // Large enough to pass that check: the scans run out of data within the first rows.
        {"progressive, padded", WithPadding(WithClaimedSize(grey, 2048, 2048), 9000)},
        {"baseline, padded", WithPadding(WithClaimedSize(colour, 2048, 2048), 30000)},
    };
    for (const auto& c : cases) {
        reru::CImage32 image(3, 3);
        image.Fill(0x11223344);
        EXPECT_FALSE(reru::LoadJpeg(image, dir.Write("d.jpg", c.bytes))) << c.what;
        EXPECT_FALSE(reru::DecodeJpeg(image, c.bytes.data(), c.bytes.size())) << c.what;
        reru::CImageTile32 tiled;
        // Reads the d.jpg that the plain load's line wrote this round, so it has to come after it.
        EXPECT_FALSE(reru::LoadJpeg(tiled, dir.Path("d.jpg"), nullptr)) << c.what;
    }
    // A refused header isn't a lack of memory, so the box with the memory message must not have
    // come up.
    EXPECT_TRUE(seen.empty());
    plat::InstallMessageBox(previous);
}

TEST(Jpeg, ScansRepeatedPastAnyWritersCountAreRefused)
{
    const Bytes sound = pictest::MakeJpeg(64, 64, 3, Noise(64, 64, 3), 80, true);
    // The last scan, from its start-of-scan marker up to the end-of-image marker.
    size_t last = 0;
    // Keeps overwriting last, so the final start-of-scan wins. Inside coded data a 0xFF sample
    // byte is followed by a stuffed zero, so it can't be taken for this marker.
    for (size_t i = 2; i + 1 < sound.size(); ++i)
        if (sound[i] == 0xFF && sound[i + 1] == 0xDA)
            last = i;
    ASSERT_GT(last, 0u);
    // The copy and the file below both leave off the two-byte end marker, which is put back once
    // after the 80 copies; the file then ends properly and its refusal is due to the number of
    // scans.
    const Bytes scan(sound.begin() + long(last), sound.end() - 2);
    Bytes many(sound.begin(), sound.end() - 2);
    for (int i = 0; i < 80; ++i)
        pictest::Append(many, scan);
    many.insert(many.end(), {0xFF, 0xD9});
    reru::CImage32 image;
    ASSERT_TRUE(reru::DecodeJpeg(image, sound.data(), sound.size()));
    EXPECT_FALSE(reru::DecodeJpeg(image, many.data(), many.size()));
}

TEST(Jpeg, AFailedSaveKeepsTheOldFile)
{
    pictest::TempFolder dir;
    const Bytes old = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
    const std::wstring path = dir.Write("keep.jpg", old);
    // Writes past 4 KiB fail as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // Going over the file size limit raises SIGXFSZ, which by default ends the process; with it
    // ignored the write fails with an error instead.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // The soft limit alone is lowered, so the process may raise it again without privileges.
    small.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &small);
    // Noise at quality 100 takes far more than 4096 bytes, so the save does meet the limit.
    reru::CImage32 noise(256, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            noise.SetPixel(x, y, uint32_t(x * 2654435761u ^ y * 40503u));
    const bool saved_ok = reru::SaveJpeg(&noise, path, 100);
    // Lifted before the first check, so that nothing but the fill and the save runs under it.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(pictest::ReadAll(dir.Utf8("keep.jpg")), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Utf8("")), {}), 1) << "no temporary file left";
}

} // namespace
