/*
 * Keeps everything derived from a layer's pixels in step with them: reduced levels, edge effect,
 * thumbnails and halftone. Update rebuilds it all and UpdateRect the tiles around a change, while
 * UpdateLevels and UpdateMipmapsRect do only part of the work. Vector layers are rendered first in
 * the two fuller refreshes, because the later steps need the finished picture. The kind selects
 * which mipmap is touched.
 */
#include "document/MangaLayer.h"

#include "document/MangaEngine.h"
#include "document/Mipmap1Rect.h"
#include "image/Clipping.h"
#include "image/PictureChanges.h"

namespace reru {

namespace {

constexpr int kTile = 128;

// Compacts levels 1 .. N of a tiled mipmap: for level k the area is the base
// rectangle grown to multiples of 2^k and divided by 2^k (null: all of it).
template <class TMipmap>
void CompactMipmap(TMipmap& mipmap, const NRECT* rect)
{
    for (int k = 1; k <= TMipmap::kLevels; ++k) {
        auto* level = mipmap.Level(k);
        if (!level)
            continue;
        if (!rect) {
            level->Compact();
            continue;
        }
        // Each level starts from a fresh copy of the base rectangle. For level 2, x = 100 and
        // width 50 cover 100 to 150, grow to 100 to 152 and become x = 25, width 13.
        NRECT r = *rect;
        r.ExpandToGrid(1 << k);
        r.Divide(1 << k);
        level->CompactArea(r.x, r.y, r.width, r.height);
    }
}

} // namespace

void CMangaLayer::CompactLevels(const NRECT* rect)
{
    switch (kind_) {
    case k32bpp:
    case kText:
        CompactMipmap(mip32_, rect);
        break;
    case k8bpp:
        CompactMipmap(mip8_, rect);
        break;
    case k1bpp:
        CompactMipmap(mip1_, rect);
        break;
    default:
        break;
    }
}

// Text layers have no case here, so a rectangle refresh leaves their levels alone; Update and
// UpdateLevels rebuild those whole.
void CMangaLayer::UpdateLevelsRect(const NRECT& rect)
{
    switch (kind_) {
    case k32bpp:
        mip32_.UpdateRect(rect.x, rect.y, rect.width, rect.height);
        break;
    case k8bpp:
        mip8_.UpdateRect(rect.x, rect.y, rect.width, rect.height);
        break;
    case k1bpp:
        UpdateMipmap1Rect(mip1_, rect.x, rect.y, rect.width, rect.height);
        break;
    default:
        break;
    }
}

void CMangaLayer::Update()
{
    NotePictureChange();
    if (kind_ == kVector)
        RenderVectors();
    switch (kind_) {
    case k32bpp:
    case kText:
        mip32_.UpdateAll();
        break;
    case k8bpp:
        mip8_.UpdateAll();
        break;
    case k1bpp:
        mip1_.UpdateAll();
        break;
    default:
        break;
    }
    // Compacting has to wait until the levels hold their new pixels.
    CompactLevels(nullptr);
    UpdateEdgeEffect(nullptr);
    UpdateThumbnails();
    UpdateHalftone();
}

// Leaves edge effect, thumbnails and halftone as they are. Kinds without reduced levels return
// early, though the change has been noted by then.
void CMangaLayer::UpdateLevels()
{
    NotePictureChange();
    switch (kind_) {
    case k32bpp:
    case kText:
        mip32_.UpdateAll();
        break;
    case k8bpp:
        mip8_.UpdateAll();
        break;
    case k1bpp:
        mip1_.UpdateAll();
        break;
    default:
        return;
    }
    CompactLevels(nullptr);
}

void CMangaLayer::UpdateRect(int x, int y, int w, int h)
{
    NotePictureChange();
    // Stands before the size test, so even an empty rectangle gets the vector objects redrawn.
    if (kind_ == kVector)
        RenderVectors();
    if (w <= 0 || h <= 0)
        return;
    NRECT rect(x, y, w, h);
    // Whole tiles are refreshed: x = 100 with width 50 grows to x = 0 with width 256.
    rect.ExpandToGrid(kTile);
    if (kind_ != kText) {
        UpdateLevelsRect(rect);
        CompactLevels(&rect);
    }
    UpdateEdgeEffect(&rect);
    UpdateThumbnailsRect(rect.x, rect.y, rect.width, rect.height);
    UpdateHalftoneRect(rect.x, rect.y, rect.width, rect.height);
}

// The light variant of UpdateRect: it takes the rectangle as given, renders no vectors, compacts
// nothing and leaves thumbnails and halftone for a later refresh.
void CMangaLayer::UpdateMipmapsRect(int x, int y, int w, int h)
{
    NotePictureChange();
    if (w <= 0 || h <= 0)
        return;
    const NRECT rect(x, y, w, h);
    UpdateLevelsRect(rect);
    UpdateEdgeEffect(&rect);
}

void CMangaLayer::ClearDerived()
{
    NotePictureChange();
    vectorImage_.Fill(0);
    switch (kind_) {
    case k32bpp:
        mip32_.ClearLevels();
        break;
    case k8bpp:
        mip8_.ClearLevels();
        break;
    case k1bpp:
        mip1_.ClearLevels();
        break;
    default:
        break;
    }
    // Without an effect these buffers are left alone.
    if (prop_.effect != 0) {
        edgeMask_.Clear();
        edgeWork_.Clear();
        effectTiles_.Clear();
        effectMip_.ClearLevels();
    }
    ClearThumbnails();
    UpdateHalftone();
}

void CMangaLayer::OnResized(int width, int height)
{
    // A folder takes the canvas size from the engine and ignores the arguments; without an engine
    // it uses them like other kinds.
    if (kind_ == kFolder && engine_) {
        width_ = engine_->GetWidth();
        height_ = engine_->GetHeight();
    } else {
        width_ = width;
        height_ = height;
    }
    // Reads width_ and height_, so it must follow their assignment.
    ResizeEffectPlanes();
    switch (kind_) {
    case k1bpp:
        mip1_.Resize();
        break;
    case k8bpp:
        mip8_.Resize();
        ApplyHalftone();
        break;
    case k32bpp:
        mip32_.Resize();
        break;
    default:
        break;
    }
    // Sized before Update, which draws into the thumbnails.
    ResizeThumbnails();
    Update();
}

CImageTile32* CMangaLayer::GetDisplayLevel(int i)
{
    // kLevels itself is a valid index, so the range is 0 to kLevels inclusive.
    if (i < 0 || i > CMangaMipmap32::kLevels)
        return nullptr;
    // With an edge effect active, the levels shown are those of the effect image instead of the
    // plain pixels.
    return HasEdgeEffect() ? effectMip_.Level(i) : mip32_.Level(i);
}

} // namespace reru
