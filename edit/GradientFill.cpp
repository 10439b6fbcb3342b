/*
 * Paints two-colour gradients into tiled images and carries out the two gradient commands on a
 * layer. CGradRamp turns a pixel into a position from 0 to 255, and a paint object or table turns
 * that position and the selection value into a blend. The drawers differ in how they walk the
 * area: pixel by pixel, along rows in tile-wide segments, or tile by tile on several workers. A
 * command takes the busy flag, resolves its target and draws into an image other than the layer's
 * own, so the layer changes only after the drawer has returned true.
 */
#include "edit/GradientFill.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <type_traits>
#include <vector>

#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaInputInterface.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "edit/EditFrame.h"
#include "edit/GradientRows.h"
#include "edit/ProgressFrame.h"
#include "edit/RegionTarget.h"
#include "foundation/MultiThread.h"
#include "imaging/MangaSystem.h"
#include "image/BlendModes.h"
#include "image/BltRect.h"
#include "image/Dither.h"
#include "image/GradMap.h"
#include "image/GradientDraw.h"
#include "image/ParallelRunner.h"
#include "image/PixelValues.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

namespace reru {

// --- Ramp position ------------------------------------------------------------------------

bool CGradRamp::Setup(const TGradLine& line)
{
    // Infinite or NaN coordinates give a difference that is not finite and are turned away here,
    // before any cast to an integer.
    const double dx = line.x1 - line.x0, dy = line.y1 - line.y0;
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return false;
    const double d2 = dx * dx + dy * dy;
    // A length beyond any canvas would overflow the integer squares below.
    if (d2 >= 1.0e18)
        return false;
    // The squared length loses its fraction, so a line shorter than one pixel becomes 0 and fails
    // below. A successful Setup therefore leaves D2 at 1 or more, which the divisions in At rely
    // on.
    D2 = int64_t(d2);
    D = std::sqrt(d2);
    shape = line.shape;
    wrap = line.wrap;
    // A circle's centre drops its fraction towards zero, while the linear coefficients below keep
    // the fraction of the start point. The start has to fit 32 bits.
    cx = int32_t(line.x0);
    cy = int32_t(line.y0);
    if (D2 == 0)
        return false;
    // Scale(1 / D) x Rotate(-angle) x Translate(-P0): P0 goes to 0, P1 to 1.
    TMatrix3 s, r, t;
    t.SetTranslate(-line.x0, -line.y0);
    r.SetRotate(-std::atan2(dy, dx));
    s.SetScale(1.0 / D, 1.0 / D);
    // The start point must reach the origin first, because the rotation and the scaling both work
    // about the origin.
    r.Multiply(t);
    s.Multiply(r);
    // Only the first matrix row is kept, as the position depends on the distance along the line
    // and not across it. For a line from (0, 0) to (256, 0), A is 256 and B and C are 0, so x =
    // 128 gives 128 * 256 >> 8 = 128.
    A = int64_t(s.m[0][0] * 65536.0);
    B = int64_t(s.m[0][1] * 65536.0);
    C = int64_t(s.m[0][2] * 65536.0);
    return true;
}

// Valid only after a successful Setup. Shape 1 measures from the truncated centre, and other
// values are linear. With a radius of 10, a pixel 5 away gives 255 * 25 / 100 = 63 in the clamped
// circle but 255 * 5 / 10 = 127 in the repeating one, because only the clamp works on squares.
int CGradRamp::At(int x, int y) const
{
    if (shape == 1) {
        const int64_t ex = int64_t(x) - cx, ey = int64_t(y) - cy;
        const int64_t d2 = ex * ex + ey * ey;
        if (wrap == 0)
            return d2 >= D2 ? 255 : int(255 * d2 / D2);
        const int64_t t = int64_t(255.0 * std::sqrt(double(d2)) / D);
        return wrap == 1 ? int(t & 255) : GradMirror(t);
    }
    // The shift rounds down for negative sums too, so the steps stay even across the start point:
    // a sum of -1 gives position -1, not a second 0, and the repeat mask turns it into 255.
    const int64_t t = (A * x + B * y + C) >> 8;
    if (wrap == 1)
        return int(t & 255);
    if (wrap == 2)
        return GradMirror(t);
    return int(std::clamp<int64_t>(t, 0, 255));
}

namespace {

// --- Painting one pixel ----------------------------------------------------------------------

struct TPaint32 {
    uint32_t fore, back;
    int source;
    bool protect;

