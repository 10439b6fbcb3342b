#pragma once

// The onion skin of the engine: with the mode on, only the frame of the
// current layer is composited (a frame is one top-level entry of the stack)
// and the view tints the coverage of the frames before and after it.

#include <cstdint>

#include "image/ImageTile.h"
#include "image/MipmapTile.h"

namespace reru {

class CMangaEngine;

class CMangaEngineAnimation {
public:
    static constexpr uint32_t kPrevTint = 0xFFFF0000;
    static constexpr uint32_t kNextTint = 0xFF00FF00;
    static constexpr uint8_t kTintAlpha = 64;

    explicit CMangaEngineAnimation(CMangaEngine* engine);
    CMangaEngineAnimation(const CMangaEngineAnimation&) = delete;
    CMangaEngineAnimation& operator=(const CMangaEngineAnimation&) = delete;

    bool IsEnabled() const { return enabled_; }
    bool ShowNeighbours() const { return showNeighbours_; }
    int32_t GetCurrentFrame() const { return currentFrame_; }
    CMangaMipmap8& GetPrevMipmap() { return prevMip_; }
    CMangaMipmap8& GetNextMipmap() { return nextMip_; }

private:
    CMangaEngine* engine_;
    bool enabled_ = false;
    bool showNeighbours_ = true;
    int32_t currentFrame_ = 0;
    CImageTile8 prevMask_;
    CImageTile8 nextMask_;
    CMangaMipmap8 prevMip_;
    CMangaMipmap8 nextMip_;
};

} // namespace reru
