/*
 * Runs lists of small work items through the parallel runner, threaded and serial, and checks the
 * slot, batch size, id and thread each item was given. Work writes those facts into the item
 * itself, while Cancel collects the progress reports in a global list. The fixture installs its
 * own tick source and clears the globals before each test, then puts the tick source and the
 * threading switch back. Work's result depends on the input alone, which lets the two modes be
 * compared.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "foundation/MultiThread.h"
#include "image/ParallelRunner.h"
#include "platform/Clock.h"
#include "tests/foundation/ProgressReports.h"

namespace {

// The -1 defaults match none of the expected values, so an item that was skipped fails the checks.
struct TItem {
  int input = 0;
  std::uint64_t result = 0;
  std::int32_t slot = -1;
  std::int32_t batchSize = -1;
  std::int32_t threadId = -1;
  std::thread::id ranOn;
};

// Atomic because items of one batch can raise it from several threads at once.
std::atomic<int> g_calls{0};

std::uint32_t Work(reru::TWorkRecord* work) {
  std::int32_t slot, batch, id;
  auto* item = static_cast<TItem*>(reru::UnpackWorkItem(work, &slot, &batch, &id));
  item->slot = slot;
  item->batchSize = batch;
  item->threadId = id;
  item->ranOn = std::this_thread::get_id();
  std::uint64_t acc = static_cast<std::uint64_t>(item->input);
  // Unsigned arithmetic wraps by definition, so equal inputs give equal results on whichever
  // thread they run.
  for (int i = 0; i < 20000; ++i) acc = (acc * 6364136223846793005ULL + 1442695040888963407ULL) >> 1;
  item->result = acc;
  ++g_calls;
  return 0;
}

std::vector<reru::TProgressInfo> g_progress;
bool Cancel(reru::TProgressInfo info) {
  g_progress.push_back(info);
  return false;  // the runner never stops early
}

class ParallelRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each clock reading is 200 ms after the last, so no report is throttled away.
    now_ = 0;
    previous_ = plat::InstallTickSource([this] { return now_ += 200; });
    tvtest::ForgetEarlierProgressReports(now_);
    g_progress.clear();
    g_calls = 0;
  }
  void TearDown() override {
    plat::InstallTickSource(previous_);
    // Some tests leave the switch off, so it is turned on again for whatever runs next.
    reru::SetMultiThread(true);
  }
  // Hands out the addresses of the vector's elements, so the vector must not grow until the run is
  // over.
  static std::vector<void*> Pointers(std::vector<TItem>& items) {
    std::vector<void*> p;
    for (TItem& i : items) p.push_back(&i);
    return p;
  }
  std::uint32_t now_ = 0;
  plat::TickSource previous_;
};

TEST_F(ParallelRunnerTest, ThirteenItemsRunAsABatchOfTwelveAndABatchOfOne) {
  std::vector<TItem> items(13);
  for (int i = 0; i < 13; ++i) items[static_cast<std::size_t>(i)].input = i;
  reru::RunParallelThreaded(Work, Pointers(items), Cancel);
  EXPECT_EQ(g_calls, 13);
  for (int k = 0; k < 13; ++k) {
    const TItem& it = items[static_cast<std::size_t>(k)];
    // Slots restart with each batch: item 12 is alone in the second one and gets slot 0, while its
    // batch size still reads 12 and its id runs on to 1000012.
    EXPECT_EQ(it.slot, k % 12) << k;
    EXPECT_EQ(it.batchSize, 12);
    EXPECT_EQ(it.threadId, 1000000 + k);
    EXPECT_NE(it.ranOn, std::this_thread::get_id());
  }
  // Two batches give two reports, 0 of 2 and 1 of 2; no closing 100 percent is expected.
  ASSERT_EQ(g_progress.size(), 2u);
  EXPECT_DOUBLE_EQ(g_progress[0].percent, 0.0);
  EXPECT_DOUBLE_EQ(g_progress[1].percent, 50.0);  // 1 of 2
}

TEST_F(ParallelRunnerTest, SerialModeRunsOnTheCallingThreadWithSlotZero) {
  std::vector<TItem> items(3);
  reru::SetMultiThread(false);
  reru::RunParallel(Work, Pointers(items), Cancel);
  for (int k = 0; k < 3; ++k) {
    const TItem& it = items[static_cast<std::size_t>(k)];
    EXPECT_EQ(it.slot, 0);
    EXPECT_EQ(it.batchSize, 12);
    EXPECT_EQ(it.threadId, 3000000 + k);
    EXPECT_EQ(it.ranOn, std::this_thread::get_id());
  }
  ASSERT_EQ(g_progress.size(), 3u);  // 0, 1 and 2 of 3, none of them stops the run
  EXPECT_DOUBLE_EQ(g_progress[0].percent, 0.0);
  EXPECT_DOUBLE_EQ(g_progress[1].percent, 100.0 / 3);
  EXPECT_DOUBLE_EQ(g_progress[2].percent, 200.0 / 3);
}

TEST_F(ParallelRunnerTest, ThreadedAndSerialResultsAreEqual) {
  std::vector<TItem> threaded(50);
  std::vector<TItem> serial(50);
  for (int i = 0; i < 50; ++i) {
    threaded[static_cast<std::size_t>(i)].input = i * 31 + 7;
    serial[static_cast<std::size_t>(i)].input = i * 31 + 7;
  }
  reru::SetMultiThread(true);
  reru::RunParallel(Work, Pointers(threaded), nullptr);
  reru::SetMultiThread(false);
  reru::RunParallel(Work, Pointers(serial), nullptr);
  for (std::size_t i = 0; i < 50; ++i) EXPECT_EQ(threaded[i].result, serial[i].result) << i;
  // Within one batch every item has its own slot, so per-slot scratch space is never shared.
  for (std::size_t b = 0; b < 50; b += 12) {
    std::set<int> slots;
    for (std::size_t i = b; i < std::min<std::size_t>(b + 12, 50); ++i) slots.insert(threaded[i].slot);
    // The last batch starts at 48 and holds two items, so only two distinct slots are expected
    // there.
    EXPECT_EQ(slots.size(), std::min<std::size_t>(12, 50 - b));
  }
}

TEST_F(ParallelRunnerTest, EmptyListRunsNothingAndReportsNothing) {
  const std::vector<void*> none;
  for (bool multi : {true, false}) {
    reru::SetMultiThread(multi);
    reru::RunParallel(Work, none, Cancel);
  }
  reru::RunParallelThreaded(Work, none, Cancel);
  reru::RunParallelSerial(Work, none, Cancel);
  EXPECT_EQ(g_calls, 0);
  EXPECT_TRUE(g_progress.empty());
}

}  // namespace