    // Takes the ramp position t and the selection value s. The fading sources turn t into opacity
    // and keep the colour; fore-to-back turns t into a colour and uses s alone as opacity.
    void operator()(CImageTile32& dst, int x, int y, int t, int s) const
    {
        uint32_t colour = fore;
        int a = s;
        switch (source) {
        case GradTransparentToFore:
            // Flipping t lets both fading sources share one formula. At t = 51 and s = 128, fading
            // out gives 204 * 128 / 255 = 102 and fading in gives 51 * 128 / 255 = 25.
            t = 255 - t;
            [[fallthrough]];
        case GradForeToTransparent:
            a = (255 - t) * s / 255;
            break;
        case GradForeToBack: {
            // The back colour is split lowest byte first so that its bytes line up with those of
            // colour in little-endian memory.
            const uint8_t b[4] = {uint8_t(back), uint8_t(back >> 8), uint8_t(back >> 16), uint8_t(back >> 24)};
            BlendNormal(reinterpret_cast<uint8_t*>(&colour), b, uint8_t(t));
            break;
        }
        default:
            // A source that is not one of the two-colour kinds, such as GradCustom, paints
            // nothing.
            return;
        }
        if (a == 0)
            return;
        if (protect)
            dst.BlendPixelColor(x, y, colour, uint8_t(a));
        else
            dst.BlendPixel(x, y, colour, uint8_t(a));
    }
};

// The same rules as TPaint32 for a single value per pixel; there is no alpha here, so it carries
// no protect flag.
struct TPaint8 {
    uint8_t fore, back;
    int source;

