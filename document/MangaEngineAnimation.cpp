/*
 * Splits the layer stack into frames, each closed by a top-level layer, and renders the frames on
 * either side of the current one as 8-bit masks. Layer and frame numbers are converted by walking
 * the engine's list from the bottom on each call. On a layer change FollowLayer sets the current
 * frame first, then has UpdateNeighbours refill both masks and their reduced levels through
 * RenderFrame.
 */
#include "document/MangaEngineAnimation.h"

#include "document/MangaEngine.h"
#include "image/BltRect.h"

namespace reru {

namespace {

bool IsTopLevel(const CMangaLayer* layer)
{
    return layer->GetParentId() == -1;
}

} // namespace

CMangaEngineAnimation::CMangaEngineAnimation(CMangaEngine* engine) : engine_(engine)
{
    prevMip_.Attach(&prevMask_);
    nextMip_.Attach(&nextMask_);
}

int CMangaEngineAnimation::FrameOfLayer(int i) const
{
    const CMangaEngine::LayerList& layers = engine_->GetLayers();
    if (i < 0 || i >= layers.Count())
        return -1;
    int frame = 0;
    // Layer i itself is not counted, so a folder shares the number of the members below it: with a
    // folder at index 2 over members 0 and 1, layers 0 to 2 are frame 0 and layer 3 is frame 1.
    for (int j = 0; j < i; ++j)
        if (IsTopLevel(layers.Get(j)))
            ++frame;
    return frame;
}

std::vector<bool> CMangaEngineAnimation::ShownLayers() const
{
    const CMangaEngine::LayerList& layers = engine_->GetLayers();
    std::vector<bool> shown(size_t(layers.Count()));
    int frame = 0;
    for (int i = 0; i < layers.Count(); ++i) {
        shown[size_t(i)] = frame == currentFrame_;
        if (IsTopLevel(layers.Get(i)))
            ++frame;
    }
    return shown;
}

int CMangaEngineAnimation::LayerOfFrame(int n) const
{
    const CMangaEngine::LayerList& layers = engine_->GetLayers();
    if (n < 0)
        return -1;
    for (int j = 0; j < layers.Count(); ++j)
        if (IsTopLevel(layers.Get(j)) && n-- == 0)
            return j;
    return -1;
}

std::vector<int> CMangaEngineAnimation::GetFrameLayers() const
{
    std::vector<int> frames;
    for (int i = 0; i < engine_->GetLayers().Count(); ++i) {
        // A layer whose folder is missing belongs to no frame.
        const int top = engine_->GetTopLevelIndex(i);
        if (top >= 0 && (frames.empty() || frames.back() != top))
            frames.push_back(top);
    }
    return frames;
}

void CMangaEngineAnimation::UpdateNeighbours(int i)
{
    const int frame = FrameOfLayer(i);
    // Without a frame of its own a layer has no neighbours either.
    RenderFrame(frame < 0 ? -1 : frame - 1, prevMask_, prevMip_);
    // The test matters most here: -1 + 1 would be 0 and show the bottom frame as a neighbour.
    RenderFrame(frame < 0 ? -1 : frame + 1, nextMask_, nextMip_);
}

void CMangaEngineAnimation::FollowLayer(int i)
{
    const int top = engine_->GetTopLevelIndex(i);
    const int entry = top >= 0 ? top : i;
    SetCurrentFrame(entry);
    UpdateNeighbours(entry);
}

void CMangaEngineAnimation::RenderFrame(int n, CImageTile8& mask, CMangaMipmap8& mip)
{
    const int index = LayerOfFrame(n);
    if (index < 0) {
        mask.Clear();
    } else {
        CImageTile32 picture;
        engine_->GetRaster()->RenderLayer(picture, *engine_->GetLayer(index));
        mask.Resize(picture.Width(), picture.Height());
        TDrawMode8 m;
        m.mode = 6; // darkness mixed in by alpha
        Blt<CImageTile8, CImageTile32>(m, mask, 0, 0, picture);
        mask.Compact();
    }
    // The mask has been emptied or redrawn by now, so its reduced levels are rebuilt on both
    // paths.
    mip.Attach(&mask);
    mip.UpdateAll();
}

} // namespace reru
