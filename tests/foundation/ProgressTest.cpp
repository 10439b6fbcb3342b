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

// An operation that cannot be cancelled shows the window before its first report: it shows the
// time, not the bar and the line the operation before left standing.
TEST_F(ProgressTest, AWindowShownAtTheStartShowsTheTimeNotTheLastOperations) {
  reru::BeginProgress(false);
  Advance(2500);
  reru::TProgressInfo info;
  info.percent = 77.0;
  EXPECT_TRUE(reru::GetProgressCallback()(info));
  EXPECT_EQ(window_.status, L"77 % (2 seconds elapsed)");
  reru::EndProgress();
  Advance(1000);
  reru::BeginProgress(false);
  EXPECT_TRUE(window_.visible);
  EXPECT_EQ(window_.bar, 0);
  EXPECT_EQ(window_.status, L"0 seconds elapsed");
  reru::EndProgress();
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

// The files of an export are written on threads of their own, and their parts report as they
// would on the UI thread. Those reports reach nothing, and they must not hold back the
// operation's own either: through those the window paints, counts and hears a Cancel.
TEST_F(ProgressTest, ReportsFromAnotherThreadNeitherGoThroughNorHoldBackTheOperations) {
  reru::BeginProgress(true);
  Advance(1500);
  EXPECT_TRUE(reru::ProgressPercent(Recorder, 10.0));
  EXPECT_EQ(g_reports.size(), 1u);
  Advance(110);
  std::thread([] {
    EXPECT_TRUE(reru::ProgressPercent(Recorder, 20.0));
    EXPECT_TRUE(reru::ProgressStep(Recorder, 1, 2));
    EXPECT_TRUE(reru::ProgressCount(Recorder, 1, 2));
  }).join();
  EXPECT_EQ(g_reports.size(), 1u);
  // 170 ms after the operation's last report, 60 ms after the other thread's.
  Advance(60);
  EXPECT_TRUE(reru::ProgressPercent(Recorder, 30.0));
  reru::EndProgress();
  ASSERT_EQ(g_reports.size(), 2u);
  EXPECT_DOUBLE_EQ(g_reports[1].percent, 30.0);
  // Without an operation there is no window to keep: any thread's reports go through.
  Advance(200);
  std::thread([] { EXPECT_TRUE(reru::ProgressPercent(Recorder, 40.0)); }).join();
  EXPECT_EQ(g_reports.size(), 3u);
}

// The pulses of an operation's parts take the throttle's turns as much as its own reports, and
// only its own reports hear a cancel: from the click on, a report held back by the clock answers
// false too, so that the operation stops at its next report, not at the next the clock lets
// through. Before the click, and in an operation whose window was not cancelled, it goes on.
TEST_F(ProgressTest, AfterCancelAReportHeldBackAnswersFalse) {
  reru::BeginProgress(true);
  Advance(1500);
  EXPECT_TRUE(reru::ProgressPercent(reru::GetProgressCallback(), 10.0));
  EXPECT_TRUE(window_.visible);
  Advance(50);
  EXPECT_TRUE(reru::ProgressPercent(Recorder, 11.0));
  EXPECT_FALSE(reru::IsProgressCancelled());
  window_.CancelClick();
  EXPECT_TRUE(reru::IsProgressCancelled());
  Advance(10);
  EXPECT_FALSE(reru::ProgressPercent(Recorder, 12.0));
  EXPECT_FALSE(reru::ProgressStep(Recorder, 1, 2));
  EXPECT_FALSE(reru::ProgressCount(Recorder, 1, 2));
  EXPECT_TRUE(reru::ProgressPercent(nullptr, 12.0));
  EXPECT_TRUE(g_reports.empty());
  // Another thread's reports are not the operation's.
  std::thread([] {
    EXPECT_FALSE(reru::IsProgressCancelled());
    EXPECT_TRUE(reru::ProgressPercent(Recorder, 13.0));
  }).join();
  reru::EndProgress();
  EXPECT_FALSE(reru::IsProgressCancelled());
  // The next operation starts without the cancel.
  reru::BeginProgress(true);
  Advance(10);
  EXPECT_TRUE(reru::ProgressPercent(Recorder, 14.0));
  reru::EndProgress();
}

// Parts of an operation that cannot tell how far they are pulse the window between its reports;
// a part that pulses often must not keep the operation's own reports from it (they carry its
// percentage and hear a cancel). A pulse waits 100 ms after any report or pulse; a report only
// after the last report.
TEST_F(ProgressTest, PulsesNeverTakeTheTurnOfAReport) {
  reru::BeginProgress(false);
  EXPECT_TRUE(reru::ProgressPercent(Recorder, 10.0));
  Advance(100);
  reru::ProgressTick();  // goes through: 100 ms after the report
  const int pumps = pumps_;
  EXPECT_EQ(pumps, 1);
  Advance(20);
  EXPECT_TRUE(reru::ProgressPercent(Recorder, 20.0));  // 120 ms after the last report
  Advance(40);
  reru::ProgressTick();  // 40 ms after the report: held back
  EXPECT_TRUE(reru::ProgressStep(&reru::ProgressPulse, 1, 2));  // a runner's pulse: held back too
  EXPECT_EQ(pumps_, pumps);
  Advance(70);
  EXPECT_TRUE(reru::ProgressStep(&reru::ProgressPulse, 1, 2));  // 110 ms after the report
  EXPECT_EQ(pumps_, pumps + 1);
  Advance(30);
  EXPECT_TRUE(reru::ProgressCount(Recorder, 3, 4));  // 140 ms after the last report
  reru::EndProgress();
  ASSERT_EQ(g_reports.size(), 3u);
  EXPECT_EQ(g_reports[2].kind, 1);
}

// Work whose first step runs long reports 0 % before it, which leaves the status line empty: the
// pulses of that step show the time, as before any report, until the work tells how far it is.
TEST_F(ProgressTest, APulseAfterAReportOfNothingDoneShowsTheTime) {
  reru::BeginProgress(false);
  reru::TProgressInfo info;
  EXPECT_TRUE(reru::GetProgressCallback()(info));
  EXPECT_EQ(window_.status, L"");
  Advance(3200);
  EXPECT_TRUE(reru::ProgressPulse(info));
  EXPECT_EQ(window_.bar, 0);
  EXPECT_EQ(window_.status, L"3 seconds elapsed");
  info.percent = 0.5;
  EXPECT_TRUE(reru::GetProgressCallback()(info));
  Advance(1000);
  EXPECT_TRUE(reru::ProgressPulse(info));
  EXPECT_EQ(window_.status, L"0 % (4 seconds elapsed)");
  reru::EndProgress();
}

// A part of an operation that counts its own work (a layer's tiles, a chunk's bytes) but is handed
// no progress function reports through the share its caller set up: the bar moves through that
// part's span instead of standing still at the percentage reported before it.
TEST_F(ProgressTest, CountedTicksReportTheirShareOfTheOperation) {
  // Outside a share a counted tick is a pulse, which outside a bracket tells nothing.
  Advance(200);
  reru::ProgressTick(1, 2);
  EXPECT_TRUE(g_reports.empty());
  {
    // The third of four layers.
    const reru::CProgressShare layer(Recorder, 50.0, 75.0);
    Advance(200);
    reru::ProgressTick(0, 4);
    Advance(200);
    reru::ProgressTick(2, 4);
    Advance(50);
    reru::ProgressTick(3, 4);  // held back
    {
      // Its decoding, the part from 40 % to the end of the layer's span.
      const reru::CProgressShare decode(40.0, 100.0);
      Advance(200);
      reru::ProgressTick(1, 2);
      // A count beyond its total is the end of the part.
      g_answer = false;
      Advance(200);
      reru::ProgressTick(9, 2);
    }
    // Nothing to count: a pulse.
    Advance(200);
    reru::ProgressTick(1, 0);
    // Another thread has no share of this one's.
    Advance(200);
    std::thread([] { reru::ProgressTick(1, 2); }).join();
  }
  Advance(200);
  reru::ProgressTick(1, 2);
  ASSERT_EQ(g_reports.size(), 4u);
  const double expected[] = {50.0, 62.5, 50.0 + 25.0 * (0.4 + 0.6 * 0.5), 75.0};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(g_reports[i].kind, 0) << i;
    EXPECT_NEAR(g_reports[i].percent, expected[i], 1e-9) << i;
  }

  // A share without a function, or a part of no share, leaves the ticks the pulses they were.
  reru::BeginProgress(false);
  {
    const reru::CProgressShare none(nullptr, 0.0, 100.0);
    Advance(2000);
    reru::ProgressTick(1, 2);
    EXPECT_EQ(window_.status, L"2 seconds elapsed");
  }
  {
    const reru::CProgressShare part(0.0, 50.0);
    Advance(1000);
    reru::ProgressTick(1, 2);
    EXPECT_EQ(window_.status, L"3 seconds elapsed");
  }
  reru::EndProgress();
  EXPECT_EQ(g_reports.size(), 4u);
}

