#pragma once

// A plain two-colour linear gradient over a rectangle of a 32-bit image, for
// small pictures of the tool windows (samples, swatches), not for painting.

#include <cstdint>

#include "image/Image32.h"
#include "image/Rect.h"

namespace reru {

// Every pixel of the rectangle (clipped to the image) takes the colour at its
// position projected onto the line from (x0, y0) to (x1, y1): c0 at or before
// the first point, c1 at or past the second, each channel (alpha included)
// interpolated and truncated between them. Equal points fill with c0. False
// when nothing of the rectangle lies in the image.
bool FillLinearGradient(CImage32& image, const NRECT& rect, double x0, double y0, double x1, double y1,
                        uint32_t c0, uint32_t c1);

} // namespace reru
