#pragma once

#include "image/ImageBase.h"
#include "image/Rect.h"

namespace reru {

// Copy of a width x height block from (sx, sy) of one image to (dx, dy) of
// another.
struct TBltClip {
    int32_t sx = 0, sy = 0;
    int32_t width = 0, height = 0;
    int32_t dx = 0, dy = 0;
};

// Stretch of a source area onto a destination area. The caller fills the
// first eight fields; clipping fills the steps (source pixels per
// destination pixel).
struct TStretchClip {
    double sx = 0, sy = 0, sw = 0, sh = 0;
    double dx = 0, dy = 0, dw = 0, dh = 0;
    double stepX = 0, stepY = 0;
};

// The clippers change the record in place and return false when nothing
// remains; the record may then be partly changed.
bool ClipRect(int width, int height, NRECT& r);
// A negative width is added to x and made positive, likewise a negative
// height to y; the rectangle is then clipped to the image. False when nothing
// is left, with the normalised, unclipped rectangle in the outputs.
bool NormalizeClipRect(int width, int height, int& x, int& y, int& w, int& h);
bool ClipBlt(int srcWidth, int srcHeight, int dstWidth, int dstHeight, TBltClip& c);
bool ClipStretch(int srcWidth, int srcHeight, int dstWidth, int dstHeight, TStretchClip& c);
// Orders the ends so that the major coordinate grows and clips only that
// coordinate; the line drawers test the minor one per pixel.
bool ClipLine(double& x0, double& y0, double& x1, double& y1, const NRECT& r, bool& swapped, bool& xMajor);
// True when the rectangle overlaps the image.
bool IsRectInImage(const CImageBase& image, int x, int y, int width, int height);
// The rectangle (0, 0, width, height) of an image.
inline NRECT GetImageRect(const CImageBase& image) { return NRECT(0, 0, image.Width(), image.Height()); }

} // namespace reru
