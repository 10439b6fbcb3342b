/*
 * Draws a layer's thumbnails by shrinking its pixels into a 32-bit or an 8-bit image, chosen by
 * the layer's kind. CopyToImage covers the whole layer and DrawThumbnails one rectangle of it,
 * reading reduced level 2 where that is still wider than the target. Vector layers are handled
 * only in CopyToImage, from their rendered picture, so that picture has to be drawn first.
 */
#include "document/MangaLayer.h"

#include "document/PlaneShrink.h"

namespace reru {

namespace {

// Thumbnails are drawn from reduced level 2 when the image is narrower than
// that level: a quarter of the work and of the reads of the full plane.
constexpr int kThumbLevel = 2;
// 1 << 2 is 4: full-plane coordinates are divided by this to reach the level, so it has to follow
// kThumbLevel.
constexpr int kThumbScale = 1 << kThumbLevel;

} // namespace

void CMangaLayer::UpdateThumbnails() { CopyToImage(thumbnail32_, thumbnail8_); }

void CMangaLayer::UpdateThumbnailsRect(int x, int y, int w, int h)
{
    DrawThumbnails(thumbnail32_, thumbnail8_, x, y, w, h);
}

void CMangaLayer::CopyToImage(CImage32& image32, CImage8& image8)
{
    switch (kind_) {
    case k32bpp:
    case kText:
        DrawThumbnails(image32, image8, 0, 0, tiles32_.Width(), tiles32_.Height());
        break;
    case k8bpp:
        DrawThumbnails(image32, image8, 0, 0, tiles8_.Width(), tiles8_.Height());
        break;
    case k1bpp:
        DrawThumbnails(image32, image8, 0, 0, tiles1_.Width(), tiles1_.Height());
        break;
    case kVector:
        ShrinkImageToImage32(image32, vectorImage_, 0, 0, vectorImage_.Width(), vectorImage_.Height(), true);
        break;
    default:
        break;
    }
}

void CMangaLayer::DrawThumbnails(CImage32& image32, CImage8& image8, int x, int y, int w, int h)
{
    switch (kind_) {
    case kText:
        ShrinkPlaneToImage32(image32, tiles32_, x, y, w, h, true);
        break;
    case k32bpp:
        // The level is used only while it is wider than the target, so a reduced picture is not
        // enlarged. A rectangle on multiples of 4 maps exactly: x 128, w 256 become 32 and 64.
        if (const CImageTile32* level = mip32_.Level(kThumbLevel); level && image32.Width() < level->Width())
            ShrinkPlaneToImage32(image32, *level, x / kThumbScale, y / kThumbScale, w / kThumbScale,
                                 h / kThumbScale, true);
        else
            ShrinkPlaneToImage32(image32, tiles32_, x, y, w, h, true);
        break;
    case k8bpp:
        if (const CImageTile8* level = mip8_.Level(kThumbLevel); level && image8.Width() < level->Width())
            ShrinkPlaneToImage8(image8, *level, x / kThumbScale, y / kThumbScale, w / kThumbScale,
                                h / kThumbScale, true);
        else
            ShrinkPlaneToImage8(image8, tiles8_, x, y, w, h, true);
        break;
    case k1bpp:
        // The reduced levels of a 1-bit layer are 8-bit planes, and both branches end in the 8-bit
        // image.
        if (const CImageTile8* level = mip1_.Level(kThumbLevel); level && image8.Width() < level->Width())
            ShrinkPlaneToImage8(image8, *level, x / kThumbScale, y / kThumbScale, w / kThumbScale,
                                h / kThumbScale, true);
        else
            ShrinkPlaneToImage8(image8, tiles1_, x, y, w, h, true);
        break;
    default:
        break;
    }
}

} // namespace reru
