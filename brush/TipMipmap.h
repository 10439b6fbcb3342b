#pragma once

#include "image/Image8.h"

namespace reru {

// Seven reduced copies of a brush tip's ink mask. Unlike the image core's mipmaps, which average
// each 2 x 2 block, a tip level keeps the block's top-left pixel, so a reduced tip keeps full-ink
// pixels at full ink. Level k is ceil(size / 2^k) on each side, at least 1. The base belongs to
// the caller, who attaches again after it changes size.
class CTipMipmap8 {
public:
    static constexpr int kLevels = 7;

    CTipMipmap8() = default;
    CTipMipmap8(const CTipMipmap8&) = delete;
    CTipMipmap8& operator=(const CTipMipmap8&) = delete;

    // Remembers the base and sizes every level from it, cleared to 0. False when a level could
    // not get its pixels.
    bool Attach(CImage8* base);
    // Rebuilds every level from the one above; false without a base.
    bool UpdateAll();
    // 0 the base, 1 .. 7 the levels, null otherwise.
    CImage8* Level(int k);
    const CImage8* Level(int k) const;

    // Clears dst, then stores src's top-left pixel of every 2 x 2 block at half its position.
    static void Reduce(CImage8& dst, const CImage8& src);

private:
    CImage8* base_ = nullptr;
    CImage8 levels_[kLevels];
};

} // namespace reru
