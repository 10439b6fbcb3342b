#pragma once

// The region finders behind the bucket fill and the magic wand: scanline
// flood fills that write a value into an 8-bit mask for every pixel
// 4-connected to a seed whose reference colour or value matches the seed's
// within a tolerance, over the document's merged picture or a 32-, 8- or
// 1-bit tiled image; the difference tests they use; and barrier masks, 255
// wherever the reference differs from the seed's value.
//
// Masks have the reference's size (a fill refuses any other) and come empty;
// 0 is outside the region. A fill returns true when the seed lay inside the
// reference and the fill ran to its end. The fills read the reference a
// tile at a time as the region reaches it (SpanFill.h); the …Plain forms
// walk it pixel by pixel over a seed list that only grows, the reference
// the others must match byte for byte, kept for the tests and benchmarks.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "image/ColorDiffers.h"
#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

class CMangaEngine;

// --- Difference tests: true when the candidate is not part of the region -----------

// ColorDiffers (image/ColorDiffers.h) is the test for colours.
// Values: equal never differ; otherwise they differ by more than the
// tolerance (tolerance 0: any difference).
inline bool ValueDiffers8(uint8_t candidate, uint8_t seed, int tolerance)
{
    if (candidate == seed)
        return false;
    const int d = candidate > seed ? candidate - seed : seed - candidate;
    return d > tolerance;
}
inline bool ValueDiffers1(uint8_t candidate, uint8_t seed) { return (candidate & 1) != (seed & 1); }

// --- Row cache over a tiled image ----------------------------------------------------

// Plain rows of a tiled image made on first use, 64 rows at a time, so that
// a fill reads plain memory. A row that cannot be allocated reads as a row of
// zeros. Null outside the image.
template <class TTile>
class CBucketFastWrapper {
public:
    using Pixel = typename TTile::Pixel;
    static constexpr int kBlockRows = 64;

    explicit CBucketFastWrapper(const TTile& image);
    ~CBucketFastWrapper();
    CBucketFastWrapper(const CBucketFastWrapper&) = delete;
    CBucketFastWrapper& operator=(const CBucketFastWrapper&) = delete;

    const TTile& Image() const { return *image_; }
    int Width() const { return image_->Width(); }
    int Height() const { return rowCount_; }
    const Pixel* Row(int y);
    // Frees every cached row; later requests read the image again.
    void ReleaseRows();

private:
    const TTile* image_;
    int32_t rowCount_;
    std::unique_ptr<Pixel*[]> rows_;
    std::unique_ptr<bool[]> loaded_;
    Pixel* zeroRow_;
};

extern template class CBucketFastWrapper<CImageTile8>;

// --- Flood fills ------------------------------------------------------------------------

// What a fill reports besides its result.
struct TFloodFillStats {
    // The largest number of seeds that waited at once (the plain forms: the
    // length of their list).
    size_t seeds = 0;
};

// The merged picture of the document (transparent background), rendered a
// tile at a time where the region reaches (the plain form: 64 rows at a
// time on first use); with `withSelection` selected pixels read
// with their colours pushed across the middle, so the region stops at the
// selection's edge (false without a selection object; with an empty
// selection the colours read as they are). `limit` > 0 gives up, returning
// false, once the bounding box of the filled spans reaches that many pixels.
// The plain form drops the engine's merged rows before and after; the
// other keeps no picture.
bool FloodFillMerged(CMangaEngine* engine, CImageTile8& mask, int x, int y, uint8_t value, int tolerance,
                     bool withSelection, const NRECT* clip, int64_t limit, TFloodFillStats* stats = nullptr);
bool FloodFill32(const CImageTile32& reference, CImageTile8& mask, int x, int y, uint8_t value, int tolerance,
                 const NRECT* clip, TFloodFillStats* stats = nullptr);
bool FloodFill8(const CImageTile8& reference, CImageTile8& mask, int x, int y, uint8_t value, int tolerance,
                const NRECT* clip, TFloodFillStats* stats = nullptr);
// A 1-bit reference matches only the seed's bit, whatever the tolerance.
bool FloodFill1(const CImageTile1& reference, CImageTile8& mask, int x, int y, uint8_t value, int tolerance,
                const NRECT* clip, TFloodFillStats* stats = nullptr);
// An 8-bit image read through its row cache; the caller frees the rows.
bool FloodFillWrapped8(CBucketFastWrapper<CImageTile8>& wrapper, CImageTile8& mask, int x, int y, uint8_t value,
                       int tolerance, const NRECT* clip, int64_t limit, TFloodFillStats* stats = nullptr);

// The plain forms of the same fills.
bool FloodFillMergedPlain(CMangaEngine* engine, CImageTile8& mask, int x, int y, uint8_t value, int tolerance,
                          bool withSelection, const NRECT* clip, int64_t limit, TFloodFillStats* stats = nullptr);
bool FloodFillPlain32(const CImageTile32& reference, CImageTile8& mask, int x, int y, uint8_t value, int tolerance,
                      const NRECT* clip, TFloodFillStats* stats = nullptr);
bool FloodFillPlain8(const CImageTile8& reference, CImageTile8& mask, int x, int y, uint8_t value, int tolerance,
                     const NRECT* clip, TFloodFillStats* stats = nullptr);
bool FloodFillPlain1(const CImageTile1& reference, CImageTile8& mask, int x, int y, uint8_t value, int tolerance,
                     const NRECT* clip, TFloodFillStats* stats = nullptr);

// --- Barrier masks ------------------------------------------------------------------------

// The mask becomes the reference's size with 255 wherever the reference
// differs from its own value at (x, y) (0 outside the image), else 0. Tiles
// of the reference held as one value give uniform mask tiles. False when the
// mask cannot take the size.
bool MakeBarrier32(CImageTile8& mask, const CImageTile32& reference, int x, int y, int tolerance);
bool MakeBarrier8(CImageTile8& mask, const CImageTile8& reference, int x, int y, int tolerance);
bool MakeBarrier1(CImageTile8& mask, const CImageTile1& reference, int x, int y, int tolerance);

// The tolerance as the fills take it, 0 .. 255.
inline int ClampTolerance(int tolerance) { return tolerance < 0 ? 0 : tolerance > 255 ? 255 : tolerance; }

} // namespace reru
