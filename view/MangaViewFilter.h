#pragma once

// The filter preview of a view: working copies of the visible part of the
// active layer at the zoom's level, which a filter dialog filters live while
// the composition shows them in place of the layer, and the selection level
// that limits it. A filter thereby runs on about as many pixels as the
// window shows, whatever the layer's size.

#include <cstdint>

#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

class CMangaView;

class CMangaViewFilter {
public:
    // The region reaches this many canvas pixels past the visible part to
    // the right and below, so a small scroll still shows filtered pixels.
    static constexpr int kRegionExtra = 128;

    explicit CMangaViewFilter(CMangaView* view) : view_(view) {}
    CMangaViewFilter(const CMangaViewFilter&) = delete;
    CMangaViewFilter& operator=(const CMangaViewFilter&) = delete;

    CMangaView* GetView() const { return view_; }

    // The visible canvas rectangle in level pixels of the active layer (its
    // offset taken off), widened and heightened by kRegionExtra; also
    // remembers the selection's level, the level scale and the offset.
    NRECT Region();
    // The same rectangle with the visible part first cut to the selection's
    // tiles (when it has any); remembers nothing.
    NRECT RegionInSelection() const;
    // Starts (or restarts) a preview: the layer's level pixels of the region
    // grown by margin on every side, copied into the preview image of the
    // layer's depth, which has the size of the whole level.
    void Begin(int margin);
    // Ends the preview; every preview tile is freed.
    void End();

    // A preview is in progress: the window then takes no input and may not close.
    bool IsActive() const { return active_ != 0; }
    bool IsPreviewing() const { return IsActive(); }
    void SetPreviewing(bool on) { active_ = on ? 1 : 0; }
    CImageTile32& GetImage32() { return image32_; }
    CImageTile8& GetImage8() { return image8_; }
    CImageTile1& GetImage1() { return image1_; }
    const CImageTile32& GetImage32() const { return image32_; }
    const CImageTile8& GetImage8() const { return image8_; }
    const CImageTile1& GetImage1() const { return image1_; }
    // The selection's level for the zoom; not owned, null when none.
    const CImageTile8* GetMask() const { return mask_; }
    void SetMask(const CImageTile8* mask) { mask_ = mask; }
    // The layer offset at the level scale, truncated.
    void GetOffset(int& x, int& y) const
    {
        x = offsetX_;
        y = offsetY_;
    }
    double GetLevelScale() const { return levelScale_; }
    // The mipmap level the view's zoom is drawn from (0 at full size).
    int GetLevel() const
    {
        int level = 0;
        double scale = 1.0;
        LevelOfZoom(level, scale);
        return level;
    }
    // Width x height x 4 of the three images, and of the mask when set.
    uint64_t MemoryUsage() const;

private:
    // The level the zoom is drawn from and its scale: level 0 above zoom 0.5.
    void LevelOfZoom(int& level, double& scale) const;
    NRECT RegionOf(const NRECT& visible, int offsetX, int offsetY, double scale) const;

    CMangaView* view_;
    CImageTile32 image32_;
    CImageTile8 image8_;
    CImageTile1 image1_;
    const CImageTile8* mask_ = nullptr;
    int32_t offsetX_ = 0;
    int32_t offsetY_ = 0;
    double levelScale_ = 1.0;
    uint8_t active_ = 0;
};

} // namespace reru
