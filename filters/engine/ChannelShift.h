#pragma once

// Filters that move or recombine whole colour channels of a 32-bit layer,
// one work item per 128 x 128 tile on the worker runner.

#include "filters/engine/FilterInfo.h"
#include "image/ImageTile.h"

namespace reru {

// Chromatic aberration: red is read from (x + dx, y + dy), blue from
// (x - dx, y + dy) of `source`, an unchanged picture of the target (the
// layer before the edit, or a mipmap level of it); green and alpha stay.
// Pixels transparent in the source are not written; beyond the source's
// edge the shifted channel reads 0. With a selection red and blue are mixed
// in by the selection value. The source must not be the target: the work
// items read it while others write.
void FilterChromaticAberration32(const CFilterInfo& info, CImageTile32& target, const CImageTile32& source, int dx,
                                 int dy);

// Sources of the channel operation, by index: A, R, G, B, 255 - A, 255 - R,
// 255 - G, 255 - B, 0, 255, (R + G + B) / 3, 255 - (R + G + B) / 3.
constexpr int kChannelSourceCount = 12;

// Every pixel of every tile the rectangle's tiles touch, transparent ones
// included, takes its four channels from the given sources of its old
// channels. The selection is not consulted. An index outside 0 .. 11
// changes nothing at all.
void FilterChannelOp32(const CFilterInfo& info, CImageTile32& image, int alphaSource, int redSource,
                       int greenSource, int blueSource);

// One channel's source value from a pixel's old channels.
uint32_t ChannelSource(uint32_t pixel, int source);

} // namespace reru
