#include "imaging/MangaSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/SystemColors.h"

namespace reru {

void TMangaGrid::SetPixelPitch(int32_t x, int32_t y)
{
    GridPixelX = std::clamp(x, kPixelMin, kPixelMax);
    GridPixelY = std::clamp(y, kPixelMin, kPixelMax);
    GridUnit = kUnitPixel;
}

void TMangaGrid::SetCmPitch(double x, double y)
{
    // A pitch that is not a number would leave the view drawing grid lines
    // without end; the member keeps its last good value instead.
    if (!std::isnan(x))
        GridCmX = std::clamp(x, kCmMin, kCmMax);
    if (!std::isnan(y))
        GridCmY = std::clamp(y, kCmMin, kCmMax);
    GridUnit = kUnitCm;
}

CMangaSystem::CMangaSystem()
{
    // Below 1: halves down to 1/64, each with a step a third larger; above
    // 1: steps of 1.5 and 2 alternately up to 64.
    zoomLevels_.reserve(kZoomLevelCount);
    for (double d : {64.0, 32.0, 16.0, 8.0, 4.0, 2.0}) {
        zoomLevels_.push_back(1.0 / d);
        zoomLevels_.push_back(1.33 / d);
    }
    for (double z : {1.0, 1.5, 2.0, 3.0, 4.0, 6.0, 8.0, 12.0, 16.0, 24.0, 32.0, 48.0, 64.0})
        zoomLevels_.push_back(z);
}

void CMangaSystem::GetCopyOrigin(uint64_t documentId, int32_t& x, int32_t& y) const
{
    if (documentId != 0 && documentId == copySource_) {
        x = copyX_;
        y = copyY_;
    } else {
        x = 0;
        y = 0;
    }
}

uint32_t CMangaSystem::PanelColor() const
{
    return 0xFF000000u | (plat::MenuBarColor() & 0xFFFFFFu);
}

} // namespace reru
