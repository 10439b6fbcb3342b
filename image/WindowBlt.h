#pragma once

// Blits of plain and tiled images onto a window image (any 32-bit image)
// under a draw-mode record. 8-bit sources paint the record's colour through
// their values; 32-bit sources go through the 32-bit blend kernel of the
// mode. The record's worker slot picks the row buffer of a tiled source (-1
// the shared one), and its rectangle grows by every row written. Each returns
// false when nothing is left after clipping.

#include "image/DrawMode.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"

namespace reru {

bool BltMask8ToWin32Rect(TDrawMode& mode, CImage32& dst, int x, int y, const CImage8& src, int sx, int sy, int width,
                         int height);
bool BltMask8ToWin32(TDrawMode& mode, CImage32& dst, int x, int y, const CImage8& src);

bool BltExWin32Rect(TDrawMode& mode, CImage32& dst, int x, int y, const CImage32& src, int sx, int sy, int width,
                    int height);
bool BltExWin32(TDrawMode& mode, CImage32& dst, int x, int y, const CImage32& src);

// Rows of a tiled source without tiles are skipped for the modes that leave
// the destination alone where the source is empty.
bool BltTileMask8ToWin32Rect(TDrawMode& mode, CImage32& dst, int x, int y, const CImageTile8& src, int sx, int sy,
                             int width, int height);
bool BltTileMask8ToWin32(TDrawMode& mode, CImage32& dst, int x, int y, const CImageTile8& src);

bool BltTile32ToWin32Rect(TDrawMode& mode, CImage32& dst, int x, int y, const CImageTile32& src, int sx, int sy,
                          int width, int height);
bool BltTile32ToWin32(TDrawMode& mode, CImage32& dst, int x, int y, const CImageTile32& src);

} // namespace reru
