#pragma once

// Row blits where one or both images are tiled, possibly of different depths:
// every destination row of the clipped rectangle is read with its source row
// into scratch rows, run through the span kernel of the pair under the draw
// mode record, and written back. The scratch rows are those of the record's
// worker slot (slot -1 uses row 0; a plain image gives its own row), so
// workers may blit between shared images as long as each has its own slot,
// writes its own rows and the destination tiles it writes already exist.
//
// Pairs (destination, source) and their kernels:
//   CImageTile32 <- CImageTile32, CImage32 <- CImageTile32,
//   CImageTile32 <- CImage32           BltLine32       (TDrawMode)
//   CImage32     <- CImageTile8        BltLine8To32    (TDrawMode)
//   CImage32     <- CImageTile1        BltLine1To32    (TDrawMode)
//   CImageTile64 <- CImageTile32       BltLine32To64   (TDrawMode64)
//   CImageTile32 <- CImageTile64       BltLine64To32   (TDrawMode)
//   CImageTile32 <- CImageTile16       BltLine16To32   (TDrawMode)
//   CImageTile32 <- CImageTile8        BltLine8To32    (TDrawMode)
//   CImageTile32 <- CImageTile1        BltLine1To32    (TDrawMode)
//   CImageTile8  <- CImageTile32,
//   CImageTile8  <- CImage32           BltLine32To8    (TDrawMode8)
//   CImageTile8  <- CImageTile1        BltLine1To8     (TDrawMode8)
//   CImageTile8  <- CImageTile8        BltLine8        (TDrawMode8)
//   CImageTile8  <- CImageTile16       BltLine16To8    (TDrawMode8)
//   CImageTile1  <- CImageTile8,
//   CImageTile1  <- CImage8            BltLine8To1     (TDrawMode1; x counts pixels)
//   CImageTile1  <- CImage32           BltLine32To1    (TDrawMode1)
//   CImageTile32 <- CImage8,
//   CImage32     <- CImage8            BltLine8To32    (TDrawMode)
//   CImage8      <- CImageTile8,
//   CImageTile8  <- CImage8            BltLine8        (TDrawMode8)
//   CImageTile64 <- CImage32           BltLine32To64   (TDrawMode64)
//   CImageTile64 <- CImageTile8,
//   CImageTile64 <- CImage8            BltLine8To64    (TDrawMode64)
//   CImageTile64 <- CImageTile64       BltLine64       (TDrawMode64)
//   CImageTile16 <- CImageTile16       BltLine16       (TDrawMode16)
//   CImageTile16 <- CImageTile8        BltLine8To16    (TDrawMode16)
//
// Rows of a tiled source without content are skipped under modes that need a
// source, and a skipped row or one without a scratch row (slot 12 or more)
// is left alone. Each row written grows the record's rectangle by
// (dx, y) and (dx + width + 1, y). False when clipping leaves nothing, and
// when source and destination are one tiled image (they would share a
// scratch row).

#include "image/DrawMode.h"
#include "image/DrawMode16.h"
#include "image/DrawMode64.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"

namespace reru {

template <class TDst, class TSrc, class TRecord>
bool BltRect(TRecord& m, TDst& dst, int dx, int dy, const TSrc& src, int sx, int sy, int width, int height);

// The whole source at (x, y); for CImage32 <- CImageTile32.
template <class TDst, class TSrc, class TRecord>
bool Blt(TRecord& m, TDst& dst, int x, int y, const TSrc& src)
{
    return BltRect<TDst, TSrc>(m, dst, x, y, src, 0, 0, src.Width(), src.Height());
}

// Masks and coverage onto 32-bit and 8-bit tiled images.
bool BltTileMask8To32Rect(TDrawMode& m, CImageTile32& dst, int dx, int dy, const CImageTile8& src, int sx, int sy,
                          int width, int height);
bool BltTileMask8To32(TDrawMode& m, CImageTile32& dst, int dx, int dy, const CImageTile8& src);
bool BltTile8To8Rect(TDrawMode8& m, CImageTile8& dst, int dx, int dy, const CImageTile8& src, int sx, int sy,
                     int width, int height);
bool BltTile8To8(TDrawMode8& m, CImageTile8& dst, int dx, int dy, const CImageTile8& src);
// A coverage mask onto a 1-bit image (modes 2 set, 4 clear where the coverage
// is 128 or more, 5 clear where it is below).
bool BltTile8To1Rect(TDrawMode1& m, CImageTile1& dst, int dx, int dy, const CImageTile8& src, int sx, int sy,
                     int width, int height);
// The whole mask placed at (dx, dy).
bool BltTileMask8To1(TDrawMode1& m, CImageTile1& dst, int dx, int dy, const CImageTile8& mask);
// A 32-bit image onto an 8-bit one: modes 39 and 6 mix 255 - luma of the
// source in with the source alpha (scaled by the opacity) as strength.
bool BltTile32To8Rect(TDrawMode8& m, CImageTile8& dst, int dx, int dy, const CImageTile32& src, int sx, int sy,
                      int width, int height);
bool BltTile32To8(TDrawMode8& m, CImageTile8& dst, int dx, int dy, const CImageTile32& src);

} // namespace reru
