#pragma once
// TFormProgress: the progress window of long operations (filters, resampling, rasterising, file
// reading and writing). A bar, a status line with the seconds elapsed and a Cancel button; the
// behaviour (when it shows, what the line says, cancelling) is the foundation's
// CProgressWindowBase, which this window serves with its widgets. It installs itself as the
// process's progress window when it is created.
//
// While it is shown, its progress function handles the application's pending events, so menu
// commands, timers and close requests can run in the middle of an operation. The window keeps
// them from acting on it: during that pump the engine's busy flag is set, so no second edit
// starts, and a window asked to close meanwhile closes only once the operation has ended
// (DeferClose).

#include <string>
#include <vector>

#include "foundation/ProgressWindow.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"

class TFormProgress : public TForm, public reru::CProgressWindowBase {
 public:
  static constexpr int kClientWidth = 319;
  static constexpr int kClientHeight = 56;

  explicit TFormProgress(TComponent* Owner);
  ~TFormProgress() override;

  TProgressBar* ProgressBar = nullptr;
  TStatusBar* StatusBar = nullptr;
  TBitBtn* BitBtnCancel = nullptr;
  // Carries out the closes asked for during an operation, once it is over and its code has
  // returned to the event loop.
  TTimer* TimerClose = nullptr;

  // --- The window's widgets, as the progress behaviour drives them ---------------------------------
  bool IsWindowVisible() const override { return Visible(); }
  void ShowWindow() override;
  void HideWindow() override;
  void SetCancelEnabled(bool enabled) override;
  int BarMaximum() const override { return ProgressBar->Max(); }
  void SetBarPosition(int position) override { ProgressBar->SetPosition(position); }
  std::wstring StatusText() const override { return StatusBar->SimpleText(); }
  void SetStatusText(const std::wstring& text) override { StatusBar->SetSimpleText(text); }
  void RefreshWindow() override;
  void PumpMessages() override;
  void OperationStarting() override;
  void OperationEnded() override;

  // True while the progress function handles pending events.
  bool Pumping() const { return pumping_; }
  // A window asked to close while an operation runs: true when the close has to wait (the window
  // is then closed once the operation ends; asking again changes nothing), false when nothing
  // runs and the window may close now.
  bool DeferClose(TForm& form);
  // The windows waiting to close, in the order they asked.
  const std::vector<TForm*>& PendingCloses() const { return pendingCloses_; }

  void FormCreate(TObject* Sender);
  void BitBtnCancelClick(TObject* Sender);
  void TimerCloseTimer(TObject* Sender);

 private:
  bool pumping_ = false;
  std::vector<TForm*> pendingCloses_;
};

extern TFormProgress* FormProgress;
