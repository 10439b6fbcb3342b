/*
 * Prepares the pixels that a live filter preview works on. Begin asks Region for the visible part
 * of the current layer in level pixels and copies it into the preview image that fits the layer's
 * depth. Region also records the selection's mask level, the scale and the layer offset, and
 * GetFilterArgs calls it again so that a filter receives values for the present zoom and scroll.
 * End empties the images and clears the active flag.
 */
#include "view/MangaViewFilter.h"

#include <cmath>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "filters/engine/FilterInfo.h"
#include "image/DrawMode.h"
#include "image/Geometry.h"
#include "image/Mipmap.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// Widened before multiplying, since 40000 x 40000 x 4 is 6.4 billion and does not fit 32 bits. The
// factor 4 is used for the 8-bit and 1-bit images too.
uint64_t Area4(const CImageBase& image) { return uint64_t(image.Width()) * uint64_t(image.Height()) * 4u; }

const CMangaSelect* ActiveSelect(const CMangaEngine* engine)
{
    return engine ? engine->GetSelects().ActiveItem() : nullptr;
}

// The level's pixels of the rectangle into a fresh preview image of the
// level's size, at the same place; the rest stays empty.
template <class TTile, class TRecord>
void CopyLevel(TTile& preview, const TTile* level, const NRECT& q)
{
    // A missing level or a failed resize means that nothing is copied. The preview spans the whole
    // level, which lets q serve as the position in both images.
    if (!level || !preview.Resize(level->Width(), level->Height()))
        return;
    TRecord copy;
    copy.mode = 2;
    preview.BltExRect(copy, q.x, q.y, *level, q.x, q.y, q.width, q.height);
}

} // namespace

uint64_t CMangaViewFilter::MemoryUsage() const
{
    uint64_t bytes = Area4(image32_) + Area4(image8_) + Area4(image1_);
    if (mask_)
        bytes += Area4(*mask_);
    return bytes;
}

void CMangaViewFilter::LevelOfZoom(int& level, double& scale) const
{
    double rest = 1.0;
    scale = 1.0;
    level = MipmapLevel(view_->GetInfo()->Zoom(), scale, rest);
    // Below the last level the view draws the layer itself.
    if (level < 0) {
        level = 0;
        scale = 1.0;
    }
}

NRECT CMangaViewFilter::RegionOf(const NRECT& r, int offsetX, int offsetY, double s) const
{
    // The offset comes off before scaling, and the extra 128 is added in canvas pixels. With
    // visible x 300 and width 800, offset 100 and scale 0.5, x is (300 - 100) * 0.5 = 100 and the
    // width is (800 + 128) * 0.5 = 464.
    return NRECT(TruncToInt((double(r.x) - offsetX) * s), TruncToInt((double(r.y) - offsetY) * s),
                 TruncToInt((double(r.width) + kRegionExtra) * s), TruncToInt((double(r.height) + kRegionExtra) * s));
}

NRECT CMangaViewFilter::Region()
{
    int level = 0;
    double s = 1.0;
    LevelOfZoom(level, s);
    const CMangaEngine* engine = view_->GetEngine();
    const CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
    const int ox = layer ? layer->OffsetX() : 0;
    const int oy = layer ? layer->OffsetY() : 0;
    const CMangaSelect* select = ActiveSelect(engine);
    // The pointer refers into the selection's own mipmap, so Region has to be called again after
    // the selection or the zoom changes.
    mask_ = select ? const_cast<CMangaSelect*>(select)->GetMipmap8().Level(level) : nullptr;
    levelScale_ = s;
    offsetX_ = TruncToInt(ox * s);
    offsetY_ = TruncToInt(oy * s);
    return RegionOf(view_->VisibleCanvasRect(), ox, oy, s);
}

NRECT CMangaViewFilter::RegionInSelection() const
{
    int level = 0;
    double s = 1.0;
    LevelOfZoom(level, s);
    const CMangaEngine* engine = view_->GetEngine();
    const CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
    NRECT r = view_->VisibleCanvasRect();
    if (const CMangaSelect* select = ActiveSelect(engine); select && select->GetImage().HasContent()) {
        NRECT cut;
        // The cut is made on the canvas, before offset and scale. RegionOf adds its extra pixels
        // afterwards, so the result can still reach past the selection's tiles on the right and
        // below.
        cut.SetIntersection(r, select->GetImage().TileBounds());
        r = cut;
    }
    return RegionOf(r, layer ? layer->OffsetX() : 0, layer ? layer->OffsetY() : 0, s);
}

void CMangaViewFilter::Begin(int margin)
{
    // Set before the layer is looked up, so the preview counts as active even when there is no
    // current layer to copy.
    active_ = 1;
    NRECT q = Region();
    // Region has already scaled the rectangle, so margin counts level pixels: 10 at scale 0.5
    // reaches 20 canvas pixels.
    q.Inflate(margin, margin);
    int level = 0;
    double s = 1.0;
    LevelOfZoom(level, s);
    CMangaEngine* engine = view_->GetEngine();
    CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
    if (!layer)
        return;
    switch (layer->Type()) {
    case CMangaLayer::k32bpp:
        CopyLevel<CImageTile32, TDrawMode>(image32_, layer->GetMipmap32().Level(level), q);
        break;
    case CMangaLayer::k8bpp:
        CopyLevel<CImageTile8, TDrawMode8>(image8_, layer->GetMipmap8().Level(level), q);
        break;
    case CMangaLayer::k1bpp:
        // Reduced levels of a 1-bit layer hold 8-bit coverage.
        if (level >= 1)
            CopyLevel<CImageTile8, TDrawMode8>(image8_, layer->GetMipmap1().Level(level), q);
        else
            CopyLevel<CImageTile1, TDrawMode1>(image1_, &layer->GetTile1(), q);
        break;
    default:
        break;
    }
}

void CMangaViewFilter::End()
{
    active_ = 0;
    image32_.Resize(0, 0);
    image8_.Resize(0, 0);
    image1_.Resize(0, 0);
}

void CMangaView::GetFilterArgs(CFilterInfo& args)
{
    // Region must come first, because it refreshes the mask and the offset read below. A selection
    // without content yields a null mask, just as no selection does.
    args.rect = filter_->Region();
    const CMangaSelect* select = ActiveSelect(engine_);
    args.mask = select && select->GetImage().HasContent() ? filter_->GetMask() : nullptr;
    filter_->GetOffset(args.offsetX, args.offsetY);
}

} // namespace reru
