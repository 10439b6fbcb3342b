/*
 * Scales a tiled picture into a plain one by walking the destination rows and picking a source
 * pixel for each position in 16.16 fixed point. Both public functions forward to one template,
 * which clips the rectangle, turns its start and steps into integers and decodes one source row at
 * a time into a 32-bit buffer for the line kernel. The row helpers are overloaded per tile type,
 * so the template needs no knowledge of the pixel format.
 */
#include "project/engine/StretchTile.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "image/Clipping.h"
#include "image/SpanKernels32.h"

namespace reru {
namespace {

// Every tile of the tile row is absent and empty (transparent, or no ink): blending it over
// changes nothing.
template <class TTile>
bool TileRowIsEmpty(const TTile& source, int tileRow) {
  for (int col = 0; col < source.TileCountX(); ++col)
    if (source.IsTileExist(col, tileRow)) return false;
  return true;
}

// Row sy of the source as 32-bit pixels.
bool ReadRow(const CImageTile32& source, int sy, std::vector<uint32_t>& row, std::vector<uint8_t>&) {
  return source.ReadLine(row.data(), 0, sy, source.Width()) != nullptr;
}
bool ReadRow(const CImageTile8& ink, int sy, std::vector<uint32_t>& row, std::vector<uint8_t>& bytes) {
  if (ink.ReadLine(bytes.data(), 0, sy, ink.Width()) == nullptr) return false;
  // Ink moves to the alpha byte with colour 0: ink 128 becomes 0x80000000, half-opaque black.
  for (int x = 0; x < ink.Width(); ++x) row[size_t(x)] = uint32_t(bytes[size_t(x)]) << 24;
  return true;
}

size_t RowPixels(const CImageTile32& source) { return size_t(source.LineBytes()) / sizeof(uint32_t); }
size_t RowPixels(const CImageTile8& ink) { return size_t(ink.LineBytes()); }

template <class TTile>
bool Stretch(const TDrawMode& m, CImage32& destination, double x, double y, double width, double height,
             const TTile& source) {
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
  // Checked before the int casts, which are undefined out of range; the negated form also rejects
  // NaN.
  if (!(fx < limit && fy < limit && fsx + fx * c.dw < limit && fsy + fy * c.dh < limit)) return false;
  const int stepX = int(fx), stepY = int(fy);
  const int startX = int(fsx);
  int sourceY = int(fsy);
  const int destX = int(c.dx);
  // Rounding can carry the last samples past the source: with width 100, start 0 and step 65536, a
  // count of 101 would read column 100, so it drops to 100. The product is 64-bit to avoid
  // overflow.
  int count = std::min(int(c.dw), destination.Width() - destX);
  while (count > 0 && ((int64_t(startX) + int64_t(count - 1) * stepX) >> 16) >= source.Width()) --count;
  if (count <= 0 || destX < 0) return true;
  // Only blending may skip empty tiles; a copy must still write their transparent pixels.
  const bool skipEmpty = m.mode == 6;
  std::vector<uint32_t> row(std::max(RowPixels(source), size_t(source.Width())));
  std::vector<uint8_t> bytes(size_t(source.LineBytes()));
  // When enlarging, several destination rows share a source row, which is then decoded once.
  int loadedRow = -1;
  const int rowEnd = std::min(int(c.dy + c.dh), destination.Height());
  // sourceY advances in the loop header, so a skipped row still moves the source on.
  for (int r = std::max(0, int(c.dy)); r < rowEnd; ++r, sourceY += stepY) {
    const int sy = sourceY >> 16;
    if (sy >= source.Height()) break;
    if (skipEmpty && TileRowIsEmpty(source, sy / 128)) continue;
    if (sy != loadedRow) {
      if (!ReadRow(source, sy, row, bytes)) continue;
      loadedRow = sy;
    }
    if (uint32_t* d = destination.GetLine(0, r)) BltLine32Stretch(m, row.data(), d, destX, count, startX, stepX);
  }
  return true;
}

}  // namespace

bool StretchTile32(const TDrawMode& m, CImage32& destination, double x, double y, double width, double height,
                   const CImageTile32& source) {
  return Stretch(m, destination, x, y, width, height, source);
}

bool StretchInk(const TDrawMode& m, CImage32& destination, double x, double y, double width, double height,
                const CImageTile8& ink) {
  return Stretch(m, destination, x, y, width, height, ink);
}

}  // namespace reru
