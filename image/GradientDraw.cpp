/*
 * Paints a gradient over whole 128 x 128 tiles in two phases. Draw works on the calling thread: it
 * turns the rectangle into a range of tile columns and rows, sets up the geometry and the ramp's
 * table, allocates the tiles and hands one Param per tile to the runner. ThreadProc then handles
 * one Param per call, writing to that Param's tile and only reading the mask, ramp, info and
 * geometry that the items share.
 */
#include "image/GradientDraw.h"

#include <algorithm>
#include <vector>

#include "image/BlendModes.h"

namespace reru {

template <class TTarget, class TMask>
bool CDrawGradMapThread<TTarget, TMask>::Draw(TTarget& target, const TMask* mask, const NRECT& rect, int maskOffsetX,
                                              int maskOffsetY, const TGradDrawInfo& info, CGradMap<TBpp32>& ramp,
                                              TProgressFunc progress)
{
    // From here on grid counts tiles, not pixels: x = 100 with width 60 grows to 0 .. 256 and
    // becomes column 0, width 2.
    NRECT grid = rect;
    grid.ExpandToGridXY(128, 128);
    grid.Divide(128);

    TGradGeometry geometry;
    geometry.Init();
    if (!geometry.Setup(info))
        return false;
    // The table is built here, once: workers that each found it missing
    // would each allocate one, leaking all but one and painting from tables
    // nobody filled.
    if (!ramp.GetTable())
        return false;

    // Only the part of the range inside the grid can yield tiles.
    const int col0 = std::max(grid.x, 0);
    const int row0 = std::max(grid.y, 0);
    // The sum is taken in 64 bits because x + width could overflow an int before the tile count
    // limits it.
    const int col1 = int(std::min<int64_t>(int64_t(grid.x) + grid.width, target.TileCountX()));
    const int row1 = int(std::min<int64_t>(int64_t(grid.y) + grid.height, target.TileCountY()));
    std::vector<Param> params;
    for (int r = row0; r < row1; ++r) {
        for (int c = col0; c < col1; ++c) {
            CImage32* tile = target.AllocTile(c, r);
            if (!tile)
                continue;
            Param p;
            p.originX = c * 128;
            p.originY = r * 128;
            p.tile = tile;
            p.mask = mask;
            p.maskOffsetX = maskOffsetX;
            p.maskOffsetY = maskOffsetY;
            p.ramp = &ramp;
            p.info = &info;
            p.geometry = &geometry;
            params.push_back(p);
        }
    }
    // Pointers are taken only once params is complete, as a push_back that reallocates would leave
    // earlier ones dangling. They and the address of geometry refer to locals of Draw, which must
    // outlive the workers.
    std::vector<void*> items;
    items.reserve(params.size());
    for (Param& p : params)
        items.push_back(&p);
    RunParallel(&CDrawGradMapThread::ThreadProc, items, progress);
    return true;
}

template <class TTarget, class TMask>
uint32_t CDrawGradMapThread<TTarget, TMask>::ThreadProc(TWorkRecord* work)
{
    int32_t slot, batch, id;
    const Param& p = *static_cast<const Param*>(UnpackWorkItem(work, &slot, &batch, &id));
    // Already made by Draw, so this only reads the pointer.
    const uint32_t* table = p.ramp->GetTable();
    if (!table)
        return 0;
    const TGradDrawInfo& info = *p.info;
    const TGradGeometry& geometry = *p.geometry;
    for (int r = 0; r < 128; ++r) {
        uint32_t* row = p.tile->GetLine(0, r);
        if (!row)
            continue;
        const int y = p.originY + r;
        for (int c = 0; c < 128; ++c) {
            const int x = p.originX + c;
            if (p.mask && p.mask->GetPixel(x + p.maskOffsetX, y + p.maskOffsetY) == 0)
                continue;
            const uint32_t colour =
                info.antiAlias ? GradMapSampleAA(info, geometry, table, x, y) : table[GradMapIndex(info, geometry, x, y)];
            // BlendNormal takes the colour as bytes, so it is split lowest byte first.
            if (info.keepAlpha) {
                const uint8_t s[4] = {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16),
                                      uint8_t(colour >> 24)};
                BlendNormal(reinterpret_cast<uint8_t*>(row + c), s, 255);
            } else {
                BlendPixelOver32(row + c, colour, 255);
            }
        }
    }
    return 0;
}

template class CDrawGradMapThread<CImageTile32, CImageTile8>;

} // namespace reru
