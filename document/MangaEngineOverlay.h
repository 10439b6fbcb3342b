#pragma once

// Pictures placed in canvas coordinates over all layers, in eight slots used
// from slot 0. They belong to no document: not saved, not undone, not edited
// by tools. The comic project shows the neighbouring pages of a spread with
// them; the compositor draws them last, the view draws their reduced levels.

#include <array>
#include <cstdint>
#include <memory>

#include "image/Image32.h"
#include "image/ImageTile.h"
#include "image/MipmapTile.h"

namespace reru {

class CMangaEngine;

class COverlayImage {
public:
    COverlayImage() { mip_.Attach(&tiles_); }
    COverlayImage(const COverlayImage&) = delete;
    COverlayImage& operator=(const COverlayImage&) = delete;

    // Becomes a copy of the picture with its reduced levels rebuilt; false
    // when the picture's size cannot be had (the overlay is then empty).
    bool SetImage(const CImage32& image);
    void SetPosition(int32_t x, int32_t y)
    {
        x_ = x;
        y_ = y;
    }
    int32_t GetX() const { return x_; }
    int32_t GetY() const { return y_; }
    const CImageTile32& GetTiles() const { return tiles_; }
    CMangaMipmap32& GetMipmap() { return mip_; }

private:
    CImageTile32 tiles_;
    CMangaMipmap32 mip_;
    // Canvas position of the picture's top-left pixel.
    int32_t x_ = 0;
    int32_t y_ = 0;
};

class CMangaEngineOverlay {
public:
    static constexpr int kSlots = 8;

    explicit CMangaEngineOverlay(CMangaEngine* engine) : engine_(engine) {}
    ~CMangaEngineOverlay() { Clear(); }
    CMangaEngineOverlay(const CMangaEngineOverlay&) = delete;
    CMangaEngineOverlay& operator=(const CMangaEngineOverlay&) = delete;

    // A new empty picture in the next slot; null when all eight are used.
    COverlayImage* Add();
    // Add, then the picture; null when the list is full.
    COverlayImage* AddImage(const CImage32& image);
    COverlayImage* Get(int i) const { return i >= 0 && i < count_ ? slots_[size_t(i)].get() : nullptr; }
    int Count() const { return count_; }
    void Clear();

    // The compositor's last step over a finished strip: every picture in
    // slot order, normal blending over alpha, at its canvas position moved
    // by the strip's offsets (those of the canvas origin in the strip). The
    // worker slot selects the pictures' row buffers, so strips on several
    // threads may draw at once.
    void Draw(CImage32& strip, int offsetX, int offsetY, int workerSlot) const;

private:
    CMangaEngine* engine_;
    std::array<std::unique_ptr<COverlayImage>, kSlots> slots_;
    int32_t count_ = 0;
};

} // namespace reru
