#include "panels/tools/ProgressWin.h"

#include <cstdint>

#include "document/MangaEngine.h"
#include "foundation/MessageTable.h"
#include "platform/Clock.h"
#include "platform/OperationPump.h"
#include "panels/tools/ToolWindowHost.h"

TFormProgress* FormProgress = nullptr;

namespace {

constexpr int kStatusBarHeight = 19;
// The longest a new window waits for the desktop to show it.
constexpr std::uint32_t kFirstPaintWaitMs = 300;
// The most rounds of that wait, each a pump and a sleep of a millisecond or more.
constexpr int kFirstPaintWaitRounds = 300;

}  // namespace

TFormProgress::TFormProgress(TComponent* Owner) : TForm(Owner, fsStayOnTop, bsDialog) {
  FormProgress = this;
  SetBorderIcons(TBorderIcons());
  Name = L"FormProgress";
  Position = poScreenCenter;
  const bool japanese = reru::GetLanguage() == 0;
  SetCaption(japanese ? L"処理中..." : L"Processing...");
  SetFont(L"MS UI Gothic", 9);

  ProgressBar = new TProgressBar(this);
  ProgressBar->Name = L"ProgressBar";
  ProgressBar->SetParent(this);
  ProgressBar->SetBounds(8, 12, 209, 17);
  ProgressBar->SetRange(0, 100);

  StatusBar = new TStatusBar(this);
  StatusBar->Name = L"StatusBar";
  StatusBar->SetParent(this);
  StatusBar->SimplePanel = true;
  StatusBar->SetHeight(kStatusBarHeight);
  StatusBar->SetAlign(alBottom);

  BitBtnCancel = new TBitBtn(this);
  BitBtnCancel->Name = L"BitBtnCancel";
  BitBtnCancel->SetParent(this);
  BitBtnCancel->SetBounds(228, 8, 85, 25);
  BitBtnCancel->SetCaption(japanese ? L"キャンセル" : L"Cancel");
  BitBtnCancel->OnClick = [this](TObject* s) { BitBtnCancelClick(s); };

  TimerRelease = new TTimer(this);
  TimerRelease->Name = L"TimerRelease";
  TimerRelease->SetEnabled(false);
  TimerRelease->SetInterval(1);
  TimerRelease->SetOnTimer([this](TObject* s) { TimerReleaseTimer(s); });

  SetClientSize(kClientWidth, kClientHeight);
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnDestroy = [this](TObject*) {
    if (reru::GetProgressWindow() == this) reru::InstallProgressWindow(nullptr);
    if (FormProgress == this) FormProgress = nullptr;
  };
}

TFormProgress::~TFormProgress() {
  if (reru::GetProgressWindow() == this) reru::InstallProgressWindow(nullptr);
  if (FormProgress == this) FormProgress = nullptr;
}

void TFormProgress::FormCreate(TObject*) {
  SetClientSize(kClientWidth, kClientHeight);
  // Not cancelled, and from now on every long operation reports here.
  Reset();
  reru::InstallProgressWindow(this);
}

void TFormProgress::BitBtnCancelClick(TObject*) { CancelClick(); }

void TFormProgress::ShowWindow() {
  Show();
  BringToFront();
  // The operation keeps the event loop from running until its next report: the window gets its
  // first paint now, or it would stand empty (or show what was under it) until then. The desktop
  // maps the window and asks for that paint some time after Show, through events, so they are
  // handled until the window is on the screen; a desktop that never shows it is not waited for
  // long.
  const std::uint32_t start = plat::TickMs();
  Pump();
  // Bounded by its rounds as well as by the clock: a clock that stands still (a test's) must not
  // keep it here for ever.
  for (int round = 0; !OnScreen() && round < kFirstPaintWaitRounds && plat::TickMs() - start < kFirstPaintWaitMs;
       ++round) {
    plat::SleepMs(1);
    Pump();
  }
  Repaint();
}

void TFormProgress::HideWindow() { Hide(); }

void TFormProgress::SetCancelEnabled(bool enabled) { BitBtnCancel->SetEnabled(enabled); }

void TFormProgress::RefreshWindow() {
  ProgressBar->Repaint();
  StatusBar->Repaint();
}

void TFormProgress::PumpMessages() {
  // A command that runs from here must not start a second edit on the documents the operation is
  // changing: the edit commands test the busy flag and return at once while it is set.
  const bool wasBusy = reru::CMangaEngine::IsBusy();
  const bool wasPumping = pumping_;
  reru::CMangaEngine::SetBusy(true);
  pumping_ = true;
  reru::ProcessMessages();
  pumping_ = wasPumping;
  reru::CMangaEngine::SetBusy(wasBusy);
}

void TFormProgress::OperationBegan() {
  // Operations work on the active document; the user may bring another to the front while this
  // one pumps events, and that one is drawn as usual.
  reru::CMangaEngine::SetHeld(ToolWindowHost().Document());
  // The event loop will not run again before the window shows (a second for an operation that
  // can be cancelled): a dialog just closed with OK would stand on the screen until then, and a
  // click where its button was would seem to go through it. The windows it covered paint
  // themselves now; input stays queued for the end of the operation.
  const bool wasBusy = reru::CMangaEngine::IsBusy();
  reru::CMangaEngine::SetBusy(true);
  {
    // Timers fire there too.
    const plat::COperationPump pump;
    TForm::RepaintUnderClosedModal();
  }
  reru::CMangaEngine::SetBusy(wasBusy);
}

void TFormProgress::OperationEnded() {
  // What the user did while the operation held the event loop (a click made before the window
  // showed, or in a gap between reports) still waits in the window system's queue. Taken now,
  // with the busy flag set, it edits nothing: the page drops presses and the edit commands refuse,
  // instead of the click turning into ink once the operation is over.
  Pump();
  if (const reru::CMangaEngine* held = reru::CMangaEngine::GetHeld()) released_.push_back(held);
  reru::CMangaEngine::SetHeld(nullptr);
  // The operation's code still runs on after its bracket ends (refreshes, the undo record); the
  // redraw waits until it has returned to the event loop.
  if (!released_.empty()) TimerRelease->SetEnabled(true);
}

void TFormProgress::TimerReleaseTimer(TObject*) {
  TimerRelease->SetEnabled(false);
  // Another operation may have begun meanwhile; its end brings the redraw back here.
  if (reru::IsProgressRunning()) return;
  const std::vector<const reru::CMangaEngine*> released = std::move(released_);
  released_.clear();
  for (const reru::CMangaEngine* document : released) ToolWindowHost().OperationEnded(document);
}
