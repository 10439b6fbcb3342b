// The object thumbnail of the object panel: at most 40 x 40, the bitmap of
// image and text objects shrunk, a sketch of the page for comic templates,
// and every other object drawn into its widened bounds; and the larger
// picture of an image object that its property dialog shows.

#include <algorithm>

#include "document/MangaVector.h"
#include "document/PlaneShrink.h"
#include "image/RectGeometry.h"

namespace reru {

namespace {

using P = TMangaVectorProp;

// Fixed sides, whatever page sizes the template holds; a spread lies on its long side.
constexpr int kComicThumbLong = 40;
constexpr int kComicThumbShort = 28;

} // namespace

// Sizes and clears both thumbnail images. UpdateThumbnail draws at whatever size it finds, so this
// has to run first, and again when the proportions change.
void CMangaVector::ResetThumbnail()
{
    NRECT size;
    if (prop_.type == P::kImage || prop_.type == P::kText) {
        int w = 0, h = 0;
        if (imageBpp_ == 32) {
            w = image32_.Width();
            h = image32_.Height();
        } else if (imageBpp_ == 8) {
            w = image8_.Width();
            h = image8_.Height();
        } else if (imageBpp_ == 1) {
            w = image1_.Width();
            h = image1_.Height();
        }
        // With no bitmap both sizes are 0 and count as 1, giving a square.
        FitAspect(kThumbnailSize, kThumbnailSize, std::max(w, 1), std::max(h, 1), size);
    } else if (prop_.type == P::kComicTemplate) {
        if (prop_.comic.open)
            size.Set(0, 0, kComicThumbLong, kComicThumbShort);
        else
            size.Set(0, 0, kComicThumbShort, kComicThumbLong);
    } else {
        const NRECT bounds = GetBounds();
        FitAspect(kThumbnailSize, kThumbnailSize, bounds.width, bounds.height, size);
    }
    // A very long, thin object could round to no pixels on its short side, so each side keeps at
    // least one.
    const int w = std::clamp(size.width, 1, int(kThumbnailSize));
    const int h = std::clamp(size.height, 1, int(kThumbnailSize));
    thumb_.Resize(w, h);
    thumb_.Fill(0xFFFFFFFF);
    thumbMask_.Resize(w, h);
    thumbMask_.Fill(0);
}

void CMangaVector::UpdateThumbnail()
{
    if (prop_.type == P::kImage || prop_.type == P::kText) {
        // Colour bitmaps go to thumb_, 8- and 1-bit ones to thumbMask_ as coverage; the image not
        // written keeps its earlier content.
        if (imageBpp_ == 32)
            ShrinkPlaneToImage32(thumb_, image32_, 0, 0, image32_.Width(), image32_.Height(), true);
        else if (imageBpp_ == 8)
            ShrinkPlaneToImage8(thumbMask_, image8_, 0, 0, image8_.Width(), image8_.Height(), true);
        else if (imageBpp_ == 1)
            ShrinkPlaneToImage8(thumbMask_, image1_, 0, 0, image1_.Width(), image1_.Height(), true);
        return;
    }
    if (prop_.type == P::kComicTemplate) {
        DrawComicThumbnail();
        return;
    }
    NRECT bounds = GetBounds();
    // The margin is an integer eighth, so bounds under 8 pixels get none.
    if (prop_.type != P::k3D)
        bounds.Inflate(bounds.width / 8, bounds.height / 8);
    // Replaces the white of ResetThumbnail with zero, so the object is drawn on an empty ground.
    thumb_.Fill(0);
    TVectorDrawOption option;
    // Maps the bounds onto the thumbnail: 200 wide into 40 gives scale 0.2, and bounds.x 50 gives
    // offset -10, so canvas x 50 falls on column 0.
    option.scaleX = double(thumb_.Width()) / bounds.width;
    option.scaleY = double(thumb_.Height()) / bounds.height;
    option.offsetX = -option.scaleX * bounds.x;
    option.offsetY = -option.scaleY * bounds.y;
    option.aaMode = 1;
    // Render also overwrites cache_ and renderMs_ with the thumbnail's values.
    Render(thumb_, option);
}

void CMangaVector::RenderImagePreview(CImage32& colour, CImage8& coverage) const
{
    // Other types leave both images untouched. Otherwise at most one is written, chosen by the bit
    // depth, at the size the caller gave it.
    if (prop_.type != P::kImage && prop_.type != P::kText)
        return;
    if (imageBpp_ == 32)
        ShrinkPlaneToImage32(colour, image32_, 0, 0, image32_.Width(), image32_.Height(), true);
    else if (imageBpp_ == 8)
        ShrinkPlaneToImage8(coverage, image8_, 0, 0, image8_.Width(), image8_.Height(), true);
    else if (imageBpp_ == 1)
        ShrinkPlaneToImage8(coverage, image1_, 0, 0, image1_.Width(), image1_.Height(), true);
}

} // namespace reru
