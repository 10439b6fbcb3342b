#pragma once

// The gradient map: every pixel's colour replaced by the ramp entry of its
// grey level. One work item per 128 x 128 tile on the worker runner.

#include <cstdint>

#include "filters/engine/FilterInfo.h"
#include "filters/engine/GradMapMaker.h"
#include "image/ImageTile.h"

namespace reru {

// A pixel of grey level L (luma, 0 .. 255) reads ramp entry L x 255, so white
// reads entry 65025. Its colour becomes the entry's, its alpha its own alpha
// times the entry's / 255. Transparent pixels are left alone. With a
// selection colour and alpha are both mixed in by the selection value.
// Nothing changes when the ramp cannot be allocated.
void FilterGradmap32(const CFilterInfo& info, CImageTile32& image, const CGradMapMaker32& gradient,
                     uint32_t foreground, uint32_t background);

// One pixel through a ramp of 65536 entries (mask value 255).
uint32_t GradmapPixel(uint32_t pixel, const uint32_t* ramp);

} // namespace reru
