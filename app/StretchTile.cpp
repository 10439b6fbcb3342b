/*
 * Draws a tiled image stretched into a rectangle of the destination, taking the nearest source
 * pixel without smoothing. ClipStretch first cuts the request to both images; the positions then
 * become 16.16 fixed-point numbers that step through the source row by row. A false result means
 * the request was refused, while true can also mean that nothing was visible to draw.
 */
#include "app/StretchTile.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "image/Clipping.h"
#include "image/SpanKernels32.h"

namespace reru {
namespace {

// Every tile of the tile row is absent and transparent: blending it over changes nothing.
bool TileRowIsEmpty(const CImageTile32& source, int tileRow) {
  for (int col = 0; col < source.TileCountX(); ++col)
    if (source.IsTileExist(col, tileRow)) return false;
  return true;
}

}  // namespace

bool StretchTile32(const TDrawMode& m, CImage32& destination, double x, double y, double width, double height,
                   const CImageTile32& source) {
  if (source.Width() <= 0 || source.Height() <= 0) return false;
  TStretchClip c;
  c.sw = source.Width();
  c.sh = source.Height();
  c.dx = x;
  c.dy = y;
  c.dw = width;
  c.dh = height;
  if (!ClipStretch(source.Width(), source.Height(), destination.Width(), destination.Height(), c)) return false;
  const double limit = double(INT_MAX);
  const double fx = 65536.0 * c.stepX, fy = 65536.0 * c.stepY;
  const double fsx = 65536.0 * c.sx, fsy = 65536.0 * c.sy;
  // Keeps the int conversions below in range: source positions must stay under 32768 pixels.
  // Written as a negated test so that a NaN is refused too.
  if (!(fx < limit && fy < limit && fsx + fx * c.dw < limit && fsy + fy * c.dh < limit)) return false;
  const int stepX = int(fx), stepY = int(fy);
  const int startX = int(fsx);
  int sourceY = int(fsy);
  const int destX = int(c.dx);
  // Rounding can push the last columns past the source's right edge, so the loop drops them. It
  // computes in 64 bits to avoid overflow.
  int count = std::min(int(c.dw), destination.Width() - destX);
  while (count > 0 && ((int64_t(startX) + int64_t(count - 1) * stepX) >> 16) >= source.Width()) --count;
  if (count <= 0 || destX < 0) return true;
  const bool skipEmpty = m.mode == 6;
  std::vector<uint32_t> row(size_t(source.LineBytes()) / sizeof(uint32_t));
  int loadedRow = -1;
  const int rowEnd = std::min(int(c.dy + c.dh), destination.Height());
  for (int r = std::max(0, int(c.dy)); r < rowEnd; ++r, sourceY += stepY) {
    const int sy = sourceY >> 16;
    if (sy >= source.Height()) break;
    // Tiles are 128 rows high, so source row 300 lies in tile row 2. The continue still advances
    // sourceY in the loop header.
    if (skipEmpty && TileRowIsEmpty(source, sy / 128)) continue;
    // When enlarging, neighbouring destination rows often share a source row, which is then read
    // only once.
    if (sy != loadedRow) {
      if (source.ReadLine(row.data(), 0, sy, source.Width()) == nullptr) continue;
      loadedRow = sy;
    }
    if (uint32_t* d = destination.GetLine(0, r)) BltLine32Stretch(m, row.data(), d, destX, count, startX, stepX);
  }
  return true;
}

}  // namespace reru
