#pragma once

// Mirror (left to right) and flip (top to bottom) of the current layer
// without the floating transform, the commit of a live object rotation and
// the centering of objects, with the row and column helpers they use.
//
// A raster layer is mirrored inside the selection's bounds when a selection
// exists: a rectangle-like selection mirrors that rectangle as it is; a
// pixel mask mirrors only its selected pixels (half-selected ones are split)
// and the mask with them. A vector layer mirrors all its objects across the
// canvas, a folder every raster and vector member whole.

#include <cstdint>

#include "foundation/Progress.h"
#include "image/DrawMode.h"
#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

class IMangaInput;

// --- Rows, columns and selected areas ------------------------------------------------

// Reverse every row (MirrorRows) or every column (FlipColumns) of the
// rectangle, reporting one step per row or column.
void MirrorRows32(CImageTile32& image, const NRECT& rect, TProgressFunc progress);
void MirrorRows8(CImageTile8& image, const NRECT& rect, TProgressFunc progress);
void MirrorRows1(CImageTile1& image, const NRECT& rect, TProgressFunc progress);
void FlipColumns32(CImageTile32& image, const NRECT& rect, TProgressFunc progress);
void FlipColumns8(CImageTile8& image, const NRECT& rect, TProgressFunc progress);
void FlipColumns1(CImageTile1& image, const NRECT& rect, TProgressFunc progress);

// The whole image mirrored or flipped.
void MirrorTile32(CImageTile32& image, TProgressFunc progress);
void MirrorTile8(CImageTile8& image, TProgressFunc progress);
void MirrorTile1(CImageTile1& image, TProgressFunc progress);
void FlipTile32(CImageTile32& image, TProgressFunc progress);
void FlipTile8(CImageTile8& image, TProgressFunc progress);
void FlipTile1(CImageTile1& image, TProgressFunc progress);

// A 1-bit image (or a rectangle of it) onto another at (dx, dy) under the
// record's mode; false when nothing remains after clipping.
bool BltTile1To1(TDrawMode1& m, CImageTile1& dst, int dx, int dy, const CImageTile1& src);
bool BltTile1To1Rect(TDrawMode1& m, CImageTile1& dst, int dx, int dy, const CImageTile1& src, const NRECT& rect);

// Mirrors (leftRight) or flips the selected pixels of a layer plane inside
// the canvas rectangle: the canvas mask is placed at (dx, dy) on the plane
// (minus the layer offset). The selected share of each pixel is lifted off,
// turned within the rectangle and put back over what stays.
void MirrorSelectedArea32(CImageTile32& layer, const CImageTile8& mask, const NRECT& rect, int dx, int dy,
                          bool leftRight);
void MirrorSelectedArea8(CImageTile8& layer, const CImageTile8& mask, const NRECT& rect, int dx, int dy,
                         bool leftRight);
void MirrorSelectedArea1(CImageTile1& layer, const CImageTile8& mask, const NRECT& rect, int dx, int dy,
                         bool leftRight);

// --- Commands -------------------------------------------------------------------------------

// "Layer Mirror" / "Folder Mirror" and "Layer Upside Down" / "Folder Upside
// Down": 0xA20 for a folder, 0x121 otherwise (a text or 64-bit layer is left
// as it is), 0 for a hidden or locked layer.
uint32_t MirrorLayer(IMangaInput* event);
uint32_t FlipLayer(IMangaInput* event);
// A 1-, 8- or 32-bit or vector layer, or a folder while nothing is selected.
bool CanMirrorLayer(IMangaInput* event);

// Records the rotation the move tool gave the selected objects of the
// current vector layer ("Rotate Layer", about (cx, cy)) and snaps them. 0
// for a hidden or locked layer, for no rotation (nothing recorded) or when
// no selected object can turn; 0x123 otherwise.
uint32_t CommitObjectRotation(IMangaInput* event, double cx, double cy);
// Moves the selected objects so that their mean centre lies at the canvas
// centre ("Vector Centering"). 0 for a hidden or locked layer, else 0x123.
uint32_t CenterVectors(IMangaInput* event);

} // namespace reru
