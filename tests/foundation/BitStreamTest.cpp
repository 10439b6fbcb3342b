/*
 * Checks the bit-level cursor of CBitStream and the zero-terminated appends of CStringMerge. A
 * CBitStream has a single cursor for reading and writing, given as whole bytes (GetLength) and
 * bits into the next byte (GetBitPosition), so data must be rewound before it is read back. Reads
 * are bounded by the capacity, not by what was written, and a read that does not fit leaves the
 * cursor alone. The comments write a cursor as (bytes, bits).
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/BitStream.h"
#include "foundation/StringMerge.h"

namespace {

TEST(BitStream, GrowsInWholeSteps) {
  reru::CBitStream s(1024);
  // The constructor argument is only the growth step; nothing is allocated before the first write.
  EXPECT_EQ(s.GetBuffer(), nullptr);
  const unsigned char b = 7;
  ASSERT_TRUE(s.WriteBytes(&b, 1));
  EXPECT_EQ(s.GetCapacity(), 1024);
  for (int i = 1; i < 1025; ++i) ASSERT_TRUE(s.WriteBytes(&b, 1));
  EXPECT_EQ(s.GetCapacity(), 2048);
  EXPECT_EQ(s.GetLength(), 1025);

  reru::CBitStream big(1024);
  std::vector<unsigned char> block(3000, 1);
  // One large write grows by as many steps as it needs: 3000 bytes take three steps of 1024, 3072.
  ASSERT_TRUE(big.WriteBytes(block.data(), 3000));
  EXPECT_EQ(big.GetCapacity(), 3072);

  big.Clear();
  EXPECT_EQ(big.GetCapacity(), 0);
  EXPECT_EQ(big.GetLength(), 0);
  EXPECT_EQ(big.GetBuffer(), nullptr);
}

TEST(BitStream, IntegersAndBytesRoundTripAtAnyBitPosition) {
  reru::CBitStream s(16);
  ASSERT_TRUE(s.WriteInt32(0x04030201));
  EXPECT_EQ(std::memcmp(s.GetBuffer(), "\x01\x02\x03\x04", 4), 0);
  const unsigned char three = 0x05;
  // Three bits move the cursor to (4, 3), so the integer and the bytes after them each straddle
  // byte boundaries.
  ASSERT_TRUE(s.WriteBits(&three, 3));
  ASSERT_TRUE(s.WriteInt32(0xCAFEBABE));
  ASSERT_TRUE(s.WriteBytes("xyz", 3));
  ASSERT_TRUE(s.Rewind());
  EXPECT_EQ(s.ReadInt32(), 0x04030201u);
  // Zeroed first because the whole byte is compared, while only its low 3 bits are read.
  unsigned char bits = 0;
  ASSERT_TRUE(s.ReadBits(&bits, 3));
  EXPECT_EQ(bits, 0x05);
  EXPECT_EQ(s.ReadInt32(), 0xCAFEBABEu);
  char xyz[3] = {};
  ASSERT_TRUE(s.ReadBytes(xyz, 3));
  EXPECT_EQ(std::memcmp(xyz, "xyz", 3), 0);
  // The cursor after reading equals the one after writing: 4 + 4 + 3 whole bytes and 3 bits.
  EXPECT_EQ(s.GetLength(), 11);
  EXPECT_EQ(s.GetBitPosition(), 3);
}

TEST(BitStream, BitsPaddingAndAlignment) {
  reru::CBitStream s(64);
  const unsigned char src = 0x05;  // bits 1, 0, 1
  ASSERT_TRUE(s.WriteBits(&src, 3));
  // Bits fill a byte from the lowest up. The mask leaves out the five that have not been written
  // yet.
  EXPECT_EQ(s.GetBuffer()[0] & 7, 5);
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(s.GetBitPosition(), 3);
  ASSERT_TRUE(s.PadToByte(true));
  // The five open bits are set to ones: 0x05 | 0xF8 = 0xFD.
  EXPECT_EQ(s.GetBuffer()[0], 0xFD);
  EXPECT_EQ(s.GetLength(), 1);
  EXPECT_EQ(s.GetBitPosition(), 0);
  EXPECT_TRUE(s.PadToByte(true));  // on a boundary: nothing
  EXPECT_EQ(s.GetLength(), 1);

  reru::CBitStream six(64);
  ASSERT_TRUE(six.WriteBytes("abcdef", 6));
  ASSERT_TRUE(six.AlignWrite4(false));
  EXPECT_EQ(six.GetLength(), 8);
  EXPECT_EQ(std::memcmp(six.GetBuffer() + 6, "\0\0", 2), 0);
  ASSERT_TRUE(six.AlignWrite4(false));
  EXPECT_EQ(six.GetLength(), 8);

  // A partial byte is completed before the byte padding.
  reru::CBitStream part(64);
  ASSERT_TRUE(part.WriteBits(&src, 3));
  ASSERT_TRUE(part.AlignWrite4(true));
  EXPECT_EQ(part.GetLength(), 4);
  EXPECT_EQ(std::memcmp(part.GetBuffer(), "\xFD\xFF\xFF\xFF", 4), 0);
}

TEST(BitStream, CursorMoves) {
  reru::CBitStream s(64);
  ASSERT_TRUE(s.WriteBytes("0123456789", 10));
  ASSERT_TRUE(s.Rewind());
  ASSERT_TRUE(s.SeekBits(3));
  char two[2];
  ASSERT_TRUE(s.ReadBytes(two, 2));
  EXPECT_EQ(s.GetLength(), 2);
  EXPECT_EQ(s.GetBitPosition(), 3);

  ASSERT_TRUE(s.SeekBytes(2));  // (4, 3)
  // A seek to before the start succeeds and stops at (0, 0); the bit part is cleared as well.
  ASSERT_TRUE(s.SeekBytes(-10));
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(s.GetBitPosition(), 0);

  ASSERT_TRUE(s.SeekBits(5 * 8 + 2));  // (5, 2)
  // The started byte counts as used: from (5, 2) the next multiple of 4 is 8.
  ASSERT_TRUE(s.AlignRead(4));
  EXPECT_EQ(s.GetLength(), 8);
  EXPECT_EQ(s.GetBitPosition(), 0);

  // 64 bits less 3 are 61, that is 7 bytes and 5 bits.
  ASSERT_TRUE(s.SeekBits(-3));  // (7, 5)
  EXPECT_EQ(s.GetLength(), 7);
  EXPECT_EQ(s.GetBitPosition(), 5);
  ASSERT_TRUE(s.SeekBits(-100));
  EXPECT_EQ(s.GetLength(), 0);
  EXPECT_EQ(s.GetBitPosition(), 0);
}

TEST(BitStream, ReadsStayInsideTheBuffer) {
  reru::CBitStream empty(8);
  unsigned char out[8] = {};
  // ReadInt32 has no other way to report failure than 0, which may also be a stored value.
  EXPECT_EQ(empty.ReadInt32(), 0u);
  EXPECT_FALSE(empty.ReadBytes(out, 1));
  EXPECT_FALSE(empty.ReadBits(out, 1));

  // Capacity 8, exactly filled. Reading the last n bytes off a byte boundary needs n + 1 bytes,
  // so it must be refused and the cursor must stay.
  reru::CBitStream s(8);
  for (const char c : std::string("ABCDEFGH")) ASSERT_TRUE(s.WriteBytes(&c, 1));
  ASSERT_EQ(s.GetCapacity(), 8);
  ASSERT_TRUE(s.Rewind());
  ASSERT_TRUE(s.SeekBytes(4));
  ASSERT_TRUE(s.SeekBits(1));  // (4, 1): 31 bits remain
  EXPECT_FALSE(s.ReadBytes(out, 4));
  EXPECT_EQ(s.ReadInt32(), 0u);
  EXPECT_EQ(s.GetLength(), 4);
  EXPECT_EQ(s.GetBitPosition(), 1);
  // 24 of the 31 bits go here and 7 in the next read, which ends exactly at the capacity. From
  // there even a read of 0 bytes is refused.
  EXPECT_TRUE(s.ReadBytes(out, 3));
  EXPECT_TRUE(s.ReadBits(out, 7));
  EXPECT_FALSE(s.ReadBits(out, 1));
  EXPECT_FALSE(s.ReadBytes(out, 0));
}

TEST(BitStream, ByteReadsOffTheBoundaryCountBitsBeyond32Bits) {
  // 2^28 + 1 bytes are 2^31 + 8 bits, one byte more than a 32-bit count holds.
  constexpr std::int32_t n = (1 << 28) + 1;
  // With a growth step of 1 the capacity is not rounded up past n + 1, on which the refusal at the
  // end depends.
  reru::CBitStream s(1);
  ASSERT_TRUE(s.Reserve(n + 1));
  std::uint8_t* data = s.GetBuffer();
  std::memset(data, 0, static_cast<std::size_t>(n) + 1);
  data[0] = 0x02;      // bit 1: the first bit read
  data[n - 1] = 0x80;  // bit 7 of the last whole byte
  data[n] = 0x01;      // bit 0 of the byte after it: the last bit read
  ASSERT_TRUE(s.SeekBits(1));
  std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[n]);
  // Each output byte joins the upper 7 bits of one byte with the lowest bit of the next. The first
  // is 0x02 >> 1 = 0x01, the last 0x80 >> 1 | 0x01 << 7 = 0xC0.
  ASSERT_TRUE(s.ReadBytes(out.get(), n));
  EXPECT_EQ(s.GetLength(), n);
  EXPECT_EQ(s.GetBitPosition(), 1);
  EXPECT_EQ(out[0], 0x01);
  EXPECT_EQ(out[n - 2], 0x00);
  EXPECT_EQ(out[n - 1], 0xC0);
  // The buffer holds one byte more than was written into it, not two.
  EXPECT_FALSE(s.ReadBytes(out.get(), 2));
  EXPECT_EQ(s.GetLength(), n);
}

TEST(BitStream, FailedAllocationIsFinal) {
  reru::CBitStream s(1024);
  ASSERT_TRUE(s.WriteBytes("ab", 2));
  // Rounded up to whole steps of 1024 the request becomes 2^31, one more than a signed 32-bit
  // integer holds.
  EXPECT_FALSE(s.Reserve(0x7FFFFFF0));  // beyond what the 32-bit capacity can hold
  EXPECT_TRUE(s.IsFailed());
  EXPECT_FALSE(s.WriteBytes("cd", 2));
  EXPECT_EQ(s.GetLength(), 2);
  EXPECT_EQ(std::memcmp(s.GetBuffer(), "ab", 2), 0);  // what was written stays
  // Clear does not lift the failed state, so the stream cannot be put back to use this way.
  s.Clear();
  EXPECT_TRUE(s.IsFailed());
}

TEST(StringMerge, AppendsStayZeroTerminated) {
  reru::CStringMerge m;
  EXPECT_EQ(m.GetCapacity(), 16u);
  ASSERT_TRUE(m.AppendString("abc"));
  EXPECT_EQ(m.GetLength(), 3u);
  EXPECT_STREQ(reinterpret_cast<const char*>(m.GetBuffer()), "abc");
  ASSERT_TRUE(m.Align(3));  // not 2 or 4: nothing
  EXPECT_EQ(m.GetLength(), 3u);
  ASSERT_TRUE(m.Align(4));
  EXPECT_EQ(m.GetLength(), 4u);
  ASSERT_TRUE(m.AppendInt32(0x04030201));
  ASSERT_TRUE(m.AppendInt16(0x0605));
  ASSERT_TRUE(m.AppendInt8(7));
  // 4 + 4 + 2 + 1 = 11 bytes, integers low byte first and with no padding of their own; Align(2)
  // then adds one byte.
  EXPECT_EQ(std::memcmp(m.GetBuffer(), "abc\0\x01\x02\x03\x04\x05\x06\x07", 11), 0);
  ASSERT_TRUE(m.Align(2));
  EXPECT_EQ(m.GetLength(), 12u);

  reru::CStringMerge twenty;
  const std::vector<unsigned char> bytes(20, 0xAB);
  ASSERT_TRUE(twenty.Append(bytes.data(), 20));
  EXPECT_EQ(twenty.GetCapacity(), 32u);
  // The unused rest of the buffer is zero, which is what ends the string after any append.
  for (std::uint32_t i = 20; i < 32; ++i) EXPECT_EQ(twenty.GetBuffer()[i], 0) << i;
}

}  // namespace
