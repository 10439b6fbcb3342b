#pragma once

// The user's choices for PSD exchange, carried from the windows that ask for
// them to the PSD writer and reader. Plain records: each field's effect lies
// in the code that reads it.

#include <cstdint>

namespace reru {

struct TPSDSaveOption {
    // Channel data packed with PackBits run lengths instead of raw rows.
    bool compress = true;
    // 1- and 8-bit layers written in opaque white or black, by the grey level
    // of their layer colour, instead of the colour itself.
    bool forceBlackWhite = false;
    // 8-bit layers with a halftone screen written from their values, not
    // from their screened dots.
    bool ignoreHalftone = false;
    // A document written as one flat 32-bit image gets no transparency
    // channel.
    bool noAlpha = false;
};

struct TPSDLoadOption {
    // Bits of `warnings`, for 8-bit CMYK files only.
    static constexpr uint32_t kNoEmbeddedProfile = 1;
    static constexpr uint32_t kNoDisplayProfile = 2;

    // Every layer reduced to the smallest kind that holds its pixels exactly.
    bool reduceKinds = false;
    // Every layer becomes black ink as opaque as its pixels are dark.
    bool ignoreColor = false;
    // Colour-management problems for the caller to report; the reader only
    // sets bits, so it starts cleared.
    uint32_t warnings = 0;
    // A file refused for image data in a compression the reader does not
    // know: its code, for the refusal to name; -1 when that was not why.
    int32_t unknownCompression = -1;
    // A file refused for samples of more bits than the reader reads (16 or
    // 32 per channel): that depth, for the refusal to name; -1 when that was
    // not why.
    int32_t unreadableDepth = -1;
};

} // namespace reru
