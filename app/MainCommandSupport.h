#pragma once
// What the frame's document and image commands share: the window they act on, the progress
// window around their work and the timing lines of the debug log.

#include <cstdint>
#include <string>

#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "foundation/Progress.h"
#include "platform/Clock.h"

// The active document window once it has finished loading, when it shows a document.
inline TMDIChild* DocumentWindow(const TMainForm& form) {
  TMDIChild* child = form.ActiveReadyChild();
  return child != nullptr && child->Document() != nullptr ? child : nullptr;
}

// The progress window from construction to destruction.
class CProgressScope {
 public:
  explicit CProgressScope(bool cancelable) { reru::BeginProgress(cancelable); }
  ~CProgressScope() { reru::EndProgress(); }
  CProgressScope(const CProgressScope&) = delete;
  CProgressScope& operator=(const CProgressScope&) = delete;
};

// Lines of elapsed milliseconds for the debug log, while it is visible: text + ms + " [ms]".
class CElapsedLog {
 public:
  CElapsedLog() : start_(plat::TickMs()) {}
  void Restart() { start_ = plat::TickMs(); }
  void Line(const std::wstring& text) const {
    IDebugLog& log = *ShellHooks().debugLog;
    if (log.Visible()) log.Line(text + std::to_wstring(plat::TickMs() - start_) + L" [ms]");
  }
  static void Plain(const std::wstring& text) {
    IDebugLog& log = *ShellHooks().debugLog;
    if (log.Visible()) log.Line(text);
  }

 private:
  std::uint32_t start_;
};
