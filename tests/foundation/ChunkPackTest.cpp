/*
 * Writes packs of named chunks with CPackerEncode, or byte by byte with Record, and reads them
 * back with CPackerDecode. A pack is a run of records, each a 132-byte header followed by its
 * payload, stored as it is (method 0) or as a zlib stream (method 1). Lookups go by name along the
 * records from the pack's offset and end at the first thing that is no complete record. A written
 * pack counts only once Close has returned true, so the tests close the encoder before they open
 * the result.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/ChunkPack.h"
#include "foundation/LittleEndian.h"
#include "tests/foundation/CountedReports.h"
#include "tests/foundation/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Opening for output cuts an existing file to nothing, so the tests can write the same name again
// and again.
void WriteAll(const std::filesystem::path& p, const Bytes& b) {
  std::ofstream out(p, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

void Append(Bytes& to, const Bytes& b) { to.insert(to.end(), b.begin(), b.end()); }

// One record as it lies in a file, built by hand so that damaged fields can be written.
Bytes Record(const std::string& name, std::uint32_t method, std::uint32_t stored, std::uint32_t raw,
             const Bytes& payload) {
  // Header fields are little-endian: magic at 0, record length at 4, method at 8, stored size at
  // 12, raw size at 16 and the name from 68 to 131. What is not set stays zero.
  Bytes r(reru::kPackHeaderSize, 0);
  std::memcpy(r.data(), "PAC ", 4);
  reru::StoreLE32(r.data() + 4, stored + reru::kPackHeaderSize);
  reru::StoreLE32(r.data() + 8, method);
  reru::StoreLE32(r.data() + 12, stored);
  reru::StoreLE32(r.data() + 16, raw);
  // No terminator is copied; the zeros already there end the name, so it may have at most 63
  // characters.
  std::memcpy(r.data() + 68, name.data(), name.size());
  // The payload is not checked against `stored`, which lets a test claim 100 bytes and supply 60.
  Append(r, payload);
  return r;
}

Bytes Zlib(const Bytes& raw) {
  // `n` goes in as the room available and comes back as the bytes used, to which the buffer is
  // then cut.
  uLongf n = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(n);
  EXPECT_EQ(compress(out.data(), &n, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
  out.resize(n);
  return out;
}

Bytes Pattern(std::size_t n, unsigned seed) {
  Bytes b(n);
  // Values repeat every 13 bytes and rise by one every 97, so the data compresses well yet differs
  // along its length. With seed 3 it starts 3, 10, 4.
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>((i * 7 + seed) % 13 + i / 97);
  return b;
}

// Reads a chunk and takes ownership of its block.
struct Chunk {
  bool ok = false;
  reru::TPackerHeader header{};
  Bytes data;
  // Set whenever ReadChunk left a block, even if it returned false, so a test can tell "no block"
  // from "a block of no bytes".
  bool hadBlock = false;
};

// Looks up one chunk and copies its block into a vector, so that the tests have nothing to free
// themselves.
Chunk Read(reru::CPackerDecode& pack, const std::string& name) {
  Chunk c;
  // Starts as a non-null value on purpose: ReadChunk has to set the pointer to null itself when
  // there is no block. If it left the pointer alone, the copy below would read from address 1.
  std::uint8_t* data = reinterpret_cast<std::uint8_t*>(1);
  c.ok = pack.ReadChunk(name, c.header, data);
  if (data != nullptr) {
    c.hadBlock = true;
    c.data.assign(data, data + c.header.rawSize);
    // The block belongs to the caller and is released with free, not delete.
    std::free(data);
  }
  return c;
}

TEST(ChunkPack, StoredChunkHasTheExactRecordLayout) {
  tvtest::TempFolder dir;
  reru::CPackerEncode pack;
  ASSERT_TRUE(pack.Open(dir.W("a.tvrbin")));
  const Bytes five = {1, 2, 3, 4, 5};
  ASSERT_TRUE(pack.AddChunk(five.data(), five.size(), "abc", 0));
  ASSERT_TRUE(pack.Close());

  // The record length 137 is the 132-byte header plus 5 bytes of payload; method 0 follows, then 5
  // twice, because stored and raw size are equal without compression.
  Bytes expected = {'P', 'A', 'C', ' ', 137, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 5, 0, 0, 0};
  expected.resize(68, 0);
  expected.push_back('a');
  expected.push_back('b');
  expected.push_back('c');
  expected.resize(132, 0);
  Append(expected, five);
  EXPECT_EQ(ReadAll(dir.P("a.tvrbin")), expected);
}

TEST(ChunkPack, NamesOfSixtyFourCharactersAreRefusedWithNothingWritten) {
  struct Case {
    std::size_t length;
    bool accepted;
  };
  // The name field has 64 bytes and keeps one for the terminating zero, so 63 is the longest name
  // and 64 the first one refused.
  const Case cases[] = {{0, true}, {1, true}, {63, true}, {64, false}, {200, false}};
  tvtest::TempFolder dir;
  for (const Case& c : cases) {
    const std::string name(c.length, 'n');
    reru::CPackerEncode pack;
    ASSERT_TRUE(pack.Open(dir.W("n.tvrbin")));
    const Bytes data = {7, 7};
    EXPECT_EQ(pack.AddChunk(data.data(), data.size(), name, 0), c.accepted) << c.length;
    EXPECT_EQ(pack.AddChunk(data.data(), data.size(), name, 1), c.accepted) << c.length;
    std::uint64_t at = 0;
    // The header's room is written before the name is known; only FinishChunk sees the name. A
    // refused name therefore still leaves 132 + 2 bytes in the file.
    pack.ReserveHeader(at);
    pack.Write(data.data(), 2);
    EXPECT_EQ(pack.FinishChunk(at, 2, name), c.accepted) << c.length;
    reru::TPackerHeader h;
    EXPECT_EQ(reru::CPackerEncode::MakeHeader(h, name, 0), c.accepted) << c.length;
    const std::uint64_t written = pack.GetByteCount();
    // A refused name is not a write error, so Close still succeeds.
    ASSERT_TRUE(pack.Close());
    if (!c.accepted) {
      // Only the reserved header and its payload, which nothing turned into a record.
      EXPECT_EQ(written, 134u);
      continue;
    }
    reru::CPackerDecode read;
    ASSERT_TRUE(read.Open(dir.W("n.tvrbin")));
    // Three records of this name are in the file by now, two added and one streamed; the lookup
    // gives the first.
    const Chunk chunk = Read(read, name);
    EXPECT_TRUE(chunk.ok) << c.length;
    EXPECT_EQ(chunk.data, data);
    EXPECT_EQ(reru::PackerHeaderName(chunk.header), name);
  }
}

TEST(ChunkPack, RoundTripOfStoredZlibEmptyAndRepeatedChunks) {
  tvtest::TempFolder dir;
  const Bytes big = Pattern(200000, 3);
  const Bytes small = Pattern(10, 5);
  reru::CPackerEncode pack;
  ASSERT_TRUE(pack.Open(dir.W("p.tvrbin")));
  ASSERT_TRUE(pack.AddChunk(big.data(), big.size(), "thumb", 1));
  ASSERT_TRUE(pack.AddChunk(small.data(), small.size(), "layer0img", 0));
  // A null pointer is accepted as long as the size is 0; with a size of 10 it is refused in a
  // later test.
  ASSERT_TRUE(pack.AddChunk(nullptr, 0, "empty", 0));
  ASSERT_TRUE(pack.AddChunk(nullptr, 0, "emptyz", 1));
  ASSERT_TRUE(pack.AddChunk(big.data(), 5, "layer0img", 0));  // a second of the same name
  ASSERT_TRUE(pack.Close());

  reru::CPackerDecode read;
  ASSERT_TRUE(read.Open(dir.W("p.tvrbin")));
  EXPECT_EQ(read.GetFileSize(), std::filesystem::file_size(dir.P("p.tvrbin")));

  const Chunk thumb = Read(read, "thumb");
  ASSERT_TRUE(thumb.ok);
  EXPECT_EQ(thumb.data, big);
  EXPECT_EQ(thumb.header.method, 1u);
  EXPECT_EQ(thumb.header.rawSize, big.size());
  EXPECT_LT(thumb.header.storedSize, big.size());
  // The record length covers header and payload, so the next record starts that many bytes further
  // on.
  EXPECT_EQ(thumb.header.recordLength, thumb.header.storedSize + 132);

  // The stored bytes are one plain zlib stream of the data.
  const Bytes file = ReadAll(dir.P("p.tvrbin"));
  uLongf n = big.size();
  Bytes inflated(n);
  // "thumb" is the first record, so its payload starts right after one header, at 132. `n` must
  // hold the full raw size on entry.
  ASSERT_EQ(uncompress(inflated.data(), &n, file.data() + 132, thumb.header.storedSize), Z_OK);
  EXPECT_EQ(inflated, big);

  const Chunk first = Read(read, "layer0img");
  EXPECT_TRUE(first.ok);
  EXPECT_EQ(first.data, small);  // the first of the two, in file order

  for (const char* name : {"empty", "emptyz"}) {
    const Chunk e = Read(read, name);
    EXPECT_TRUE(e.ok) << name;
    // An empty chunk reads as true with a null pointer. Callers must tell empty from missing by
    // the return value, not by the pointer.
    EXPECT_FALSE(e.hadBlock) << name;
  }
  EXPECT_FALSE(Read(read, "Thumb").ok);  // names match case-sensitively
  EXPECT_FALSE(Read(read, "thum").ok);
  reru::TPackerHeader h;
  EXPECT_TRUE(read.FindHeader("empty", h));
  EXPECT_EQ(h.recordLength, 132u);
  EXPECT_FALSE(read.FindHeader("missing", h));
}

TEST(ChunkPack, StreamedChunkIsPatchedAndTheNextChunkFollowsItsPayload) {
  tvtest::TempFolder dir;
  reru::CPackerEncode pack;
  ASSERT_TRUE(pack.Open(dir.W("s.tvrbin")));
  const Bytes head = {9, 8, 7};
  ASSERT_TRUE(pack.AddChunk(head.data(), head.size(), "head", 0));
  std::uint64_t at = 0;
  // The returned stream is the pack's own, standing just behind the reserved header, so what is
  // written to it becomes the payload. `at` keeps the header's position, 132 + 3 = 135.
  reru::CFileSeek& stream = pack.ReserveHeader(at);
  EXPECT_EQ(at, 135u);
  const Bytes payload = Pattern(1000, 1);
  stream.Write(payload.data(), 500);
  stream.Write(payload.data() + 500, 500);
  // Goes back to fill in the header at `at` and must then return to the end, or the next chunk
  // would overwrite the payload.
  ASSERT_TRUE(pack.FinishChunk(at, 1000, "streamed"));
  EXPECT_EQ(pack.GetByteCount(), 135u + 132 + 1000);
  ASSERT_TRUE(pack.AddChunk(head.data(), head.size(), "tail", 0));
  ASSERT_TRUE(pack.Close());

  const Bytes file = ReadAll(dir.P("s.tvrbin"));
  ASSERT_EQ(file.size(), 135u + 1132 + 135);
  // A streamed chunk gets method 0 and equal sizes, exactly as if it had been added in one piece.
  // The next record then starts at 135 + 132 + 1000 = 1267.
  EXPECT_EQ(Bytes(file.begin() + 135, file.begin() + 135 + 132),
            Bytes(Record("streamed", 0, 1000, 1000, {})));
  EXPECT_EQ(Bytes(file.begin() + 1267, file.begin() + 1271), (Bytes{'P', 'A', 'C', ' '}));

  reru::CPackerDecode read;
  ASSERT_TRUE(read.Open(dir.W("s.tvrbin")));
  EXPECT_EQ(Read(read, "streamed").data, payload);
  EXPECT_EQ(Read(read, "tail").data, head);
}

TEST(ChunkPack, FinishChunkRefusesSizesThatAreNotThere) {
  tvtest::TempFolder dir;
  reru::CPackerEncode pack;
  EXPECT_FALSE(pack.FinishChunk(0, 0, "x"));  // not open
  ASSERT_TRUE(pack.Open(dir.W("f.tvrbin")));
  std::uint64_t at = 0;
  pack.ReserveHeader(at);
  const Bytes payload(10, 1);
  pack.Write(payload.data(), 10);
  // Header and payload must lie within what has been written, here 142 bytes. 11 bytes of payload
  // need 143, and so do 10 bytes from a header one further on.
  EXPECT_FALSE(pack.FinishChunk(at, 11, "x"));
  EXPECT_FALSE(pack.FinishChunk(at + 1, 10, "x"));
  EXPECT_FALSE(pack.FinishChunk(at, reru::kPackMaxStored + 1, "x"));
  EXPECT_FALSE(pack.FinishChunk(1000, 0, "x"));
  // The refusals above changed nothing: the reserved header can still be finished with the right
  // size.
  EXPECT_TRUE(pack.FinishChunk(at, 10, "x"));
  // Sizes the 32-bit fields cannot hold are refused before any byte is read or written.
  const std::uint64_t before = pack.GetByteCount();
  EXPECT_FALSE(pack.AddChunk(payload.data(), reru::kPackMaxStored + 1, "big", 0));
  // Cut to 32 bits this size would be 0 and pass as an empty chunk, so it has to be checked at
  // full width.
  EXPECT_FALSE(pack.AddChunk(payload.data(), std::size_t(1) << 32, "big", 1));
  EXPECT_FALSE(pack.AddChunk(payload.data(), 10, "odd", 2));  // no such method
  EXPECT_FALSE(pack.AddChunk(nullptr, 10, "null", 0));
  EXPECT_EQ(pack.GetByteCount(), before);
  ASSERT_TRUE(pack.Close());
}

TEST(ChunkPack, CloseReportsShortWritesAndKeepsTheOldPack) {
  tvtest::TempFolder dir;
  WriteAll(dir.P("old.tvrbin"), Record("keep", 0, 1, 1, {42}));
  reru::CPackerEncode never;
  EXPECT_FALSE(never.Close());

  reru::CPackerEncode pack;
  ASSERT_TRUE(pack.Open(dir.W("old.tvrbin")));
  const Bytes data = {1, 2, 3};
  ASSERT_TRUE(pack.AddChunk(data.data(), data.size(), "new", 0));
  // The short write is remembered by the encoder. Later chunks still report success, so only the
  // result of Close tells whether the whole pack is good.
  EXPECT_FALSE(pack.Write(nullptr, 4));  // a write that comes up short
  EXPECT_TRUE(pack.AddChunk(data.data(), data.size(), "later", 0));
  EXPECT_FALSE(pack.Close());
  // A failed Close leaves the earlier file of that name byte for byte as it was.
  EXPECT_EQ(ReadAll(dir.P("old.tvrbin")), Record("keep", 0, 1, 1, {42}));
}

TEST(ChunkPack, PackInsideALargerFileAndWhatEndsAScan) {
  tvtest::TempFolder dir;
  // The prefix holds a record of the wanted name that must never be seen.
  Bytes file = Record("x", 0, 1, 1, {0xEE});
  // The pack starts behind the first record, at 132 + 1 = 133.
  const std::uint64_t start = file.size();
  Append(file, Record("a", 0, 2, 2, {1, 2}));
  Append(file, Record("b", 1, 0, 0, {}));
  const Bytes zx = Zlib({5, 5, 5});
  Append(file, Record("x", 1, static_cast<std::uint32_t>(zx.size()), 3, zx));
  Append(file, {'N', 'O', 'P', 'E'});  // no header: the pack ends here
  Append(file, Record("after", 0, 1, 1, {3}));
  WriteAll(dir.P("doc.tvp"), file);

  reru::CPackerDecode pack;
  ASSERT_TRUE(pack.Open(dir.W("doc.tvp")));
  pack.SetOffset(start);  // after Open
  // On the way to "x" the scan steps over "b", which has a header and no payload. The lookup of
  // "a" then goes to an earlier record, so the order of lookups is free.
  EXPECT_EQ(Read(pack, "x").data, (Bytes{5, 5, 5}));
  EXPECT_EQ(Read(pack, "a").data, (Bytes{1, 2}));
  EXPECT_FALSE(Read(pack, "after").ok);

  reru::TPackerHeader h;
  std::uint8_t* data = nullptr;
  // Opens, searches and reads in a single call. Offset 0 takes in the prefix, so this time the
  // first "x" is found.
  EXPECT_TRUE(reru::ReadPackedChunk(dir.W("doc.tvp"), 0, "x", h, data));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data[0], 0xEE);
  std::free(data);
  EXPECT_FALSE(reru::ReadPackedChunk(dir.W("missing.tvp"), 0, "x", h, data));
  // Before the call `data` still held the address just freed, so null here shows that a failure
  // resets it and nobody frees it twice.
  EXPECT_EQ(data, nullptr);

  // An empty file, an offset at or past the end: nothing is found.
  WriteAll(dir.P("empty.tvrbin"), {});
  reru::CPackerDecode empty;
  ASSERT_TRUE(empty.Open(dir.W("empty.tvrbin")));
  EXPECT_FALSE(empty.FindHeader("a", h));
  // The last offset is the largest 64-bit value; adding a header's 132 bytes would wrap round to
  // 131 and seem to lie inside the file.
  for (std::uint64_t offset : {std::uint64_t(file.size()), std::uint64_t(file.size()) + 9,
                               ~std::uint64_t(0)}) {
    reru::CPackerDecode late;
    late.SetOffset(offset);  // before Open
    ASSERT_TRUE(late.Open(dir.W("doc.tvp")));
    EXPECT_FALSE(late.FindHeader("x", h)) << offset;
  }
}

TEST(ChunkPack, DamagedRecordsReadAsFalseWithNoBlockHandedOut) {
  const Bytes raw = Pattern(300, 2);
  const Bytes z = Zlib(raw);
  const auto zs = static_cast<std::uint32_t>(z.size());
  // Half the stream goes with half the stored size in its record, so the header fits the payload
  // and the damage shows only on inflating.
  Bytes zCut = z;
  zCut.resize(z.size() / 2);
  Bytes zBad = z;
  // One changed byte in the middle upsets either the deflate data or the Adler-32 checksum that
  // ends a zlib stream.
  zBad[z.size() / 2] ^= 0x55;
  struct Case {
    const char* what;
    Bytes record;
  };
  // Each record here carries the name "c" and has its whole payload in the file, so what fails is
  // the reading of the chunk and not the walk along the records.
  const Case cases[] = {
      {"inflates to fewer bytes than its raw size", Record("c", 1, zs, 301, z)},
      {"inflates to more bytes than its raw size", Record("c", 1, zs, 299, z)},
      {"stream cut short", Record("c", 1, zs / 2, 300, zCut)},
      {"stream corrupted", Record("c", 1, zs, 300, zBad)},
      {"raw size far beyond what deflate can give", Record("c", 1, zs, 0xFFFFFFFFu, z)},
      {"stored chunk whose sizes differ", Record("c", 0, 3, 4, {1, 2, 3})},
      {"unknown method", Record("c", 7, 3, 3, {1, 2, 3})},
      {"zlib chunk without stored bytes", Record("c", 1, 0, 10, {})},
  };
  tvtest::TempFolder dir;
  for (const Case& c : cases) {
    WriteAll(dir.P("d.tvrbin"), c.record);
    reru::CPackerDecode pack;
    ASSERT_TRUE(pack.Open(dir.W("d.tvrbin")));
    const Chunk chunk = Read(pack, "c");
    EXPECT_FALSE(chunk.ok) << c.what;
    // Also holds where inflating had already begun: after a failure the caller has nothing to
    // free.
    EXPECT_FALSE(chunk.hadBlock) << c.what;
  }

  // A payload running past the end of the file ends the pack: its chunk is not there at all.
  Bytes cut = Record("c", 0, 100, 100, Bytes(60, 1));
  // The header promises 100 bytes of payload and only 60 follow.
  WriteAll(dir.P("cut.tvrbin"), cut);
  reru::CPackerDecode pack;
  ASSERT_TRUE(pack.Open(dir.W("cut.tvrbin")));
  reru::TPackerHeader h;
  EXPECT_FALSE(pack.FindHeader("c", h));
  // A header cut short likewise.
  cut.resize(100);
  WriteAll(dir.P("cut.tvrbin"), cut);
  // The same decoder is opened a second time, on a file of 100 bytes, less than one header.
  ASSERT_TRUE(pack.Open(dir.W("cut.tvrbin")));
  EXPECT_FALSE(pack.FindHeader("c", h));
}

TEST(ChunkPack, CopyChunkKeepsMethodAndSizesUnderTheNewName) {
  tvtest::TempFolder dir;
  const Bytes data = Pattern(150000, 9);
  {
    reru::CPackerEncode pack;
    ASSERT_TRUE(pack.Open(dir.W("old.tvrbin")));
    // Lies in front of the chunk to be copied, so the copy has to find its payload at an offset
    // other than the first.
    ASSERT_TRUE(pack.AddChunk(data.data(), 7, "other", 0));
    ASSERT_TRUE(pack.AddChunk(data.data(), data.size(), "layer3img", 1));
    ASSERT_TRUE(pack.Close());
  }
  reru::CPackerDecode source;
  ASSERT_TRUE(source.Open(dir.W("old.tvrbin")));
  reru::CPackerEncode target;
  ASSERT_TRUE(target.Open(dir.W("new.tvrbin")));
  EXPECT_TRUE(source.CopyChunk("layer3img", "layer1img", target));
  EXPECT_FALSE(source.CopyChunk("missing", "x", target));
  // The new name is held to the same limit of 63 characters. Neither refusal spoils the target:
  // "after" can be added and Close succeeds.
  EXPECT_FALSE(source.CopyChunk("other", std::string(64, 'q'), target));
  ASSERT_TRUE(target.AddChunk(data.data(), 3, "after", 0));
  ASSERT_TRUE(target.Close());

  reru::CPackerDecode copy;
  ASSERT_TRUE(copy.Open(dir.W("new.tvrbin")));
  const Chunk c = Read(copy, "layer1img");
  ASSERT_TRUE(c.ok);
  EXPECT_EQ(c.data, data);
  reru::TPackerHeader original;
  ASSERT_TRUE(source.FindHeader("layer3img", original));
  EXPECT_EQ(c.header.method, 1u);
  EXPECT_EQ(c.header.storedSize, original.storedSize);
  // The name field has a fixed width, so a new name leaves the record length as it was.
  EXPECT_EQ(c.header.recordLength, original.recordLength);
  EXPECT_EQ(Read(copy, "after").data, Bytes(data.begin(), data.begin() + 3));
}

// A fast save copies the unchanged layers' chunks, which may be hundreds of megabytes: the save's
// progress window hears from the copy as it goes, not only once it is over.
TEST(ChunkPack, CopyingALargeChunkTellsTheProgressWindowAsItGoes) {
  tvtest::TempFolder dir;
  // 1 MiB makes 16 pieces of 64 KiB, the least number of reports expected below. It is added with
  // method 0, so that the full size has to be copied.
  const Bytes data = Pattern(1 << 20, 4);
  {
    reru::CPackerEncode pack;
    ASSERT_TRUE(pack.Open(dir.W("old.tvrbin")));
    ASSERT_TRUE(pack.AddChunk(data.data(), data.size(), "layer0img", 0));
    ASSERT_TRUE(pack.Close());
  }
  reru::CPackerDecode source;
  ASSERT_TRUE(source.Open(dir.W("old.tvrbin")));
  reru::CPackerEncode target;
  ASSERT_TRUE(target.Open(dir.W("new.tvrbin")));
  int reports = 0;
  {
    const tvtest::CCountedReports counted;
    ASSERT_TRUE(source.CopyChunk("layer0img", "layer2img", target));
    // Read while the counter is still alive and before the target is closed, so that only reports
    // made during the copy are counted.
    reports = counted.Count();
  }
  ASSERT_TRUE(target.Close());
  // A report at least every 64 KiB copied.
  EXPECT_GE(reports, 16);
  reru::CPackerDecode copy;
  ASSERT_TRUE(copy.Open(dir.W("new.tvrbin")));
  EXPECT_EQ(Read(copy, "layer2img").data, data);
}

// Kept outside the test because the progress function is a plain function and cannot capture a
// local list.
std::vector<double> g_percents;
bool NotePercent(reru::TProgressInfo info) {
  g_percents.push_back(info.percent);
  // True lets the operation go on; false would cancel the read.
  return true;
}

// A chunk read in pieces tells how far its read is; the headers of the chunks before it, read on
// the way, are not part of it and tell nothing (each told the whole share at once, and the bar went
// back when the chunk's own first piece came).
TEST(ChunkPack, ReadingAChunkBehindOthersTellsAPercentageThatOnlyGrows) {
  tvtest::TempFolder dir;
  // The 5 bytes over 20 MiB leave a last piece of odd size, after which the percentage must still
  // come out at the full share.
  const Bytes big = Pattern((std::size_t(20) << 20) + 5, 2);
  {
    reru::CPackerEncode pack;
    ASSERT_TRUE(pack.Open(dir.W("doc.tvrbin")));
    ASSERT_TRUE(pack.AddChunk(big.data(), 9, "xml", 0));
    ASSERT_TRUE(pack.AddChunk(big.data(), 11, "thumbnail", 0));
    ASSERT_TRUE(pack.AddChunk(big.data(), big.size(), "layer0img", 0));
    ASSERT_TRUE(pack.Close());
  }
  reru::CPackerDecode pack;
  ASSERT_TRUE(pack.Open(dir.W("doc.tvrbin")));
  // The list outlives the test, so values from an earlier run in the same process have to go
  // first.
  g_percents.clear();
  {
    // Every report through the throttle.
    const tvtest::CSteppingTicks ticks(200);
    // Gives the read the stretch from 0 to 30 percent: a chunk half read is reported as 15.
    const reru::CProgressShare share(NotePercent, 0.0, 30.0);
    EXPECT_EQ(Read(pack, "layer0img").data, big);
  }
  ASSERT_GE(g_percents.size(), 2u);
  // A first report at 30 would mean that something other than the chunk's own pieces had claimed
  // the whole share.
  EXPECT_LT(g_percents.front(), 30.0);
  EXPECT_TRUE(std::is_sorted(g_percents.begin(), g_percents.end())) << testing::PrintToString(g_percents);
  EXPECT_DOUBLE_EQ(g_percents.back(), 30.0);
}

TEST(ChunkPack, LookupThatMissesSeesChunksAppendedSince) {
  tvtest::TempFolder dir;
  WriteAll(dir.P("grow.tvrbin"), Record("a", 0, 1, 1, {1}));
  reru::CPackerDecode pack;
  ASSERT_TRUE(pack.Open(dir.W("grow.tvrbin")));
  reru::TPackerHeader h;
  EXPECT_TRUE(pack.FindHeader("a", h));
  // This lookup has reached the end of the file. Its miss must not be taken as final, nor the size
  // at Open as the limit.
  EXPECT_FALSE(pack.FindHeader("b", h));
  {
    // Appends through a second stream while the decoder has the file open. The inner scope closes
    // that stream, so the bytes are in the file before the next lookup.
    std::ofstream out(dir.P("grow.tvrbin"), std::ios::binary | std::ios::app);
    const Bytes b = Record("b", 0, 2, 2, {4, 5});
    out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  }
  EXPECT_EQ(Read(pack, "b").data, (Bytes{4, 5}));
}

// Packs past 2 and 4 GiB keep exact offsets. Sparse files keep this cheap on disk.
TEST(ChunkPack, OffsetsAndSkipsBeyondFourGiB) {
  tvtest::TempFolder dir;
  const auto path = dir.P("huge.tvp");
  const std::uint64_t start = (std::uint64_t(9) << 29) + 3;  // 4.5 GiB and a bit
  // Fits an unsigned 32-bit field but would be negative in a signed one, so a skip calculated in
  // signed 32 bits would run backwards.
  const std::uint64_t bigStored = std::uint64_t(3) << 30;    // 3 GiB of zeros
  {
    std::ofstream out(path, std::ios::binary);
    const Bytes head = Record("big", 0, static_cast<std::uint32_t>(bigStored),
                              static_cast<std::uint32_t>(bigStored), {});
    // Seeking past the end and writing there leaves a gap that reads as zeros; the prefix and the
    // 3 GiB payload are never written.
    out.seekp(static_cast<std::streamoff>(start));
    out.write(reinterpret_cast<const char*>(head.data()), static_cast<std::streamsize>(head.size()));
    const Bytes tail = Record("tail", 0, 2, 2, {6, 7});
    out.seekp(static_cast<std::streamoff>(start + 132 + bigStored));
    out.write(reinterpret_cast<const char*>(tail.data()), static_cast<std::streamsize>(tail.size()));
    if (!out) GTEST_SKIP() << "no room for a sparse file here";
  }
  reru::CPackerDecode pack;
  pack.SetOffset(start);
  ASSERT_TRUE(pack.Open(reru::Utf8ToWide(path.string())));
  // The last 134 bytes are the header of "tail" and its 2 bytes.
  EXPECT_EQ(pack.GetFileSize(), start + 132 + bigStored + 134);
  // Found only if the scan starts beyond 4 GiB and then steps over 3 GiB of payload exactly.
  EXPECT_EQ(Read(pack, "tail").data, (Bytes{6, 7}));

  reru::CFileSeek f;
  ASSERT_TRUE(f.OpenRead(reru::Utf8ToWide(path.string())));
  // The same distance in one step on the bare file class: the byte count must equal the full
  // 64-bit offset, and the magic of "big" must lie there.
  ASSERT_TRUE(f.Skip(static_cast<std::int64_t>(start)));
  EXPECT_EQ(f.GetByteCount(), start);
  std::uint8_t magic[4];
  ASSERT_TRUE(f.Read(magic, 4));
  EXPECT_EQ(std::memcmp(magic, "PAC ", 4), 0);
}

}  // namespace
