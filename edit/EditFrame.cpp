/*
 * Paints colours through canvas-sized coverage masks into the current layer and brings caches,
 * backups and the view up to date after edits. Each paste resolves its target with PreparePaste,
 * records undo, and only then blits and compacts the plane. Masks and selections are in canvas
 * coordinates while planes, undo rectangles and returned rectangles are in layer coordinates, so
 * the layer offset is subtracted on the way in. Code that edits pixels itself goes between
 * BeginLayerEdit and EndLayerEdit, which work out their rectangle separately. The refresh
 * functions expect the pixels, mask or objects to be in their final state.
 */
#include "edit/EditFrame.h"

#include <algorithm>
#include <vector>

#include "document/HalftoneJob.h"
#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaInputInterface.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "foundation/Progress.h"
#include "image/BltRect.h"
#include "image/DrawMode.h"
#include "image/FillInfo.h"
#include "image/FloorDiv.h"
#include "image/HalftoneData.h"
#include "image/MaskSelectBlt.h"
#include "image/PixelValues.h"
#include "image/PulledWork.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// What a paste works on: the current layer, the selection mask when one is
// present, and its rectangles.
struct TPasteTarget {
    CMangaLayer* layer = nullptr;
    int index = -1;
    // Null means the paste is not limited by a selection. When set, the blit weighs the mask
    // against it as well.
    const CImageTile8* select = nullptr;
    NRECT bounds;  // the mask's tile bounds, canvas coordinates
    NRECT changed; // what may change, layer coordinates
};

// An empty rectangle comes back as a default one and not as a shifted empty one, so no position
// survives from a mask or selection without tiles.
NRECT Moved(const NRECT& r, int dx, int dy)
{
    if (r.width <= 0 || r.height <= 0)
        return NRECT();
    return NRECT(r.x + dx, r.y + dy, r.width, r.height);
}

// The active selection's mask when a selection is present: some tile holds a
// value other than 0, as pixels or as a fill.
const CImageTile8* PresentSelection(CMangaEngine* engine)
{
    // A selection that is active but holds nothing counts as no selection: the paste then reaches
    // the whole layer instead of being blocked everywhere.
    CMangaSelect* select = engine ? engine->GetSelects().ActiveItem() : nullptr;
    if (!select || !select->GetImage().HasContent())
        return nullptr;
    return &select->GetImage();
}

// False only without an engine or a current layer. True does not promise any work: changed is
// empty when the mask has no tiles or lies wholly outside the selection, and callers carry on with
// an empty tile list.
bool PreparePaste(const CImageTile8& mask, CMangaEngine* engine, TPasteTarget& t)
{
    if (!engine)
        return false;
    t.layer = engine->GetLayers().ActiveItem();
    if (!t.layer)
        return false;
    t.index = engine->GetLayers().ActiveIndex();
    t.select = PresentSelection(engine);
    t.bounds = mask.TileBounds();
    t.changed = Moved(t.bounds, -t.layer->OffsetX(), -t.layer->OffsetY());
    if (t.select) {
        // Both rectangles are moved to layer coordinates before they are cut. With a layer offset
        // of 10, mask bounds x 64 to 191 become 54 to 181, selection bounds x 128 to 191 become
        // 118 to 181, and changed spans 118 to 181. The bounds field stays uncut, since the blits
        // start from the mask's own rectangle.
        const NRECT s = Moved(t.select->TileBounds(), -t.layer->OffsetX(), -t.layer->OffsetY());
        NRECT cut;
        cut.SetIntersection(t.changed, s);
        t.changed = cut;
    }
    return true;
}

// Splits the packed colour into the byte order PixelLuma reads: 0xFF102030 becomes 0x30, 0x20,
// 0x10, 0xFF.
uint8_t ColourLuma(uint32_t colour)
{
    // B, G, R, A in memory, as the pixels.
    const uint8_t px[4] = {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16), uint8_t(colour >> 24)};
    return uint8_t(PixelLuma(px));
}

