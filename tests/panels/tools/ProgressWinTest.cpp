// The progress window as long operations drive it through the progress calls, on a hand-driven
// clock: its layout, what its bar and status line show, Cancel, and what it keeps from happening
// while it handles pending events in the middle of an operation.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "document/MangaEngine.h"
#include "foundation/MessageTable.h"
#include "foundation/Progress.h"
#include "foundation/TextConvert.h"
#include "i18n/messages/MessageTables.h"
#include "panels/tools/ProgressWin.h"
#include "platform/Clock.h"
#include "platform/Keys.h"
#include "platform/MessagePump.h"
#include "tests/forms/FormsTestApp.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

class ProgressWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    static std::uint32_t base = 0;
    base += 50'000'000;
    now_ = base;
    clock_ = plat::InstallTickSource([this] { return now_; });
    // A wait takes its time on the test's clock.
    sleeper_ = plat::InstallSleeper([this](std::uint32_t ms) { now_ += ms; });
    // The pump is counted and still handles the toolkit's events: a window that appears waits
    // for the desktop to show it, which it learns of through them. While heldPumps_ is above 0,
    // a pump lets none of them through, as a desktop that takes a while to show the window.
    pump_ = plat::InstallMessagePump([this] {
      ++pumps_;
      if (inPump_) inPump_();
      if (heldPumps_ > 0) {
        --heldPumps_;
        return;
      }
      pumping_ = true;
      if (pump_) pump_();
      pumping_ = false;
    });
    plat::ReleaseAllKeys();
    progress_ = NewForm<TFormProgress>(FormsApp());
  }
  void TearDown() override {
    TObject::Free(progress_);
    plat::InstallMessagePump(pump_);
    plat::InstallSleeper(sleeper_);
    plat::InstallTickSource(clock_);
    Pump();
    reru::SetLanguage(language_);
  }
  reru::TProgressInfo Percent(double p) {
    reru::TProgressInfo info;
    info.kind = 0;
    info.percent = p;
    return info;
  }

  TFormProgress* progress_ = nullptr;
  std::uint32_t now_ = 0;
  int pumps_ = 0;
  int heldPumps_ = 0;
  bool pumping_ = false;  // the toolkit's events are being handled
  std::function<void()> inPump_;
  plat::TickSource clock_;
  plat::Sleeper sleeper_;
  plat::MessagePumpImpl pump_;
  int language_ = 0;
};

TEST_F(ProgressWindow, LayoutAndInstallation) {
  EXPECT_FALSE(progress_->Visible());
  progress_->ShowWindow();
  Pump();
  EXPECT_EQ(progress_->ClientWidth(), 319);
  EXPECT_EQ(progress_->ClientHeight(), 56);
  progress_->HideWindow();
  EXPECT_EQ(progress_->BorderStyle(), bsDialog);
  EXPECT_EQ(progress_->FormStyle(), fsStayOnTop);
  EXPECT_EQ(progress_->Position, poScreenCenter);
  EXPECT_EQ(progress_->Caption(), L"Processing...");
  EXPECT_EQ(progress_->ProgressBar->BoundsRect(), (TRect{8, 12, 217, 29}));
  EXPECT_EQ(progress_->ProgressBar->Min(), 0);
  EXPECT_EQ(progress_->ProgressBar->Max(), 100);
  EXPECT_EQ(progress_->BitBtnCancel->BoundsRect(), (TRect{228, 8, 313, 33}));
  EXPECT_EQ(progress_->BitBtnCancel->Caption(), L"Cancel");
  EXPECT_TRUE(progress_->StatusBar->SimplePanel);
  EXPECT_FALSE(progress_->Visible());
  // The long operations report here from now on, and no longer once the window is gone.
  EXPECT_EQ(reru::GetProgressWindow(), progress_);
  TObject::Free(progress_);
  progress_ = nullptr;
  EXPECT_EQ(reru::GetProgressWindow(), nullptr);
  progress_ = NewForm<TFormProgress>(FormsApp());
}

