/*
 * Applies one of four byte operations to an 8-bit tiled image, allocating each tile and then
 * running over its whole pixel block.
 */
#include "image/InvertTiles.h"

namespace reru {

bool InvertTiles8(CImageTile8& image, int operation, uint8_t value)
{
    // An unknown operation returns before the loop, so no tile is allocated for it, and it counts
    // as success.
    if (operation < 0 || operation > 3)
        return true;
    bool ok = true;
    for (int r = 0; r < image.TileCountY(); ++r)
        for (int c = 0; c < image.TileCountX(); ++c) {
            CImage8* tile = image.AllocTile(c, r);
            if (!tile) {
                ok = false;
                continue;
            }
            uint8_t* p = tile->Pixels();
            // Edge tiles are processed in full, including pixels beyond the image's width and
            // height.
            const int n = CImageTile8::kTileSize * CImageTile8::kTileSize;
            switch (operation) {
            case 0:
                for (int i = 0; i < n; ++i)
                    p[i] = uint8_t(p[i] & value);
                break;
            case 1:
                for (int i = 0; i < n; ++i)
                    p[i] = uint8_t(p[i] | value);
                break;
            case 2:
                for (int i = 0; i < n; ++i)
                    p[i] = uint8_t(p[i] ^ value);
                break;
            default:
                for (int i = 0; i < n; ++i)
                    p[i] = uint8_t(255 - p[i]);
                break;
            }
        }
    return ok;
}

} // namespace reru
