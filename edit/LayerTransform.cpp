#include "edit/LayerTransform.h"

#include <string>
#include <type_traits>
#include <vector>

#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaInputInterface.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "image/BltRect.h"
#include "image/DrawMode.h"
#include "image/Mipmap.h"
#include "image/MipmapTile.h"
#include "image/TexMapPolygon.h"
#include "image/TransformBlt.h"
#include "image/WarpMappers.h"
#include "view/FloatingWarp.h"
#include "view/MangaView.h"
#include "view/MangaViewFloating.h"

namespace reru {

namespace {

constexpr uint32_t kAppliedMask = 0x123;
constexpr int kMeshCells = 40;
const std::string kUndoName = "Layer Transform";

// Where the free transform's centre lies for a layer at offset (ox, oy).
struct TCentre {
    double x, y;
};

TCentre CentreIn(const CMangaViewFloating& f, int ox, int oy)
{
    const NRECT& r = f.GetRect();
    return {f.TranslateX() + (r.x + r.width * 0.5 - ox), f.TranslateY() + (r.y + r.height * 0.5 - oy)};
}

// Level k of a source (0: the source itself), null when missing.
template <class TTile, class TMipmap>
const TTile* LevelOf(const TTile& source, const TMipmap* mipmap, int level)
{
    if constexpr (std::is_same_v<decltype(mipmap->Level(1)), TTile*>) {
        if (level > 0 && mipmap)
            return mipmap->Level(level);
    }
    return &source;
}

// The lifted pixels drawn into the layer's plane as the floating state
// says; without a mipmap (1 bit) always from the full source.
template <class TTile, class TMipmap>
void DrawByMode(TTile& target, const TTile& source, const TMipmap* mipmap, const CMangaViewFloating& f,
                const TCentre& centre, const CTexMapInfo& info)
{
    double levelScale = 1, rest = 1;
    if (f.IsFreeTransform()) {
        const double s = (f.ScaleX() + f.ScaleY()) * 0.5;
        int level = mipmap ? MipmapLevel(s, levelScale, rest) : 0;
        const TTile* from = level >= 0 ? LevelOf(source, mipmap, level) : &source;
        if (!from)
            return;
        const double factor = level > 0 ? levelScale : 1.0;
        const CTexMapPolygon quad = FreeTransformPolygon(from->Width(), from->Height(), centre.x, centre.y,
                                                         f.Angle(), f.ScaleX() / factor, f.ScaleY() / factor,
                                                         f.IsMirrored());
        TexMapPolygons(target, *from, {quad}, info);
    } else if (f.IsPerspective()) {
        const int level = mipmap ? MipmapLevel(f.PerspectiveScale(), levelScale, rest) : 0;
        const TTile* from = level >= 0 ? LevelOf(source, mipmap, level) : &source;
        if (!from)
            return;
        CTexMapPolygon quad;
        BuildPerspectivePolygon(quad, f, from->Width(), from->Height());
        CPerspectiveMapper mapper;
        mapper.SetProjective(f.IsPerspectiveCorrect());
        mapper.FitToSource(*from);
        std::vector<CTexMapPolygon> polygons;
        mapper.Map(quad, [&](const CTexMapPolygon& p) { polygons.push_back(p); });
        TexMapPolygons(target, *from, polygons, info);
    } else if (f.IsMesh()) {
        TTexMapGrid grid;
        BuildMeshGrid(grid, f, source.Width(), source.Height());
        CMeshMapper mapper;
        mapper.SetCells(kMeshCells);
        std::vector<CTexMapPolygon> polygons;
        mapper.Map(grid, [&](const CTexMapPolygon& p) { polygons.push_back(p); });
        TexMapPolygons(target, source, polygons, info);
    }
}

// One raster layer drawn from a source of its kind (the floating state's
// points in the layer's coordinates).
void DrawLayerKind(CMangaLayer& layer, CMangaViewFloating& f, const TCentre& centre, CTexMapInfo info,
                   const CImageTile32& source32, const CMangaMipmap32* mip32, const CImageTile8& source8,
                   const CMangaMipmap8* mip8, const CImageTile1& source1)
{
    switch (layer.Type()) {
    case CMangaLayer::k1bpp:
        // Bits have no values between them to filter.
        info.sampling = 0;
        DrawByMode<CImageTile1, CMangaMipmap32>(layer.GetTile1(), source1, nullptr, f, centre, info);
        break;
    case CMangaLayer::k8bpp:
        DrawByMode(layer.GetTile8(), source8, mip8, f, centre, info);
        break;
    case CMangaLayer::k32bpp:
        DrawByMode(layer.GetTile32(), source32, mip32, f, centre, info);
        break;
    default:
        return;
    }
    layer.Trim(0, 0);
}

void TransformFolder(CMangaEngine& engine, CMangaUndo* undo, int index, CMangaViewFloating& f,
                     const CImageTile8* mask, const CTexMapInfo& info)
{
    int first = 0, last = -1;
    if (!engine.GetFolderRange(index, first, last))
        return;
    if (undo)
        undo->PushLayerRange(engine, first, last, kUndoName);
    const NRECT r = f.GetRect();
    const std::vector<CMangaLayer*> copies = f.GetFolderCopies();
    for (int j = first; j <= last; ++j) {
        CMangaLayer* k = engine.GetLayer(j);
        if (!k || !k->IsRaster() || !engine.IsVisibleWithParents(j) || engine.IsLockedWithParents(j))
            continue;
        const int kx = k->OffsetX(), ky = k->OffsetY();
        f.Translate(-kx, -ky);
        const TCentre centre = CentreIn(f, kx, ky);
        // The copy taken when the folder was lifted; the member itself holds
        // the same pixels again after the restore.
        const size_t c = size_t(j - first);
        const CMangaLayer& from = c < copies.size() && copies[c] ? *copies[c] : *k;
        CImageTile32 n32;
        CImageTile8 n8;
        CImageTile1 n1;
        CMangaMipmap32 mip32;
        CMangaMipmap8 mip8;
        switch (k->Type()) {
        case CMangaLayer::k32bpp: {
            n32.Resize(r.width, r.height);
            TDrawMode m;
            m.mode = 0;
            n32.BltEx(m, kx - r.x, ky - r.y, from.GetTile32());
            if (mask) {
                TDrawMode keep;
                keep.mode = 31;
                BltTileMask8To32(keep, n32, -r.x, -r.y, *mask);
            }
            mip32.Attach(&n32);
            mip32.UpdateAll();
            break;
        }
        case CMangaLayer::k8bpp: {
            n8.Resize(r.width, r.height);
            TDrawMode8 m;
            m.mode = 0;
            n8.BltEx(m, kx - r.x, ky - r.y, from.GetTile8());
            if (mask) {
                TDrawMode8 keep;
                keep.mode = 5;
                BltTile8To8(keep, n8, -r.x, -r.y, *mask);
            }
            mip8.Attach(&n8);
            mip8.UpdateAll();
            break;
        }
        default: {
            n1.Resize(r.width, r.height);
            TDrawMode1 m;
            m.mode = 0;
            n1.BltEx(m, kx - r.x, ky - r.y, from.GetTile1());
            if (mask) {
                TDrawMode1 keep;
                keep.mode = 5;
                BltTile8To1Rect(keep, n1, -r.x, -r.y, *mask, 0, 0, mask->Width(), mask->Height());
            }
            break;
        }
        }
        if (mask) {
            EraseLiftedArea(*k, mask, -kx, -ky, NRECT());
        } else {
            k->GetTile32().Clear();
            k->GetTile8().Clear();
            k->GetTile1().Clear();
        }
        DrawLayerKind(*k, f, centre, info, n32, &mip32, n8, &mip8, n1);
        k->Update();
        f.Translate(kx, ky);
    }
}

} // namespace

uint32_t ApplyFloatingTransform(IMangaInput* event, int filter)
{
    CMangaView* view = event ? event->GetView() : nullptr;
    CMangaEngine* engine = view ? view->GetEngine() : nullptr;
    if (!engine)
        return 0;
    CMangaUndo* undo = event->GetUndo();
    CMangaViewFloating& f = *view->GetFloating();
    // The result belongs to the layer the pixels were lifted off, whichever is current now.
    const int index = f.SourceIndex();
    CMangaLayer* layer = f.SourceLayer();
    if (!layer) {
        // The layer has left the document: nothing is left to put the pixels into.
        const bool floated = f.IsActive();
        f.End();
        return floated ? kAppliedMask : 0;
    }
    // A hidden or locked layer takes no transform: the state stays open for the user to cancel.
    if (!layer->Visible() || layer->Locked())
        return 0;
    const CMangaSelect* selection = engine->GetSelects().ActiveItem();
    const CImageTile8* mask = selection && selection->GetImage().AnyTile() ? &selection->GetImage() : nullptr;
    const int ox = layer->OffsetX(), oy = layer->OffsetY();
    const NRECT r = f.GetRect();
    const TCentre centre = CentreIn(f, ox, oy);

    f.RestoreLayer(layer);
    if (!f.IsChanged()) {
        f.End();
        return 0;
    }
    CTexMapInfo info;
    info.sampling = filter;
    if (!layer->IsFolder())
        f.Translate(-ox, -oy);
    if (layer->IsRaster()) {
        if (undo)
            undo->PushLayer(*layer, index, kUndoName);
        EraseLiftedArea(*layer, mask, -ox, -oy, NRECT(r.x - ox, r.y - oy, r.width, r.height));
        DrawLayerKind(*layer, f, centre, info, f.GetImage32(), &f.GetMipmap32(), f.GetImage8(), &f.GetMipmap8(),
                      f.GetImage1());
    } else if (layer->IsFolder()) {
        TransformFolder(*engine, undo, index, f, mask, info);
    }
    RefreshLayer(view, layer);
    f.End();
    return kAppliedMask;
}

} // namespace reru
