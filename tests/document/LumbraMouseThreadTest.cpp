/*
 * Drives a LumbraMouseThread against a fake user interface queue and a recording pointer target. A
 * test posts down, move and up records; the thread hands tasks to the poster, the queue keeps
 * them, and they run only when the test calls RunOne or Pump. That lets a test hold a down back
 * while moves pile up behind it, then check which calls reached the target, in what order and on
 * which thread. The queue and the target must outlive the thread and its leftover tasks, so they
 * are declared before it.
 */
#include "document/LumbraMouseThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

using namespace reru;

namespace {

// Stands in for the user interface thread: tasks are kept until the test runs them.
struct UiQueue {
    // Guards tasks, since the poster may be called from another thread while the test thread
    // counts or pops.
    std::mutex lock;
    std::deque<std::function<void()>> tasks;

    LumbraMouseThread::UiPoster Poster()
    {
        // The lambda keeps a pointer to this queue, so the queue must stay in place for as long as
        // a poster made from it can be called.
        return [this](std::function<void()> task) {
            std::lock_guard guard(lock);
            tasks.push_back(std::move(task));
        };
    }
    size_t Size()
    {
        std::lock_guard guard(lock);
        return tasks.size();
    }
    bool RunOne()
    {
        std::function<void()> task;
        {
            // The lock covers only the move and the pop. The task runs after it is released,
            // because a task that posts again would otherwise lock the same non-recursive mutex
            // twice.
            std::lock_guard guard(lock);
            if (tasks.empty())
                return false;
            task = std::move(tasks.front());
            tasks.pop_front();
        }
        task();
        return true;
    }
    bool WaitFor(size_t n)
    {
        // Polls with a ten second limit, so a thread that never posts makes the test fail instead
        // of hang.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (Size() < n) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Runs tasks until the thread has nothing left.
    void Pump(LumbraMouseThread& thread)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (RunOne())
                continue;
            // Work can wait in two places, inside the thread or as a task already in this queue,
            // so both have to be empty before the pump may end.
            if (!thread.HasPending() && Size() == 0)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ADD_FAILURE() << "the thread did not finish its queue";
    }
};

struct Target : IPointerTarget {
    std::vector<std::pair<int, double>> calls; // kind and x
    // Copied into drawing by each down, so a test chooses beforehand whether the stroke counts as
    // drawing.
    bool drawAfterDown = false;
    bool drawing = false;
    std::thread::id ranOn;

