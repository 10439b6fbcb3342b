#pragma once
// What a widget shows, read in interface pixels. On a desktop scaled above 100 % a grab holds
// devicePixelRatio() device pixels per interface pixel each way, and a picture shown at that scale
// covers them whole: at a scale of 2 each of its pixels is 2 x 2 device pixels of one colour, at
// 150 % one or two each way, as ScreenPixels.h lays them out.

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

#include "forms/ScreenPixels.h"

// Stands for an interface pixel whose device pixels are not all one colour; no 0xRRGGBB equals it.
inline constexpr QRgb kMixedColours = 0xFF000000u;

// The colour (0xRRGGBB) of interface pixel (x, y) of a grab, or kMixedColours.
// The screen pixels [first, end) that show interface pixel `i` (ScreenPixels.h).
inline std::pair<int, int> ScreenPixelsOf(int i, double ratio) {
  int first = std::max(0, static_cast<int>(std::floor(i * ratio)) - 1);
  while (InterfacePixelOfScreenPixel(first, ratio) < i) ++first;
  int end = first;
  while (InterfacePixelOfScreenPixel(end, ratio) == i) ++end;
  return {first, end};
}

inline QRgb ColourAt(const QImage& shot, int x, int y) {
  const qreal ratio = shot.devicePixelRatio();
  const auto [left, right] = ScreenPixelsOf(x, ratio);
  const auto [top, bottom] = ScreenPixelsOf(y, ratio);
  const QRgb colour = shot.pixel(left, top) & 0xFFFFFF;
  for (int dy = top; dy < bottom; ++dy) {
    for (int dx = left; dx < right; ++dx) {
      if ((shot.pixel(dx, dy) & 0xFFFFFF) != colour) return kMixedColours;
    }
  }
  return colour;
}

// The size of a grab in interface pixels.
inline QSize InterfaceSize(const QImage& shot) { return shot.deviceIndependentSize().toSize(); }

// A grab of the widget as 32-bit RGB, in device pixels (its devicePixelRatio kept).
inline QImage GrabOf(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What a widget that shows a picture (a paint box) shows, one pixel per interface pixel. Fails the
// test at an interface pixel that is not one colour: the picture was not shown whole at the scale.
inline QImage GrabInInterfacePixels(QWidget* widget) {
  const QImage shot = GrabOf(widget);
  const QSize size = InterfaceSize(shot);
  QImage out(size, QImage::Format_RGB32);
  bool reported = false;
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const QRgb colour = ColourAt(shot, x, y);
      if (colour == kMixedColours && !reported) {
        ADD_FAILURE() << "interface pixel " << x << "," << y << " is not one colour at a device pixel ratio of "
                      << shot.devicePixelRatio();
        reported = true;
      }
      out.setPixel(x, y, 0xFF000000u | (colour & 0xFFFFFF));
    }
  }
  return out;
}
