// Presses on a page while a long command runs: the click of an impatient user made while the
// program did not answer, before the progress window showed or during its event loop, never
// becomes ink, not during the command and not once it is over. After it, the page draws again.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "foundation/MangaTool.h"
#include "foundation/Progress.h"
#include "forms/Menus.h"
#include "input/state/MangaControl.h"
#include "panels/tools/ProgressWin.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "tests/app/ChildFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

class CommandInput : public ChildFixture {
 public:
  void SetUp() override {
    ChildFixture::SetUp();
    plat::InstallTickSource([this] { return now_; });
    UseRealControllerAndPen();
    progress_ = NewForm<TFormProgress>(App());
    page_ = OpenDocument(300, 200);
    reru::CMangaLayer* layer = page_->Document()->GetCurrentLayer();
    layer->GetTile32().Fill(kWhite);
    layer->Update();
    page_->Document()->TakeLayerBackup();
    page_->Redraw();
  }
  void TearDown() override {
    // A failed test must not leave the next one inside an operation.
    while (reru::IsProgressRunning()) reru::EndProgress();
    TObject::Free(progress_);
    reru::CMangaControl& control = *ShellHooks().control;
    control.GetStroke().Clear();
    control.SetBrushInfo(nullptr);
    plat::InstallTickSource(nullptr);
    plat::ReleaseAllKeys();
    ChildFixture::TearDown();
  }

  QPoint At(double cx, double cy) const {
    const reru::NPOINT s = page_->View().CanvasToScreen(cx, cy);
    return QPoint(int(s.x), int(s.y));
  }
  // A press, move or release of the button at (cx, cy) of the page, queued as the window system
  // hands it to the program: it is delivered whenever the program next handles events.
  void Post(QEvent::Type type, double cx, double cy, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* box = page_->PaintBox->ClientWidget();
    const QPoint at = At(cx, cy);
    QApplication::postEvent(box, new QMouseEvent(type, QPointF(at), QPointF(box->mapToGlobal(at)), button,
                                                 type == QEvent::MouseButtonRelease ? Qt::NoButton : button,
                                                 Qt::NoModifier));
  }
  // A click and a short drag at (cx, cy) of the page.
  void QueueClick(double cx, double cy) {
    Post(QEvent::MouseButtonPress, cx, cy);
    Post(QEvent::MouseMove, cx + 8, cy);
    Post(QEvent::MouseButtonRelease, cx + 8, cy);
  }
  void Report(double percent) {
    reru::TProgressInfo info;
    info.percent = percent;
    EXPECT_TRUE(reru::GetProgressCallback()(info));
  }
  // Ink anywhere in the 40 x 20 pixels around (cx, cy).
  bool InkedAround(int cx, int cy) const {
    const reru::CImageTile32& tile = page_->Document()->GetCurrentLayer()->GetTile32();
    for (int y = cy - 10; y < cy + 10; ++y)
      for (int x = cx - 10; x < cx + 30; ++x)
        if (tile.GetPixel(x, y) != kWhite) return true;
    return false;
  }
  int Steps() { return page_->Controller().GetUndo()->GetCount(); }

  std::uint32_t now_ = 100000;
  TFormProgress* progress_ = nullptr;
  TMDIChild* page_ = nullptr;
};

