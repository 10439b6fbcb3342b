#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "image/ParallelRunner.h"
#include "image/WorkerPool.h"

namespace {

struct TCell {
  std::int32_t slot = -1;
  std::int32_t value = 0;
  std::thread::id ranOn;
};

std::uint32_t Square(reru::TWorkRecord* work) {
  auto* cell = static_cast<TCell*>(work->item);
  cell->slot = work->slot;
  cell->value = (work->threadId - 1000000) * (work->threadId - 1000000);
  cell->ranOn = std::this_thread::get_id();
  return 0;
}

bool Quiet(reru::TProgressInfo) { return true; }

TEST(WorkerPoolTest, ManyBatchesInARowReuseTheSameThreadsAndGiveEveryItemItsSlot) {
  std::vector<TCell> cells(12 * 50 + 5);
  std::vector<void*> items;
  for (TCell& c : cells) items.push_back(&c);
  reru::RunParallelThreaded(Square, items, Quiet);
  reru::RunParallelThreaded(Square, items, Quiet);
  std::vector<std::thread::id> bySlot(12);
  for (std::size_t k = 0; k < cells.size(); ++k) {
    ASSERT_EQ(cells[k].slot, static_cast<std::int32_t>(k % 12)) << k;
    ASSERT_EQ(cells[k].value, static_cast<std::int32_t>(k * k)) << k;
    ASSERT_NE(cells[k].ranOn, std::this_thread::get_id());
    // A slot keeps its thread from batch to batch, so it never needs a new one.
    if (k < 12) bySlot[k] = cells[k].ranOn;
    else EXPECT_EQ(cells[k].ranOn, bySlot[k % 12]) << k;
  }
}

struct TNested {
  std::atomic<int>* done;
};

std::uint32_t Inner(reru::TWorkRecord* work) {
  ++*static_cast<std::atomic<int>*>(work->item);
  return 0;
}

std::uint32_t Outer(reru::TWorkRecord* work) {
  // A work item that runs a batch of its own must not wait for the pool it is running on.
  auto* nested = static_cast<TNested*>(work->item);
  std::vector<void*> inner(3, nested->done);
  reru::RunParallelThreaded(Inner, inner, Quiet);
  return 0;
}

TEST(WorkerPoolTest, AWorkItemCanRunABatchOfItsOwn) {
  std::atomic<int> done{0};
  std::vector<TNested> outer(4, TNested{&done});
  std::vector<void*> items;
  for (TNested& n : outer) items.push_back(&n);
  reru::RunParallelThreaded(Outer, items, Quiet);
  EXPECT_EQ(done.load(), 12);
}

std::uint32_t Middle(reru::TWorkRecord* work) {
  // Runs on a thread a work item started: its own batch must not wait for the pool's workers,
  // which are all held by the outer batch waiting for this one.
  auto* nested = static_cast<TNested*>(work->item);
  std::vector<void*> inner(2, nested->done);
  reru::RunParallelThreaded(Inner, inner, Quiet);
  return 0;
}

std::uint32_t OuterOfMiddles(reru::TWorkRecord* work) {
  auto* nested = static_cast<TNested*>(work->item);
  std::vector<void*> middle(3, nested);
  reru::RunParallelThreaded(Middle, middle, Quiet);
  return 0;
}

TEST(WorkerPoolTest, BatchesNestedTwiceFinish) {
  std::atomic<int> done{0};
  std::vector<TNested> outer(12, TNested{&done});
  std::vector<void*> items;
  for (TNested& n : outer) items.push_back(&n);
  reru::RunParallelThreaded(OuterOfMiddles, items, Quiet);
  EXPECT_EQ(done.load(), 12 * 3 * 2);
}

std::uint32_t CountOnSlot(reru::TWorkRecord* work) {
  auto* cells = static_cast<std::vector<TCell>*>(work->item);
  TCell& cell = (*cells)[static_cast<std::size_t>(work->slot)];
  cell.slot = work->slot;
  ++cell.value;
  cell.ranOn = std::this_thread::get_id();
  return 0;
}

TEST(WorkerPoolTest, BatchesFromSeveralThreadsAtOnceAllRunOnThePool) {
  // Before, a second caller was turned away while a batch ran and fell back to its own threads
  // or to running every record itself.
  constexpr int kCallers = 3, kRounds = 200;
  std::vector<std::vector<TCell>> cells(kCallers, std::vector<TCell>(12));
  std::atomic<int> refused{0};
  std::vector<std::thread> callers;
  for (int c = 0; c < kCallers; ++c) {
    callers.emplace_back([&, c] {
      std::vector<reru::TWorkRecord> records(12);
      for (int i = 0; i < 12; ++i) records[static_cast<std::size_t>(i)] = {i, 12, i, &cells[static_cast<std::size_t>(c)]};
      for (int round = 0; round < kRounds; ++round)
        if (!reru::RunOnWorkerPool(CountOnSlot, records.data(), 12)) ++refused;
    });
  }
  for (std::thread& t : callers) t.join();
  EXPECT_EQ(refused.load(), 0);
  for (int i = 0; i < 12; ++i) {
    for (int c = 0; c < kCallers; ++c) {
      const TCell& cell = cells[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)];
      EXPECT_EQ(cell.value, kRounds) << "caller " << c << " slot " << i;
      // A slot runs on its own worker whoever handed the batch in.
      EXPECT_EQ(cell.ranOn, cells[0][static_cast<std::size_t>(i)].ranOn) << "caller " << c << " slot " << i;
    }
  }
}

TEST(WorkerPoolTest, RefusesMoreRecordsThanSlotsAndAcceptsNone) {
  std::vector<reru::TWorkRecord> records(13);
  EXPECT_FALSE(reru::RunOnWorkerPool(Square, records.data(), 13));
  EXPECT_TRUE(reru::RunOnWorkerPool(Square, records.data(), 0));
}

}  // namespace
