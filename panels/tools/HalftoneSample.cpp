#include "panels/tools/HalftoneSample.h"

#include <cstdint>

#include "document/MangaLayer.h"
#include "image/Image32.h"

void DrawHalftoneSample(reru::CImage32& image, const reru::CMangaLayer& layer) {
  const int width = image.Width();
  const int height = image.Height();
  if (width <= 0 || height <= 0) return;
  // The ramp runs along the diagonal: each pixel takes the grey of its projection onto it.
  const std::int64_t dx = width - 1;
  const std::int64_t dy = height - 1;
  const std::int64_t length = dx * dx + dy * dy;
  const bool screened = layer.GetHalftoneType() != 0;
  const reru::CHalftoneData& screen = layer.GetHalftone();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::int64_t along = x * dx + y * dy;
      const int grey = length > 0 ? int(255 - (255 * along + length / 2) / length) : 255;
      std::uint32_t pixel = 0xFF000000u | std::uint32_t(grey) * 0x010101u;
      if (screened) pixel = screen.IsDot(x, y, 255 - grey) ? 0xFF000000u : 0xFFFFFFFFu;
      image.SetPixelUnchecked(x, y, pixel);
    }
  }
  image.DrawHLine(0, width - 1, 0, 0xFF000000u, 128);
  if (height > 1) image.DrawHLine(0, width - 1, height - 1, 0xFF000000u, 128);
  if (height > 2) {
    image.DrawVLine(0, 1, height - 2, 0xFF000000u, 128);
    if (width > 1) image.DrawVLine(width - 1, 1, height - 2, 0xFF000000u, 128);
  }
}