TEST_F(ProgressWindow, BarAndStatusLineAsTheOperationReports) {
  reru::BeginProgress(true);
  reru::TProgressFunc callback = reru::GetProgressCallback();
  EXPECT_TRUE(progress_->BitBtnCancel->Enabled());
  now_ += 12'500;
  EXPECT_TRUE(callback(Percent(42.7)));
  EXPECT_TRUE(progress_->Visible());
  EXPECT_EQ(progress_->ProgressBar->Position(), 42);
  EXPECT_EQ(progress_->StatusBar->SimpleText(), L"42 % (12 seconds elapsed)");
  // Once as it appears (until the desktop shows it, for its first paint), once for the report.
  EXPECT_TRUE(progress_->OnScreen());
  EXPECT_EQ(pumps_, 2);

  // Five units of none: the text says 5/1, the bar is asked for 500 % and shows a full bar.
  reru::TProgressInfo count;
  count.kind = 1;
  count.current = 5;
  count.total = 0;
  EXPECT_TRUE(callback(count));
  EXPECT_EQ(progress_->StatusBar->SimpleText().rfind(L"5/1 (", 0), 0u);
  EXPECT_EQ(progress_->ProgressBar->Position(), 100);

  // Back at 0 %: the bar is empty and so is the status line.
  EXPECT_TRUE(callback(Percent(0.0)));
  EXPECT_EQ(progress_->ProgressBar->Position(), 0);
  EXPECT_EQ(progress_->StatusBar->SimpleText(), L"");

  // Cancel: every later report answers false and changes nothing.
  EXPECT_TRUE(callback(Percent(30.0)));
  progress_->BitBtnCancel->Click();
  now_ += 3000;
  EXPECT_FALSE(callback(Percent(80.0)));
  EXPECT_EQ(progress_->ProgressBar->Position(), 30);
  EXPECT_EQ(progress_->StatusBar->SimpleText(), L"30 % (12 seconds elapsed)");
  reru::EndProgress();
  EXPECT_FALSE(progress_->Visible());

  // The next operation starts uncancelled.
  reru::BeginProgress(false);
  EXPECT_FALSE(progress_->BitBtnCancel->Enabled());
  EXPECT_TRUE(progress_->Visible());
  EXPECT_TRUE(reru::GetProgressCallback()(Percent(10.0)));
  reru::EndProgress();
}

TEST_F(ProgressWindow, NoSecondEditStartsWhileTheWindowHandlesEvents) {
  bool busyInside = false;
  inPump_ = [&] { busyInside = reru::CMangaEngine::IsBusy(); };
  reru::BeginProgress(false);
  EXPECT_TRUE(reru::GetProgressCallback()(Percent(20.0)));
  EXPECT_TRUE(busyInside);
  EXPECT_FALSE(progress_->Pumping());
  // The flag is the operation's own again afterwards: clear for a plain operation, still set for
  // an edit command that holds it.
  EXPECT_FALSE(reru::CMangaEngine::IsBusy());
  reru::CMangaEngine::SetBusy(true);
  busyInside = false;
  EXPECT_TRUE(reru::GetProgressCallback()(Percent(40.0)));
  EXPECT_TRUE(busyInside);
  EXPECT_TRUE(reru::CMangaEngine::IsBusy());
  reru::CMangaEngine::SetBusy(false);
  reru::EndProgress();
}

// Counts the paints a widget gets outside the toolkit's event handling, that is, those the window
// asks for itself.
class OwnPaints : public QObject {
 public:
  OwnPaints(QWidget* widget, const bool& pumping) : widget_(widget), pumping_(pumping) {
    widget_->installEventFilter(this);
  }
  ~OwnPaints() override { widget_->removeEventFilter(this); }
  int count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint && !pumping_) ++count;
    return false;
  }

 private:
  QWidget* widget_;
  const bool& pumping_;
};

