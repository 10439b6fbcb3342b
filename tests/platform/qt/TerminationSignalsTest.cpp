/*
 * Raises three termination signals in the test process and checks that each reaches the installed
 * handler once Pump runs a Qt event loop.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>
#include <csignal>
#include <vector>

#include "platform/qt/TerminationSignals.h"
#include "tests/platform/qt/QtTestApp.h"

namespace {

void Pump(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

TEST(TerminationSignals, EachSignalReachesTheHandlerOnTheEventLoopAndNotBefore) {
  TestApp();
  std::vector<int> got;
  ASSERT_TRUE(plat::InstallTerminationHandler([&](int s) { got.push_back(s); }));
  for (int s : {SIGTERM, SIGINT, SIGHUP}) {
    ASSERT_EQ(std::raise(s), 0);
    // The handler waits for the event loop instead of running inside the signal.
    EXPECT_TRUE(got.empty() || got.back() != s);
    Pump(50);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back(), s);
  }
  // A signal delivered twice would still pass the back() checks above; the total catches it.
  EXPECT_EQ(got.size(), 3u);
  plat::RemoveTerminationHandler();
}

}  // namespace
