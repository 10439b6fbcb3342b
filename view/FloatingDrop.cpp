/*
 * Takes the pixels under a floating rectangle out of a layer and draws them back moved or warped.
 * A drop record says which of the two happens, and the split says which mask the pixels go along
 * by and which they leave by. LiftFromLayer fills a TLiftedPart and erases the source area, and
 * PutLiftedDown draws that part into the plane, so the lift has to come first. The rectangle and
 * the mask are in canvas coordinates, while planes are addressed in layer coordinates, hence the
 * layer offsets subtracted throughout. The layer's type picks the 32-, 8- or 1-bit plane, and
 * templates carry the shared steps.
 */
#include "view/FloatingDrop.h"

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "image/BltRect.h"
#include "image/DrawMode.h"
#include "image/Geometry.h"
#include "image/Mipmap.h"
#include "image/MipmapTile.h"
#include "image/TexMapPolygon.h"
#include "image/TransformBlt.h"
#include "image/WarpMappers.h"
#include "view/FloatingWarp.h"
#include "view/MangaViewFloating.h"

namespace reru {

namespace {

// Sub-cells per mesh cell side of the put-down (the live warp of old drew 8).
constexpr int kMeshCells = 40;

// Each tile type brings its own DrawRecord, which lets one template serve the three plane kinds.
// The output takes the rectangle's size first, so its pixel (0, 0) is the plane's (r.x, r.y).
template <class TTile>
void CopyOut(TTile& out, const TTile& plane, const NRECT& r)
{
    out.Resize(r.width, r.height);
    typename TTile::DrawRecord m;
    m.mode = 0;
    out.BltExRect(m, 0, 0, plane, r.x, r.y, r.width, r.height);
}

// Lifted pixels put down with their top-left at (x, y) of the plane, over what the plane holds
// there, as a transform draws them.
void PutDown(CImageTile32& plane, int x, int y, const CImageTile32& pixels)
{
    TDrawMode m;
    m.mode = 39;
    plane.BltEx(m, x, y, pixels);
}

void PutDown(CImageTile8& plane, int x, int y, const CImageTile8& pixels)
{
    // Moved ink goes over the ink below it; combining the values bit by bit would give neither.
    const NRECT content = pixels.ContentBounds();
    // Only the bounds of the content are walked, and zero pixels are skipped, so empty parts of
    // the lifted rectangle leave the plane's ink as it is.
    for (int v = content.y; v < content.y + content.height; ++v)
        for (int u = content.x; u < content.x + content.width; ++u)
            if (const uint8_t value = pixels.GetPixel(u, v))
                plane.BlendPixel(x + u, y + v, 255, value);
}

void PutDown(CImageTile1& plane, int x, int y, const CImageTile1& pixels)
{
    TDrawMode1 m;
    m.mode = 2;
    plane.BltEx(m, x, y, pixels);
}

bool HasArea(const NRECT& r) { return r.width > 0 && r.height > 0; }

NRECT Moved(NRECT r, int dx, int dy)
{
    r.x += dx;
    r.y += dy;
    return r;
}

// The lifted rectangle in the layer's pixels.
NRECT LocalRect(const CMangaLayer& layer, const CMangaViewFloating& f)
{
    return Moved(f.GetRect(), -layer.OffsetX(), -layer.OffsetY());
}

// The warp the transform draws with: the level of the lifted pixels it reads (0 the pixels
// themselves) and its polygons in the layer's pixels. Strong reductions read a reduced level;
// without levels (bits) the pixels themselves.
struct TWarp {
    int level = 0;
    std::vector<CTexMapPolygon> polygons;
};

int LevelSize(int base, int level) { return level > 0 ? MipmapTileLevelSize(base, level) : base; }

// Plans the warp in layer pixels; ox and oy are the layer's offset on the canvas. PutPlaneDown
// draws from this plan and DropReach measures it, so both must pass the same arguments for the
// measured area to match the drawn one. When the floating state is in none of the three modes, the
// polygon list stays empty.
TWarp PlanWarp(const CMangaViewFloating& f, int ox, int oy, bool levels)
{
    const NRECT& r = f.GetRect();
    TWarp warp;
    const auto sink = [&warp](const CTexMapPolygon& p) { warp.polygons.push_back(p); };
    double levelScale = 1, rest = 1;
    if (f.IsFreeTransform()) {
        const int level = levels ? MipmapLevel((f.ScaleX() + f.ScaleY()) * 0.5, levelScale, rest) : 0;
        warp.level = std::max(level, 0);
        // The polygon is built from the reduced level's size, so the scale is divided by the
        // level's own to keep the drawn size. If a level of scale 0.5 holds 200 pixels as 100, a
        // scale of 0.25 becomes 0.5, and either way 50 pixels are drawn.
        const double factor = level > 0 ? levelScale : 1.0;
        // The rectangle's centre in layer pixels plus the translation: with r.x = 10, width 20, ox
        // = 5 and a translation of 3, the centre is 3 + (10 + 10 - 5) = 18.
        const double cx = f.TranslateX() + (r.x + r.width * 0.5 - ox);
        const double cy = f.TranslateY() + (r.y + r.height * 0.5 - oy);
        warp.polygons.push_back(FreeTransformPolygon(LevelSize(r.width, warp.level), LevelSize(r.height, warp.level),
                                                     cx, cy, f.Angle(), f.ScaleX() / factor, f.ScaleY() / factor,
                                                     f.IsMirrored()));
    } else if (f.IsPerspective()) {
        const int level = levels ? MipmapLevel(f.PerspectiveScale(), levelScale, rest) : 0;
        warp.level = std::max(level, 0);
        const int w = LevelSize(r.width, warp.level), h = LevelSize(r.height, warp.level);
        CTexMapPolygon quad;
        BuildPerspectivePolygon(quad, f, w, h);
        // The quad comes in canvas coordinates and is shifted into the layer's before mapping, so
        // the polygons reaching the sink need no further move.
        for (int i = 0; i < quad.GetCount(); ++i) {
            quad.GetVertex(i)->x -= ox;
            quad.GetVertex(i)->y -= oy;
        }
        CPerspectiveMapper mapper;
        mapper.SetProjective(f.IsPerspectiveCorrect());
        mapper.FitToSize(w, h);
        mapper.Map(quad, sink);
    } else if (f.IsMesh()) {
        // A mesh leaves the level at 0, so it reads the lifted pixels themselves however much it
        // shrinks them.
        TTexMapGrid grid;
        BuildMeshGrid(grid, f, r.width, r.height);
        for (auto& row : grid)
            for (TTexMapVertex& v : row) {
                v.x -= ox;
                v.y -= oy;
            }
        CMeshMapper mapper;
        mapper.SetCells(kMeshCells);
        mapper.Map(grid, sink);
    }
    return warp;
}

// Whole pixels around every finite vertex, two to spare for the samplers' reach.
NRECT WarpBounds(const TWarp& warp)
{
    // Limiting the coordinates to 2^29 either way keeps the conversions to int in range, and the
    // widest result, 2^30 + 4, still fits an int.
    constexpr double kFar = double(1 << 29);
    double x0 = kFar, y0 = kFar, x1 = -kFar, y1 = -kFar;
    for (const CTexMapPolygon& p : warp.polygons)
        for (int i = 0; i < p.GetCount(); ++i) {
            const TTexMapVertex& v = *p.GetVertex(i);
            if (!std::isfinite(v.x) || !std::isfinite(v.y))
                continue;
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
    // The bounds stay inverted only when no finite vertex was met, which includes a warp without
    // polygons.
    if (x1 < x0 || y1 < y0)
        return NRECT();
    // Vertices from x = 3.2 to 7.5 give left = 3 - 2 = 1 and right = 8 + 2 = 10, a width of 9.
    const int left = TruncToInt(std::floor(std::max(x0, -kFar))) - 2;
    const int top = TruncToInt(std::floor(std::max(y0, -kFar))) - 2;
    const int right = TruncToInt(std::ceil(std::min(x1, kFar))) + 2;
    const int bottom = TruncToInt(std::ceil(std::min(y1, kFar))) + 2;
    return NRECT(left, top, right - left, bottom - top);
}

// The second parameter is there for its type alone: it lets the templates below reach the member
// of the part that matches their plane.
CImageTile32& PixelsOf(TLiftedPart& part, const CImageTile32&) { return part.pixels32; }
CImageTile8& PixelsOf(TLiftedPart& part, const CImageTile8&) { return part.pixels8; }
CImageTile1& PixelsOf(TLiftedPart& part, const CImageTile1&) { return part.pixels1; }

// The level of the lifted pixels a warp reads; the part's levels are built at the first need.
template <class TTile, class TMipmap>
const TTile* ReducedLevel(TTile& pixels, TMipmap& levels, bool& built, int level)
{
    if (level <= 0)
        return &pixels;
    // One flag covers both level sets, since a part holds the pixels of one layer at a time.
    // LiftPlane clears it when it refills the pixels; without that, a reused part would be drawn
    // from the levels of its former content.
    if (!built) {
        levels.Attach(&pixels);
        levels.UpdateAll();
        built = true;
    }
    return levels.Level(level);
}

const CImageTile32* LevelOf(TLiftedPart& part, const CImageTile32&, int level)
{
    return ReducedLevel(part.pixels32, part.levels32, part.levelsBuilt, level);
}

const CImageTile8* LevelOf(TLiftedPart& part, const CImageTile8&, int level)
{
    return ReducedLevel(part.pixels8, part.levels8, part.levelsBuilt, level);
}

// Bits have no reduced levels.
const CImageTile1* LevelOf(TLiftedPart& part, const CImageTile1&, int) { return &part.pixels1; }

// Copies the rectangle out before anything is erased, then thins the copy by the mask the layer's
// pixels go along by. The hole is cut with the other mask, which may differ for a mask layer in a
// folder.
template <class TTile>
void LiftPlane(CMangaLayer& layer, TTile& plane, const CMangaViewFloating& f, const CSelectionSplit& split,
               const TFloatingDrop& drop, TLiftedPart& part)
{
    const NRECT local = LocalRect(layer, f);
    const NRECT& r = f.GetRect();
    TTile& lifted = PixelsOf(part, plane);
    CopyOut(lifted, plane, local);
    part.levelsBuilt = false;
    // Pixel (0, 0) of the copy is canvas pixel (r.x, r.y), so the canvas mask is placed at minus
    // that: with r.x = 30, mask column 30 falls on column 0 of the copy.
    if (const CImageTile8* lifts = split.Lifts(layer))
        KeepSelected(lifted, -r.x, -r.y, *lifts);
    // A transform erases its source whatever cut says; a move does so only when cut is set, and
    // otherwise leaves the original under the copy.
    if (drop.transform || drop.cut)
        EraseLiftedArea(layer, split.Leaves(layer), -layer.OffsetX(), -layer.OffsetY(), local);
}

template <class TTile>
void PutPlaneDown(CMangaLayer& layer, TTile& plane, const CMangaViewFloating& f, TLiftedPart& part,
                  const TFloatingDrop& drop)
{
    const TTile& lifted = PixelsOf(part, plane);
    if (!drop.transform) {
        const NRECT local = LocalRect(layer, f);
        PutDown(plane, local.x + drop.dx, local.y + drop.dy, lifted);
        return;
    }
    constexpr bool kBits = std::is_same_v<TTile, CImageTile1>;
    CTexMapInfo info;
    // Bits have no values between them to filter.
    info.sampling = kBits ? 0 : drop.filter;
    // Bits ask for no levels here, matching the LevelOf overload for bits, which returns the
    // pixels themselves.
    const TWarp warp = PlanWarp(f, layer.OffsetX(), layer.OffsetY(), !kBits);
    if (const TTile* from = LevelOf(part, plane, warp.level))
        TexMapPolygons(plane, *from, warp.polygons, info);
}

bool HidesWhereItCovers(const CMangaLayer& layer) { return layer.IsMasking() && layer.GetMaskingType() == 0; }

} // namespace

// An index without a layer gives false. The visibility and lock tests include the enclosing
// folders, so one hidden or locked folder keeps its whole content out of the lift.
bool TakesPartInLift(const CMangaEngine& engine, int j)
{
    const CMangaLayer* member = engine.GetLayer(j);
    return member && member->IsRaster() && engine.IsVisibleWithParents(j) && !engine.IsLockedWithParents(j);
}

// With a mask, r is not consulted and the whole mask is applied. A caller that counts on changes
// staying inside the lifted rectangle therefore needs a mask that selects nothing outside it.
void EraseLiftedArea(CMangaLayer& layer, const CImageTile8* mask, int mx, int my, const NRECT& r)
{
    switch (layer.Type()) {
    case CMangaLayer::k32bpp:
        if (mask) {
            TDrawMode m;
            m.mode = 30;
            BltTileMask8To32(m, layer.GetTile32(), mx, my, *mask);
        } else {
            layer.GetTile32().FillRectValue(r.x, r.y, r.width, r.height, 0);
        }
        break;
    case CMangaLayer::k8bpp:
        if (mask) {
            TDrawMode8 m;
            m.mode = 4;
            BltTile8To8(m, layer.GetTile8(), mx, my, *mask);
        } else {
            layer.GetTile8().FillRectValue(r.x, r.y, r.width, r.height, 0);
        }
        break;
    case CMangaLayer::k1bpp:
        if (mask) {
            TDrawMode1 m;
            m.mode = 4;
            BltTile8To1Rect(m, layer.GetTile1(), mx, my, *mask, 0, 0, mask->Width(), mask->Height());
        } else {
            layer.GetTile1().FillRectValue(r.x, r.y, r.width, r.height, 0);
        }
        break;
    default:
        break;
    }
}

void CopyPlaneRect(CImageTile32& out, const CImageTile32& plane, const NRECT& r) { CopyOut(out, plane, r); }
void CopyPlaneRect(CImageTile8& out, const CImageTile8& plane, const NRECT& r) { CopyOut(out, plane, r); }
void CopyPlaneRect(CImageTile1& out, const CImageTile1& plane, const NRECT& r) { CopyOut(out, plane, r); }

// The counterpart of the masked erase in EraseLiftedArea: the same blit under another mode, so
// that what one keeps by the mask the other takes away.
void KeepSelected(CImageTile32& pixels, int x, int y, const CImageTile8& mask)
{
    TDrawMode m;
    m.mode = 31;
    BltTileMask8To32(m, pixels, x, y, mask);
}

void KeepSelected(CImageTile8& pixels, int x, int y, const CImageTile8& mask)
{
    TDrawMode8 m;
    m.mode = 5;
    BltTile8To8(m, pixels, x, y, mask);
}

void KeepSelected(CImageTile1& pixels, int x, int y, const CImageTile8& mask)
{
    TDrawMode1 m;
    m.mode = 5;
    BltTile8To1Rect(m, pixels, x, y, mask, 0, 0, mask.Width(), mask.Height());
}

// --- Split ------------------------------------------------------------------------------------------

CSelectionSplit::CSelectionSplit(const CImageTile8* mask, bool folder) : mask_(mask)
{
    // The mask is held by pointer, so it must outlive the split. Without a folder partial_ stays
    // false, and Lifts and Leaves both hand out the mask itself.
    if (!mask || !folder)
        return;
    const int cols = mask->TileCountX(), rows = mask->TileCountY();
    const int size = CImageTile8::kTileSize;
    // Tiles hold 0 and 255 only where every pixel is one of them: the hardened masks are needed
    // only for a selection with partial pixels somewhere.
    for (int row = 0; row < rows && !partial_; ++row)
        for (int col = 0; col < cols && !partial_; ++col) {
            uint8_t fill = 0;
            // A null tile means the whole tile has the single value put in fill, so one comparison
            // settles it without reading pixels.
            const CImage8* tile = mask->GetTileOrFill(col, row, fill);
            if (!tile) {
                partial_ = fill != 0 && fill != 255;
                continue;
            }
            for (int y = 0; y < size && !partial_; ++y)
                for (int x = 0; x < size; ++x)
                    if (const uint8_t v = tile->GetPixel(x, y); v != 0 && v != 255) {
                        // The break leaves only the innermost loop; the outer loops stop because
                        // they test partial_ as well.
                        partial_ = true;
                        break;
                    }
        }
    if (!partial_)
        return;
    touched_.Resize(mask->Width(), mask->Height());
    full_.Resize(mask->Width(), mask->Height());
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            uint8_t fill = 0;
            const CImage8* tile = mask->GetTileOrFill(col, row, fill);
            if (!tile) {
                touched_.FillTile(col, row, fill != 0 ? 255 : 0);
                full_.FillTile(col, row, fill == 255 ? 255 : 0);
                continue;
            }
            CImage8* touched = touched_.CreateTile(col, row);
            CImage8* full = full_.CreateTile(col, row);
            if (!touched || !full)
                continue;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    // Selection values 0, 100 and 255 become 0, 255, 255 in touched and 0, 0, 255
                    // in full.
                    const uint8_t v = tile->GetPixel(x, y);
                    touched->SetPixelUnchecked(x, y, v != 0 ? 255 : 0);
                    full->SetPixelUnchecked(x, y, v == 255 ? 255 : 0);
                }
        }
}

