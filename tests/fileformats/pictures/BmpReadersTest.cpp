// The BMP header probe, the whole-picture BMP loader and the BMP readers of each depth.

#include <gtest/gtest.h>

#include <vector>

#include "fileformats/pictures/BmpPlanes.h"
#include "fileformats/pictures/ImageFile.h"
#include "image/ImageBase.h"
#include "platform/MessageBox.h"
#include "tests/fileformats/pictures/PictureFiles.h"

namespace {

using pictest::BmpSpec;
using pictest::Bytes;
using pictest::MakeBmp;

// A message box that records what it was asked to show.
class RecordedMessages {
public:
    // Keeps the handler that was there and puts its own in place. The lambda holds a pointer to
    // this object, so the object must stay where it is until the destructor removes the handler.
    RecordedMessages()
    {
        previous_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
            seen.push_back(r);
            // Answering Ok at once lets the caller go on without a window waiting for the user.
            return int(plat::kMsgOk);
        });
    }
    ~RecordedMessages() { plat::InstallMessageBox(previous_); }
    std::vector<plat::MessageBoxRequest> seen;

private:
    plat::MessageBoxImpl previous_;
};

// Lowers the image allocation limit for one scope. The old limit is read in the initializer list,
// before the new one is set, and comes back on destruction even when an ASSERT leaves the test
// early.
class AllocLimit {
public:
    explicit AllocLimit(uint64_t bytes) : previous_(reru::ImageAllocLimit()) { reru::SetImageAllocLimit(bytes); }
    ~AllocLimit() { reru::SetImageAllocLimit(previous_); }

private:
    uint64_t previous_;
};

// 2 x 2, 24 bits, bottom row first: bottom red, green; top blue, white.
BmpSpec Rgb24()
{
    BmpSpec s;
    // Pixels are stored as blue, green, red, so 0, 0, 255 is red.
    s.rows = {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}};
    return s;
}

// One row of three pixels using entries 0, 1 and 2. A count of 0 used colours means the full 256
// entries in an 8-bit file, so other counts are passed only where the table is shorter or the
// count itself is under test.
BmpSpec Palette8(std::vector<uint32_t> palette, uint32_t used = 0)
{
    BmpSpec s;
    s.bitCount = 8;
    s.width = 3;
    s.height = 1;
    s.colorsUsed = used;
    s.palette = std::move(palette);
    s.rows = {{0, 1, 2}};
    return s;
}

