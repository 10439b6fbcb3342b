/*
 * Checks the tile stream that stores tiled images at 32, 8 and 1 bits a pixel. A stream is a tile
 * count, then, unless the count is 0, the tile side of 128 and one record a tile: column, row,
 * method, stored size, compressed bytes and zero padding to four bytes. The typed tests write
 * images and take the bytes apart, read them back, or build and damage streams by hand. Many run
 * with the process-wide multithreading switch both off and on, because the bytes and the resulting
 * image must not depend on it.
 */
#include <gtest/gtest.h>
#include <snappy.h>
#include <zlib.h>

#include "fileformats/native/TileStream.h"
#include "tests/fileformats/native/NativeTestSupport.h"
#include "image/ParallelRunner.h"
#include "tests/foundation/CountedReports.h"
#include "tests/foundation/DeadlineClock.h"

namespace {

using tvtest::Bytes;

template <class T>
class TileStream : public ::testing::Test {};
using Depths = ::testing::Types<reru::CImageTile32, reru::CImageTile8, reru::CImageTile1>;
TYPED_TEST_SUITE(TileStream, Depths);

// The whole-tile bytes of a tile held as a fill value.
template <class TTile>
Bytes FlatTile(typename TTile::Pixel value) {
  // The size is that of a full tile, 65536, 16384 or 2048 bytes. At 1 bit a byte holds eight
  // pixels, so a set pixel value has to become 0xFF rather than 1.
  Bytes b(tvtest::kTileBytesOf<TTile>);
  for (std::size_t i = 0; i < b.size(); i += sizeof(value)) {
    if constexpr (tvtest::kBitsOf<TTile> == 1) b[i] = value ? 0xFF : 0x00;
    else std::memcpy(&b[i], &value, sizeof(value));
  }
  return b;
}

Bytes Inflated(const Bytes& stream, const tvtest::TileRecord& r, std::size_t tileBytes) {
  Bytes out(tileBytes);
  if (r.method == reru::kTileMethodZlib) {
    // For uncompress, n is the room available on entry and the length produced on return, so the
    // check after the call shows that the data fills exactly one tile.
    uLongf n = out.size();
    EXPECT_EQ(uncompress(out.data(), &n, &stream[r.data], r.size), Z_OK);
    EXPECT_EQ(n, tileBytes);
  } else {
    std::string raw;
    EXPECT_TRUE(snappy::Uncompress(reinterpret_cast<const char*>(&stream[r.data]), r.size, &raw));
    // Here the vector takes whatever length snappy produced, so a wrong length shows when the
    // caller compares the bytes.
    out.assign(raw.begin(), raw.end());
  }
  return out;
}

// The value is not 0 at any depth, because a flat tile of 0 reads back as an empty tile and could
// not be told from one that was never stored.
template <class TTile>
typename TTile::Pixel SomeColour() {
  if constexpr (tvtest::kBitsOf<TTile> == 32) return 0xFF336699u;
  else if constexpr (tvtest::kBitsOf<TTile> == 8) return 200;
  else return 1;
}

TYPED_TEST(TileStream, EmptyLayerIsFourZeroBytesAndReadsBackEmpty) {
  TypeParam image;
  ASSERT_TRUE(image.Resize(300, 200));
  for (std::uint8_t compression : {0, 1}) {
    const Bytes stream = tvtest::TileStreamOf(image, compression);
    // With no tiles, the stream ends after its count and the tile side is left out.
    EXPECT_EQ(stream, (Bytes{0, 0, 0, 0}));
    TypeParam back;
    ASSERT_TRUE(back.Resize(300, 200));
    EXPECT_TRUE(tvtest::ReadTiles(back, stream));
    EXPECT_FALSE(back.HasContent());
  }
  // An empty payload and a zero count ask for nothing, whatever follows the count.
  TypeParam back;
  ASSERT_TRUE(back.Resize(300, 200));
  EXPECT_TRUE(tvtest::ReadTiles(back, Bytes{}));
  // The 64 would be refused as a tile side if the count were not 0, so this shows that reading
  // stops at the count.
  EXPECT_TRUE(tvtest::ReadTiles(back, Bytes{0, 0, 0, 0, 64, 0, 0, 0}));
}

TYPED_TEST(TileStream, OneColourLayerWritesWholeTilesAndReadsBackWithoutPixelMemory) {
  using Pixel = typename TypeParam::Pixel;
  const Pixel colour = SomeColour<TypeParam>();
  TypeParam image;
  // The third column covers x = 256 to 383 and the second row y = 128 to 255, both beyond the
  // image.
  ASSERT_TRUE(image.Resize(300, 200));  // edge tiles reach past the image
  image.Fill(colour);
  for (std::uint8_t compression : {0, 1}) {
    const Bytes stream = tvtest::TileStreamOf(image, compression);
    ASSERT_GE(stream.size(), 8u);
    EXPECT_EQ(reru::LoadLE32(&stream[4]), 128u);
    const auto records = tvtest::ParseTileStream(stream);
    ASSERT_EQ(records.size(), 6u);  // 3 x 2 tiles
    for (const auto& r : records) {
      // Edge tiles are stored in full, with the colour in the part outside the image as well.
      // Without that they would not be flat, and the reader could not reduce them to a value.
      EXPECT_EQ(Inflated(stream, r, tvtest::kTileBytesOf<TypeParam>), FlatTile<TypeParam>(colour));
    }
    TypeParam back;
    ASSERT_TRUE(back.Resize(300, 200));
    ASSERT_TRUE(tvtest::ReadTiles(back, stream));
    for (int row = 0; row < 2; ++row) {
      for (int col = 0; col < 3; ++col) {
        Pixel fill{};
        // A null result means that the tile has no pixel memory, and its colour then comes back
        // through fill.
        EXPECT_EQ(back.GetTileOrFill(col, row, fill), nullptr) << col << "," << row;
        EXPECT_EQ(fill, colour);
      }
    }
  }
}

TYPED_TEST(TileStream, RecordsAreRowMajorWithTheChosenMethodAndPaddedFromThePayloadStart) {
  TypeParam image;
  ASSERT_TRUE(image.Resize(3 * 128 + 5, 2 * 128 + 100));  // 4 x 3 tiles
  tvtest::Paint(image, 300, 10, 90, 20, 1);    // tiles (2,0) and (3,0)
  tvtest::Paint(image, 5, 140, 10, 10, 2);     // tile (0,1)
  // Tiles held as a value and tiles held as pixels both count as content, and the writer has to
  // expand the first kind to whole-tile bytes.
  image.FillTile(1, 2, SomeColour<TypeParam>());  // a fill value only
  image.AllocTile(2, 2);                          // pixels that are all 0: still written
  struct Case {
    std::uint8_t compression;
    std::uint32_t method;
  };
  // The compression setting is a switch and not a level: 0 gives method 1, while 1 and 9 both give
  // method 0.
  for (const Case c : {Case{0, 1}, Case{1, 0}, Case{9, 0}}) {
    const Bytes stream = tvtest::TileStreamOf(image, c.compression);
    const auto records = tvtest::ParseTileStream(stream);
    ASSERT_EQ(records.size(), 5u);
    // Column comes first in each pair. The order goes along the rows of the grid, and empty tiles
    // such as (0,0) are skipped without a record.
    const std::uint32_t expected[5][2] = {{2, 0}, {3, 0}, {0, 1}, {1, 2}, {2, 2}};
    for (std::size_t i = 0; i < records.size(); ++i) {
      EXPECT_EQ(records[i].col, expected[i][0]) << i;
      EXPECT_EQ(records[i].row, expected[i][1]) << i;
      EXPECT_EQ(records[i].method, c.method);
      // A stored size of 13 needs 3 padding bytes and one of 16 needs none. The size in the record
      // leaves the padding out.
      EXPECT_EQ(records[i].padding, (4 - records[i].size % 4) % 4);
    }
    EXPECT_EQ(Inflated(stream, records[4], tvtest::kTileBytesOf<TypeParam>),
              FlatTile<TypeParam>(0));
    // A zlib record is exactly the default-level zlib stream of the tile, tile after tile.
    for (const auto& r : records) {
      if (r.method != reru::kTileMethodZlib) continue;
      const Bytes raw = Inflated(stream, r, tvtest::kTileBytesOf<TypeParam>);
      uLongf n = compressBound(static_cast<uLong>(raw.size()));
      Bytes z(n);
      // Compressing the same raw bytes with one plain zlib call must give the same result byte for
      // byte, so a changed level or state carried over from one tile to the next would show here.
      ASSERT_EQ(compress(z.data(), &n, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
      z.resize(n);
      EXPECT_EQ(Bytes(stream.begin() + static_cast<std::ptrdiff_t>(r.data),
                      stream.begin() + static_cast<std::ptrdiff_t>(r.data + r.size)),
                z);
    }
  }
}

TYPED_TEST(TileStream, PaintedLayerRoundTripsSeriallyAndOnThePoolWithTheSameBytes) {
  TypeParam image;
  ASSERT_TRUE(image.Resize(700, 450));
  tvtest::Paint(image, 0, 0, 700, 140, 3);
  // The image is 6 x 4 tiles. The two blocks leave some tiles empty, and the flat tiles below mix
  // values with pixels, so the pool gets work of uneven size.
  tvtest::Paint(image, 260, 300, 300, 100, 4);
  image.FillTile(0, 2, SomeColour<TypeParam>());
  image.FillTile(4, 3, SomeColour<TypeParam>());
  for (std::uint8_t compression : {0, 1}) {
    Bytes serial;
    Bytes pooled;
    {
      // The switch is restored at the end of each block, so neither run affects the other or later
      // tests.
      tvtest::MultiThreadScope off(false);
      serial = tvtest::TileStreamOf(image, compression);
    }
    {
      tvtest::MultiThreadScope on(true);
      pooled = tvtest::TileStreamOf(image, compression);
    }
    EXPECT_EQ(serial, pooled) << int(compression);
    for (bool threads : {false, true}) {
      tvtest::MultiThreadScope scope(threads);
      TypeParam back;
      ASSERT_TRUE(back.Resize(700, 450));
      // Both reads take the serially written bytes, so a difference can come only from the reader.
      ASSERT_TRUE(tvtest::ReadTiles(back, serial));
      tvtest::ExpectSameImage(image, back, threads ? "pooled read" : "serial read");
    }
  }
}

TYPED_TEST(TileStream, RoundsCutShortByTheirTimeWriteAndReadTheSameBytes) {
  // A round of tiles ends when its time is up, so that a save or an open can tell its progress
  // window that it runs; with the time up at once every worker codes one tile a round. The
  // records still go out in the tiles' order, and every tile is read back.
  TypeParam image;
  ASSERT_TRUE(image.Resize(900, 520));
  tvtest::Paint(image, 0, 0, 900, 300, 5);
  tvtest::Paint(image, 100, 310, 500, 200, 6);
  image.FillTile(6, 3, SomeColour<TypeParam>());
  for (std::uint8_t compression : {0, 1}) {
    Bytes serial;
    {
      tvtest::MultiThreadScope off(false);
      // The reference is made before the clock is changed and without the pool, so it does not
      // depend on rounds.
      serial = tvtest::TileStreamOf(image, compression);
    }
    tvtest::MultiThreadScope on(true);
    // This stays in force to the end of the loop body and so covers both the write and the read.
    tvtest::CTimeUpAtOnce timeUp;
    EXPECT_EQ(tvtest::TileStreamOf(image, compression), serial) << int(compression);
    TypeParam back;
    ASSERT_TRUE(back.Resize(900, 520));
    ASSERT_TRUE(tvtest::ReadTiles(back, serial));
    tvtest::ExpectSameImage(image, back, "read in short rounds");
  }
}

TYPED_TEST(TileStream, RoundsCutShortByTheirTimeTellTheProgressWindowBetweenThem) {
  // With the time up at once every worker codes or reads one tile a round, and the save's or the
  // open's progress window hears from each round: a report at least every kParallelBatchSize
  // tiles, where rounds that ran to the last tile would give one report in all.
  TypeParam image;
  // The sides are multiples of 128, which gives 12 x 8 whole tiles, and painting all of them makes
  // each one a record.
  ASSERT_TRUE(image.Resize(1536, 1024));
  tvtest::Paint(image, 0, 0, 1536, 1024, 8);
  tvtest::MultiThreadScope on(true);
  const tvtest::CTimeUpAtOnce timeUp;
  for (std::uint8_t compression : {0, 1}) {
    Bytes stream;
    int written = 0;
    {
      // Writing and reading get a counter each, in a block of its own, so the reports of one are
      // not added to the other.
      const tvtest::CCountedReports reports;
      stream = tvtest::TileStreamOf(image, compression);
      written = reports.Count();
    }
    const auto tiles = static_cast<int>(tvtest::ParseTileStream(stream).size());
    ASSERT_EQ(tiles, 12 * 8);
    // The division rounds up, so a last round that is only partly filled counts as well.
    const int rounds = (tiles + reru::kParallelBatchSize - 1) / reru::kParallelBatchSize;
    // This is a lower bound: more reports than rounds are fine, but fewer would mean that the
    // progress window was left waiting.
    EXPECT_GE(written, rounds) << "writing, compression " << int(compression);
    TypeParam back;
    ASSERT_TRUE(back.Resize(1536, 1024));
    int read = 0;
    {
      const tvtest::CCountedReports reports;
      ASSERT_TRUE(tvtest::ReadTiles(back, stream));
      read = reports.Count();
    }
    EXPECT_GE(read, rounds) << "reading, compression " << int(compression);
    tvtest::ExpectSameImage(image, back, "read in short rounds");
  }
}

// A hand-built stream: records of a method this system does not know carry S bytes that are
// stepped over with their padding, and leave their tile alone.
TYPED_TEST(TileStream, ReaderStepsOverRecordsByTheirPaddedSize) {
  using Pixel = typename TypeParam::Pixel;
  const Pixel colour = SomeColour<TypeParam>();
  const Bytes flat = FlatTile<TypeParam>(colour);
  uLongf zn = compressBound(static_cast<uLong>(flat.size()));
  Bytes z(zn);
  ASSERT_EQ(compress(z.data(), &zn, flat.data(), static_cast<uLong>(flat.size())), Z_OK);
  z.resize(zn);

  Bytes stream;
  // The loop below adds two records on each pass, an unknown one and then a zlib one, which makes
  // four.
  tvtest::AppendLE32(stream, 4);
  tvtest::AppendLE32(stream, 128);
  // One size needs padding and the other does not. A reader that skipped the bare size would start
  // the next header 3 bytes early after the 13, and one that always skipped extra bytes would go
  // wrong after the 16.
  for (std::uint32_t size : {13u, 16u}) {
    tvtest::AppendLE32(stream, 1);
    tvtest::AppendLE32(stream, 0);
    tvtest::AppendLE32(stream, 7);  // unknown method
    tvtest::AppendLE32(stream, size);
    tvtest::Append(stream, Bytes(size, 0xEE));
    if (size == 13) tvtest::Append(stream, {0, 0, 0});
    // The known tile goes to (0,1) on the first pass and to (2,1) on the second, so each shows
    // that the reader was in step again after one kind of skip.
    tvtest::AppendLE32(stream, size == 13 ? 0 : 2);
    tvtest::AppendLE32(stream, 1);
    tvtest::AppendLE32(stream, reru::kTileMethodZlib);
    tvtest::AppendLE32(stream, static_cast<std::uint32_t>(z.size()));
    tvtest::Append(stream, z);
    while (stream.size() % 4 != 0) stream.push_back(0);
  }
  TypeParam back;
  ASSERT_TRUE(back.Resize(300, 200));
  ASSERT_TRUE(tvtest::ReadTiles(back, stream));
  Pixel fill{};
  EXPECT_EQ(back.GetTileOrFill(0, 1, fill), nullptr);
  EXPECT_EQ(fill, colour);
  EXPECT_EQ(back.GetTileOrFill(2, 1, fill), nullptr);
  EXPECT_EQ(fill, colour);
  // Both unknown records name tile (1,0), which must stay nonexistent rather than become a tile of
  // 0.
  EXPECT_FALSE(back.IsTileExist(1, 0));
}

TYPED_TEST(TileStream, DamagedStreamsAreRefusedAndEarlierTilesKeepTheirPixels) {
  TypeParam image;
  ASSERT_TRUE(image.Resize(300, 200));  // 3 x 2 tiles
  tvtest::Paint(image, 0, 0, 300, 200, 5);
  const Bytes good = tvtest::TileStreamOf(image, 1);
  const auto records = tvtest::ParseTileStream(good);
  ASSERT_EQ(records.size(), 6u);
  // A record's data offset lies just behind its header of four 32-bit words, so 16 bytes back is
  // the header's start.
  const std::size_t second = records[1].data - 16;  // start of the second record

  // Returns a copy with one 32-bit word replaced, so the cases do not affect each other. Offsets 0
  // and 4 are the count and the tile side; second + 0, + 4 and + 12 are the column, row and stored
  // size of the second record.
  auto with = [&](std::size_t at, std::uint32_t v) {
    Bytes b = good;
    reru::StoreLE32(&b[at], v);
    return b;
  };
  const Bytes flat = FlatTile<TypeParam>(1);
  // Half a tile makes a compressed stream that is valid in itself but inflates to too few bytes,
  // so a reader must check the length it got and not just the decoder's result.
  Bytes half(flat.begin(), flat.begin() + flat.size() / 2);
  uLongf zn = compressBound(static_cast<uLong>(half.size()));
  Bytes shortTile(zn);
  compress(shortTile.data(), &zn, half.data(), static_cast<uLong>(half.size()));
  shortTile.resize(zn);
  std::string snappyHalf;
  snappy::Compress(reinterpret_cast<const char*>(half.data()), half.size(), &snappyHalf);

  // Keeps the first record, puts the given one in place of the second and ends there. The count is
  // set to 2 to match, so the replaced record is the one thing that can be refused.
  auto secondRecordAs = [&](std::uint32_t method, const Bytes& data) {
    Bytes b(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(second));
    tvtest::AppendLE32(b, 1);
    tvtest::AppendLE32(b, 0);
    tvtest::AppendLE32(b, method);
    tvtest::AppendLE32(b, static_cast<std::uint32_t>(data.size()));
    tvtest::Append(b, data);
    while (b.size() % 4 != 0) b.push_back(0);
    reru::StoreLE32(b.data(), 2);
    return b;
  };
  Bytes corrupt = good;
  // Flips bits in the middle of the compressed data and leaves its header intact, so the fault
  // appears on decoding and not when the records are walked.
  corrupt[records[1].data + records[1].size / 2] ^= 0x5A;
  // Ends three bytes into the second tile's data, while its header still announces the full size.
  Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(records[1].data + 3));

  struct Case {
    const char* what;
    Bytes stream;
    // False where the fault is in the count or the tile side, which are checked before any tile is
    // decoded; true where the first record is intact.
    bool firstTileKept;
  };
  // The grid has 3 x 2 tiles, so a count of 7 and a column of 3 are each one past what is allowed.
  // The row of 0x80000000 would be negative as a signed number, and the stored size of 0x7FFFFFF0
  // could overflow a 32-bit sum of offset and size.
  const Case cases[] = {
      {"count cut short", Bytes{6, 0, 0}, false},
      {"tile side 64", with(4, 64), false},
      {"side missing", Bytes{1, 0, 0, 0}, false},
      {"more tiles than the image has", with(0, 7), false},
      {"count beyond the bytes present", Bytes{6, 0, 0, 0, 128, 0, 0, 0}, false},
      {"count far beyond anything", with(0, 0xFFFFFFFFu), false},
      {"record cut short", cut, true},
      {"stored size past the payload", with(second + 12, 0x7FFFFFF0u), true},
      {"column outside the grid", with(second, 3), true},
      {"row outside the grid", with(second + 4, 0x80000000u), true},
      {"zlib data damaged", corrupt, true},
      {"zlib tile of half a tile", secondRecordAs(reru::kTileMethodZlib, shortTile), true},
      {"snappy tile of half a tile",
       secondRecordAs(reru::kTileMethodSnappy, Bytes(snappyHalf.begin(), snappyHalf.end())), true},
      {"snappy garbage", secondRecordAs(reru::kTileMethodSnappy, Bytes(40, 0xFF)), true},
  };
  for (const Case& c : cases) {
    // Holds the image left by the serial pass for comparison with the pooled one, so the loop has
    // to run with threads off first.
    TypeParam serial;
    for (bool threads : {false, true}) {
      tvtest::MultiThreadScope scope(threads);
      TypeParam back;
      ASSERT_TRUE(back.Resize(300, 200));
      EXPECT_FALSE(tvtest::ReadTiles(back, c.stream)) << c.what;
      if (c.firstTileKept) {
        EXPECT_TRUE(back.HasTileImage(0, 0)) << c.what;
        // Pixel (5, 7) lies in tile (0,0), the one that the intact first record fills.
        EXPECT_EQ(back.GetPixel(5, 7), image.GetPixel(5, 7)) << c.what;
      }
      // The records after a damaged one are decoded on the pool; the serial reader decodes
      // them too, so a damaged file opens alike either way.
      if (!threads) serial.Copy(back);
      else tvtest::ExpectSameImage(serial, back, c.what);
    }
  }
  // The reader never reads past the payload it is given, and a null payload is no payload.
  TypeParam back;
  ASSERT_TRUE(back.Resize(300, 200));
  // These calls need a raw pointer and length, which the shared helper does not take, so they go
  // to the 32-bit reader directly.
  if constexpr (tvtest::kBitsOf<TypeParam> == 32) {
    EXPECT_FALSE(reru::ReadTiles32(back, nullptr, 8));
    // Only the last record's padding may be missing.
    const std::size_t dataEnd = records.back().data + records.back().size;
    // The stream ends right after the last compressed byte here. One byte less cuts into the data
    // itself and must fail.
    EXPECT_TRUE(reru::ReadTiles32(back, good.data(), dataEnd));
    EXPECT_FALSE(reru::ReadTiles32(back, good.data(), dataEnd - 1));
  }
}

TYPED_TEST(TileStream, DecodedTilesKeepOnlyAValueWhenFlatAndTheLastOfRepeatedTilesWins) {
  using Pixel = typename TypeParam::Pixel;
  // Appends one complete record: the four header words, the tile compressed with zlib, and padding
  // counted from the start of the stream. This works because b holds the payload from its first
  // byte.
  auto record = [](Bytes& b, std::uint32_t col, std::uint32_t row, const Bytes& tile) {
    uLongf zn = compressBound(static_cast<uLong>(tile.size()));
    Bytes z(zn);
    compress(z.data(), &zn, tile.data(), static_cast<uLong>(tile.size()));
    z.resize(zn);
    tvtest::AppendLE32(b, col);
    tvtest::AppendLE32(b, row);
    tvtest::AppendLE32(b, reru::kTileMethodZlib);
    tvtest::AppendLE32(b, static_cast<std::uint32_t>(z.size()));
    tvtest::Append(b, z);
    while (b.size() % 4 != 0) b.push_back(0);
  };
  Bytes patterned = FlatTile<TypeParam>(0);
  // The bytes change from one to the next, so this tile is not flat at any depth and needs pixel
  // memory.
  for (std::size_t i = 0; i < patterned.size(); ++i) patterned[i] = static_cast<std::uint8_t>(i * 31 + 7);
  // Equal bytes that are not equal 1-bit pixels: 0x55 alternates.
  const Bytes stripes(tvtest::kTileBytesOf<TypeParam>, 0x55);

  Bytes stream;
  // The count includes the repeated tile: five records for four different tiles, still within the
  // 3 x 2 grid.
  tvtest::AppendLE32(stream, 5);
  tvtest::AppendLE32(stream, 128);
  record(stream, 0, 0, patterned);
  record(stream, 1, 0, FlatTile<TypeParam>(SomeColour<TypeParam>()));
  record(stream, 2, 0, FlatTile<TypeParam>(0));
  record(stream, 0, 1, stripes);
  record(stream, 0, 0, FlatTile<TypeParam>(SomeColour<TypeParam>()));  // (0,0) again
  for (bool threads : {false, true}) {
    tvtest::MultiThreadScope scope(threads);
    TypeParam back;
    ASSERT_TRUE(back.Resize(300, 200));
    // The tile starts with a colour, so the flat 0 record has to clear it; a reader that merely
    // skipped such records would leave the colour in place.
    back.FillTile(2, 0, SomeColour<TypeParam>());
    ASSERT_TRUE(tvtest::ReadTiles(back, stream));
    Pixel fill{};
    // The first record gave tile (0,0) a pattern and the last a single colour, so the value must
    // win and the pixel memory must be gone. On the pool this also shows that the two records take
    // effect in stream order.
    EXPECT_EQ(back.GetTileOrFill(0, 0, fill), nullptr);
    EXPECT_EQ(fill, SomeColour<TypeParam>());
    EXPECT_EQ(back.GetTileOrFill(1, 0, fill), nullptr);
    EXPECT_EQ(fill, SomeColour<TypeParam>());
    EXPECT_FALSE(back.IsTileExist(2, 0));  // a flat 0 tile becomes empty
    // At 8 and 32 bits each pixel of the stripes has the same value, 0x55 or 0x55555555, so the
    // tile shrinks to a value. At 1 bit the pixels alternate between 1 and 0 and have to be kept.
    const bool stripesAreFlat = tvtest::kBitsOf<TypeParam> != 1;
    EXPECT_EQ(back.HasTileImage(0, 1), !stripesAreFlat);
  }
}

TYPED_TEST(TileStream, ZeroSizedImageReadsOnlyEmptyStreams) {
  TypeParam image;
  ASSERT_TRUE(image.Resize(0, 0));
  EXPECT_EQ(tvtest::TileStreamOf(image, 1), (Bytes{0, 0, 0, 0}));
  Bytes one;
  tvtest::AppendLE32(one, 1);
  tvtest::AppendLE32(one, 128);
  // Sixteen zero bytes make a full header for tile (0,0) with no data. The count of 1 is already
  // more than the zero tiles of this image, so the stream is refused.
  tvtest::Append(one, Bytes(16, 0));
  EXPECT_FALSE(tvtest::ReadTiles(image, one));
}

}  // namespace
