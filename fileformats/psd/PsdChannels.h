#pragma once
// One channel of a rectangle of a layer's pixels, coded as a PSD channel: raw rows, or PackBits
// rows behind their 16-bit byte counts. Rows are coded in bands on the worker threads when
// multithreading is on; the bytes are those of a serial run.

#include <cstdint>
#include <vector>

#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

struct TPsdChannelSource {
    enum Kind {
        kConstant,   // every pixel `value`
        kBytes32,    // byte `byteIndex` (0 B, 1 G, 2 R, 3 A) of each 32-bit pixel
        kMatted32,   // colour byte `byteIndex` (0 B, 1 G, 2 R) matted on white by the alpha
        kValues8,    // the 8-bit values
        kInverted8,  // 255 - the 8-bit value (grey lightness of ink)
        kCoverage1,  // 255 where a 1-bit pixel is set, else 0
        kBits1,      // the 1-bit pixels packed 8 to a byte, first pixel in the top bit
    };
    Kind kind = kConstant;
    const CImageTile32* tiles32 = nullptr;
    const CImageTile8* tiles8 = nullptr;
    const CImageTile1* tiles1 = nullptr;
    int byteIndex = 0;
    uint8_t value = 0;
    // In the image's pixels; parts outside the image read 0.
    NRECT rect;
};

// Bytes of one coded row: the rectangle's width, or (width + 7) / 8 for packed bits.
int PsdRowBytes(const TPsdChannelSource& source);

// Row y of the channel (counted from the rectangle's top) into `row`, PsdRowBytes bytes; for
// reading a channel's samples back, as the layer mask is worked out from them.
void PsdChannelRow(const TPsdChannelSource& source, int y, std::vector<uint8_t>& row);

// The channel's rows into `data`: raw, or with `compress` PackBits rows, their 16-bit big-endian
// byte counts going to `counts` (height entries). False when memory runs out.
bool EncodePsdChannel(const TPsdChannelSource& source, bool compress, std::vector<uint16_t>& counts,
                      std::vector<uint8_t>& data);

} // namespace reru
