/*
 * Checks that one log serves the whole program: a silent default until another is installed, then
 * the installed one, with the window message switch shared between them. A recording log keeps
 * what it receives for comparison. The log and the switch outlive a test, so each test restores
 * what it changed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/DebugLog.h"

namespace {

class RecordingLog : public reru::IDebugLog {
 public:
  bool Visible() override { return true; }
  void Line(const std::wstring& text) override { lines.push_back(text); }
  void Status(const std::wstring& text) override { status = text; }
  std::vector<std::wstring> lines;
  std::wstring status;
};

TEST(DebugLog, EveryCallerReachesTheInstalledLogAndNothingOtherwise) {
  // The address of the default log is kept so that the end of the test can tell that the same
  // object came back.
  reru::IDebugLog& quiet = reru::DebugLog();
  EXPECT_FALSE(quiet.Visible());
  quiet.Line(L"dropped");
  quiet.StartTimer();
  quiet.LogElapsed(L"dropped: ");

  RecordingLog log;
  reru::IDebugLog* previous = reru::InstallDebugLog(&log);
  EXPECT_EQ(&reru::DebugLog(), &log);
  reru::DebugLog().Line(L"Extract: 3 ms");
  // The filter preview's times go to the status line, three blanks before the second and third.
  reru::DebugLog().ShowFilterTimes(3, 12, 40);
  EXPECT_EQ(log.lines, std::vector<std::wstring>{L"Extract: 3 ms"});
  EXPECT_EQ(log.status, L"[Filter Preview] Work: 3 ms   Filter: 12 ms   View: 40 ms");

  EXPECT_EQ(reru::InstallDebugLog(previous), &log);
  EXPECT_EQ(&reru::DebugLog(), &quiet);
}

TEST(DebugLog, TheWindowMessageSwitchIsSharedByEveryLog) {
  const bool saved = reru::IDebugLog::DebugWindowMessages();
  RecordingLog log;
  for (bool on : {true, false}) {
    reru::IDebugLog::SetDebugWindowMessages(on);
    EXPECT_EQ(log.LogMessages(), on);
    EXPECT_EQ(reru::DebugLog().LogMessages(), on);
  }
  reru::IDebugLog::SetDebugWindowMessages(saved);
}

}  // namespace
