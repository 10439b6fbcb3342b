/*
 * Drives the benchmark runs from a window of buttons and shows their lines in a memo. A click goes
 * through RunOnce, which refuses nested runs, sets the output folder and hands the shared context
 * to the run; the run's lines come back through the sink to AddLine, and its timer events switch
 * the wait cursor. Runs that need a document ask the host for the active one at the time of the
 * click. AddLine pumps messages while the window is visible, so other handlers can run in the
 * middle of a series, and the running and waiting flags exist to keep that in order.
 */
#include "devtools/DevBenchWin.h"

#include <cmath>

#include "devtools/ImageBenchRuns.h"
#include "devtools/SystemBenchRuns.h"
#include "foundation/FileHelpers.h"
#include "foundation/TextConvert.h"
#include "foundation/WaitCursor.h"
#include "forms/Dialogs.h"

// After the engine headers: Qt's keyword macros would rewrite their member names.
#include <QGuiApplication>
#include <QScreen>

TFormDevBench* FormDevBench = nullptr;

namespace {

constexpr int kMargin = 8;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 25;
constexpr int kButtonStep = 103;
constexpr int kRowStep = 29;
constexpr int kFirstRow = 249;
constexpr const wchar_t* kTvpFilter = L"TVP (*.tvp)|*.tvp";

// The screen's resolution as the desktop sets it: the toolkit counts in interface pixels, which
// on a desktop scaled to 200 % are two screen pixels wide, so its figure is the desktop's halved.
class TQtScreenFacts final : public reru::IScreenFacts {
 public:
  // Without a primary screen this falls back to 96, whereas LogicalDpi reports failure and leaves
  // its outputs untouched.
  int PixelsPerInch() override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? Desktop(screen->logicalDotsPerInch(), screen) : 96;
  }
  bool LogicalDpi(int& x, int& y) override {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return false;
    x = Desktop(screen->logicalDotsPerInchX(), screen);
    y = Desktop(screen->logicalDotsPerInchY(), screen);
    return true;
  }

 private:
  // Multiplies the scaling back in and rounds to the nearest whole number: 96 at a ratio of 2
  // gives 192, at 1.5 it gives 144.
  static int Desktop(double dpi, const QScreen* screen) {
    return static_cast<int>(std::lround(dpi * screen->devicePixelRatio()));
  }
};

std::string ChosenPath(const TOpenDialog& dialog) { return reru::WideToUtf8(dialog.FileName); }

}  // namespace

