#pragma once

// One selection mask of a document: an 8-bit mask over the canvas (0 outside,
// 255 inside, values between for soft edges) with what the interface needs to
// show it: reduced levels for zoomed-out views, a preview of at most 50 x 50
// pixels for the layer panel, and the marching-ants outline.
//
// Selection commands change the mask, then refresh the derived parts with
// UpdateRect or ResetRect (ClearDerived or FillDerived for an empty or full
// selection) and MarkChanged.

#include <cstdint>

#include "foundation/Progress.h"
#include "image/Ants.h"
#include "image/Image8.h"
#include "image/ImageTile.h"
#include "image/MipmapTile.h"
#include "image/Rect.h"

namespace reru {

class CMangaEngine;

class CMangaSelect {
public:
    // How the mask was made.
    static constexpr int32_t kNone = 0;
    static constexpr int32_t kRect = 1;
    static constexpr int32_t kPixels = 2;
    static constexpr int32_t kAll = 3;

    static constexpr int kPreviewSide = 50;

    CMangaSelect();
    CMangaSelect(const CMangaSelect&) = delete;
    CMangaSelect& operator=(const CMangaSelect&) = delete;

    CImageTile8& GetImage() { return mask_; }
    const CImageTile8& GetImage() const { return mask_; }
    CMangaMipmap8& GetMipmap8() { return mipmap_; }
    CImage8& GetPreview() { return preview_; }
    CMangaAnts& GetAnts() { return ants_; }
    int Width() const { return mask_.Width(); }
    int Height() const { return mask_.Height(); }
    int32_t GetType() const { return kind_; }
    void SetType(int32_t kind) { kind_ = kind; }
    CMangaEngine* GetEngine() const { return engine_; }
    void SetEngine(CMangaEngine* engine) { engine_ = engine; }

    // The mask stretched to a new canvas size (area averaging), then the
    // derived parts rebuilt. Sizes are kept within 1 .. 32760.
    void Resample(int width, int height, TProgressFunc progress);
    // The canvas cropped or extended to the rectangle, then the derived parts
    // rebuilt.
    void Crop(const NRECT& rect);
    // Empties the mask, its reduced levels and the outline; kind 0.
    void Clear();

    // The preview sized to the mask's aspect within 50 x 50.
    void FitPreview();
    void RenderPreview();
    // One mask rectangle into the matching part of the preview.
    void RenderPreviewRect(int x, int y, int w, int h);
    void ClearPreview() { preview_.Fill(0); }

    // Reduced levels rebuilt from the whole mask, then the preview.
    void UpdateAll();
    // The same for a rectangle, grown to whole tiles.
    void UpdateRect(int x, int y, int w, int h);
    // As UpdateRect, but the other levels and the preview start empty.
    void ResetRect(int x, int y, int w, int h);
    // Reduced levels and preview of an empty and of a full selection.
    void ClearDerived();
    void FillDerived();

    void MarkChanged();
    bool IsChanged() const { return changed_; }
    void SetChanged(bool changed) { changed_ = changed; }
    uint32_t GetChangeTime() const { return changeTime_; }

    // Bytes of pixels of the mask and its reduced levels.
    uint64_t GetSize() const;

private:
    // After the mask took a new size: levels sized and rebuilt, preview
    // redrawn, outline rebuilt.
    void Refresh();
    // The reduced level the preview is drawn from: the smallest one still at
    // least the preview's size.
    int PreviewLevel() const;

    CMangaEngine* engine_ = nullptr;
    CImageTile8 mask_;
    CMangaMipmap8 mipmap_;
    CImage8 preview_;
    CMangaAnts ants_;
    int32_t kind_ = kNone;
    bool changed_ = false;
    uint32_t changeTime_ = 0;
};

} // namespace reru
