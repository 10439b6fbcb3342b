// Work pulled by the runner's workers in batches that end when their time is up: the reports of a
// long run come every slice of time, whatever the items cost, and every item runs exactly once.
// Time here is a test clock that the items themselves move on.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <vector>

#include "foundation/MultiThread.h"
#include "foundation/WorkDeadline.h"
#include "image/ParallelRunner.h"
#include "image/PulledWork.h"
#include "platform/Clock.h"
#include "tests/foundation/ProgressReports.h"

namespace {

// The deadline clock: read by the workers, moved on by the items.
std::atomic<std::int64_t> g_ms{0};
std::int64_t TestMs() { return g_ms.load(); }

std::vector<double> g_percents;
bool Record(reru::TProgressInfo info) {
  g_percents.push_back(info.percent);
  return true;
}

class PulledWork : public ::testing::Test {
 protected:
  void SetUp() override {
    g_ms = 0;
    g_percents.clear();
    previousDeadline_ = reru::InstallDeadlineClock(&TestMs);
    // The tick clock moves 200 ms a reading, so that no report is held back.
    ticks_ = 0;
    previousTicks_ = plat::InstallTickSource([this] { return ticks_ += 200; });
    tvtest::ForgetEarlierProgressReports(ticks_);
  }
  void TearDown() override {
    plat::InstallTickSource(previousTicks_);
    reru::InstallDeadlineClock(previousDeadline_);
    reru::SetMultiThread(true);
  }

  reru::TDeadlineClock previousDeadline_ = nullptr;
  plat::TickSource previousTicks_;
  std::uint32_t ticks_ = 0;
};

TEST_F(PulledWork, ABatchEndsOnceItsTimeIsUpAndEveryItemRunsOnce) {
  // Each item takes 30 ms of the test clock: a batch of the 100 ms slice does about four items,
  // and each worker finishes the item it holds, so no report comes more than a few items after
  // the last, however many there are.
  constexpr std::size_t kItems = 1000;
  const int workers = std::min(reru::WorkerCount(), int(reru::kParallelBatchSize));
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "serial");
    reru::SetMultiThread(threaded);
    g_percents.clear();
    std::vector<std::atomic<int>> runs(kItems);
    ASSERT_TRUE(reru::RunPulled(kItems, Record, [&](std::size_t i) {
      ++runs[i];
      g_ms += 30;
    }));
    for (std::size_t i = 0; i < kItems; ++i) ASSERT_EQ(runs[i].load(), 1) << i;
    ASSERT_FALSE(g_percents.empty());
    EXPECT_DOUBLE_EQ(g_percents.back(), 100.0);
    // Four items pass the slice, and every other worker may finish one more.
    const double most = 100.0 * double(workers + 3) / double(kItems);
    double last = 0.0;
    for (const double p : g_percents) {
      EXPECT_GT(p, last);
      EXPECT_LE(p - last, most + 1e-9);
      last = p;
    }
  }
}

TEST_F(PulledWork, ItemsThatTakeNoTimeGoInOneBatch) {
  // A short run is not cut up: one batch, one report at the end.
  std::atomic<int> runs{0};
  ASSERT_TRUE(reru::RunPulled(500, Record, [&](std::size_t) { ++runs; }));
  EXPECT_EQ(runs.load(), 500);
  ASSERT_EQ(g_percents.size(), 1u);
  EXPECT_DOUBLE_EQ(g_percents.back(), 100.0);
}

TEST_F(PulledWork, AnItemStoppedByItsTimeGoesOnInTheSlotThatBeganIt) {
  // Items of five steps that stop whenever the time is up, which it is after every step here: each
  // goes on in later batches, and only in the slot that began it, whose engine holds its steps so
  // far; each finishes once, with all its steps.
  constexpr std::size_t kItems = 40;
  constexpr int kSteps = 5;
  for (const bool threaded : {false, true}) {
    SCOPED_TRACE(threaded ? "threaded" : "serial");
    reru::SetMultiThread(threaded);
    std::vector<int> steps(kItems, 0), began(kItems, -1), finished(kItems, 0);
    std::vector<std::size_t> engine(reru::kParallelBatchSize, kItems);  // per slot, the item it holds
    std::atomic<bool> wrongSlot{false};
    std::vector<std::size_t> reports;
    ASSERT_TRUE(reru::RunPulledResumable(
        kItems, [&](std::size_t done) { reports.push_back(done); },
        [&](std::size_t i, std::int32_t slot, const reru::CWorkDeadline& deadline) {
          if (engine[std::size_t(slot)] != i) {
            // A fresh start of the item in this slot: only allowed for an item nobody began.
            if (began[i] != -1) wrongSlot = true;
            began[i] = slot;
            engine[std::size_t(slot)] = i;
          }
          if (began[i] != slot) wrongSlot = true;
          for (;;) {
            g_ms += 200;
            if (++steps[i] == kSteps) {
              ++finished[i];
              return true;
            }
            if (deadline.Passed()) return false;
          }
        }));
    EXPECT_FALSE(wrongSlot);
    for (std::size_t i = 0; i < kItems; ++i) {
      EXPECT_EQ(steps[i], kSteps) << i;
      EXPECT_EQ(finished[i], 1) << i;
    }
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), kItems);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    // A step a batch per worker: many batches, each told.
    EXPECT_GE(reports.size(), std::size_t(kSteps));
  }
}

}  // namespace
