#pragma once

// The polygon mapper every geometric resampling of layer pixels ends in: a
// convex polygon of up to four vertices, each with a target position and a
// texture position in a tiled source, drawn row by row with the texture
// position stepped linearly in 16.16 fixed point. Sampling by the record:
// 0 nearest, 1 bilinear, 2 bicubic (filtered samples sit half a texel back;
// 1-bit sources read the nearest bit in every mode).
//
// How a sample is written:
//   tiled 32 bits: normal blend over the pixel at the record's opacity;
//   tiled 8 bits: the sample is coverage of full ink (255 mixed in by it);
//   tiled 1 bit: set bits set the pixel, clear ones leave it;
//   plain 32-bit target (the view's preview): a 32-bit sample is blended,
//   an 8-bit one is the record's colour at that alpha, a 1-bit one the
//   record's colour where the bit is set.
// Pixels outside the target are ignored; a transparent or zero sample
// changes nothing and makes no tile.

#include <functional>
#include <vector>

#include "image/Image32.h"
#include "image/ImageTile.h"
#include "image/TexMap.h"

namespace reru {

// 0 for fewer than three vertices or a vertex that is not finite, else 1.
// Rows whose texture moves more than 1000 texels per pixel are skipped.
int TexMapPolygon(CImageTile32& target, const CImageTile32& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info);
int TexMapPolygon(CImageTile8& target, const CImageTile8& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info);
int TexMapPolygon(CImageTile1& target, const CImageTile1& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info);
int TexMapPolygon(CImage32& target, const CImageTile32& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info);
int TexMapPolygon(CImage32& target, const CImageTile8& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info);
int TexMapPolygon(CImage32& target, const CImageTile1& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info);

// Target rows [rowBegin, rowEnd) only: bands drawn this way, each walking
// the polygons in the same order, give the bytes of one whole draw.
struct TTexMapRows {
    int begin = 0;
    int end = 0;
};
int TexMapPolygon(CImageTile32& target, const CImageTile32& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info, TTexMapRows rows);
int TexMapPolygon(CImageTile8& target, const CImageTile8& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info, TTexMapRows rows);
int TexMapPolygon(CImageTile1& target, const CImageTile1& source, const CTexMapPolygon& polygon,
                  const CTexMapInfo& info, TTexMapRows rows);

// The polygons in order into a tiled target. With multithreading on, bands
// of whole tile rows run on the parallel runner, each walking every polygon
// in order: each pixel is written by one band in the order of a serial
// draw, so the bytes are the same.
void TexMapPolygons(CImageTile32& target, const CImageTile32& source, const std::vector<CTexMapPolygon>& polygons,
                    const CTexMapInfo& info);
void TexMapPolygons(CImageTile8& target, const CImageTile8& source, const std::vector<CTexMapPolygon>& polygons,
                    const CTexMapInfo& info);
void TexMapPolygons(CImageTile1& target, const CImageTile1& source, const std::vector<CTexMapPolygon>& polygons,
                    const CTexMapInfo& info);

// Where a mapper hands its polygons, in drawing order.
using TTexMapSink = std::function<void(const CTexMapPolygon&)>;

} // namespace reru
