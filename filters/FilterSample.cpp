/*
 * Builds the sample pictures of the filter dialogs. A dialog fills the checkerboard first and lays
 * the tiled pixels over it, since FillSampleChecker overwrites the whole image. The overloads for
 * the three pixel depths share one loop and one cutting routine, and differ in how a pixel is
 * painted and which draw record is used.
 */
#include "filters/FilterSample.h"

#include "image/DrawMode.h"

namespace {

constexpr std::uint32_t kCheckerLight = 0xFFFFFFFFu;
constexpr std::uint32_t kCheckerDark = 0xFFE8E8E8u;
constexpr int kCheckerSquare = 5;

// The layer pixels a sample pixel shows, visited only where the tiled image has them.
template <class TTiles, class TPaint>
void ForEachSamplePixel(const reru::CImage32& image, const TTiles& tiles, int x, int y, TPaint paint) {
  for (int j = 0; j < image.Height(); ++j) {
    // Sample pixel (i, j) shows tile pixel (i - x, j - y). With x = 10 the columns 0 to 9 keep
    // their background; with x = -5 the first column shows tile column 5.
    const int ty = j - y;
    if (ty < 0 || ty >= tiles.Height()) continue;
    for (int i = 0; i < image.Width(); ++i) {
      const int tx = i - x;
      if (tx < 0 || tx >= tiles.Width()) continue;
      paint(i, j, tiles.GetPixel(tx, ty));
    }
  }
}

template <class TTiles, class TRecord>
bool Cut(const TTiles& layer, int x, int y, int width, int height, TTiles& out) {
  if (!out.Resize(width, height)) return false;
  TRecord copy;
  copy.mode = 2;
  // The layer's top-left corner lands at (x, y) of the cut, so a negative position selects an
  // inner part: x = -30 brings layer column 30 to column 0.
  out.BltExRect(copy, x, y, layer, 0, 0, layer.Width(), layer.Height());
  return true;
}

}  // namespace

void FillSampleChecker(reru::CImage32& image) {
  for (int j = 0; j < image.Height(); ++j)
    for (int i = 0; i < image.Width(); ++i)
      image.SetPixel(i, j, ((i / kCheckerSquare + j / kCheckerSquare) & 1) ? kCheckerDark : kCheckerLight);
}

void DrawSampleFrame(reru::CImage32& image) {
  const int w = image.Width();
  const int h = image.Height();
  if (w <= 0 || h <= 0) return;
  // The frame is half transparent, so a pixel drawn twice would come out darker. The columns
  // therefore run from 1 to h - 2 and leave the corners to the rows, and an image one pixel high
  // or wide gets its single line once.
  image.DrawHLine(0, w - 1, 0, 0xFF000000u, 128);
  if (h > 1) image.DrawHLine(0, w - 1, h - 1, 0xFF000000u, 128);
  if (h > 2) {
    image.DrawVLine(0, 1, h - 2, 0xFF000000u, 128);
    if (w > 1) image.DrawVLine(w - 1, 1, h - 2, 0xFF000000u, 128);
  }
}

void DrawTilesOnSample(reru::CImage32& image, const reru::CImageTile32& tiles, int x, int y) {
  ForEachSamplePixel(image, tiles, x, y, [&](int i, int j, std::uint32_t p) {
    if ((p >> 24) != 0) image.BlendPixel(i, j, p, 255);
  });
}

void DrawTilesOnSample(reru::CImage32& image, const reru::CImageTile8& tiles, int x, int y) {
  ForEachSamplePixel(image, tiles, x, y, [&](int i, int j, std::uint8_t v) {
    // The value serves as the opacity of black, so 128 darkens the background by about half and 0
    // leaves it alone.
    if (v != 0) image.BlendPixel(i, j, 0xFF000000u, v);
  });
}

void DrawTilesOnSample(reru::CImage32& image, const reru::CImageTile1& tiles, int x, int y) {
  ForEachSamplePixel(image, tiles, x, y, [&](int i, int j, std::uint8_t v) {
    if (v & 1) image.SetPixel(i, j, 0xFF000000u);
  });
}

bool CutSample(const reru::CImageTile32& layer, int x, int y, int width, int height, reru::CImageTile32& out) {
  // The record type is named explicitly because it appears in no parameter of Cut and cannot be
  // deduced.
  return Cut<reru::CImageTile32, reru::TDrawMode>(layer, x, y, width, height, out);
}

bool CutSample(const reru::CImageTile8& layer, int x, int y, int width, int height, reru::CImageTile8& out) {
  return Cut<reru::CImageTile8, reru::TDrawMode8>(layer, x, y, width, height, out);
}

bool CutSample(const reru::CImageTile1& layer, int x, int y, int width, int height, reru::CImageTile1& out) {
  return Cut<reru::CImageTile1, reru::TDrawMode1>(layer, x, y, width, height, out);
}
