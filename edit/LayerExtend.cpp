/*
 * Grows or shrinks the pixels of the current 1-bit or 8-bit layer, or runs the homogenize filter
 * on an 8-bit one, limited by the selection if there is one. LayerExtend and LayerShrink meet in
 * ExtendOrShrink, which hands the plane to the ChangePlane template; overloads of Grow, Push and
 * CopySelected then choose the pixel depth. ChangePlane records undo only after the operation has
 * succeeded, while LayerHomogenize records before its filter runs. Begin tests the busy flag, so
 * it has to run before CBusyScope sets it.
 */
#include "edit/LayerExtend.h"

#include <algorithm>
#include <string>

#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "edit/EditFrame.h"
#include "edit/RegionTarget.h"
#include "edit/SelectTarget.h"
#include "filters/engine/FilterInfo.h"
#include "filters/engine/LutFilters.h"
#include "image/MaskGrow.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// CopyTiles uses this for 1-bit planes as well, so both tile classes must keep the same tile size.
constexpr int kTile = CImageTile8::kTileSize;

// Copies every tile that rect touches, whole, so pixels outside rect come along: a rect two pixels
// wide across a tile border copies two columns. An empty rect or planes of different sizes give
// false.
template <class TTile>
bool CopyTiles(TTile& dst, const TTile& src, const NRECT& rect)
{
    if (rect.IsZero() || dst.Width() != src.Width() || dst.Height() != src.Height())
        return false;
    NRECT r = rect;
    r.ExpandToGrid(kTile);
    const int c0 = std::max(r.x / kTile, 0), r0 = std::max(r.y / kTile, 0);
    // The sum is taken in 64 bits because x plus width may not fit an int. A rect wholly outside
    // the plane leaves the loops empty, and the result is true.
    const int c1 = int(std::min<int64_t>((int64_t(r.x) + r.width) / kTile, src.TileCountX()));
    const int r1 = int(std::min<int64_t>((int64_t(r.y) + r.height) / kTile, src.TileCountY()));
    bool ok = true;
    for (int row = r0; row < r1; ++row)
        for (int col = c0; col < c1; ++col) {
            typename TTile::Pixel fill{};
            const bool pixels = src.GetTileOrFill(col, row, fill) != nullptr;
            // The fill comes first so that a tile without pixels of its own in src also replaces
            // whatever dst held there.
            dst.FillTile(col, row, fill);
            // CopyTile stands left of the && so that it still runs after an earlier failure; the
            // remaining tiles are copied and the result stays false.
            if (pixels)
                ok = dst.CopyTile(col, row, src, col, row) && ok;
        }
    return ok;
}

bool Grow(CImageTile1& image, bool extend, int r, bool round, TProgressFunc progress)
{
    if (extend)
        return round ? ExtendMaskRound1(image, r, progress) : ExtendMask1(image, r, progress);
    return round ? ShrinkMaskRound1(image, r, progress) : ShrinkMask1(image, r, progress);
}

bool Grow(CImageTile8& image, bool extend, int r, bool round, TProgressFunc progress)
{
    if (extend)
        return round ? ExtendMaskRound8(image, r, progress) : ExtendMask8(image, r, progress);
    return round ? ShrinkMaskRound8(image, r, progress) : ShrinkMask8(image, r, progress);
}

// Without an undo list the edit goes ahead unrecorded.
void Push(CMangaUndo* undo, const CImageTile1& plane, const NRECT& r, int index, const std::string& name)
{
    if (undo)
        undo->PushRect1(plane, r, index, name);
}

void Push(CMangaUndo* undo, const CImageTile8& plane, const NRECT& r, int index, const std::string& name)
{
    if (undo)
        undo->PushRect8(plane, r, index, name);
}

// ox and oy are the layer's offset, which ties a plane pixel to its selection pixel.
void CopySelected(const NRECT& r, const CImageTile1& src, CImageTile1& dst, const CImageTile8& mask, int ox, int oy)
{
    CopyMaskedPixels1(r, src, dst, mask, ox, oy);
}

void CopySelected(const NRECT& r, const CImageTile8& src, CImageTile8& dst, const CImageTile8& mask, int ox, int oy)
{
    BlendMaskedPixels8(r, src, dst, mask, ox, oy);
}

bool CopyTileRect(CImageTile1& dst, const CImageTile1& src, const NRECT& r) { return CopyTileRect1(dst, src, r); }
bool CopyTileRect(CImageTile8& dst, const CImageTile8& src, const NRECT& r) { return CopyTileRect8(dst, src, r); }

// The busy test and the current layer when tools may change it.
bool Begin(IMangaInput* event, TRegionTarget& t)
{
    if (CMangaEngine::RefusedWhileBusy() || !FindRegionTarget(event, t))
        return false;
    return t.layer && t.layer->Visible() && !t.layer->Locked();
}

