/*
 * Keeps effectTiles_, a second picture of the layer with coloured edges and its own mip levels.
 * Edges found in the alpha of tiles32_ go into a mask, are widened, and are then applied to a
 * fresh copy of the pixels. This runs over the whole plane or over one rectangle, and the second
 * way relies on earlier results still standing outside it.
 */
#include "document/MangaLayer.h"

#include <algorithm>

#include "document/MangaBench.h"
#include "filters/engine/EdgeEffect.h"
#include "image/PictureChanges.h"


namespace reru {

namespace {

// Alpha slopes at or below this leave no edge: anti-aliasing alone should
// not darken a stroke's rim.
constexpr int kEdgeThreshold = 16;

// Timing slots of the five steps of a rectangle refresh.
constexpr int kSlotDetect = 30;
constexpr int kSlotWiden = 31;
constexpr int kSlotCopy = 32;
constexpr int kSlotApply = 33;
constexpr int kSlotMipmap = 34;

// Times the enclosing block: the destructor stops the slot at the closing brace. Copying is barred
// because a copy would stop the same slot twice.
class TBenchStep {
public:
    explicit TBenchStep(int slot) : slot_(slot) { CMangaBench::GetInstance().Start(slot_); }
    ~TBenchStep() { CMangaBench::GetInstance().Stop(slot_); }
    TBenchStep(const TBenchStep&) = delete;
    TBenchStep& operator=(const TBenchStep&) = delete;

private:
    int slot_;
};

} // namespace

void CMangaLayer::UpdateEdgeEffect(const NRECT* rect)
{
    NotePictureChange();
    if (!HasEdgeEffect()) {
        edgeMask_.Clear();
        edgeWork_.Clear();
        effectTiles_.Clear();
        effectMip_.ClearLevels();
        return;
    }
    // The effect planes follow the pixels they are made from.
    if (edgeMask_.Width() != tiles32_.Width() || edgeMask_.Height() != tiles32_.Height()) {
        edgeMask_.Resize(tiles32_.Width(), tiles32_.Height());
        edgeWork_.Resize(tiles32_.Width(), tiles32_.Height());
        effectTiles_.Resize(tiles32_.Width(), tiles32_.Height());
        effectMip_.Resize();
        // Resized planes hold no valid earlier result, so a partial refresh is not enough.
        rect = nullptr;
    }
    const int mode = prop_.effect == 1 ? 0 : 1;
    const int widen = prop_.wcEdgePx - 1;
    // Clamped before the cast, which would otherwise wrap 300 to 44.
    const uint8_t strength = uint8_t(std::clamp(prop_.wcEdgeAlpha, 0, 255));
    TDrawMode8 copy;
    if (!rect) {
        edgeMask_.Clear();
        DetectAlphaEdges(tiles32_, edgeMask_, nullptr, kEdgeThreshold);
        if (widen > 0)
            DilateRamp8(edgeMask_, widen, true, nullptr);
        effectTiles_.Copy(tiles32_);
        ColourEdges(edgeMask_, effectTiles_, mode, strength, nullptr);
        effectMip_.UpdateAll();
        return;
    }
    NRECT work = *rect;
    // Edges inside the rectangle depend on pixels outside it. With wcEdgePx at 3 the work area
    // grows by 4 pixels on each side.
    work.Inflate(prop_.wcEdgePx + 1, prop_.wcEdgePx + 1);
    {
        TBenchStep step(kSlotDetect);
        edgeWork_.Clear();
        DetectAlphaEdges(tiles32_, edgeWork_, &work, kEdgeThreshold);
    }
    {
        TBenchStep step(kSlotWiden);
        if (widen > 0)
            DilateRamp8(edgeWork_, widen, true, &work);
    }
    {
        TBenchStep step(kSlotCopy);
        // Only the inner rectangle is taken over, since the mask near the border of the work area
        // lacks its outer neighbours.
        edgeMask_.BltExRect(copy, rect->x, rect->y, edgeWork_, rect->x, rect->y, rect->width, rect->height);
        TDrawMode plain;
        // The pixels are copied anew because ColourEdges() changes effectTiles_ in place, and
        // repeated refreshes would otherwise add up.
        effectTiles_.BltExRect(plain, rect->x, rect->y, tiles32_, rect->x, rect->y, rect->width, rect->height);
    }
    {
        TBenchStep step(kSlotApply);
        ColourEdges(edgeMask_, effectTiles_, mode, strength, rect);
    }
    {
        TBenchStep step(kSlotMipmap);
        effectMip_.UpdateRect(rect->x, rect->y, rect->width, rect->height);
    }
}

} // namespace reru
