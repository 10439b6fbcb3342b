#pragma once
// TFormDevBench: the developer benchmark window. Each button runs a fixed series of timed runs
// over the engine (the runs of BenchRuns.h) and writes one line per run into Memo, so that
// builds and machines can be compared; the window opens with a report of the machine. The
// wait cursor shows while a run is timed, and every line is shown as it comes.
//
// Runs on the active document window reach it through the host the shell installs; without one
// they find no document.

#include <cstdint>
#include <string>

#include "devtools/BenchContext.h"
#include "devtools/EngineBenchRuns.h"
#include "devtools/SystemReport.h"
#include "foundation/SystemServices.h"
#include "forms/Form.h"
#include "forms/Memo.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"

namespace reru {
class CFontList;
}

// What the benchmark window needs of the main window and its document windows.
class IDevBenchHost {
 public:
  virtual ~IDevBenchHost() = default;
  // The active document window's document, view and window; false without one.
  virtual bool ActiveDocument(reru::TBenchDocument& /*document*/) { return false; }
  // Moves the active document's current layer to the canvas centre (one undo step) and fits
  // the window's view to its client area, refreshing the tool windows.
  virtual void CenterActiveLayer() {}
  // The tool windows show the active document again (after "Import Diff").
  virtual void RefreshAfterImport() {}
  // The installed fonts the document reader maps text fonts by; null for none.
  virtual const reru::CFontList* Fonts() { return nullptr; }
  // The settings folder, ending in "/", where the benchmark files go; empty for none.
  virtual std::string SettingsFolder() { return {}; }
  // The toolkit's screen facts for the report; null for none.
  virtual reru::IScreenFacts* Screen() { return nullptr; }
};

class TFormDevBench : public TForm {
 public:
  static constexpr int kClientWidth = 428;
  static constexpr int kClientHeight = 393;

  explicit TFormDevBench(TComponent* Owner);
  ~TFormDevBench() override;

  TMemo* Memo = nullptr;
  TButton* ButtonFillTest1 = nullptr;
  TButton* ButtonFillTest8 = nullptr;
  TButton* ButtonFillTest32 = nullptr;
  TButton* ButtonFillTest64 = nullptr;
  TButton* ButtonMipmap = nullptr;
  TButton* ButtonCircle = nullptr;
  TButton* ButtonRot = nullptr;
  TButton* ButtonAlloc = nullptr;
  TButton* ButtonLine = nullptr;
  TButton* ButtonSetGet = nullptr;
  TButton* ButtonStroke = nullptr;
  TButton* ButtonUV = nullptr;
  TButton* ButtonUV2 = nullptr;
  TButton* ButtonExperiment = nullptr;
  TButton* ButtonThread = nullptr;
  TButton* ButtonMaxMalloc = nullptr;
  TButton* ButtonMallocSpeed = nullptr;
  TButton* ButtonFileWrite = nullptr;
  TButton* ButtonValidTvp = nullptr;
  TButton* ButtonTvpTest = nullptr;
  TPopupMenu* PopupMenuTvp = nullptr;
  TMenuItem* ItemTvpSaveAll = nullptr;
  TMenuItem* ItemTvpSaveDiff = nullptr;
  TMenuItem* ItemTvpImportDiff = nullptr;
  TMenuItem* ItemTvpSaveFast = nullptr;

  // The shell's host (the default finds no document); the window does not own it.
  void SetHost(IDevBenchHost* host);
  IDevBenchHost& Host() { return *host_; }
  // What the runs measure with and how big they are; tests script the clock and shrink the sizes.
  reru::TBenchContext& Context() { return ctx_; }

  void FormCreate(TObject* Sender);
  void ButtonFillTest1Click(TObject* Sender);
  void ButtonFillTest8Click(TObject* Sender);
  void ButtonFillTest32Click(TObject* Sender);
  void ButtonFillTest64Click(TObject* Sender);
  void ButtonMipmapClick(TObject* Sender);
  void ButtonCircleClick(TObject* Sender);
  void ButtonRotClick(TObject* Sender);
  void ButtonAllocClick(TObject* Sender);
  void ButtonLineClick(TObject* Sender);
  void ButtonSetGetClick(TObject* Sender);
  void ButtonStrokeClick(TObject* Sender);
  void ButtonUVClick(TObject* Sender);
  void ButtonUV2Click(TObject* Sender);
  void ButtonExperimentClick(TObject* Sender);
  void ButtonThreadClick(TObject* Sender);
  void ButtonMaxMallocClick(TObject* Sender);
  void ButtonMallocSpeedClick(TObject* Sender);
  void ButtonFileWriteClick(TObject* Sender);
  void ButtonValidTvpClick(TObject* Sender);
  void ButtonTvpTestClick(TObject* Sender);
  void ItemTvpSaveAllClick(TObject* Sender);
  void ItemTvpSaveDiffClick(TObject* Sender);
  void ItemTvpImportDiffClick(TObject* Sender);
  void ItemTvpSaveFastClick(TObject* Sender);

  // The timing protocol: the wait cursor (the cursor before it is kept) and the start tick;
  // the elapsed milliseconds and the cursor back.
  void StartTimer();
  void StopTimer();
  std::uint32_t Elapsed() const { return elapsed_; }
  // One line of Memo, shown at once: the pending messages are handled once.
  void AddLine(const std::string& text);
  // "Save All" / "Save Diff" of the document: a save dialog, then the timed export.
  void ExportTvp(reru::CMangaEngine& document, bool difference);
  // The unlabelled button's work: the active document's current layer centred, the view fitted.
  void Experiment();

 private:
  class TSink final : public reru::IBenchSink {
   public:
    explicit TSink(TFormDevBench& form) : form_(form) {}
    void Clear() override { form_.Memo->ClearLines(); }
    void AddLine(const std::string& text) override { form_.AddLine(text); }

   private:
    TFormDevBench& form_;
  };
  class TCursorEvents final : public reru::IBenchTimerEvents {
   public:
    explicit TCursorEvents(TFormDevBench& form) : form_(form) {}
    void TimerStarted() override { form_.ShowWait(); }
    void TimerStopped() override { form_.EndWait(); }

   private:
    TFormDevBench& form_;
  };

  // Runs one series unless one is running already: the lines pump messages, and a click that
  // comes in meanwhile must not start a second series inside the first.
  template <class F>
  void RunOnce(F&& run);
  void ShowWait();
  void EndWait();
  TButton* MakeButton(const wchar_t* name, const wchar_t* caption, int column, int row);
  TMenuItem* MakeItem(const wchar_t* name, const wchar_t* caption);

  IDevBenchHost defaultHost_;
  IDevBenchHost* host_ = &defaultHost_;
  TSink sink_{*this};
  TCursorEvents cursorEvents_{*this};
  reru::TBenchContext ctx_;
  std::uint32_t start_ = 0;
  std::uint32_t elapsed_ = 0;
  reru::TCursorHandle savedCursor_{};
  bool waiting_ = false;
  bool running_ = false;
};

extern TFormDevBench* FormDevBench;
