/*
 * Draws a pattern paste into the view's filter preview instead of the layer. The drawing call
 * restarts that preview, asks it for region, mask, level and offset, packs these with the settings
 * into one placement record, and hands the record to the texture filter matching the source's
 * depth. Source and target depths are independent: the source decides which filter runs, the layer
 * decides which plane receives the result. The pattern is read at the mipmap level of the view, so
 * the source must have been built before.
 */
#include "panels/brush/PatternPreview.h"

#include <memory>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "filters/engine/FilterTexture.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "view/MangaView.h"
#include "view/MangaViewFilter.h"

namespace reru {

namespace {

// Patterns larger than this turn their hue pixel by pixel, which takes long enough for the wait
// cursor.
constexpr long long kSlowHuePixels = 65535;

// Folds a missing engine, no active selection and an empty selection into one null, so callers
// need a single test.
const CMangaSelect* SelectionWithContent(const CMangaEngine* engine)
{
    const CMangaSelect* select = engine != nullptr ? engine->GetSelects().ActiveItem() : nullptr;
    return select != nullptr && select->GetImage().HasContent() ? select : nullptr;
}

// The preview plane of the layer's kind: 1-bit layers are previewed in 8 bits below full size,
// where the filter copies their coverage level.
struct TTargets {
    CImageTile32* t32 = nullptr;
    CImageTile8* t8 = nullptr;
    CImageTile1* t1 = nullptr;
};
// At most one pointer is set, and it tells the filter which kind of plane to write. Other layer
// types leave all three null.
TTargets TargetsOf(CMangaViewFilter& filter, const CMangaLayer& layer, int level)
{
    TTargets t;
    switch (layer.Type()) {
    case CMangaLayer::k32bpp:
        t.t32 = &filter.GetImage32();
        break;
    case CMangaLayer::k8bpp:
        t.t8 = &filter.GetImage8();
        break;
    case CMangaLayer::k1bpp:
        // The level is the view's mipmap level. At level 0 a 1-bit layer keeps its 1-bit plane;
        // from level 1 on it uses the 8-bit one.
        if (level >= 1)
            t.t8 = &filter.GetImage8();
        else
            t.t1 = &filter.GetImage1();
        break;
    default:
        break;
    }
    return t;
}

} // namespace

// Unlike PasteFillInfo this leaves scale and offsets as set and picks no level from the paste
// scale. The reduction of the view travels separately in the zoom field.
TFilterTextureInfo PreviewPasteInfo(const TPasteSettings& settings, double levelScale, int layerOffsetX,
                                    int layerOffsetY, int originX, int originY, bool protectAlpha, bool fast)
{
    TFilterTextureInfo info;
    info.density = uint8_t(Density255(settings.density));
    info.hue = settings.hue;
    info.zoom = levelScale;
    info.maskOffsetX = layerOffsetX;
    info.maskOffsetY = layerOffsetY;
    info.textureOffsetX = int32_t(settings.offsetX);
    info.textureOffsetY = int32_t(settings.offsetY);
    info.scale = PasteScale(settings.zoom);
    info.angle = settings.angle * 2.0 * 3.14159265358979323846 / 360.0;
    // Follows the requested quality alone, even when the pattern is neither scaled nor turned.
    info.bilinear = !fast;
    info.posX = originX;
    info.posY = originY;
    info.keepAlpha = protectAlpha;
    return info;
}

void PasteOriginOf(const CMangaView& view, int& x, int& y)
{
    // The view's centre is stored first, so each early return below leaves a usable origin.
    const NPOINT centre = view.CenterToCanvas();
    x = int(centre.x);
    y = int(centre.y);
    const CMangaSelect* select = SelectionWithContent(view.GetEngine());
    if (select == nullptr)
        return;
    const NRECT r = select->GetImage().ContentBounds();
    if (r.width <= 0 || r.height <= 0)
        return;
    // Halves are truncated: content starting at 10 with a width of 5 is centred on 12.
    x = r.x + r.width / 2;
    y = r.y + r.height / 2;
}

bool DrawPatternPastePreview(CMangaView& view, CPatternPasteSource& source, const TPasteSettings& settings,
                             int originX, int originY, bool useSelection, bool fast, const CDither& dither,
                             TPatternPreviewTimes* times)
{
    CMangaEngine* engine = view.GetEngine();
    CMangaViewFilter* filter = view.GetFilter();
    CMangaLayer* layer = engine != nullptr ? engine->GetCurrentLayer() : nullptr;
    // Tested before the preview is restarted, so a failed call here leaves a running preview
    // alone.
    if (filter == nullptr || layer == nullptr)
        return false;

    const uint32_t start = GetTickMs();
    // Begin comes before the queries below, so that region, mask, level and offset describe the
    // preview just started.
    filter->Begin(0);
    const NRECT region = filter->Region();
    // The mask is passed only when the selection has content; an empty selection previews like
    // none.
    const CImageTile8* mask = useSelection && SelectionWithContent(engine) != nullptr ? filter->GetMask() : nullptr;
    const int level = filter->GetLevel();
    int offsetX = 0, offsetY = 0;
    filter->GetOffset(offsetX, offsetY);
    const TFilterTextureInfo info = PreviewPasteInfo(settings, filter->GetLevelScale(), offsetX, offsetY, originX,
                                                     originY, layer->ProtectAlpha(), fast);
    const uint32_t filterStart = GetTickMs();
    if (times != nullptr)
        times->work = filterStart - start;

    const TTargets t = TargetsOf(*filter, *layer, level);
    bool drawn = false;
    switch (source.depth) {
    case 32:
        if (const CImageTile32* tile = source.mipmap32.Level(level)) {
            std::unique_ptr<CWaitCursorScope> wait;
            // The product is taken in 64 bits. A 256 x 256 level has 65,536 pixels, one above the
            // limit, so even the default pattern at level 0 shows the wait cursor once a hue is
            // set. The scope object lives until the filter call is done.
            if (info.hue != 0.0 && (long long)tile->Width() * tile->Height() > kSlowHuePixels)
                wait = std::make_unique<CWaitCursorScope>();
            FilterTexture32(t.t32, t.t8, t.t1, region, mask, *tile, info, dither);
            drawn = true;
        }
        break;
    case 8:
        if (const CImageTile8* tile = source.mipmap8.Level(level)) {
            FilterTexture8(t.t32, t.t8, t.t1, region, mask, *tile, info, dither);
            drawn = true;
        }
        break;
    case 1:
        // Only level 0 is read as 1-bit data, straight from the tiled source. The smaller levels
        // of a 1-bit pattern are 8-bit planes and therefore go through the 8-bit filter.
        if (level == 0) {
            FilterTexture1(t.t32, t.t8, t.t1, region, mask, source.tiled1, info, dither);
            drawn = true;
        } else if (const CImageTile8* tile = source.mipmap1.Level(level)) {
            FilterTexture8(t.t32, t.t8, t.t1, region, mask, *tile, info, dither);
            drawn = true;
        }
        break;
    default:
        break;
    }
    // Unsigned subtraction gives the right duration even if the tick counter wraps in between. The
    // time is filled in whether or not something was drawn.
    if (times != nullptr)
        times->filter = GetTickMs() - filterStart;
    return drawn;
}

} // namespace reru
