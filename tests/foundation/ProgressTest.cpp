#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/MessageTable.h"
#include "foundation/Progress.h"
#include "foundation/ProgressWindow.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/Keys.h"
#include "platform/MessagePump.h"

namespace {

// Records every report a progress function receives.
std::vector<reru::TProgressInfo> g_reports;
bool g_answer = true;
bool Recorder(reru::TProgressInfo info) {
  g_reports.push_back(info);
  return g_answer;
}

// A progress window without widgets: it keeps what it is told.
class FakeProgressWindow : public reru::CProgressWindowBase {
 public:
  bool IsWindowVisible() const override { return visible; }
  void ShowWindow() override {
    visible = true;
    ++shows;
  }
  void HideWindow() override { visible = false; }
  void SetCancelEnabled(bool enabled) override { cancelEnabled = enabled; }
  int BarMaximum() const override { return 100; }
  void SetBarPosition(int p) override { bar = p; }
  std::wstring StatusText() const override { return status; }
  void SetStatusText(const std::wstring& text) override {
    status = text;
    ++statusWrites;
  }
  void RefreshWindow() override { ++refreshes; }

  bool visible = false;
  int shows = 0;
  bool cancelEnabled = false;
  int bar = -1;
  std::wstring status;
  int statusWrites = 0;
  int refreshes = 0;
};

// Every test runs on its own hand-driven clock, far from the last report of any earlier test.
class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::uint32_t base = 0;
    base += 10'000'000;
    now_ = base;
    previousClock_ = plat::InstallTickSource([this] { return now_; });
    previousPump_ = plat::InstallMessagePump([this] { ++pumps_; });
    previousWindow_ = reru::InstallProgressWindow(&window_);
    g_reports.clear();
    g_answer = true;
    reru::ResetProgressStage();
    plat::ReleaseAllKeys();
    reru::SetLanguage(1);
  }
  void TearDown() override {
    reru::InstallProgressWindow(previousWindow_);
    plat::InstallMessagePump(previousPump_);
    plat::InstallTickSource(previousClock_);
    reru::ResetProgressStage();
    plat::ReleaseAllKeys();
    reru::SetLanguage(0);
  }
  void Advance(std::uint32_t ms) { now_ += ms; }

  std::uint32_t now_ = 0;
  int pumps_ = 0;
  FakeProgressWindow window_;
  plat::TickSource previousClock_;
  plat::MessagePumpImpl previousPump_;
  reru::CProgressWindowBase* previousWindow_ = nullptr;
};

TEST_F(ProgressTest, SendersThrottleAndSkipEmptyWork) {
  EXPECT_TRUE(reru::ProgressStep(nullptr, 1, 2));
  EXPECT_TRUE(reru::ProgressStep(Recorder, 1, 0));  // n = 0: nothing sent
  EXPECT_TRUE(g_reports.empty());

  Advance(100);
  g_answer = false;
  EXPECT_FALSE(reru::ProgressStep(Recorder, 1, 4));  // the function's answer comes back
  Advance(50);
  EXPECT_TRUE(reru::ProgressStep(Recorder, 2, 4));  // too soon: dropped, go on
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(g_reports[0].kind, 0);
  EXPECT_DOUBLE_EQ(g_reports[0].percent, 25.0);

  Advance(100);
  EXPECT_FALSE(reru::ProgressCount(Recorder, 3, 7));
  Advance(100);
  EXPECT_FALSE(reru::ProgressPercent(Recorder, 12.5));
  ASSERT_EQ(g_reports.size(), 3u);
  EXPECT_EQ(g_reports[1].kind, 1);
  EXPECT_EQ(g_reports[1].current, 3);
  EXPECT_EQ(g_reports[1].total, 7);
  EXPECT_DOUBLE_EQ(g_reports[2].percent, 12.5);

  // The throttle compares unsigned differences, so it survives the clock wrapping.
  now_ = 0xFFFFFFC0u;
  std::uint32_t t = 0;
  EXPECT_TRUE(reru::ProgressThrottle(t));
  EXPECT_EQ(t, 0xFFFFFFC0u);
  now_ = 0x10;
  EXPECT_FALSE(reru::ProgressThrottle(t));
  now_ = 0x40;
  EXPECT_TRUE(reru::ProgressThrottle(t));
}

