#pragma once

// Pictures the engine draws over the finished composite, in eight slots used
// from slot 0.

#include <array>
#include <cstdint>
#include <memory>

#include "image/ImageTile.h"
#include "image/MipmapTile.h"

namespace reru {

class CMangaEngine;

class COverlayImage {
public:
    COverlayImage() { mip.Attach(&tiles); }
    COverlayImage(const COverlayImage&) = delete;
    COverlayImage& operator=(const COverlayImage&) = delete;

    CImageTile32 tiles;
    CMangaMipmap32 mip;
    // Canvas position of the picture's top-left pixel.
    int32_t x = 0;
    int32_t y = 0;
};

class CMangaEngineOverlay {
public:
    static constexpr int kSlots = 8;

    explicit CMangaEngineOverlay(CMangaEngine* engine) : engine_(engine) {}
    CMangaEngineOverlay(const CMangaEngineOverlay&) = delete;
    CMangaEngineOverlay& operator=(const CMangaEngineOverlay&) = delete;

    int Count() const { return count_; }
    COverlayImage* Get(int i) const { return i >= 0 && i < count_ ? slots_[size_t(i)].get() : nullptr; }

private:
    CMangaEngine* engine_;
    std::array<std::unique_ptr<COverlayImage>, kSlots> slots_;
    int32_t count_ = 0;
};

} // namespace reru
