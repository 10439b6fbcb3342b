/*
 * Moves a layer to a smaller pixel format when a scan shows that its content fits: 32-bit to 1-bit
 * or 8-bit with one layer colour, and 8-bit to 1-bit. The scan runs before anything is changed, so
 * a refusal leaves the layer as it was. A conversion switches the kind, fills the new plane tile
 * by tile, empties the old one and then refreshes what is derived from the pixels.
 */
#include "document/MangaLayer.h"

#include <algorithm>
#include <cstring>

namespace reru {

namespace {

constexpr int kTile = 128;
// 128 one-bit pixels take 16 bytes.
constexpr int kRowBytes = kTile / 8;

// The part of tile (c, r) inside the image.
int TileSpan(int size, int index) { return std::min(kTile, size - index * kTile); }

// The flags of the one-colour scan of a 32-bit plane. Only values with alpha
// take part; the first is the reference.
struct TColourScan {
    bool found = false;
    bool oneColour = true;
    bool oneOpaqueColour = true;
    uint32_t reference = 0;

    // False once neither kind of reduction is possible.
    bool Visit(uint32_t v)
    {
        if ((v >> 24) == 0)
            return true;
        if (!found) {
            found = true;
            reference = v;
        }
        // All 32 bits are compared, so 0xFFFF0000 beside 0x80FF0000 counts as two colours and ends
        // the scan.
        if (v != reference)
            oneColour = oneOpaqueColour = false;
        // A single translucent value, such as 0x80FF0000 throughout, rules out 1 bit but still
        // allows 8 bits.
        if ((v >> 24) != 255)
            oneOpaqueColour = false;
        return oneColour || oneOpaqueColour;
    }
};

bool ScanColours(const CImageTile32& plane, TColourScan& scan)
{
    for (int r = 0; r < plane.TileCountY(); ++r)
        for (int c = 0; c < plane.TileCountX(); ++c) {
            uint32_t fill = 0;
            const CImage32* tile = plane.GetTileOrFill(c, r, fill);
            // A missing tile is one uniform value, so a single visit stands for all its pixels.
            if (!tile) {
                if (!scan.Visit(fill))
                    return false;
                continue;
            }
            // With a width of 300 the third tile column has 300 - 256 = 44 pixels inside the
            // image; what lies beyond must not influence the result.
            const int w = TileSpan(plane.Width(), c), h = TileSpan(plane.Height(), r);
            for (int y = 0; y < h; ++y) {
                const uint32_t* p = tile->PixelAtUnchecked(0, y);
                for (int x = 0; x < w; ++x)
                    if (!scan.Visit(p[x]))
                        return false;
            }
        }
    return true;
}

// Every value of the 8-bit plane inside the image is 0 or 255.
bool IsTwoLevel(const CImageTile8& plane)
{
    for (int r = 0; r < plane.TileCountY(); ++r)
        for (int c = 0; c < plane.TileCountX(); ++c) {
            uint8_t fill = 0;
            const CImage8* tile = plane.GetTileOrFill(c, r, fill);
            if (!tile) {
                if (fill != 0 && fill != 255)
                    return false;
                continue;
            }
            const int w = TileSpan(plane.Width(), c), h = TileSpan(plane.Height(), r);
            for (int y = 0; y < h; ++y) {
                const uint8_t* p = tile->PixelAtUnchecked(0, y);
                if (!std::all_of(p, p + w, [](uint8_t v) { return v == 0 || v == 255; }))
                    return false;
            }
        }
    return true;
}

// Writes the bits of a 1-bit tile from a test per pixel; the tile is created
// only when some bit is set.
template <class TTest>
void PutBits(CImageTile1& target, int c, int r, TTest isSet)
{
    uint8_t bits[kTile * kRowBytes] = {};
    bool any = false;
    for (int y = 0; y < kTile; ++y)
        for (int x = 0; x < kTile; ++x)
            if (isSet(x, y)) {
                // The lowest bit is the leftmost pixel: x = 10 sets bit 2 of byte 1 in its row.
                bits[y * kRowBytes + x / 8] = uint8_t(bits[y * kRowBytes + x / 8] | (1u << (x & 7)));
                any = true;
            }
    if (!any)
        return;
    CImage1* tile = target.AllocTile(c, r);
    if (!tile)
        return;
    // Copied row by row, since the tile's stride need not equal the 16 bytes of the local buffer.
    for (int y = 0; y < kTile; ++y)
        std::memcpy(tile->Pixels() + y * tile->Stride(), bits + y * kRowBytes, kRowBytes);
}

} // namespace

// Takes one step per call: a 32-bit layer that becomes 8-bit is not tested for 1 bit in the same
// call.
bool CMangaLayer::ReduceKind()
{
    switch (kind_) {
    case k32bpp:
        return ReduceKind32();
    case k8bpp:
        return ReduceKind8();
    default:
        return false;
    }
}

bool CMangaLayer::ReduceKind32()
{
    TColourScan scan;
    if (!ScanColours(tiles32_, scan))
        return false;
    // Tested first, because one opaque colour also satisfies oneColour and would otherwise end up
    // as 8-bit. A plane with no visible pixel takes this branch too, as neither flag was ever
    // lowered.
    if (scan.oneOpaqueColour) {
        kind_ = k1bpp;
        tiles1_.Resize(tiles32_.Width(), tiles32_.Height());
        for (int r = 0; r < tiles32_.TileCountY(); ++r)
            for (int c = 0; c < tiles32_.TileCountX(); ++c) {
                uint32_t fill = 0;
                const CImage32* tile = tiles32_.GetTileOrFill(c, r, fill);
                // After this scan each alpha inside the image is 0 or 255, so the fill's test for
                // non-zero agrees with the pixels' test for 255.
                if (tile)
                    PutBits(tiles1_, c, r, [tile](int x, int y) { return (*tile->PixelAtUnchecked(x, y) >> 24) == 255; });
                else
                    tiles1_.FillTile(c, r, (fill >> 24) != 0 ? 1 : 0);
                // Freed as it goes, so the two planes are never both whole.
                tiles32_.DeleteTile(c, r);
            }
        mip1_.Resize();
    } else {
        // The 8-bit plane receives only the alpha; the shared colour moves to the layer's settings
        // below.
        kind_ = k8bpp;
        tiles8_.Resize(tiles32_.Width(), tiles32_.Height());
        for (int r = 0; r < tiles32_.TileCountY(); ++r)
            for (int c = 0; c < tiles32_.TileCountX(); ++c) {
                uint32_t fill = 0;
                const CImage32* tile = tiles32_.GetTileOrFill(c, r, fill);
                if (!tile) {
                    tiles8_.FillTile(c, r, uint8_t(fill >> 24));
                    continue;
                }
                CImage8* out = tiles8_.AllocTile(c, r);
                if (!out)
                    continue;
                for (int y = 0; y < kTile; ++y) {
                    const uint32_t* p = tile->PixelAtUnchecked(0, y);
                    uint8_t* o = out->PixelAtUnchecked(0, y);
                    for (int x = 0; x < kTile; ++x)
                        o[x] = uint8_t(p[x] >> 24);
                }
            }
        mip8_.Resize();
    }
    // The alpha now lives in the plane, so the colour is made opaque: 0x80FF0000 becomes plane
    // value 0x80 and colour 0xFFFF0000. With nothing visible the colour is opaque black.
    prop_.color = scan.found ? (scan.reference | 0xFF000000u) : 0xFF000000u;
    // The 32-bit pixels go before the refresh, so that no edge effect is
    // built from pixels the layer no longer shows.
    tiles32_.Clear();
    FinishReduction();
    return true;
}

// The layer colour stays untouched, because 1-bit and 8-bit layers are both drawn in it: 255
// becomes a set bit and 0 a clear one.
bool CMangaLayer::ReduceKind8()
{
    if (!IsTwoLevel(tiles8_))
        return false;
    kind_ = k1bpp;
    tiles1_.Resize(tiles8_.Width(), tiles8_.Height());
    for (int r = 0; r < tiles8_.TileCountY(); ++r)
        for (int c = 0; c < tiles8_.TileCountX(); ++c) {
            uint8_t fill = 0;
            const CImage8* tile = tiles8_.GetTileOrFill(c, r, fill);
            if (tile)
                PutBits(tiles1_, c, r, [tile](int x, int y) { return *tile->PixelAtUnchecked(x, y) == 255; });
            else
                tiles1_.FillTile(c, r, fill == 255 ? 1 : 0);
        }
    mip1_.Resize();
    tiles8_.Clear();
    FinishReduction();
    return true;
}

// Needs the new kind and a filled plane, since both the thumbnail size and the refresh go by the
// kind. The thumbnails are sized before Update redraws them.
void CMangaLayer::FinishReduction()
{
    ResizeThumbnails();
    Update();
    UpdateHistogram();
}

} // namespace reru
