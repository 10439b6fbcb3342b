#pragma once

#include <cstdint>

#include "brush/TipMipmap.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/Mipmap.h"
#include "image/PixelFormats.h"

namespace reru {

// One brush tip prepared for drawing at any size: the picture and its ink mask, each with seven
// reduced copies, and work images the renderers colour the tip in.
class CStrokeMaterial {
public:
    CImage32 image;
    CMipmap<CImage32, 7, TBpp32> imageMips;
    CImage32 scratch32;
    CImage8 mask; // ink of every tip pixel, 0 none .. 255 full
    CTipMipmap8 maskMips;
    CImage8 scratch8;
    bool hasTransparency = false; // some pixel of image is not opaque

    CStrokeMaterial();
    CStrokeMaterial(const CStrokeMaterial&) = delete;
    CStrokeMaterial& operator=(const CStrokeMaterial&) = delete;

    // Takes a copy of the picture, derives the mask (the picture over white; ink = 255 - luma)
    // and builds both mipmaps. False when the pixels could not be allocated; the tip is then
    // smaller than the picture and must not be drawn with.
    bool SetImage(const CImage32& picture);
};

// The tips one brush draws from: up to 32 slots, slot 0 always filled (with an empty tip at
// first), and a turn counter for drawing them in order.
class CStrokeMaterialMulti {
public:
    static constexpr int kSlots = 32;

    CStrokeMaterialMulti();
    ~CStrokeMaterialMulti();
    CStrokeMaterialMulti(const CStrokeMaterialMulti&) = delete;
    CStrokeMaterialMulti& operator=(const CStrokeMaterialMulti&) = delete;

    // Filled slots.
    int Count() const;
    // Replaces slot i (0 .. 31) by a tip made from the picture; other i are ignored. False when
    // ignored or when the tip's pixels could not be allocated (the slot is then left as it was).
    bool SetMaterial(int i, const CImage32& picture);
    // Empties slots 1 .. 31.
    void ClearExceptFirst();
    CStrokeMaterial* First() const { return slots_[0]; }

    // Slot i (0 for an index outside the slots, slot 0 for an empty one) and its relative scale.
    CStrokeMaterial* Get(int i, double& scale) const;
    // Get (i modulo Count).
    CStrokeMaterial* GetByIndex(int i, double& scale) const;
    // Get (a random draw modulo Count).
    CStrokeMaterial* GetRandom(double& scale) const;
    // The next tip in turn; the turn counter runs on when tips are replaced.
    CStrokeMaterial* GetNext(double& scale);

    // The larger side of slot i over the largest larger side of all filled slots; 1 for an
    // empty slot or an index outside the slots.
    double RelativeScale(int i) const;

    int32_t NextIndex() const { return nextIndex_; }

private:
    CStrokeMaterial* slots_[kSlots] = {};
    int32_t nextIndex_ = 0;
};

} // namespace reru
