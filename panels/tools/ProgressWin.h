#pragma once
// TFormProgress: the progress window of long operations (filters, resampling, rasterising, file
// reading and writing). A bar, a status line with the seconds elapsed and a Cancel button; the
// behaviour (when it shows, what the line says, cancelling) is the foundation's
// CProgressWindowBase, which this window serves with its widgets. It installs itself as the
// process's progress window when it is created.
//
// While it is shown, its progress function handles the application's pending events, so menu
// commands, timers and close requests can run in the middle of an operation. The window keeps
// them from acting on it: its pumps are marked as an operation's (platform/OperationPump.h), so
// what the user asks for there is refused with a notice, and the engine's busy flag is set, so no
// second edit starts. The document that was active when the operation began is the one it holds:
// it keeps its last picture until the operation is over, while the other documents are drawn and
// navigated as usual.

#include <string>
#include <vector>

#include "foundation/ProgressWindow.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"

namespace reru {
class CMangaEngine;
}  // namespace reru

class TFormProgress : public TForm, public reru::CProgressWindowBase {
 public:
  static constexpr int kClientWidth = 319;
  static constexpr int kClientHeight = 56;

  explicit TFormProgress(TComponent* Owner);
  ~TFormProgress() override;

  TProgressBar* ProgressBar = nullptr;
  TStatusBar* StatusBar = nullptr;
  TBitBtn* BitBtnCancel = nullptr;
  // Brings the windows of the documents that operations held up to date once the operations are
  // over and their code has returned to the event loop.
  TTimer* TimerRelease = nullptr;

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
  void OperationBegan() override;
  void OperationEnded() override;

  // True while the progress function handles pending events.
  bool Pumping() const { return pumping_; }

  void FormCreate(TObject* Sender);
  void BitBtnCancelClick(TObject* Sender);
  void TimerReleaseTimer(TObject* Sender);

 private:
  bool pumping_ = false;
  // Documents that operations held, whose windows are brought up to date once the operations
  // are over; only compared.
  std::vector<const reru::CMangaEngine*> released_;
};

extern TFormProgress* FormProgress;
