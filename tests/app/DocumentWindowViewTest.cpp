#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/ShellHooks.h"
#include "app/ViewAdapters.h"
#include "app/childwin.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "imaging/MangaSystem.h"
#include "forms/ListCtrls.h"
#include "project/NewWin.h"
#include "view/MangaView.h"
#include "view/MangaViewInfo.h"
#include "tests/app/MainFormFixture.h"
#include "tests/forms/GrabbedPixels.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

namespace {

constexpr QRgb kOutside = 0x707070;
constexpr QRgb kPaper = 0xFFFFFF;

// What the window shows, one pixel per interface pixel.
QImage Grab(TMDIChild* child) { return GrabInInterfacePixels(child->PaintBox->Widget()); }

// The bounding box of the pixels of one colour, as (left, top, right, bottom) inclusive.
QRect BoxOf(const QImage& shot, QRgb colour) {
  QRect box;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if ((shot.pixel(x, y) & 0xFFFFFF) == colour) box |= QRect(x, y, 1, 1);
  return box;
}

class DocumentWindowViewTest : public MainFormFixture {
 protected:
  // A 200 x 100 page on white paper, handed to the window.
  reru::CMangaEngine* MakeDocument() {
    auto engine = std::make_unique<reru::CMangaEngine>(nullptr, ShellHooks().system);
    engine->NewDocument(200, 100, reru::CMangaLayer::k32bpp);
    engine->SetCheckerBG(false);
    engine->BgColor() = 0xFFFFFFFFu;
    return engine.release();
  }
  // The rulers cover the window's top and left strips; these tests look at the picture alone.
  void SetUp() override {
    MainFormFixture::SetUp();
    rulers_ = ShellHooks().system->RulerShow();
    ShellHooks().system->SetRulerShow(false);
  }
  void TearDown() override {
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) TObject::Free(form_->MDIChildren(i));
    Pump();
    ShellHooks().system->SetRulerShow(rulers_);
    MainFormFixture::TearDown();
  }
  bool rulers_ = true;
};

TEST_F(DocumentWindowViewTest, ThePaintBoxShowsTheDocumentCentredAtItsZoom) {
  form_->Show();
  TMDIChild* child = form_->NewDocumentWindow(L"Untitled");
  child->SetBounds(0, 0, 520, 400);
  Pump();
  child->SetEngine(MakeDocument());
  child->View().GetViewEvent()->SetZoom(&child->Target(), 2);
  Pump();
  const QImage shot = Grab(child);
  const int w = child->PaintBox->Width();
  const int h = child->PaintBox->Height();
  ASSERT_EQ(shot.width(), w);
  ASSERT_GT(w, 400);
  ASSERT_GT(h, 200);
  EXPECT_EQ(child->View().ViewWidth(), w);
  EXPECT_EQ(child->View().ViewHeight(), h);
  const QRect page = BoxOf(shot, kPaper);
  EXPECT_EQ(page.width(), 400);
  EXPECT_EQ(page.height(), 200);
  EXPECT_NEAR(page.center().x() + 0.5, w / 2.0, 1.0);
  EXPECT_NEAR(page.center().y() + 0.5, h / 2.0, 1.0);
  int paper = 0;
  int outside = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const QRgb p = shot.pixel(x, y) & 0xFFFFFF;
      paper += p == kPaper;
      outside += p == kOutside;
    }
  EXPECT_EQ(paper, 400 * 200);
  EXPECT_EQ(outside, w * h - 400 * 200);
}

TEST_F(DocumentWindowViewTest, ResizingTheWindowResizesTheViewAndRedraws) {
  form_->Show();
  TMDIChild* child = form_->NewDocumentWindow(L"Untitled");
  child->SetBounds(0, 0, 300, 250);
  Pump();
  child->SetEngine(MakeDocument());
  child->SetBounds(0, 0, 560, 420);
  Pump();
  EXPECT_EQ(child->View().ViewWidth(), child->PaintBox->Width());
  EXPECT_EQ(child->View().ViewHeight(), child->PaintBox->Height());
  EXPECT_EQ(child->Picture().Width(), child->PaintBox->Width());
  const QImage shot = Grab(child);
  const QRect page = BoxOf(shot, kPaper);
  EXPECT_EQ(page.width(), 200);
  EXPECT_EQ(page.height(), 100);
  EXPECT_NEAR(page.center().x() + 0.5, child->PaintBox->Width() / 2.0, 1.0);

  // Without a document the window shows its empty page again.
  child->SetEngine(nullptr);
  Pump();
  EXPECT_EQ(BoxOf(Grab(child), kPaper).size(), QSize(child->PaintBox->Width(), child->PaintBox->Height()));
}

