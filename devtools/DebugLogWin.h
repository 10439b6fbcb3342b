#pragma once
// TFormDebugLog: the developer's debug log, a small tool window kept above the main window. It
// collects timing lines and status text from the whole program while a developer watches; the
// program reaches it through the foundation's debug log (reru::DebugLog), which the shell points
// at Port(). Every operation does nothing while the window is hidden, except StartTimer. The log
// keeps every line until "Clear".

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "devtools/BenchContext.h"
#include "foundation/DebugLog.h"
#include "forms/Form.h"
#include "forms/Memo.h"
#include "forms/StdCtrls.h"

namespace reru {
class LumbraChild;
}

// The pointers that are down on a document window: the kinds of its touch list in list order
// (LumbraChild's sources: 0 finger, 1 pen, 2 eraser, 3 left, 4 middle, 5 right) and the presses
// handed to its input handler and not yet released.
struct TPointerInputs {
  std::vector<std::int32_t> sources;
  std::int32_t presses = 0;
};
TPointerInputs PointerInputsOf(const reru::LumbraChild& child);
// "Touch n / Mouse m ->  " and a word per entry ("Pen, ", "Finger, ", …); "NULL" without a
// document window.
std::wstring PointerStateText(const TPointerInputs* inputs);
// Fills the inputs of the active document window; false when there is none.
using TActivePointers = std::function<bool(TPointerInputs& inputs)>;

class TFormDebugLog : public TForm {
 public:
  static constexpr int kClientWidth = 482;
  static constexpr int kClientHeight = 272;
  // The gap between the log's bottom and the main window's bottom when it is shown.
  static constexpr int kBottomGap = 50;

  explicit TFormDebugLog(TComponent* Owner);
  ~TFormDebugLog() override;

  TLabel* Label1 = nullptr;  // status line
  TLabel* Label2 = nullptr;  // pointer line
  TMemo* Memo = nullptr;
  TButton* Button1 = nullptr;  // "Clear"

  // The active document window's pointers, installed by the shell; none means no document.
  TActivePointers ActivePointers;
  // The millisecond clock of the timings (the program's clock; tests script one).
  reru::IBenchClock* Clock = &reru::SystemBenchClock();

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormResize(TObject* Sender);
  void Button1Click(TObject* Sender);

  void StartTimer();
  void LogElapsed(const std::wstring& text);
  void LogElapsed() { LogElapsed(std::wstring()); }
  void Log(const std::wstring& text);
  void SetStatus(const std::wstring& text);
  void ShowFilterTimes(int work, int filter, int view);
  void ShowPointerState();
  std::uint32_t StartTick() const { return startTick_; }

  // The window as the program's debug log.
  reru::IDebugLog& Port() { return port_; }

 private:
  class TPort final : public reru::IDebugLog {
   public:
    explicit TPort(TFormDebugLog& form) : form_(form) {}
    bool Visible() override { return form_.Visible(); }
    void Line(const std::wstring& text) override { form_.Log(text); }
    void Status(const std::wstring& text) override { form_.SetStatus(text); }
    void PointerState() override { form_.ShowPointerState(); }
    void StartTimer() override { form_.StartTimer(); }
    void LogElapsed(const std::wstring& text) override { form_.LogElapsed(text); }

   private:
    TFormDebugLog& form_;
  };

  std::uint32_t startTick_ = 0;
  TPort port_{*this};
};

extern TFormDebugLog* FormDebugLog;
