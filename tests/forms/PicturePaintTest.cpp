// The copy of a program-drawn picture to a screen scaled by 100 %, 125 %, 150 % or 200 %.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "forms/PicturePaint.h"
#include "forms/ScreenPixels.h"
#include "image/ImageViewWin32.h"
#include "tests/forms/FormsTestApp.h"

namespace {

constexpr int kWidth = 30;
constexpr int kHeight = 4;

// White, with a black column at x = 1, 4, 7, ...: a stroke of text one pixel wide at every
// phase of the scale.
reru::CImageViewWin32 Columns() {
  reru::CImageViewWin32 picture(kWidth, kHeight);
  picture.Fill(0xFFFFFFFFu);
  for (int x = 1; x < kWidth; x += 3) {
    for (int y = 0; y < kHeight; ++y) picture.SetPixel(x, y, 0xFF000000u);
  }
  return picture;
}

// The screen pixels the part `area` of the picture is copied to, at `ratio` screen pixels per
// interface pixel, over a screen filled with mid grey.
QImage Screen(const reru::CImageViewWin32& picture, double ratio, bool smooth, QRect area = {0, 0, kWidth, kHeight}) {
  QImage screen(int(std::ceil(kWidth * ratio)), int(std::ceil(kHeight * ratio)), QImage::Format_RGB32);
  screen.fill(QColor(128, 128, 128));
  screen.setDevicePixelRatio(ratio);
  QPainter painter(&screen);
  PaintPicture(painter, &picture, area, QColor(0, 255, 0), smooth);
  return screen;
}

// How much black each column of the picture leaves on one screen row: the darkness of the
// screen pixels from the middle of the white before it to the middle of the white after it.
std::vector<double> InkPerColumn(const QImage& screen, double ratio) {
  std::vector<double> ink;
  for (int x = 1; x + 2 < kWidth; x += 3) {
    double sum = 0;
    for (int sx = int(std::floor((x - 1) * ratio)); sx < int(std::floor((x + 2) * ratio)); ++sx)
      sum += (255 - qRed(screen.pixel(sx, 1))) / 255.0;
    ink.push_back(sum);
  }
  return ink;
}

TEST(PicturePaint, SmoothedAtFractionalScalesOnlyWhereAsked) {
  FormsApp();
  const reru::CImageViewWin32 picture = Columns();
  for (double ratio : {1.25, 1.5}) {
    SCOPED_TRACE(testing::Message() << "scale " << ratio);
    // Repeated pixels: every screen pixel that shows the picture is a picture pixel's colour (a
    // canvas shows the colour the dropper takes), but the columns come out one or two screen
    // pixels wide. A screen pixel at the far edge that the picture only half covers shows what
    // lies beyond it, as a click there lands beyond it.
    const QImage sharp = Screen(picture, ratio, false);
    bool onlyPictureColours = true;
    for (int y = 0; InterfacePixelOfScreenPixel(y, ratio) < kHeight; ++y) {
      for (int x = 0; InterfacePixelOfScreenPixel(x, ratio) < kWidth; ++x) {
        const QRgb c = sharp.pixel(x, y) & 0xFFFFFF;
        onlyPictureColours = onlyPictureColours && (c == 0 || c == 0xFFFFFF);
      }
    }
    EXPECT_TRUE(onlyPictureColours);
    const std::vector<double> uneven = InkPerColumn(sharp, ratio);
    EXPECT_GE(*std::max_element(uneven.begin(), uneven.end()), 2 * *std::min_element(uneven.begin(), uneven.end()));

    // Smoothed: every column as heavy as the others, the scale's worth of ink each.
    const std::vector<double> even = InkPerColumn(Screen(picture, ratio, true), ratio);
    for (double ink : even) {
      EXPECT_NEAR(ink, ratio, 0.15);
    }
  }
  // Whole scales repeat pixels either way: crisp.
  for (double ratio : {1.0, 2.0}) {
    SCOPED_TRACE(testing::Message() << "scale " << ratio);
    EXPECT_EQ(Screen(picture, ratio, true), Screen(picture, ratio, false));
    EXPECT_EQ(Screen(picture, ratio, true).pixel(int(4 * ratio), 0) & 0xFFFFFF, 0u);
  }
}

// A window repaints the part that changed: smoothed, that part shows the same screen pixels as
// the whole picture painted at once, right to its edges (no seam where the filter would have
// stopped at the part's border).
TEST(PicturePaint, APartRepaintedSmoothedMatchesTheWholePicture) {
  FormsApp();
  reru::CImageViewWin32 picture = Columns();
  for (int x = 0; x < kWidth; ++x) picture.SetPixel(x, 2, 0xFF000000u | uint32_t(x * 8) << 8);
  const double ratio = 1.25;
  const QRect area(5, 0, 7, kHeight);  // its left edge beside the black column at 4, which the filter still sees
  const QImage whole = Screen(picture, ratio, true);
  const QImage part = Screen(picture, ratio, true, area);
  for (int y = 0; y < whole.height(); ++y) {
    for (int x = 0; x < whole.width(); ++x) {
      const double cx = (x + 0.5) / ratio;
      if (cx < area.left() || cx >= area.left() + area.width()) continue;
      ASSERT_EQ(part.pixel(x, y), whole.pixel(x, y)) << x << "," << y;
    }
  }
}

}  // namespace