TEST(ProbeBmp, ReportsBitCountCompressionAndColourPalettes)
{
    pictest::TempFolder dir;
    auto grey = pictest::GreyPalette(256);
    auto tinted = grey;
    // No pixel uses entry 7, so the colour answer has to come from the palette and not from the
    // rows.
    tinted[7] = 0x000B0A0A;  // red 11, green 10, blue 10
    BmpSpec rle = Palette8(pictest::GreyPalette(256));
    rle.compression = 1;
    BmpSpec one;
    one.bitCount = 1;
    one.palette = {0, 0xFFFFFF};
    one.rows = {{0x40}, {0x80}};
    BmpSpec four = Palette8(pictest::GreyPalette(16));
    four.bitCount = 4;
    BmpSpec shortUsed = Palette8({0, 0x00102030}, 2);
    BmpSpec v4 = Palette8(tinted);
    // The palette follows the info header, so here it starts at 14 + 108 = 122; a reader that
    // assumed 40 bytes would look for colours inside the header.
    v4.infoSize = 108;

    struct Case {
        const char* what;
        Bytes file;
        bool accepted;
        int bits;
        bool compressed;
        bool colour;
    };
    const Case cases[] = {
        {"grey palette", MakeBmp(Palette8(grey)), true, 8, false, false},
        {"one tinted entry", MakeBmp(Palette8(tinted)), true, 8, false, true},
        {"two used colours, one tinted", MakeBmp(shortUsed), true, 8, false, true},
        {"palette after a longer header", MakeBmp(v4), true, 8, false, true},
        {"run-length rows", MakeBmp(rle), false, 8, true, false},
        {"24 bits", MakeBmp(Rgb24()), true, 24, false, false},
        {"1 bit", MakeBmp(one), true, 1, false, false},
        {"4 bits", MakeBmp(four), false, 4, false, false},
    };
    for (const Case& c : cases) {
        const std::wstring path = dir.Write("probe.bmp", c.file);
        // The outputs start with values that most cases do not expect, so one the probe leaves
        // unset is noticed.
        int bits = -1;
        bool compressed = true, colour = true;
        // Refused files still report their properties: the run-length case gives 8 bits and
        // compressed, the other one 4 bits.
        EXPECT_EQ(reru::ProbeBmp(path, bits, compressed, colour), c.accepted) << c.what;
        EXPECT_EQ(bits, c.bits) << c.what;
        EXPECT_EQ(compressed, c.compressed) << c.what;
        EXPECT_EQ(colour, c.colour) << c.what;
    }

    int bits = 0;
    bool compressed = false, colour = false;
    Bytes notBmp = MakeBmp(Rgb24());
    notBmp[0] = 'X';
    EXPECT_FALSE(reru::ProbeBmp(dir.Write("x.bmp", notBmp), bits, compressed, colour));
    EXPECT_FALSE(reru::ProbeBmp(dir.Path("missing.bmp"), bits, compressed, colour));
    Bytes cut = MakeBmp(Palette8(grey));
    // 54 bytes are the two headers, 14 + 40, and the 100 that remain hold just 25 of the 256
    // palette entries.
    cut.resize(54 + 100);
    EXPECT_FALSE(reru::ProbeBmp(dir.Write("cut.bmp", cut), bits, compressed, colour)) << "palette cut short";
    // An 8-bit pixel can address 256 colours at most, so a count of 300 is refused.
    BmpSpec tooMany = Palette8(grey, 300);
    EXPECT_FALSE(reru::ProbeBmp(dir.Write("many.bmp", MakeBmp(tooMany)), bits, compressed, colour));
}