TEST_F(ProgressTest, StagesMapPercentagesIntoTheirShare) {
  struct Case {
    int stage, stages, step, steps;
    double percent;
  };
  const Case cases[] = {
      {1, 3, 1, 2, 33 + 50.0 / 3},   // 49.67
      {2, 3, 2, 2, 66 + 100.0 / 3},  // 99.33
      {0, 3, 0, 2, 0.0},
      {1, 2, 1, 4, 62.5},
  };
  for (const Case& c : cases) {
    g_reports.clear();
    reru::SetProgressStage(c.stage, c.stages);
    Advance(200);
    reru::ProgressStep(Recorder, c.step, c.steps);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_NEAR(g_reports[0].percent, c.percent, 1e-9) << c.stage << "/" << c.stages;
  }
  // Counts are never staged.
  reru::SetProgressStage(1, 3);
  g_reports.clear();
  Advance(200);
  reru::ProgressCount(Recorder, 1, 2);
  ASSERT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(g_reports[0].kind, 1);
  reru::ResetProgressStage();
  Advance(200);
  reru::ProgressStep(Recorder, 1, 2);
  EXPECT_DOUBLE_EQ(g_reports.back().percent, 50.0);
}

TEST_F(ProgressTest, BeginAndEndFrameTheOperation) {
  // Non-cancelable: shown at once, Cancel disabled, wait cursor until the end.
  reru::BeginProgress(false);
  EXPECT_TRUE(window_.visible);
  EXPECT_FALSE(window_.cancelEnabled);
  EXPECT_EQ(plat::CurrentCursor(), plat::kWaitCursor);
  EXPECT_FALSE(reru::IsProgressQuiet());
  reru::EndProgress();
  EXPECT_FALSE(window_.visible);
  EXPECT_EQ(plat::CurrentCursor(), plat::kNormalCursor);

  // Ctrl held: quiet, never shown, but still the wait cursor.
  plat::SetKeyDown(plat::kVkControl, true);
  reru::BeginProgress(false);
  plat::SetKeyDown(plat::kVkControl, false);
  EXPECT_TRUE(reru::IsProgressQuiet());
  EXPECT_FALSE(window_.visible);
  EXPECT_EQ(plat::CurrentCursor(), plat::kWaitCursor);
  Advance(5000);
  reru::GetProgressCallback()(reru::TProgressInfo{});
  EXPECT_FALSE(window_.visible);
  reru::EndProgress();
  EXPECT_EQ(plat::CurrentCursor(), plat::kNormalCursor);
  EXPECT_EQ(window_.shows, 1);
}

TEST_F(ProgressTest, CancelableOperationShowsOnlyAfterOneSecondAndCanBeCancelled) {
  reru::BeginProgress(true);
  EXPECT_TRUE(window_.cancelEnabled);
  EXPECT_FALSE(window_.visible);
  reru::TProgressFunc callback = reru::GetProgressCallback();
  reru::TProgressInfo info;
  info.percent = 10.0;
  Advance(900);
  EXPECT_TRUE(callback(info));
  EXPECT_FALSE(window_.visible);
  EXPECT_EQ(window_.bar, 10);
  EXPECT_EQ(window_.statusWrites, 0);  // hidden: the text waits
  EXPECT_EQ(pumps_, 0);

  Advance(1200);  // 2.1 s since the begin
  info.percent = 42.9;
  EXPECT_TRUE(callback(info));
  EXPECT_TRUE(window_.visible);
  EXPECT_EQ(window_.bar, 42);
  EXPECT_EQ(window_.status, L"42 % (2 seconds elapsed)");
  EXPECT_EQ(pumps_, 1);
  EXPECT_TRUE(callback(info));
  EXPECT_EQ(window_.statusWrites, 1);  // the same text is not written again
  EXPECT_EQ(window_.refreshes, 2);

  reru::DisableProgressCancel();
  EXPECT_FALSE(window_.cancelEnabled);
  window_.CancelClick();
  Advance(200);
  EXPECT_FALSE(callback(info));
  EXPECT_FALSE(reru::ProgressPercent(callback, 50.0));  // the senders pass the cancel on
  reru::EndProgress();
  EXPECT_FALSE(window_.visible);

  // A short cancelable operation never shows the window.
  FakeProgressWindow fresh;
  reru::InstallProgressWindow(&fresh);
  reru::BeginProgress(true);
  Advance(999);
  EXPECT_TRUE(reru::GetProgressCallback()(info));
  reru::EndProgress();
  EXPECT_EQ(fresh.shows, 0);
  reru::InstallProgressWindow(&window_);
}

bool g_forwarded = false;
bool Forward(reru::TProgressInfo) {
  g_forwarded = true;
  return false;  // ignored by the window
}

