// Image resource blocks as the writers append them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "document/MangaEngine.h"
#include "fileformats/psd/PsdResources.h"
#include "foundation/StringMerge.h"
#include "image/Image32.h"
#include "tests/fileformats/psd/PsdTestSupport.h"

namespace {

using psdtest::Bytes;

Bytes Of(const reru::CStringMerge& m)
{
    return Bytes(m.GetBuffer(), m.GetBuffer() + m.GetLength());
}

// Builds the expected block on its own, apart from the writers. The name with its count byte is
// padded to an even length, and so is the data, but the size field holds the unpadded length:
// "Guides" takes 1 + 6 = 7 bytes and gets one zero.
Bytes Block(uint16_t id, const std::string& name, const Bytes& data)
{
    psdtest::Writer w;
    w.Str("8BIM");
    w.Be16(id);
    w.U8(uint8_t(name.size()));
    w.Str(name);
    if ((1 + name.size()) % 2)
        w.U8(0);
    w.Be32(uint32_t(data.size()));
    w.Raw(data);
    if (data.size() % 2)
        w.U8(0);
    return w.b;
}

TEST(PsdResources, ResolutionAndTargetLayer)
{
    reru::CStringMerge m;
    ASSERT_TRUE(reru::WritePsdResolution(m, 600));
    // 0x0258 is 600, the whole part of a 16.16 number, written for both axes.
    EXPECT_EQ(Of(m), Block(1005, "Resolution",
                           {0x02, 0x58, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x02, 0x58, 0x00, 0x00, 0x00, 0x01, 0x00, 0x02}));
    reru::CStringMerge t;
    ASSERT_TRUE(reru::WritePsdTargetLayer(t, 3));
    EXPECT_EQ(Of(t), Block(1024, "TargetLayer", {0x00, 0x03}));
}

TEST(PsdResources, GuidesInThirtySecondsOfAPixel)
{
    auto engine = psdtest::NewEngine(64, 64);
    reru::CStringMerge none;
    // An engine without guides succeeds and writes no block, not even an empty one.
    ASSERT_TRUE(reru::WritePsdGuides(none, *engine));
    EXPECT_EQ(none.GetLength(), 0u);
    // Positions are stored in 1/32 pixel: 10.5 * 32 = 336, and -3.3 * 32 = -105.6 is cut towards
    // zero to -105.
    engine->GetGuides() = {{1, 10.5}, {0, -3.3}};
    reru::CStringMerge m;
    ASSERT_TRUE(reru::WritePsdGuides(m, *engine));
    psdtest::Writer d;
    for (uint32_t v : {1u, 576u, 576u, 2u})
        d.Be32(v);
    d.Be32(336);
    d.U8(1);
    d.Be32(uint32_t(-105));
    d.U8(0);
    EXPECT_EQ(Of(m), Block(1032, "Guides", d.b));
}

// Stands in for a JPEG encoder and fails unless the writer asks for quality 90. The malloc buffer
// passes to the caller, as nothing here frees it.
bool FakeEncoder(const reru::CImage32* image, int quality, uint8_t*& data, size_t& size)
{
    if (!image || quality != 90)
        return false;
    size = 3;
    data = static_cast<uint8_t*>(std::malloc(size));
    std::memcpy(data, "\xFF\xD8\x01", 3);
    return true;
}

bool FailingEncoder(const reru::CImage32*, int, uint8_t*&, size_t&)
{
    return false;
}

TEST(PsdResources, ThumbnailHeaderAndOddData)
{
    reru::CImage32 image(5, 2);
    reru::CStringMerge m;
    ASSERT_TRUE(reru::WritePsdThumbnail(m, &image, &FakeEncoder));
    psdtest::Writer d;
    // Width 5 at 24 bits is 15 bytes, padded to a multiple of four: 16 a row, 32 for two rows. The
    // last word is the encoded size, 3. Header and data make 31 bytes, so the block also needs its
    // padding byte.
    for (uint32_t v : {1u, 5u, 2u, 16u, 32u, 3u})
        d.Be32(v);
    d.Be16(24);
    d.Be16(1);
    d.Raw({0xFF, 0xD8, 0x01});
    EXPECT_EQ(Of(m), Block(1036, "Thumbnail", d.b));

    reru::CStringMerge nothing;
    // No image or no encoder means there is no thumbnail to write, which counts as success; an
    // encoder that fails makes the writer fail.
    EXPECT_TRUE(reru::WritePsdThumbnail(nothing, nullptr, &FakeEncoder));
    EXPECT_TRUE(reru::WritePsdThumbnail(nothing, &image, nullptr));
    EXPECT_EQ(nothing.GetLength(), 0u);
    EXPECT_FALSE(reru::WritePsdThumbnail(nothing, &image, &FailingEncoder));
}

TEST(PsdResources, ProfileBytesAsTheyAre)
{
    reru::CStringMerge m;
    ASSERT_TRUE(reru::WritePsdIccProfile(m, "abc", 3));
    EXPECT_EQ(Of(m), Block(1039, "ICC Profile", {'a', 'b', 'c'}));
}

} // namespace
