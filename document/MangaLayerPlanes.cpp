/*
 * Gives a layer's storage its dimensions: the pixel planes of all four depths, their reduced
 * levels, the edge effect buffers, the overlay and the thumbnails. The recorded width and height
 * are set first, because the effect buffers are sized from them. Thumbnails instead follow the
 * plane that the current kind uses.
 */
#include "document/MangaLayer.h"

#include <algorithm>

#include "document/MangaEngine.h"
#include "imaging/MangaSystem.h"
#include "image/RectGeometry.h"

namespace reru {

namespace {
// The layer panel's thumbnail side when no settings object is at hand.
constexpr int kDefaultThumbSide = 36;
} // namespace

void CMangaLayer::ResizePlanes(int width, int height)
{
    width_ = width;
    height_ = height;
    tiles1_.Resize(width, height);
    tiles8_.Resize(width, height);
    tiles32_.Resize(width, height);
    tiles64_.Resize(width, height);
    // These calls take no size, so the planes above must already have theirs.
    mip1_.Resize();
    mip8_.Resize();
    mip32_.Resize();
    mip64_.Resize();
    ResizeEffectPlanes();
}

void CMangaLayer::SetSize(int width, int height)
{
    ResizePlanes(width, height);
    overlay_.Resize(width, height);
}

void CMangaLayer::ResizeEffectPlanes()
{
    edgeMask_.Resize(width_, height_);
    edgeWork_.Resize(width_, height_);
    effectTiles_.Resize(width_, height_);
    effectMip_.Resize();
}

void CMangaLayer::PlaneSize(int& width, int& height) const
{
    switch (kind_) {
    case k1bpp:
        width = tiles1_.Width();
        height = tiles1_.Height();
        break;
    case k8bpp:
        width = tiles8_.Width();
        height = tiles8_.Height();
        break;
    case k32bpp:
    case kText:
        width = tiles32_.Width();
        height = tiles32_.Height();
        break;
    case k64bpp:
        width = tiles64_.Width();
        height = tiles64_.Height();
        break;
    // Folders and vector layers use none of the planes above, so the recorded size stands in.
    default:
        width = width_;
        height = height_;
        break;
    }
}

void CMangaLayer::ResizeThumbnails()
{
    int side = kDefaultThumbSide;
    if (engine_ && engine_->GetSystem())
        side = engine_->GetSystem()->LayerThumbSize();
    int w = 0, h = 0;
    PlaneSize(w, h);
    NRECT fit;
    FitAspect(side, side, w, h, fit);
    // A very narrow or empty plane may fit to a side of 0; both thumbnails keep at least one pixel
    // each way.
    thumbnail32_.Resize(std::max(fit.width, 1), std::max(fit.height, 1));
    thumbnail8_.Resize(std::max(fit.width, 1), std::max(fit.height, 1));
}

void CMangaLayer::ClearThumbnails()
{
    thumbnail32_.Fill(0);
    thumbnail8_.Fill(0);
}

} // namespace reru
