#pragma once
// Signals a process the test started itself, and no other. A QProcess that never started, or has
// ended, gives 0 as its id, and kill(0, ...) signals the whole process group: the test program
// and whatever started it.

#include <gtest/gtest.h>

#include <QProcess>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/types.h>

namespace tvtest {

inline ::testing::AssertionResult SignalStarted(const QProcess& process, int signal) {
  if (process.state() != QProcess::Running) {
    return ::testing::AssertionFailure() << "signal " << signal << ": the process is not running";
  }
  const qint64 id = process.processId();
  if (id <= 0) return ::testing::AssertionFailure() << "signal " << signal << ": no process id (" << id << ")";
  if (::kill(static_cast<pid_t>(id), signal) != 0) {
    return ::testing::AssertionFailure() << "signal " << signal << ": " << std::strerror(errno);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace tvtest