TFormDevBench::TFormDevBench(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormDevBench = this;
  Name = L"FormDevBench";
  Position = poScreenCenter;
  SetCaption(L"Dev Bench");
  SetFont(L"Tahoma", 8);
  // The sink and the cursor events are members that refer back to this form, so the context may
  // point at them for as long as the form lives. The sink writes to Memo, which therefore has to
  // exist before the first run or report.
  ctx_.sink = &sink_;
  ctx_.timerEvents = &cursorEvents_;

  Memo = new TMemo(this);
  Memo->Name = L"Memo";
  Memo->SetParent(this);
  // The memo takes the space above the buttons: 233 high from 8, it ends at 241, one margin short
  // of the first row at 249.
  Memo->SetBounds(kMargin, kMargin, kClientWidth - 2 * kMargin, kFirstRow - 2 * kMargin);

  ButtonFillTest1 = MakeButton(L"ButtonFillTest1", L"Fill 1", 0, 0);
  ButtonFillTest8 = MakeButton(L"ButtonFillTest8", L"Fill 8", 1, 0);
  ButtonFillTest32 = MakeButton(L"ButtonFillTest32", L"Fill 32", 2, 0);
  ButtonFillTest64 = MakeButton(L"ButtonFillTest64", L"Fill 64/16", 3, 0);
  ButtonMipmap = MakeButton(L"ButtonMipmap", L"Mipmap", 0, 1);
  ButtonCircle = MakeButton(L"ButtonCircle", L"Circle", 1, 1);
  ButtonRot = MakeButton(L"ButtonRot", L"Rot", 2, 1);
  ButtonAlloc = MakeButton(L"ButtonAlloc", L"Alloc", 3, 1);
  ButtonLine = MakeButton(L"ButtonLine", L"Line", 0, 2);
  ButtonSetGet = MakeButton(L"ButtonSetGet", L"Set/Get", 1, 2);
  ButtonStroke = MakeButton(L"ButtonStroke", L"Stroke", 2, 2);
  ButtonUV = MakeButton(L"ButtonUV", L"UpdateView M", 3, 2);
  ButtonUV2 = MakeButton(L"ButtonUV2", L"UpdateView SC", 0, 3);
  ButtonExperiment = MakeButton(L"ButtonExperiment", L"", 1, 3);
  ButtonThread = MakeButton(L"ButtonThread", L"Thread", 2, 3);
  ButtonMaxMalloc = MakeButton(L"ButtonMaxMalloc", L"Max Malloc", 3, 3);
  ButtonMallocSpeed = MakeButton(L"ButtonMallocSpeed", L"Malloc Speed", 0, 4);
  ButtonFileWrite = MakeButton(L"ButtonFileWrite", L"File Write", 1, 4);
  ButtonValidTvp = MakeButton(L"ButtonValidTvp", L"Valid Tvp", 2, 4);
  ButtonTvpTest = MakeButton(L"ButtonTvpTest", L"TVP Test", 3, 4);

  ButtonFillTest1->OnClick = [this](TObject* s) { ButtonFillTest1Click(s); };
  ButtonFillTest8->OnClick = [this](TObject* s) { ButtonFillTest8Click(s); };
  ButtonFillTest32->OnClick = [this](TObject* s) { ButtonFillTest32Click(s); };
  ButtonFillTest64->OnClick = [this](TObject* s) { ButtonFillTest64Click(s); };
  ButtonMipmap->OnClick = [this](TObject* s) { ButtonMipmapClick(s); };
  ButtonCircle->OnClick = [this](TObject* s) { ButtonCircleClick(s); };
  ButtonRot->OnClick = [this](TObject* s) { ButtonRotClick(s); };
  ButtonAlloc->OnClick = [this](TObject* s) { ButtonAllocClick(s); };
  ButtonLine->OnClick = [this](TObject* s) { ButtonLineClick(s); };
  ButtonSetGet->OnClick = [this](TObject* s) { ButtonSetGetClick(s); };
  ButtonStroke->OnClick = [this](TObject* s) { ButtonStrokeClick(s); };
  ButtonUV->OnClick = [this](TObject* s) { ButtonUVClick(s); };
  ButtonUV2->OnClick = [this](TObject* s) { ButtonUV2Click(s); };
  ButtonExperiment->OnClick = [this](TObject* s) { ButtonExperimentClick(s); };
  ButtonThread->OnClick = [this](TObject* s) { ButtonThreadClick(s); };
  ButtonMaxMalloc->OnClick = [this](TObject* s) { ButtonMaxMallocClick(s); };
  ButtonMallocSpeed->OnClick = [this](TObject* s) { ButtonMallocSpeedClick(s); };
  ButtonFileWrite->OnClick = [this](TObject* s) { ButtonFileWriteClick(s); };
  ButtonValidTvp->OnClick = [this](TObject* s) { ButtonValidTvpClick(s); };
  ButtonTvpTest->OnClick = [this](TObject* s) { ButtonTvpTestClick(s); };

  // The menu has to be made before its items, because MakeItem adds each one to it.
  PopupMenuTvp = new TPopupMenu(this);
  PopupMenuTvp->Name = L"PopupMenuTvp";
  ItemTvpSaveAll = MakeItem(L"ItemTvpSaveAll", L"Save All");
  ItemTvpSaveDiff = MakeItem(L"ItemTvpSaveDiff", L"Save Diff");
  ItemTvpImportDiff = MakeItem(L"ItemTvpImportDiff", L"Import Diff");
  ItemTvpSaveFast = MakeItem(L"ItemTvpSaveFast", L"Save Fast");
  ItemTvpSaveAll->OnClick = [this](TObject* s) { ItemTvpSaveAllClick(s); };
  ItemTvpSaveDiff->OnClick = [this](TObject* s) { ItemTvpSaveDiffClick(s); };
  ItemTvpImportDiff->OnClick = [this](TObject* s) { ItemTvpImportDiffClick(s); };
  ItemTvpSaveFast->OnClick = [this](TObject* s) { ItemTvpSaveFastClick(s); };

  SetClientSize(kClientWidth, kClientHeight);
  // Hooked up last, when the memo that receives the system report is in place.
  OnCreate = [this](TObject* s) { FormCreate(s); };
}