// The tiles of a plane that a paste through the mask may change: those under
// a mask tile with content (pixels, or a fill other than 0), with the mask
// placed at the layer offset, inside the rectangle that may change; rows
// first. The pastes use modes that leave a pixel of zero coverage as it is,
// so the undo record needs no other tile.
template <class TPlane>
std::vector<IPOINT> TilesUnderMask(const CImageTile8& mask, const TPlane& plane, const TPasteTarget& t)
{
    // The plane's tile size is also used to place the mask's tiles below, so this holds only while
    // both kinds of image share one tile size.
    constexpr int kTile = TPlane::kTileSize;
    const int ox = t.layer->OffsetX(), oy = t.layer->OffsetY();
    const int cols = plane.TileCountX(), rows = plane.TileCountY();
    // One flag per plane tile, because several mask tiles can reach the same one. With an offset
    // that is not a multiple of the tile size, one mask tile can straddle four plane tiles. The
    // flags keep each tile in the list once.
    std::vector<char> hit(size_t(cols) * size_t(rows), 0);
    for (int mr = 0; mr < mask.TileCountY(); ++mr)
        for (int mc = 0; mc < mask.TileCountX(); ++mc) {
            // A tile without pixels still counts when its fill is not 0: a uniformly covered tile
            // paints just as stored pixels do.
            uint8_t fill = 0;
            if (!mask.GetTileOrFill(mc, mr, fill) && fill == 0)
                continue;
            NRECT r;
            r.SetIntersection(NRECT(mc * kTile - ox, mr * kTile - oy, kTile, kTile), t.changed);
            if (r.width <= 0 || r.height <= 0)
                continue;
            // Rounding must go down, not towards zero. With ox = kTile + 10, the first mask tile
            // ends at x = -11 in the layer; the floor gives column -1, so c1 is below c0 and
            // nothing is marked, whereas truncation would give 0 and mark column 0. The sums are
            // 64-bit so that an edge near the int limit cannot overflow.
            const int c0 = int(std::max<int64_t>(FloorDiv(r.x, kTile), 0));
            const int c1 = int(std::min<int64_t>(FloorDiv(int64_t(r.x) + r.width - 1, kTile), cols - 1));
            const int r0 = int(std::max<int64_t>(FloorDiv(r.y, kTile), 0));
            const int r1 = int(std::min<int64_t>(FloorDiv(int64_t(r.y) + r.height - 1, kTile), rows - 1));
            for (int row = r0; row <= r1; ++row)
                for (int col = c0; col <= c1; ++col)
                    hit[size_t(col) + size_t(row) * size_t(cols)] = 1;
        }
    // Collecting by row, then column, gives the order BlitTiles depends on to split the work into
    // tile rows.
    std::vector<IPOINT> tiles;
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col)
            if (hit[size_t(col) + size_t(row) * size_t(cols)])
                tiles.emplace_back(col, row);
    return tiles;
}