// Where this holds, a mask layer's pixel under a selection value of 100 is lifted at 255 and
// erased at 0, so it goes along in full and also stays in full.
bool CSelectionSplit::Whole(const CMangaLayer& layer) const { return partial_ && HidesWhereItCovers(layer); }

const CImageTile8* CSelectionSplit::Lifts(const CMangaLayer& layer) const
{
    return Whole(layer) ? &touched_ : mask_;
}

const CImageTile8* CSelectionSplit::Leaves(const CMangaLayer& layer) const
{
    return Whole(layer) ? &full_ : mask_;
}

// --- Drop ---------------------------------------------------------------------------------------------

TFloatingDrop MoveDropOf(const CMangaViewFloating& floating, bool lock)
{
    TFloatingDrop drop;
    // The floor makes halves round the same way on both sides of zero: 2.5 gives 3 and -2.5 gives
    // -2. Truncation alone would turn -2.6 + 0.5 = -2.1 into -2 instead of -3.
    drop.dx = TruncToInt(std::floor(floating.MoveX(lock) + 0.5));
    drop.dy = TruncToInt(std::floor(floating.MoveY(lock) + 0.5));
    drop.cut = floating.IsCut();
    return drop;
}

TFloatingDrop TransformDropOf(int filter)
{
    TFloatingDrop drop;
    drop.transform = true;
    drop.filter = filter;
    return drop;
}

