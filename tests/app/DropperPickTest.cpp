// A click in the document window means the page pixel drawn under the pointer, whatever the
// desktop's scale and the zoom: the window's own picture read back from the screen against what
// each click picks, fills or selects. Runs at scales 1 and 2 with the other window tests, and at 1.25 and 1.5
// on its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "foundation/MangaTool.h"
#include "input/state/MangaControl.h"
#include "view/MangaViewInfo.h"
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

// Zoomed out, the picture is drawn from reduced copies of the page and scaled on; turned or
// mirrored, it is walked backwards through the turn. A press on a screen pixel that shows one
// block of a page of blocks unmixed picks that block's colour, at every edge between two blocks
// along a row of the screen through the page.
TEST_F(DropperPickTest, APressPicksThePagePixelShownZoomedOutTurnedOrMirrored) {
  constexpr double kPi = 3.14159265358979323846;
  constexpr int kW = 192;
  constexpr int kH = 144;
  // Blocks of uneven sizes, so that their edges fall on every phase of the reduced pixels, a few
  // screen pixels wide at 25 %.
  const auto edges = [](int size) {
    std::vector<int> out{0};
    const int widths[] = {5, 9, 6, 11, 7, 13, 8, 10};
    for (int i = 0; out.back() < size; ++i) out.push_back(std::min(size, out.back() + widths[i % 8] * 2 + i % 3));
    return out;
  };
  const std::vector<int> xs = edges(kW), ys = edges(kH);
  const auto block = [](const std::vector<int>& e, int v) {
    return static_cast<int>(std::upper_bound(e.begin(), e.end(), v) - e.begin()) - 1;
  };
  TMDIChild* child = OpenDocument(kW, kH);
  reru::CMangaLayer* layer = child->Document()->GetCurrentLayer();
  std::set<std::uint32_t> colours;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const std::uint32_t colour = 0x000040u | std::uint32_t(block(xs, x) * 16 + 8) << 16 |
                                   std::uint32_t(block(ys, y) * 16 + 8) << 8;
      layer->GetTile32().SetPixel(x, y, 0xFF000000u | colour);
      colours.insert(colour);
    }
  }
  layer->Update();
  child->Document()->TakeLayerBackup();
  QWidget* box = child->PaintBox->ClientWidget();
  QWidget* window = box->window();
  reru::CMangaControl& control = *ShellHooks().control;
  reru::CMangaViewInfo& info = *child->View().GetInfo();
  for (const double zoom : {0.25, 0.3325, 0.5, 0.665}) {
    for (const double degrees : {0.0, 30.0, 90.0}) {
      for (const bool mirrored : {false, true}) {
        info.SetAngle(degrees * kPi / 180);
        info.SetMirror(mirrored);
        form_->SetZoom(zoom);
        child->Redraw();
        Pump();
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const double ratio = shot.devicePixelRatio();
        const QPoint offset = box->mapTo(window, QPoint(0, 0));
        // A row of screen pixels across the page's middle, as wide as the page is shown.
        const reru::NPOINT middle = child->View().CanvasToScreen(kW / 2.0, kH / 2.0 + 0.5);
        const int y = static_cast<int>(std::floor((offset.y() + middle.y) * ratio));
        const int centre = static_cast<int>(std::floor((offset.x() + middle.x) * ratio));
        const int reach = static_cast<int>(std::ceil(kH / 2.0 * zoom * ratio)) - 2;
        int edges = 0;
        for (int x = centre - reach; x <= centre + reach; ++x) {
          const std::uint32_t shown = shot.pixel(x, y) & 0xFFFFFFu;
          const bool edge = (shot.pixel(x - 1, y) & 0xFFFFFFu) != shown || (shot.pixel(x + 1, y) & 0xFFFFFFu) != shown;
          if (!edge || colours.count(shown) == 0) continue;
          ++edges;
          control.SetForeColor(0xFF808080u);
          ClickInWindow(window, QPointF(x / ratio, y / ratio));
          ASSERT_EQ(control.GetForeColor() & 0xFFFFFFu, shown)
              << "screen pixel " << x - centre << " from the middle, zoom " << zoom << ", turned " << degrees
              << (mirrored ? ", mirrored" : "") << ", scale " << ratio;
        }
        EXPECT_GE(edges, 4) << "zoom " << zoom << ", turned " << degrees << (mirrored ? ", mirrored" : "");
      }
    }
  }
  info.SetAngle(0);
  info.SetMirror(false);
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
