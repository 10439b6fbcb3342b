#include "image/DrawTileToImage.h"

#include "image/BltRect.h"

namespace reru {

bool DrawTile32ToImage(TDrawMode& m, CImage32& image, int x, int y, const CImageTile32& tile)
{
    return BltRect<CImage32, CImageTile32>(m, image, x, y, tile, 0, 0, tile.Width(), tile.Height());
}

bool DrawTile32ToImageRect(TDrawMode& m, CImage32& image, int x, int y, const CImageTile32& tile, int sx, int sy,
                           int width, int height)
{
    return BltRect<CImage32, CImageTile32>(m, image, x, y, tile, sx, sy, width, height);
}

} // namespace reru
