#include <gtest/gtest.h>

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
    void SetUp() override { previous_ = plat::InstallClipboard(std::make_unique<plat::MemoryClipboard>()); }
    void TearDown() override { plat::InstallClipboard(std::move(previous_)); }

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

uint32_t Get32(const std::vector<uint8_t>& v, size_t at)
{
    return uint32_t(v[at]) | (uint32_t(v[at + 1]) << 8) | (uint32_t(v[at + 2]) << 16) | (uint32_t(v[at + 3]) << 24);
}

} // namespace

TEST_F(ClipboardImage, ThirtyTwoBitCopyIsBottomUpWithAlphaAndMarkedAsOwn)
{
    reru::CImageTile32 image;
    ASSERT_TRUE(image.Resize(3, 2));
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
    ASSERT_EQ(dib.size(), 40u + 1024u + 8u);
    EXPECT_EQ(Get32(dib, 32), 256u);
    EXPECT_EQ(Get32(dib, 40), 0x00FFFFFFu);            // entry 0 white
    EXPECT_EQ(Get32(dib, 40 + 4 * 255), 0x00000000u);  // entry 255 black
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
    EXPECT_EQ(dib[48], 0x7F);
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

TEST_F(ClipboardImage, PasteDispatchesByBitCount)
{
    size_t tableAt = 0, bitsAt = 0;
    dibtest::DibSpec s;
    s.width = 2;
    s.bitCount = 24;
    auto rgb = dibtest::MakeDib(s, tableAt, bitsAt);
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
    dib.resize(dib.size() / 2);
    ASSERT_TRUE(plat::Clipboard().Replace({{plat::ClipFormat::Dib, dib}}));
    reru::CImage32 image(2, 2);
    image.Fill(0xFF123456);
    int depth = 0;
    EXPECT_FALSE(reru::PasteClipboardImage(&image, nullptr, nullptr, depth));
    EXPECT_EQ(image.Width(), 2);
    EXPECT_EQ(image.GetPixel(1, 1), 0xFF123456u);
}

TEST_F(ClipboardImage, PrivateBlockCarriesItsPayloadAndChecksItsLength)
{
    const uint8_t payload[20] = {1, 0, 0, 0, 2, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
    reru::TClipboardHeader header;
    header.kind = reru::kClipboardKindObjectsCopied;
    header.length = 20;
    ASSERT_TRUE(reru::PutPrivateBlock(header, payload, true));
    reru::TClipboardHeader got;
    std::vector<uint8_t> data;
    ASSERT_TRUE(reru::GetPrivateBlock(got, data));
    EXPECT_EQ(got.kind, 100);
    EXPECT_EQ(got.length, 20);
    ASSERT_EQ(data.size(), 20u);
    EXPECT_EQ(std::memcmp(data.data(), payload, 20), 0);
    EXPECT_FALSE(reru::IsOwnClipboardImage());

    // Written beside an image without emptying, the image stays.
    reru::CImageTile32 image;
    ASSERT_TRUE(image.Resize(1, 1));
    ASSERT_TRUE(reru::CopyTile32ToClipboard(image));
    reru::TClipboardHeader none;
    none.kind = reru::kClipboardKindNone;
    ASSERT_TRUE(reru::PutPrivateBlock(none, nullptr, false));
    EXPECT_TRUE(reru::HasClipboardImage());
    EXPECT_FALSE(reru::IsOwnClipboardImage());

    // A block that is not ours, or claims more payload than it holds, is ignored.
    std::vector<uint8_t> bad = {'R', 'E', 'R', 'X', 0, 0, 0xFF, 0, 0, 0, 0, 0};
    ASSERT_TRUE(plat::Clipboard().Replace({{plat::ClipFormat::Record, bad}}));
    EXPECT_FALSE(reru::GetPrivateBlock(got, data));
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
    EXPECT_EQ(std::string(text->begin(), text->end()), "#FF8000");

    plat::InstallClipboard(std::make_unique<HeldClipboard>());
    reru::CImageTile32 image;
    ASSERT_TRUE(image.Resize(1, 1));
    EXPECT_FALSE(reru::CopyTile32ToClipboard(image));
    EXPECT_FALSE(reru::CopyTextToClipboard("x"));
    EXPECT_FALSE(reru::ClearClipboard());
    reru::CImage32 out;
    int depth = 0;
    EXPECT_FALSE(reru::PasteClipboardImage(&out, nullptr, nullptr, depth));
    EXPECT_FALSE(reru::IsOwnClipboardImage());
}
