#pragma once

// Small readings of the dab record shared by the renderers of the later brush kinds.

#include <algorithm>
#include <cstdint>

#include "brush/BrushDab.h"
#include "brush/BrushInfo.h"
#include "brush/BrushStroke.h"
#include "image/ImageBase.h"

namespace reru::dab_support {

inline const CBrushInfo* Brush(const TBrushDab& dab) { return dab.stroke ? dab.stroke->GetBrushInfo() : nullptr; }
inline CBrushInfo* MutableBrush(const TBrushDab& dab) { return dab.stroke ? dab.stroke->GetBrushInfo() : nullptr; }

// Option slot i of the brush, 0 for an index outside the slots.
inline int Slot(const CBrushInfo& info, int i)
{
    return i >= 0 && i < CBrushProperty::kSlots ? info.property.values[i] : 0;
}

// Whether (x, y) is a pixel of the image.
inline bool Inside(const CImageBase& image, int x, int y)
{
    return static_cast<unsigned>(x) < static_cast<unsigned>(image.Width()) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(image.Height());
}

inline uint8_t Opacity(const TBrushDab& dab) { return uint8_t(std::clamp(dab.opacity, 0, 255)); }

// The 16-bit opacity of the 64- and 16-bit buffers: the dab opacity x 256.
inline uint16_t Opacity16(int opacity) { return uint16_t(std::clamp(opacity, 0, 255) * 256); }

} // namespace reru::dab_support
