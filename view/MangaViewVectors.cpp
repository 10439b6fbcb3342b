// The view's pictures of its vector layers: drawn once at the zoom's level
// scale over what the view can show, composed by every redraw like a raster
// layer, drawn anew by whole redraws, by edits of the layer and when a
// scroll leaves the area they hold.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "foundation/MultiThread.h"
#include "imaging/MangaSystem.h"
#include "image/Geometry.h"
#include "image/RowBands.h"
#include "image/Units.h"
#include "view/MangaView.h"
#include "view/MangaViewDraw.h"
#include "view/VectorLayerDraw.h"

namespace reru {

namespace {

// A panel gap of the settings in picture pixels: pixels, or millimetres.
int32_t GapPixels(int32_t margin, int32_t unit, double s, int dpi)
{
    if (unit == 1)
        return TruncToInt(margin * s);
    return TruncToInt(CmToPixel(margin * 0.1 * s, dpi)) + 1;
}

// Whether drawing the layer changes its objects: a 3D object keeps the
// guides of its last drawing, so pieces of one picture cannot draw it at once.
bool DrawingKeepsState(const CMangaLayer& layer)
{
    const CMangaVectors& objects = layer.GetVectors();
    for (int i = 0; i < objects.Count(); ++i)
        if (objects.Get(i)->IsVisible() && objects.Get(i)->GetType() == TMangaVectorProp::k3D)
            return true;
    return false;
}

int IndexOf(const CMangaEngine& engine, const CMangaLayer* layer)
{
    for (int i = 0; i < engine.GetLayers().Count(); ++i)
        if (engine.GetLayers().Get(i) == layer)
            return i;
    return -1;
}

} // namespace

bool CMangaView::VectorPictureRegion(NRECT& rect, double& s)
{
    const TMangaMipmapLevel level = info_->GetMipmapLevel();
    s = level.levelScale;
    SetRenderScale(s, level.rest, info_->Zoom());
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (VisibleRegion(x0, y0, x1, y1, info_->GetScrollX() / rest_, info_->GetScrollY() / rest_, true))
        return false;
    rect = NRECT(x0, y0, x1 - x0, y1 - y0);
    if (info_->Zoom() < 1) {
        const int p = std::max(1, TruncToInt(1 / s));
        rect.ExpandToGridXY(p, p);
    }
    return true;
}

uint64_t CMangaView::VectorPictureSignature(int i) const
{
    const CMangaLayer* layer = engine_->GetLayer(i);
    uint64_t h = VectorLayerSignature(*layer, VectorLayerFollows(*engine_, i));
    // The panel gaps and the highlighted vertex are drawn into it.
    if (anchorHighlight_) {
        const CMangaSystem& system = System();
        h = (h ^ 0x9E3779B97F4A7C15ull) * 1099511628211ull;
        for (int64_t v : {int64_t(system.GetFrameMarginX()), int64_t(system.GetFrameMarginY()),
                          int64_t(system.GetFrameMarginUnit()), int64_t(engine_->GetDpi()),
                          int64_t(i == engine_->GetLayers().ActiveIndex() ? anchorIndex_ : -2)})
            h = (h ^ uint64_t(v)) * 1099511628211ull;
    }
    return h;
}

bool CMangaView::VectorPictureHolds(int i, double x0, double y0, double x1, double y1, double s, bool evenStale) const
{
    const CMangaLayer* layer = engine_->GetLayer(i);
    const TVectorViewImage* entry = vectorImages_.Find(layer);
    if (!entry || (entry->stale && !evenStale) || entry->signature != VectorPictureSignature(i))
        return false;
    if (entry->empty)
        return !layer->HasVisibleObjects();
    return entry->Covers(x0, y0, x1, y1, s);
}

void CMangaView::UpdateVectorImage(int i)
{
    if (!engine_)
        return;
    CMangaLayer* layer = engine_->GetLayer(i);
    if (!layer || !layer->IsVector())
        return;
    if (!engine_->IsVisibleWithParents(i)) {
        // Shown again, it is drawn anew.
        vectorImages_.Drop(layer);
        return;
    }
    if (!layer->HasVisibleObjects()) {
        TVectorViewImage& entry = vectorImages_.Get(layer);
        if (entry.image.Resize(1, 1))
            entry.image.Fill(0);
        entry.rect = NRECT();
        entry.originX = entry.originY = 0;
        entry.width = entry.height = 1;
        entry.scale = 0.0;
        entry.empty = true;
        entry.bounds = NRECT();
        entry.signature = VectorPictureSignature(i);
        entry.stale = false;
        vectorImages_.NoteChange();
        return;
    }
    NRECT rect;
    double s = 1.0;
    if (!VectorPictureRegion(rect, s)) {
        // Nothing of the canvas in sight: redraws draw the objects, if any.
        vectorImages_.Drop(layer);
        return;
    }
    TVectorViewImage& entry = vectorImages_.Get(layer);
    if (!entry.image.Resize(std::max(1, TruncToInt(rect.width * s)), std::max(1, TruncToInt(rect.height * s)))) {
        // Without room for the picture redraws draw the objects themselves.
        vectorImages_.Drop(layer);
        return;
    }
    entry.image.Fill(0);
    entry.rect = rect;
    entry.originX = entry.originY = 0;
    entry.width = entry.image.Width();
    entry.height = entry.image.Height();
    entry.scale = s;
    entry.empty = false;
    entry.bounds = VectorLayerBounds(*engine_, *layer, VectorLayerFollows(*engine_, i));
    entry.signature = VectorPictureSignature(i);
    entry.stale = false;
    vectorImages_.NoteChange();

    DrawVectorObjects(*layer, entry.image, VectorPictureDraw(i, rect, s, 0, 0));
}

TVectorLayerDraw CMangaView::VectorPictureDraw(int i, const NRECT& rect, double s, int x, int y) const
{
    TVectorLayerDraw draw;
    draw.scale = s;
    draw.offsetX = -rect.x * s - x;
    draw.offsetY = -rect.y * s - y;
    draw.follows = VectorLayerFollows(*engine_, i);
    if (anchorHighlight_) {
        const CMangaSystem& system = System();
        draw.marginPreview = true;
        draw.marginX = GapPixels(system.GetFrameMarginX(), system.GetFrameMarginUnit(), s, engine_->GetDpi());
        draw.marginY = GapPixels(system.GetFrameMarginY(), system.GetFrameMarginUnit(), s, engine_->GetDpi());
        if (i == engine_->GetLayers().ActiveIndex())
            draw.activeVertex = anchorIndex_;
    }
    return draw;
}

bool CMangaView::ShiftVectorImage(int i)
{
    CMangaLayer* layer = engine_->GetLayer(i);
    TVectorViewImage* entry = vectorImages_.Find(layer);
    if (!entry || entry->empty || entry->signature != VectorPictureSignature(i))
        return false;
    NRECT rect;
    double s = 1.0;
    if (!VectorPictureRegion(rect, s) || s != entry->scale)
        return false;
    vectorImages_.NoteChange();
    const int w = std::max(1, TruncToInt(rect.width * s)), h = std::max(1, TruncToInt(rect.height * s));
    // The old picture's pixel (0, 0) at (ox, oy) of the new one; whole
    // pixels, as both places lie on the level's grid.
    const int ox = TruncToInt((double(entry->rect.x) - rect.x) * s);
    const int oy = TruncToInt((double(entry->rect.y) - rect.y) * s);
    NRECT kept;
    kept.SetIntersection(NRECT(ox, oy, entry->width, entry->height), NRECT(0, 0, w, h));
    if (kept.width <= 0 || kept.height <= 0)
        return false;
    const int pw = entry->image.Width(), ph = entry->image.Height();
    if (entry->image.Pixels() && w <= pw && h <= ph) {
        // The image holds the picture at its new size (a plain scroll, or
        // one that meets the canvas's edge): the kept part stays where it is
        // in the image and the picture's origin moves over it; the bands new
        // to the picture take the place of what left it.
        entry->originX = ((entry->originX - ox) % pw + pw) % pw;
        entry->originY = ((entry->originY - oy) % ph + ph) % ph;
    } else {
        CImage32& shared = vectorScratch_;
        if (!shared.Resize(kept.width, kept.height))
            return false;
        entry->CopyOut(shared, kept.x - ox, kept.y - oy, kept.width, kept.height);
        if (!entry->image.Resize(w, h)) {
            vectorImages_.Drop(layer);
            return false;
        }
        entry->image.Fill(0);
        entry->originX = entry->originY = 0;
        entry->image.Blt(kept.x, kept.y, shared);
    }
    entry->width = w;
    entry->height = h;
    entry->rect = rect;
    const NRECT bands[] = {
        NRECT(0, 0, w, kept.y),
        NRECT(0, kept.y + kept.height, w, h - kept.y - kept.height),
        NRECT(0, kept.y, kept.x, kept.height),
        NRECT(kept.x + kept.width, kept.y, w - kept.x - kept.width, kept.height),
    };
    // The bands new to the picture, in pieces of rows that the workers draw
    // at once, each into a picture of its own copied into place (the pieces
    // do not overlap).
    std::vector<NRECT> pieces;
    for (const NRECT& b : bands) {
        if (b.width <= 0 || b.height <= 0)
            continue;
        // Every piece builds every object's outline: no more pieces than workers.
        const int count = std::clamp(b.height / 64, 1, std::clamp(WorkerCount(), 1, CMangaViewDraw::kStrips));
        const int rows = (b.height + count - 1) / count;
        for (int y = 0; y < b.height; y += rows)
            pieces.push_back(NRECT(b.x, b.y + y, b.width, std::min(rows, b.height - y)));
    }
    std::vector<CImage32> drawn(pieces.size());
    std::atomic<bool> failed = false;
    auto drawPiece = [&](int k, int slot) {
        const NRECT& p = pieces[size_t(k)];
        CImage32& piece = drawn[size_t(k)];
        if (!piece.Resize(p.width, p.height)) {
            failed = true;
            return;
        }
        piece.Fill(0);
        TVectorLayerDraw draw = VectorPictureDraw(i, rect, s, p.x, p.y);
        draw.slot = slot;
        DrawVectorObjects(*layer, piece, draw);
        entry->PutPiece(p.x, p.y, piece);
    };
    if (DrawingKeepsState(*layer)) {
        for (size_t k = 0; k < pieces.size(); ++k)
            drawPiece(int(k), -1);
    } else {
        RunEachOnWorkers(int(pieces.size()), drawPiece);
    }
    if (failed) {
        vectorImages_.Drop(layer);
        return false;
    }
    return true;
}

void CMangaView::UpdateVectorCache(int i)
{
    if (!engine_)
        return;
    if (i != -1) {
        UpdateVectorImage(i);
        return;
    }
    NRECT rect;
    double s = 1.0;
    const bool inSight = VectorPictureRegion(rect, s);
    std::vector<const CMangaLayer*> present;
    for (int k = 0; k < engine_->GetLayers().Count(); ++k) {
        const CMangaLayer* layer = engine_->GetLayer(k);
        present.push_back(layer);
        // A picture drawn from the same objects for the same place and
        // scale, with nothing changed in the document since, is kept.
        if (inSight && layer && layer->IsVector() && engine_->IsVisibleWithParents(k) &&
            VectorPictureHolds(k, rect.x, rect.y, std::min(double(rect.x) + rect.width, double(engine_->GetWidth())),
                               std::min(double(rect.y) + rect.height, double(engine_->GetHeight())), s, false))
            continue;
        UpdateVectorImage(k);
    }
    // Pictures of deleted layers go.
    vectorImages_.KeepOnly(present);
}

void CMangaView::EnsureVectorImages(const NRECT& rect, double s)
{
    if (!engine_)
        return;
    const double x0 = std::max(0, rect.x), y0 = std::max(0, rect.y);
    const double x1 = std::min(double(engine_->GetWidth()), double(rect.x) + rect.width);
    const double y1 = std::min(double(engine_->GetHeight()), double(rect.y) + rect.height);
    for (int i = 0; i < engine_->GetLayers().Count(); ++i) {
        const CMangaLayer* layer = engine_->GetLayer(i);
        if (!layer || !layer->IsVector() || !engine_->IsVisibleWithParents(i))
            continue;
        // Strokes on other layers mark pictures stale; only a whole redraw
        // draws those anew.
        if (VectorPictureHolds(i, x0, y0, x1, y1, s, true))
            continue;
        // After a scroll only the bands new to the picture are drawn.
        if (!ShiftVectorImage(i) || !VectorPictureHolds(i, x0, y0, x1, y1, s, true))
            UpdateVectorImage(i);
    }
}

void CMangaView::RefreshVectorLayer(const CMangaLayer* layer)
{
    const int i = engine_ && layer ? IndexOf(*engine_, layer) : -1;
    if (i < 0)
        return;
    const TVectorViewImage* before = vectorImages_.Find(layer);
    if (!before && engine_->IsVisibleWithParents(i)) {
        // What it showed before is not known here.
        ClearCache();
        UpdateVectorImage(i);
        return;
    }
    NRECT changed = before ? before->bounds : NRECT();
    changed.Union(VectorLayerBounds(*engine_, *layer, VectorLayerFollows(*engine_, i)));
    NRECT canvas;
    canvas.SetIntersection(changed, NRECT(0, 0, engine_->GetWidth(), engine_->GetHeight()));
    if (canvas.width > 0 && canvas.height > 0)
        UpdateRect(canvas.x, canvas.y, canvas.width, canvas.height);
    UpdateVectorImage(i);
}

} // namespace reru
