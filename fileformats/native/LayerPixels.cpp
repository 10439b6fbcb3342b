/*
 * Turns one raster layer into its pixel chunk. The layer's kind picks the plane and binType picks
 * the layout, and both go to one of two templates. The tile path streams into the pack behind a
 * reserved header, while the row path builds its whole stream in memory and then hands it over as
 * one chunk. A 64-bit plane is first copied into a temporary 32-bit one and from there takes the
 * same path as a 32-bit layer.
 */
#include "fileformats/native/LayerPixels.h"

#include "fileformats/native/RowStream.h"
#include "fileformats/native/TileStream.h"
#include "foundation/BitStream.h"
#include "image/PixelValues.h"

namespace reru {
namespace {

constexpr std::int32_t kRowStreamGrowth = 1 << 20;

template <class TTile>
bool WriteTileChunk(CPackerEncode& pack, std::string_view name, const TTile& image,
                    std::uint8_t compression,
                    bool (*write)(const TTile&, CFileSeek&, std::uint8_t)) {
  std::uint64_t header = 0;
  // The chunk's size is known only after the tiles are compressed, so room for the header is
  // reserved first and the size is taken as the growth of the stream's byte count since start.
  CFileSeek& stream = pack.ReserveHeader(header);
  const std::uint64_t start = stream.GetByteCount();
  const bool written = write(image, stream, compression);
  const bool finished = pack.FinishChunk(header, stream.GetByteCount() - start, name);
  return written && finished;
}

template <class TTile>
bool WriteRowChunk(CPackerEncode& pack, std::string_view name, const TTile& image,
                   bool (*write)(const TTile&, CBitStream&)) {
  CBitStream rows(kRowStreamGrowth);
  // Nothing has reached the pack at this point, so a row stream that fails adds no chunk at all,
  // unlike a tile stream that fails halfway.
  if (!write(image, rows) || rows.IsFailed()) return false;
  return pack.AddChunk(rows.GetBuffer(), static_cast<std::size_t>(rows.GetLength()), name,
                       kPackMethodZlib);
}

// The 32-bit pixels of a 64-bit plane, tile by tile; flat tiles stay fill values.
bool Convert64To32Tiles(const CImageTile64& source, CImageTile32& target) {
  if (!target.Resize(source.Width(), source.Height())) return false;
  for (int row = 0; row < source.TileCountY(); ++row) {
    for (int col = 0; col < source.TileCountX(); ++col) {
      std::uint64_t fill = 0;
      const CImage64* tile = source.GetTileOrFill(col, row, fill);
      if (tile == nullptr) {
        // A flat tile costs one conversion instead of 128 x 128 = 16384. The value is split as for
        // single pixels below: low 32 bits first, high 32 bits second.
        target.FillTile(col, row, Convert64To32(static_cast<std::uint32_t>(fill),
                                                static_cast<std::uint32_t>(fill >> 32)));
        continue;
      }
      CImage32* out = target.AllocTile(col, row);
      if (out == nullptr) return false;
      for (int y = 0; y < tile->Height(); ++y) {
        for (int x = 0; x < tile->Width(); ++x) {
          const std::uint64_t p = *tile->PixelAtUnchecked(x, y);
          out->SetPixelUnchecked(
              x, y, Convert64To32(static_cast<std::uint32_t>(p), static_cast<std::uint32_t>(p >> 32)));
        }
      }
      // Pixels that differ in 64 bits can become equal in 32, so a tile that was not flat in the
      // source may be flat now and can go back to a fill value.
      target.CompactTile(col, row);
    }
  }
  return true;
}

}  // namespace

bool WriteLayerPixels(CPackerEncode& pack, int binType, std::string_view chunkName,
                      const CMangaLayer& layer, const CTVRSaveOption& options) {
  if (options.writePixels == 0 || (options.modifiedOnly != 0 && !layer.IsModified())) return true;
  const bool tiles = binType == kBinTypeTiles;
  switch (layer.Type()) {
    case CMangaLayer::k32bpp:
      return tiles ? WriteTileChunk(pack, chunkName, layer.GetTile32(), options.compression, WriteTiles32)
                   : WriteRowChunk(pack, chunkName, layer.GetTile32(), WriteRows32);
    case CMangaLayer::k64bpp: {
      CImageTile32 converted;
      // The const_cast only gets at the plane: the conversion takes it by const reference and
      // writes to the local copy, which lives until the chunk is written.
      if (!Convert64To32Tiles(const_cast<CMangaLayer&>(layer).GetTile64(), converted)) return false;
      return tiles ? WriteTileChunk(pack, chunkName, converted, options.compression, WriteTiles32)
                   : WriteRowChunk(pack, chunkName, converted, WriteRows32);
    }
    case CMangaLayer::kText:
      return !tiles ||
             WriteTileChunk(pack, chunkName, layer.GetTile32(), options.compression, WriteTiles32);
    case CMangaLayer::k8bpp:
      return tiles ? WriteTileChunk(pack, chunkName, layer.GetTile8(), options.compression, WriteTiles8)
                   : WriteRowChunk(pack, chunkName, layer.GetTile8(), WriteRows8);
    case CMangaLayer::k1bpp:
      return tiles ? WriteTileChunk(pack, chunkName, layer.GetTile1(), options.compression, WriteTiles1)
                   : WriteRowChunk(pack, chunkName, layer.GetTile1(), WriteRows1);
    default:
      return true;
  }
}

}  // namespace reru
