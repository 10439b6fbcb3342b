#pragma once

// Writing a filtered copy back into its target through the selection, for
// engines that compute the whole filtered image first.

#include <cstdint>

#include "filters/engine/FilterInfo.h"
#include "image/ImageTile.h"

namespace reru {

// One pixel of the write-back: the filtered pixel s over the target pixel d
// at selection value m. A transparent target takes the filtered colour
// whole and a share of its alpha; otherwise each colour channel that differs
// is mixed, and alpha is mixed always.
uint32_t MergePixel32(uint32_t s, uint32_t d, uint8_t m);
uint8_t MergePixel8(uint8_t s, uint8_t d, uint8_t m);

// Every pixel of the record's rectangle, clipped to the target, takes the
// filtered copy's pixel mixed in by its mask value (255 without a mask).
// The filtered copy has the target's size. Tiles whose pixels do not change
// are not created.
void MergeMasked32(const CFilterInfo& info, const CImageTile32& filtered, CImageTile32& target);
void MergeMasked8(const CFilterInfo& info, const CImageTile8& filtered, CImageTile8& target);

} // namespace reru
