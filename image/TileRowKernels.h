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

template <class TBpp>
struct TTileRowKernels;

template <>
struct TTileRowKernels<TBpp1> {
    using FillRecord = TFillInfo1;
    using DrawRecord = TDrawMode1;
    // Indexes count bits.
    static void FillLine(const FillRecord& f, uint8_t* row, int x, int n) { FillLine1(f, row, x, n); }
    static void BltLine(const DrawRecord& m, const uint8_t* s, int sx, uint8_t* d, int dx, int n)
    {
        BltLine1(m, s, sx, d, dx, n);
    }
};

template <>
struct TTileRowKernels<TBpp8> {
    using FillRecord = TFillInfo8;
    using DrawRecord = TDrawMode8;
    static void FillLine(const FillRecord& f, uint8_t* row, int x, int n) { FillLine8(f, row, x, n); }
    static void BltLine(const DrawRecord& m, const uint8_t* s, int sx, uint8_t* d, int dx, int n)
    {
        BltLine8(m, s, sx, d, dx, n);
    }
};

template <>
struct TTileRowKernels<TBpp16> {
    using FillRecord = TFillInfo16;
    using DrawRecord = TDrawMode16;
    static void FillLine(const FillRecord& f, uint16_t* row, int x, int n) { FillLine16(f, row, x, n); }
    static void BltLine(const DrawRecord& m, const uint16_t* s, int sx, uint16_t* d, int dx, int n)
    {
        BltLine16(m, s, sx, d, dx, n);
    }
};

template <>
struct TTileRowKernels<TBpp32> {
    using FillRecord = TFillInfo32;
    using DrawRecord = TDrawMode;
    static void FillLine(const FillRecord& f, uint32_t* row, int x, int n) { FillLine32(f, row, x, n); }
    static void BltLine(const DrawRecord& m, const uint32_t* s, int sx, uint32_t* d, int dx, int n)
    {
        BltLine32(m, s, sx, d, dx, n);
    }
};

template <>
struct TTileRowKernels<TBpp64> {
    using FillRecord = TFillInfo64;
    using DrawRecord = TDrawMode64;
    static void FillLine(const FillRecord& f, uint64_t* row, int x, int n) { FillLine64(f, row, x, n); }
    static void BltLine(const DrawRecord& m, const uint64_t* s, int sx, uint64_t* d, int dx, int n)
    {
        BltLine64(m, s, sx, d, dx, n);
    }
};

} // namespace reru