TFormDevBench::~TFormDevBench() {
  // Gives the cursor back if the window goes away while a run is still being timed.
  EndWait();
  if (FormDevBench == this) FormDevBench = nullptr;
}

// Places a button on a grid of four columns and five rows, both counted from 0. Column 3, row 4
// lands at 8 + 3 * 103 = 317 and 249 + 4 * 29 = 365, so it ends at 417 x 390, just inside the
// client area of 428 x 393. A sixth row needs a taller window.
TButton* TFormDevBench::MakeButton(const wchar_t* name, const wchar_t* caption, int column, int row) {
  auto* button = new TButton(this);
  button->Name = name;
  button->SetParent(this);
  button->SetBounds(kMargin + column * kButtonStep, kFirstRow + row * kRowStep, kButtonWidth, kButtonHeight);
  button->SetCaption(caption);
  return button;
}

TMenuItem* TFormDevBench::MakeItem(const wchar_t* name, const wchar_t* caption) {
  auto* item = new TMenuItem(this);
  item->Name = name;
  item->SetCaption(caption);
  PopupMenuTvp->Items()->Add(item);
  return item;
}

// Null brings back the built-in host, so host_ can be used without a check. The caller keeps
// ownership and must keep the host alive while it is set.
void TFormDevBench::SetHost(IDevBenchHost* host) { host_ = host != nullptr ? host : &defaultHost_; }

// The report is written outside RunOnce, so the context's folder has not been worked out yet at
// this point. The screen facts live only for this call.
void TFormDevBench::FormCreate(TObject*) {
  TQtScreenFacts screen;
  reru::WriteSystemReport(ctx_, &screen);
}

// --- Timing protocol ------------------------------------------------------------------------------

void TFormDevBench::ShowWait() {
  // A second start without a stop must not save the wait cursor as the one to restore.
  if (waiting_) return;
  savedCursor_ = reru::SetWaitCursor();
  waiting_ = true;
}

void TFormDevBench::EndWait() {
  // Does nothing when no wait is on, so the timer events, RunOnce and the destructor can each call
  // it without knowing whether another has already done so.
  if (!waiting_) return;
  waiting_ = false;
  reru::RestoreCursor(savedCursor_);
}

void TFormDevBench::StartTimer() {
  ShowWait();
  // Read after the cursor change, so that the change is not part of the measured time; StopTimer
  // reads the clock first for the same reason.
  start_ = ctx_.clock->NowMs();
}

void TFormDevBench::StopTimer() {
  // The unsigned subtraction survives one wrap of the tick: a start at 4294967290 and a stop at 4
  // give 10 ms.
  elapsed_ = ctx_.clock->NowMs() - start_;
  EndWait();
}

// Takes UTF-8 and converts it for the memo. The message pump takes time of its own, so a line
// written between the start and the stop of a timer is counted in the result.
void TFormDevBench::AddLine(const std::string& text) {
  Memo->AddLine(reru::Utf8ToWide(text));
  // Lets a shown window show the line while a long series goes on. The system report of the
  // window's creation is written at start-up, while other windows are half made: no pump there.
  if (Visible()) reru::ProcessMessages();
}