// The mask blitted onto the listed tiles of the plane (rows first) without a
// selection, a tile row of them per worker, each tile compacted once its
// row is done: the bytes are those of one blit over the whole rectangle.
// A row blit reads and writes back the segment just past its span as well,
// so two tiles of one row must not be blitted at once; tile rows share
// nothing. blit(record, x, y, w, h) blits plane rectangle (x, y, w, h).
template <class TPlane, class TRecord, class TBlit>
void BlitTiles(const TRecord& mode, TPlane& plane, const std::vector<IPOINT>& tiles, const NRECT& area, TBlit blit)
{
    constexpr int kTile = TPlane::kTileSize;
    // Index of the first tile of each row, found by comparing neighbours, so the list must be
    // sorted by row: a row appearing in two runs would be handed to two workers at once.
    std::vector<size_t> rowStarts;
    for (size_t i = 0; i < tiles.size(); ++i)
        if (i == 0 || tiles[i].y != tiles[i - 1].y)
            rowStarts.push_back(i);
    // The end of the list closes the last row. Tiles (0,0), (1,0), (3,2) give 0, 2, 3, hence two
    // jobs; an empty list gives just 0, hence none.
    rowStarts.push_back(tiles.size());
    RunPulled(rowStarts.size() - 1, &ProgressPulse, [&](size_t k, int32_t slot) {
        // Each job draws with its own copy of the record, because the slot differs between workers
        // running at the same time.
        TRecord m = mode;
        m.slot = slot;
        for (size_t i = rowStarts[k]; i < rowStarts[k + 1]; ++i) {
            NRECT r;
            // Cut to the mask's bounds, since a plane tile at the edge can extend past them and
            // the source rectangle is derived from this one.
            r.SetIntersection(NRECT(tiles[i].x * kTile, tiles[i].y * kTile, kTile, kTile), area);
            if (r.width > 0 && r.height > 0)
                blit(m, r.x, r.y, r.width, r.height);
        }
        for (size_t i = rowStarts[k]; i < rowStarts[k + 1]; ++i)
            plane.CompactTile(tiles[i].x, tiles[i].y);
    });
}

// Null at any step of the chain from handler to view to engine yields null, so callers need a
// single test.
CMangaEngine* EngineOf(IMangaInput* event)
{
    CMangaView* view = event ? event->GetView() : nullptr;
    return view ? view->GetEngine() : nullptr;
}

// The rectangle the layer edit bracket records: the whole plane, or the
// selection's tile bounds in layer coordinates (not cut to the layer).
NRECT BracketRect(CMangaEngine* engine, const CMangaLayer& layer, int width, int height)
{
    // Depends on the selection and the layer offset at the time of the call. BeginLayerEdit and
    // EndLayerEdit each call it, so changing either between them makes the refreshed area differ
    // from the recorded one.
    if (const CImageTile8* select = PresentSelection(engine))
        return Moved(select->TileBounds(), -layer.OffsetX(), -layer.OffsetY());
    return NRECT(0, 0, width, height);
}

} // namespace

// The three channels weigh the same and alpha is ignored: 0xFFFF0000 gives 255 - 85 = 170, white
// gives 0, black 255. The colour 0 also gives 255, so PasteMask8 tells erasing from black by the
// draw mode, not by this value.
uint8_t PasteValue8(uint32_t colour)
{
    const uint32_t r = (colour >> 16) & 0xFF, g = (colour >> 8) & 0xFF, b = colour & 0xFF;
    return uint8_t(255 - (r + g + b) / 3);
}

// The test against 0 is needed because 0 and opaque black 0xFF000000 have the same luma; only the
// second sets bits, the first erases.
bool PasteSetsBits1(uint32_t colour) { return colour != 0 && ColourLuma(colour) < 128; }

// Black gives 255 and white 0, as in PasteValue8, but the channels are weighted by luma and not
// averaged equally.
uint8_t LumaDarkness(uint32_t colour) { return uint8_t(255 - ColourLuma(colour)); }

