#include "forms/PicturePaint.h"

#include <QImage>
#include <QPaintEngine>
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

// The screen pixels of a paint at a scale that is not whole: which interface pixel each of them
// shows, by the rule the pointer goes by.
class ScreenPixelMap {
 public:
  ScreenPixelMap(const QPainter& painter, const QImage& view, const QRect& area) {
    const QTransform device = painter.deviceTransform();
    ratio_ = device.m11();
    startX_ = PictureStartOnScreen(static_cast<int>(std::lround(device.dx() / ratio_)), ratio_);
    startY_ = PictureStartOnScreen(static_cast<int>(std::lround(device.dy() / ratio_)), ratio_);
    // A screen pixel or two more on every side: the toolkit's clip, not the area, says which of
    // the pixels at the area's edges are painted.
    const int left = static_cast<int>(std::floor(area.left() * ratio_)) - 2;
    const int top = static_cast<int>(std::floor(area.top() * ratio_)) - 2;
    const int right = static_cast<int>(std::ceil((area.right() + 1) * ratio_)) + 2;
    const int bottom = static_cast<int>(std::ceil((area.bottom() + 1) * ratio_)) + 2;
    // On the paint device, where the picture's screen pixel 0 lies at the picture's start.
    span_ = QRect(QPoint(startX_ + left, startY_ + top), QPoint(startX_ + right - 1, startY_ + bottom - 1));
    width_ = view.width();
    height_ = view.height();
  }
  QRect Span() const { return span_; }
  // The interface column of each device column from `first` on, or -1 beyond the picture.
  void Columns(int first, int count, std::vector<int>& out) const { Sources(first - startX_, count, width_, out); }
  int Row(int y) const {
    const int s = InterfacePixelOfScreenPixel(y - startY_, ratio_);
    return s >= 0 && s < height_ ? s : -1;
  }

 private:
  void Sources(int first, int count, int size, std::vector<int>& out) const {
    out.resize(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
      const int s = InterfacePixelOfScreenPixel(first + i, ratio_);
      out[static_cast<size_t>(i)] = s >= 0 && s < size ? s : -1;
    }
  }
  double ratio_ = 1;
  int startX_ = 0;
  int startY_ = 0;
  int width_ = 0;
  int height_ = 0;
  QRect span_;
};

// Fills the device rows of `rect` (device pixels of `out`) from the picture; `dx`, `dy` is where
// device pixel (0, 0) of `out` lies on the paint device.
void FillScreenPixels(const ScreenPixelMap& map, const QImage& view, QRgb fill, QImage& out, const QRect& rect,
                      int dx, int dy) {
  std::vector<int> columns;
  map.Columns(rect.left() + dx, rect.width(), columns);
  int previous = -2;
  const QRgb* copyFrom = nullptr;
  for (int y = rect.top(); y <= rect.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(out.scanLine(y)) + rect.left();
    const int source = map.Row(y + dy);
    if (source == previous && copyFrom != nullptr) {
      std::memcpy(row, copyFrom, static_cast<size_t>(rect.width()) * sizeof(QRgb));
      continue;
    }
    previous = source;
    copyFrom = row;
    if (source < 0) {
      std::fill(row, row + rect.width(), fill);
      continue;
    }
    const auto* in = reinterpret_cast<const QRgb*>(view.constScanLine(source));
    for (int x = 0; x < rect.width(); ++x) {
      const int column = columns[static_cast<size_t>(x)];
      row[x] = column < 0 ? fill : (in[column] | 0xFF000000u);
    }
  }
}

// The toolkit paints a window into an image of screen pixels: the screen pixels are written there
// directly, within what the paint may touch. Null where the painter paints elsewhere or in
// another form of pixel.
QImage* ScreenImage(QPainter& painter) {
  QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster) return nullptr;
  QPaintDevice* device = engine->paintDevice();
  if (device == nullptr || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format format = image->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied) {
    return nullptr;
  }
  return image;
}

// At a scale that is not whole, the screen pixels of the area are filled here, one by one, by the
// rule the pointer goes by.
void PaintInScreenPixels(QPainter& painter, const QImage& view, const QRect& area, const QColor& back) {
  painter.resetTransform();
  const ScreenPixelMap map(painter, view, area);
  const QRgb fill = back.rgb();
  if (QImage* screen = ScreenImage(painter)) {
    const QRegion clip = painter.paintEngine()->systemClip();
    QRegion region = QRegion(map.Span()) & QRegion(screen->rect());
    if (!clip.isEmpty()) region &= clip;
    for (const QRect& rect : region) FillScreenPixels(map, view, fill, *screen, rect, 0, 0);
    return;
  }
  // Another device (a grab into a pixmap): the screen pixels are made apart and handed over
  // unscaled, at the picture's start.
  const QRect span = map.Span();
  thread_local QImage made;
  if (made.width() < span.width() || made.height() < span.height()) {
    made = QImage(std::max(made.width(), span.width()), std::max(made.height(), span.height()),
                  QImage::Format_RGB32);
  }
  FillScreenPixels(map, view, fill, made, QRect(0, 0, span.width(), span.height()), span.left(), span.top());
  const QTransform device = painter.deviceTransform();
  const double ratio = device.m11();
  painter.setWorldTransform(QTransform(1 / ratio, 0, 0, 1 / ratio, -device.dx() / ratio, -device.dy() / ratio));
  painter.drawImage(span.topLeft(), made, QRect(0, 0, span.width(), span.height()));
  painter.resetTransform();
}

}  // namespace

void PaintPicture(QPainter& painter, const reru::CImageViewWin32* picture, const QRect& area,
                  const QColor& back, bool smoothAtFractionalScale) {
  const QImage view = PictureImage(picture);
  const QTransform device = painter.deviceTransform();
  const bool fractional = !Whole(device.m11()) || !Whole(device.m22());
  if (fractional && smoothAtFractionalScale) {
    if (!view.isNull()) {
      // The filter reads the neighbours of the area's edge pixels too: a part repainted alone
      // then matches the whole picture painted at once. The painter's clip keeps the rest.
      const QRect source = area.adjusted(-1, -1, 1, 1) & view.rect();
      painter.save();
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(source.topLeft(), view, source);
      painter.restore();
    }
  } else if (fractional || !Whole(device.dx()) || !Whole(device.dy())) {
    PaintInScreenPixels(painter, view, area, back);
    return;
  } else if (!view.isNull()) {
    painter.drawImage(area.topLeft(), view, area);
  }
  const QRect covered(0, 0, view.width(), view.height());
  for (const QRect& r : QRegion(area).subtracted(QRegion(covered))) painter.fillRect(r, back);
}
