#pragma once

// Turning a 32-bit layer grey, by luma (red, green and blue weighed 19595,
// 38469 and 7471 out of 65535, so white stays white) or by the plain mean of
// red, green and blue. Only
// visible pixels change, alpha stays, and a selection mixes the grey in by
// its value.

#include "filters/engine/FilterInfo.h"
#include "image/ImageTile.h"

namespace reru {

void FilterMonoY32(const CFilterInfo& info, CImageTile32& image);
void FilterMonoRGB32(const CFilterInfo& info, CImageTile32& image);

} // namespace reru