    void operator()(CImageTile8& dst, int x, int y, int t, int s) const
    {
        switch (source) {
        case GradTransparentToFore:
            t = 255 - t;
            [[fallthrough]];
        case GradForeToTransparent:
            dst.MixPixel(x, y, fore, uint8_t((255 - t) * s / 255));
            break;
        case GradForeToBack:
            // The mix is done in int, so the products cannot overflow: fore 200, back 100 and t =
            // 51 give (5100 + 40800) / 255 = 180.
            dst.MixPixel(x, y, uint8_t((t * back + (255 - t) * fore) / 255), uint8_t(s));
            break;
        default:
            break;
        }
    }
};

// The pixels a worker paints: the rectangle inside the image, and with
// protect alpha only where the destination has content.
template <class TTile>
NRECT DrawArea(const TTile& dst, const NRECT& rect, bool protect)
{
    // Clipping to the image here is what allows the segment painters to address pixels inside a
    // tile without checks of their own.
    NRECT r;
    r.SetIntersection(rect, NRECT(0, 0, dst.Width(), dst.Height()));
    if (protect) {
        NRECT cut;
        cut.SetIntersection(r, dst.TileBounds());
        r = cut;
    }
    return r;
}

// The image and the ramp are addressed in layer coordinates, and only the selection lookup adds
// the offset. Without a selection each pixel counts as fully selected.
template <class TTile, class TPaint>
void PaintRows(TTile& dst, const CImageTile8* select, const NRECT& area, int offsetX, int offsetY,
               const CGradRamp& ramp, const TPaint& paint, int y0, int y1)
{
    for (int y = y0; y < y1; ++y)
        for (int x = area.x; x < area.x + area.width; ++x) {
            const int s = select ? select->GetPixel(x + offsetX, y + offsetY) : 255;
            if (s != 0)
                paint(dst, x, y, ramp.At(x, y), s);
        }
}

// A stop returns false with the rows painted so far still in dst, so the caller has to discard or
// restore them.
template <class TTile, class TPaint>
bool DrawRowsPlain(TTile& dst, const CImageTile8* select, const NRECT& rect, int offsetX, int offsetY,
                   const TGradLine& line, const TPaint& paint, bool protect, TProgressFunc progress)
{
    CGradRamp ramp;
    if (!ramp.Setup(line))
        return false;
    const NRECT area = DrawArea(dst, rect, protect);
    for (int i = 0; i < area.height; ++i) {
        const int y = area.y + i;
        PaintRows(dst, select, area, offsetX, offsetY, ramp, paint, y, y + 1);
        if (!ProgressStep(progress, i, area.height))
            return false;
    }
    return true;
}

// The two overloads let PaintSpan stay one template for both depths. The segment must lie inside
// one tile, as the painter looks up a single tile for it.
inline void PaintSegment(CImageTile32& dst, int x, int y, int count, const uint8_t* t, const uint8_t* select,
                         const TGradColours32& paint)
{
    PaintGradientSegment32(dst, x, y, count, t, select, paint);
}

inline void PaintSegment(CImageTile8& dst, int x, int y, int count, const uint8_t* t, const uint8_t* select,
                         const TGradValues8& paint)
{
    PaintGradientSegment8(dst, x, y, count, t, select, paint);
}

// Row y of the area between x0 and x1 (image coordinates): positions and
// selection values for the whole span, then one segment per tile column.
template <class TTile, class TTable>
void PaintSpan(TTile& dst, const CImageTile8* select, int offsetX, int offsetY, const CGradRamp& ramp,
               const TTable& paint, int x0, int x1, int y, uint8_t* t, uint8_t* s)
{
    // Both buffers need room for x1 - x0 bytes; s is written only when there is a selection.
    ramp.Row(x0, y, x1 - x0, t);
    if (select)
        ReadSelectRow(*select, x0 + offsetX, y + offsetY, x1 - x0, s);
    for (int x = x0; x < x1;) {
        // Cuts at the next tile edge, which needs a tile size that is a power of two. With
        // 128-pixel tiles, a span from 100 to 300 becomes segments of 28, 128 and 44 pixels.
        const int n = std::min(x1 - x, TTile::kTileSize - (x & (TTile::kTileSize - 1)));
        PaintSegment(dst, x, y, n, t + (x - x0), select ? s + (x - x0) : nullptr, paint);
        x += n;
    }
}

template <class TTile, class TTable>
bool DrawRows(TTile& dst, const CImageTile8* select, const NRECT& rect, int offsetX, int offsetY,
              const TGradLine& line, const TTable& paint, bool protect, TProgressFunc progress)
{
    CGradRamp ramp;
    if (!ramp.Setup(line))
        return false;
    const NRECT area = DrawArea(dst, rect, protect);
    // Rows of no width still report, as the plain form's do.
    const size_t width = size_t(std::max(area.width, 0));
    // Row only reads the table, so it has to be built before the first row, and from the clipped
    // area that is really painted.
    ramp.PrepareRows(area);
    std::vector<uint8_t> t(width), s(select ? width : 0);
    for (int i = 0; i < area.height; ++i) {
        if (width > 0)
            PaintSpan(dst, select, offsetX, offsetY, ramp, paint, area.x, area.x + area.width, area.y + i, t.data(),
                      s.data());
        if (!ProgressStep(progress, i, area.height))
            return false;
    }
    return true;
}

// The parallel drawing: every worker takes the next tile of the area until
// none is left, so that all of them stay busy to the end with a single wait.
// A worker creates only its own tiles, and only where the row-by-row drawing
// would (the spare-tile store has its own lock).
template <class TTile, class TTable>
struct TGradTileJob {
    // The pointers are borrowed from the frame of DrawTiles, so what they point at must outlive
    // the workers. Apart from next, the job is not written once they run.
    TTile* dst;
    const CImageTile8* select;
    NRECT area;
    int offsetX, offsetY;
    const CGradRamp* ramp;
    const TTable* paint;
    int col0, cols, row0, tiles;
    // Index of the next tile to hand out, counted along the rows of tiles from col0, row0.
    std::atomic<int> next{0};
};

template <class TTile, class TTable>
uint32_t GradTileProc(TWorkRecord* work)
{
    auto& job = *static_cast<TGradTileJob<TTile, TTable>*>(work->item);
    constexpr int kTile = TTile::kTileSize;
    uint8_t t[kTile], s[kTile];
    // The atomic add gives each index to one worker only, and relaxed order is enough because next
    // carries no other data. The last add of each worker takes next beyond tiles, so it is good
    // only for this comparison.
    for (int k = job.next.fetch_add(1, std::memory_order_relaxed); k < job.tiles;
         k = job.next.fetch_add(1, std::memory_order_relaxed)) {
        NRECT r;
        // With col0 = 1, cols = 3 and row0 = 0, index 4 is tile column 2, row 1. Cutting it to the
        // area keeps the span within one tile's width, which is all that t and s can hold.
        r.SetIntersection(job.area, NRECT((job.col0 + k % job.cols) * kTile, (job.row0 + k / job.cols) * kTile,
                                          kTile, kTile));
        for (int y = r.y; y < r.y + r.height; ++y)
            PaintSpan(*job.dst, job.select, job.offsetX, job.offsetY, *job.ramp, *job.paint, r.x, r.x + r.width, y,
                      t, s);
    }
    return 0;
}

template <class TTile, class TTable>
bool DrawTiles(TTile& dst, const CImageTile8* select, const NRECT& rect, int offsetX, int offsetY,
               const TGradLine& line, const TTable& paint, bool protect, TProgressFunc progress)
{
    CGradRamp ramp;
    if (!ramp.Setup(line))
        return false;
    const NRECT area = DrawArea(dst, rect, protect);
    // Nothing to paint counts as success; the tile counts below make sense only for an area that
    // is not empty.
    if (area.width <= 0 || area.height <= 0)
        return true;
    // Must come before the workers start, since they all share this ramp and read its table
    // without a lock.
    ramp.PrepareRows(area);
    constexpr int kTile = TTile::kTileSize;
    TGradTileJob<TTile, TTable> job;
    job.dst = &dst;
    job.select = select;
    job.area = area;
    job.offsetX = offsetX;
    job.offsetY = offsetY;
    job.ramp = &ramp;
    job.paint = &paint;
    job.col0 = area.x / kTile;
    // The last column comes from the last pixel inside the area, not from the edge after it: x =
    // 100 and width 300 end at pixel 399, so with 128-pixel tiles the columns are 0 to 3 and cols
    // is 4.
    job.cols = (area.x + area.width - 1) / kTile - job.col0 + 1;
    job.row0 = area.y / kTile;
    job.tiles = job.cols * ((area.y + area.height - 1) / kTile - job.row0 + 1);
    // Each entry points at the same job, so the length of the list sets only how many workers
    // share it: no more than there are tiles, and no more than one batch.
    const std::vector<void*> work(size_t(std::min(job.tiles, int(kParallelBatchSize))), &job);
    RunParallel(GradTileProc<TTile, TTable>, work, progress);
    return true;
}

} // namespace

bool DrawGradient32Plain(CImageTile32& dst, const CImageTile8* select, const NRECT& rect, int offsetX, int offsetY,
                         const TGradLine& line, uint32_t fore, uint32_t back, int source, TProgressFunc progress)
{
    // The flag is used twice: in the paint object it selects the blend, and passed on it lets
    // DrawArea narrow the area.
    const TPaint32 paint{fore, back, source, line.protectAlpha != 0};
    return DrawRowsPlain(dst, select, rect, offsetX, offsetY, line, paint, paint.protect, progress);
}

bool DrawGradient8Plain(CImageTile8& dst, const CImageTile8* select, const NRECT& rect, int offsetX, int offsetY,
                        const TGradLine& line, uint8_t fore, uint8_t back, int source, TProgressFunc progress)
{
    const TPaint8 paint{fore, back, source};
    return DrawRowsPlain(dst, select, rect, offsetX, offsetY, line, paint, line.protectAlpha != 0, progress);
}

bool DrawGradient32(CImageTile32& dst, const CImageTile8* select, const NRECT& rect, int offsetX, int offsetY,
                    const TGradLine& line, uint32_t fore, uint32_t back, int source, TProgressFunc progress)
{
    // The colours of all 256 positions are mixed once here, and the rows then only look them up.
    const TGradColours32 paint(fore, back, source, line.protectAlpha != 0);
    return DrawRows(dst, select, rect, offsetX, offsetY, line, paint, paint.protect, progress);
}

bool DrawGradient8(CImageTile8& dst, const CImageTile8* select, const NRECT& rect, int offsetX, int offsetY,
                   const TGradLine& line, uint8_t fore, uint8_t back, int source, TProgressFunc progress)
{
    const TGradValues8 paint(fore, back, source);
    return DrawRows(dst, select, rect, offsetX, offsetY, line, paint, line.protectAlpha != 0, progress);
}

bool DrawGradient32Parallel(CImageTile32& dst, const CImageTile8* select, const NRECT& rect, int offsetX,
                            int offsetY, const TGradLine& line, uint32_t fore, uint32_t back, int source,
                            TProgressFunc progress)
{
    const TGradColours32 paint(fore, back, source, line.protectAlpha != 0);
    return DrawTiles(dst, select, rect, offsetX, offsetY, line, paint, paint.protect, progress);
}

bool DrawGradient8Parallel(CImageTile8& dst, const CImageTile8* select, const NRECT& rect, int offsetX, int offsetY,
                           const TGradLine& line, uint8_t fore, uint8_t back, int source, TProgressFunc progress)
{
    const TGradValues8 paint(fore, back, source);
    return DrawTiles(dst, select, rect, offsetX, offsetY, line, paint, line.protectAlpha != 0, progress);
}

bool DrawGradient1(CImageTile1& dst, const CImageTile8* select, const NRECT& rect, int offsetX, int offsetY,
                   const TGradLine& line, uint8_t fore, uint8_t back, int source, const CDither& dither,
                   TProgressFunc progress)
{
    CGradRamp ramp;
    if (!ramp.Setup(line))
        return false;
    // One bit per pixel leaves no alpha to protect, so line.protectAlpha plays no part here.
    const NRECT area = DrawArea(dst, rect, false);
    for (int i = 0; i < area.height; ++i) {
        const int y = area.y + i;
        for (int x = area.x; x < area.x + area.width; ++x) {
            if (select && select->GetPixel(x + offsetX, y + offsetY) < 128)
                continue;
            int t = ramp.At(x, y);
            switch (source) {
            case GradTransparentToFore:
                t = 255 - t;
                [[fallthrough]];
            // The fade scales the value given to the dither: fore 200 at t = 51 asks for 200 * 204
            // / 255 = 160.
            case GradForeToTransparent:
                // Dots are only added.
                if (dither.IsDot(x, y, fore * (255 - t) / 255))
                    dst.SetPixel(x, y, 1);
                break;
            case GradForeToBack:
                // The difference is signed, so a ramp may fall: fore 200, back 100 and t = 51 give
                // 200 - 20 = 180. Writing 0 as well as 1 replaces the dots that were there.
                dst.SetPixel(x, y, dither.IsDot(x, y, fore + t * (back - fore) / 255) ? 1 : 0);
                break;
            default:
                break;
            }
        }
        if (!ProgressStep(progress, i, area.height))
            return false;
    }
    return true;
}

// --- Commands -------------------------------------------------------------------------------

namespace {

// Holds the engine's busy flag for a command and clears it on every path.
class CBusyScope {
public:
    // The flag is not counted. A nested scope would clear it while the outer command still runs,
    // so callers test RefusedWhileBusy before they create one.
    CBusyScope() { CMangaEngine::SetBusy(true); }
    ~CBusyScope() { CMangaEngine::SetBusy(false); }
    // A copy would clear the flag at its own end, before the command is done.
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;
};

struct TGradTarget : TRegionTarget {
    // Borrowed from the selection and read in canvas coordinates; null stands for no selection.
    const CImageTile8* mask = nullptr;
    NRECT rect; // layer coordinates
    TGradLine line;
};

// Limits the points to a range where the later subtraction of the layer offset, done in double,
// and the casts in Setup have room to spare.
bool Usable(int v) { return v > -1000000000 && v < 1000000000; }

// Everything a gradient command needs; false when it cannot act.
bool FindTarget(IMangaInput* event, int x0, int y0, int x1, int y1, TGradTarget& t)
{
    if (!FindRegionTarget(event, t) || !t.layer)
        return false;
    const int ox = t.layer->OffsetX(), oy = t.layer->OffsetY();
    if (t.HasSelection()) {
        t.mask = &t.select->GetImage();
        const NRECT b = t.mask->TileBounds();
        // The selection's bounds move from the canvas to the layer: with an offset of 10, canvas
        // column 50 is layer column 40. The result may reach outside the layer, and the drawers
        // clip it.
        t.rect = NRECT(b.x - ox, b.y - oy, b.width, b.height);
    } else {
        t.rect = NRECT(0, 0, t.layer->Width(), t.layer->Height());
    }
    t.line.x0 = double(x0) - ox;
    t.line.y0 = double(y0) - oy;
    t.line.x1 = double(x1) - ox;
    t.line.y1 = double(y1) - oy;
    t.line.shape = t.control->gradType;
    t.line.wrap = t.control->gradWrap;
    t.line.smooth = 1;
    t.line.protectAlpha = t.layer->ProtectAlpha() ? 1 : 0;
    // Tested last, so t may be filled in even when the answer is false.
    return t.layer->Visible() && !t.layer->Locked();
}

// The working copy must mirror the layer before a drawing goes into it; one
// of another size was never taken, and committing it would wipe the layer.
template <class TTile>
void EnsureBackup(CMangaEngine& engine, const TTile& plane, const TTile& backup)
{
    // Only the sizes are compared; a copy of the right size is taken to match the layer already.
    // Commit keeps that true by making both equal on either of its paths.
    if (backup.Width() != plane.Width() || backup.Height() != plane.Height())
        engine.TakeLayerBackup();
}

template <class TTile>
void Commit(TGradTarget& t, TTile& plane, TTile& backup, bool drawn, const char* name)
{
    // A drawing that was given up may have left part of the ramp in the working copy, so it is
    // reset from the untouched layer.
    if (!drawn) {
        backup.Copy(plane);
        return;
    }
    // The undo record is taken from the plane while it still holds the old pixels, so it has to
    // come before the copy below. Without an undo object the drawing is still committed.
    if (t.undo) {
        if constexpr (std::is_same_v<TTile, CImageTile32>)
            t.undo->PushRect32(plane, t.rect, t.layerIndex, name);
        else if constexpr (std::is_same_v<TTile, CImageTile8>)
            t.undo->PushRect8(plane, t.rect, t.layerIndex, name);
        else
            t.undo->PushRect1(plane, t.rect, t.layerIndex, name);
    }
    plane.Copy(backup);
    RefreshLayerRect(t.view, t.layer, t.rect);
}

} // namespace

// Each layer depth follows the same path: bring the working copy in line, draw into it, then let
// Commit decide whether the layer takes it over. Other layer types are left alone.
void FillGradient(IMangaInput* event, int x0, int y0, int x1, int y1, TProgressFunc progress)
{
    if (!event || (x0 == x1 && y0 == y1))
        return;
    if (!Usable(x0) || !Usable(y0) || !Usable(x1) || !Usable(y1))
        return;
    // Has to be asked before CBusyScope sets the flag; otherwise the command would refuse itself.
    if (CMangaEngine::RefusedWhileBusy())
        return;
    CBusyScope busy;
    TGradTarget t;
    if (!FindTarget(event, x0, y0, x1, y1, t))
        return;
    const uint32_t fore = t.control->GetForeColor(), back = t.control->GetBackColor();
    const int source = t.control->gradColor;
    const int ox = t.layer->OffsetX(), oy = t.layer->OffsetY();
    CProgressFrame shown(false);
    switch (t.layer->Type()) {
    case CMangaLayer::k32bpp: {
        CImageTile32& plane = t.layer->GetTile32();
        CImageTile32& backup = t.engine->GetLayerBackup32();
        EnsureBackup(*t.engine, plane, backup);
        const bool drawn =
            IsMultiThread()
                ? DrawGradient32Parallel(backup, t.mask, t.rect, ox, oy, t.line, fore, back, source, progress)
                : DrawGradient32(backup, t.mask, t.rect, ox, oy, t.line, fore, back, source, progress);
        Commit(t, plane, backup, drawn, "Gradation");
        break;
    }
    case CMangaLayer::k8bpp: {
        CImageTile8& plane = t.layer->GetTile8();
        CImageTile8& backup = t.engine->GetLayerBackup8();
        EnsureBackup(*t.engine, plane, backup);
        // Both colours are reduced to one value before the ramp is built, so the mixing runs
        // between these two values and not between the colours.
        const uint8_t vf = LumaDarkness(fore), vb = LumaDarkness(back);
        const bool drawn =
            IsMultiThread() ? DrawGradient8Parallel(backup, t.mask, t.rect, ox, oy, t.line, vf, vb, source, progress)
                            : DrawGradient8(backup, t.mask, t.rect, ox, oy, t.line, vf, vb, source, progress);
        Commit(t, plane, backup, drawn, "Gradation");
        break;
    }
    case CMangaLayer::k1bpp: {
        CMangaSystem* system = t.engine->GetSystem();
        // The dither comes from the system, so this is checked before anything is drawn; leaving
        // here changes neither the layer nor the undo list.
        if (!system)
            break;
        CImageTile1& plane = t.layer->GetTile1();
        CImageTile1& backup = t.engine->GetLayerBackup1();
        EnsureBackup(*t.engine, plane, backup);
        const bool drawn = DrawGradient1(backup, t.mask, t.rect, ox, oy, t.line, LumaDarkness(fore),
                                         LumaDarkness(back), source, system->GetDither(), progress);
        Commit(t, plane, backup, drawn, "Gradation");
        break;
    }
    default:
        break;
    }
}

// Only a 32-bit layer goes through the working copy and Commit. For 8-bit and 1-bit layers the
// ramp is drawn in colour into a temporary image and then merged into the plane.
void FillGradientCustom(IMangaInput* event, int x0, int y0, int x1, int y1, TProgressFunc progress)
{
    if (!event || (x0 == x1 && y0 == y1))
        return;
    if (!Usable(x0) || !Usable(y0) || !Usable(x1) || !Usable(y1))
        return;
    if (CMangaEngine::RefusedWhileBusy())
        return;
    CBusyScope busy;
    TGradTarget t;
    if (!FindTarget(event, x0, y0, x1, y1, t))
        return;
    const int ox = t.layer->OffsetX(), oy = t.layer->OffsetY();
    TGradDrawInfo info;
    info.Set(t.line.x0, t.line.y0, t.line.x1, t.line.y1, t.line.shape, t.line.wrap);
    info.antiAlias = t.line.smooth;
    info.keepAlpha = t.line.protectAlpha;
    CGradMap<TBpp32>& ramp = t.control->gradMap;
    using TDraw = CDrawGradMapThread<CImageTile32, CImageTile8>;
    CProgressFrame shown(false);
    switch (t.layer->Type()) {
    case CMangaLayer::k32bpp: {
        CImageTile32& plane = t.layer->GetTile32();
        CImageTile32& backup = t.engine->GetLayerBackup32();
        EnsureBackup(*t.engine, plane, backup);
        const bool drawn = TDraw::Draw(backup, t.mask, t.rect, ox, oy, info, ramp, progress);
        Commit(t, plane, backup, drawn, "Gradation2");
        break;
    }
    case CMangaLayer::k8bpp:
    case CMangaLayer::k1bpp: {
        const bool eight = t.layer->Is8bpp();
        const int w = eight ? t.layer->GetTile8().Width() : t.layer->GetTile1().Width();
        const int h = eight ? t.layer->GetTile8().Height() : t.layer->GetTile1().Height();
        // Has the layer's size, so the same rectangle and coordinates serve both images in the
        // merge.
        CImageTile32 ramped;
        if (!ramped.Resize(w, h))
            break;
        // The alpha drawn into the temporary image is what the merge uses as coverage, so it must
        // be written and not kept.
        info.keepAlpha = 0;
        // Only the temporary image has been painted so far, so leaving here needs no rollback.
        if (!TDraw::Draw(ramped, t.mask, t.rect, ox, oy, info, ramp, progress))
            break;
        if (eight) {
            CImageTile8& plane = t.layer->GetTile8();
            // Recorded before the merge, which changes the plane in place.
            if (t.undo)
                t.undo->PushRect8(plane, t.rect, t.layerIndex, "Gradation2");
            TDrawMode8 m;
            m.mode = 39;
            BltTile32To8Rect(m, plane, t.rect.x, t.rect.y, ramped, t.rect.x, t.rect.y, t.rect.width, t.rect.height);
            plane.CompactArea(t.rect.x, t.rect.y, t.rect.width, t.rect.height);
        } else {
            CMangaSystem* system = t.engine->GetSystem();
            // Comes before the undo push, so that no record is made for a layer that stays as it
            // was.
            if (!system)
                break;
            const CDither& dither = system->GetDither();
            CImageTile1& plane = t.layer->GetTile1();
            if (t.undo)
                t.undo->PushRect1(plane, t.rect, t.layerIndex, "Gradation2");
            NRECT area;
            // The rectangle of a selection can reach past the layer, and the loops below visit
            // pixels directly.
            area.SetIntersection(t.rect, NRECT(0, 0, w, h));
            for (int y = area.y; y < area.y + area.height; ++y)
                for (int x = area.x; x < area.x + area.width; ++x) {
                    // A dot enters as opaque black and an empty pixel as opaque white, which gives
                    // the ramp a solid colour to be blended over.
                    uint32_t base = plane.GetPixel(x, y) ? 0xFF000000u : 0xFFFFFFFFu;
                    const uint32_t over = ramped.GetPixel(x, y);
                    BlendNormalAlpha(reinterpret_cast<uint8_t*>(&base), reinterpret_cast<const uint8_t*>(&over),
                                     255);
                    const uint8_t* px = reinterpret_cast<const uint8_t*>(&base);
                    // The blended brightness is turned into darkness, with black as 255, and the
                    // dither decides the pixel afresh, so an old dot can also be cleared.
                    plane.SetPixel(x, y, dither.IsDot(x, y, 255 - PixelLuma(px)) ? 1 : 0);
                }
            plane.CompactArea(area.x, area.y, area.width, area.height);
        }
        // The earlier breaks leave the whole switch, so this is reached only once the plane has
        // been merged.
        RefreshLayerRect(t.view, t.layer, t.rect);
        break;
    }
    default:
        break;
    }
}

} // namespace reru
