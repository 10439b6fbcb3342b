/*
 * Checks the row stream of tiled images at 32, 8 and 1 bits a pixel: a plain sequence of records,
 * each a 32-bit row index followed by that row's pixels, with no header or count. The overloads
 * below let one typed test body reach the writer and reader of each depth. Tests write an image
 * into a bit stream, then look into the bytes, read them into an image of the same size, or damage
 * them first. The target image must be resized before reading, because the stream carries no
 * dimensions.
 */
#include <gtest/gtest.h>

#include "fileformats/native/RowStream.h"
#include "tests/fileformats/native/NativeTestSupport.h"

namespace {

using tvtest::Bytes;

bool WriteRows(const reru::CImageTile32& i, reru::CBitStream& s) { return reru::WriteRows32(i, s); }
bool WriteRows(const reru::CImageTile8& i, reru::CBitStream& s) { return reru::WriteRows8(i, s); }
bool WriteRows(const reru::CImageTile1& i, reru::CBitStream& s) { return reru::WriteRows1(i, s); }
bool ReadRows(reru::CImageTile32& i, const Bytes& b) { return reru::ReadRows32(i, b.data(), b.size()); }
bool ReadRows(reru::CImageTile8& i, const Bytes& b) { return reru::ReadRows8(i, b.data(), b.size()); }
bool ReadRows(reru::CImageTile1& i, const Bytes& b) { return reru::ReadRows1(i, b.data(), b.size()); }

template <class TTile>
Bytes RowStreamOf(const TTile& image) {
  reru::CBitStream stream(1 << 20);
  EXPECT_TRUE(WriteRows(image, stream));
  return Bytes(stream.GetBuffer(), stream.GetBuffer() + stream.GetLength());
}

template <class T>
class RowStream : public ::testing::Test {};
using Depths = ::testing::Types<reru::CImageTile32, reru::CImageTile8, reru::CImageTile1>;
TYPED_TEST_SUITE(RowStream, Depths);

TEST(RowStreamLength, RowsCoverTheWidthRoundedUpToSixtyFour) {
  struct Case {
    int width, bits;
    std::uint64_t bytes;
  };
  // The width is rounded up to a multiple of 64 before it becomes bytes: 65 pixels at 32 bits
  // count as 128 and take 512 bytes, 200 pixels at 1 bit count as 256 and take 32. A width of 0
  // stays 0.
  const Case cases[] = {{1, 32, 256}, {64, 32, 256}, {65, 32, 512}, {100, 8, 128},
                        {129, 8, 192}, {1, 1, 8},    {200, 1, 32},  {0, 8, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(reru::RowStreamLineBytes(c.width, c.bits), c.bytes) << c.width << " x " << c.bits;
  }
}

TYPED_TEST(RowStream, RecordsHoldTheRowsUnderTilesWithContent) {
  constexpr int bits = tvtest::kBitsOf<TypeParam>;
  TypeParam image;
  ASSERT_TRUE(image.Resize(130, 300));  // W64 = 192, 2 x 3 tiles
  // Setting the lowest bit keeps the pixel from being 0 at any depth, so it can be told from the
  // background.
  image.SetPixel(129, 3, tvtest::PatternPixel<TypeParam>(129, 3, 1) | 1);
  image.FillTile(0, 2, 1);  // rows 256 .. 299 lie under a fill value
  const Bytes stream = RowStreamOf(image);
  const std::uint64_t lineBytes = 192u * bits / 8;
  // Tile row 1 has no content, so rows 128 to 255 get no record. Tile row 0 gives 128 records and
  // tile row 2 gives 44, as the image ends at row 299.
  ASSERT_EQ(stream.size(), (128 + 44) * (4 + lineBytes));  // tile row 0 and the rows of tile row 2
  std::vector<std::uint32_t> rows;
  // Records have a fixed size for a given width and depth, so stepping by it finds each row index.
  for (std::size_t pos = 0; pos < stream.size(); pos += 4 + lineBytes) rows.push_back(reru::LoadLE32(&stream[pos]));
  EXPECT_EQ(rows.front(), 0u);
  EXPECT_EQ(rows[127], 127u);
  EXPECT_EQ(rows[128], 256u);
  EXPECT_EQ(rows.back(), 299u);
  // Row 3 carries the pixel at x = 129, laid out as the tile holds it.
  const std::uint8_t* row3 = &stream[3 * (4 + lineBytes) + 4];
  if constexpr (bits == 1) {
    // Within a byte the leftmost pixel is the lowest bit: x = 129 is bit 1 of byte 16.
    EXPECT_EQ((row3[129 / 8] >> (129 % 8)) & 1, 1);
  } else {
    typename TypeParam::Pixel v{};
    std::memcpy(&v, row3 + 129 * (bits / 8), sizeof v);
    EXPECT_EQ(v, image.GetPixel(129, 3));
  }
}

TYPED_TEST(RowStream, PaintedImageRoundTripsAndFlatTilesComeBackAsValues) {
  TypeParam image;
  ASSERT_TRUE(image.Resize(333, 280));
  tvtest::Paint(image, 10, 20, 300, 90, 7);
  image.FillTile(1, 1, 1);  // a whole tile inside the image
  const Bytes stream = RowStreamOf(image);
  TypeParam back;
  ASSERT_TRUE(back.Resize(333, 280));
  ASSERT_TRUE(ReadRows(back, stream));
  tvtest::ExpectSameImage(image, back, "round trip");
  typename TypeParam::Pixel fill{};
  // A null tile with the colour in fill means that the reader recognised the flat tile and kept
  // just its value, although the stream spelled out its rows.
  EXPECT_EQ(back.GetTileOrFill(1, 1, fill), nullptr);
  EXPECT_EQ(fill, 1);

  // An empty image writes nothing, and nothing reads as nothing.
  TypeParam empty;
  ASSERT_TRUE(empty.Resize(333, 280));
  EXPECT_TRUE(RowStreamOf(empty).empty());
  EXPECT_TRUE(ReadRows(empty, Bytes{}));
  EXPECT_FALSE(empty.HasContent());
}

TYPED_TEST(RowStream, DamagedStreamsAreRefusedAfterStoringTheRowsBeforeTheFault) {
  TypeParam image;
  ASSERT_TRUE(image.Resize(100, 50));
  tvtest::Paint(image, 0, 0, 100, 50, 9);
  const Bytes good = RowStreamOf(image);
  // A width of 100 counts as 128, so a record takes 516 bytes at 32 bits, 132 at 8 bits and 20 at
  // 1 bit.
  const std::size_t record = 4 + reru::RowStreamLineBytes(100, tvtest::kBitsOf<TypeParam>);
  ASSERT_EQ(good.size(), 50 * record);

  Bytes cutLast(good.begin(), good.end() - 1);
  Bytes rowOutside = good;
  // This patches the index of the third record; 50 is the first row below an image of 50 rows.
  reru::StoreLE32(&rowOutside[2 * record], 50);
  Bytes rowFar = good;
  // As a signed 32-bit number this index would be -1, so it also catches a bounds check that tests
  // the upper end alone.
  reru::StoreLE32(&rowFar[2 * record], 0xFFFFFFFFu);
  struct Case {
    const char* what;
    Bytes stream;
  };
  const Case cases[] = {
      {"last record cut short", cutLast},
      {"row below the image", rowOutside},
      {"row far outside", rowFar},
      {"only part of a row index", Bytes{0, 0}},
  };
  for (const Case& c : cases) {
    TypeParam back;
    ASSERT_TRUE(back.Resize(100, 50));
    EXPECT_FALSE(ReadRows(back, c.stream)) << c.what;
    // Row 1 is in the second record, ahead of the fault in each of the long streams, so its pixels
    // must have been stored. The two-byte stream has no complete record to check.
    if (c.stream.size() > 2 * record) {
      EXPECT_EQ(back.GetPixel(37, 1), image.GetPixel(37, 1)) << c.what;
    }
  }
  TypeParam none;
  ASSERT_TRUE(none.Resize(0, 0));
  // With a width of 0 a record is just its index, so these four bytes form a whole record for row
  // 0, which an image without rows cannot take.
  EXPECT_FALSE(ReadRows(none, Bytes{0, 0, 0, 0}));
}

}  // namespace
