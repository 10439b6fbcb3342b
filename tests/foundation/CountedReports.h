#pragma once
// Counts what a long operation tells its progress window. While one of these scopes lives, an
// operation's bracket is open on the calling thread, with a window without widgets that counts
// every report it is given, and the tick clock moves 200 ms at every reading, so that each report
// and each pulse goes through the throttle: work that tells the window between its rounds gives a
// report a round.

#include <string>

#include "foundation/Progress.h"
#include "foundation/ProgressWindow.h"
#include "tests/foundation/ProgressReports.h"

namespace tvtest {

class CCountedReports : public reru::CProgressWindowBase {
 public:
  CCountedReports() : ticks_(200), previous_(reru::InstallProgressWindow(this)) { reru::BeginProgress(true); }
  ~CCountedReports() override {
    reru::EndProgress();
    reru::InstallProgressWindow(previous_);
  }
  CCountedReports(const CCountedReports&) = delete;
  CCountedReports& operator=(const CCountedReports&) = delete;

  int Count() const { return reports_; }

  bool IsWindowVisible() const override { return visible_; }
  void ShowWindow() override { visible_ = true; }
  void HideWindow() override { visible_ = false; }
  void SetCancelEnabled(bool) override {}
  int BarMaximum() const override { return 100; }
  // Every report moves the bar, whatever its kind.
  void SetBarPosition(int) override { ++reports_; }
  std::wstring StatusText() const override { return status_; }
  void SetStatusText(const std::wstring& text) override { status_ = text; }
  void RefreshWindow() override {}
  void PumpMessages() override {}

 private:
  CSteppingTicks ticks_;
  reru::CProgressWindowBase* previous_;
  int reports_ = 0;
  bool visible_ = false;
  std::wstring status_;
};

}  // namespace tvtest
