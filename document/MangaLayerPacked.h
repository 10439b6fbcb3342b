#pragma once

// One layer kept by the undo history: a pixel-less copy of its record (settings,
// identity, tree fields, objects, text, thumbnails), its pixel plane packed and
// a copy of its overlay items.

#include <cstdint>
#include <memory>

#include "document/TilePacker.h"

namespace reru {

class CMangaEngine;
class CMangaLayer;
class CMangaLayerOverlay;

class CMangaLayerPacked {
public:
    explicit CMangaLayerPacked(int32_t method = CTilePacker32::kMethodSnappy);
    ~CMangaLayerPacked();
    CMangaLayerPacked(const CMangaLayerPacked&) = delete;
    CMangaLayerPacked& operator=(const CMangaLayerPacked&) = delete;

    // Replaces what was kept with the layer; the copy's owner is the engine.
    // False, and nothing kept, when its plane could not be packed.
    bool Capture(const CMangaLayer& layer, CMangaEngine* engine);
    // Makes the live layer equal to the kept one: kind, settings, size,
    // pixels (refreshed), overlay items. False, with the live layer
    // untouched, when nothing is kept or the packed plane does not decode.
    bool Restore(CMangaLayer& layer, CMangaEngine* engine) const;
    // The packed plane decodes into a layer of the kept size.
    bool Check() const;

    bool HasLayer() const { return layer_ != nullptr; }
    const CMangaLayer* GetLayer() const { return layer_.get(); }
    int32_t GetKind() const;
    int Width() const { return width_; }
    int Height() const { return height_; }
    const CTilePacker32* GetPixels32() const { return pixels32_.get(); }
    const CTilePacker8* GetPixels8() const { return pixels8_.get(); }
    const CTilePacker1* GetPixels1() const { return pixels1_.get(); }
    const CTilePacker64* GetPixels64() const { return pixels64_.get(); }
    const CMangaLayerOverlay* GetOverlay() const { return overlay_.get(); }

    // The packers, the layer copy and the overlay copy.
    uint64_t GetSize() const;
    void Clear();

private:
    std::unique_ptr<CMangaLayer> layer_;
    int32_t method_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    std::unique_ptr<CTilePacker32> pixels32_;
    std::unique_ptr<CTilePacker8> pixels8_;
    std::unique_ptr<CTilePacker1> pixels1_;
    // A 64-bit layer's plane, so a step that captured one keeps its pixels.
    std::unique_ptr<CTilePacker64> pixels64_;
    std::unique_ptr<CMangaLayerOverlay> overlay_;
};

} // namespace reru
