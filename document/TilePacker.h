#pragma once

// One area of a tiled image packed into bytes, tile by tile, so that the undo
// history can keep many steps in memory. Tiles without pixels and tiles of one
// value cost a short code; the others are kept raw or compressed with snappy.
// The stream lives only in memory.
//
// Stream (32-bit little-endian integers, every record ending on a multiple of
// 4 bytes from the start): the record count, then per tile of the area, rows
// top to bottom and columns left to right: column, row, code, then
//   code 128 (empty)   nothing more;
//   code 255 (uniform) the value (4 bytes for 32 bits, 8 for 64, 1 for 8 and
//                      1 bit), zero padding;
//   code 0 (raw)       the length and the tile's pixel buffer, padding;
//   code 2 (snappy)    the length and the buffer compressed, padding.
//
// A pack classifies and compresses its tiles on the worker threads, then
// writes the records into place side by side, so the stream comes out the
// same whichever worker did what, and the same on one thread. A pack that
// cannot get the memory for its stream leaves the packer empty and says so;
// an unpack checks every record, length and compressed block before it
// writes a single tile, so a damaged stream restores nothing.

#include <cstdint>
#include <vector>

#include "document/PackBuffer.h"
#include "image/ImageTile.h"
#include "image/Rect.h"
#include "image/Vector2.h"

namespace reru {

template <class TTile>
class CTilePacker {
public:
    using Pixel = typename TTile::Pixel;
    // Bytes of one tile's pixel buffer: 65,536 (32 bits), 131,072 (64),
    // 16,384 (8), 2,048 (1).
    static constexpr int32_t kTileBytes = TTile::kSegmentBytes * TTile::kTileSize;
    // Bytes of a uniform tile's value.
    static constexpr int32_t kValueBytes = int32_t(sizeof(Pixel));

    static constexpr uint32_t kCodeRaw = 0;
    static constexpr uint32_t kCodeSnappy = 2;
    static constexpr uint32_t kCodeEmpty = 128;
    static constexpr uint32_t kCodeUniform = 255;

    static constexpr int32_t kMethodRaw = 0;
    static constexpr int32_t kMethodSnappy = 2;

    // Method 0 keeps non-uniform tiles raw, 2 compresses them.
    explicit CTilePacker(int32_t method = kMethodSnappy);
    ~CTilePacker();
    CTilePacker(const CTilePacker&) = delete;
    CTilePacker& operator=(const CTilePacker&) = delete;

    // Packs the tiles the area touches (null: the whole image), replacing
    // what was packed before. The area grows outward to whole tiles; an empty
    // area packs the count 0. False, and nothing packed, when the stream
    // cannot have the memory.
    bool Pack(const TTile& image, const NRECT* area = nullptr);
    bool Pack(const TTile& image, const NRECT& area) { return Pack(image, &area); }
    // Packs the listed tiles (x column, y row), in the order given; places
    // off the image's grid pack as empty. For an edit that knows which tiles
    // it may change, so that untouched tiles cost nothing. A place listed
    // twice is refused.
    bool PackTiles(const TTile& image, const std::vector<IPOINT>& tiles);
    // The places of the packed records in stream order; empty when nothing
    // is packed or the records do not read whole.
    std::vector<IPOINT> Tiles() const;

    // Writes the packed tiles back into an image of the size it was packed
    // from; tiles outside the area are not touched. False, with the image
    // untouched, when nothing is packed or a record does not fit the image or
    // does not decode. (Only a tile that cannot be allocated midway leaves
    // the tiles before it restored.)
    bool Unpack(TTile& image) const;
    // The stream is whole and would unpack into an image of that size.
    bool Check(int width, int height) const;

    bool IsPacked() const { return packed_; }
    int32_t GetMethod() const { return method_; }
    // Memory held: the allocated size of the stream.
    uint64_t GetSize() const { return uint64_t(stream_.Capacity()); }
    // The packed bytes; Length is what was written, never the capacity.
    const uint8_t* Data() const { return stream_.Data(); }
    int32_t Length() const { return length_; }
    // Forgets the stream.
    void Clear();
    // Takes a copy of packed bytes as its stream (damaged streams in tests);
    // false when the memory cannot be had.
    bool Assign(const uint8_t* bytes, int32_t length);

private:
    struct TRecord;
    struct TPlaces;
    bool Parse(int width, int height, TRecord* records, int32_t count) const;
    bool PackPlaces(const TTile& image, const TPlaces& places);

    bool packed_ = false;
    int32_t method_;
    CPackBuffer stream_;
    int32_t length_ = 0;
};

extern template class CTilePacker<CImageTile1>;
extern template class CTilePacker<CImageTile8>;
extern template class CTilePacker<CImageTile32>;
extern template class CTilePacker<CImageTile64>;

using CTilePacker1 = CTilePacker<CImageTile1>;
using CTilePacker8 = CTilePacker<CImageTile8>;
using CTilePacker32 = CTilePacker<CImageTile32>;
using CTilePacker64 = CTilePacker<CImageTile64>;

} // namespace reru
