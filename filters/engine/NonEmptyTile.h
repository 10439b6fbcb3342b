#pragma once

// The work test of the colour engines: a tile needs work when it holds
// pixels or a fill value other than 0. A missing transparent tile stays
// missing.

#include <cstdint>

#include "image/ImageTile.h"

namespace reru {

inline auto NonEmptyTile(const CImageTile32& image)
{
    return [&image](int col, int row) {
        uint32_t fill = 0;
        return image.GetTileOrFill(col, row, fill) != nullptr || fill != 0;
    };
}

} // namespace reru
