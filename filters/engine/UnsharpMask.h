#pragma once

// Unsharp mask: a copy of the layer is blurred with the Gaussian blur
// through the record's rectangle and selection, and every colour value is
// pushed away from its blurred value by the amount in percent:
// v = o + (o - b) amount / 100, clamped to 0 .. 255. Alpha keeps its value,
// and since the copy is blurred only where the selection reaches, pixels
// outside it never change.
//
// The sharpening runs one work item per tile on the parallel worker runner;
// one thread gives the same bytes. Tiles without pixels are sharpened too
// when their fill value is not 0, so a flat area next to detail takes the
// same halo as painted pixels would.

#include <cstdint>

#include "filters/engine/FilterInfo.h"
#include "image/ImageTile.h"

namespace reru {

// The amounts the dialog offers; others are clamped into this range.
constexpr int kUnsharpAmountMax = 300;

// One channel: o + (o - b) amount / 100 with truncating division, clamped.
inline uint8_t SharpenValue(int o, int b, int amount)
{
    const int v = o + (o - b) * amount / 100;
    return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
}

// A radius that is negative or not a number changes nothing. False when
// memory ran out; the image is then unchanged unless a tile could not be
// created part-way.
bool FilterUnsharp32(const CFilterInfo& info, CImageTile32& image, double radius, int amount);
bool FilterUnsharp8(const CFilterInfo& info, CImageTile8& image, double radius, int amount);

} // namespace reru