// A move is judged after rounding, so a drag of 0.4 pixel on both axes counts as no change.
bool DropChanges(const CMangaViewFloating& floating, const TFloatingDrop& drop)
{
    return drop.transform ? floating.IsChanged() : drop.dx != 0 || drop.dy != 0;
}

// The result always includes the lifted rectangle, even for a copy that erases nothing. A
// rectangle at x = 10, 20 wide, moved by 5 gives x = 10 and width 25. It is not clipped to the
// plane, so it can extend past the layer's edges.
NRECT DropReach(const CMangaLayer& layer, const CMangaViewFloating& floating, const TFloatingDrop& drop)
{
    if (!layer.IsRaster() || !HasArea(floating.GetRect()))
        return NRECT();
    const NRECT local = LocalRect(layer, floating);
    NRECT reach = local;
    if (!drop.transform) {
        reach.Union(Moved(local, drop.dx, drop.dy));
        return reach;
    }
    const NRECT drawn = WarpBounds(PlanWarp(floating, layer.OffsetX(), layer.OffsetY(), !layer.Is1bpp()));
    if (HasArea(drawn))
        reach.Union(drawn);
    return reach;
}

// The part lives for this call only, so any reduced levels are built afresh for each layer.
void DropOnLayer(CMangaLayer& layer, const CMangaViewFloating& floating, const CSelectionSplit& split,
                 const TFloatingDrop& drop)
{
    TLiftedPart part;
    LiftFromLayer(layer, floating, split, drop, part);
    PutLiftedDown(layer, floating, part, drop);
}