NRECT PasteMask32(uint32_t colour, const CImageTile8& mask, CMangaEngine* engine, CMangaUndo* undo,
                  const std::string& name)
{
    TPasteTarget t;
    if (!PreparePaste(mask, engine, t))
        return NRECT();
    CImageTile32& plane = t.layer->GetTile32();
    const std::vector<IPOINT> tiles = TilesUnderMask(mask, plane, t);
    // The record must be taken before any blit, while the plane still holds the old pixels. The
    // tile list narrows it to the tiles that the mask's content can reach.
    if (undo)
        undo->PushRect32(plane, t.changed, tiles, t.index, name);
    TDrawMode m;
    m.color = colour;
    // Erasing wins over protect alpha: the eraser must work on such layers.
    m.mode = colour == 0 ? 30 : (t.layer->ProtectAlpha() ? 6 : 39);
    const NRECT& b = t.bounds;
    const int ox = t.layer->OffsetX(), oy = t.layer->OffsetY();
    const int dx = b.x - ox, dy = b.y - oy;
    if (t.select) {
        // With a selection the whole mask rectangle is blitted in one call and compacted
        // afterwards; without one, BlitTiles visits only the listed tiles and compacts them
        // itself.
        BltMaskSelect8To32(m, plane, dx, dy, mask, *t.select, b.x, b.y, b.width, b.height);
        plane.CompactArea(dx, dy, b.width, b.height);
    } else {
        BlitTiles(m, plane, tiles, NRECT(dx, dy, b.width, b.height), [&](TDrawMode& mt, int x, int y, int w, int h) {
            BltTileMask8To32Rect(mt, plane, x, y, mask, x + ox, y + oy, w, h);
        });
    }
    return t.changed;
}

NRECT PasteMask8(uint32_t colour, const CImageTile8& mask, CMangaEngine* engine, CMangaUndo* undo,
                 const std::string& name)
{
    TPasteTarget t;
    if (!PreparePaste(mask, engine, t))
        return NRECT();
    CImageTile8& plane = t.layer->GetTile8();
    const std::vector<IPOINT> tiles = TilesUnderMask(mask, plane, t);
    // Same order as in PasteMask32: old values are recorded first, then the plane is changed.
    if (undo)
        undo->PushRect8(plane, t.changed, tiles, t.index, name);
    TDrawMode8 m;
    m.mode = colour == 0 ? 4 : 25;
    // Set for erasing too, where it is 255; the mode chosen above is what separates the two cases.
    m.value = PasteValue8(colour);
    const NRECT& b = t.bounds;
    const int ox = t.layer->OffsetX(), oy = t.layer->OffsetY();
    const int dx = b.x - ox, dy = b.y - oy;
    if (t.select) {
        BltMaskSelect8To8(m, plane, dx, dy, mask, *t.select, b.x, b.y, b.width, b.height);
        plane.CompactArea(dx, dy, b.width, b.height);
    } else {
        BlitTiles(m, plane, tiles, NRECT(dx, dy, b.width, b.height), [&](TDrawMode8& mt, int x, int y, int w, int h) {
            BltTile8To8Rect(mt, plane, x, y, mask, x + ox, y + oy, w, h);
        });
    }
    return t.changed;
}

NRECT PasteMask1(uint32_t colour, const CImageTile8& mask, CMangaEngine* engine, CMangaUndo* undo,
                 const std::string& name)
{
    TPasteTarget t;
    if (!PreparePaste(mask, engine, t))
        return NRECT();
    CImageTile1& plane = t.layer->GetTile1();
    const std::vector<IPOINT> tiles = TilesUnderMask(mask, plane, t);
    if (undo)
        undo->PushRect1(plane, t.changed, tiles, t.index, name);
    TDrawMode1 m;
    // Coverage cannot be kept in one bit, so the colour only decides between setting and clearing.
    // PasteSetsBits1 makes that choice so that a preview asking it agrees with the paste.
    m.mode = PasteSetsBits1(colour) ? 2 : 4;
    const NRECT& b = t.bounds;
    const int ox = t.layer->OffsetX(), oy = t.layer->OffsetY();
    const int dx = b.x - ox, dy = b.y - oy;
    if (t.select) {
        BltMaskSelect8To1(m, plane, dx, dy, mask, *t.select, b.x, b.y, b.width, b.height);
        plane.CompactArea(dx, dy, b.width, b.height);
    } else {
        BlitTiles(m, plane, tiles, NRECT(dx, dy, b.width, b.height), [&](TDrawMode1& mt, int x, int y, int w, int h) {
            BltTile8To1Rect(mt, plane, x, y, mask, x + ox, y + oy, w, h);
        });
    }
    return t.changed;
}

