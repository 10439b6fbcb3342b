#pragma once

// Hue rotation and saturation and value scaling in integer HSV, one work
// item per 128 x 128 tile on the parallel worker runner.

#include "filters/engine/FilterInfo.h"
#include "image/ImageTile.h"

namespace reru {

// hue: degrees added to every coloured pixel's hue (0 .. 360; other values
// are folded into that range); saturation and value: factors, 1.0 keeps,
// taken in thousandths and clamped to 0 .. 1000. Grey pixels keep their
// grey and only scale their value. Transparent pixels are left alone; with
// a selection the colour is mixed in by the selection value, alpha kept.
void FilterHSV32(const CFilterInfo& info, CImageTile32& image, double hue, double saturation, double value);

// The colour of one pixel after the filter (mask value 255); alpha kept.
uint32_t HSVPixel(uint32_t pixel, int hueTenths, int saturationThousandths, int valueThousandths);

} // namespace reru
