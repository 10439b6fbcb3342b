#include "forms/PicturePaint.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <cmath>

#include "image/ImageViewWin32.h"

void PaintPicture(QPainter& painter, const reru::CImageViewWin32* picture, const QRect& area,
                  const QColor& back, bool smoothAtFractionalScale) {
  int pw = 0;
  int ph = 0;
  if (picture != nullptr && picture->Pixels() != nullptr && picture->Width() > 0 && picture->Height() > 0) {
    pw = picture->Width();
    ph = picture->Height();
    // Wraps the picture's own rows: B, G, R and a fourth byte per pixel, top row first.
    const QImage view(reinterpret_cast<const uchar*>(picture->Pixels()), pw, ph, picture->Stride(),
                      QImage::Format_RGB32);
    const qreal ratio = painter.device() != nullptr ? painter.device()->devicePixelRatioF() : 1.0;
    if (smoothAtFractionalScale && ratio != std::floor(ratio)) {
      // The filter reads the neighbours of the area's edge pixels too: a part repainted alone
      // then matches the whole picture painted at once. The painter's clip keeps the rest.
      const QRect source = area.adjusted(-1, -1, 1, 1) & QRect(0, 0, pw, ph);
      painter.save();
      painter.setRenderHint(QPainter::SmoothPixmapTransform);
      painter.drawImage(source.topLeft(), view, source);
      painter.restore();
    } else {
      painter.drawImage(area.topLeft(), view, area);
    }
  }
  const QRect covered(0, 0, pw, ph);
  for (const QRect& r : QRegion(area).subtracted(QRegion(covered))) painter.fillRect(r, back);
}
