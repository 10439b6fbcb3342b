/*
 * Covers a layer's basic state: its buffers' set-up, pending move, size by kind, change marks and
 * copying. Several planes exist side by side and kind_ selects the one that counts, so size and
 * copying switch on it. CopyFrom builds on CopyProperties, then brings over the pixels and
 * rebuilds what derives from them.
 */
#include "document/MangaLayer.h"

#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "foundation/SystemServices.h"
#include "image/PictureChanges.h"

namespace reru {

CMangaLayer::CMangaLayer()
{
    for (auto& h : histograms_)
        h.assign(256, 0);
    // The levels are attached to planes inside this same object, so they must not be pointed at
    // another layer's.
    mip32_.Attach(&tiles32_);
    mip8_.Attach(&tiles8_);
    mip1_.Attach(&tiles1_);
    effectMip_.Attach(&effectTiles_);
}

void CMangaLayer::SetEdgeWidth(int32_t pixels) { prop_.wcEdgePx = std::clamp(pixels, 1, 10); }

double CMangaLayer::MoveX() const
{
    // Only the answer is masked: a move of (30, -12) reads as (30, 0), but the stored -12 stays,
    // and the other axis can take over as AddMove changes the sums.
    if (engine_ && engine_->IsDragShift() && std::fabs(prop_.moveY) > std::fabs(prop_.moveX))
        return 0.0;
    return prop_.moveX;
}

double CMangaLayer::MoveY() const
{
    if (engine_ && engine_->IsDragShift() && std::fabs(prop_.moveX) > std::fabs(prop_.moveY))
        return 0.0;
    return prop_.moveY;
}

bool CMangaLayer::IsClippingBase() const
{
    // Comes before the flags, so such a folder is a base even when it is itself clipped or a mask.
    if (IsFolder() && prop_.mode == 0)
        return true;
    return !prop_.clipping && !prop_.masking;
}

const std::vector<uint32_t>& CMangaLayer::GetHistogram(int i) const
{
    // Slot 0 holds the combined histogram, so colours start at 1: blue (2) reads slot 3, and an
    // index of 7 reads slot 1.
    return histograms_[1 + (i >= 0 && i <= 2 ? i : 0)];
}

CImage32* CMangaLayer::StripGroupImage(int i)
{
    if (i >= kStrips)
        return nullptr;
    return &stripGroupImage_[std::max(i, 0)];
}

CImage32* CMangaLayer::StripClipImage(int i)
{
    if (i >= kStrips)
        return nullptr;
    return &stripClipImage_[std::max(i, 0)];
}

NRECT* CMangaLayer::StripClipRect(int i)
{
    if (i >= kStrips)
        return nullptr;
    return &stripClipRect_[std::max(i, 0)];
}

void CMangaLayer::SetStripReset(bool value, int i)
{
    stripReset_[i >= 0 && i < kStrips ? i : 0] = value;
}

bool CMangaLayer::IsStripReset(int i) const { return stripReset_[i >= 0 && i < kStrips ? i : 0]; }

int CMangaLayer::Width() const
{
    switch (kind_) {
    case k1bpp:
        return tiles1_.Width();
    case k8bpp:
        return tiles8_.Width();
    case k32bpp:
    case kText:
        return tiles32_.Width();
    default:
        return width_;
    }
}

int CMangaLayer::Height() const
{
    switch (kind_) {
    case k1bpp:
        return tiles1_.Height();
    case k8bpp:
        return tiles8_.Height();
    case k32bpp:
    case kText:
        return tiles32_.Height();
    default:
        return height_;
    }
}

void CMangaLayer::SwapSize() { std::swap(width_, height_); }

void CMangaLayer::SetModified()
{
    NotePictureChange();
    modified_ = true;
    changeTime_ = GetTickMs();
    histogramStale_ = true;
}

namespace {

// The seven reduced levels of one tiled mipmap copied level by level.
template <class TMipmap>
void CopyLevels(TMipmap& to, const TMipmap& from)
{
    // Starts at 1 because the full-size plane is copied separately by the caller.
    for (int k = 1; k <= TMipmap::kLevels; ++k)
        to.Level(k)->Copy(*from.Level(k));
}

} // namespace

void CMangaLayer::CopyProperties(const CMangaLayer& source, CMangaEngine* engine)
{
    engine_ = engine;
    prop_ = source.prop_;
    kind_ = source.kind_;
    id_ = source.id_;
    group_ = source.group_;
    parentId_ = source.parentId_;
    folderOpen_ = source.folderOpen_;
    objectListScroll_ = source.objectListScroll_;
    // Asks the source for its effective size, which for most raster kinds is the plane's and not
    // the size members.
    width_ = source.Width();
    height_ = source.Height();
    if (kind_ == k8bpp)
        SetHalftone(source.prop_.halftoneType, source.prop_.halftoneLine, true);
    if (kind_ == kVector) {
        vectors_.Clear();
        for (int i = 0; i < source.vectors_.Count(); ++i) {
            int index = 0;
            CMangaVector* object = vectors_.Add(index);
            // A failed Add shortens the list, and the selection pass below then covers only the
            // objects really made.
            if (!object)
                break;
            object->CopyFrom(*source.vectors_.Get(i), engine);
        }
        for (int i = 0; i < vectors_.Count(); ++i)
            vectors_.Flags().Set(i, source.vectors_.IsSelected(i));
    }
    if (kind_ == kText) {
        textBalloon_ = source.textBalloon_;
        tofsx_ = source.tofsx_;
        tofsy_ = source.tofsy_;
    }
    thumbnail32_.Copy(source.thumbnail32_);
    thumbnail8_.Copy(source.thumbnail8_);
}

void CMangaLayer::CopyFrom(const CMangaLayer& source, CMangaEngine* engine)
{
    // Must come first: the switch reads the kind it copies, and the edge effect and halftone read
    // the copied settings.
    CopyProperties(source, engine);
    switch (kind_) {
    case k32bpp:
        // Sizing empties the planes, so it has to precede the pixel copy.
        SetSize(source.tiles32_.Width(), source.tiles32_.Height());
        tiles32_.Copy(source.tiles32_);
        CopyLevels(mip32_, source.mip32_);
        if (HasEdgeEffect())
            UpdateEdgeEffect(nullptr);
        break;
    case k8bpp:
        SetSize(source.tiles8_.Width(), source.tiles8_.Height());
        tiles8_.Copy(source.tiles8_);
        CopyLevels(mip8_, source.mip8_);
        // CopyProperties set the screen up before the 8-bit plane had its new size, so it is sized
        // again here and then rendered from the copied pixels.
        ApplyHalftone();
        UpdateHalftone();
        break;
    case k1bpp:
        SetSize(source.tiles1_.Width(), source.tiles1_.Height());
        tiles1_.Copy(source.tiles1_);
        CopyLevels(mip1_, source.mip1_);
        break;
    case kText:
        tiles32_.Copy(source.tiles32_);
        CopyLevels(mip32_, source.mip32_);
        break;
    default:
        break;
    }
    // Follows SetSize, which also resizes the overlay's image.
    if (source.overlay_.HasItems())
        overlay_.Copy(source.overlay_);
    UpdateHistogram();
}

} // namespace reru