// A part that reports as any other (a layer's rows as it is turned) but is one share of the
// operation reports through the shared function: its percentage or count becomes the share's
// percentage, and the share's answer (a cancel) comes back to it.
TEST_F(ProgressTest, TheSharedFunctionReportsAPartsCountAsItsShare) {
  // Outside a share it is a pulse, which outside a bracket tells nothing.
  Advance(200);
  EXPECT_TRUE(reru::ProgressCount(&reru::ProgressShared, 1, 2));
  EXPECT_TRUE(g_reports.empty());
  {
    const reru::CProgressShare layer(Recorder, 50.0, 75.0);
    Advance(200);
    EXPECT_TRUE(reru::ProgressCount(&reru::ProgressShared, 1, 4));
    Advance(50);
    EXPECT_TRUE(reru::ProgressCount(&reru::ProgressShared, 2, 4));  // held back by the sender
    Advance(200);
    EXPECT_TRUE(reru::ProgressPercent(&reru::ProgressShared, 40.0));
    {
      // A part of the layer that reports through the shared function in its turn: its share of
      // that function's percentages is a part of the layer's.
      const reru::CProgressShare rows(&reru::ProgressShared, 50.0, 100.0);
      Advance(200);
      reru::ProgressTick(1, 2);
      Advance(200);
      EXPECT_TRUE(reru::ProgressStep(&reru::ProgressShared, 9, 2));  // past its end: the end
    }
    // A counter has no end: nothing for the share.
    Advance(200);
    reru::TProgressInfo counter;
    counter.kind = 2;
    EXPECT_TRUE(reru::ProgressShared(counter));
    g_answer = false;
    Advance(200);
    EXPECT_FALSE(reru::ProgressCount(&reru::ProgressShared, 3, 4));
  }
  const double expected[] = {56.25, 60.0, 68.75, 75.0, 68.75};
  ASSERT_EQ(g_reports.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(g_reports[i].kind, 0) << i;
    EXPECT_NEAR(g_reports[i].percent, expected[i], 1e-9) << i;
  }
}

