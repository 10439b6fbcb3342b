#pragma once

// Edge smoothing of hard-edged region masks (0 outside, 255 inside), as the
// bucket fill and the magic wand leave them: along every horizontal and
// vertical step of the edge a linear ramp of partial values is painted into
// the unselected pixels next to the step, so the staircase reads as a
// slope. Selected pixels never lose value.

#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

// Ramp shapes over n pixels, i = 0 .. n - 1, c = n + 2, h = n / 2:
//   0 rising     (i + 1) x 255 / c
//   1 tent       i < h: ((i + 1) x 255 / c) x 2, else 255 - ((i - h + 1) x 255 / c) x 2
//   2 falling    255 - (i + 1) x 255 / c
//   3 valley     i < h: 255 - ((i + 1) x 255 / c) x 2, else ((i - h + 1) x 255 / c) x 2
// The opacity with which pixel i of a ramp is mixed toward 255.
int RampOpacity(int shape, int i, int n);

// Paints a ramp of n pixels along row y from x (down column x from y) into
// the work mask, each pixel mixed toward 255 by its opacity, then moves the
// referenced coordinate on by n.
void PaintRampRow(CImageTile8& work, int shape, int& x, int y, int n);
void PaintRampColumn(CImageTile8& work, int shape, int x, int& y, int n);

// The row pass and the column pass over the rectangle of the mask, painting
// their ramps into the work mask (of the mask's size).
void SmoothMaskRows(const NRECT& rect, const CImageTile8& mask, CImageTile8& work);
void SmoothMaskColumns(const NRECT& rect, const CImageTile8& mask, CImageTile8& work);

// Compacts the mask, runs both passes over the rectangle (normally the
// mask's tile bounds) into a work mask and ORs that into the mask. True
// when it ran (false only without memory for the work mask).
bool SmoothMaskEdges(CImageTile8& mask, const NRECT& rect);

} // namespace reru
