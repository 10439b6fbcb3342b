#include <gtest/gtest.h>

#include <QBackingStore>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <functional>
#include <memory>
#include <vector>
#include <QWidget>

#include "image/ImageViewWin32.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "tests/forms/FormsTestApp.h"
#include "tests/forms/GrabbedPixels.h"

namespace {

TEST(PaintBox, ShowsThePixelsOfItsPictureAndItsColourBeyond) {
  FormsApp();
  TForm form(nullptr);
  form.SetBounds(0, 0, 100, 80);
  auto* box = new TPaintBox(&form);
  box->SetParent(&form);
  box->SetBounds(0, 0, 12, 9);
  box->SetColor(0x00FF00);  // green, as 0x00BBGGRR
  reru::CImageViewWin32 picture(8, 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      picture.SetPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x * 30) << 16 |
                                 static_cast<std::uint32_t>(y * 40) << 8 | 0x11u);
    }
  }
  box->SetPicture(&picture);
  form.Show();

  // Each picture pixel covers an interface pixel whole, however many device pixels that is.
  QImage shot = GrabOf(box->Widget());
  EXPECT_EQ(shot.devicePixelRatio(), box->Widget()->devicePixelRatioF());
  ASSERT_EQ(InterfaceSize(shot), QSize(12, 9));
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      ASSERT_EQ(ColourAt(shot, x, y), (picture.GetPixel(x, y) & 0xFFFFFF)) << x << "," << y;
    }
  }
  EXPECT_EQ(ColourAt(shot, 10, 2), 0x00FF00u);
  EXPECT_EQ(ColourAt(shot, 3, 8), 0x00FF00u);

  // Drawing into the picture and presenting shows the new pixels: nothing was copied away.
  picture.SetPixel(2, 3, 0xFF123456u);
  box->Present();
  shot = GrabOf(box->Widget());
  EXPECT_EQ(ColourAt(shot, 2, 3), 0x123456u);

  // A picture that lost its pixels shows only the colour.
  picture.Free();
  shot = GrabOf(box->Widget());
  EXPECT_EQ(ColourAt(shot, 0, 0), 0x00FF00u);
}

TEST(PaintBox, OnPaintRunsBeforeTheCopySoAHandlerCanDraw) {
  FormsApp();
  TForm form(nullptr);
  auto* box = new TPaintBox(&form);
  box->SetParent(&form);
  box->SetBounds(0, 0, 4, 4);
  reru::CImageViewWin32 picture(4, 4);
  picture.Fill(0xFF000000u);
  box->SetPicture(&picture);
  int paints = 0;
  box->OnPaint = [&](TObject*) {
    ++paints;
    picture.SetPixel(1, 1, 0xFFABCDEFu);
  };
  form.Show();
  const QImage shot = GrabOf(box->Widget());
  EXPECT_GE(paints, 1);
  EXPECT_EQ(ColourAt(shot, 1, 1), 0xABCDEFu);
  EXPECT_EQ(ColourAt(shot, 0, 0), 0u);
}

// A document-like window: its paint box fills it, and each resize makes the picture the new
// size, fills it and presents it, as a canvas window does.
struct ResizingChild {
  explicit ResizingChild(TForm* frame) {
    form = NewForm<TForm>(frame, fsMDIChild);
    box = new TPaintBox(form);
    box->SetParent(form);
    box->SetAlign(alClient);
    box->SetPicture(&picture);
    box->OnResize = [this](TObject*) {
      if (box->Width() <= 0 || box->Height() <= 0) return;
      picture.Resize(box->Width(), box->Height());
      picture.Fill(0xFF3080C0u);
      box->Present();
    };
  }
  TForm* form;
  TPaintBox* box;
  reru::CImageViewWin32 picture{0, 0};
};

// What reached the screen (not a fresh rendering) at a point of the box, in its coordinates: the
// frame's back buffer, which the desktop shows. (The offscreen platform's own grab of a window
// takes its size in interface pixels from a buffer in device pixels, and on a scaled desktop
// returns only a corner of it.)
QRgb OnScreen(TForm* frame, TPaintBox* box, int x, int y) {
  QPaintDevice* buffer = frame->Window()->backingStore()->paintDevice();
  if (buffer == nullptr || buffer->devType() != QInternal::Image) {
    ADD_FAILURE() << "the window's back buffer is no image";
    return kMixedColours;
  }
  const QPoint p = box->Widget()->mapTo(frame->Window(), QPoint(x, y));
  return ColourAt(*static_cast<const QImage*>(buffer), p.x(), p.y());
}