TEST(LoadBmp, DecodesEveryUncompressedDepthOpaque)
{
    pictest::TempFolder dir;
    reru::CImage32 image;

    ASSERT_TRUE(reru::LoadBmp(image, dir.Write("a.bmp", MakeBmp(Rgb24()))));
    ASSERT_EQ(image.Width(), 2);
    ASSERT_EQ(image.Height(), 2);
    // Row 0 of the image is the top one, which this file stores last: blue, then white.
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(image.GetPixel(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(image.GetPixel(0, 1), 0xFFFF0000u);
    EXPECT_EQ(image.GetPixel(1, 1), 0xFF00FF00u);

    // Top row first, rows after a gap that only the file header's offset explains.
    BmpSpec topDown = Rgb24();
    // A negative height means that the first stored row is the top one, so red moves to the upper
    // left corner.
    topDown.height = -2;
    topDown.gap = 6;
    ASSERT_TRUE(reru::LoadBmp(image, dir.Write("b.bmp", MakeBmp(topDown))));
    EXPECT_EQ(image.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(image.GetPixel(1, 1), 0xFFFFFFFFu);

    // 32 bits: the fourth byte does not survive.
    BmpSpec rgba;
    rgba.bitCount = 32;
    rgba.width = 1;
    rgba.height = 1;
    rgba.rows = {{1, 2, 3, 4}};
    ASSERT_TRUE(reru::LoadBmp(image, dir.Write("c.bmp", MakeBmp(rgba))));
    // The bytes 1, 2, 3 are blue, green and red; the fourth, 4, is replaced by full opacity.
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF030201u);

    // 4 bits through a longer header: the high nibble is the left pixel.
    BmpSpec four;
    four.bitCount = 4;
    four.width = 3;
    four.height = 1;
    four.infoSize = 124;
    four.palette = {0x000000, 0x112233, 0x445566};
    four.colorsUsed = 3;
    // 0x21 holds entry 2 on the left and entry 1 on the right, and the third pixel is the high
    // nibble of the next byte, entry 0.
    four.rows = {{0x21, 0x00}};
    ASSERT_TRUE(reru::LoadBmp(image, dir.Write("d.bmp", MakeBmp(four))));
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF445566u);
    EXPECT_EQ(image.GetPixel(1, 0), 0xFF112233u);
    EXPECT_EQ(image.GetPixel(2, 0), 0xFF000000u);
}

TEST(LoadBmp, RefusesDamagedFilesAndReportsMemory)
{
    pictest::TempFolder dir;
    reru::CImage32 image;
    Bytes rle = MakeBmp(Palette8(pictest::GreyPalette(256)));
    // Offset 16 in the info header is the compression field. Only that field changes, so the
    // refusal rests on it and not on the rows.
    pictest::Set32(rle, 14 + 16, 1);
    Bytes rowsCut = MakeBmp(Rgb24());
    // A row of 6 bytes is padded to 8, so the missing byte is only padding; a reader must still
    // find its rows complete.
    rowsCut.resize(rowsCut.size() - 1);
    Bytes offsetInsideTable = MakeBmp(Palette8(pictest::GreyPalette(256)));
    // Offset 10 of the file header says where the rows start. This value points 8 bytes into the
    // palette, past its first two entries.
    pictest::Set32(offsetInsideTable, 10, 14 + 40 + 8);
    Bytes offsetPastEnd = MakeBmp(Rgb24());
    // The rows take 2 * 8 = 16 bytes, and 0x7FFFFFF0 + 16 is exactly one more than a signed 32-bit
    // integer can hold.
    pictest::Set32(offsetPastEnd, 10, 0x7FFFFFF0);
    const std::pair<const char*, Bytes> bad[] = {
        {"run-length", rle}, {"rows cut", rowsCut}, {"offset inside the table", offsetInsideTable},
        {"offset past the end", offsetPastEnd}, {"empty", {}}, {"header only", Bytes(rowsCut.begin(), rowsCut.begin() + 30)},
    };
    for (const auto& [what, bytes] : bad)
        EXPECT_FALSE(reru::LoadBmp(image, dir.Write("bad.bmp", bytes))) << what;

    // Installed only after the damaged files, so the single message expected below belongs to the
    // large picture.
    RecordedMessages messages;
    BmpSpec big;
    big.width = 100;
    big.height = 100;
    // 100 pixels of 3 bytes fill 300 bytes, a multiple of four, so the rows need no padding.
    big.rows.assign(100, Bytes(300, 7));
    // The decoded picture needs 100 * 100 * 4 = 40000 bytes, far over this limit. Both figures are
    // 0 in whole megabytes, as the message shows.
    AllocLimit limit(1000);
    EXPECT_FALSE(reru::LoadBmp(image, dir.Write("big.bmp", MakeBmp(big))));
    ASSERT_EQ(messages.seen.size(), 1u);
    EXPECT_EQ(messages.seen[0].text, L"Not enough memory\n\n0 MB");
    EXPECT_EQ(messages.seen[0].icon, plat::MsgIcon::Warning);
    EXPECT_EQ(messages.seen[0].buttons, plat::MsgButtons::Ok);
    EXPECT_EQ(messages.seen[0].owner, nullptr);
}

// Every plane reader reads into a plain and into a tiled image alike.
template <class TPlain, class TTiled, class TRead>
void ExpectSameInTiles(const std::wstring& path, TRead read)
{
    TPlain plain;
    TTiled tiled;
    int dpi = 0;
    ASSERT_TRUE(read(plain, path, dpi));
    ASSERT_TRUE(read(tiled, path, dpi));
    ASSERT_EQ(tiled.Width(), plain.Width());
    ASSERT_EQ(tiled.Height(), plain.Height());
    for (int y = 0; y < plain.Height(); ++y)
        for (int x = 0; x < plain.Width(); ++x)
            ASSERT_EQ(tiled.GetPixel(x, y), plain.GetPixel(x, y)) << x << "," << y;
}

TEST(BmpPlanes, Read24SkipsRowPaddingHonoursOffsetsAndOrder)
{
    pictest::TempFolder dir;
    // Width 5: 15 data bytes and one padding byte a row.
    BmpSpec s;
    s.width = 5;
    s.height = -2;
    s.gap = 2;
    // 13780 pixels per metre times 0.0254 metres per inch is 350.01, which is reported as 350.
    s.pelsPerMeter = 13780;
    Bytes r0, r1;
    for (int x = 0; x < 5; ++x) {
        // The first row varies only in blue and the second only in red, so swapped channels and
        // swapped rows both show.
        r0.insert(r0.end(), {uint8_t(x), 0, 0});
        r1.insert(r1.end(), {0, 0, uint8_t(10 * x)});
    }
    s.rows = {r0, r1};
    const std::wstring path = dir.Write("w5.bmp", MakeBmp(s));
    reru::CImage32 image;
    int dpi = 0;
    ASSERT_TRUE(reru::ReadBmp24(image, path, dpi, nullptr));
    EXPECT_EQ(dpi, 350);
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(image.GetPixel(x, 0), 0xFF000000u | uint32_t(x));
        EXPECT_EQ(image.GetPixel(x, 1), 0xFF000000u | (uint32_t(10 * x) << 16));
    }
    ExpectSameInTiles<reru::CImage32, reru::CImageTile32>(
        path, [](auto& t, const std::wstring& p, int& d) { return reru::ReadBmp24(t, p, d, nullptr); });

    // No resolution in the file: 96.
    s.pelsPerMeter = 0;
    // dpi still holds 350 from the first read, so 96 can only come from this call.
    ASSERT_TRUE(reru::ReadBmp24(image, dir.Write("w5b.bmp", MakeBmp(s)), dpi, nullptr));
    EXPECT_EQ(dpi, 96);
}

