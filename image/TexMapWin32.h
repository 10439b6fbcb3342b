#pragma once

// Scan-line texture mapping of a convex polygon onto a 32-bit image (a window
// image or a plain one): affine along each row, the texture position stepped
// in 16.16 fixed point, each sample blended source-over with the record's
// opacity.

#include "image/Image32.h"
#include "image/TexMap.h"

namespace reru {

// Rows cross the polygon just below their centre; sampling 0 nearest,
// 1 bilinear, 2 bicubic (filtered modes centre on texel centres). Rows whose
// texture moves more than 1000 texels per pixel are not drawn. False when the
// polygon has fewer than 3 vertices.
bool TexMapWin32(CImage32& target, const CImage32& texture, const CTexMapPolygon& polygon, const CTexMapInfo& info);

// The same with pixel coverage by pixel centres: crossings exactly at the
// row centre (a vertex on the line counts once), and with the record's wrap
// flag the nearest and bilinear samplers repeat the texture.
bool TexMap2Win32(CImage32& target, const CImage32& texture, const CTexMapPolygon& polygon, const CTexMapInfo& info);

} // namespace reru
