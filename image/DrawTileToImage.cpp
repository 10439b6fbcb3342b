/*
 * Non-template entry points that pass their arguments unchanged to the DrawTileImage templates,
 * where BltRect does the clipping and drawing and supplies the result.
 */
#include "image/DrawTileToImage.h"

#include "image/DrawTileImage.h"

namespace reru {

bool DrawTile32ToImage(TDrawMode& m, CImage32& image, int x, int y, const CImageTile32& tile)
{
    return DrawTileImage(m, image, x, y, tile);
}

bool DrawTile32ToImageRect(TDrawMode& m, CImage32& image, int x, int y, const CImageTile32& tile, int sx, int sy,
                           int width, int height)
{
    return DrawTileImageRect(m, image, x, y, tile, sx, sy, width, height);
}

} // namespace reru
