#include "fileformats/native/LayerPixels.h"

#include "fileformats/native/RowStream.h"
#include "fileformats/native/TileStream.h"
#include "foundation/BitStream.h"

namespace reru {
namespace {

constexpr std::int32_t kRowStreamGrowth = 1 << 20;

template <class TTile>
bool WriteTileChunk(CPackerEncode& pack, std::string_view name, const TTile& image,
                    std::uint8_t compression,
                    bool (*write)(const TTile&, CFileSeek&, std::uint8_t)) {
  std::uint64_t header = 0;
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
  if (!write(image, rows) || rows.IsFailed()) return false;
  return pack.AddChunk(rows.GetBuffer(), static_cast<std::size_t>(rows.GetLength()), name,
                       kPackMethodZlib);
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
