#pragma once

// The tile loop of the per-pixel colour filters: every painted pixel of an
// item's tile that the selection touches becomes map(pixel), mixed into the
// old pixel by Mix where the selection is partial. Fully transparent and
// unselected pixels keep their bytes.

#include <cstdint>

#include "filters/engine/FilterTileWork.h"
#include "image/ImageTile.h"

namespace reru {

template <uint32_t (*Mix)(uint32_t, uint32_t, uint32_t), class TParams, class TMap>
void MapPaintedPixels(const TFilterTileItem<CImageTile32, TParams>& item, TMap map)
{
    for (int j = 0; j < CImageTile32::kTileSize; ++j) {
        uint32_t* line = item.tile->GetLine(0, j);
        for (int i = 0; i < CImageTile32::kTileSize; ++i) {
            int m = 255;
            if (item.mask) {
                m = item.mask->GetPixel(item.x + i + item.offsetX, item.y + j + item.offsetY);
                if (m == 0)
                    continue;
            }
            const uint32_t old = line[i];
            if ((old >> 24) == 0)
                continue;
            const uint32_t mapped = map(old);
            line[i] = m == 255 ? mapped : Mix(mapped, old, m);
        }
    }
}

} // namespace reru