TEST(PaintBox, APictureRedrawnOnEachResizeReachesTheScreenAtOnce) {
  FormsApp();
  TForm* frame = NewForm<TForm>(Application, fsMDIForm);
  frame->SetBounds(0, 0, 900, 700);
  frame->Show();
  ResizingChild a(frame);
  Pump();
  auto* sub = qobject_cast<QMdiSubWindow*>(a.form->Window()->parentWidget());
  ASSERT_NE(sub, nullptr);
  ASSERT_EQ(sub->mdiArea(), frame->MdiArea());
  struct Step {
    const char* what;
    std::function<void()> act;
  };
  const Step steps[] = {
      {"grow", [&] { sub->resize(400, 300); }},
      {"grow again", [&] { sub->resize(520, 410); }},
      {"shrink", [&] { sub->resize(300, 250); }},
      {"maximise", [&] { a.form->SetWindowState(wsMaximized); }},
      {"restore", [&] { a.form->SetWindowState(wsNormal); }},
      {"tile", [&] { frame->Tile(); }},
      {"cascade", [&] { frame->Cascade(); }},
  };
  for (const Step& step : steps) {
    step.act();
    Pump(50);
    const int w = a.box->Width();
    const int h = a.box->Height();
    ASSERT_GT(w, 10) << step.what;
    EXPECT_EQ(a.picture.Width(), w) << step.what;
    // The far corner and edges show the picture, not what lay behind the old size.
    EXPECT_EQ(OnScreen(frame, a.box, w - 2, h - 2), 0x3080C0u) << step.what;
    EXPECT_EQ(OnScreen(frame, a.box, w - 2, h / 2), 0x3080C0u) << step.what;
    EXPECT_EQ(OnScreen(frame, a.box, w / 2, h - 2), 0x3080C0u) << step.what;
  }
  TObject::Free(frame);
  Pump();
}

TEST(MdiFrame, CascadeKeepsEachWindowsSizeAndPlacesThemInsideTheWorkspace) {
  FormsApp();
  TForm* frame = NewForm<TForm>(Application, fsMDIForm);
  frame->SetBounds(0, 0, 900, 700);
  frame->Show();
  std::vector<std::unique_ptr<ResizingChild>> children;
  const QSize sizes[] = {{400, 300}, {350, 280}, {500, 420}, {300, 200}};
  for (const QSize& size : sizes) {
    children.push_back(std::make_unique<ResizingChild>(frame));
    Pump();
    children.back()->form->SetBounds(200, 150, size.width(), size.height());
  }
  children[1]->form->SetWindowState(wsMaximized);
  Pump();
  frame->Cascade();
  Pump(50);
  const TRect area = frame->MDIClientArea();
  const int step = frame->MDICascadeStep();
  for (std::size_t i = 0; i < children.size(); ++i) {
    TForm* f = children[i]->form;
    EXPECT_EQ(f->WindowState(), wsNormal) << i;
    EXPECT_EQ(f->Width(), sizes[i].width()) << i;
    EXPECT_EQ(f->Height(), sizes[i].height()) << i;
    EXPECT_EQ(f->Left(), f->Top()) << i;
    EXPECT_EQ(f->Left() % step, 0) << i;
    EXPECT_LT(f->Left(), area.Width() / 2) << i;
    EXPECT_LT(f->Top(), area.Height() / 2) << i;
  }
  // Each later window steps further down and right.
  EXPECT_LT(children[0]->form->Left(), children[1]->form->Left());
  TObject::Free(frame);
  Pump();
}

TEST(MdiFrame, WindowsBeyondTheWorkspaceBringScrollBars) {
  FormsApp();
  TForm* frame = NewForm<TForm>(Application, fsMDIForm);
  frame->SetBounds(0, 0, 600, 500);
  frame->Show();
  ResizingChild a(frame);
  Pump();
  QMdiArea* mdi = frame->MdiArea();
  EXPECT_FALSE(mdi->horizontalScrollBar()->isVisible());
  a.form->SetBounds(400, 350, 400, 300);
  Pump(50);
  EXPECT_TRUE(mdi->horizontalScrollBar()->isVisible());
  EXPECT_TRUE(mdi->verticalScrollBar()->isVisible());
  TObject::Free(frame);
  Pump();
}

}  // namespace

// A window whose own paint presents its paint boxes (tool windows draw their icons so). A box
// repainted from inside that paint would be painted within it, into the window's back buffer,
// which on a scaled desktop that inner paint replaces under the outer one: the box waits for
// the next paint instead, and then shows its picture.
TEST(PaintBox, APresentFromInsideAWindowsPaintWaitsForTheNextPaint) {
  FormsApp();
  TForm form(nullptr);
  form.SetBounds(0, 0, 120, 90);
  auto* box = new TPaintBox(&form);
  box->SetParent(&form);
  box->SetBounds(10, 10, 16, 16);
  reru::CImageViewWin32 picture(16, 16);
  picture.Fill(0xFF204060u);
  box->SetPicture(&picture);
  bool formPainting = false;
  int formPaints = 0;
  int boxPaints = 0;
  int boxPaintsWithinTheForms = 0;
  form.OnPaint = [&](TObject*) {
    formPainting = true;
    ++formPaints;
    EXPECT_TRUE(TControl::PaintInProgress());
    picture.Fill(0xFF204060u);
    box->Present();
    formPainting = false;
  };
  box->OnPaint = [&](TObject*) {
    ++boxPaints;
    if (formPainting) ++boxPaintsWithinTheForms;
  };
  form.Show();
  Pump(50);
  form.Invalidate();
  Pump(50);
  EXPECT_GE(formPaints, 1);
  EXPECT_GE(boxPaints, 1);
  EXPECT_EQ(boxPaintsWithinTheForms, 0);
  EXPECT_FALSE(TControl::PaintInProgress());
  const QImage shot = GrabOf(box->Widget());
  EXPECT_EQ(ColourAt(shot, 8, 8), 0x204060u);
}
