/*
 * Turns three termination signals into ordinary calls on the Qt event loop. OnSignal writes the
 * signal's number as one byte into a socket pair; a QSocketNotifier on the other end wakes the
 * loop, which reads the bytes and calls the stored handler with each. Installing removes the
 * previous set-up first, so there is one pair, one notifier and one handler at a time.
 */
#include "platform/qt/TerminationSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace plat {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the signal handler, read on the UI thread: a signal handler may do little more
// than write(2).
int g_pipe[2] = {-1, -1};

struct State {
  std::unique_ptr<QSocketNotifier> notifier;
  std::function<void(int)> handler;
};

State& GetState() {
  static State state;
  return state;
}

extern "C" void OnSignal(int signal) {
  // A failing write changes errno, which the interrupted code may be about to read.
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(signal);
  if (g_pipe[1] >= 0) {
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
  }
  errno = saved;
}

void ClosePipe() {
  for (int& fd : g_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

}  // namespace

bool InstallTerminationHandler(std::function<void(int)> handler) {
  RemoveTerminationHandler();
  // Non-blocking, so a full buffer cannot stall the signal handler, and the notifier's read loop
  // ends once the bytes run out.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
    g_pipe[0] = g_pipe[1] = -1;
    return false;
  }
  State& state = GetState();
  state.handler = std::move(handler);
  state.notifier = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
  QObject::connect(state.notifier.get(), &QSocketNotifier::activated, [] {
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1) {
      if (GetState().handler) GetState().handler(byte);
    }
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  bool ok = true;
  for (int s : kSignals) ok = ::sigaction(s, &action, nullptr) == 0 && ok;
  return ok;
}

void RemoveTerminationHandler() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  // The default actions come back before the pair is closed, so no later signal makes OnSignal
  // write to a closed descriptor.
  for (int s : kSignals) ::sigaction(s, &action, nullptr);
  State& state = GetState();
  state.notifier.reset();
  state.handler = nullptr;
  ClosePipe();
}

}  // namespace plat