TEST_F(DocumentWindowViewTest, FileNewOpensAWindowShowingANewPage) {
  form_->Show();
  form_->FReady = true;
  // The new-image dialog at its defaults, answered with OK once it is up.
  SetNewFormSettings({});
  TFormNew* dialog = NewForm<TFormNew>(App());
  QTimer::singleShot(0, [dialog] { dialog->SetModalResult(mrOk); });
  form_->FindAction(L"ActionFileNew")->Execute();
  Pump();
  TObject::Free(dialog);
  TMDIChild* child = form_->ActiveChild();
  ASSERT_NE(child, nullptr);
  ASSERT_NE(child->Document(), nullptr);
  EXPECT_EQ(child->Document()->GetWidth(), 2000);
  EXPECT_EQ(child->Document()->GetHeight(), 2000);
  EXPECT_EQ(child->Document()->GetLayers().Count(), 1);
  // A transparent page at zoom 1 fills the window with the checkerboard.
  const QImage shot = Grab(child);
  const QRgb centre = shot.pixel(shot.width() / 2, shot.height() / 2) & 0xFFFFFF;
  EXPECT_TRUE(centre == 0xF8F8F8 || centre == 0xE8E8E8) << std::hex << centre;
  child->Close();
  Pump();
}

TEST_F(DocumentWindowViewTest, TheViewDrivesTheWindowsScrollBars) {
  form_->Show();
  TMDIChild* child = form_->NewDocumentWindow(L"Untitled");
  child->SetBounds(0, 0, 400, 300);
  Pump();
  child->SetEngine(MakeDocument());
  auto* h = new TScrollBar(child, sbHorizontal);
  auto* v = new TScrollBar(child, sbVertical);
  TScrollBarView hv(h);
  TScrollBarView vv(v);
  reru::CMangaView& view = child->View();
  view.SetScrollBars(&hv, &vv);
  view.GetInfo()->SetZoom(2);
  view.GetInfo()->SetScroll(-30, 0);
  view.SetupScrollBars();
  const int vw = view.ViewWidth();
  EXPECT_EQ(h->Min(), 0);
  EXPECT_EQ(h->Max(), 400 + 2 * vw);
  EXPECT_EQ(h->PageSize(), vw);
  EXPECT_EQ(h->Position(), vw + 200 + 30 - vw / 2);
  EXPECT_EQ(v->PageSize(), view.ViewHeight());
  // Moving a bar scrolls the view by as much.
  h->SetPosition(h->Position() + 25);
  view.ScrollFromBars();
  EXPECT_EQ(view.GetInfo()->GetScrollX(), -55.0);
  // The bars of this test go with it.
  view.SetScrollBars(nullptr, nullptr);
}

