#pragma once

// Comic panel division. A panel is a frame object of a vector layer (a
// rectangular frame or a frame polyline) or a frame material of a raster
// layer (a frame rectangle or polygon). These commands divide one panel into
// a grid, split a rectangular frame at a point, or cut every panel a dragged
// line crosses into two, always leaving a gap between the new panels. Each
// records the whole current layer once before its first change and does
// nothing while the document is busy or the layer is hidden or locked.
//
// Gaps come from the preferences ("FrameMarginX", "FrameMarginY" and their
// unit) or from the division tool's own widths when the tool is told not to
// use the preferences; millimetres become pixels at the document's dpi.
// Refusals (no panel, rows or columns below 1, cells or parts smaller than a
// pixel, no room left in the object or material list) change nothing and
// record nothing.

namespace reru {

class IMangaInput;

// The first rectangular frame of the current vector layer, in list order,
// whose box holds canvas point (x, y); false (index -1) on any other layer.
bool FindFrameRectAt(IMangaInput* event, int x, int y, int& index);

// Splits the rectangular frame under (x, y) at that point with half a gap on
// each side: into a top and a bottom part (topBottom) or a left and a right
// part. "Div Frame". Refused when a part would be no wider than twice the
// frame's line width.
void SplitFrameAt(IMangaInput* event, int x, int y, bool topBottom);

// The panel division dialog: a vector layer divides the rectangular frame
// under (x, y) with the given gaps (unit 0 millimetres, 1 pixels); any other
// layer divides its selected frame-rectangle material with the tool's gaps.
void DivideFrame(IMangaInput* event, int x, int y, int rows, int columns, int gapX, int gapY, int unit);
// rows x columns cells of equal size (integer division; the rest stays at the
// right and bottom); cell (0, 0) is the frame itself. "Div Frame (Vector)".
void DivideFrameVector(IMangaInput* event, int x, int y, int rows, int columns, int gapX, int gapY, int unit);
void DivideFrameMaterial(IMangaInput* event, int rows, int columns);

// The division tool's drag from (px, py) to (rx, ry): every panel the line
// crosses exactly twice is cut in two along it. noGap (Ctrl held) makes the
// cut of frame objects without the gap. Panels made by the cut are not cut
// again. Nothing when both points are equal.
void CutFrameByDrag(IMangaInput* event, int px, int py, int rx, int ry, bool noGap);
// "Div Frame": the frame objects of a vector layer.
void CutFrameVector(IMangaInput* event, int px, int py, int rx, int ry, bool noGap);
// "Div Frame (Material)": the frame materials of any other layer.
void CutFrameMaterial(IMangaInput* event, int px, int py, int rx, int ry);

// Millimetres as whole pixels at dpi (truncated).
int FrameGapPixels(int dpi, int millimetres);

} // namespace reru