// Wraps the body of the click handlers that start a run. A return inside the passed lambda leaves
// only the lambda, so a cancelled dialog still reaches the cleanup below. A click refused here is
// dropped, not queued.
template <class F>
void TFormDevBench::RunOnce(F&& run) {
  if (running_) return;
  running_ = true;
  // Worked out anew for each run, since the host can be replaced between runs. The host's folder
  // goes first and the temporary folder is the fallback.
  std::string folder = host_->SettingsFolder();
  if (folder.empty()) folder = reru::WideToUtf8(reru::GetTempFolder());
  // Files are named by appending to the folder, so "/tmp/bench" becomes "/tmp/bench/". An empty
  // folder stays empty, as a lone "/" would mean the root directory.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  ctx_.folder = folder;
  run();
  // Catches a run that started a timer and returned without stopping it.
  EndWait();
  running_ = false;
}

// --- Image, machine and stroke runs ---------------------------------------------------------------

void TFormDevBench::ButtonFillTest1Click(TObject*) { RunOnce([this] { reru::RunFill1(ctx_); }); }
// The plain runs take everything they need from ctx_, so sizes or a clock changed through
// Context() apply from the next click.
void TFormDevBench::ButtonFillTest8Click(TObject*) { RunOnce([this] { reru::RunFill8(ctx_); }); }
void TFormDevBench::ButtonFillTest32Click(TObject*) { RunOnce([this] { reru::RunFill32(ctx_); }); }
void TFormDevBench::ButtonFillTest64Click(TObject*) { RunOnce([this] { reru::RunFill64(ctx_); }); }
void TFormDevBench::ButtonMipmapClick(TObject*) { RunOnce([this] { reru::RunMipmap(ctx_); }); }
void TFormDevBench::ButtonCircleClick(TObject*) { RunOnce([this] { reru::RunCircle(ctx_); }); }
void TFormDevBench::ButtonRotClick(TObject*) { RunOnce([this] { reru::RunRot(ctx_); }); }
void TFormDevBench::ButtonAllocClick(TObject*) { RunOnce([this] { reru::RunAlloc(ctx_); }); }
void TFormDevBench::ButtonLineClick(TObject*) { RunOnce([this] { reru::RunLine(ctx_); }); }
void TFormDevBench::ButtonSetGetClick(TObject*) { RunOnce([this] { reru::RunSetGet(ctx_); }); }
void TFormDevBench::ButtonStrokeClick(TObject*) { RunOnce([this] { reru::RunStroke(ctx_); }); }
void TFormDevBench::ButtonThreadClick(TObject*) { RunOnce([this] { reru::RunThread(ctx_); }); }
void TFormDevBench::ButtonMaxMallocClick(TObject*) { RunOnce([this] { reru::RunMaxMalloc(ctx_); }); }
void TFormDevBench::ButtonMallocSpeedClick(TObject*) { RunOnce([this] { reru::RunMallocSpeed(ctx_); }); }
void TFormDevBench::ButtonFileWriteClick(TObject*) { RunOnce([this] { reru::RunFileWrite(ctx_); }); }

// --- Runs on the active document window -----------------------------------------------------------

void TFormDevBench::ButtonUVClick(TObject*) {
  RunOnce([this] {
    reru::TBenchDocument doc;
    // The document is asked for inside RunOnce, so a refused click does not reach the host.
    // Without a document the run is still called, with null, and has to deal with that itself.
    const bool has = host_->ActiveDocument(doc);
    reru::RunUpdateViewM(ctx_, has ? &doc : nullptr);
  });
}

void TFormDevBench::ButtonUV2Click(TObject*) {
  RunOnce([this] {
    reru::TBenchDocument doc;
    const bool has = host_->ActiveDocument(doc);
    reru::RunUpdateViewSC(ctx_, has ? &doc : nullptr);
  });
}

void TFormDevBench::Experiment() { host_->CenterActiveLayer(); }

void TFormDevBench::ButtonExperimentClick(TObject*) {
  RunOnce([this] {
    Memo->ClearLines();
    // The host does this work without a bench context, so the form times it with its own
    // StartTimer and StopTimer. The result lines come after the stop, which keeps the message pump
    // out of the figure.
    StartTimer();
    Experiment();
    StopTimer();
    AddLine("");
    AddLine("Done: " + std::to_string(elapsed_) + " ms");
  });
}

