#pragma once

// Fills a rectangle of a destination image by sampling a source through a
// rotation and a uniform scale about a source point, stepping through the
// source in 16.16 fixed point. The destination image's centre (not the
// rectangle's) shows the source point (cx, cy); only the rectangle's pixels
// are written. An optional pair of axis factors multiplies the horizontal
// step and the origin component-wise (a horizontal factor of -1 mirrors);
// the vertical step is left as it is, so a vertical factor moves only the
// origin.
//
// Bilinear sampling writes transparent black where the 2 x 2 neighbourhood
// leaves the source and gives opaque pixels except where all four neighbours
// are equal (their alpha is kept). Nearest sampling leaves the destination as
// it is outside the source. A scale of 0 does nothing.

#include <cstdint>

#include "foundation/Progress.h"
#include "image/Image32.h"
#include "image/ParallelRunner.h"

namespace reru {

void BltRot32(CImage32& dst, const CImage32& src, double angle, double scale, bool bilinear, const double* factors,
              int x, int y, int width, int height, int cx, int cy);
void BltRot32Whole(CImage32& dst, const CImage32& src, double angle, double scale, bool bilinear,
                   const double* factors, int cx, int cy);

// The 16.16 position in the source that the walk samples for destination pixel (x, y) of a
// destination of dstWidth x dstHeight, as BltRot32 computes it: nearest sampling reads the source
// pixel it falls in, bilinear sampling blends the four whose centres surround it. False for a
// scale of 0.
bool RotatedSourcePosition(int dstWidth, int dstHeight, double angle, double scale, const double* factors, int cx,
                           int cy, int x, int y, int32_t& u, int32_t& v);

// The same walk, but each sample that is not 0 is blended over the
// destination pixel (source over, full opacity) instead of replacing it, so
// transparent parts of the source leave what lies below visible. After each
// destination row the progress function, when given, hears row i of n.
void BlendRot32(CImage32& dst, const CImage32& src, double angle, double scale, bool bilinear,
                const double* factors, int x, int y, int width, int height, int cx, int cy,
                TProgressFunc progress = nullptr);

// The same, by bands of rows on the worker threads; the same pixels.
void BltRot32Threaded(CImage32& dst, const CImage32& src, double angle, double scale, bool bilinear,
                      const double* factors, int x, int y, int width, int height, int cx, int cy);
void BltRot32ThreadedWhole(CImage32& dst, const CImage32& src, double angle, double scale, bool bilinear,
                           const double* factors, int cx, int cy);

class CBltRot32Thread {
public:
    // One band of the threaded blit.
    struct Param {
        CImage32* dst;
        const CImage32* src;
        int32_t bandHeight;
        int32_t bandIndex;
        double angle;
        double scale;
        uint8_t bilinear;
        const double* factors;
        int32_t x, y, width, height;
        int32_t cx, cy;
    };

    // Work item of the parallel runner: renders the rows of its band.
    static uint32_t ThreadProc(TWorkRecord* work);
};

} // namespace reru
