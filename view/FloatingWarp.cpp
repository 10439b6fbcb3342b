/*
 * Turns the floating state's corners and mesh points into vertices that pair a view position with
 * a source pixel position. Both builders replace what the output held before.
 */
#include "view/FloatingWarp.h"

#include "view/MangaViewFloating.h"

namespace reru {

void BuildPerspectivePolygon(CTexMapPolygon& polygon, const CMangaViewFloating& floating, int width, int height)
{
    const double w = width, h = height;
    const bool m = floating.IsMirrored();
    // Mirroring swaps the source columns while the corners stay put: at width 100, corner 0 takes
    // u 100 and corner 1 takes u 0.
    const double u[4] = {m ? w : 0, m ? 0 : w, m ? 0 : w, m ? w : 0};
    const double v[4] = {0, 0, h, h};
    polygon = CTexMapPolygon();
    for (int i = 0; i < 4; ++i) {
        const NPOINT c = floating.GetCorner(i);
        polygon.Add(c.x, c.y, u[i], v[i]);
    }
}

void BuildMeshGrid(TTexMapGrid& grid, const CMangaViewFloating& floating, int width, int height)
{
    const int columns = floating.GetMeshCountX();
    const int rows = floating.GetMeshCountY();
    grid.assign(size_t(rows), {});
    for (int i = 0; i < rows; ++i) {
        grid[size_t(i)].reserve(size_t(columns));
        for (int j = 0; j < columns; ++j) {
            const NPOINT p = floating.GetMeshPoint(j, i);
            // GetMeshPoint takes the column first, the grid the row first.
            grid[size_t(i)].push_back(TTexMapVertex{p.x, p.y, j * (double(width) / (columns - 1)),
                                                    i * (double(height) / (rows - 1))});
        }
    }
}

} // namespace reru