    uint32_t PointerDown(IRedrawTarget*, double x, double, double, int32_t, int32_t) override
    {
        calls.push_back({0, x});
        drawing = drawAfterDown;
        ranOn = std::this_thread::get_id();
        // The three handlers return separate bits, 1, 2 and 4, so the combined flags show which of
        // them ran.
        return 1;
    }
    uint32_t PointerMove(IRedrawTarget*, double x, double, double, int32_t) override
    {
        calls.push_back({1, x});
        return 2;
    }
    uint32_t PointerUp(IRedrawTarget*, double x, double, double, int32_t) override
    {
        calls.push_back({2, x});
        drawing = false;
        return 4;
    }
    bool IsDrawing() const override { return drawing; }
};

// A down, then n moves queued while the down is still waiting to run.
void DownThenMoves(UiQueue& ui, LumbraMouseThread& thread, int n)
{
    thread.Post(LumbraMouseThread::kDown, nullptr, 0, 0, 1, -1, 3);
    // Nothing runs tasks before Pump, so once the down's task is here it stays unexecuted while
    // all the moves are posted behind it.
    ASSERT_TRUE(ui.WaitFor(1));
    for (int i = 1; i <= n; ++i)
        thread.Post(LumbraMouseThread::kMove, nullptr, i, 0, 1, -1, 3);
    ui.Pump(thread);
}

TEST(LumbraMouseThread, MovesAreThinnedOnlyWhileNoStrokeDraws)
{
    struct Case {
        int moves;
        bool drawing;
        // With 5 moves and no drawing, only x 1 and 5 arrive, yet the expected skipped is 4: it
        // counts the moves after the first, not those left out (2, 3 and 4).
        std::vector<double> reached; // x of the moves that reach the handler
        int skipped;
    } cases[] = {
        {5, false, {1, 5}, 4},
        {2, false, {1, 2}, 1},
        {1, false, {1}, 0},
        {5, true, {1, 2, 3, 4, 5}, 0},
    };
    for (const Case& c : cases) {
        UiQueue ui;
        Target target;
        target.drawAfterDown = c.drawing;
        LumbraMouseThread thread(ui.Poster());
        thread.SetTarget(&target);
        DownThenMoves(ui, thread, c.moves);
        std::vector<double> reached;
        for (const auto& call : target.calls) {
            // Kind 1 is a move; the down at x 0 is left out of the comparison.
            if (call.first == 1)
                reached.push_back(call.second);
        }
        EXPECT_EQ(reached, c.reached) << c.moves << (c.drawing ? " drawing" : "");
        EXPECT_EQ(thread.GetSkipped(), c.skipped) << c.moves;
        EXPECT_EQ(thread.GetReadIndex(), 0); // the emptied queue starts over
        EXPECT_EQ(thread.GetDrawingSeen(), c.drawing);
    }
}

TEST(LumbraMouseThread, HandlersRunOnTheUiThreadInOrderWithTheirResults)
{
    UiQueue ui;
    Target target;
    target.drawAfterDown = true;
    LumbraMouseThread thread(ui.Poster());
    EXPECT_FALSE(thread.IsStarted());
    thread.SetTarget(&target);
    DownThenMoves(ui, thread, 2);
    thread.Post(LumbraMouseThread::kUp, nullptr, 9, 0, 0, -1, 3);
    ui.Pump(thread);
    EXPECT_TRUE(thread.IsStarted());
    // One down, two moves and one up make four calls, so index 3 below is the up. The assertion
    // stops the test before that index could be out of range.
    ASSERT_EQ(target.calls.size(), 4u);
    EXPECT_EQ(target.calls[3].first, 2);
    EXPECT_EQ(target.ranOn, std::this_thread::get_id());
    EXPECT_EQ(thread.GetFlags(), 1 | 2 | 4);
    EXPECT_TRUE(thread.IsUpSeen());
    // PointerUp has already set drawing to false, so this value is remembered from earlier in the
    // stroke.
    EXPECT_TRUE(thread.GetDrawingSeen());

    // A new down clears the flags and what was seen drawing.
    thread.SetUpSeen(false);
    target.drawAfterDown = false;
    thread.Post(LumbraMouseThread::kDown, nullptr, 0, 0, 1, -1, 3);
    ui.Pump(thread);
    EXPECT_EQ(thread.GetFlags(), 1);
    EXPECT_FALSE(thread.GetDrawingSeen());
    EXPECT_FALSE(thread.IsUpSeen());
}

TEST(LumbraMouseThread, NothingPostedNeverStartsAndStopDropsWhatIsLeft)
{
    {
        UiQueue ui;
        LumbraMouseThread idle(ui.Poster());
        EXPECT_FALSE(idle.IsStarted());
        EXPECT_FALSE(idle.HasPending());
    }
    UiQueue ui;
    Target target;
    {
        LumbraMouseThread thread(ui.Poster());
        thread.SetTarget(&target);
        thread.Post(LumbraMouseThread::kDown, nullptr, 0, 0, 1, -1, 3);
        // Without this wait the stop could come before the hand-over, and RunOne below would find
        // no task.
        ASSERT_TRUE(ui.WaitFor(1));
        thread.Stop();
    }
    // The record handed over before the stop runs after the thread is gone:
    // it must not reach the target.
    EXPECT_TRUE(ui.RunOne());
    EXPECT_TRUE(target.calls.empty());
}

TEST(LumbraMouseThread, WithoutAPosterHandlersRunAtOnce)
{
    Target target;
    // An empty function as poster makes Post call the handler directly: the three moves are
    // counted without any pump, and no thread is started.
    LumbraMouseThread thread{LumbraMouseThread::UiPoster()};
    thread.SetTarget(&target);
    for (int i = 0; i < 3; ++i)
        thread.Post(LumbraMouseThread::kMove, nullptr, i, 0, 1, -1, 3);
    EXPECT_EQ(target.calls.size(), 3u);
    EXPECT_FALSE(thread.IsStarted());
}

} // namespace
