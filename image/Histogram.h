#pragma once

// 256-bin histograms of tiled images and their drawing for the levels dialog.
// The counting functions only add to the caller's counters.

#include <cstdint>

#include "image/ImageTile.h"

namespace reru {

class CImage32;

// Every pixel with alpha adds to the bins of its red, green and blue.
void HistogramRGB(uint32_t (&counters)[256], const CImageTile32& img);
void HistogramRGBSeparate(uint32_t (&red)[256], uint32_t (&green)[256], uint32_t (&blue)[256],
                          const CImageTile32& img);
// Every pixel, zeros included.
void Histogram8(uint32_t (&counters)[256], const CImageTile8& img);

// Bars scaled so that the largest bin reaches scale x the image height, on
// white; bins outside low .. high are greyed.
void DrawHistogram(const uint32_t (&counters)[256], CImage32& img, double scale, uint32_t barColour, int low,
                   int high);
// Red, green and blue bars added onto dark grey, so that overlaps mix.
void DrawHistogramRGB(const uint32_t (&red)[256], const uint32_t (&green)[256], const uint32_t (&blue)[256],
                      CImage32& img, double scale, int low, int high);

} // namespace reru