NRECT PasteMaskHalftone1(uint32_t colour, const CImageTile8& mask, int lines, int dpi, CMangaEngine* engine,
                         CMangaUndo* undo, const std::string& name)
{
    TPasteTarget t;
    if (!PreparePaste(mask, engine, t))
        return NRECT();
    const NRECT& b = t.bounds;
    // The dots of the whole mask, tile by tile on the workers; tiles of the
    // mask without content stay without dots.
    CImageTile1 dots;
    // The dots image has the mask's canvas size, so the same coordinates address both. If a
    // condition fails, its width stays 0 and the drawing step further down is skipped.
    if (lines > 0 && dpi > 0 && b.width > 0 && dots.Resize(mask.Width(), mask.Height())) {
        CHalftoneData screen;
        screen.Build(CHalftoneData::kDot, lines, dpi);
        // The jobs hold pointers to the screen, the dots and the mask's tiles, so all of these
        // must stay alive and in place until RenderHalftoneTiles is done.
        std::vector<CUpdateHalftoneThread> jobs;
        for (int row = 0; row < mask.TileCountY(); ++row)
            for (int col = 0; col < mask.TileCountX(); ++col) {
                uint8_t fill = 0;
                const CImage8* tile = mask.GetTileOrFill(col, row, fill);
                if (!tile && fill == 0)
                    continue;
                // Target tiles are allocated here, before any job runs. A tile that cannot be
                // allocated gets no job and stays without dots, while the others are still
                // rendered.
                if (!dots.AllocTile(col, row))
                    continue;
                CUpdateHalftoneThread job;
                job.halftone = &screen;
                job.target = &dots;
                // Null for a uniform tile; the fill then stands in for the pixel values.
                job.source = tile;
                job.fill = fill;
                job.col = col;
                job.row = row;
                jobs.push_back(job);
            }
        RenderHalftoneTiles(jobs);
    }
    CImageTile1& plane = t.layer->GetTile1();
    if (undo)
        undo->PushRect1(plane, t.changed, t.index, name);
    // PasteSetsBits1 is not used here: it would turn colour 0 into clearing, while by luma alone 0
    // is as dark as black and sets the dots.
    const bool set = ColourLuma(colour) < 128;
    const int ox = t.layer->OffsetX(), oy = t.layer->OffsetY();
    if (dots.Width() > 0) {
        if (t.select) {
            // The selection acts as a yes-or-no test at 128, since a dot is either there or not:
            // selection value 127 leaves the layer's bit alone, 128 lets the dot through. Loop
            // coordinates are the canvas's, and the offset comes off only for the write.
            for (int y = b.y; y < b.y + b.height; ++y)
                for (int x = b.x; x < b.x + b.width; ++x)
                    if (dots.GetPixel(x, y) && t.select->GetPixel(x, y) >= 128)
                        plane.SetPixel(x - ox, y - oy, set ? 1 : 0);
        } else {
            TDrawMode1 m;
            m.mode = set ? 2 : 4;
            plane.BltExRect(m, b.x - ox, b.y - oy, dots, b.x, b.y, b.width, b.height);
        }
    }
    plane.CompactArea(b.x - ox, b.y - oy, b.width, b.height);
    return t.changed;
}

// --- Refresh -------------------------------------------------------------------------

void RefreshLayerPixels(IMangaView* view, CMangaLayer* layer)
{
    if (!layer)
        return;
    layer->ClearThumbnails();
    layer->Update();
    // A layer may have no engine; its own levels and modified mark are still brought up to date
    // then. The backup has to follow the pixel change, as it captures the new state.
    CMangaEngine* engine = layer->GetEngine();
    if (engine)
        engine->TakeLayerBackup();
    if (view)
        view->ClearCache();
    if (engine)
        engine->SetModified();
    layer->SetModified();
}

