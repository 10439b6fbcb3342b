#pragma once

// Discs painted as one flat span per row, without sub-pixel coverage: the
// span ends come from a square root at the row's top edge. The brush engine
// uses the 1-bit form for large 1-bit dabs that need neither a mask nor the
// noise screen. These use the image's shared row, so only one thread at a
// time may fill a given image.

#include "image/CircleInfo.h"
#include "image/ImageTile.h"

namespace reru {

// Read from the record: the colour or value, and for 8 bits the opacity and
// keepLarger (keep the larger value instead of mixing). The colour forms
// paint at full opacity. False for a radius outside (0, 2000] or a disc whose
// bounds miss the image.
bool FillCircleTileHard64(CImageTile64& target, double cx, double cy, double radius, const TCircleInfo64* info);
bool FillCircleTileHard32(CImageTile32& target, double cx, double cy, double radius, const TCircleInfo32* info);
bool FillCircleTileHard8(CImageTile8& target, double cx, double cy, double radius, const TCircleInfo8* info);
bool FillCircleTileHard1(CImageTile1& target, double cx, double cy, double radius, const TCircleInfo1* info);

} // namespace reru
