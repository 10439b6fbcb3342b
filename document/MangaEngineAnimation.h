#pragma once

// The onion skin of the engine: with the mode on, only the frame of the
// current layer is composited (a frame is one top-level entry of the stack,
// a folder with all its members, counted from the bottom) and the view tints
// the coverage of the frames before and after it.

#include <cstdint>
#include <vector>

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
    // The command that switches the mode makes the current layer current
    // again, which rebuilds the neighbours.
    void SetEnabled(bool on) { enabled_ = on; }

    // The number of top-level layers below layer i; -1 outside the stack.
    int FrameOfLayer(int i) const;
    // The index of the n-th top-level layer from the bottom; -1 for none.
    int LayerOfFrame(int n) const;
    void SetCurrentFrame(int i) { currentFrame_ = FrameOfLayer(i); }
    int32_t GetCurrentFrame() const { return currentFrame_; }
    // Layer i belongs to the current frame.
    bool IsLayerShown(int i) const { return FrameOfLayer(i) == currentFrame_; }
    // IsLayerShown of every layer, bottom first, in one pass.
    std::vector<bool> ShownLayers() const;
    // The coverage of the frames before and after that of layer i, each
    // with its reduced levels; a missing frame gives an empty mask.
    void UpdateNeighbours(int i);
    // The engine's current-layer change in onion-skin mode: the frame and
    // its neighbours follow the top-level entry that holds layer i (layer i
    // itself when one of its folders is missing).
    void FollowLayer(int i);
    // The top-level entry of every frame, bottom first: the outermost
    // folder of each layer (or the layer itself), once per run.
    std::vector<int> GetFrameLayers() const;

    uint32_t GetPrevTint() const { return kPrevTint; }
    uint32_t GetNextTint() const { return kNextTint; }
    uint8_t GetTintAlpha() const { return kTintAlpha; }
    bool ShowNeighbours() const { return showNeighbours_; }
    const CImageTile8& GetPrevMask() const { return prevMask_; }
    const CImageTile8& GetNextMask() const { return nextMask_; }
    CMangaMipmap8& GetPrevMipmap() { return prevMip_; }
    CMangaMipmap8& GetNextMipmap() { return nextMip_; }

private:
    // Frame n's darkness, mixed in by its alpha, into the mask.
    void RenderFrame(int n, CImageTile8& mask, CMangaMipmap8& mip);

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
