#pragma once

// Texture mapping of the roller brush: a strip of tip frames laid along the quadrilateral
// between two stroke points.

#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"
#include "image/TexMap.h"

namespace reru {

// Fills the polygon (its vertices carry destination x, y and source u, v) row by row at the
// rows' centre lines, sampling the source by the record's mode (0 nearest, 1 bilinear at the
// texel centres, 2 bicubic), repeating it with wrap; each sample is blended source-over into
// the destination at the record's opacity. Rows whose u or v changes by more than 1000 per pixel
// are left out. False for fewer than 3 vertices.
bool TexMapQuad32(CImageTile32& dst, const CImage32& src, const CTexMapPolygon& polygon, const CTexMapInfo& info);
// The same onto an 8-bit coverage: 255 mixed in with the sample as the opacity (the record's
// opacity is not used).
bool TexMapQuad8(CImageTile8& dst, const CImage8& src, const CTexMapPolygon& polygon, const CTexMapInfo& info);

} // namespace reru
