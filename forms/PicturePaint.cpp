#include "forms/PicturePaint.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "forms/ScreenPixels.h"
#include "image/ImageViewWin32.h"

namespace {

// Wraps the picture's own rows: B, G, R and a fourth byte per pixel, top row first.
QImage PictureImage(const reru::CImageViewWin32* picture) {
  if (picture == nullptr || picture->Pixels() == nullptr || picture->Width() <= 0 || picture->Height() <= 0) {
    return {};
  }
  return QImage(reinterpret_cast<const uchar*>(picture->Pixels()), picture->Width(), picture->Height(),
                picture->Stride(), QImage::Format_RGB32);
}

bool Whole(double v) { return v == std::floor(v); }

// The interface pixel each screen pixel from `first` on shows, or -1 beyond the picture.
std::vector<int> SourcesOf(int first, int count, double ratio, int size) {
  std::vector<int> sources(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    const int s = InterfacePixelOfScreenPixel(first + i, ratio);
    sources[static_cast<size_t>(i)] = s >= 0 && s < size ? s : -1;
  }
  return sources;
}

// At a scale that is not whole, the screen pixels of the area are filled here, one by one, by the
// rule the pointer goes by, and handed over unscaled at a whole screen pixel.
void PaintInScreenPixels(QPainter& painter, const QImage& view, const QRect& area, const QColor& back) {
  painter.resetTransform();
  const QTransform device = painter.deviceTransform();
  const double ratio = device.m11();
  const int startX = PictureStartOnScreen(static_cast<int>(std::lround(device.dx() / ratio)), ratio);
  const int startY = PictureStartOnScreen(static_cast<int>(std::lround(device.dy() / ratio)), ratio);
  // A screen pixel or two more on every side: the toolkit's clip, not the area, says which of the
  // pixels at the area's edges are painted, and those outside the clip are left as they are.
  const int left = std::max(0, static_cast<int>(std::floor(area.left() * ratio)) - 2);
  const int top = std::max(0, static_cast<int>(std::floor(area.top() * ratio)) - 2);
  const int right = static_cast<int>(std::ceil((area.right() + 1) * ratio)) + 2;
  const int bottom = static_cast<int>(std::ceil((area.bottom() + 1) * ratio)) + 2;
  if (right <= left || bottom <= top) return;
  const std::vector<int> columns = SourcesOf(left, right - left, ratio, view.width());
  const std::vector<int> rows = SourcesOf(top, bottom - top, ratio, view.height());
  QImage screen(right - left, bottom - top, QImage::Format_RGB32);
  const QRgb fill = back.rgb();
  int previous = -2;
  for (int y = 0; y < screen.height(); ++y) {
    auto* out = reinterpret_cast<QRgb*>(screen.scanLine(y));
    const int row = rows[static_cast<size_t>(y)];
    if (row == previous && y > 0) {
      std::memcpy(out, screen.constScanLine(y - 1), static_cast<size_t>(screen.width()) * sizeof(QRgb));
      continue;
    }
    previous = row;
    if (row < 0) {
      std::fill(out, out + screen.width(), fill);
      continue;
    }
    const auto* in = reinterpret_cast<const QRgb*>(view.constScanLine(row));
    for (int x = 0; x < screen.width(); ++x) {
      const int column = columns[static_cast<size_t>(x)];
      out[x] = column < 0 ? fill : in[column];
    }
  }
  // Screen pixel (x, y) of the area goes to the screen at the picture's start plus (x, y), unscaled.
  painter.setWorldTransform(QTransform(1 / ratio, 0, 0, 1 / ratio, (startX - device.dx()) / ratio,
                                       (startY - device.dy()) / ratio));
  painter.drawImage(QPointF(left, top), screen);
  painter.resetTransform();
}

}  // namespace

void PaintPicture(QPainter& painter, const reru::CImageViewWin32* picture, const QRect& area,
                  const QColor& back) {
  const QImage view = PictureImage(picture);
  const QTransform device = painter.deviceTransform();
  if (!Whole(device.m11()) || !Whole(device.m22()) || !Whole(device.dx()) || !Whole(device.dy())) {
    PaintInScreenPixels(painter, view, area, back);
    return;
  }
  if (!view.isNull()) painter.drawImage(area.topLeft(), view, area);
  const QRect covered(0, 0, view.width(), view.height());
  for (const QRect& r : QRegion(area).subtracted(QRegion(covered))) painter.fillRect(r, back);
}
