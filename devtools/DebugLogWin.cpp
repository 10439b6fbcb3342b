/*
 * Shows timing lines, a status text and the state of the pointers in a small tool window. Calls
 * come in directly or through the port that wraps the form; the writing methods check Visible()
 * first and then fill the memo or one of the two labels. Timings share one start tick, set at
 * creation and again by StartTimer, which each LogElapsed measures from.
 */
#include "devtools/DebugLogWin.h"

#include "document/LumbraChild.h"
#include "foundation/TextConvert.h"
#include "forms/Application.h"

TFormDebugLog* FormDebugLog = nullptr;

namespace {

constexpr int kLabelLeft = 8;
constexpr int kMemoTop = 46;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kMargin = 8;

}  // namespace

TPointerInputs PointerInputsOf(const reru::LumbraChild& child) {
  TPointerInputs inputs;
  for (int i = 0; i < child.GetTouchCount(); ++i) inputs.sources.push_back(child.GetTouch(i).source);
  inputs.presses = child.GetMouseDowns();
  return inputs;
}

// Sources {1, 0} with one press give "Touch 2 / Mouse 1 ->  Pen, Finger, ": the count comes from
// the list, and each label brings its own separator, the last one included.
std::wstring PointerStateText(const TPointerInputs* inputs) {
  if (inputs == nullptr) return L"NULL";
  std::wstring text = L"Touch " + std::to_wstring(inputs->sources.size()) + L" / Mouse " +
                      std::to_wstring(inputs->presses) + L" ->  ";
  for (std::int32_t source : inputs->sources) text += reru::Utf8ToWide(reru::LumbraChild::SourceLabel(source));
  return text;
}

TFormDebugLog::TFormDebugLog(TComponent* Owner) : TForm(Owner, fsStayOnTop, bsSizeToolWin) {
  FormDebugLog = this;
  Name = L"FormDebugLog";
  SetCaption(L"Debug Log");
  SetFont(L"Tahoma", 8);

  Label1 = new TLabel(this);
  Label1->Name = L"Label1";
  Label1->SetParent(this);
  Label1->SetBounds(kLabelLeft, 8, 46, 13);
  Label1->SetCaption(L"--------");

  Label2 = new TLabel(this);
  Label2->Name = L"Label2";
  Label2->SetParent(this);
  Label2->SetBounds(kLabelLeft, 27, 46, 13);
  Label2->SetCaption(L"--------");

  Memo = new TMemo(this);
  Memo->Name = L"Memo";
  Memo->SetParent(this);
  Memo->SetReadOnly(true);

  Button1 = new TButton(this);
  Button1->Name = L"Button1";
  Button1->SetParent(this);
  Button1->SetCaption(L"Clear");
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };

  SetClientSize(kClientWidth, kClientHeight);
  // The first layout is called by hand, since OnResize is not hooked up until below.
  FormResize(this);
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnResize = [this](TObject* s) { FormResize(s); };
}

TFormDebugLog::~TFormDebugLog() {
  // Nothing may write to a log that is gone.
  if (&reru::DebugLog() == &port_) reru::InstallDebugLog(nullptr);
  // A newer log window may have taken over the global; then it must stay as it is.
  if (FormDebugLog == this) FormDebugLog = nullptr;
}

void TFormDebugLog::FormCreate(TObject*) { startTick_ = Clock->NowMs(); }

void TFormDebugLog::FormShow(TObject*) {
  TForm* main = Application != nullptr ? Application->MainForm() : nullptr;
  if (main == nullptr || main == this) return;
  // Heights on the desk, title bars included, so that the two bottom edges keep the gap.
  const int mainBottom = main->Top() + main->Height() + main->FrameExtraHeight();
  const int ownHeight = Height() + FrameExtraHeight();
  // Lines up the left edges and sets the top from the bottom: a main window ending at 900 and a
  // log 300 high give 900 - 300 - 50 = 550.
  SetBounds(main->Left(), mainBottom - ownHeight - kBottomGap, Width(), Height());
}

void TFormDebugLog::FormResize(TObject*) {
  // The memo keeps to all four sides below the labels, the button to the bottom right corner.
  const int w = ClientWidth();
  const int h = ClientHeight();
  const int buttonTop = h - kMargin - kButtonHeight;
  Button1->SetBounds(w - kMargin - kButtonWidth, buttonTop, kButtonWidth, kButtonHeight);
  // At the initial 482 x 272 the button's top is 239, which leaves the memo 466 x 185. A window
  // too small for both gives a size of 0, not a negative one.
  Memo->SetBounds(kMargin, kMemoTop, std::max(0, w - 2 * kMargin), std::max(0, buttonTop - kMargin - kMemoTop));
}

void TFormDebugLog::Button1Click(TObject*) { Memo->ClearLines(); }

// Works while hidden too, so that a log opened in the middle of a timing still measures from the
// right start.
void TFormDebugLog::StartTimer() { startTick_ = Clock->NowMs(); }

void TFormDebugLog::LogElapsed(const std::wstring& text) {
  if (!Visible()) return;
  // Unsigned difference (the clock wraps), shown signed.
  const std::int32_t ms = static_cast<std::int32_t>(Clock->NowMs() - startTick_);
  // The start tick stays, so several calls after one StartTimer give running totals, not steps.
  Memo->AddLine(text + std::to_wstring(ms) + L" [ms]");
}

void TFormDebugLog::Log(const std::wstring& text) {
  if (!Visible()) return;
  Memo->AddLine(text);
}

void TFormDebugLog::SetStatus(const std::wstring& text) {
  if (!Visible()) return;
  Label1->SetCaption(text);
}

void TFormDebugLog::ShowFilterTimes(int work, int filter, int view) {
  SetStatus(reru::FilterTimesText(work, filter, view));
}

void TFormDebugLog::ShowPointerState() {
  if (!Visible()) return;
  TPointerInputs inputs;
  // No callback and a callback that finds no window both end as "NULL" in the label.
  const bool document = ActivePointers && ActivePointers(inputs);
  Label2->SetCaption(PointerStateText(document ? &inputs : nullptr));
}
