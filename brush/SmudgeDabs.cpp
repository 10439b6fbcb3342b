// Blur, smudge and mix: the kinds that move the layer's own pixels. Blur marks coverage and
// compositing blurs under it; smudge and mix work on the layer copied lazily, 128-pixel cell by
// cell, into a high-precision buffer that compositing copies back.

#include <algorithm>
#include <cmath>

#include "brush/DabSupport.h"
#include "brush/MangaBrush.h"
#include "brush/SmudgeCircle.h"
#include "image/BltRect.h"
#include "image/CircleDab.h"
#include "image/CircleDabThread.h"
#include "image/CircleSpans.h"
#include "image/TileRectCopy.h"

namespace reru {

namespace {

using namespace dab_support;

constexpr int kCell = 128;

// Every smudge dab keeps a little of what it covers, so colours always trail off.
constexpr int kSmudgeOpacityCap = 250;

// The disc grid of the blur, smudge and mix dabs.
TSubSample CoarseGrid()
{
    TSubSample grid;
    grid.count = 3;
    return grid;
}

// The part of the source square that the smudge disc centred at (cx, cy) reads: its box moved by
// the offset to the source point (sx, sy), clamped into the buffer as the reads are. Nothing else
// of the snapshot is ever read, so copying only that part gives the pixels of copying the square.
NRECT SnapshotArea(const NRECT& source, double cx, double cy, double radius, int sx, int sy,
                   const CImageBase& buffer)
{
    NRECT box, size;
    if (!CircleDabBounds(cx, cy, radius, buffer, box, size))
        return NRECT();
    const int ox = sx - int(std::trunc(cx)), oy = sy - int(std::trunc(cy));
    const auto clampInto = [](int64_t v, int n) { return int(std::clamp<int64_t>(v, 0, n - 1)); };
    const int x0 = clampInto(int64_t(box.x) + ox, buffer.Width());
    const int x1 = clampInto(int64_t(box.x) + box.width - 1 + ox, buffer.Width());
    const int y0 = clampInto(int64_t(box.y) + oy, buffer.Height());
    const int y1 = clampInto(int64_t(box.y) + box.height - 1 + oy, buffer.Height());
    NRECT area;
    area.SetIntersection(source, NRECT(x0, y0, x1 - x0 + 1, y1 - y0 + 1));
    return area;
}

// Marks the cells r touches; those not filled yet in this stroke get the layer's pixels (at
// the cell minus the origin), widened to the buffer's depth.
template <class TRecord, class TBuffer, class TLayer>
void CopyNewCells(CDirtyRect& cells, const NRECT& r, TBuffer& buffer, const TLayer& layer, int ox, int oy)
{
    cells.AddRect(r);
    std::vector<NRECT> fresh;
    cells.TakeNewRects(fresh);
    for (const NRECT& c : fresh) {
        TRecord m;
        m.mode = 0;
        BltRect(m, buffer, c.x, c.y, layer, c.x - ox, c.y - oy, c.width, c.height);
    }
}

} // namespace

void CMangaBrush::CopyLayerCells32(const NRECT& r)
{
    if (target32.layer && target32.work64)
        CopyNewCells<TDrawMode64>(copiedCells, r, *target32.work64, *target32.layer, originX, originY);
}

void CMangaBrush::CopyLayerCells8(const NRECT& r)
{
    if (target8.layer && target8.coverage16)
        CopyNewCells<TDrawMode16>(copiedCells, r, *target8.coverage16, *target8.layer, originX, originY);
}

NRECT CMangaBrush::SmudgeSource(const TBrushDab& dab)
{
    const int lx = int(std::trunc(lastDabX)), ly = int(std::trunc(lastDabY));
    const int reach = int(std::trunc(2.0 * dab.radius + 1.0));
    const NRECT source(lx - reach + originX, ly - reach + originY, 2 * reach + 1, 2 * reach + 1);
    const CImageBase* buffer = targetBits == 32 ? static_cast<const CImageBase*>(target32.work64)
                                                : static_cast<const CImageBase*>(target8.coverage16);
    if (firstDab && buffer)
        copiedCells.Init(buffer->Width(), buffer->Height(), kCell);
    if (targetBits == 32)
        CopyLayerCells32(source);
    else
        CopyLayerCells8(source);
    return source;
}

void CMangaBrush::DrawBlur(TBrushDab& dab, double stepRatio, uint8_t& drawn)
{
    if (!OpenDisc(BrushBlur, 0.2, dab, stepRatio))
        return;
    if (targetBits != 32 && targetBits != 8)
        return;
    const TBuffers b = BoundBuffers();
    TCircleInfo8 ci;
    ci.value = 255;
    ci.opacity = Opacity(dab);
    ci.subSample = CoarseGrid();
    ci.antiAlias = dab.settings->antiAlias;
    ci.softEdge = 1;
    ci.hardness = 1.0;
    ci.keepLarger = 0;
    FillCircleTileSerial8(*b.coverage, b.mask, 0, 0, originX + dab.x, originY + dab.y, dab.radius, &ci);
    drawn = 1;
}

void CMangaBrush::DrawSmudge(TBrushDab& dab, double stepRatio, uint8_t& drawn)
{
    if (!OpenDisc(BrushFinger, 0.05, dab, stepRatio))
        return;
    if (targetBits != 32 && targetBits != 8)
        return;
    const NRECT source = SmudgeSource(dab);
    const int sx = int(std::trunc(lastDabX)) + originX, sy = int(std::trunc(lastDabY)) + originY;
    const uint16_t opacity = Opacity16(std::min(dab.opacity, kSmudgeOpacityCap));
    if (targetBits == 32) {
        CImageTile64& buffer = *target32.work64;
        // What the previous dab covered, before this dab changes it.
        CImageTile64 snapshot;
        if (!snapshot.Resize(buffer.Width(), buffer.Height()))
            return;
        const NRECT copy = SnapshotArea(source, originX + dab.x, originY + dab.y, dab.radius, sx, sy, buffer);
        CopyTileRect64(snapshot, buffer, copy.x, copy.y, copy.width, copy.height);
        TCircleInfo64 ci;
        ci.opacity = opacity;
        ci.subSample = CoarseGrid();
        ci.antiAlias = dab.settings->antiAlias;
        ci.softEdge = 1;
        ci.hardness = 1.0;
        SmudgeCircle64(buffer, target32.mask, &snapshot, sx, sy, 0, 0, originX + dab.x, originY + dab.y, dab.radius,
                       &ci, keepAlpha != 0);
    } else {
        CImageTile16& buffer = *target8.coverage16;
        CImageTile16 snapshot;
        if (!snapshot.Resize(buffer.Width(), buffer.Height()))
            return;
        const NRECT copy = SnapshotArea(source, originX + dab.x, originY + dab.y, dab.radius, sx, sy, buffer);
        CopyTileRect16(snapshot, buffer, copy.x, copy.y, copy.width, copy.height);
        TCircleInfo16 ci;
        ci.opacity = opacity;
        ci.subSample = CoarseGrid();
        ci.antiAlias = dab.settings->antiAlias;
        ci.softEdge = 1;
        ci.hardness = 1.0;
        SmudgeCircle16(buffer, target8.mask, &snapshot, sx, sy, 0, 0, originX + dab.x, originY + dab.y, dab.radius,
                       &ci);
    }
    drawn = 1;
}

void CMangaBrush::DrawMix(TBrushDab& dab, double stepRatio, uint8_t& drawn)
{
    if (!OpenDisc(BrushMix, 0.1, dab, stepRatio))
        return;
    if (targetBits != 32 && targetBits != 8)
        return;
    SmudgeSource(dab);
    const int g = std::max(int(std::trunc(dab.radius / softScale + 0.5)), 1);
    const int mx = int(std::trunc(dab.x + originX)), my = int(std::trunc(dab.y + originY));
    if (targetBits == 32) {
        const uint64_t mean = DiscAverage64(*target32.work64, mx, my, g);
        if ((mean >> 48) != 0) {
            TCircleInfo64 ci;
            ci.colour = mean;
            ci.opacity = Opacity16(dab.opacity);
            ci.subSample = CoarseGrid();
            ci.antiAlias = dab.settings->antiAlias;
            ci.softEdge = 1;
            FillCircleTileMix64(*target32.work64, target32.mask, 0, 0, originX + dab.x, originY + dab.y, dab.radius,
                                &ci);
        }
    } else {
        const uint16_t mean = DiscAverage16(*target8.coverage16, mx, my, g);
        if (mean != 0) {
            TCircleInfo16 ci;
            ci.value = mean;
            ci.opacity = Opacity16(dab.opacity);
            ci.subSample = CoarseGrid();
            ci.antiAlias = dab.settings->antiAlias;
            ci.softEdge = 1;
            ci.keepLarger = 0;
            FillCircleTile16(*target8.coverage16, target8.mask, 0, 0, originX + dab.x, originY + dab.y, dab.radius,
                             &ci);
        }
    }
    // An empty mean mixes nothing in, yet the dab counts as drawn.
    drawn = 1;
}

} // namespace reru
