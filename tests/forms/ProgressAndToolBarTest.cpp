// The progress bar's range, tool bars whose buttons show pictures of an image list, and the
// desktop move of a window without a caption.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolButton>

#include "image/Image32.h"
#include "forms/ComCtrls.h"
#include "forms/Form.h"
#include "forms/ImgList.h"
#include "tests/forms/FormsTestApp.h"

namespace {

int Shown(const TProgressBar& bar) { return static_cast<QProgressBar*>(bar.Widget())->value(); }

// Qt would ignore a value outside the range and go on showing the previous one.
TEST(ProgressBars, PositionsAreBroughtIntoTheRange) {
  FormsApp();
  TForm form(nullptr);
  auto* bar = new TProgressBar(&form);
  bar->SetParent(&form);
  bar->SetRange(0, 100);
  const struct {
    int asked;
    int shown;
  } cases[] = {{42, 42}, {500, 100}, {100, 100}, {-7, 0}, {0, 0}, {99, 99}};
  for (const auto& c : cases) {
    bar->SetPosition(c.asked);
    EXPECT_EQ(bar->Position(), c.shown) << c.asked;
    EXPECT_EQ(Shown(*bar), c.shown) << c.asked;
  }
  // A narrower range takes the position along.
  bar->SetPosition(80);
  bar->SetRange(10, 50);
  EXPECT_EQ(bar->Position(), 50);
  EXPECT_EQ(Shown(*bar), 50);
  // A maximum below the minimum is the minimum.
  bar->SetRange(30, 20);
  EXPECT_EQ(bar->Max(), 30);
  EXPECT_EQ(bar->Position(), 30);
}

reru::CImage32 Picture(int w, int h, std::uint32_t colour) {
  reru::CImage32 p(w, h);
  p.Fill(colour);
  return p;
}

TEST(ToolBars, ButtonsInARowWithTheirListsPictures) {
  FormsApp();
  TForm form(nullptr);
  TImageList list(&form, 16, 16);
  EXPECT_EQ(list.Add(Picture(16, 16, 0xFF112233u)), 0);
  // A larger picture is cut, a smaller one filled with transparent pixels.
  EXPECT_EQ(list.Add(Picture(20, 20, 0xFF445566u)), 1);
  EXPECT_EQ(list.Add(Picture(8, 8, 0xFF778899u)), 2);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Picture(1)->Width(), 16);
  EXPECT_EQ(list.Picture(1)->GetPixel(15, 15), 0xFF445566u);
  EXPECT_EQ(list.Picture(2)->GetPixel(7, 7), 0xFF778899u);
  EXPECT_EQ(list.Picture(2)->GetPixel(8, 8), 0u);
  EXPECT_EQ(list.Picture(3), nullptr);
  EXPECT_EQ(list.Picture(-1), nullptr);

  auto* bar = new TToolBar(&form);
  bar->SetParent(&form);
  bar->SetBounds(24, 0, 71, 24);
  auto* a = new TToolButton(&form, bar);
  auto* b = new TToolButton(&form, bar);
  auto* c = new TToolButton(&form, bar);
  ASSERT_EQ(bar->ButtonCount(), 3);
  EXPECT_EQ(bar->Buttons(2), c);
  EXPECT_EQ(bar->Buttons(3), nullptr);
  EXPECT_EQ(a->BoundsRect(), (TRect{0, 0, 23, 22}));
  EXPECT_EQ(b->Left(), 23);
  EXPECT_EQ(c->Left(), 46);

  // Pictures come from the bar's list, also when the list arrives after the index.
  a->SetImageIndex(0);
  b->SetImageIndex(2);
  c->SetImageIndex(7);  // beyond the list: no picture
  auto icon = [](TToolButton* t) { return static_cast<QToolButton*>(t->Widget())->icon(); };
  EXPECT_TRUE(icon(a).isNull());
  bar->SetImages(&list);
  EXPECT_FALSE(icon(a).isNull());
  EXPECT_FALSE(icon(b).isNull());
  EXPECT_TRUE(icon(c).isNull());
  EXPECT_EQ(static_cast<QToolButton*>(a->Widget())->iconSize(), QSize(16, 16));

  // A press reaches its handler at once; a disabled button takes neither presses nor clicks.
  int presses = 0;
  int clicks = 0;
  a->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++presses; };
  a->OnClick = [&](TObject*) { ++clicks; };
  form.Show();
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(a->Widget(), &press);
  EXPECT_EQ(presses, 1);
  static_cast<QAbstractButton*>(a->Widget())->click();
  EXPECT_EQ(clicks, 1);
  a->SetEnabled(false);
  QMouseEvent again(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(a->Widget(), &again);
  a->Click();
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(clicks, 1);

  // A button that goes leaves the row.
  TObject::Free(b);
  EXPECT_EQ(bar->ButtonCount(), 2);
  EXPECT_EQ(bar->Buttons(1), c);
}

TEST(BorderlessForms, TheDesktopMovesOnlyAShownWindow) {
  FormsApp();
  TForm form(nullptr, fsStayOnTop, bsNone);
  form.SetBounds(100, 120, 96, 24);
  // Hidden there is nothing to move; offscreen the desktop offers no move and says so.
  EXPECT_FALSE(form.StartSystemMove());
  form.Show();
  EXPECT_FALSE(form.StartSystemMove());
  EXPECT_EQ(form.Left(), 100);
}

}  // namespace
