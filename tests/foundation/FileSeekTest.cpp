/*
 * Exercises the file stream against real files in a temporary folder: its error flags, byte count,
 * padding, appending, copying and replacement on close. Results are read back by helpers that do
 * not use the stream, so they do not depend on the code under test. Bytes written after OpenWrite
 * reach the target only when the stream is closed or destroyed, so the tests end the stream before
 * they compare content. The byte count is the stream's own tally, not the file's length.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/FileHelpers.h"
#include "foundation/FileSeek.h"
#include "tests/foundation/TempFolder.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::filesystem::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

TEST(FileSeek, NewStreamHasBothFlagsSetAndOpeningClearsOne) {
  tvtest::TempFolder dir;
  reru::CFileSeek f;
  // An unopened stream counts as failed in both directions, and OpenWrite clears the write flag
  // alone.
  EXPECT_TRUE(f.HasReadError());
  EXPECT_TRUE(f.HasWriteError());
  EXPECT_EQ(f.GetByteCount(), 0u);
  ASSERT_TRUE(f.OpenWrite(dir.W("a.bin")));
  EXPECT_FALSE(f.HasWriteError());
  EXPECT_TRUE(f.HasReadError());
  f.Close();
  EXPECT_FALSE(f.OpenRead(dir.W("missing.bin")));
  EXPECT_EQ(f.GetFilePointer(), nullptr);
}

TEST(FileSeek, PaddingAlignmentAndLittleEndianWriters) {
  struct Case {
    int blockLength;
    bool fill;
    Bytes expected;
  };
  // Each length is rounded up to a multiple of four: 6 needs two bytes, 5 needs three, 8 and 0
  // need none. The flag picks 0xFF or 0x00 as the filler.
  const Case cases[] = {
      {6, true, {0xFF, 0xFF}},
      {5, false, {0x00, 0x00, 0x00}},
      {8, true, {}},
      {0, true, {}},
  };
  tvtest::TempFolder dir;
  for (const Case& c : cases) {
    reru::CFileSeek f;
    ASSERT_TRUE(f.OpenWrite(dir.W("pad.bin")));
    EXPECT_TRUE(f.PadTo4(c.blockLength, c.fill)) << c.blockLength;
    // PadTo4 works from the block length, not from the byte count.
    EXPECT_EQ(f.GetByteCount(), c.expected.size());
    ASSERT_TRUE(f.Close());
    EXPECT_EQ(ReadAll(dir.P("pad.bin")), c.expected) << c.blockLength;
  }

  reru::CFileSeek f;
  ASSERT_TRUE(f.OpenWrite(dir.W("mixed.bin")));
  const unsigned char five[5] = {1, 2, 3, 4, 5};
  ASSERT_TRUE(f.Write(five, 5));
  ASSERT_TRUE(f.AlignWrite(4));
  EXPECT_EQ(f.GetByteCount(), 8u);
  EXPECT_TRUE(f.AlignWrite(4));  // already aligned: nothing
  EXPECT_TRUE(f.WriteValue(0x3344, 2));
  // A width of 5 is refused and writes nothing, so the count goes from 8 to 10 with the two-byte
  // value and to 14 with the Int32.
  EXPECT_FALSE(f.WriteValue(0x3344, 5));
  EXPECT_TRUE(f.WriteInt32(0x11223344));
  EXPECT_EQ(f.GetByteCount(), 14u);
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(ReadAll(dir.P("mixed.bin")),
            (Bytes{1, 2, 3, 4, 5, 0, 0, 0, 0x44, 0x33, 0x44, 0x33, 0x22, 0x11}));
}

TEST(FileSeek, ReadsCountRequestedBytesAndFlagShortReads) {
  tvtest::TempFolder dir;
  WriteAll(dir.P("r.bin"), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  reru::CFileSeek f;
  ASSERT_TRUE(f.OpenRead(dir.W("r.bin")));
  unsigned char buf[16] = {};
  // A read of zero bytes returns false, yet it neither counts nor raises the error flag.
  EXPECT_FALSE(f.Read(buf, 0));
  EXPECT_EQ(f.GetByteCount(), 0u);
  EXPECT_FALSE(f.HasReadError());

  ASSERT_TRUE(f.Read(buf, 8));
  EXPECT_TRUE(f.AlignSkip(4));  // 8 is aligned: no move
  EXPECT_EQ(f.GetByteCount(), 8u);
  // The count grows by the ten bytes asked for, not by the four delivered: 8 + 10 = 18.
  EXPECT_FALSE(f.Read(buf, 10));  // only 4 bytes left
  EXPECT_TRUE(f.HasReadError());
  EXPECT_EQ(f.GetByteCount(), 18u);

  ASSERT_TRUE(f.Rewind());
  EXPECT_EQ(f.GetByteCount(), 0u);
  ASSERT_TRUE(f.Read(buf, 1));
  // Position 1 moves on to 4, so the next byte read is 4 and the count is 1 + 3 + 1 = 5.
  ASSERT_TRUE(f.AlignSkip(4));  // skips 3
  ASSERT_TRUE(f.Read(buf, 1));
  EXPECT_EQ(buf[0], 4);
  EXPECT_EQ(f.GetByteCount(), 5u);
}

TEST(FileSeek, AppendKeepsOldContentAndCountsOnlyNewBytes) {
  tvtest::TempFolder dir;
  reru::CFileSeek f;
  const unsigned char ab[2] = {'a', 'b'};
  ASSERT_TRUE(f.OpenAppend(dir.W("log.txt")));  // missing: created
  ASSERT_TRUE(f.Write(ab, 2));
  ASSERT_TRUE(f.Close());
  ASSERT_TRUE(f.OpenAppend(dir.W("log.txt")));
  EXPECT_EQ(f.GetByteCount(), 0u);
  ASSERT_TRUE(f.Write(ab, 1));
  EXPECT_EQ(f.GetByteCount(), 1u);
  ASSERT_TRUE(f.Close());
  EXPECT_EQ(ReadAll(dir.P("log.txt")), (Bytes{'a', 'b', 'a'}));
}

TEST(FileSeek, WritingNeverDestroysTheOldFile) {
  tvtest::TempFolder dir;
  const auto target = dir.P("doc.tvp");
  WriteAll(target, {9, 9, 9});
  const unsigned char data[4] = {1, 2, 3, 4};

  {  // A failed write: the old file stays, Close reports it.
    reru::CFileSeek f;
    ASSERT_TRUE(f.OpenWrite(dir.W("doc.tvp")));
    ASSERT_TRUE(f.Write(data, 4));
    EXPECT_EQ(ReadAll(target), (Bytes{9, 9, 9}));  // nothing replaced while writing
    // One failed write spoils the whole stream: the four good bytes before it are given up too,
    // and Close returns false.
    EXPECT_FALSE(f.Write(nullptr, 4));
    EXPECT_FALSE(f.Close());
    EXPECT_TRUE(f.HasWriteError());
  }
  EXPECT_EQ(ReadAll(target), (Bytes{9, 9, 9}));

  {  // A caller that gives up discards the new bytes.
    reru::CFileSeek f;
    ASSERT_TRUE(f.OpenWrite(dir.W("doc.tvp")));
    ASSERT_TRUE(f.Write(data, 4));
    // Without this call the destructor would commit the bytes, as the next block shows.
    f.Discard();
  }
  EXPECT_EQ(ReadAll(target), (Bytes{9, 9, 9}));

  {  // A complete write replaces it, also when the stream is only destroyed.
    reru::CFileSeek f;
    ASSERT_TRUE(f.OpenWrite(dir.W("doc.tvp")));
    ASSERT_TRUE(f.Write(data, 4));
  }
  EXPECT_EQ(ReadAll(target), (Bytes{1, 2, 3, 4}));
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.P()),
                          std::filesystem::directory_iterator()),
            1);

  ASSERT_TRUE(reru::WriteFileSafely(dir.W("doc.tvp"), "xy", 2));
  EXPECT_EQ(ReadAll(target), (Bytes{'x', 'y'}));
  EXPECT_FALSE(reru::WriteFileSafely(dir.W("no/such/folder.bin"), "xy", 2));
}

TEST(FileSeek, CopyFileBytesCopiesThroughASmallBuffer) {
  tvtest::TempFolder dir;
  WriteAll(dir.P("src.bin"), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  reru::CFileSeek src;
  reru::CFileSeek dst;
  ASSERT_TRUE(src.OpenRead(dir.W("src.bin")));
  ASSERT_TRUE(dst.OpenWrite(dir.W("dst.bin")));
  unsigned char skip;
  ASSERT_TRUE(src.Read(&skip, 1));
  unsigned char buf[4];
  // Nine bytes through a four-byte buffer need at least three rounds. The copy starts at the
  // source's position, here 1, so the byte already read is not copied.
  reru::CopyFileBytes(dst, src, buf, 4, 9);
  EXPECT_FALSE(src.HasReadError());
  EXPECT_EQ(dst.GetByteCount(), 9u);
  ASSERT_TRUE(dst.Close());
  EXPECT_EQ(ReadAll(dir.P("dst.bin")), (Bytes{2, 3, 4, 5, 6, 7, 8, 9, 10}));

  // Asking for more than there is shows in the source's flag.
  ASSERT_TRUE(src.Rewind());
  ASSERT_TRUE(dst.OpenWrite(dir.W("dst2.bin")));
  // The source holds ten bytes, so a request for twelve runs dry part way.
  reru::CopyFileBytes(dst, src, buf, 4, 12);
  EXPECT_TRUE(src.HasReadError());
}

}  // namespace
