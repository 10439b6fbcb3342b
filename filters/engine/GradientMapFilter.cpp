/*
 * FilterGradmap32 builds one ramp up front, and the tile items share it read-only while
 * GradmapThreadProc runs GradmapPixel over the painted pixels.
 */
#include "filters/engine/GradientMapFilter.h"

#include "filters/engine/FilterTileWork.h"
#include "filters/engine/MapPaintedPixels.h"
#include "filters/engine/NonEmptyTile.h"
#include "filters/engine/PixelMix.h"
#include "image/PixelValues.h"

namespace reru {

namespace {

struct TGradmapParams {
    const uint32_t* ramp = nullptr;
};

using TGradmapItem = TFilterTileItem<CImageTile32, TGradmapParams>;

uint32_t GradmapThreadProc(TWorkRecord* work)
{
    const auto* item = static_cast<const TGradmapItem*>(UnpackWorkItem(work, nullptr, nullptr, nullptr));
    const uint32_t* ramp = item->params->ramp;
    // MixPixel, because GradmapPixel changes alpha as well as colour.
    MapPaintedPixels<MixPixel>(*item, [&](uint32_t old) { return GradmapPixel(old, ramp); });
    return 0;
}

} // namespace

uint32_t GradmapPixel(uint32_t pixel, const uint32_t* ramp)
{
    const uint32_t e = ramp[PixelLuma2(&pixel) * 255];
    // Truncated: a pixel alpha of 128 with an entry alpha of 128 gives 16384 / 255 = 64.
    const uint32_t alpha = (pixel >> 24) * (e >> 24) / 255;
    return alpha << 24 | (e & 0x00FFFFFFu);
}

void FilterGradmap32(const CFilterInfo& info, CImageTile32& image, const CGradMapMaker32& gradient,
                     uint32_t foreground, uint32_t background)
{
    CGradMap<TBpp32> ramp;
    if (!gradient.Make(ramp, foreground, background))
        return;
    TGradmapParams params;
    // Only borrowed: the local ramp owns the table, so it has to outlive the run below.
    params.ramp = ramp.table;
    auto items = MakeFilterTileItems(info, image, params, NonEmptyTile(image));
    RunFilterTileItems(items, GradmapThreadProc, info.progress);
}

} // namespace reru
