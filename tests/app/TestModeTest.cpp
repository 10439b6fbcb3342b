// The program's test mode, which the end-to-end checks drive it by: its clock paced by the work of
// long operations, an operation held at a report of its progress window until the check lets it
// go, and the mark that tells a check its input has been handled.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/TestClock.h"
#include "app/TestLog.h"
#include "foundation/Progress.h"
#include "foundation/WorkDeadline.h"
#include "panels/tools/ProgressWin.h"
#include "platform/Clock.h"
#include "platform/MessagePump.h"
#include "tests/foundation/ProgressReports.h"
#include "tests/foundation/TempFolder.h"
#include "tests/app/MainFormFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

namespace {

std::vector<std::string> LogLines(const tvtest::TempFolder& folder) {
  std::ifstream in(folder.P("test.log"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

int g_told = 0;
bool Told(reru::TProgressInfo) {
  ++g_told;
  return true;
}

// Each test on a clock of its own that stands still unless something moves it: a machine that
// takes no time at all.
class TestClockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::uint32_t base = 0;
    base += 10'000'000;
    now_ = base;
    tvtest::ForgetEarlierProgressReports(now_);
    previousClock_ = plat::InstallTickSource([this] { return now_; });
    previousWindow_ = reru::InstallProgressWindow(nullptr);
    g_told = 0;
  }
  void TearDown() override {
    PaceByWork(0);
    reru::InstallProgressWindow(previousWindow_);
    plat::InstallTickSource(previousClock_);
  }

  std::uint32_t now_ = 0;
  plat::TickSource previousClock_;
  reru::CProgressWindowBase* previousWindow_ = nullptr;
};

TEST_F(TestClockTest, TheOperationsReportsMoveTheClockByTheStep) {
  const std::uint32_t start = plat::TickMs();
  ShiftTestClock(500);
  EXPECT_EQ(plat::TickMs() - start, 500u);

  PaceByWork(100);
  reru::BeginProgress(true);
  for (int i = 1; i <= 5; ++i) reru::ProgressPercent(Told, 10.0 * i);
  reru::ProgressTick();
  reru::EndProgress();
  // None held back, though no time passed.
  EXPECT_EQ(g_told, 5);
  EXPECT_EQ(plat::TickMs() - start, 1100u);
  // Outside an operation the clock stays.
  reru::ProgressPercent(Told, 60.0);
  EXPECT_EQ(plat::TickMs() - start, 1100u);

  // Unpaced, the reports of an operation on this clock leave it where it is, and all but the
  // first are held back.
  PaceByWork(0);
  EXPECT_EQ(reru::InstallProgressPacer(nullptr), nullptr);
  now_ += 1000;
  g_told = 0;
  reru::BeginProgress(true);
  for (int i = 1; i <= 5; ++i) reru::ProgressPercent(Told, 10.0 * i);
  reru::EndProgress();
  EXPECT_EQ(g_told, 1);
  EXPECT_EQ(plat::TickMs() - start, 2100u);
}

TEST_F(TestClockTest, APacedPieceOfWorkEndsAfterTenLooksAtItsDeadline) {
  PaceByWork(100);
  const reru::CWorkDeadline deadline;
  int looks = 1;
  while (!deadline.Passed() && looks < 1000) ++looks;
  EXPECT_EQ(looks, 10);
  PaceByWork(0);
  EXPECT_EQ(reru::InstallDeadlineClock(nullptr), nullptr);
}

class KeyCounter : public QWidget {
 public:
  int presses = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++presses; }
};

void SendKey(QWidget& widget, int key, bool pressed = true) {
  if (pressed) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
  }
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(&widget, &release);
}