// --- Document files ---------------------------------------------------------------------------------

void TFormDevBench::ButtonValidTvpClick(TObject*) {
  RunOnce([this] {
    TOpenDialog dialog(nullptr);
    dialog.Filter = kTvpFilter;
    dialog.Options = ofFileMustExist;
    // The file is chosen before the run is called, so the time spent in the dialog cannot enter a
    // timing.
    if (!dialog.Execute()) return;
    reru::RunValidTvp(ctx_, ChosenPath(dialog));
  });
}

void TFormDevBench::ButtonTvpTestClick(TObject*) {
  // The menu opens at the button's top left corner, converted to screen coordinates. Opening it
  // needs no RunOnce, because the items' own handlers go through it.
  const TPoint corner = ButtonTvpTest->ClientToScreen({0, 0});
  PopupMenuTvp->Popup(corner.X, corner.Y);
}

void TFormDevBench::ExportTvp(reru::CMangaEngine& document, bool difference) {
  TSaveDialog dialog(nullptr);
  dialog.Filter = L"test export (*.tvp)|*.tvp";
  dialog.DefaultExt = L"tvp";
  dialog.Options = ofOverwritePrompt;
  if (!dialog.Execute()) return;
  // Set only after the dialog has closed, so the user does not pick a file under a wait cursor.
  // The scope lasts until the return and so covers the failure line as well.
  reru::CWaitCursorScope wait;
  // A file that could not be written must not read like a timing of a good one.
  if (!reru::RunExportTvp(ctx_, document, ChosenPath(dialog), difference)) AddLine("Export Failed");
}

void TFormDevBench::ItemTvpSaveAllClick(TObject*) {
  RunOnce([this] {
    reru::TBenchDocument doc;
    // The host can report a window whose engine is null, and ExportTvp takes a reference, so both
    // are checked first. Without a document the click does nothing, and no dialog opens.
    if (host_->ActiveDocument(doc) && doc.engine != nullptr) ExportTvp(*doc.engine, false);
  });
}

void TFormDevBench::ItemTvpSaveDiffClick(TObject*) {
  RunOnce([this] {
    reru::TBenchDocument doc;
    if (host_->ActiveDocument(doc) && doc.engine != nullptr) ExportTvp(*doc.engine, true);
  });
}

void TFormDevBench::ItemTvpImportDiffClick(TObject*) {
  RunOnce([this] {
    reru::TBenchDocument doc;
    // Checked before the dialog, so nobody is asked for a file that has no document to go into.
    if (!host_->ActiveDocument(doc) || doc.engine == nullptr) return;
    TOpenDialog dialog(nullptr);
    dialog.Filter = kTvpFilter;
    dialog.Options = ofFileMustExist;
    if (!dialog.Execute()) return;
    // The progress display has to be open around the import, which reports to it through the
    // callback. The import changes the active document in place, so the tool windows are refreshed
    // afterwards, once the progress display has closed.
    reru::BeginProgress(false);
    reru::RunImportDiff(*doc.engine, ChosenPath(dialog), host_->Fonts(), reru::GetProgressCallback());
    reru::EndProgress();
    host_->RefreshAfterImport();
  });
}

void TFormDevBench::ItemTvpSaveFastClick(TObject*) {
  RunOnce([this] {
    // Cleared before the checks, so with no document or a cancelled dialog the memo stays empty
    // and shows no older result.
    Memo->ClearLines();
    reru::TBenchDocument doc;
    if (!host_->ActiveDocument(doc) || doc.engine == nullptr) return;
    TSaveDialog dialog(nullptr);
    dialog.Filter = kTvpFilter;
    // Without the wildcard: a name typed bare gets ".tvp", not ".*.tvp".
    dialog.DefaultExt = L"tvp";
    if (!dialog.Execute()) return;
    reru::RunSaveFast(ctx_, doc.engine, ChosenPath(dialog));
  });
}