TEST_F(ProgressTest, WindowTextsForCountsAndCounters) {
  reru::BeginProgress(false);
  window_.SetForward(Forward);
  reru::TProgressFunc callback = reru::GetProgressCallback();
  Advance(3500);

  reru::TProgressInfo count;
  count.kind = 1;
  count.current = 3;
  count.total = 8;
  EXPECT_TRUE(callback(count));
  EXPECT_EQ(window_.bar, 37);
  EXPECT_EQ(window_.status, L"3/8 (3 seconds elapsed)");
  EXPECT_TRUE(g_forwarded);

  count.current = 2;
  count.total = 0;  // taken as 1
  callback(count);
  EXPECT_EQ(window_.bar, 200);
  EXPECT_EQ(window_.status, L"2/1 (3 seconds elapsed)");

  reru::TProgressInfo counter;
  counter.kind = 2;
  counter.counter = 250;
  callback(counter);
  EXPECT_EQ(window_.bar, 50);
  EXPECT_EQ(window_.status, L"3 seconds elapsed");

  reru::SetLanguage(0);
  reru::TProgressInfo zero;  // 0 %: the bar moves and the line is emptied, not left standing
  callback(zero);
  EXPECT_EQ(window_.bar, 0);
  EXPECT_EQ(window_.status, L"");
  zero.percent = 5;
  callback(zero);
  EXPECT_EQ(window_.status, L"5 % (3 秒経過)");

  // A kind the window does not know leaves the bar and empties the line.
  reru::TProgressInfo unknown;
  unknown.kind = 7;
  unknown.percent = 80;
  EXPECT_TRUE(callback(unknown));
  EXPECT_EQ(window_.bar, 5);
  EXPECT_EQ(window_.status, L"");
  reru::EndProgress();
  window_.SetForward(nullptr);
}

// Notes what the window showed when it appeared.
class ShowNotingWindow : public FakeProgressWindow {
 public:
  void ShowWindow() override {
    FakeProgressWindow::ShowWindow();
    barAtShow = bar;
    statusAtShow = status;
  }
  int barAtShow = -1;
  std::wstring statusAtShow;
};

TEST_F(ProgressTest, AWindowThatAppearsComesWithTheReportsBarAndText) {
  // Its first paint happens as it appears: it must already hold what the report says, not the
  // text of another operation or none.
  ShowNotingWindow window;
  window.SetStatusText(L"old text");
  reru::InstallProgressWindow(&window);
  reru::BeginProgress(true);
  reru::TProgressInfo info;
  info.percent = 37.0;
  Advance(1500);
  EXPECT_TRUE(reru::GetProgressCallback()(info));
  EXPECT_EQ(window.shows, 1);
  EXPECT_EQ(window.barAtShow, 37);
  EXPECT_EQ(window.statusAtShow, L"37 % (1 seconds elapsed)");
  EXPECT_EQ(pumps_, 1);
  reru::EndProgress();
  reru::InstallProgressWindow(&window_);
}

TEST_F(ProgressTest, APulseRepeatsTheLastReportWithTheTimeAndOnlyFromTheBracketsThread) {
  // Outside a bracket a pulse tells nothing.
  EXPECT_TRUE(reru::ProgressPulse(reru::TProgressInfo{}));
  EXPECT_EQ(window_.shows, 0);
  EXPECT_EQ(pumps_, 0);

  reru::BeginProgress(false);
  const int pumpsAtBegin = pumps_;
  // Before any report: the time alone, the bar empty.
  Advance(2300);
  reru::TProgressInfo ignored;
  ignored.percent = 90.0;  // what a pulse is told does not matter
  EXPECT_TRUE(reru::ProgressPulse(ignored));
  EXPECT_EQ(window_.bar, 0);
  EXPECT_EQ(window_.status, L"2 seconds elapsed");
  EXPECT_EQ(pumps_, pumpsAtBegin + 1);

  // After a report: its bar and text, the time brought up to date.
  reru::TProgressInfo info;
  info.percent = 40.0;
  EXPECT_TRUE(reru::GetProgressCallback()(info));
  Advance(3000);
  EXPECT_TRUE(reru::ProgressPulse(ignored));
  EXPECT_EQ(window_.bar, 40);
  EXPECT_EQ(window_.status, L"40 % (5 seconds elapsed)");

  // Another thread, or a pulse from inside a report (the events it handles), tells nothing.
  const int pumps = pumps_;
  std::thread([&] { reru::ProgressPulse(ignored); }).join();
  EXPECT_EQ(pumps_, pumps);
  bool nested = false;
  plat::MessagePumpImpl outer = plat::InstallMessagePump([&] {
    ++pumps_;
    if (!nested) {
      nested = true;
      reru::ProgressPulse(ignored);
    }
  });
  Advance(1000);
  EXPECT_TRUE(reru::ProgressPulse(ignored));
  EXPECT_TRUE(nested);
  EXPECT_EQ(pumps_, pumps + 1);
  plat::InstallMessagePump(outer);

  // A cancel is not answered by a pulse but by the operation's next report.
  window_.CancelClick();
  EXPECT_TRUE(reru::ProgressPulse(ignored));
  EXPECT_FALSE(reru::GetProgressCallback()(info));
  reru::EndProgress();
  const int shows = window_.shows;
  EXPECT_TRUE(reru::ProgressPulse(ignored));
  EXPECT_EQ(window_.shows, shows);
}

