#pragma once

// One colour at one opacity laid over many opaque pixels (grid lines, flat
// line spans): the same bytes as BlendNormal, with the colour's share worked
// out once and the blue and red channels mixed in one multiply. Each 16-bit
// lane holds at most 255 x 255 before the division by 255, so no lane
// carries into the next.

#include <cstdint>

#include "image/BlendModes.h"

namespace reru {

class CNormalOverOpaque {
public:
    CNormalOverOpaque(uint32_t colour, uint8_t opacity)
    {
        const uint32_t sa = colour >> 24;
        if (opacity == 0 || sa == 0)
            return;
        if (sa == 255 && opacity == 255) {
            copy_ = true;
            colour_ = colour & 0x00FFFFFFu;
            return;
        }
        const uint32_t k = opacity == 255 ? sa : Div255(sa * opacity);
        if (k == 0)
            return;
        keep_ = 255 - k;
        rb_ = (colour & 0x00FF00FFu) * k;
        g_ = ((colour >> 8) & 255) * k;
        active_ = true;
    }

    // Nothing changes under it.
    bool Idle() const { return !active_ && !copy_; }

    // p over an opaque destination (alpha 255, which stays).
    uint32_t Over(uint32_t p) const
    {
        if (copy_)
            return (p & 0xFF000000u) | colour_;
        if (!active_)
            return p;
        return Mix(p, keep_, rb_, g_);
    }

    // Over() for each of the n pixels from d on, whatever their alpha (which
    // stays): blocks of pixels at once where the processor has vectors.
    void OverRun(uint32_t* d, int n) const;

    // The mix of Over() for one pixel (T uint32_t) or a block of them (T a
    // vector of uint32_t lanes): one formula, so blocks and single pixels
    // agree to the bit. Always inlined, as every function that takes or
    // returns a block must be (VectorBlocks.h): the AVX2 clone of the run
    // passes a block in a register, the baseline in memory.
    template <class T>
    static inline __attribute__((always_inline)) T Mix(T p, uint32_t keep, uint32_t rb, uint32_t g)
    {
        const T nrb = Div255Lanes<T>((p & 0x00FF00FFu) * keep + rb);
        const T ng = Div255Lanes<T>(((p >> 8) & 255u) * keep + g);
        return (p & 0xFF000000u) | nrb | (ng << 8);
    }

private:
    // Div255 of each 16-bit lane, the quotients in the lanes' low bytes.
    template <class T>
    static inline __attribute__((always_inline)) T Div255Lanes(T x)
    {
        const T t = x + 0x00010001u;
        return ((t + ((t >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    }

    uint32_t colour_ = 0;
    uint32_t keep_ = 0;
    uint32_t rb_ = 0;
    uint32_t g_ = 0;
    bool active_ = false;
    bool copy_ = false;
};

} // namespace reru