// A progress window whose reports are logged as the checks read them, with a hold while the file
// "hold" in the test's folder exists, and the tests' mark. The window's pumps are counted and
// handle the application's events; the one numbered markAt_ sends the mark, the one numbered
// releaseAt_ removes the file.
class TestLogHoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ::setenv("TOVRIN_TEST_LOG", folder_.P("test.log").c_str(), 1);
    ::setenv("TOVRIN_TEST_HOLD_PROGRESS", folder_.P("hold").c_str(), 1);
    progress_ = NewForm<TFormProgress>(App());
    LogProgressWindowReports();
    mark_ = InstallInputMark();
    widget_ = std::make_unique<KeyCounter>();
    previousPump_ = plat::InstallMessagePump([this] {
      ++pumps_;
      if (pumps_ == markAt_) SendKey(*widget_, Qt::Key_Launch9);
      QCoreApplication::processEvents();
      if (pumps_ == releaseAt_) std::filesystem::remove(folder_.P("hold"));
    });
    previousSleeper_ = plat::InstallSleeper([](std::uint32_t) {});
  }
  void TearDown() override {
    ::unsetenv("TOVRIN_TEST_HOLD_PROGRESS_AT");
    ::unsetenv("TOVRIN_TEST_HOLD_PROGRESS");
    ::unsetenv("TOVRIN_TEST_LOG");
    plat::InstallSleeper(previousSleeper_);
    plat::InstallMessagePump(previousPump_);
    widget_.reset();
    delete mark_;
    TObject::Free(progress_);
  }
  void Report(double percent) {
    reru::TProgressInfo info;
    info.percent = percent;
    EXPECT_TRUE(reru::GetProgressCallback()(info));
  }
  int Held() const {
    int held = 0;
    for (const std::string& line : LogLines(folder_)) held += line == "progress held";
    return held;
  }

  tvtest::TempFolder folder_;
  TFormProgress* progress_ = nullptr;
  QObject* mark_ = nullptr;
  std::unique_ptr<KeyCounter> widget_;
  int pumps_ = 0;
  int markAt_ = -1;
  int releaseAt_ = -1;
  plat::MessagePumpImpl previousPump_;
  plat::Sleeper previousSleeper_;
};

TEST_F(TestLogHoldTest, AReportAtItsPercentageHoldsTheOperationWhileTheFileExists) {
  ::setenv("TOVRIN_TEST_HOLD_PROGRESS_AT", "40", 1);
  // Shown at once: it cannot be cancelled.
  reru::BeginProgress(false);
  ASSERT_TRUE(progress_->Visible());
  Report(20.0);
  std::ofstream(folder_.P("hold")) << "";
  Report(30.0);
  EXPECT_EQ(Held(), 0);
  releaseAt_ = pumps_ + 4;
  // A mark while it holds: the operation has done all it will until the test lets it go.
  markAt_ = pumps_ + 2;
  Report(50.0);
  // Events were handled while it held, until the one that took the file away; not one more.
  EXPECT_EQ(Held(), 1);
  EXPECT_EQ(pumps_, releaseAt_);
  Report(60.0);
  EXPECT_EQ(Held(), 1);
  reru::EndProgress();
  const std::vector<std::string> lines = LogLines(folder_);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1].rfind("progress 30 ", 0), 0u);
  EXPECT_EQ(lines[2].rfind("progress 50 ", 0), 0u);
  EXPECT_EQ(lines[3], "progress held");
  EXPECT_EQ(lines[4], "synced 1");
  EXPECT_EQ(lines[5].rfind("progress 60 ", 0), 0u);
  EXPECT_EQ(widget_->presses, 0);
}

TEST(TestLogMarkTest, TheMarkReachesNoWidgetAndIsLoggedOnceTheInputBeforeItIsHandled) {
  App();
  tvtest::TempFolder folder;
  ::setenv("TOVRIN_TEST_LOG", folder.P("test.log").c_str(), 1);
  QObject* mark = InstallInputMark();
  const reru::CProgressWindowBase* previousWindow = reru::InstallProgressWindow(nullptr);
  KeyCounter widget;
  SendKey(widget, Qt::Key_A);
  SendKey(widget, Qt::Key_Launch9);
  EXPECT_EQ(widget.presses, 1);
  // Not yet: a modal loop ended by the input before the mark would hand the mark on before the
  // code that opened the window has gone on.
  EXPECT_TRUE(LogLines(folder).empty());
  Pump();
  EXPECT_EQ(LogLines(folder), std::vector<std::string>{"synced 1"});
  // A press the toolkit's shortcut handling took leaves its release, which counts.
  SendKey(widget, Qt::Key_Launch9, false);
  Pump();
  EXPECT_EQ(LogLines(folder), (std::vector<std::string>{"synced 1", "synced 2"}));
  // An operation the input started is part of its handling: its window hands the mark over while
  // it runs, and the mark waits for its end.
  reru::BeginProgress(true);
  SendKey(widget, Qt::Key_Launch9);
  Pump(100);
  EXPECT_EQ(LogLines(folder).size(), 2u);
  reru::EndProgress();
  EXPECT_TRUE(QTest::qWaitFor([&folder] { return LogLines(folder).size() == 3; }, 10000));
  EXPECT_EQ(LogLines(folder), (std::vector<std::string>{"synced 1", "synced 2", "synced 3"}));
  EXPECT_EQ(widget.presses, 1);
  reru::InstallProgressWindow(const_cast<reru::CProgressWindowBase*>(previousWindow));
  delete mark;
  ::unsetenv("TOVRIN_TEST_LOG");
}

}  // namespace
