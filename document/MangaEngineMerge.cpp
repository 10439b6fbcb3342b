// Merging: a layer into the one below it, a folder into one 32-bit layer.

#include "document/MangaEngine.h"

#include "image/BltRect.h"

namespace reru {

namespace {

// Folders, vector and text layers have no plane to merge into or from.
bool HasMergeablePlane(const CMangaLayer& layer)
{
    return !layer.IsFolder() && !layer.IsVector() && !layer.IsText();
}

// How the upper layer's pixels go onto the lower one: its mode, or its
// clipped mode, or as a mask, at its opacity.
TDrawMode UpperRecord(const CMangaLayer& upper)
{
    TDrawMode m;
    m.mode = upper.GetDrawMode();
    if (upper.IsClipping())
        m.mode = upper.GetClipDrawMode();
    if (upper.IsMasking())
        m.mode = upper.GetMaskingType() == 1 ? 31 : 30;
    m.opacity = upper.GetAlpha();
    return m;
}

} // namespace

bool CMangaEngine::CanMergeDown() const { return CanMergeDown(layers_.ActiveIndex()); }

bool CMangaEngine::CanMergeDown(int i) const
{
    const CMangaLayer* upper = GetLayer(i);
    const CMangaLayer* lower = GetLayer(i - 1);
    if (!upper || !lower || upper->GetParentId() != lower->GetParentId())
        return false;
    if (upper->Locked() || lower->Locked() || !HasMergeablePlane(*upper) || !HasMergeablePlane(*lower))
        return false;
    const int u = upper->Type(), d = lower->Type();
    // Two 64-bit layers have no transfer: merging them would only delete
    // the upper one.
    const bool kinds = (u == d && u != CMangaLayer::k64bpp) ||
                       (u == CMangaLayer::k1bpp && (d == CMangaLayer::k8bpp || d == CMangaLayer::k32bpp)) ||
                       (u == CMangaLayer::k8bpp && d == CMangaLayer::k32bpp);
    if (!kinds)
        return false;
    if (d != CMangaLayer::k32bpp && upper->GetMode() != lower->GetMode())
        return false;
    if (u != CMangaLayer::k32bpp && upper->IsClipOrMask() && d != CMangaLayer::k32bpp)
        return false;
    if (u == CMangaLayer::k32bpp && upper->IsClipOrMask() && lower->IsClipOrMask())
        return false;
    return true;
}

void CMangaEngine::MergeDown(int i)
{
    // Editing calls this directly: a pair that cannot be merged stays as it
    // is instead of losing the upper layer.
    if (!CanMergeDown(i))
        return;
    CMangaLayer& upper = *GetLayer(i);
    CMangaLayer& lower = *GetLayer(i - 1);
    MergeInto(upper, lower);
    lower.Update();
    layers_.Delete(i);
    if (layers_.Count() > 0)
        SetCurrentLayer(i - 1);
    SetModified();
}

void CMangaEngine::MergeInto(CMangaLayer& upper, CMangaLayer& lower)
{
    const int dx = int(int64_t(upper.OffsetX()) - lower.OffsetX());
    const int dy = int(int64_t(upper.OffsetY()) - lower.OffsetY());
    TDrawMode record = UpperRecord(upper);
    const int u = upper.Type(), d = lower.Type();

    if (u == CMangaLayer::k32bpp) {
        const CImageTile32* source = upper.HasEdgeEffect() && !lower.HasEdgeEffect() ? &upper.GetEffectTiles()
                                                                                        : &upper.GetTile32();
        CImageTile32 withItems;
        if (upper.GetOverlay().HasItems() && withItems.Copy(*source)) {
            TDrawMode over;
            over.mode = 39;
            Blt<CImageTile32, CImageTile32>(over, withItems, -upper.OffsetX(), -upper.OffsetY(),
                                            upper.GetOverlay().GetImage());
            source = &withItems;
        }
        Blt<CImageTile32, CImageTile32>(record, lower.GetTile32(), dx, dy, *source);
        return;
    }
    if (u == CMangaLayer::k8bpp && d == CMangaLayer::k8bpp) {
        TDrawMode8 m;
        m.mode = 25;
        m.value = 255;
        m.opacity = upper.GetAlpha();
        Blt<CImageTile8, CImageTile8>(m, lower.GetTile8(), dx, dy, upper.GetTile8());
        return;
    }
    if (u == CMangaLayer::k1bpp && d == CMangaLayer::k1bpp) {
        TDrawMode1 m;
        m.mode = 2;
        lower.GetTile1().BltEx(m, dx, dy, upper.GetTile1());
        return;
    }
    if (u == CMangaLayer::k1bpp && d == CMangaLayer::k8bpp) {
        TDrawMode8 m;
        m.mode = 2;
        Blt<CImageTile8, CImageTile1>(m, lower.GetTile8(), dx, dy, upper.GetTile1());
        return;
    }
    // A 1- or 8-bit layer onto a 32-bit one: its coverage painted in its
    // colour first, then that picture in its mode.
    CImageTile32 painted;
    TDrawMode paint;
    paint.mode = 39;
    paint.color = upper.GetColor();
    if (u == CMangaLayer::k8bpp) {
        if (!painted.Resize(upper.GetTile8().Width(), upper.GetTile8().Height()))
            return;
        Blt<CImageTile32, CImageTile8>(paint, painted, 0, 0, upper.GetTile8());
    } else {
        if (!painted.Resize(upper.GetTile1().Width(), upper.GetTile1().Height()))
            return;
        Blt<CImageTile32, CImageTile1>(paint, painted, 0, 0, upper.GetTile1());
    }
    Blt<CImageTile32, CImageTile32>(record, lower.GetTile32(), dx, dy, painted);
}

bool CMangaEngine::CanMergeFolder() const
{
    const CMangaLayer* current = GetCurrentLayer();
    return layers_.Count() < kMaxLayers && current && current->IsFolder() &&
           !GetMembers(layers_.ActiveIndex()).empty();
}

void CMangaEngine::MergeFolder()
{
    if (!CanMergeFolder())
        return;
    const int folderIndex = layers_.ActiveIndex();
    const CMangaLayer& folder = *GetCurrentLayer();
    const std::wstring name = folder.GetName();
    const bool clipping = folder.IsClipping(), masking = folder.IsMasking();
    const int32_t maskingType = folder.GetMaskingType();
    const int32_t parentId = folder.GetParentId();
    const int32_t mode = folder.GetMode();
    // The merged layer shows as the folder did: a hidden or draft folder
    // gives a hidden or draft layer.
    const bool visible = folder.Visible(), draft = folder.IsDraft();

    CImageTile32 picture;
    raster_->RenderLayer(picture, folder);

    int index = 0;
    CMangaLayer* merged = AddLayer32(index, false);
    if (!merged)
        return;
    merged->GetTile32().Copy(picture);
    merged->Update();
    merged->ResizeThumbnails();
    merged->UpdateThumbnails();
    merged->SetParentId(parentId);
    merged->SetMode(mode);
    const int32_t mergedId = merged->GetId();

    SetCurrentLayer(folderIndex);
    DeleteLayer(folderIndex);
    SetCurrentLayerById(mergedId);

    merged->SetName(name);
    if (merged->GetMode() == 0)
        merged->SetMode(1);
    if (clipping)
        merged->SetClipping(true);
    if (masking) {
        merged->SetMasking(true);
        merged->SetMaskingType(maskingType);
    }
    merged->SetVisible(visible);
    merged->SetDraft(draft);
}

} // namespace reru
