#pragma once
// The behaviour of the progress window, kept apart from its widgets. The window class of the
// tool-window layer derives from CProgressWindowBase, supplies the widget operations and installs
// itself at start-up; tests install a fake that records what it is told.

#include <cstdint>
#include <string>

#include "foundation/Progress.h"
#include "foundation/SystemServices.h"

namespace reru {

class CProgressWindowBase {
 public:
  virtual ~CProgressWindowBase() = default;

  // Widgets.
  virtual bool IsWindowVisible() const = 0;
  virtual void ShowWindow() = 0;
  virtual void HideWindow() = 0;
  virtual void SetCancelEnabled(bool enabled) = 0;
  virtual int BarMaximum() const = 0;  // 100 in the window's layout
  virtual void SetBarPosition(int position) = 0;
  virtual std::wstring StatusText() const = 0;
  virtual void SetStatusText(const std::wstring& text) = 0;
  virtual void RefreshWindow() = 0;
  // Handles the application's pending events while the window is shown (a click on Cancel, a
  // repaint, but also a menu command or a close request, which the window keeps from acting on
  // the operation under way). Called through Pump.
  virtual void PumpMessages() { ProcessMessages(); }
  // Every event pump of an operation goes through here: while it runs, no dialog, message box
  // or second operation can be started from the events it hands over.
  void Pump();
  // The bracket's start and end: BeginProgress calls the first when the outermost operation
  // begins (before the window is reset or shown), EndProgress the second once it is over.
  virtual void OperationBegan() {}
  virtual void OperationEnded() {}

  // Start time = now, not cancelled.
  void Reset();
  // Shows the window for an operation that has told it nothing yet (one that cannot be cancelled
  // shows it at once): the bar empty and the seconds elapsed alone on the status line, not what the
  // operation before left there.
  void ShowAtStart();
  // The Cancel button's click. The operation hears it at its next report; the cancel notice, when
  // the operation gave one, shows at once.
  void CancelClick();
  // What the window says from a Cancel on (SetProgressCancelNotice); Reset clears it.
  void SetCancelNotice(const std::wstring& notice) { notice_ = notice; }
  bool IsCancelled() const { return cancelled_; }
  std::uint32_t StartTime() const { return startTime_; }
  // Receives every record after the window has handled it (null for none).
  void SetForward(TProgressFunc forward) { forward_ = forward; }

  // The window's progress function: false once cancelled; shows the window after 1000 ms unless
  // the operation is quiet; moves the bar and writes the status text with the seconds elapsed
  // (a report without a text, 0 % or an unknown kind, empties the status line).
  bool Report(const TProgressInfo& info);
  // The operation still runs; `last` is its last report (or the time alone). Before a Cancel this
  // is that report again, the time brought up to date. After one, while the operation finishes
  // what it must before it stops, the clock keeps running beside the cancel notice (or the last
  // report's bar and text) and the events are handled; nothing goes to the operation.
  void Pulse(const TProgressInfo& last);

 private:
  // The seconds elapsed in the current language's words.
  std::wstring Seconds() const;
  // Moves the bar and writes the status line for the report, shows the window when its time has
  // come, repaints it and handles the events.
  void Display(const TProgressInfo& info);
  // The cancel notice with the seconds elapsed on the status line, repainted.
  void DisplayNotice();

  std::wstring notice_;
  std::uint32_t startTime_ = 0;
  bool cancelled_ = false;
  TProgressFunc forward_ = nullptr;
};

// Installs the window the progress calls drive; null for none (headless: the calls then only
// handle the cursor and the quiet flag, and the progress function goes on). Returns the previous.
CProgressWindowBase* InstallProgressWindow(CProgressWindowBase* window);
CProgressWindowBase* GetProgressWindow();
// Between BeginProgress and the matching EndProgress (the outermost one when they nest).
bool IsProgressRunning();

}  // namespace reru
