#include "filters/engine/GradientMapFilter.h"

#include "filters/engine/FilterTileWork.h"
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
    for (int j = 0; j < CImageTile32::kTileSize; ++j) {
        uint32_t* line = item->tile->GetLine(0, j);
        for (int i = 0; i < CImageTile32::kTileSize; ++i) {
            int m = 255;
            if (item->mask) {
                m = item->mask->GetPixel(item->x + i + item->offsetX, item->y + j + item->offsetY);
                if (m == 0)
                    continue;
            }
            const uint32_t old = line[i];
            if ((old >> 24) == 0)
                continue;
            const uint32_t mapped = GradmapPixel(old, ramp);
            line[i] = m == 255 ? mapped : MixPixel(mapped, old, m);
        }
    }
    return 0;
}

} // namespace

uint32_t GradmapPixel(uint32_t pixel, const uint32_t* ramp)
{
    const uint32_t e = ramp[PixelLuma2(&pixel) * 255];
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
    params.ramp = ramp.table;
    auto items = MakeFilterTileItems(info, image, params, NonEmptyTile(image));
    RunFilterTileItems(items, GradmapThreadProc, info.progress);
}

} // namespace reru