// The rectangle must cover everything that changed: levels, outline and backup are renewed only
// inside it, so a change outside would leave them showing the old mask.
void RefreshSelectRect(IMangaView* view, CMangaSelect* select, int x, int y, int w, int h)
{
    if (!select)
        return;
    select->GetImage().Compact();
    select->UpdateRect(x, y, w, h);
    if (CMangaEngine* engine = select->GetEngine())
        engine->TakeSelectBackupRect(x, y, w, h);
    if (view)
        view->ClearCache();
    select->MarkChanged();
}

void RefreshSelectReplaced(IMangaView* view, CMangaSelect* select, int x, int y, int w, int h)
{
    if (!select)
        return;
    select->GetImage().Compact();
    select->ResetRect(x, y, w, h);
    // The whole mask is backed up, not just the rectangle, because replacing the mask may also
    // have removed content outside it.
    if (CMangaEngine* engine = select->GetEngine())
        engine->TakeSelectBackup();
    if (view)
        view->ClearCache();
    select->MarkChanged();
}

void RefreshSelectCleared(IMangaView* view, CMangaSelect* select)
{
    if (!select)
        return;
    // No rectangle is needed for an emptied mask: the derived data is cleared as a whole rather
    // than rebuilt from pixels.
    select->ClearDerived();
    if (CMangaEngine* engine = select->GetEngine())
        engine->TakeSelectBackup();
    if (view)
        view->ClearCache();
    select->MarkChanged();
}

void RefreshSelectFilled(IMangaView* view, CMangaSelect* select)
{
    if (!select)
        return;
    // The counterpart for a mask filled throughout, differing from RefreshSelectCleared only in
    // how the derived data is set.
    select->FillDerived();
    if (CMangaEngine* engine = select->GetEngine())
        engine->TakeSelectBackup();
    if (view)
        view->ClearCache();
    select->MarkChanged();
}

namespace {

// The layer must not be null; both callers test it first. A null object is allowed and skips the
// thumbnail, for changes not tied to one object.
void RefreshVectorCommon(CMangaLayer* layer, CMangaVector* object)
{
    if (object) {
        object->ResetThumbnail();
        object->UpdateThumbnail();
    }
    layer->SetModified();
    // Runs before the callers turn to the view, so that the view redraws from the newly rendered
    // picture.
    layer->RenderVectors();
}

} // namespace

void RefreshVectorLayer(IMangaInput* event, CMangaLayer* layer, CMangaVector* object)
{
    if (!event || !layer)
        return;
    RefreshVectorCommon(layer, object);
    CMangaView* view = event->GetView();
    // Only the layer's picture and the area its objects left or reached.
    if (view)
        view->RefreshVectorLayer(layer);
    if (CMangaEngine* engine = layer->GetEngine())
        engine->SetModified();
}

// Does the same as RefreshVectorLayer and then has the view update the given rectangle too.
// Without a view the layer is still rendered and the document still marked as modified.
void RefreshVectorLayerRect(IMangaInput* event, CMangaLayer* layer, CMangaVector* object, int x, int y, int w,
                            int h)
{
    if (!event || !layer)
        return;
    RefreshVectorCommon(layer, object);
    CMangaView* view = event->GetView();
    if (view) {
        view->RefreshVectorLayer(layer);
        view->UpdateRect(x, y, w, h);
    }
    if (CMangaEngine* engine = layer->GetEngine())
        engine->SetModified();
}

// --- Layer edit bracket ------------------------------------------------------------------

