/*
 * Checks which chunk WriteLayerPixels puts into a pack for a layer's kind, container type and save
 * options. A test builds a layer, writes it through the fixture into a pack in a temporary folder,
 * reads the chunk back by name and compares its bytes with a stream encoded straight from the
 * plane expected. Here binType 2 asks for tile streams and 1 for row streams. Write has to run
 * before Read, and each Write starts the pack anew, so Read sees the latest call.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <memory>

#include "fileformats/native/LayerPixels.h"
#include "fileformats/native/RowStream.h"
#include "image/PixelValues.h"
#include "tests/fileformats/native/NativeTestSupport.h"

namespace {

using reru::CMangaLayer;
using tvtest::Bytes;

// Whether the chunk was found is kept apart from its bytes, because a chunk can exist with none:
// the row chunk of an empty layer is found with a rawSize of 0.
struct Chunk {
  bool found = false;
  reru::TPackerHeader header{};
  Bytes data;
};

class LayerPixels : public ::testing::Test {
 protected:
  // Writes the layer's chunk between two small chunks into a fresh pack and reads the pack back.
  bool Write(const CMangaLayer& layer, int binType, const reru::CTVRSaveOption& options) {
    reru::CPackerEncode pack;
    EXPECT_TRUE(pack.Open(dir_.W("p.tvrbin")));
    const std::uint8_t mark = 7;
    pack.AddChunk(&mark, 1, "before", 0);
    const bool ok = reru::WriteLayerPixels(pack, binType, "layer3img", layer, options);
    // Reading this one-byte chunk back shows that the pack stays readable whether or not a layer
    // chunk was written before it.
    pack.AddChunk(&mark, 1, "after", 0);
    EXPECT_TRUE(pack.Close());
    return ok;
  }
  Chunk Read(const char* name) {
    Chunk c;
    reru::CPackerDecode pack;
    EXPECT_TRUE(pack.Open(dir_.W("p.tvrbin")));
    std::uint8_t* data = nullptr;
    c.found = pack.ReadChunk(name, c.header, data);
    if (data != nullptr) c.data.assign(data, data + c.header.rawSize);
    // The buffer from ReadChunk belongs to the caller, so its bytes are copied before it is
    // released. Freeing the null left when nothing was handed over does nothing.
    std::free(data);
    return c;
  }

  tvtest::TempFolder dir_;
};

template <class TTile>
Bytes RowsOf(const TTile& image) {
  // GetLength, not the size asked for here, marks the end of the written bytes.
  reru::CBitStream bits(1 << 20);
  if constexpr (tvtest::kBitsOf<TTile> == 32) reru::WriteRows32(image, bits);
  else if constexpr (tvtest::kBitsOf<TTile> == 8) reru::WriteRows8(image, bits);
  else reru::WriteRows1(image, bits);
  return Bytes(bits.GetBuffer(), bits.GetBuffer() + bits.GetLength());
}

// A layer of the kind, 300 x 200, with painted pixels in its kind's plane and different ones in
// the other planes, so that a chunk of the wrong plane shows.
std::unique_ptr<CMangaLayer> MakeLayer(int kind) {
  auto layer = std::make_unique<CMangaLayer>();
  layer->SetType(kind);
  layer->ResizePlanes(300, 200);
  // The seed differs from plane to plane, so the planes hold different patterns even where their
  // rectangles overlap.
  tvtest::Paint(layer->GetTile32(), 0, 0, 200, 150, kind + 1);
  tvtest::Paint(layer->GetTile8(), 100, 20, 200, 150, kind + 2);
  tvtest::Paint(layer->GetTile1(), 50, 60, 250, 140, kind + 3);
  for (int y = 10; y < 190; ++y) {
    for (int x = 20; x < 160; ++x) {
      // x lands in the high byte of one 16-bit channel and y in that of another, so both survive
      // the conversion to 8 bits a channel.
      layer->GetTile64().SetPixel(x, y, 0xFF00000000000000ull | std::uint64_t(x) << 40 | std::uint64_t(y) << 8);
    }
  }
  return layer;
}

TEST_F(LayerPixels, EachKindWritesItsPlaneAsTileOrRowStream) {
  struct Case {
    int kind;
    int binType;
    bool chunk;
  };
  // Text gets a tile chunk from its 32-bit plane but no row chunk, and vectors and folders get no
  // tile chunk. The write still returns true for these, since having no pixels to store is not a
  // failure.
  const Case cases[] = {
      {CMangaLayer::k32bpp, 2, true},  {CMangaLayer::k32bpp, 1, true},   {CMangaLayer::k8bpp, 2, true},
      {CMangaLayer::k8bpp, 1, true},   {CMangaLayer::k1bpp, 2, true},    {CMangaLayer::k1bpp, 1, true},
      {CMangaLayer::kText, 2, true},   {CMangaLayer::kText, 1, false},   {CMangaLayer::kVector, 2, false},
      {CMangaLayer::kFolder, 2, false}, {CMangaLayer::k64bpp, 2, true},
      {CMangaLayer::k64bpp, 1, true},
  };
  reru::CTVRSaveOption options;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " binType " << c.binType);
    auto layer = MakeLayer(c.kind);
    ASSERT_TRUE(Write(*layer, c.binType, options));
    const Chunk chunk = Read("layer3img");
    ASSERT_EQ(chunk.found, c.chunk);
    EXPECT_EQ(Read("after").data, Bytes{7});
    if (!c.chunk) continue;
    Bytes expected;
    if (c.kind == CMangaLayer::k64bpp) {
      // Stored as the 32-bit pixels it converts to.
      reru::CImageTile32 converted;
      converted.Resize(300, 200);
      for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 300; ++x) {
          const std::uint64_t p = layer->GetTile64().GetPixel(x, y);
          converted.SetPixel(x, y, reru::Convert64To32(std::uint32_t(p), std::uint32_t(p >> 32)));
        }
      }
      // Setting every pixel may allocate tiles that hold only 0, and an allocated tile gets a
      // record in a tile stream even then, so the image is compacted before the expected bytes are
      // made.
      converted.Compact();
      // At (30, 40) the 64-bit pixel is 0xFF001E0000002800; the high bytes of its four channels
      // are FF, 1E, 00 and 28.
      EXPECT_EQ(converted.GetPixel(30, 40), 0xFF1E0028u);
      expected = c.binType == 2 ? tvtest::TileStreamOf(converted, 1) : RowsOf(converted);
    } else if (c.kind == CMangaLayer::k32bpp || c.kind == CMangaLayer::kText) {
      expected = c.binType == 2 ? tvtest::TileStreamOf(layer->GetTile32(), 1) : RowsOf(layer->GetTile32());
    } else if (c.kind == CMangaLayer::k8bpp) {
      expected = c.binType == 2 ? tvtest::TileStreamOf(layer->GetTile8(), 1) : RowsOf(layer->GetTile8());
    } else {
      expected = c.binType == 2 ? tvtest::TileStreamOf(layer->GetTile1(), 1) : RowsOf(layer->GetTile1());
    }
    // The method in the chunk header follows the container type: 0 with a tile stream, 1 with a
    // row stream.
    EXPECT_EQ(chunk.header.method, c.binType == 2 ? 0u : 1u);
    EXPECT_EQ(chunk.data, expected);
  }
}

TEST_F(LayerPixels, OptionsDecideWhetherAndHowPixelsAreWritten) {
  auto layer = MakeLayer(CMangaLayer::k8bpp);
  reru::CTVRSaveOption none;
  none.writePixels = 0;
  // Leaving pixels out by option counts as success; the chunk is simply absent.
  ASSERT_TRUE(Write(*layer, 2, none));
  EXPECT_FALSE(Read("layer3img").found);

  reru::CTVRSaveOption modifiedOnly;
  modifiedOnly.modifiedOnly = 1;
  // The flag is set both ways on one unchanged layer, so it alone accounts for the chunk being
  // absent and then present.
  layer->SetModifiedFlag(false);
  ASSERT_TRUE(Write(*layer, 2, modifiedOnly));
  EXPECT_FALSE(Read("layer3img").found);
  layer->SetModifiedFlag(true);
  ASSERT_TRUE(Write(*layer, 2, modifiedOnly));
  EXPECT_TRUE(Read("layer3img").found);

  reru::CTVRSaveOption snappy;
  // A compression of 0 selects snappy, which shows in the method of each tile record.
  snappy.compression = 0;
  ASSERT_TRUE(Write(*layer, 2, snappy));
  const Chunk chunk = Read("layer3img");
  const auto records = tvtest::ParseTileStream(chunk.data);
  ASSERT_FALSE(records.empty());
  for (const auto& r : records) EXPECT_EQ(r.method, reru::kTileMethodSnappy);

  // What was written reads back into the same pixels, flat tiles as values.
  reru::CImageTile8 back;
  ASSERT_TRUE(back.Resize(300, 200));
  ASSERT_TRUE(reru::ReadTiles8(back, chunk.data.data(), chunk.data.size()));
  tvtest::ExpectSameImage(layer->GetTile8(), back, "8-bit layer");
}

TEST_F(LayerPixels, EmptyLayerWritesAFourByteChunkAndAnEmptyRowChunk) {
  CMangaLayer layer;
  layer.ResizePlanes(300, 200);
  reru::CTVRSaveOption options;
  ASSERT_TRUE(Write(layer, 2, options));
  EXPECT_EQ(Read("layer3img").data, (Bytes{0, 0, 0, 0}));
  ASSERT_TRUE(Write(layer, 1, options));
  // Emptiness looks different in the two forms: a tile stream keeps its four-byte zero count,
  // while a row stream has no count and shrinks to nothing.
  const Chunk rows = Read("layer3img");
  EXPECT_TRUE(rows.found);
  EXPECT_EQ(rows.header.rawSize, 0u);
}

}  // namespace
