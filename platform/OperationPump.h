#pragma once
// One operation at a time. While a long operation's progress window handles the application's
// events, the code that runs is not the operation's: it is the user's clicks, keys, drops and menu
// commands, and the timers, while the operation waits below them for its next report. Nothing
// started there may open a modal loop (a dialog or a message box would hold the operation still
// while it stays open), start a second operation inside the first (it would take over the progress
// window, and could end or cancel it), close a window the operation may be using, or edit a
// document. The pumps of an operation mark themselves here; whatever the user asks for from one
// is refused, at once and for good: nothing is kept to be carried out once the command is over,
// which would surprise the user long after the request. Every refusal tells the user the same
// way, through the one notice below.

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

// Refuses a request that the caller knows a running command forbids, even outside a pump (a
// close asked for from a modal loop the command opened): gives the notice when `commandRuns`.
// Returns `commandRuns`.
bool RefusedWhile(bool commandRuns);

// How the user is told that what they asked for cannot be done while the command runs (the main
// window's status line). Empty says nothing. Returns the previous notice.
using RefusalNotice = std::function<void()>;
RefusalNotice InstallRefusalNotice(RefusalNotice notice);

}  // namespace plat
