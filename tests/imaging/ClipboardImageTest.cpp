/*
 * Checks what the image copy functions put on the clipboard, byte by byte, and what the paste
 * function takes back from it. The tests run against an in-memory clipboard, so they can read the
 * stored formats directly or plant a bitmap, picture or record of their own. A copy is compared
 * with sizes, offsets and rows worked out by hand, then often pasted back to show that the pixels
 * survive the round trip. The remaining tests cover the choice between several offered formats,
 * refused or damaged input, the private record with its payload, and a clipboard that cannot be
 * opened.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "imaging/ClipboardImage.h"
#include "imaging/Dib.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageBase.h"
#include "image/ImageTile.h"
#include "platform/ClipboardData.h"
#include "tests/imaging/DibBytes.h"

namespace {

// Each test starts on an empty clipboard of its own.
class ClipboardImage : public ::testing::Test {
protected:
    // InstallClipboard hands back the store it replaces. The fixture owns that store for the
    // length of the test, and TearDown puts it back even when the test has installed another one
    // in between.
    void SetUp() override { previous_ = plat::InstallClipboard(std::make_unique<plat::MemoryClipboard>()); }
    void TearDown() override { plat::InstallClipboard(std::move(previous_)); }

    // A missing bitmap comes back as an empty vector, so a test must assert the size before it
    // indexes into the bytes.
    static std::vector<uint8_t> ClipboardDib() { return plat::Clipboard().Read(plat::ClipFormat::Dib).value_or(std::vector<uint8_t>{}); }

private:
    std::unique_ptr<plat::ClipboardStore> previous_;
};

// A clipboard another program holds: nothing can be read or written.
class HeldClipboard : public plat::ClipboardStore {
public:
    bool Replace(const std::vector<plat::ClipItem>&) override { return false; }
    bool Add(const plat::ClipItem&) override { return false; }
    std::optional<std::vector<uint8_t>> Read(plat::ClipFormat) override { return std::nullopt; }
    bool Has(plat::ClipFormat) override { return false; }
};

// Reads four bytes, lowest first, as the header and table fields are stored. The casts come before
// the shifts because a byte of 0x80 or more shifted by 24 would not fit a signed int. Nothing
// checks the range: at + 3 must lie inside the vector.
uint32_t Get32(const std::vector<uint8_t>& v, size_t at)
{
    return uint32_t(v[at]) | (uint32_t(v[at + 1]) << 8) | (uint32_t(v[at + 2]) << 16) | (uint32_t(v[at + 3]) << 24);
}

// A packed bitmap written out by hand: its information header (planes 1, no compression, the
// rows' size, every table entry used and important), the table and the rows, bottom row first,
// each padded with zeros to four bytes.
std::vector<uint8_t> HandMadeDib(int width, int bits, const std::vector<uint32_t>& table,
                                 const std::vector<std::vector<uint8_t>>& rowsBottomFirst)
{
    // Rounds the row up to whole 32-bit words: 5 pixels of 8 bits are 40 bits, (40 + 31) / 32 = 2
    // words, so 8 bytes; 10 pixels of 1 bit take 4 bytes.
    const size_t stride = (size_t(width) * size_t(bits) + 31) / 32 * 4;
    const size_t imageBytes = stride * rowsBottomFirst.size();
    // The zero fill supplies the row padding and the header fields not set below, compression
    // among them.
    std::vector<uint8_t> v(40 + 4 * table.size() + imageBytes, 0);
    dibtest::Put32(v, 0, 40);
    dibtest::Put32(v, 4, uint32_t(width));
    dibtest::Put32(v, 8, uint32_t(rowsBottomFirst.size()));
    v[12] = 1;
    // One byte is enough for the bit count; the high byte of the 16-bit field stays zero.
    v[14] = uint8_t(bits);
    dibtest::Put32(v, 20, uint32_t(imageBytes));
    dibtest::Put32(v, 32, uint32_t(table.size()));
    dibtest::Put32(v, 36, uint32_t(table.size()));
    for (size_t i = 0; i < table.size(); ++i)
        dibtest::Put32(v, 40 + 4 * i, table[i]);
    size_t at = 40 + 4 * table.size();
    for (const auto& row : rowsBottomFirst) {
        // A row may be shorter than the stride, but a longer one would run into the next row or
        // past the end of the vector.
        std::copy(row.begin(), row.end(), v.begin() + std::ptrdiff_t(at));
        at += stride;
    }
    return v;
}

} // namespace

TEST_F(ClipboardImage, ThirtyTwoBitCopyIsBottomUpWithAlphaAndMarkedAsOwn)
{
    reru::CImageTile32 image;
    ASSERT_TRUE(image.Resize(3, 2));
    // The top byte tells the rows apart, 0x10 for row 0 and 0x20 for row 1, and shows that partial
    // alpha is kept. Pixel (0, 1) becomes 0x20000000 + 10 = 0x2000000A.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.SetPixel(x, y, 0x10000000u * (y + 1) + uint32_t(x + 10 * y));
    ASSERT_TRUE(reru::CopyTile32ToClipboard(image));
    const auto dib = ClipboardDib();
    ASSERT_EQ(dib.size(), 40u + 24u);
    EXPECT_EQ(Get32(dib, 0), 40u);
    EXPECT_EQ(Get32(dib, 8), 2u);      // positive height: bottom-up
    EXPECT_EQ(Get32(dib, 20), 24u);    // image size
    EXPECT_EQ(Get32(dib, 40), 0x2000000Au); // first row in memory is the bottom row
    // A row of three pixels takes 12 bytes and needs no padding, so the top row follows directly.
    EXPECT_EQ(Get32(dib, 40 + 12), 0x10000000u);
    EXPECT_TRUE(reru::IsOwnClipboardImage());

    reru::CImage32 back;
    int depth = 0;
    ASSERT_TRUE(reru::PasteClipboardImage(&back, nullptr, nullptr, depth));
    EXPECT_EQ(depth, 32);
    ASSERT_EQ(back.Width(), 3);
    ASSERT_EQ(back.Height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(back.GetPixel(x, y), image.GetPixel(x, y));
}

TEST_F(ClipboardImage, EightBitCopyPadsRowsAndInvertsTheGreyTable)
{
    reru::CImageTile8 image;
    ASSERT_TRUE(image.Resize(5, 1));
    for (int x = 0; x < 5; ++x)
        image.SetPixel(x, 0, uint8_t(x * 60));
    ASSERT_TRUE(reru::CopyTile8ToClipboard(image));
    const auto dib = ClipboardDib();
    // The header is followed by 256 table entries of 4 bytes and one row of 5 pixels padded to 8
    // bytes; the pixels therefore start at 40 + 1024 = 1064.
    ASSERT_EQ(dib.size(), 40u + 1024u + 8u);
    EXPECT_EQ(Get32(dib, 32), 256u);
    EXPECT_EQ(Get32(dib, 40), 0x00FFFFFFu);            // entry 0 white
    EXPECT_EQ(Get32(dib, 40 + 4 * 255), 0x00000000u);  // entry 255 black
    // The rows keep the values as they are, 4 * 60 = 240; the inversion sits in the table alone.
    // That is why the paste below gives x * 60 back.
    EXPECT_EQ(dib[1064 + 4], 240);
    EXPECT_EQ(dib[1064 + 5], 0);
    EXPECT_EQ(dib[1064 + 7], 0);
    EXPECT_TRUE(reru::IsOwnClipboardImage());

    reru::CImage8 back;
    int depth = 0;
    ASSERT_TRUE(reru::PasteClipboardImage(nullptr, &back, nullptr, depth));
    EXPECT_EQ(depth, 8);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(back.GetPixel(x, 0), x * 60) << x;
}

TEST_F(ClipboardImage, OneBitCopyShowsSetPixelsBlack)
{
    reru::CImageTile1 image;
    ASSERT_TRUE(image.Resize(10, 1));
    image.SetPixel(0, 0, 1);
    ASSERT_TRUE(reru::CopyTile1ToClipboard(image));
    const auto dib = ClipboardDib();
    ASSERT_EQ(dib.size(), 40u + 8u + 4u);
    EXPECT_EQ(Get32(dib, 40), 0x00000000u);
    EXPECT_EQ(Get32(dib, 44), 0x00FFFFFFu);
    // A set pixel is stored as a 0 bit, because entry 0 is the black one. Pixel 0 is the highest
    // bit, so the first byte is 01111111.
    EXPECT_EQ(dib[48], 0x7F);
    // Pixels 8 and 9 are clear and stored as 1, and so are the six unused bits after them.
    EXPECT_EQ(dib[49], 0xFF);
    EXPECT_TRUE(reru::IsOwnClipboardImage());

    reru::CImage1 back;
    int depth = 0;
    ASSERT_TRUE(reru::PasteClipboardImage(nullptr, nullptr, &back, depth));
    EXPECT_EQ(depth, 1);
    EXPECT_EQ(back.Width(), 10);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(back.GetPixel(x, 0), x == 0 ? 1 : 0) << x;
}

// Beside the bitmap of a 1- or 8-bit copy goes the picture other programs see: the same header
// and rows, a table of the colour with the value (or a set bit) as straight alpha, transparent
// white where there is no ink. A 32-bit copy is its own picture. Both are compared with bytes
// written out here.
TEST_F(ClipboardImage, OneAndEightBitCopiesCarryTheirColouredPictureBeside)
{
    reru::CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(5, 2));
    for (int x = 0; x < 5; ++x)
        grey.SetPixel(x, 1, uint8_t(x * 60));
    reru::CImageTile1 mono;
    ASSERT_TRUE(mono.Resize(10, 2));
    mono.SetPixel(0, 0, 1);
    mono.SetPixel(9, 1, 1);
    // The values are in image row 1, the lower one, so they come first here.
    const std::vector<std::vector<uint8_t>> greyRows = {{0, 60, 120, 180, 240}, {0, 0, 0, 0, 0}};
    std::vector<uint32_t> greyTable(256), orangeTable(256);
    for (uint32_t i = 0; i < 256; ++i) {
        greyTable[i] = (255 - i) * 0x010101u;
        // The value becomes the alpha and the colour is not multiplied by it: entry 60 is
        // 0x3CFF8000. Entry 0 is the exception, white with alpha 0.
        orangeTable[i] = i == 0 ? 0x00FFFFFFu : (i << 24) | 0xFF8000u;
    }

    ASSERT_TRUE(reru::CopyTile8ToClipboard(grey, 0xFFFF8000u));
    auto picture = plat::Clipboard().Read(plat::ClipFormat::Picture).value_or(std::vector<uint8_t>{});
    EXPECT_EQ(ClipboardDib(), HandMadeDib(5, 8, greyTable, greyRows));
    EXPECT_EQ(picture, HandMadeDib(5, 8, orangeTable, greyRows));

    // Most significant bit first, a set pixel entry 0, the bits after the last pixel of a byte 1.
    const std::vector<std::vector<uint8_t>> monoRows = {{0xFF, 0xBF}, {0x7F, 0xFF}};
    ASSERT_TRUE(reru::CopyTile1ToClipboard(mono, 0xFF0000C0u));
    picture = plat::Clipboard().Read(plat::ClipFormat::Picture).value_or(std::vector<uint8_t>{});
    // Pixel (9, 1) is the second bit of the second byte, hence 10111111 = 0xBF in the bottom row.
    EXPECT_EQ(ClipboardDib(), HandMadeDib(10, 1, {0x00000000u, 0x00FFFFFFu}, monoRows));
    EXPECT_EQ(picture, HandMadeDib(10, 1, {0xFF0000C0u, 0x00FFFFFFu}, monoRows));

    // A screened tone: the program keeps the values, other programs see the dots.
    reru::CImageTile1 dots;
    ASSERT_TRUE(dots.Resize(5, 2));
    dots.SetPixel(2, 0, 1);
    ASSERT_TRUE(reru::CopyScreenedTile8ToClipboard(grey, dots, 0xFF00FF00u));
    EXPECT_EQ(ClipboardDib(), HandMadeDib(5, 8, greyTable, greyRows));
    picture = plat::Clipboard().Read(plat::ClipFormat::Picture).value_or(std::vector<uint8_t>{});
    // The picture has the depth of the dots, not of the tone. The single dot at x = 2 clears the
    // third bit of the top row, 11011111 = 0xDF, and the bottom row stays 0xFF.
    EXPECT_EQ(picture, HandMadeDib(5, 1, {0xFF00FF00u, 0x00FFFFFFu}, {{0xFF}, {0xDF}}));

    reru::CImageTile32 colour;
    ASSERT_TRUE(colour.Resize(1, 1));
    ASSERT_TRUE(reru::CopyTile32ToClipboard(colour));
    // The screened copy above left a picture on the clipboard, so its absence also shows that a
    // new copy removes what the last one put there.
    EXPECT_FALSE(plat::Clipboard().Has(plat::ClipFormat::Picture));
}

// The paste takes the program's own bitmap only while the record says the image is its own;
// else the picture another program offers, and a bitmap put there alone as it is.
TEST_F(ClipboardImage, PasteTakesTheOwnBitmapOnlyUnderTheOwnRecord)
{
    reru::CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(2, 1));
    grey.SetPixel(1, 0, 200);
    reru::CImageTile32 colour;
    ASSERT_TRUE(colour.Resize(3, 1));
    colour.SetPixel(0, 0, 0x80112233u);
    // The two bitmaps differ in depth and width, 8 bits and 2 pixels against 32 bits and 3 pixels,
    // so the result tells which one the paste took.
    const std::vector<uint8_t> own = reru::MakeDib8(grey);
    const std::vector<uint8_t> offered = reru::MakeDib32(colour);
    const std::vector<uint8_t> ownRecord = {'R', 'E', 'R', 'U', 0, 0, 0xFF, 0, 0, 0, 0, 0};
    // Differs from the own record in the seventh byte alone, so the four letters are not enough to
    // mark the image as the program's own.
    const std::vector<uint8_t> otherRecord = {'R', 'E', 'R', 'U', 0, 0, 0, 0, 0, 0, 0, 0};
    using F = plat::ClipFormat;
    struct Case {
        const char* what;
        std::vector<plat::ClipItem> items;
        int depth;
    };
    const Case cases[] = {
        {"own record", {{F::Dib, own}, {F::Picture, offered}, {F::Record, ownRecord}}, 8},
        {"another record", {{F::Dib, own}, {F::Picture, offered}, {F::Record, otherRecord}}, 32},
        {"no record", {{F::Dib, own}, {F::Picture, offered}}, 32},
        {"a bitmap alone", {{F::Dib, own}}, 8},
        {"a picture alone", {{F::Picture, offered}}, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Replace swaps the whole contents, so no format is left over from the case before.
        ASSERT_TRUE(plat::Clipboard().Replace(c.items));
        EXPECT_TRUE(reru::HasClipboardImage());
        reru::CImage32 image32;
        reru::CImage8 image8;
        int depth = 0;
        // Both targets are passed so that the clipboard's contents, not a missing target, decide
        // the depth.
        ASSERT_TRUE(reru::PasteClipboardImage(&image32, &image8, nullptr, depth));
        ASSERT_EQ(depth, c.depth);
        if (depth == 8) {
            EXPECT_EQ(image8.Width(), 2);
            EXPECT_EQ(image8.GetPixel(1, 0), 200);
        } else {
            EXPECT_EQ(image32.Width(), 3);
            EXPECT_EQ(image32.GetPixel(0, 0), 0x80112233u);
        }
    }
}

TEST_F(ClipboardImage, PasteDispatchesByBitCount)
{
    size_t tableAt = 0, bitsAt = 0;
    dibtest::DibSpec s;
    s.width = 2;
    s.bitCount = 24;
    auto rgb = dibtest::MakeDib(s, tableAt, bitsAt);
    // Pixels are stored blue, green, red, so the first byte is the blue of the first pixel. The
    // format has no alpha, and the paste fills in 0xFF.
    rgb[bitsAt] = 0x11;
    ASSERT_TRUE(plat::Clipboard().Replace({{plat::ClipFormat::Dib, rgb}}));
    EXPECT_TRUE(reru::HasClipboardImage());
    EXPECT_FALSE(reru::IsOwnClipboardImage());
    reru::CImage32 image;
    reru::CImage8 image8;
    int depth = 0;
    ASSERT_TRUE(reru::PasteClipboardImage(&image, nullptr, nullptr, depth));
    EXPECT_EQ(image.GetPixel(0, 0), 0xFF000011u);
    EXPECT_EQ(image.GetPixel(1, 0), 0xFF000000u);
    // Without an image of the bitmap's depth nothing is pasted.
    depth = 0;
    EXPECT_FALSE(reru::PasteClipboardImage(nullptr, &image8, nullptr, depth));
    EXPECT_EQ(depth, 0);

    s.bitCount = 4;
    // Four bits can address 16 entries. With a full table, the refusal below is due to the depth
    // and not to a short table.
    s.tableEntries = 16;
    ASSERT_TRUE(plat::Clipboard().Replace({{plat::ClipFormat::Dib, dibtest::MakeDib(s, tableAt, bitsAt)}}));
    EXPECT_FALSE(reru::PasteClipboardImage(&image, &image8, nullptr, depth));
    EXPECT_EQ(depth, 0);

    ASSERT_TRUE(reru::ClearClipboard());
    EXPECT_FALSE(reru::HasClipboardImage());
    EXPECT_FALSE(reru::PasteClipboardImage(&image, &image8, nullptr, depth));
}

TEST_F(ClipboardImage, PasteFailsWhenTheTargetCannotTakeTheSize)
{
    size_t tableAt = 0, bitsAt = 0;
    dibtest::DibSpec s;
    s.width = 64;
    s.height = 64;
    ASSERT_TRUE(plat::Clipboard().Replace({{plat::ClipFormat::Dib, dibtest::MakeDib(s, tableAt, bitsAt)}}));
    reru::CImage32 image;
    // The limit outlives the test, so it is put back right after the paste and before the first
    // check. An image of 64 x 64 has 4096 pixels, too many for 1024 bytes at even one byte each.
    const uint64_t limit = reru::ImageAllocLimit();
    reru::SetImageAllocLimit(1024);
    int depth = 0;
    const bool pasted = reru::PasteClipboardImage(&image, nullptr, nullptr, depth);
    reru::SetImageAllocLimit(limit);
    EXPECT_FALSE(pasted);
    EXPECT_EQ(depth, 0);
}

TEST_F(ClipboardImage, DamagedBitmapsOnTheClipboardAreRefused)
{
    size_t tableAt = 0, bitsAt = 0;
    dibtest::DibSpec s;
    s.width = 16;
    s.height = 16;
    auto dib = dibtest::MakeDib(s, tableAt, bitsAt);
    // The header still promises 16 rows, but half of the bytes are gone.
    dib.resize(dib.size() / 2);
    ASSERT_TRUE(plat::Clipboard().Replace({{plat::ClipFormat::Dib, dib}}));
    reru::CImage32 image(2, 2);
    image.Fill(0xFF123456);
    int depth = 0;
    EXPECT_FALSE(reru::PasteClipboardImage(&image, nullptr, nullptr, depth));
    // A refused paste must leave the target's size and pixels alone, so the bitmap has to be
    // checked before the image is resized.
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.GetPixel(1, 1), 0xFF123456u);
}

TEST_F(ClipboardImage, PrivateBlockCarriesItsPayloadAndChecksItsLength)
{
    const uint8_t payload[20] = {1, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
    reru::TClipboardHeader header;
    header.kind = reru::kClipboardKindObjectsCopied;
    header.length = 20;
    // The last argument empties the clipboard first; with false, as further down, the block is
    // added to what is already there.
    ASSERT_TRUE(reru::PutPrivateBlock(header, payload, true));
    reru::TClipboardHeader got;
    std::vector<uint8_t> data;
    ASSERT_TRUE(reru::GetPrivateBlock(got, data));
    EXPECT_EQ(got.kind, 100);
    EXPECT_EQ(got.length, 20);
    ASSERT_EQ(data.size(), 20u);
    EXPECT_EQ(std::memcmp(data.data(), payload, 20), 0);
    // The block has the right letters, but its kind is that of copied objects and not of an image.
    EXPECT_FALSE(reru::IsOwnClipboardImage());

    // Written beside an image without emptying, the image stays.
    reru::CImageTile32 image;
    ASSERT_TRUE(image.Resize(1, 1));
    ASSERT_TRUE(reru::CopyTile32ToClipboard(image));
    reru::TClipboardHeader none;
    none.kind = reru::kClipboardKindNone;
    // The copy had marked the image as the program's own. Writing a record of another kind over
    // that mark takes it away while the bitmap stays.
    ASSERT_TRUE(reru::PutPrivateBlock(none, nullptr, false));
    EXPECT_TRUE(reru::HasClipboardImage());
    EXPECT_FALSE(reru::IsOwnClipboardImage());

    // A block that is not ours, or claims more payload than it holds, is ignored.
    std::vector<uint8_t> bad = {'R', 'E', 'R', 'X', 0, 0, 0xFF, 0, 0, 0, 0, 0};
    ASSERT_TRUE(plat::Clipboard().Replace({{plat::ClipFormat::Record, bad}}));
    EXPECT_FALSE(reru::GetPrivateBlock(got, data));
    // The length field says 40, but only 3 bytes follow the 12 bytes of the header.
    std::vector<uint8_t> longer = {'R', 'E', 'R', 'U', 100, 0, 0, 0, 40, 0, 0, 0, 1, 2, 3};
    ASSERT_TRUE(plat::Clipboard().Replace({{plat::ClipFormat::Record, longer}}));
    EXPECT_FALSE(reru::GetPrivateBlock(got, data));
    header.length = -1;
    EXPECT_FALSE(reru::PutPrivateBlock(header, nullptr, true));
}

TEST_F(ClipboardImage, ColourTextAndAHeldClipboard)
{
    ASSERT_TRUE(reru::CopyTextToClipboard("#FF8000"));
    EXPECT_TRUE(reru::HasClipboardText());
    EXPECT_FALSE(reru::HasClipboardImage());
    const auto text = plat::Clipboard().Read(plat::ClipFormat::Text);
    ASSERT_TRUE(text);
    // The stored text is exactly the seven characters, with no terminating zero.
    EXPECT_EQ(std::string(text->begin(), text->end()), "#FF8000");

    // The returned in-memory clipboard is dropped here. The fixture still holds the store from
    // before the test, so TearDown replaces the held one as usual.
    plat::InstallClipboard(std::make_unique<HeldClipboard>());
    reru::CImageTile32 image;
    // The image is valid, so the failures below can come only from the clipboard.
    ASSERT_TRUE(image.Resize(1, 1));
    EXPECT_FALSE(reru::CopyTile32ToClipboard(image));
    EXPECT_FALSE(reru::CopyTextToClipboard("x"));
    EXPECT_FALSE(reru::ClearClipboard());
    reru::CImage32 out;
    int depth = 0;
    EXPECT_FALSE(reru::PasteClipboardImage(&out, nullptr, nullptr, depth));
    EXPECT_FALSE(reru::IsOwnClipboardImage());
}
