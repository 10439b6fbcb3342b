/*
 * Checks the MD5 code against known digests, through the one-call hex helper and through a hash
 * object that is used several times, and then the keyed time tag built as 32 hex digits. Digests
 * are compared as lowercase text, so MD5Hex and MD5HexOf must agree on that form. The tag test
 * makes one tag and then alters the time or the tag slightly to see CheckTimeTag refuse it.
 */
#include "foundation/Md5.h"
#include "foundation/TimeTag.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Md5, RfcTestSuite)
{
    const struct {
        const char* text;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(reru::MD5Hex(c.text), c.digest);
    }
}

// MD5 pads with at least one byte and an 8-byte length up to a multiple of 64. A text of 55 bytes
// just fits one block, 55 + 1 + 8 = 64, while 56 bytes need a second.
TEST(Md5, LengthsAroundTheBlockBoundaries)
{
    const struct {
        std::size_t length;
        const char* digest;
    } cases[] = {
        {55, "ef1772b6dff9a122358552954ad0df65"},  {56, "3b0c8ac703f828b04c6c197006d17218"},
        {63, "b06521f39153d618550606be297466d5"},  {64, "014842d480b571495a4a0363793f7367"},
        {65, "c743a45e0d2e6a95cb859adae0248435"},  {128, "e510683b3f5ffe4093d021808bc6ff70"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(reru::MD5Hex(std::string(c.length, 'a')), c.digest);
    }
    // 1024 bytes holding each byte value four times: a zero byte must not end the text, and values
    // above 127 must not be sign-extended.
    std::string all;
    for (int r = 0; r < 4; ++r) {
        for (int b = 0; b < 256; ++b) {
            all += static_cast<char>(b);
        }
    }
    EXPECT_EQ(reru::MD5Hex(all), "b2ea9f7fcea831a4a63b213f41a8855b");
}

TEST(Md5, StateWordsAndReuse)
{
    reru::CMD5Hash hash;
    ASSERT_TRUE(hash.Compute("abc", 3));
    std::uint32_t a = 0, b = 0, c = 0, d = 0;
    hash.GetState(a, b, c, d);
    // Digest bytes 90 01 50 98 ... are word A read least significant byte first.
    EXPECT_EQ(a, 0x98500190u);
    EXPECT_EQ(d, 0x727fe128u);

    // A second computation does not build on the first, and reads only the
    // bytes it is given.
    const char longer[] = "abcdef";
    ASSERT_TRUE(hash.Compute(longer, 3));
    EXPECT_EQ(reru::MD5HexOf(hash), "900150983cd24fb0d6963f7d28e17f72");

    // Refused calls, with a negative length or with a null pointer and a length above zero, must
    // leave the previous digest in place. Null with length 0 is valid input.
    EXPECT_FALSE(hash.Compute("abc", -1));
    EXPECT_FALSE(hash.Compute(nullptr, 4));
    EXPECT_EQ(reru::MD5HexOf(hash), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(hash.Compute(nullptr, 0));
    EXPECT_EQ(reru::MD5HexOf(hash), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(TimeTag, MatchesOnlyItsOwnTimeAndExactText)
{
    const std::string time = "1718000000";
    const std::string tag = reru::MakeTimeTag(time);
    ASSERT_EQ(tag.size(), 32u);
    EXPECT_EQ(tag.find_first_not_of("0123456789abcdef"), std::string::npos);
    // The key makes the tag differ from a plain digest of the time.
    EXPECT_NE(tag, reru::MD5Hex(time));
    EXPECT_EQ(reru::MakeTimeTag(time), tag);

    EXPECT_TRUE(reru::CheckTimeTag(time, tag));
    EXPECT_FALSE(reru::CheckTimeTag("1718000001", tag));
    EXPECT_FALSE(reru::CheckTimeTag(time, ""));
    std::string upper = tag;
    for (char& ch : upper) {
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    }
    // A tag of digits alone would not change under toupper, and the next check would then expect
    // the right tag to be refused.
    ASSERT_NE(upper, tag);
    EXPECT_FALSE(reru::CheckTimeTag(time, upper));
    EXPECT_FALSE(reru::CheckTimeTag(time, tag + " "));
    EXPECT_EQ(reru::MakeTimeTag("").size(), 32u);
}

} // namespace
