#pragma once

// The building blocks of the mask grow and shrink (MaskGrow.h): one-direction
// passes over a whole image, the kernels that compute one destination tile of
// a pass, the work items that carry a tile to the parallel runner, and the
// single-pixel maximum and minimum writes.
//
// A pass reads only its source and writes only its destination. Each work
// item computes its own destination tile from the source up to r pixels
// beyond that tile, so items of one pass never write the same tile and the
// threaded result equals the serial one.

#include <cstdint>

#include "foundation/Progress.h"
#include "image/ImageTile.h"
#include "image/ParallelRunner.h"

namespace reru {

// Tiles a pass looks at on each side of a tile for a radius: 1 below 128,
// 2 from 128, 3 from 256, 4 from 384.
int MaskReachTiles(int r);

// --- Passes -------------------------------------------------------------------------
// dst(x, y) becomes the largest (Extend) or smallest (Shrink) value of src
// over x - r .. x + r on row y (Rows), or over y - r .. y + r in column x
// (Columns). Shrink reads pixels outside the image as 0; the KeepBorder forms
// leave them out. dst takes src's size. False when the radius is outside
// 0 .. kMaxMaskRadius or memory ran out (dst is then undefined).

bool ExtendRows8(const CImageTile8& src, CImageTile8& dst, int r, TProgressFunc progress = nullptr);
bool ExtendColumns8(const CImageTile8& src, CImageTile8& dst, int r, TProgressFunc progress = nullptr);
bool ShrinkRows8(const CImageTile8& src, CImageTile8& dst, int r, TProgressFunc progress = nullptr);
bool ShrinkColumns8(const CImageTile8& src, CImageTile8& dst, int r, TProgressFunc progress = nullptr);
bool ShrinkRowsKeepBorder8(const CImageTile8& src, CImageTile8& dst, int r, TProgressFunc progress = nullptr);
bool ShrinkColumnsKeepBorder8(const CImageTile8& src, CImageTile8& dst, int r, TProgressFunc progress = nullptr);
bool ExtendRows1(const CImageTile1& src, CImageTile1& dst, int r, TProgressFunc progress = nullptr);
bool ExtendColumns1(const CImageTile1& src, CImageTile1& dst, int r, TProgressFunc progress = nullptr);
bool ShrinkRows1(const CImageTile1& src, CImageTile1& dst, int r, TProgressFunc progress = nullptr);
bool ShrinkColumns1(const CImageTile1& src, CImageTile1& dst, int r, TProgressFunc progress = nullptr);

// --- Kernels of one destination tile ---------------------------------------------------
// Compute every pixel of dst's tile (col, row) as the pass does. The tile
// must exist in dst already (the passes create it before the items run); a
// tile that could not be created is left alone.

void ExtendRunsRows8(int col, int row, const CImageTile8& src, CImageTile8& dst, int r);
void ExtendRunsColumns8(int col, int row, const CImageTile8& src, CImageTile8& dst, int r);
void ShrinkRunsRows8(int col, int row, const CImageTile8& src, CImageTile8& dst, int r);
void ShrinkRunsColumns8(int col, int row, const CImageTile8& src, CImageTile8& dst, int r);
void ShrinkRunsRowsKeepBorder8(int col, int row, const CImageTile8& src, CImageTile8& dst, int r);
void ShrinkRunsColumnsKeepBorder8(int col, int row, const CImageTile8& src, CImageTile8& dst, int r);
void ExtendRunsRows1(int col, int row, const CImageTile1& src, CImageTile1& dst, int r);
void ExtendRunsColumns1(int col, int row, const CImageTile1& src, CImageTile1& dst, int r);
void ShrinkRunsRows1(int col, int row, const CImageTile1& src, CImageTile1& dst, int r);
void ShrinkRunsColumns1(int col, int row, const CImageTile1& src, CImageTile1& dst, int r);

// --- Work items -------------------------------------------------------------------------
// One item per destination tile and pass; Run unpacks the item and calls the
// row kernel for direction 1, the column kernel for direction 0.

template <class TImage>
struct TMaskPassParam {
    int32_t direction = 1; // 1 rows, 0 columns
    const TImage* source = nullptr;
    TImage* destination = nullptr;
    int32_t col = 0;
    int32_t row = 0;
    int32_t radius = 0;
};

// Grow items.
template <class TImage>
class CExtendThread {
public:
    using Param = TMaskPassParam<TImage>;
    static uint32_t Run(TWorkRecord* work);
};
// Shrink items, the border eroding.
template <class TImage>
class CShrinkThread {
public:
    using Param = TMaskPassParam<TImage>;
    static uint32_t Run(TWorkRecord* work);
};
// Shrink items, the border kept (8-bit only).
template <class TImage>
class CShrinkThread2 {
public:
    using Param = TMaskPassParam<TImage>;
    static uint32_t Run(TWorkRecord* work);
};

extern template class CExtendThread<CImageTile8>;
extern template class CExtendThread<CImageTile1>;
extern template class CShrinkThread<CImageTile8>;
extern template class CShrinkThread<CImageTile1>;
extern template class CShrinkThread2<CImageTile8>;

// --- Single pixels ------------------------------------------------------------------------
// The pixel becomes v when v is larger (Max) or smaller (Min) than it.
// Nothing happens outside the image or where a tile without pixels already
// holds a value at least (at most) v; otherwise the tile is created.

void MaxPixel8(CImageTile8& image, int x, int y, uint8_t v);
void MinPixel8(CImageTile8& image, int x, int y, uint8_t v);
void MaxPixel1(CImageTile1& image, int x, int y, uint8_t v);
void MinPixel1(CImageTile1& image, int x, int y, uint8_t v);

} // namespace reru