// Counts the starts and ends of operations the window is told of.
class EndCountingWindow : public FakeProgressWindow {
 public:
  void OperationBegan() override { ++begins; }
  void OperationEnded() override { ++ends; }
  int begins = 0;
  int ends = 0;
};

TEST_F(ProgressTest, NestedBracketsEndOnceTheOutermostEnds) {
  EndCountingWindow window;
  reru::InstallProgressWindow(&window);
  EXPECT_FALSE(reru::IsProgressRunning());
  reru::BeginProgress(false);
  EXPECT_EQ(window.begins, 1);
  reru::BeginProgress(true);  // a part of the operation brackets itself
  EXPECT_EQ(window.begins, 1);
  EXPECT_TRUE(reru::IsProgressRunning());
  reru::EndProgress();
  EXPECT_TRUE(reru::IsProgressRunning());
  EXPECT_EQ(window.ends, 0);
  EXPECT_EQ(plat::CurrentCursor(), plat::kWaitCursor);  // the operation still runs
  reru::EndProgress();
  EXPECT_FALSE(reru::IsProgressRunning());
  EXPECT_EQ(window.ends, 1);
  EXPECT_EQ(plat::CurrentCursor(), plat::kNormalCursor);
  // An end without a begin neither counts below zero nor reports a second end of nothing.
  reru::EndProgress();
  EXPECT_FALSE(reru::IsProgressRunning());
  reru::BeginProgress(false);
  EXPECT_TRUE(reru::IsProgressRunning());
  EXPECT_EQ(window.begins, 2);
  reru::EndProgress();
  EXPECT_EQ(window.ends, 2);
  reru::InstallProgressWindow(&window_);
}

// A bracket opened inside a running operation, by a part of it or by whatever its window's events
// started, belongs to that operation: it neither restarts its clock nor offers a Cancel the
// operation did not offer, and its end neither hides the window nor leaves Cancel changed.
TEST_F(ProgressTest, ABracketOpenedInsideAnOperationKeepsItsClockCancelAndWindow) {
  struct Case {
    const char* what;
    bool outer, inner;
    bool cancelDuringInner;
  } cases[] = {
      {"a cancellable part of one that cannot be cancelled", false, true, false},
      {"a part that cannot be cancelled of a cancellable one", true, false, false},
      {"cancellable in cancellable", true, true, true},
      {"neither cancellable", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    reru::BeginProgress(c.outer);
    Advance(1500);
    reru::TProgressInfo info;
    info.percent = 10.0;
    EXPECT_TRUE(reru::GetProgressCallback()(info));
    ASSERT_TRUE(window_.visible);
    const std::uint32_t started = window_.StartTime();
    Advance(2000);
    reru::BeginProgress(c.inner);
    EXPECT_EQ(window_.StartTime(), started);
    EXPECT_EQ(window_.cancelEnabled, c.cancelDuringInner);
    EXPECT_TRUE(reru::GetProgressCallback()(info));
    EXPECT_EQ(window_.status, L"10 % (3 seconds elapsed)");
    reru::EndProgress();
    EXPECT_TRUE(window_.visible);
    EXPECT_EQ(window_.cancelEnabled, c.outer);
    EXPECT_EQ(window_.StartTime(), started);
    reru::EndProgress();
    EXPECT_FALSE(window_.visible);
  }
  // Once Cancel has been taken away from the operation, a part's end does not bring it back.
  reru::BeginProgress(true);
  Advance(1500);
  reru::TProgressInfo info;
  EXPECT_TRUE(reru::GetProgressCallback()(info));
  reru::BeginProgress(true);
  reru::DisableProgressCancel();
  reru::EndProgress();
  EXPECT_FALSE(window_.cancelEnabled);
  reru::EndProgress();
}

TEST_F(ProgressTest, WithoutAWindowTheCallbackGoesOn) {
  reru::InstallProgressWindow(nullptr);
  reru::BeginProgress(false);
  EXPECT_EQ(plat::CurrentCursor(), plat::kWaitCursor);
  EXPECT_TRUE(reru::GetProgressCallback()(reru::TProgressInfo{}));
  reru::DisableProgressCancel();
  reru::EndProgress();
  EXPECT_EQ(plat::CurrentCursor(), plat::kNormalCursor);
}

}  // namespace
