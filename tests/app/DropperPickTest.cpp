// A click in the document window means the page pixel drawn under the pointer, whatever the
// desktop's scale and the zoom: the window's own picture read back from the screen against what
// each click picks, fills or selects. Runs at scales 1 and 2 with the other window tests, and at 1.25 and 1.5
// on its own.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "foundation/MangaTool.h"
#include "input/state/MangaControl.h"
#include "tests/app/ChildFixture.h"
#include "tests/forms/WindowClicks.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace {

// Neighbours differ from one another each way, so a pick one pixel off shows.
constexpr std::uint32_t kQuad[2][2] = {{0xFF0000u, 0x0000FFu}, {0x00FF00u, 0xFFFF00u}};

class DropperPickTest : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    UseRealControllerAndPen();
    reru::GetMangaTool().SetSpoit();
  }
  void TearDown() override {
    reru::GetMangaTool().SetBrush();
    ShellHooks().control->SetForeColor(0xFF000000u);
    ChildFixture::TearDown();
  }

  TMDIChild* QuadPage() {
    TMDIChild* child = OpenDocument(64, 48);
    reru::CMangaLayer* layer = child->Document()->GetCurrentLayer();
    for (int y = 0; y < 48; ++y) {
      for (int x = 0; x < 64; ++x) layer->GetTile32().SetPixel(x, y, 0xFF000000u | kQuad[y % 2][x % 2]);
    }
    layer->Update();
    child->Document()->TakeLayerBackup();
    child->Redraw();
    return child;
  }
};

TEST_F(DropperPickTest, APressPicksThePagePixelShownUnderThePointerAtEveryZoom) {
  TMDIChild* child = QuadPage();
  QWidget* box = child->PaintBox->ClientWidget();
  reru::CMangaControl& control = *ShellHooks().control;
  for (const double zoom : {1.0, 4.0, 2.0}) {
    form_->SetZoom(zoom);
    Pump();
    QWidget* window = box->window();
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double ratio = shot.devicePixelRatio();
    const QPoint offset = box->mapTo(window, QPoint(0, 0));
    // A diagonal of screen pixels over page pixels 20 to 22 each way: every screen pixel of
    // two page pixels and some of their neighbours.
    const reru::NPOINT page = child->View().CanvasToScreen(20, 20);
    const int firstX = static_cast<int>(std::floor((offset.x() + page.x) * ratio)) - 2;
    const int firstY = static_cast<int>(std::floor((offset.y() + page.y) * ratio)) - 2;
    const int count = static_cast<int>(std::ceil(2 * zoom * ratio)) + 4;
    int changes = 0;
    std::uint32_t last = 0;
    for (int k = 0; k < count; ++k) {
      const QPoint screen(firstX + k, firstY + k);
      const std::uint32_t shown = shot.pixel(screen) & 0xFFFFFFu;
      control.SetForeColor(0xFF808080u);
      ClickInWindow(window, QPointF(screen.x() / ratio, screen.y() / ratio));
      ASSERT_EQ(control.GetForeColor() & 0xFFFFFFu, shown)
          << "screen pixel " << k << " of the diagonal, zoom " << zoom << ", scale " << ratio;
      if (k > 0 && shown != last) ++changes;
      last = shown;
    }
    // The diagonal crossed from page pixel to page pixel.
    EXPECT_GE(changes, 2) << "zoom " << zoom;
  }
}

// The bucket and the wand start from the page pixel shown under the pointer: clicks on each screen
// pixel across the edge between a red and a blue half fill or select the half the screen shows
// there.
TEST_F(DropperPickTest, TheBucketAndTheWandStartAtThePagePixelShownUnderThePointer) {
  TMDIChild* child = OpenDocument(64, 48);
  reru::CMangaEngine& page = *child->Document();
  reru::CMangaLayer* layer = page.GetCurrentLayer();
  QWidget* box = child->PaintBox->ClientWidget();
  QWidget* window = box->window();
  reru::CMangaControl& control = *ShellHooks().control;
  // Each click on the page as it was: a selection left by the wand would hold the next fill and
  // turn the next wand click into a move of it.
  const auto halves = [&] {
    if (reru::CMangaSelect* selection = page.GetSelects().ActiveItem()) selection->Clear();
    layer->GetTile32().FillRect(0, 0, 32, 48, 0xFFFF0000u);
    layer->GetTile32().FillRect(32, 0, 32, 48, 0xFF0000FFu);
    layer->Update();
    page.TakeLayerBackup();
    child->Redraw();
    Pump();
  };
  for (const double zoom : {1.0, 4.0}) {
    form_->SetZoom(zoom);
    halves();
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const double ratio = shot.devicePixelRatio();
    const QPoint offset = box->mapTo(window, QPoint(0, 0));
    const reru::NPOINT edge = child->View().CanvasToScreen(32, 20);
    const int firstX = static_cast<int>(std::floor((offset.x() + edge.x) * ratio)) - 3;
    const int y = static_cast<int>(std::floor((offset.y() + edge.y) * ratio)) + 1;
    const int count = static_cast<int>(std::ceil(zoom * ratio)) + 6;
    for (int k = 0; k < count; ++k) {
      const QPointF at((firstX + k) / ratio, y / ratio);
      const bool red = (shot.pixel(firstX + k, y) & 0xFFFFFFu) == 0xFF0000u;
      const int shownSide = red ? 10 : 50;
      const int otherSide = red ? 50 : 10;

      reru::GetMangaTool().SetBucket();
      control.SetForeColor(0xFF00FF00u);
      halves();
      ClickInWindow(window, at);
      EXPECT_EQ(layer->GetTile32().GetPixel(shownSide, 20), 0xFF00FF00u)
          << "bucket, screen pixel " << k << ", zoom " << zoom << ", scale " << ratio;
      EXPECT_NE(layer->GetTile32().GetPixel(otherSide, 20), 0xFF00FF00u)
          << "bucket, screen pixel " << k << ", zoom " << zoom << ", scale " << ratio;

      reru::GetMangaTool().SetSelectMagic();
      halves();
      ClickInWindow(window, at);
      const reru::CMangaSelect* selection = page.GetSelects().ActiveItem();
      ASSERT_NE(selection, nullptr);
      EXPECT_NE(selection->GetImage().GetPixel(shownSide, 20), 0)
          << "wand, screen pixel " << k << ", zoom " << zoom << ", scale " << ratio;
      EXPECT_EQ(selection->GetImage().GetPixel(otherSide, 20), 0)
          << "wand, screen pixel " << k << ", zoom " << zoom << ", scale " << ratio;
    }
  }
}

}  // namespace
