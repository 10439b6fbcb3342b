/*
 * Tests packing an image's 128 by 128 pixel tiles into a byte stream and restoring them, at 1, 8,
 * 32 and 64 bits per pixel. A stream is a 4-byte record count followed by one record per tile:
 * column, row and a code, then data that depends on the code. Code 128 marks an empty tile, 255 a
 * single value, 0 raw pixels and 2 a compressed block. Some tests read these fields at fixed
 * offsets, others unpack into a second image that was first resized to the same grid and compare
 * pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "document/TilePacker.h"
#include "foundation/MultiThread.h"
#include "image/Random.h"

using namespace reru;

namespace {

// Copies the bytes because a position in the stream need not be aligned for a uint32_t. Signed
// fields come back unsigned, so column -1 reads as uint32_t(-1).
uint32_t Int32At(const uint8_t* data, int pos)
{
    uint32_t v;
    std::memcpy(&v, data + pos, 4);
    return v;
}

// Takes Length() bytes, the packed part, and not GetSize(), which counts the whole buffer: an
// empty pack has 4 against 1,024.
std::vector<uint8_t> Bytes(const CTilePacker32& p) { return {p.Data(), p.Data() + p.Length()}; }

// Every tile of the image gets pixels that do not repeat, so none is uniform.
template <class TTile>
void PaintNoise(TTile& image, uint32_t seed)
{
    uint32_t state = seed;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            // The lowest bit of this generator merely alternates and its low byte repeats after
            // 256 steps, so the shift drops those eight bits. The values stay below 2^24, which
            // leaves the top byte of a 32-bit pixel 0.
            state = state * 22695477u + 1u;
            image.SetPixel(x, y, typename TTile::Pixel(state >> 8));
        }
}

template <class TTile>
bool SameImage(const TTile& a, const TTile& b)
{
    // Sizes go first so that the loops read both images within their bounds. Only pixel values are
    // compared, so a tile with pixels equals a filled tile without them.
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

} // namespace

TEST(TilePacker, AnEmptyLayerPacksToTheCountAlone)
{
    CImageTile32 image;
    image.Resize(1000, 1000);
    CTilePacker32 packer;
    // With TileBounds() as the area, a layer without content yields no records. A pack of a whole
    // one-tile image does record its empty tile, as the Empty32 case below expects.
    ASSERT_TRUE(packer.Pack(image, image.TileBounds()));
    EXPECT_EQ(packer.Length(), 4);
    EXPECT_EQ(Int32At(packer.Data(), 0), 0u);
    // The stream grows in steps of 1,024 bytes.
    EXPECT_EQ(packer.GetSize(), 1024u);

    CImageTile32 back;
    back.Resize(1000, 1000);
    ASSERT_TRUE(packer.Unpack(back));
    EXPECT_FALSE(back.HasContent());
}

// One tile packed at (0, 0): the record after the count, and its length.
struct RecordCase {
    const char* name;
    int depth;
    bool image; // the tile has pixels, all of one value
    // Wide enough for the 64-bit depth; the switch in the test narrows it to the pixel type.
    uint64_t value;
    int32_t method;
    uint32_t code;
    // 12 for column, row and code alone, 16 with a value of up to four bytes after padding, 20
    // with an eight-byte value.
    int recordBytes;
};

class TileRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(TileRecordTest, EveryRecordHasItsCodeAndEndsOnFourBytes)
{
    const RecordCase& c = GetParam();
    int length = 0;
    const uint8_t* data = nullptr;
    // The packers live in the test body and not in the lambda, because data points into a packer's
    // buffer and is read after the switch.
    CTilePacker1 p1(c.method);
    CTilePacker8 p8(c.method);
    CTilePacker32 p32(c.method);
    CTilePacker64 p64(c.method);
    auto pack = [&](auto& image, auto& packer, auto value) {
        image.Resize(128, 128);
        // AllocTile gives the tile real pixels, while FillTile sets a value without any. Both
        // forms of a uniform tile must lead to the same kind of record.
        if (c.image)
            image.AllocTile(0, 0)->Fill(value);
        else
            image.FillTile(0, 0, value);
        ASSERT_TRUE(packer.Pack(image));
        length = packer.Length();
        data = packer.Data();
    };
    CImageTile1 i1;
    CImageTile8 i8;
    CImageTile32 i32;
    CImageTile64 i64;
    switch (c.depth) {
    case 1: pack(i1, p1, uint8_t(c.value)); break;
    case 8: pack(i8, p8, uint8_t(c.value)); break;
    case 32: pack(i32, p32, uint32_t(c.value)); break;
    default: pack(i64, p64, uint64_t(c.value)); break;
    }
    // A failed ASSERT inside the lambda leaves just the lambda. The pointer is then still null,
    // and this check ends the test before the reads below.
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(length, 4 + c.recordBytes);
    EXPECT_EQ(Int32At(data, 0), 1u);
    EXPECT_EQ(Int32At(data, 4), 0u);
    EXPECT_EQ(Int32At(data, 8), 0u);
    EXPECT_EQ(Int32At(data, 12), c.code);
    if (c.code == 255) {
        // Starts at zero because fewer than eight bytes may be copied in, and the rest must not
        // disturb the comparison.
        uint64_t value = 0;
        const int bytes = c.depth == 64 ? 8 : c.depth == 32 ? 4 : 1;
        std::memcpy(&value, data + 16, size_t(bytes));
        EXPECT_EQ(value, c.value);
        // An 8-bit value sits at byte 16, so bytes 17 to 19 must be zero to bring the record to
        // its 16 bytes.
        for (int i = 16 + bytes; i < length; ++i)
            EXPECT_EQ(data[i], 0) << "padding byte " << i;
    }
}

// Zero is treated in two ways: a fill of 0 without pixels is an empty tile with code 128, but
// allocated pixels that are all 0 give a uniform record with code 255.
INSTANTIATE_TEST_SUITE_P(
    Codes, TileRecordTest,
    ::testing::Values(
        RecordCase{"Empty32", 32, false, 0, 2, 128, 12},
        RecordCase{"Empty1", 1, false, 0, 2, 128, 12},
        RecordCase{"FillWithoutImage32", 32, false, 0x00FFFFFF, 2, 255, 16},
        RecordCase{"FillWithoutImage8", 8, false, 7, 2, 255, 16},
        RecordCase{"FillWithoutImage1", 1, false, 1, 2, 255, 16},
        RecordCase{"FillWithoutImage64", 64, false, 0x0123456789ABCDEFull, 2, 255, 20},
        RecordCase{"UniformImage32", 32, true, 0x80FF0000, 2, 255, 16},
        RecordCase{"UniformImage8", 8, true, 200, 0, 255, 16},
        RecordCase{"UniformImageOfZero32", 32, true, 0, 2, 255, 16},
        RecordCase{"UniformImage1", 1, true, 1, 2, 255, 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TilePacker, RawTilesKeepTheirWholeBuffer)
{
    struct Case {
        int depth;
        int bytes;
    };
    // A tile has 128 * 128 = 16384 pixels, which take 2048 bytes at one bit each and 131072 at
    // eight bytes each.
    for (const Case c : {Case{1, 2048}, Case{8, 16384}, Case{32, 65536}, Case{64, 131072}}) {
        SCOPED_TRACE(c.depth);
        int length = 0;
        uint32_t code = 0, stored = 0;
        auto run = [&](auto& image, auto& packer) {
            image.Resize(128, 128);
            PaintNoise(image, 7);
            ASSERT_TRUE(packer.Pack(image));
            length = packer.Length();
            code = Int32At(packer.Data(), 12);
            stored = Int32At(packer.Data(), 16);
            // The parameter is a reference, so decltype yields a reference type; it has to be
            // stripped before a new image can be made from it.
            auto copy = std::remove_reference_t<decltype(image)>();
            copy.Resize(128, 128);
            ASSERT_TRUE(packer.Unpack(copy));
            EXPECT_TRUE(SameImage(image, copy));
        };
        if (c.depth == 1) {
            CImageTile1 image;
            CTilePacker1 packer(0);
            run(image, packer);
        } else if (c.depth == 8) {
            CImageTile8 image;
            CTilePacker8 packer(0);
            run(image, packer);
        } else if (c.depth == 32) {
            CImageTile32 image;
            CTilePacker32 packer(0);
            run(image, packer);
        } else {
            CImageTile64 image;
            CTilePacker64 packer(0);
            run(image, packer);
        }
        EXPECT_EQ(code, 0u);
        EXPECT_EQ(stored, uint32_t(c.bytes));
        // The count takes 4 bytes; column, row, code and stored length take 16 more before the
        // pixels.
        EXPECT_EQ(length, 4 + 16 + c.bytes);
    }
}

TEST(TilePacker, AUniformTileComesBackAsAFillWithoutPixels)
{
    CImageTile32 image;
    image.Resize(256, 128);
    image.AllocTile(1, 0)->Fill(0xFF336699);
    CTilePacker32 packer;
    ASSERT_TRUE(packer.Pack(image));
    CImageTile32 back;
    back.Resize(256, 128);
    back.AllocTile(0, 0)->Fill(0x11111111); // an empty tile in the stream clears this
    ASSERT_TRUE(packer.Unpack(back));
    EXPECT_FALSE(back.HasTileImage(0, 0));
    EXPECT_EQ(back.GetPixel(5, 5), 0u);
    EXPECT_FALSE(back.HasTileImage(1, 0));
    EXPECT_EQ(back.GetPixel(200, 100), 0xFF336699u);
}

TEST(TilePacker, CompressedTilesComeBackExactlyAndOnlyInsideTheArea)
{
    CImageTile8 image;
    // The grid is 4 by 3 tiles, with a last column 16 pixels wide and a last row 44 pixels high,
    // so the full round trip below also covers tiles cut by the image edge.
    image.Resize(400, 300);
    PaintNoise(image, 3);
    image.FillRect(0, 0, 128, 128, 9); // a compressible tile beside noisy ones
    CTilePacker8 packer;
    // (130, 5, 10, 10) lies in tile column 1 of row 0 only.
    ASSERT_TRUE(packer.Pack(image, NRECT(130, 5, 10, 10)));
    EXPECT_EQ(Int32At(packer.Data(), 0), 1u);
    EXPECT_EQ(Int32At(packer.Data(), 4), 1u);
    EXPECT_EQ(Int32At(packer.Data(), 8), 0u);
    EXPECT_EQ(Int32At(packer.Data(), 12), 2u);

    CImageTile8 back;
    back.Resize(400, 300);
    back.Fill(1);
    ASSERT_TRUE(packer.Unpack(back));
    for (int y = 0; y < 300; y += 7)
        for (int x = 0; x < 400; x += 5) {
            // The 10 by 10 area selects its whole tile, so all of x 128 to 255 and y 0 to 127 is
            // restored, while the other tiles keep the marker value 1.
            const bool inside = x >= 128 && x < 256 && y < 128;
            EXPECT_EQ(back.GetPixel(x, y), inside ? image.GetPixel(x, y) : 1) << x << "," << y;
        }

    ASSERT_TRUE(packer.Pack(image));
    CImageTile8 whole;
    whole.Resize(400, 300);
    ASSERT_TRUE(packer.Unpack(whole));
    EXPECT_TRUE(SameImage(image, whole));
}

TEST(TilePacker, AnAreaPastTheImageRecordsItsOuterTilesAsEmpty)
{
    CImageTile32 image;
    image.Resize(128, 128);
    image.FillTile(0, 0, 0xFF000000);
    CTilePacker32 packer;
    // Pixel -1 must round down to column -1. Plain integer division, -1 / 128, would give 0 and
    // merge it with the next tile.
    ASSERT_TRUE(packer.Pack(image, NRECT(-1, 0, 2, 1)));
    ASSERT_EQ(Int32At(packer.Data(), 0), 2u);
    // Column -1 comes first, as an empty record, then column 0 with its fill.
    EXPECT_EQ(Int32At(packer.Data(), 4), uint32_t(-1));
    EXPECT_EQ(Int32At(packer.Data(), 12), 128u);
    EXPECT_EQ(Int32At(packer.Data(), 16), 0u);
    // The first record fills bytes 4 to 15, so the second starts at 16 and has its code at 24.
    EXPECT_EQ(Int32At(packer.Data(), 24), 255u);
    CImageTile32 back;
    back.Resize(128, 128);
    // An empty record off the grid is accepted, unlike the uniform one off the grid among the
    // damaged streams below.
    ASSERT_TRUE(packer.Unpack(back));
    EXPECT_EQ(back.GetPixel(3, 3), 0xFF000000u);
}

TEST(TilePacker, EmptyAreasPackNothingAndUnpackNothing)
{
    CImageTile32 image;
    image.Resize(300, 300);
    PaintNoise(image, 1);
    CTilePacker32 packer;
    // No size at all, zero width, and a negative height each count as an empty area.
    for (const NRECT r : {NRECT(0, 0, 0, 0), NRECT(5, 5, 0, 10), NRECT(5, 5, 10, -3)}) {
        ASSERT_TRUE(packer.Pack(image, r));
        EXPECT_EQ(packer.Length(), 4);
        CImageTile32 back;
        back.Resize(300, 300);
        back.Fill(0x12345678);
        ASSERT_TRUE(packer.Unpack(back));
        EXPECT_EQ(back.GetPixel(100, 100), 0x12345678u);
    }
}

TEST(TilePacker, ThreadedPackingGivesTheSerialStream)
{
    CImageTile32 image;
    image.Resize(1100, 700);
    PaintNoise(image, 11);
    // Covers 4 by 2 whole tiles of the 9 by 6 grid. Uniform records are far shorter than noisy
    // ones, so where a record starts depends on the sizes of those before it, which threads must
    // get right too.
    image.FillRect(0, 0, 512, 256, 0xFF00FF00);
    const bool was = IsMultiThread();
    SetMultiThread(false);
    CTilePacker32 serial;
    ASSERT_TRUE(serial.Pack(image));
    SetMultiThread(true);
    CTilePacker32 threaded;
    ASSERT_TRUE(threaded.Pack(image));
    SetMultiThread(was);
    EXPECT_EQ(Bytes(serial), Bytes(threaded));
}

TEST(TilePacker, NothingPackedUnpacksNothing)
{
    CTilePacker32 packer;
    CImageTile32 image;
    image.Resize(128, 128);
    image.Fill(5);
    EXPECT_FALSE(packer.IsPacked());
    // A packer that holds no stream fails to unpack, whereas a stream with a count of 0 succeeds
    // and changes nothing.
    EXPECT_FALSE(packer.Unpack(image));
    EXPECT_EQ(image.GetPixel(0, 0), 5u);
}

TEST(TilePacker, AnAbsurdAreaIsRefusedBeforeAnyWork)
{
    CImageTile32 image;
    image.Resize(128, 128);
    CTilePacker32 packer;
    // The area spans 15,625,000 tiles each way, and their product is far beyond a 32-bit count.
    EXPECT_FALSE(packer.Pack(image, NRECT(0, 0, 2000000000, 2000000000)));
    EXPECT_FALSE(packer.IsPacked());
    EXPECT_EQ(packer.Length(), 0);
}

// A good stream of three tiles (empty, uniform, compressed), then damaged in
// each way a stream can be: the unpack must refuse it and leave the image.
TEST(TilePacker, DamagedStreamsRestoreNothing)
{
    CImageTile32 image;
    image.Resize(384, 128);
    PaintNoise(image, 5);
    // The noise is painted first and then replaced in columns 0 and 1, which leaves column 2 as
    // the tile to compress.
    image.FillTile(0, 0, 0);
    image.FillTile(1, 0, 0xFF0000FF);
    CTilePacker32 good;
    ASSERT_TRUE(good.Pack(image));
    const std::vector<uint8_t> bytes = Bytes(good);
    // Records at 4 (empty), 16 (uniform, value at 28) and 32 (compressed:
    // code at 40, length at 44, data from 48).
    ASSERT_EQ(Int32At(bytes.data(), 12), 128u);
    ASSERT_EQ(Int32At(bytes.data(), 24), 255u);
    ASSERT_EQ(Int32At(bytes.data(), 40), 2u);
    const uint32_t compressed = Int32At(bytes.data(), 44);

    // Returns a copy of the good stream with four bytes replaced at pos, so each case made with it
    // differs from a valid stream in one field.
    auto with = [&](int pos, uint32_t value) {
        std::vector<uint8_t> b = bytes;
        std::memcpy(b.data() + pos, &value, 4);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> stream;
    };
    std::vector<uint8_t> cut = bytes;
    cut.resize(bytes.size() - 100);
    std::vector<uint8_t> wrongSize = bytes;
    // A Snappy block opens with its decoded length as a varint. For 65536 bytes that is 80 80 04
    // in hex, and flipping the lowest bit makes it claim 65537.
    wrongSize[48] ^= 0x01; // the block's own length of its decoded bytes
    // Position 0 is the count, 16 and 24 the column and code of the uniform record, 40 and 44 the
    // code and length of the compressed one. Column 9 lies outside the three columns, and column 0
    // repeats the first record's tile. With code 0 the stored length would have to be 65536, the
    // size of a raw tile.
    const std::vector<Case> cases = {
        {"cut short", cut},
        {"only half a count", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 2)},
        {"more records than bytes", with(0, 1000000)},
        {"unknown code", with(24, 7)},
        {"uniform tile off the grid", with(16, 9)},
        {"a tile named twice", with(16, 0)},
        {"compressed length past the end", with(44, 0x7FFFFFF0)},
        {"compressed block cut short", with(44, compressed - 64)},
        {"raw tile of the wrong length", with(40, 0)},
        {"block that decodes to another size", wrongSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTilePacker32 damaged;
        // Assign takes the bytes even when they are damaged; judging them is left to Check and
        // Unpack.
        ASSERT_TRUE(damaged.Assign(c.stream.data(), int32_t(c.stream.size())));
        CImageTile32 target;
        target.Resize(384, 128);
        target.Fill(0x01020304);
        EXPECT_FALSE(damaged.Check(384, 128));
        EXPECT_FALSE(damaged.Unpack(target));
        for (int col = 0; col < 3; ++col) {
            // Several of these streams begin with intact records, so the target must be untouched
            // even where the fault comes late.
            EXPECT_FALSE(target.HasTileImage(col, 0));
            EXPECT_EQ(target.GetPixel(col * 128 + 1, 1), 0x01020304u);
        }
    }
    // The same stream does not fit an image of another grid.
    EXPECT_FALSE(good.Check(256, 128));
    EXPECT_TRUE(good.Check(384, 128));
}

// A list of places packs each listed tile as a pack over an area would, in
// the list's order; the unpack writes those tiles and no other.
TEST(TilePacker, ListedTilesPackAsAnAreaDoesAndRestoreOnlyThemselves)
{
    CImageTile32 image;
    image.Resize(1100, 700);
    PaintNoise(image, 17);
    image.FillRect(0, 0, 256, 128, 0xFF00FF00); // two uniform tiles
    image.FillTile(2, 0, 0x80402010);           // a filled tile without pixels
    for (const int32_t method : {CTilePacker32::kMethodRaw, CTilePacker32::kMethodSnappy}) {
        SCOPED_TRACE(method);
        // Rows first over columns 1..4 and rows 0..2, as an area walks them.
        std::vector<IPOINT> rowsFirst;
        for (int row = 0; row <= 2; ++row)
            for (int col = 1; col <= 4; ++col)
                rowsFirst.emplace_back(col, row);
        CTilePacker32 byArea(method), byList(method);
        // Pixels 130 to 529 lie in columns 1 to 4 and pixels 5 to 304 in rows 0 to 2, the same
        // tiles as in the list.
        ASSERT_TRUE(byArea.Pack(image, NRECT(130, 5, 400, 300)));
        ASSERT_TRUE(byList.PackTiles(image, rowsFirst));
        EXPECT_EQ(Bytes(byArea), Bytes(byList));

        // Scattered places in any order, one of them off the grid.
        const std::vector<IPOINT> scattered = {IPOINT(8, 5), IPOINT(0, 0), IPOINT(20, 20), IPOINT(2, 0),
                                               IPOINT(3, 4)};
        CTilePacker32 packer(method);
        ASSERT_TRUE(packer.PackTiles(image, scattered));
        // The list comes back in the order given, including (20, 20), whose record is an empty
        // one.
        EXPECT_EQ(packer.Tiles(), scattered);
        CImageTile32 back;
        back.Resize(1100, 700);
        back.Fill(1);
        ASSERT_TRUE(packer.Unpack(back));
        for (int row = 0; row < image.TileCountY(); ++row)
            for (int col = 0; col < image.TileCountX(); ++col) {
                // The grid ends at column 8 and row 5, so (20, 20) matches nothing here and must
                // leave no trace in the image.
                const bool listed =
                    std::find(scattered.begin(), scattered.end(), IPOINT(col, row)) != scattered.end();
                // Samples pixels in steps, stopping at the image edge: the last column is 76
                // pixels wide and the last row 60 high.
                for (int y = row * 128; y < std::min(row * 128 + 128, 700); y += 9)
                    for (int x = col * 128; x < std::min(col * 128 + 128, 1100); x += 11)
                        ASSERT_EQ(back.GetPixel(x, y), listed ? image.GetPixel(x, y) : 1u)
                            << x << "," << y;
            }
    }
}

TEST(TilePacker, ATileListedTwiceOrAStreamThatDoesNotReadWholeGivesNoPlaces)
{
    CImageTile8 image;
    image.Resize(300, 300);
    PaintNoise(image, 2);
    CTilePacker8 packer;
    // The two equal places are not neighbours, so comparing each place with just the one before it
    // would miss them.
    EXPECT_FALSE(packer.PackTiles(image, {IPOINT(1, 1), IPOINT(0, 0), IPOINT(1, 1)}));
    EXPECT_FALSE(packer.IsPacked());
    EXPECT_TRUE(packer.Tiles().empty());

    ASSERT_TRUE(packer.PackTiles(image, {IPOINT(1, 1), IPOINT(0, 2)}));
    // Dropping 8 bytes damages the second record and leaves the first intact, yet Tiles() must
    // give no places rather than the one it could still read.
    std::vector<uint8_t> cut(packer.Data(), packer.Data() + packer.Length() - 8);
    CTilePacker8 damaged;
    ASSERT_TRUE(damaged.Assign(cut.data(), int32_t(cut.size())));
    EXPECT_TRUE(damaged.Tiles().empty());
    // Nothing listed is a pack of no records, not a failure.
    ASSERT_TRUE(packer.PackTiles(image, {}));
    EXPECT_EQ(packer.Length(), 4);
    // An empty result from Tiles() does not by itself mean failure: this pack succeeded, and its
    // 4-byte length tells it from a refused one.
    EXPECT_TRUE(packer.Tiles().empty());
}