TEST(BmpPlanes, EightBitColourAndGreyGoThroughThePalette)
{
    pictest::TempFolder dir;
    // Three used colours; index 9 lies past them.
    BmpSpec s = Palette8({0x00FF0000, 0x00336699, 0x00FFFFFF}, 3);
    s.width = 4;
    s.rows = {{0, 1, 2, 9}};
    const std::wstring path = dir.Write("p.bmp", MakeBmp(s));
    reru::CImage32 colour;
    int dpi = 0;
    ASSERT_TRUE(reru::ReadBmp8Color(colour, path, dpi, nullptr));
    EXPECT_EQ(dpi, 600);
    EXPECT_EQ(colour.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(colour.GetPixel(1, 0), 0xFF336699u);
    EXPECT_EQ(colour.GetPixel(2, 0), 0xFFFFFFFFu);
    // An index past the used colours reads as opaque black.
    EXPECT_EQ(colour.GetPixel(3, 0), 0xFF000000u);

    reru::CImage8 ink;
    ASSERT_TRUE(reru::ReadBmp8Gray(ink, path, dpi, nullptr));
    // The grey reader stores ink, the inverse of brightness. Red averages (255 + 0 + 0) / 3 = 85,
    // which leaves 170.
    EXPECT_EQ(ink.GetPixel(0, 0), 255 - 85);
    // The average is (51 + 102 + 153) / 3 = 102, so the ink is 153.
    EXPECT_EQ(ink.GetPixel(1, 0), 255 - (0x33 + 0x66 + 0x99) / 3);
    EXPECT_EQ(ink.GetPixel(2, 0), 0);
    // The index outside the table counts as black here too, which is full ink.
    EXPECT_EQ(ink.GetPixel(3, 0), 255);
    ExpectSameInTiles<reru::CImage8, reru::CImageTile8>(
        path, [](auto& t, const std::wstring& p, int& d) { return reru::ReadBmp8Gray(t, p, d, nullptr); });
    ExpectSameInTiles<reru::CImage32, reru::CImageTile32>(
        path, [](auto& t, const std::wstring& p, int& d) { return reru::ReadBmp8Color(t, p, d, nullptr); });
}

TEST(BmpPlanes, OneBitInkIsTheDarkerPaletteEntry)
{
    pictest::TempFolder dir;
    // Width 10: two data bytes a row, the first pixel in the top bit.
    struct Case {
        const char* what;
        // The third case has neither pure black nor pure white, so the two entries have to be
        // compared with each other and not with fixed colours.
        std::vector<uint32_t> palette;
        bool bitOneIsInk;
    };
    const Case cases[] = {
        {"black then white", {0x000000, 0xFFFFFF}, false},
        {"white then black", {0xFFFFFF, 0x000000}, true},
        {"dark grey then light red", {0x202020, 0xFF8080}, false},
    };
    for (const Case& c : cases) {
        BmpSpec s;
        s.bitCount = 1;
        s.width = 10;
        s.height = 1;
        s.palette = c.palette;
        s.rows = {{0xA0, 0x40}};  // pixels 0, 2 and 9 use entry 1
        const std::wstring path = dir.Write("m.bmp", MakeBmp(s));
        reru::CImage1 ink;
        int dpi = 0;
        ASSERT_TRUE(reru::ReadBmp1(ink, path, dpi, nullptr)) << c.what;
        for (int x = 0; x < 10; ++x) {
            // 0xA0 is 1010 0000, which sets pixels 0 and 2; 0x40 is 0100 0000, which sets the
            // second pixel of the next byte, 8 + 1 = 9.
            const bool entryOne = x == 0 || x == 2 || x == 9;
            // A pixel is ink when its entry is the dark one. With black first, bit 1 means paper,
            // so pixels 0, 2 and 9 stay clear and the others are set.
            EXPECT_EQ(ink.GetPixel(x, 0), entryOne == c.bitOneIsInk ? 1 : 0) << c.what << " x " << x;
        }
        ExpectSameInTiles<reru::CImage1, reru::CImageTile1>(
            path, [](auto& t, const std::wstring& p, int& d) { return reru::ReadBmp1(t, p, d, nullptr); });
    }
}

TEST(BmpPlanes, EachReaderTakesOnlyItsOwnDepthAndRefusesDamage)
{
    pictest::TempFolder dir;
    const std::wstring rgb = dir.Write("rgb.bmp", MakeBmp(Rgb24()));
    const std::wstring pal = dir.Write("pal.bmp", MakeBmp(Palette8(pictest::GreyPalette(256))));
    reru::CImage32 colour;
    reru::CImage8 ink;
    reru::CImage1 bits;
    int dpi = 0;
    EXPECT_FALSE(reru::ReadBmp24(colour, pal, dpi, nullptr));
    EXPECT_FALSE(reru::ReadBmp8Color(colour, rgb, dpi, nullptr));
    EXPECT_FALSE(reru::ReadBmp8Gray(ink, rgb, dpi, nullptr));
    EXPECT_FALSE(reru::ReadBmp1(bits, pal, dpi, nullptr));
    EXPECT_FALSE(reru::ReadBmp24(colour, dir.Path("none.bmp"), dpi, nullptr));

    // 257 is the first count that an 8-bit index cannot cover.
    BmpSpec tooMany = Palette8(pictest::GreyPalette(256), 257);
    Bytes cut = MakeBmp(Palette8(pictest::GreyPalette(256)));
    cut.resize(cut.size() - 1);
    BmpSpec huge = Rgb24();
    // Only the header claims 2097152 columns; the rows still hold two pixels each.
    huge.width = 1 << 21;
    BmpSpec zero = Rgb24();
    zero.width = 0;
    Bytes core = MakeBmp(Rgb24());
    // Offset 14 holds the size of the info header, and 12 marks the old core header, which the
    // readers do not take.
    pictest::Set32(core, 14, 12);
    const std::pair<const char*, Bytes> bad[] = {
        {"more than 256 colours", MakeBmp(tooMany)}, {"last row cut", cut}, {"absurd width", MakeBmp(huge)},
        {"zero width", MakeBmp(zero)}, {"core header", core},
    };
    // Each file goes to three readers. Those of another depth refuse it for the depth as well, so
    // the damage itself is tested by the reader whose depth matches.
    for (const auto& [what, bytes] : bad) {
        const std::wstring path = dir.Write("bad.bmp", bytes);
        EXPECT_FALSE(reru::ReadBmp8Color(colour, path, dpi, nullptr)) << what;
        EXPECT_FALSE(reru::ReadBmp8Gray(ink, path, dpi, nullptr)) << what;
        EXPECT_FALSE(reru::ReadBmp24(colour, path, dpi, nullptr)) << what;
    }
}

} // namespace