// The grow or shrink of one plane. The operation runs before anything is
// recorded, so a cancelled round operation leaves neither a change nor an
// undo step behind. False when nothing changed.
template <class TTile>
bool ChangePlane(const TRegionTarget& t, TTile& plane, bool extend, int radius, bool round, TProgressFunc progress,
                 const std::string& name)
{
    const NRECT whole(0, 0, plane.Width(), plane.Height());
    if (!t.HasSelection()) {
        TTile saved;
        // The plane is grown in place here, so its old pixels are kept in saved, and the undo step
        // is made from that copy.
        if (!saved.Copy(plane) || !Grow(plane, extend, radius, round, progress))
            return false;
        Push(t.undo, saved, whole, t.layerIndex, name);
        return true;
    }
    const int ox = t.layer->OffsetX(), oy = t.layer->OffsetY();
    NRECT area = t.select->GetImage().TileBounds();
    // Pixels up to radius outside the selection can affect the result inside it, so they must be
    // in the working copy too.
    area.Inflate(radius, radius);
    // From canvas to plane coordinates: bounds from 200 to 300 with radius 5 become 195 to 305,
    // and a layer offset of 20 makes that 175 to 285.
    area.x -= ox;
    area.y -= oy;
    NRECT r;
    r.SetIntersection(area, whole);
    if (r.IsZero())
        return false;
    // As large as the plane, so coordinates agree, but filled only around r. The plane itself
    // stays untouched if the operation fails.
    TTile work;
    if (!work.Resize(plane.Width(), plane.Height()) || !CopyTileRect(work, plane, r) ||
        !Grow(work, extend, radius, round, progress))
        return false;
    // The plane still holds its old pixels here, so it can be recorded directly; CopySelected then
    // overwrites them.
    Push(t.undo, plane, r, t.layerIndex, name);
    CopySelected(r, work, plane, t.select->GetImage(), ox, oy);
    return true;
}

void ExtendOrShrink(IMangaInput* event, bool extend, int radius, bool round, TProgressFunc progress)
{
    // Radii from 1 to kMaxMaskRadius are accepted; others are dropped, not clamped.
    if (radius < 1 || radius > kMaxMaskRadius)
        return;
    TRegionTarget t;
    if (!Begin(event, t))
        return;
    CBusyScope busy;
    const std::string name = extend ? "Layer (Extend)" : "Layer (Shrink)";
    // Stays false for a layer of another depth, which then ends without a refresh.
    bool changed = false;
    if (t.layer->Is1bpp())
        changed = ChangePlane(t, t.layer->GetTile1(), extend, radius, round, progress, name);
    else if (t.layer->Is8bpp())
        changed = ChangePlane(t, t.layer->GetTile8(), extend, radius, round, progress, name);
    if (!changed)
        return;
    // A change is possible only at 1 or 8 bits, so the else branch is sure to have an 8-bit plane.
    if (t.layer->Is1bpp())
        t.layer->GetTile1().Compact();
    else
        t.layer->GetTile8().Compact();
    RefreshLayer(t.view, t.layer);
}

} // namespace

bool CopyTileRect1(CImageTile1& dst, const CImageTile1& src, const NRECT& rect) { return CopyTiles(dst, src, rect); }

bool CopyTileRect8(CImageTile8& dst, const CImageTile8& src, const NRECT& rect) { return CopyTiles(dst, src, rect); }

void LayerExtend(IMangaInput* event, int radius, bool round, TProgressFunc progress)
{
    ExtendOrShrink(event, true, radius, round, progress);
}

void LayerShrink(IMangaInput* event, int radius, bool round, TProgressFunc progress)
{
    ExtendOrShrink(event, false, radius, round, progress);
}

void LayerHomogenize(IMangaInput* event, uint8_t value, TProgressFunc progress)
{
    TRegionTarget t;
    if (!Begin(event, t))
        return;
    CBusyScope busy;
    if (!t.layer->Is8bpp())
        return;
    CImageTile8& plane = t.layer->GetTile8();
    CFilterInfo info;
    info.Setup8(plane, t.layer->OffsetX(), t.layer->OffsetY(), t.HasSelection() ? &t.select->GetImage() : nullptr,
                progress);
    NRECT r;
    // info.rect is cut to the plane, so the undo step covers only pixels that exist; if nothing is
    // left, nothing is recorded.
    r.SetIntersection(info.rect, NRECT(0, 0, plane.Width(), plane.Height()));
    if (r.IsZero())
        return;
    if (t.undo)
        t.undo->PushRect8(plane, r, t.layerIndex, "Layer (Homogenize)");
    // Works directly on the plane, which is why the record comes first.
    FilterHomogenize8(info, plane, value);
    RefreshLayer(t.view, t.layer);
}

void LayerFillHole(IMangaInput* event, TProgressFunc /*progress*/)
{
    // A menu command without an effect: it only holds the busy flag like the
    // others, so it records and changes nothing.
    if (!event || CMangaEngine::RefusedWhileBusy())
        return;
    CBusyScope busy;
}

} // namespace reru
