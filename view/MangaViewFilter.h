#pragma once

// The filter preview of a view: working copies of the visible part of the
// active layer at the zoom's level, which a filter dialog filters live, and
// the selection level that limits it. The preview itself comes with the
// filter dialogs; the view counts its memory.

#include <cstdint>

#include "image/ImageTile.h"

namespace reru {

class CMangaView;

class CMangaViewFilter {
public:
    explicit CMangaViewFilter(CMangaView* view) : view_(view) {}
    CMangaViewFilter(const CMangaViewFilter&) = delete;
    CMangaViewFilter& operator=(const CMangaViewFilter&) = delete;

    CMangaView* GetView() const { return view_; }
    // A filter dialog shows its live preview in the view; the window then
    // takes no input and may not close.
    bool IsPreviewing() const { return previewing_ != 0; }
    void SetPreviewing(bool on) { previewing_ = on ? 1 : 0; }
    CImageTile32& GetImage32() { return image32_; }
    CImageTile8& GetImage8() { return image8_; }
    CImageTile1& GetImage1() { return image1_; }
    // The selection's level for the zoom; not owned, null when none.
    const CImageTile8* GetMask() const { return mask_; }
    void SetMask(const CImageTile8* mask) { mask_ = mask; }
    // Width x height x 4 of the three images, and of the mask when set.
    uint64_t MemoryUsage() const;

private:
    CMangaView* view_;
    CImageTile32 image32_;
    CImageTile8 image8_;
    CImageTile1 image1_;
    const CImageTile8* mask_ = nullptr;
    uint8_t previewing_ = 0;
};

} // namespace reru
