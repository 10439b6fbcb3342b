#pragma once

// The colour filters that map each channel through a byte table: levels,
// posterisation, channel amplification, tone curve, and the homogenising of
// an 8-bit layer. Each builds its tables and runs the table driver.

#include "filters/engine/ApplyLut.h"
#include "filters/engine/FilterInfo.h"
#include "filters/engine/LookupTables.h"
#include "image/ImageTile.h"

namespace reru {

void FilterLevel32(const CFilterInfo& info, CImageTile32& image, const TLevelParam& red, const TLevelParam& green,
                   const TLevelParam& blue);
void FilterLevel8(const CFilterInfo& info, CImageTile8& image, const TLevelParam& level);

// One table of `steps` levels for all three channels.
void FilterPoster32(const CFilterInfo& info, CImageTile32& image, int steps);
void FilterPoster8(const CFilterInfo& info, CImageTile8& image, int steps);

// Percentages, 0 .. 300.
void FilterChannel32(const CFilterInfo& info, CImageTile32& image, int red, int green, int blue);

// Curves of 256 outputs each, 0 .. 255.
void FilterToneCurve32(const CFilterInfo& info, CImageTile32& image, const double* red, const double* green,
                       const double* blue);
void FilterToneCurve8(const CFilterInfo& info, CImageTile8& image, const double* curve);

// Every non-zero value becomes v; 0 stays.
void FilterHomogenize8(const CFilterInfo& info, CImageTile8& image, uint8_t v);

} // namespace reru
