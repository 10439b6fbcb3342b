#pragma once

// A whole tiled source drawn scaled, mirrored and rotated about a centre:
// one texture-mapped quad (the free transform of floating content).

#include "image/Image32.h"
#include "image/ImageTile.h"
#include "image/TexMap.h"

namespace reru {

// The source's corners (-w/2, -h/2) .. (w/2, h/2) scaled by (sx, sy),
// rotated by angle (x cos a - y sin a, x sin a + y cos a) and moved to
// (cx, cy); u runs 0 .. w left to right (swapped when mirrored), v 0 .. h.
CTexMapPolygon FreeTransformPolygon(double w, double h, double cx, double cy, double angle, double sx, double sy,
                                    bool mirrored);

// The polygon mapper's result: 0 when nothing can be drawn (also for a
// centre, angle or scale that is not finite).
int TransformBlt(CImageTile32& target, double cx, double cy, double angle, double sx, double sy, bool mirrored,
                 const CImageTile32& source, const CTexMapInfo& info);
int TransformBlt(CImageTile8& target, double cx, double cy, double angle, double sx, double sy, bool mirrored,
                 const CImageTile8& source, const CTexMapInfo& info);
int TransformBlt(CImageTile1& target, double cx, double cy, double angle, double sx, double sy, bool mirrored,
                 const CImageTile1& source, const CTexMapInfo& info);
// Into a plain 32-bit image (the view's preview; see TexMapPolygon for how
// 8- and 1-bit samples are shown).
int TransformBlt(CImage32& target, double cx, double cy, double angle, double sx, double sy, bool mirrored,
                 const CImageTile32& source, const CTexMapInfo& info);
int TransformBlt(CImage32& target, double cx, double cy, double angle, double sx, double sy, bool mirrored,
                 const CImageTile8& source, const CTexMapInfo& info);
int TransformBlt(CImage32& target, double cx, double cy, double angle, double sx, double sy, bool mirrored,
                 const CImageTile1& source, const CTexMapInfo& info);

} // namespace reru
