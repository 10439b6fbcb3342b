/*
 * Checks how two plat::SingleInstance objects of one name share a guard within a single process:
 * one claims it and listens, the other fails to claim it and sends messages instead. Send blocks
 * its caller until there is an outcome, so where an answer is expected it runs on a second thread
 * while the test's own thread turns Qt event loops for the listener. The tests cover claiming and
 * releasing, the handler's verdict, the time limits and a guard held with nobody listening.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/qt/SingleInstance.h"
#include "tests/platform/qt/QtTestApp.h"

namespace {

// Each test gets its own runtime folder, so guards never meet a real instance.
class SingleInstanceTest : public ::testing::Test {
 protected:
  // The folder must be in the environment before a test builds its first guard, so it is set here
  // and not in the test bodies.
  void SetUp() override {
    TestApp();
    ASSERT_TRUE(dir_.isValid());
    qputenv("XDG_RUNTIME_DIR", dir_.path().toUtf8());
  }
  // Sends from another thread while this one serves, as two processes would.
  plat::SingleInstance::SendResult SendAndServe(plat::SingleInstance& sender, std::uint32_t tag,
                                                std::vector<std::uint8_t> body) {
    // Set after result is written, so a true value means the outcome is there; the join then makes
    // reading it sound in every case.
    std::atomic<bool> finished{false};
    plat::SingleInstance::SendResult result{};
    std::thread t([&] {
      result = sender.Send(tag, body, 2000);
      finished = true;
    });
    // At most 500 turns of 10 ms, about 5 s, which outlasts the 2000 ms given to Send; a handler
    // that blocks a turn stretches this.
    for (int i = 0; i < 500 && !finished; ++i) {
      QEventLoop loop;
      QTimer::singleShot(10, &loop, &QEventLoop::quit);
      loop.exec();
    }
    t.join();
    return result;
  }
  QTemporaryDir dir_;
};

TEST_F(SingleInstanceTest, OnlyTheFirstClaimHoldsTheGuardUntilItGoes) {
  // Held by pointer so that the guard can be destroyed in mid-test; the same second object that
  // failed must then succeed.
  auto first = std::make_unique<plat::SingleInstance>("guard");
  plat::SingleInstance second("guard");
  EXPECT_TRUE(first->Claim());
  EXPECT_FALSE(second.Claim());
  first.reset();
  EXPECT_TRUE(second.Claim());
}

TEST_F(SingleInstanceTest, MessagesReachTheHandlerWhichDecides) {
  plat::SingleInstance running("guard");
  ASSERT_TRUE(running.Claim());
  std::vector<std::pair<std::uint32_t, std::vector<std::uint8_t>>> got;
  ASSERT_TRUE(running.Listen([&](std::uint32_t tag, const std::vector<std::uint8_t>& body) {
    got.emplace_back(tag, body);
    // The return value is the sender's answer: tag 7 gives Accepted, tag 8 gives Refused.
    return tag == 7;
  }));
  plat::SingleInstance later("guard");
  ASSERT_FALSE(later.Claim());
  EXPECT_EQ(SendAndServe(later, 7, {1, 2, 3}), plat::SingleInstance::SendResult::Accepted);
  EXPECT_EQ(SendAndServe(later, 8, {}), plat::SingleInstance::SendResult::Refused);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].second, (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_EQ(got[1].first, 8u);
  EXPECT_TRUE(got[1].second.empty());
  // A body above the limit is not even sent.
  EXPECT_EQ(SendAndServe(later, 7, std::vector<std::uint8_t>(plat::SingleInstance::kMaxMessageBytes + 1)),
            plat::SingleInstance::SendResult::Refused);
  // Refused alone could also be the handler's verdict; the unchanged count shows the handler never
  // saw the oversized body.
  EXPECT_EQ(got.size(), 2u);
}

TEST_F(SingleInstanceTest, AHandlerSlowerThanTheHalfSentCutOffStillAnswers) {
  // The cut-off is for senders that stop half-way; once the message is whole, a handler that
  // runs its own event loop (a message box) must not lose the connection under it.
  plat::SingleInstance running("guard");
  ASSERT_TRUE(running.Claim());
  // The times must stay in this order: 100 ms cut-off, 400 ms handler, 2000 ms for the sender.
  running.SetIncompleteTimeout(100);
  ASSERT_TRUE(running.Listen([&](std::uint32_t, const std::vector<std::uint8_t>&) {
    QEventLoop wait;
    QTimer::singleShot(400, &wait, &QEventLoop::quit);
    wait.exec();
    return true;
  }));
  plat::SingleInstance later("guard");
  ASSERT_FALSE(later.Claim());
  EXPECT_EQ(SendAndServe(later, 7, {1, 2}), plat::SingleInstance::SendResult::Accepted);
}

TEST_F(SingleInstanceTest, AnInstanceThatNeverAnswersCountsAsRefusing) {
  plat::SingleInstance running("guard");
  ASSERT_TRUE(running.Claim());
  std::atomic<int> calls{0};
  ASSERT_TRUE(running.Listen([&](std::uint32_t, const std::vector<std::uint8_t>&) {
    ++calls;
    QEventLoop wait;
    QTimer::singleShot(1500, &wait, &QEventLoop::quit);
    wait.exec();
    return true;
  }));
  plat::SingleInstance later("guard");
  std::atomic<bool> finished{false};
  plat::SingleInstance::SendResult result{};
  std::thread t([&] {
    // The last argument, 300 ms, is shorter than the handler's 1500 ms, so the sender gives up
    // first. SendAndServe passes no such argument, hence the thread made here.
    result = later.Send(7, {1}, 2000, 300);
    finished = true;
  });
  // Serve until the sender has given up; the handler is still busy by then.
  while (!finished) {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  t.join();
  EXPECT_EQ(result, plat::SingleInstance::SendResult::Refused);
  // One call shows that the message did arrive, so the refusal comes from the missing answer, and
  // that it was not delivered twice.
  EXPECT_EQ(calls.load(), 1);
}

TEST_F(SingleInstanceTest, ReleaseRemovesTheLockAndTheSocket) {
  plat::SingleInstance running("guard");
  ASSERT_TRUE(running.Claim());
  ASSERT_TRUE(running.Listen([](std::uint32_t, const std::vector<std::uint8_t>&) { return true; }));
  EXPECT_TRUE(std::filesystem::exists(running.LockPath()));
  EXPECT_TRUE(std::filesystem::exists(running.SocketPath()));
  running.Release();
  EXPECT_FALSE(std::filesystem::exists(running.LockPath()));
  EXPECT_FALSE(std::filesystem::exists(running.SocketPath()));
  // The released object is still alive here, so it is Release and not the destructor that frees
  // the guard.
  plat::SingleInstance next("guard");
  EXPECT_TRUE(next.Claim());
}

TEST_F(SingleInstanceTest, NobodyListeningMeansNoInstance) {
  plat::SingleInstance running("guard");
  ASSERT_TRUE(running.Claim());
  plat::SingleInstance later("guard");
  // Holding the lock without Listen gives NoInstance, distinct from Refused; no answer is due, so
  // Send can run on this thread.
  EXPECT_EQ(later.Send(7, {1}, 200), plat::SingleInstance::SendResult::NoInstance);
}

}  // namespace