void BeginLayerEdit(IMangaInput* event, const std::string& name)
{
    CMangaEngine* engine = EngineOf(event);
    CMangaUndo* undo = event ? event->GetUndo() : nullptr;
    // Without an undo history nothing is recorded, yet EndLayerEdit does not look at the history
    // and still compacts and refreshes.
    if (!engine || !undo)
        return;
    CMangaLayer* layer = engine->GetLayers().ActiveItem();
    if (!layer)
        return;
    // The index goes into the record beside the plane, so it has to be read together with the
    // layer it belongs to.
    const int index = engine->GetLayers().ActiveIndex();
    switch (layer->Type()) {
    case CMangaLayer::k32bpp: {
        const CImageTile32& plane = layer->GetTile32();
        undo->PushRect32(plane, BracketRect(engine, *layer, plane.Width(), plane.Height()), index, name);
        break;
    }
    case CMangaLayer::k8bpp: {
        const CImageTile8& plane = layer->GetTile8();
        undo->PushRect8(plane, BracketRect(engine, *layer, plane.Width(), plane.Height()), index, name);
        break;
    }
    case CMangaLayer::k1bpp: {
        const CImageTile1& plane = layer->GetTile1();
        undo->PushRect1(plane, BracketRect(engine, *layer, plane.Width(), plane.Height()), index, name);
        break;
    }
    default:
        break;
    }
}

// Works on whichever layer is current now, not on one remembered from BeginLayerEdit, so the
// current layer must not change between the two calls.
void EndLayerEdit(IMangaInput* event)
{
    CMangaEngine* engine = EngineOf(event);
    if (!engine)
        return;
    CMangaLayer* layer = engine->GetLayers().ActiveItem();
    if (!layer)
        return;
    NRECT r;
    switch (layer->Type()) {
    case CMangaLayer::k32bpp:
        layer->GetTile32().Compact();
        r = BracketRect(engine, *layer, layer->GetTile32().Width(), layer->GetTile32().Height());
        break;
    case CMangaLayer::k8bpp:
        layer->GetTile8().Compact();
        r = BracketRect(engine, *layer, layer->GetTile8().Width(), layer->GetTile8().Height());
        break;
    case CMangaLayer::k1bpp:
        layer->GetTile1().Compact();
        r = BracketRect(engine, *layer, layer->GetTile1().Width(), layer->GetTile1().Height());
        break;
    default:
        // Returns instead of breaking, so other kinds of layer never reach the refresh below with
        // an empty rectangle.
        return;
    }
    RefreshLayerRect(event->GetView(), layer, r);
}

// --- Copies through a mask ----------------------------------------------------------------

void CopyMaskedPixels1(const NRECT& rect, const CImageTile1& src, CImageTile1& dst, const CImageTile8& mask, int dx,
                       int dy)
{
    // Source and destination share coordinates; only the mask is shifted. With dx = 10 and dy =
    // 20, pixel (5, 3) is decided by the mask at (15, 23). Clear source bits are copied as well as
    // set ones, so the destination can lose bits.
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            if (mask.GetPixel(x + dx, y + dy) >= 128)
                dst.SetPixel(x, y, src.GetPixel(x, y));
}

// Unlike CopyMaskedPixels1 there is no threshold: a mask value of 1 already mixes in a little of
// the source, and only 0 leaves the destination pixel untouched.
void BlendMaskedPixels8(const NRECT& rect, const CImageTile8& src, CImageTile8& dst, const CImageTile8& mask,
                        int dx, int dy)
{
    for (int y = rect.y; y < rect.y + rect.height; ++y)
        for (int x = rect.x; x < rect.x + rect.width; ++x) {
            const uint8_t a = mask.GetPixel(x + dx, y + dy);
            if (a != 0)
                dst.BlendPixel(x, y, src.GetPixel(x, y), a);
        }
}

// A view without its info object also gives 0, the same as an unrotated view.
double ViewAngleOf(const CMangaView* view)
{
    const CMangaViewInfo* info = view ? view->GetInfo() : nullptr;
    return info ? info->GetAngle() : 0.0;
}

bool FillMaskRect(CImageTile8& mask, int x, int y, int w, int h, uint8_t value, uint8_t opacity)
{
    TFillInfo8 f;
    f.mode = 1;
    f.value = value;
    f.opacity = opacity;
    return mask.FillRectEx(f, x, y, w, h);
}

} // namespace reru
