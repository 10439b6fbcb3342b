#include "filters/engine/FilterInfo.h"

namespace reru {

void CFilterInfo::Setup(int width, int height, int ox, int oy, const CImageTile8* m, TProgressFunc callback)
{
    progress = callback;
    offsetX = ox;
    offsetY = oy;
    // A selection can be held only as fill values (a tile-aligned box of
    // whole selected tiles); it is a selection all the same.
    mask = m && m->HasContent() ? m : nullptr;
    rect = NRECT(0, 0, width, height);
    if (mask) {
        rect = mask->TileBounds();
        rect.x -= ox;
        rect.y -= oy;
    }
}

void CFilterInfo::Setup32(const CImageTile32& image, int ox, int oy, const CImageTile8* m, TProgressFunc callback)
{
    Setup(image.Width(), image.Height(), ox, oy, m, callback);
}

void CFilterInfo::Setup8(const CImageTile8& image, int ox, int oy, const CImageTile8* m, TProgressFunc callback)
{
    Setup(image.Width(), image.Height(), ox, oy, m, callback);
}

void CFilterInfo::Setup1(const CImageTile1& image, int ox, int oy, const CImageTile8* m, TProgressFunc callback)
{
    Setup(image.Width(), image.Height(), ox, oy, m, callback);
}

NRECT FilterTileRange(const NRECT& rect)
{
    return NRECT(rect.x / 128, rect.y / 128, (rect.width + 127) / 128 + 2, (rect.height + 127) / 128 + 2);
}

} // namespace reru
