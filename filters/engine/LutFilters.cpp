/*
 * Each filter turns its parameters into byte tables and passes them with the record to ApplyLut32
 * or ApplyLut8. The tables are all that sets one filter apart from another, so a change to the
 * mapping belongs in the table builders.
 */
#include "filters/engine/LutFilters.h"

namespace reru {

void FilterLevel32(const CFilterInfo& info, CImageTile32& image, const TLevelParam& red, const TLevelParam& green,
                   const TLevelParam& blue)
{
    ApplyLut32(info, image, MakeLevelLut(red), MakeLevelLut(green), MakeLevelLut(blue));
}

void FilterLevel8(const CFilterInfo& info, CImageTile8& image, const TLevelParam& level)
{
    ApplyLut8(info, image, MakeLevelLut(level));
}

void FilterPoster32(const CFilterInfo& info, CImageTile32& image, int steps)
{
    // One table serves all three channels, so channels that are equal going in get equal values.
    const TLut lut = MakePosterLut(steps);
    ApplyLut32(info, image, lut, lut, lut);
}

void FilterPoster8(const CFilterInfo& info, CImageTile8& image, int steps)
{
    ApplyLut8(info, image, MakePosterLut(steps));
}

void FilterChannel32(const CFilterInfo& info, CImageTile32& image, int red, int green, int blue)
{
    ApplyLut32(info, image, MakeChannelLut(red), MakeChannelLut(green), MakeChannelLut(blue));
}

// Each pointer must lead to 256 readable doubles, because MakeToneLut reads every one of them.
void FilterToneCurve32(const CFilterInfo& info, CImageTile32& image, const double* red, const double* green,
                       const double* blue)
{
    ApplyLut32(info, image, MakeToneLut(red), MakeToneLut(green), MakeToneLut(blue));
}

void FilterToneCurve8(const CFilterInfo& info, CImageTile8& image, const double* curve)
{
    ApplyLut8(info, image, MakeToneLut(curve));
}

void FilterHomogenize8(const CFilterInfo& info, CImageTile8& image, uint8_t v)
{
    ApplyLut8(info, image, MakeHomogenizeLut(v));
}

} // namespace reru