// The desktop shows a new window some events after Show. The window handles them until it is on
// the screen, and then paints itself (bar and status line) within the same report, however many
// pumps that took; a desktop that never shows it is given up on after 300 ms.
TEST_F(ProgressWindow, AnAppearingWindowWaitsUntilItIsOnTheScreenThenPaints) {
  for (int held : {1, 3, 40}) {
    heldPumps_ = held;
    pumps_ = 0;
    const std::uint32_t start = now_;
    OwnPaints paints(progress_->ProgressBar->Widget(), pumping_);
    progress_->ShowWindow();
    EXPECT_TRUE(progress_->OnScreen()) << held;
    // The held pumps, and the one that let the desktop's events through.
    EXPECT_EQ(pumps_, held + 1);
    EXPECT_LT(now_ - start, 300u) << held;
    EXPECT_GE(paints.count, 1) << held;
    progress_->HideWindow();
    Pump();
  }

  // Never shown: the window waits its 300 ms and goes on.
  constexpr int kNever = 100000;
  heldPumps_ = kNever;
  pumps_ = 0;
  const std::uint32_t start = now_;
  progress_->ShowWindow();
  const bool gaveUp = heldPumps_ > 0;
  heldPumps_ = 0;
  ASSERT_TRUE(gaveUp) << "still waiting after " << kNever << " pumps";
  EXPECT_FALSE(progress_->OnScreen());
  EXPECT_GE(now_ - start, 300u);
  EXPECT_LE(now_ - start, 310u);
  EXPECT_GT(pumps_, 1);
}

// A clock that stands still (a test's, with a sleeper that takes no time) must not keep the wait
// for the first paint going for ever: it is bounded by its rounds as well.
TEST_F(ProgressWindow, TheWaitForTheFirstPaintEndsAlsoWhenTheClockStandsStill) {
  int sleeps = 0;
  plat::InstallSleeper([&](std::uint32_t) { ++sleeps; });
  // Far more pumps than the wait may take; a wait without a bound ends only when they run out.
  constexpr int kMany = 20000;
  heldPumps_ = kMany;
  pumps_ = 0;
  const std::uint32_t start = now_;
  progress_->ShowWindow();
  const bool gaveUp = heldPumps_ > 0;
  heldPumps_ = 0;
  ASSERT_TRUE(gaveUp) << "still waiting after " << kMany << " pumps";
  EXPECT_EQ(now_, start);
  EXPECT_FALSE(progress_->OnScreen());
  EXPECT_EQ(pumps_, sleeps + 1);
  EXPECT_GE(sleeps, 100);
  EXPECT_LE(sleeps, 1000);
  progress_->HideWindow();
  plat::InstallSleeper([this](std::uint32_t ms) { now_ += ms; });
}

}  // namespace

namespace {

// What the window says from a Cancel on, with the seconds elapsed after it, is read whole on its
// narrow status line in every language, for the print and for the exports (a line wider than the
// window would end in "…" where the clock stands).
TEST_F(ProgressWindow, TheCancelNoticesAreReadWholeWithTheirClock) {
  progress_->ShowWindow();
  Pump();
  const int room = progress_->StatusBar->Width() - 2 * TStatusBar::kTextMargin;
  for (int language = 0; language < 3; ++language) {
    reru::SetLanguage(language);
    for (int row : {8, 9}) {
      SCOPED_TRACE(std::to_string(language) + " row " + std::to_string(row));
      progress_->Reset();
      now_ += 99'000;
      progress_->SetCancelNotice(ProjectMessageText(row));
      progress_->CancelClick();
      const std::wstring shown = progress_->StatusText();
      EXPECT_EQ(shown.rfind(ProjectMessageText(row), 0), 0u) << reru::WideToUtf8(shown);
      EXPECT_NE(shown.find(L"99"), std::wstring::npos) << reru::WideToUtf8(shown);
      EXPECT_LE(progress_->StatusBar->TextWidth(shown), room) << reru::WideToUtf8(shown);
    }
  }
}

}  // namespace
