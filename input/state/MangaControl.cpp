/*
 * Sets up the tool state and turns panel choices into stored values. The constructor and
 * SetBrushInfo change activeBrush and the stroke record together, so both name the same brush.
 */
#include "input/state/MangaControl.h"

#include <cmath>
#include <utility>

#include "image/PixelValues.h"

namespace reru {

CMangaControl::CMangaControl()
{
    // Points into this object itself, so a memberwise copy would still refer to the original's
    // brush.
    activeBrush = &brushInfo;
    stroke.SetBrushInfo(&brushInfo);
    eraserInfo.SetEraser();
    eraserInfo.SetMinR(0.0);
    stampInfo.SetPattern();
    stampInfo.SetSize(30.0);
    stampInfo.savedSize = 30.0;
    // Passes the field's default through the setter so that softEdge agrees with it from the
    // start.
    SetStampType(stampType);
}

void CMangaControl::SetBrushInfo(CBrushInfo* info)
{
    activeBrush = info;
    stroke.SetBrushInfo(info);
}

void CMangaControl::SetStampType(int32_t type)
{
    stampType = type;
    // Types 1 and 2 both turn the soft edge on.
    stampInfo.softEdge = type != 0;
}

void CMangaControl::SwapColors() { std::swap(foreColor, backColor); }

void CMangaControl::ResetColors()
{
    foreColor = kDefaultFore;
    backColor = kDefaultBack;
}

int CMangaControl::ForeDarkness() const
{
    const uint32_t colour = foreColor;
    return 255 - PixelMean(&colour);
}

int CMangaControl::BackDarkness() const
{
    const uint32_t colour = backColor;
    return 255 - PixelMean(&colour);
}

int32_t CMangaControl::OpacityFromPercent(int percent)
{
    const int p = percent < 0 ? 0 : (percent > 100 ? 100 : percent);
    return static_cast<int32_t>(std::floor(p * 255 / 100.0 + 0.5));
}

int32_t CMangaControl::GapFromChoice(bool on, int index)
{
    // Keeps the read inside the table: index 4 gives 15, index 5 gives 0.
    if (!on || index < 0 || index >= static_cast<int>(std::size(kGapSteps)))
        return 0;
    return kGapSteps[index];
}

} // namespace reru
