#pragma once

// The smudge dab: the colours under the previous dab, held in a snapshot, dragged onto the
// disc of the current one in the stroke's high-precision work buffer.

#include "image/CircleInfo.h"
#include "image/ImageTile.h"

namespace reru {

// Blends into every pixel of the disc at (cx, cy) the snapshot's pixel at the same offset from
// the source point as the pixel has from the truncated centre (coordinates clamped into the
// snapshot), by the dab's strength: the record's opacity or soft falloff, times the pixel's
// coverage, times the mask (read at the pixel plus the mask offset). Colour moves toward the
// source weighted by alpha; alpha moves toward the source's alpha unless keepAlpha. False for
// a radius outside (0, 2000], a disc that misses the buffer, or no snapshot.
bool SmudgeCircle64(CImageTile64& buffer, const CImageTile8* mask, const CImageTile64* snapshot, int sourceX,
                    int sourceY, int maskDx, int maskDy, double cx, double cy, double radius, const TCircleInfo64* info,
                    bool keepAlpha);
// The same for one 16-bit value per pixel, mixed linearly.
bool SmudgeCircle16(CImageTile16& buffer, const CImageTile8* mask, const CImageTile16* snapshot, int sourceX,
                    int sourceY, int maskDx, int maskDy, double cx, double cy, double radius,
                    const TCircleInfo16* info);

} // namespace reru
