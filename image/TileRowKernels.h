#pragma once

// The span-fill and row kernels of each pixel format, looked up by format tag,
// so that the row loops of the tiled images are written once for every depth.

#include <cstdint>

#include "image/DrawMode.h"
#include "image/DrawMode16.h"
#include "image/DrawMode64.h"
#include "image/FillInfo.h"
#include "image/PixelFormats.h"
#include "image/SpanFill.h"
#include "image/SpanKernels1.h"
#include "image/SpanKernels16.h"
#include "image/SpanKernels32.h"
#include "image/SpanKernels64.h"
#include "image/SpanKernels8.h"

namespace reru {

// The kernels of one format behind the names the row loops use.
template <class TBpp, class TFill, class TDraw, auto Fill, auto Blt>
struct TRowKernelSet {
    using FillRecord = TFill;
    using DrawRecord = TDraw;
    using Pixel = typename TBpp::Pixel;
    static void FillLine(const FillRecord& f, Pixel* row, int x, int n) { Fill(f, row, x, n); }
    static void BltLine(const DrawRecord& m, const Pixel* s, int sx, Pixel* d, int dx, int n)
    {
        Blt(m, s, sx, d, dx, n);
    }
};

template <class TBpp>
struct TTileRowKernels;

// Indexes of the 1-bit kernels count bits.
template <>
struct TTileRowKernels<TBpp1> : TRowKernelSet<TBpp1, TFillInfo1, TDrawMode1, FillLine1, BltLine1> {};
template <>
struct TTileRowKernels<TBpp8> : TRowKernelSet<TBpp8, TFillInfo8, TDrawMode8, FillLine8, BltLine8> {};
template <>
struct TTileRowKernels<TBpp16> : TRowKernelSet<TBpp16, TFillInfo16, TDrawMode16, FillLine16, BltLine16> {};
template <>
struct TTileRowKernels<TBpp32> : TRowKernelSet<TBpp32, TFillInfo32, TDrawMode, FillLine32, BltLine32> {};
template <>
struct TTileRowKernels<TBpp64> : TRowKernelSet<TBpp64, TFillInfo64, TDrawMode64, FillLine64, BltLine64> {};

} // namespace reru
