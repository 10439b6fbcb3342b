// A click on a picture lands on the interface pixel shown under the pointer, on a desktop of any
// scale. Runs at scales 1 and 2 with the other window tests, and at 1.25 and 1.5 on its own.

#include <gtest/gtest.h>

#include <QBackingStore>
#include <QImage>
#include <QTest>
#include <QPixmap>
#include <QWidget>
#include <cmath>
#include <vector>

#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ScreenPixels.h"
#include "image/ImageViewWin32.h"
#include "tests/forms/FormsTestApp.h"
#include "tests/forms/WindowClicks.h"

namespace {

// Every interface pixel shows on one screen pixel or more, next to each other and in order, and
// on as many as the scale gives it, give or take one: none is skipped or shown twice apart.
TEST(ScreenPixels, EachInterfacePixelCoversARunOfScreenPixelsAsWideAsTheScale) {
  for (const double ratio : {1.0, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
    std::vector<int> runs;
    int previous = InterfacePixelOfScreenPixel(0, ratio);
    ASSERT_EQ(previous, 0) << ratio;
    runs.push_back(1);
    for (int k = 1; k < 400; ++k) {
      const int shown = InterfacePixelOfScreenPixel(k, ratio);
      ASSERT_TRUE(shown == previous || shown == previous + 1) << ratio << " at " << k;
      if (shown == previous) {
        ++runs.back();
      } else {
        runs.push_back(1);
      }
      previous = shown;
    }
    runs.pop_back();  // cut off at the end
    for (size_t i = 0; i < runs.size(); ++i) {
      ASSERT_GE(runs[i], std::floor(ratio)) << ratio << ", pixel " << i;
      ASSERT_LE(runs[i], std::ceil(ratio)) << ratio << ", pixel " << i;
    }
  }
}

// A widget whose place times the scale falls between two screen pixels starts its picture on the
// nearer one, the later one half-way.
TEST(ScreenPixels, APictureStartsOnTheScreenPixelNearestItsPlace) {
  struct Case {
    int offset;
    double ratio;
    int start;
  };
  for (const Case& c : {Case{0, 1.5, 0}, Case{37, 1.0, 37}, Case{37, 2.0, 74}, Case{37, 1.5, 56},
                        Case{36, 1.5, 54}, Case{3, 1.25, 4}, Case{2, 1.25, 3}, Case{1, 1.25, 1}}) {
    EXPECT_EQ(PictureStartOnScreen(c.offset, c.ratio), c.start) << c.offset << " at " << c.ratio;
  }
}

// Each pixel of the picture has a colour of its own that names it.
std::uint32_t ColourOf(int x, int y) {
  return 0xFF000000u | static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y) << 8 | 0x5Au;
}

// The window as the screen shows it, screen pixel by screen pixel: a grab of the whole window
// paints the paint box at its place in the window, as the screen does.
TEST(ScreenPixels, AClickOnAnyScreenPixelLandsOnThePicturePixelShownThere) {
  FormsApp();
  TForm form(nullptr);
  form.SetBounds(0, 0, 160, 120);
  auto* box = new TPaintBox(&form);
  box->SetParent(&form);
  // Odd places: at a scale of 1.5 or 1.25 the box begins between two screen pixels.
  box->SetBounds(37, 23, 61, 43);
  reru::CImageViewWin32 picture(61, 43);
  for (int y = 0; y < 43; ++y) {
    for (int x = 0; x < 61; ++x) picture.SetPixel(x, y, ColourOf(x, y));
  }
  box->SetPicture(&picture);
  int clickedX = -1;
  int clickedY = -1;
  box->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    clickedX = x;
    clickedY = y;
  };
  form.Show();
  QWidget* client = box->ClientWidget();
  QWidget* window = client->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
  // What the window's paint left for the screen, and the same window painted into a grab: the box
  // writes the screen's pixels itself and makes a grab's apart, by the same rule.
  QBackingStore* store = window->backingStore();
  ASSERT_NE(store, nullptr);
  QPaintDevice* painted = store->paintDevice();
  ASSERT_TRUE(painted != nullptr && painted->devType() == QInternal::Image);
  const QImage shot = static_cast<QImage*>(painted)->convertToFormat(QImage::Format_RGB32);
  const QImage grab = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shot.size(), grab.size());
  EXPECT_EQ(shot, grab);
  const double ratio = grab.devicePixelRatio();
  EXPECT_EQ(ratio, client->devicePixelRatioF());
  const QPoint offset = client->mapTo(window, QPoint(0, 0));

  // Every screen pixel of a band across the box and one down it, and a diagonal through it.
  std::vector<QPoint> screen;
  const int left = static_cast<int>(std::ceil(offset.x() * ratio)) + 1;
  const int top = static_cast<int>(std::ceil(offset.y() * ratio)) + 1;
  const int right = static_cast<int>(std::floor((offset.x() + 61) * ratio)) - 1;
  const int bottom = static_cast<int>(std::floor((offset.y() + 43) * ratio)) - 1;
  for (int x = left; x < right; ++x) screen.emplace_back(x, top + 3);
  for (int y = top; y < bottom; ++y) screen.emplace_back(left + 5, y);
  for (int d = 0; left + d < right && top + d < bottom; ++d) screen.emplace_back(left + d, top + d);
  int checked = 0;
  for (const QPoint& s : screen) {
    const QRgb shown = shot.pixel(s);
    const int shownX = qRed(shown);
    const int shownY = qGreen(shown);
    ASSERT_EQ(qBlue(shown), 0x5A) << "no picture pixel at screen pixel " << s.x() << "," << s.y();
    // A click there as the desktop reports it: the screen pixel over the scale, in the window.
    ClickInWindow(window, QPointF(s.x() / ratio, s.y() / ratio));
    ASSERT_EQ(clickedX, shownX) << "screen pixel " << s.x() << "," << s.y() << " at a scale of " << ratio;
    ASSERT_EQ(clickedY, shownY) << "screen pixel " << s.x() << "," << s.y() << " at a scale of " << ratio;
    ++checked;
  }
  EXPECT_GT(checked, 100);
  box->SetPicture(nullptr);
}

}  // namespace

namespace {

// A cursor picture grown for a scaled desktop keeps its hot spot where the user aims: on the
// screen pixel under the middle of the grown hot pixel, which shows that hot pixel. A hot spot at
// the grown pixel's top-left corner would be off by one screen pixel at 150 %.
TEST(ScreenPixels, AGrownCursorsHotSpotIsTheMiddleOfItsGrownHotPixel) {
  for (const double ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
    for (int hot = 0; hot < 32; ++hot) {
      const int spot = GrownHotSpot(hot, ratio);
      const double middle = (hot + 0.5) * ratio;
      EXPECT_LE(spot, middle) << hot << " at " << ratio;
      EXPECT_GT(spot + 1, middle) << hot << " at " << ratio;
      EXPECT_EQ(InterfacePixelOfScreenPixel(spot, ratio), hot) << hot << " at " << ratio;
    }
  }
}

}  // namespace
