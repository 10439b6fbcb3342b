/*
 * Marks in an 8-bit image where the alpha of a 32-bit image changes from pixel to pixel. The
 * detector walks the tiles of the work area, turns the alpha differences around each pixel into a
 * strength through a curve table, and writes only strengths above the threshold. Other target
 * pixels keep their old value, so marks add to what is already there.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "filters/engine/EdgeEffect.h"
#include "filters/engine/EdgeRange.h"

namespace reru {

using namespace edge_detail;

// The power 2.5 holds weak differences down: 27 and below give 0, 128 gives 45 and 255 stays 255.
TLut MakeAlphaEdgeTable()
{
    TLut table{};
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = uint8_t(255.0 * std::pow(i / 255.0, 2.5));
    return table;
}

uint8_t AlphaEdgeAt(const CImageTile32& image, int x, int y, const TLut& table)
{
    // A fully transparent pixel gets no mark, so a contour lies on the inner side of the shape.
    if ((image.GetPixel(x, y) >> 24) == 0)
        return 0;
    const int left = int(image.GetPixel(x - 1, y) >> 24), right = int(image.GetPixel(x + 1, y) >> 24);
    const int up = int(image.GetPixel(x, y - 1) >> 24), down = int(image.GetPixel(x, y + 1) >> 24);
    int m = std::abs(left - right) + std::abs(up - down);
    // This return comes before the boost below: when both pairs of opposite neighbours match, the
    // result is 0 even if some are transparent.
    if (m == 0)
        return 0;
    // Touching full transparency gives full strength however faint the paint is. With left 10,
    // right 0 and 10 above and below, m is 10 + 255 = 265, cut to 255.
    if (left == 0 || right == 0 || up == 0 || down == 0)
        m += 255;
    return table[size_t(std::min(m, 255))];
}

void DetectAlphaEdges(CImageTile32& src, CImageTile8& dst, const NRECT* rect, int threshold)
{
    const TEdgeArea area = EdgeArea(src.Width(), src.Height(), rect);
    if (area.Empty())
        return;
    const TLut table = MakeAlphaEdgeTable();
    const int lastCol = src.TileCountX() - 1, lastRow = src.TileCountY() - 1;
    for (int row = area.row0; row < area.row1; ++row)
        for (int col = area.col0; col < area.col1; ++col) {
            uint32_t fill;
            const CImage32* tile = src.GetTileOrFill(col, row, fill);
            if (!tile && fill == 0)
                continue;
            // A tile held only as a fill value is made real here because the fast path needs its
            // pixels, which is why src is not const. If that fails the tile is skipped and the
            // caller is not told.
            if (!tile && !(tile = src.AllocTile(col, row)))
                continue;
            // Inside a tile the neighbours are read straight from it; on its
            // ring, and in the last tile row and column where the tile runs
            // past the image, they are read through the tiled image.
            const bool edgeTile = col == lastCol || row == lastRow;
            const TTileSpan s = TileSpan(area.pixels, col, row);
            for (int y = s.y0; y < s.y1; ++y)
                for (int x = s.x0; x < s.x1; ++x) {
                    const int lx = x & 127, ly = y & 127;
                    const bool ring = lx == 0 || lx == 127 || ly == 0 || ly == 127;
                    const int v = edgeTile || ring ? AlphaEdgeAt(src, x, y, table)
                                                   : tile->AlphaEdgeAt(lx, ly, table.data());
                    if (v > threshold)
                        dst.SetPixel(x, y, uint8_t(std::min(v, 255)));
                }
        }
}

} // namespace reru