// An empty rectangle or a layer of another type leaves both the layer and the part untouched.
void LiftFromLayer(CMangaLayer& layer, const CMangaViewFloating& floating, const CSelectionSplit& split,
                   const TFloatingDrop& drop, TLiftedPart& part)
{
    if (!HasArea(floating.GetRect()))
        return;
    switch (layer.Type()) {
    case CMangaLayer::k32bpp:
        LiftPlane(layer, layer.GetTile32(), floating, split, drop, part);
        break;
    case CMangaLayer::k8bpp:
        LiftPlane(layer, layer.GetTile8(), floating, split, drop, part);
        break;
    case CMangaLayer::k1bpp:
        LiftPlane(layer, layer.GetTile1(), floating, split, drop, part);
        break;
    default:
        break;
    }
}

// The lifted pixels are only read here, and at most the part's levels are added, so one part can
// be put down repeatedly, each time on a fresh copy of the cut layer. The layer must have the type
// the part was lifted from, because its type selects which pixels of the part are read.
void PutLiftedDown(CMangaLayer& layer, const CMangaViewFloating& floating, TLiftedPart& part,
                   const TFloatingDrop& drop)
{
    if (!HasArea(floating.GetRect()))
        return;
    switch (layer.Type()) {
    case CMangaLayer::k32bpp:
        PutPlaneDown(layer, layer.GetTile32(), floating, part, drop);
        break;
    case CMangaLayer::k8bpp:
        PutPlaneDown(layer, layer.GetTile8(), floating, part, drop);
        break;
    case CMangaLayer::k1bpp:
        PutPlaneDown(layer, layer.GetTile1(), floating, part, drop);
        break;
    default:
        break;
    }
}

} // namespace reru
