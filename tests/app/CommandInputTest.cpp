// Presses on a page while a long command runs: the click of an impatient user made while the
// program did not answer, before the progress window showed or during its event loop, never
// becomes ink, not during the command and not once it is over. After it, the page draws again.

#include <gtest/gtest.h>

#include <functional>

#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "foundation/Progress.h"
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
  // A click and a short drag at (cx, cy) of the page, queued as the window system hands them to
  // the program: they are delivered whenever it next handles events.
  void QueueClick(double cx, double cy) {
    QWidget* box = page_->PaintBox->ClientWidget();
    auto post = [&](QEvent::Type type, QPoint at) {
      QApplication::postEvent(box, new QMouseEvent(type, QPointF(at), QPointF(box->mapToGlobal(at)), Qt::LeftButton,
                                                   type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                                                   Qt::NoModifier));
    };
    post(QEvent::MouseButtonPress, At(cx, cy));
    post(QEvent::MouseMove, At(cx + 8, cy));
    post(QEvent::MouseButtonRelease, At(cx + 8, cy));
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
    std::function<void(CommandInput&)> command;
  };
  const TWay ways[] = {
      // Cancellable: for its first second the window stays hidden and no event is handled; the
      // clicks wait in the queue until the command is over.
      {"queued before the window shows",
       [](CommandInput& t) {
         reru::BeginProgress(true);
         t.QueueClick(60, 60);
         t.now_ += 500;
         t.Report(30);
         EXPECT_FALSE(t.progress_->Visible());
         t.now_ += 300;
         t.Report(90);
         reru::EndProgress();
       }},
      // Shown: its reports hand the clicks over during the command.
      {"during the window's event loop",
       [](CommandInput& t) {
         reru::BeginProgress(true);
         t.now_ += 1500;
         t.QueueClick(60, 60);
         t.Report(40);
         EXPECT_TRUE(t.progress_->Visible());
         t.now_ += 200;
         t.Report(80);
         reru::EndProgress();
       }},
      // One that cannot be cancelled shows at once; clicks after its last report still wait.
      {"after the last report",
       [](CommandInput& t) {
         reru::BeginProgress(false);
         t.Report(50);
         t.QueueClick(60, 60);
         reru::EndProgress();
       }},
  };
  for (const TWay& way : ways) {
    SCOPED_TRACE(way.name);
    way.command(*this);
    // Whatever the event loop still holds is handled as the program would once back in it.
    Pump();
    EXPECT_FALSE(InkedAround(60, 60));
    EXPECT_EQ(Steps(), 0);
  }
  // The page was not left refusing: a click now draws, as one step.
  QueueClick(150, 120);
  Pump();
  EXPECT_TRUE(InkedAround(150, 120));
  EXPECT_EQ(Steps(), 1);
}

}  // namespace
