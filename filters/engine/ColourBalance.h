#pragma once

// Colour balance: mid-tones tinted toward the six hue corners, then each
// pixel's luma restored, so the tint moves hue and chroma but not
// brightness. One work item per 128 x 128 tile on the worker runner.

#include <cstdint>

#include "filters/engine/FilterInfo.h"
#include "image/ImageTile.h"

namespace reru {

// Strength of the tint toward each corner, 0 .. 255 (values outside are
// clamped).
struct TBalanceParam {
    int red = 0;
    int yellow = 0;
    int green = 0;
    int cyan = 0;
    int blue = 0;
    int magenta = 0;
};

// The pixel after the tint: pixels of lightness 0, 1, 254 and 255 come back
// unchanged; alpha is kept.
uint32_t BalancePixel(uint32_t pixel, const TBalanceParam& param);

// Transparent pixels are left alone. With a selection the balanced colour is
// mixed in by the selection value alone, whatever the pixel's alpha, and the
// alpha is kept.
void FilterBalance32(const CFilterInfo& info, CImageTile32& image, TBalanceParam param);

} // namespace reru
