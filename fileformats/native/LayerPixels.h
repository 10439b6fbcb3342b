#pragma once
// A raster layer's pixel chunk in the pack. binType 2 (what every save writes) streams the tile
// stream of the layer's plane straight into the pack as a stored chunk; any other binType adds the
// row stream as one zlib chunk. Kind 2 (32-bit) and 5 (text, binType 2 only) write the 32-bit
// plane, kind 3 (64-bit) its plane converted to 32 bits (it is stored and read back as a 32-bit
// layer), kind 1 the 8-bit plane (a halftone screen kept in the 1-bit plane is derived, not
// stored), kind 0 the 1-bit plane; other kinds have no pixel chunk.

#include <string_view>

#include "document/MangaLayer.h"
#include "fileformats/native/TVRSaveOption.h"
#include "foundation/ChunkPack.h"

namespace reru {

constexpr int kBinTypeRows = 1;
constexpr int kBinTypeTiles = 2;

// True when the chunk was written and whenever nothing is to be written (pixels not asked for,
// an unmodified layer with modified-only saves, a kind without pixels, a text layer with the row
// stream). False when the chunk could not be produced; a streamed chunk's header is still
// completed then, so that the pack stays readable past it.
bool WriteLayerPixels(CPackerEncode& pack, int binType, std::string_view chunkName,
                      const CMangaLayer& layer, const CTVRSaveOption& options);

}  // namespace reru
