#pragma once

// The selection mask applied to a plane, and the selected part of a plane
// lifted into a picture of its own, at each of the three depths. Copy, cut,
// merged copy and the mirror of a selected area share them so that they agree
// on what "selected" means at every depth.

#include <cstdint>

#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

// Through the mask placed at (dx, dy): with keep the plane keeps only the
// selected share of each pixel (alpha at 32 bits, value at 8, bits cleared
// below half selection at 1), without it the plane loses that share.
void ApplyMask(CImageTile32& plane, const CImageTile8& mask, int dx, int dy, bool keep);
void ApplyMask(CImageTile8& plane, const CImageTile8& mask, int dx, int dy, bool keep);
void ApplyMask(CImageTile1& plane, const CImageTile8& mask, int dx, int dy, bool keep);

// The picture onto the system clipboard; false when the clipboard refused it. Other programs
// see a 1- or 8-bit picture in its layer's colour (black ink by default), a screened 8-bit one
// as its dots (`screen`: the same part of the layer's screen).
bool ToClipboard(const CImageTile32& picture);
bool ToClipboard(const CImageTile8& picture, uint32_t colour = 0xFF000000u, const CImageTile1* screen = nullptr);
bool ToClipboard(const CImageTile1& picture, uint32_t colour = 0xFF000000u);

// The part of the plane (placed at (ox, oy) on the canvas) inside the mask's
// bounds b, with the mask applied; false when the picture cannot be made.
template <class TTile>
bool CopySelectedPart(const TTile& plane, int ox, int oy, const CImageTile8& mask, const NRECT& b, TTile& part)
{
    if (b.width <= 0 || b.height <= 0 || !part.Resize(b.width, b.height))
        return false;
    typename TTile::DrawRecord m;
    m.mode = 0;
    part.BltEx(m, ox - b.x, oy - b.y, plane);
    ApplyMask(part, mask, -b.x, -b.y, true);
    part.Compact();
    return true;
}

} // namespace reru