TEST_F(CommandInput, PressesMadeWhileACommandRunsDrawNothingThenThePageDrawsAgain) {
  struct TWay {
    const char* name;
    // Where its click goes: a spot of its own, so that ink of one way never passes for another's.
    double x, y;
    std::function<void(CommandInput&, double, double)> command;
  };
  const TWay ways[] = {
      // Cancellable: for its first second the window stays hidden and no event is handled; the
      // clicks wait in the queue until the command is over.
      {"queued before the window shows", 40, 40,
       [](CommandInput& t, double x, double y) {
         reru::BeginProgress(true);
         t.QueueClick(x, y);
         t.now_ += 500;
         t.Report(30);
         EXPECT_FALSE(t.progress_->Visible());
         t.now_ += 300;
         t.Report(90);
         reru::EndProgress();
       }},
      // Shown: its reports hand the clicks over during the command.
      {"during the window's event loop", 40, 100,
       [](CommandInput& t, double x, double y) {
         reru::BeginProgress(true);
         t.now_ += 1500;
         t.QueueClick(x, y);
         t.Report(40);
         EXPECT_TRUE(t.progress_->Visible());
         t.now_ += 200;
         t.Report(80);
         reru::EndProgress();
       }},
      // One that cannot be cancelled shows at once; clicks after its last report still wait.
      {"after the last report", 40, 160,
       [](CommandInput& t, double x, double y) {
         reru::BeginProgress(false);
         t.Report(50);
         t.QueueClick(x, y);
         reru::EndProgress();
       }},
  };
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.name);
    ASSERT_FALSE(InkedAround(int(way.x), int(way.y)));
    const int steps = Steps();
    way.command(*this, way.x, way.y);
    // Whatever the event loop still holds is handled as the program would once back in it.
    Pump();
    EXPECT_FALSE(InkedAround(int(way.x), int(way.y)));
    EXPECT_EQ(Steps() - steps, 0);
  }
  // The page was not left refusing: a click now draws, as one step.
  const int steps = Steps();
  QueueClick(150, 120);
  Pump();
  EXPECT_TRUE(InkedAround(150, 120));
  EXPECT_EQ(Steps() - steps, 1);
}

// The text tool's click, recorded where the object panel would open its text box.
class TTextClicks : public IChildPanels {
 public:
  void AddTextObject(int canvasX, int canvasY) override { clicks.push_back({canvasX, canvasY}); }
  std::vector<std::pair<int, int>> clicks;
};

// A press dropped while a command ran ends nothing when its release comes after the command's
// end: a right click opens no canvas menu, the text tool opens no text box. The same press and
// release at the same spot outside a command do, so the release would have something to end.
TEST_F(CommandInput, AReleaseAfterTheCommandOfAPressDroppedDuringItEndsNothing) {
  std::vector<TPopupMenu*> menus;
  SetPopupMenuScript([&](TPopupMenu* menu, int, int) -> TMenuItem* {
    menus.push_back(menu);
    return nullptr;
  });
  auto panels = std::make_unique<TTextClicks>();
  TTextClicks* texts = panels.get();
  ShellHooks().childPanels = std::move(panels);
  struct TCase {
    const char* name;
    Qt::MouseButton button;
    std::function<void()> setUp;
    // What a release ended so far.
    std::function<std::size_t()> ended;
  };
  const TCase cases[] = {
      {"right click", Qt::RightButton, [] { reru::GetMangaTool().SetBrush(); }, [&] { return menus.size(); }},
      {"text tool", Qt::LeftButton,
       [this] {
         int index = 0;
         page_->Document()->AddVectorLayer(index, false);
         ASSERT_TRUE(page_->Document()->GetCurrentLayer()->IsVector());
         reru::GetMangaTool().SetText();
       },
       [&] { return texts->clicks.size(); }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    c.setUp();
    Post(QEvent::MouseButtonPress, 100, 60, c.button);
    Post(QEvent::MouseButtonRelease, 100, 60, c.button);
    Pump();
    ASSERT_EQ(c.ended(), 1u);

    const int steps = Steps();
    reru::BeginProgress(true);
    now_ += 1500;
    Post(QEvent::MouseButtonPress, 100, 60, c.button);
    // The window's event loop hands the press over during the command, which drops it.
    Report(40);
    ASSERT_TRUE(progress_->Visible());
    reru::EndProgress();
    Post(QEvent::MouseButtonRelease, 100, 60, c.button);
    Pump();
    EXPECT_EQ(c.ended(), 1u);
    EXPECT_EQ(Steps() - steps, 0);
  }
  reru::GetMangaTool().SetBrush();
  SetPopupMenuScript(nullptr);
}

}  // namespace