// A Cancel that the operation cannot answer at once (it finishes the page it is printing first)
// is acknowledged at once by the operation's notice, and the pulses of what it still does keep the
// clock running beside it until it stops. Without a notice the pulses keep the last report's line
// and bring its time up to date. The reports themselves answer false and change nothing.
TEST_F(ProgressTest, ACancelIsAcknowledgedAtOnceAndThePulsesKeepTheClock) {
  for (const bool notice : {true, false}) {
    SCOPED_TRACE(notice ? "with a notice" : "without a notice");
    reru::BeginProgress(true);
    if (notice) reru::SetProgressCancelNotice(L"Stops after this page");
    Advance(1500);
    reru::TProgressInfo info;
    info.percent = 30.0;
    EXPECT_TRUE(reru::GetProgressCallback()(info));
    ASSERT_TRUE(window_.visible);
    const int refreshes = window_.refreshes;
    window_.CancelClick();
    if (notice) {
      EXPECT_EQ(window_.status, L"Stops after this page (1 seconds elapsed)");
      EXPECT_EQ(window_.refreshes, refreshes + 1);
    } else {
      EXPECT_EQ(window_.status, L"30 % (1 seconds elapsed)");
    }
    Advance(2000);
    const int pumps = pumps_;
    EXPECT_TRUE(reru::ProgressPulse(info));
    EXPECT_EQ(pumps_, pumps + 1);
    EXPECT_EQ(window_.bar, 30);
    EXPECT_EQ(window_.status, notice ? L"Stops after this page (3 seconds elapsed)" : L"30 % (3 seconds elapsed)");
    Advance(1000);
    reru::ProgressTick();
    EXPECT_EQ(window_.status, notice ? L"Stops after this page (4 seconds elapsed)" : L"30 % (4 seconds elapsed)");
    {
      // A part that counts its work has nothing more to count, but it still runs.
      const reru::CProgressShare share(reru::GetProgressCallback(), 50.0, 100.0);
      Advance(1000);
      reru::ProgressTick(1, 2);
    }
    EXPECT_EQ(window_.status, notice ? L"Stops after this page (5 seconds elapsed)" : L"30 % (5 seconds elapsed)");
    const std::wstring status = window_.status;
    info.percent = 60.0;
    EXPECT_FALSE(reru::GetProgressCallback()(info));
    EXPECT_EQ(window_.bar, 30);
    EXPECT_EQ(window_.status, status);
    reru::EndProgress();
  }
  // The next operation begins without the notice; one from outside its bracket is not kept.
  reru::SetProgressCancelNotice(L"Not this one");
  reru::BeginProgress(true);
  Advance(1500);
  reru::TProgressInfo info;
  info.percent = 10.0;
  EXPECT_TRUE(reru::GetProgressCallback()(info));
  std::thread([] { reru::SetProgressCancelNotice(L"Nor this one"); }).join();
  window_.CancelClick();
  EXPECT_EQ(window_.status, L"10 % (1 seconds elapsed)");
  reru::EndProgress();
}

