/*
 * Copies rectangles between tiled images through BltRect, giving it a default draw-mode record and
 * the same x and y on both sides, so pixels keep their place.
 */
#include "image/TileRectCopy.h"

#include "image/BltRect.h"

namespace reru {

bool BltTile8To16(CImageTile16& dst, const CImageTile8& src, int x, int y, int w, int h)
{
    TDrawMode16 m;
    return BltRect(m, dst, x, y, src, x, y, w, h);
}

bool CopyTileRect64(CImageTile64& dst, const CImageTile64& src, int x, int y, int w, int h)
{
    TDrawMode64 m;
    return BltRect(m, dst, x, y, src, x, y, w, h);
}

bool CopyTileRect16(CImageTile16& dst, const CImageTile16& src, int x, int y, int w, int h)
{
    TDrawMode16 m;
    return BltRect(m, dst, x, y, src, x, y, w, h);
}

} // namespace reru
