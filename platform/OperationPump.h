#pragma once
// While a long operation's progress window handles the application's events, the code that runs
// is not the operation's: it is the user's clicks, keys and menu commands, and the timers, while
// the operation waits below them for its next report. Nothing started there may open a modal loop
// (a dialog or a message box would hold the operation still while it stays open) or start a second
// operation inside the first (it would take over the progress window, and could end or cancel it).
// The pumps of an operation mark themselves here; the dialogs, boxes and commands ask before they
// start and are refused.

#include <functional>

namespace plat {

// Marks an operation's event pump for its lifetime; pumps may nest.
class COperationPump {
 public:
  COperationPump();
  ~COperationPump();
  COperationPump(const COperationPump&) = delete;
  COperationPump& operator=(const COperationPump&) = delete;
};

// True while an operation's pump handles events on this (the UI) thread.
bool InOperationPump();

// True when something asked for now must be refused because an operation's pump runs; the
// refusal notice has then been given. False, with nothing said, at any other time.
bool RefusedWhileOperationRuns();

// How the user is told that what they asked for has to wait for the running command (the main
// window's status line). Empty says nothing. Returns the previous notice.
using RefusalNotice = std::function<void()>;
RefusalNotice InstallRefusalNotice(RefusalNotice notice);

}  // namespace plat
