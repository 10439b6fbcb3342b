#pragma once
// What a long operation's progress window shows. While one of these scopes lives, an operation's
// bracket is open on the calling thread with a window without widgets that keeps the bar and the
// status line of every report it shows, and the tick clock moves 200 ms at every reading, so that
// each report and each pulse goes through the throttle and the window appears after a few of them,
// as it would a second into a long operation.

#include <string>
#include <vector>

#include "foundation/Progress.h"
#include "foundation/ProgressWindow.h"
#include "tests/foundation/ProgressReports.h"

namespace tvtest {

class CShownReports : public reru::CProgressWindowBase {
 public:
  struct TShown {
    int bar = 0;
    std::wstring status;
  };

  explicit CShownReports(bool cancelable = true) : ticks_(200), previous_(reru::InstallProgressWindow(this)) {
    reru::BeginProgress(cancelable);
    opened_ = true;
    shownAtStart_ = visible_;
    statusAtStart_ = status_;
  }
  // For a command that opens its own operation's bracket (a save run whole): the window is there
  // and the clock steps, but no bracket is opened here; Operations() tells how many it opened.
  struct TCommandOpensIt {};
  explicit CShownReports(TCommandOpensIt) : ticks_(200), previous_(reru::InstallProgressWindow(this)) {}
  ~CShownReports() override {
    if (opened_) reru::EndProgress();
    reru::InstallProgressWindow(previous_);
  }
  CShownReports(const CShownReports&) = delete;
  CShownReports& operator=(const CShownReports&) = delete;

  // How many operations' brackets were opened on the window.
  int Operations() const { return operations_; }
  // Each report the window showed, in order.
  const std::vector<TShown>& Shown() const { return shown_; }
  // The seconds elapsed stood on the status line all the while: a line without them is empty,
  // which a report of 0 % makes it (work that has done nothing says nothing), but never for two
  // reports in a row, since the next report or pulse brings them back. False when the window
  // showed nothing.
  bool NeverLostItsClock() const {
    for (std::size_t i = 1; i < shown_.size(); ++i)
      if (shown_[i - 1].status.empty() && shown_[i].status.empty()) return false;
    return !shown_.empty() && !shown_.back().status.empty();
  }
  // The window stood on the screen as the operation began, before its first report, with the
  // seconds elapsed on its status line (as one that cannot be cancelled does).
  bool ShownFromTheStartWithItsClock() const { return shownAtStart_ && !statusAtStart_.empty(); }
  // No report shown left the status line empty (false when the window showed nothing).
  bool LineNeverEmpty() const {
    for (const TShown& s : shown_)
      if (s.status.empty()) return false;
    return !shown_.empty();
  }
  // How many times the bar moved forward between the reports shown.
  int BarAdvances() const {
    int advances = 0;
    for (std::size_t i = 1; i < shown_.size(); ++i) advances += shown_[i].bar > shown_[i - 1].bar ? 1 : 0;
    return advances;
  }
  // The bar never moved back between two reports shown.
  bool BarNeverWentBack() const {
    for (std::size_t i = 1; i < shown_.size(); ++i)
      if (shown_[i].bar < shown_[i - 1].bar) return false;
    return true;
  }
  // Whether any report shown gave a percentage.
  bool ShowedAPercentage() const {
    for (const TShown& s : shown_)
      if (s.status.find(L" % (") != std::wstring::npos) return true;
    return false;
  }

  bool IsWindowVisible() const override { return visible_; }
  void ShowWindow() override { visible_ = true; }
  void HideWindow() override { visible_ = false; }
  void SetCancelEnabled(bool) override {}
  int BarMaximum() const override { return 100; }
  void SetBarPosition(int position) override { bar_ = position; }
  std::wstring StatusText() const override { return status_; }
  void SetStatusText(const std::wstring& text) override { status_ = text; }
  // Called once a report has set the bar and the line of the window on the screen.
  void RefreshWindow() override { shown_.push_back({bar_, status_}); }
  void PumpMessages() override {}
  void OperationBegan() override { ++operations_; }

 private:
  CSteppingTicks ticks_;
  reru::CProgressWindowBase* previous_;
  bool opened_ = false;
  int operations_ = 0;
  bool visible_ = false;
  bool shownAtStart_ = false;
  std::wstring statusAtStart_;
  int bar_ = 0;
  std::wstring status_;
  std::vector<TShown> shown_;
};

}  // namespace tvtest
