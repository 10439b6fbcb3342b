#pragma once
// The developer's debug log: timing lines and status text from anywhere in the program. Every
// caller, engine or window, writes through this one interface; the log window installs itself
// over the do-nothing default, so that engine code below the windows reaches it too. While the
// log is hidden every call costs one visibility test (StartTimer still sets the start tick).
// UI thread only.

#include <string>

namespace reru {

class IDebugLog {
 public:
  virtual ~IDebugLog() = default;
  // The log is shown; the calls below change nothing while it is not.
  virtual bool Visible() { return false; }
  // Appends one line.
  virtual void Line(const std::wstring& /*text*/) {}
  // Replaces the status line.
  virtual void Status(const std::wstring& /*text*/) {}
  // Describes the pointer input of the active document window in the pointer line.
  virtual void PointerState() {}
  // The start tick of every timing := now, whether the log is shown or not. There is one start
  // tick for the whole program: nested timings share it.
  virtual void StartTimer() {}
  // Appends text + the milliseconds since the start tick + " [ms]" (no blank is added: the
  // labels end in ": " or a blank); the start tick stays.
  virtual void LogElapsed(const std::wstring& /*text*/) {}
  void LogElapsed() { LogElapsed(std::wstring()); }
  // The filter preview's three times into the status line.
  void ShowFilterTimes(int work, int filter, int view);
  // Window messages are written to the log (the developer switch "Debug WM").
  virtual bool LogMessages() { return DebugWindowMessages(); }
  static bool DebugWindowMessages();
  static void SetDebugWindowMessages(bool on);
};

// The status text ShowFilterTimes shows.
std::wstring FilterTimesText(int work, int filter, int view);

// The installed log, or a log that does nothing.
IDebugLog& DebugLog();
// Installs the log every caller reaches; null puts the do-nothing log back. Returns the previous
// one (null for the default).
IDebugLog* InstallDebugLog(IDebugLog* log);

}  // namespace reru