TEST_F(DocumentWindowViewTest, ADabRefreshedThroughItsRectangleAndTheAntsReachTheWindow) {
  form_->Show();
  TMDIChild* child = form_->NewDocumentWindow(L"Untitled");
  child->SetBounds(0, 0, 520, 400);
  Pump();
  child->SetEngine(MakeDocument());
  Pump();
  reru::CMangaView& view = child->View();
  reru::CMangaEngine& doc = *child->Document();
  reru::CMangaLayer* layer = doc.GetCurrentLayer();
  ASSERT_NE(layer, nullptr);
  // A 6 x 6 dab at canvas (100, 50), written into the layer and refreshed through its rectangle.
  layer->GetTile32().FillRect(97, 47, 6, 6, 0xFF0000FFu);
  layer->UpdateRect(97, 47, 6, 6);
  view.UpdateRect(97, 47, 6, 6);
  view.RedrawRegion(&child->Target(), 97, 47, 6, 6);
  Pump();
  const reru::NPOINT at = view.CanvasToScreen(100, 50);
  const QImage shot = Grab(child);
  EXPECT_EQ(shot.pixel(int(at.x), int(at.y)) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(BoxOf(shot, 0x0000FF).size(), QSize(6, 6));

  // A rectangular selection; one frame of the ant timer outlines it on the window.
  reru::CMangaSelect* select = doc.GetSelects().ActiveItem();
  ASSERT_NE(select, nullptr);
  select->GetImage().FillRect(20, 20, 30, 20, 255);
  select->GetAnts().Build(select->GetImage());
  ShellHooks().childInput->DrawAntsFrame(*child, 0, 0, 0, false, false);
  Pump();
  const QImage ants = Grab(child);
  const reru::NPOINT corner = view.CanvasToScreen(20, 20);
  int dark = 0;
  for (int i = 0; i < 30; ++i) dark += (ants.pixel(int(corner.x) + i, int(corner.y)) & 0xFFFFFF) == 0;
  EXPECT_GE(dark, 12);
  // The next presentation erases them.
  view.Present(&child->Target());
  Pump();
  EXPECT_EQ(Grab(child).pixel(int(corner.x) + 5, int(corner.y)) & 0xFFFFFF, kPaper);
}

// On a mirrored and turned view the ants follow the selection: every pixel of the outline lies on
// the edges between the screen places of the selection's corners, and each edge is drawn.
TEST_F(DocumentWindowViewTest, AntsOnAMirroredAndTurnedViewOutlineTheSelectionWhereItShows) {
  form_->Show();
  TMDIChild* child = form_->NewDocumentWindow(L"Untitled");
  child->SetBounds(0, 0, 560, 460);
  Pump();
  child->SetEngine(MakeDocument());
  Pump();
  reru::CMangaView& view = child->View();
  reru::CMangaEngine& doc = *child->Document();
  // Grey paper: both colours of the dashes show on it.
  doc.GetCurrentLayer()->GetTile32().Fill(0xFF808080u);
  doc.GetCurrentLayer()->Update();
  const double kTurn = 0.5235987755982988;  // 30 degrees
  for (const double angle : {kTurn, 2 * 3.141592653589793 - 1.2}) {
    SCOPED_TRACE(angle);
    view.GetInfo()->SetZoom(2);
    view.GetInfo()->SetMirror(true);
    view.GetInfo()->SetAngle(angle);
    view.CenterCanvas();
    child->ClearAndRedraw();
    Pump();
    ASSERT_TRUE(view.GetInfo()->IsMirrored());

    reru::CMangaSelect* select = doc.GetSelects().ActiveItem();
    ASSERT_NE(select, nullptr);
    select->GetImage().Clear();
    select->GetImage().FillRect(60, 30, 50, 30, 255);
    select->GetAnts().Build(select->GetImage());
    const QImage before = Grab(child);
    ShellHooks().childInput->DrawAntsFrame(*child, 0, 0, 0, false, false);
    Pump();
    const QImage ants = Grab(child);
    ASSERT_EQ(ants.size(), before.size());

    const reru::NPOINT corners[4] = {view.CanvasToScreen(60, 30), view.CanvasToScreen(110, 30),
                                     view.CanvasToScreen(110, 60), view.CanvasToScreen(60, 60)};
    // The distance of a pixel's centre from the edge between corners i and i + 1.
    auto distance = [&](int i, double px, double py) {
      const reru::NPOINT a = corners[i], b = corners[(i + 1) % 4];
      const double dx = b.x - a.x, dy = b.y - a.y;
      const double t = std::clamp(((px - a.x) * dx + (py - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      return std::hypot(a.x + t * dx - px, a.y + t * dy - py);
    };
    std::vector<QPoint> outline;
    int astray = 0;
    for (int y = 0; y < ants.height(); ++y)
      for (int x = 0; x < ants.width(); ++x) {
        if (ants.pixel(x, y) == before.pixel(x, y)) continue;
        outline.emplace_back(x, y);
        double nearest = 1e9;
        for (int i = 0; i < 4; ++i) nearest = std::min(nearest, distance(i, x + 0.5, y + 0.5));
        astray += nearest > 2.0 ? 1 : 0;
      }
    EXPECT_EQ(astray, 0) << "of " << outline.size() << " outline pixels";
    // Each edge is drawn along its length: the dashes leave no stretch of it bare.
    for (int i = 0; i < 4; ++i) {
      const reru::NPOINT a = corners[i], b = corners[(i + 1) % 4];
      for (double t = 0.05; t < 1.0; t += 0.1) {
        const double px = a.x + t * (b.x - a.x), py = a.y + t * (b.y - a.y);
        const bool near = std::any_of(outline.begin(), outline.end(), [&](const QPoint& p) {
          return std::hypot(p.x() + 0.5 - px, p.y() + 0.5 - py) <= 4.0;
        });
        EXPECT_TRUE(near) << "edge " << i << " at " << t;
      }
    }
    view.Present(&child->Target());
    Pump();
  }
}

}  // namespace