std::uint32_t* g_pacedClock = nullptr;
int g_paces = 0;
void PaceByTheThrottlesStep() {
  ++g_paces;
  *g_pacedClock += 100;
}

// A pacer that moves the clock at every report of the operation makes the window follow the work:
// on a clock that does not move by itself (a machine infinitely fast) no report is held back, and
// the window shows at the eleventh, past its second.
TEST_F(ProgressTest, APacerMovesTheClockAtEveryReportTheOperationOffers) {
  g_pacedClock = &now_;
  g_paces = 0;
  const reru::TProgressPacer previous = reru::InstallProgressPacer(PaceByTheThrottlesStep);
  // Outside a bracket no operation counts its reports.
  reru::ProgressPercent(Recorder, 5.0);
  EXPECT_EQ(g_paces, 0);

  reru::BeginProgress(true);
  window_.SetForward(Recorder);
  g_reports.clear();
  const reru::TProgressFunc callback = reru::GetProgressCallback();
  for (int i = 1; i <= 10; ++i) EXPECT_TRUE(reru::ProgressStep(callback, i, 20));
  EXPECT_EQ(g_paces, 10);
  EXPECT_EQ(g_reports.size(), 10u);
  EXPECT_FALSE(window_.visible);
  EXPECT_TRUE(reru::ProgressStep(callback, 11, 20));
  EXPECT_TRUE(window_.visible);
  EXPECT_EQ(window_.status, L"55 % (1 seconds elapsed)");
  // Pulses go through the throttle too; the reports of other threads are not the operation's.
  reru::ProgressTick();
  EXPECT_EQ(g_paces, 12);
  EXPECT_EQ(g_reports.size(), 12u);
  std::thread([callback] {
    reru::ProgressPercent(callback, 70.0);
    reru::ProgressTick();
  }).join();
  EXPECT_EQ(g_paces, 12);
  reru::EndProgress();

  // Without it the same reports on the same clock tell the window once, and it never shows.
  reru::InstallProgressPacer(nullptr);
  FakeProgressWindow unpaced;
  reru::InstallProgressWindow(&unpaced);
  unpaced.SetForward(Recorder);
  g_reports.clear();
  Advance(1000);
  reru::BeginProgress(true);
  for (int i = 1; i <= 11; ++i) reru::ProgressStep(reru::GetProgressCallback(), i, 20);
  reru::EndProgress();
  EXPECT_EQ(g_reports.size(), 1u);
  EXPECT_EQ(unpaced.shows, 0);
  reru::InstallProgressWindow(&window_);
  window_.SetForward(nullptr);
  reru::InstallProgressPacer(previous);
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
