// What a second start sends to the running instance, as any local process could send it: the
// running side hands over only a complete message within the size limit, exactly as sent, and
// answers it; anything else is dropped or refused without harm.

#include <stdlib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalSocket>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/qt/SingleInstance.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzTarget.h"

namespace {

struct Received {
  int calls = 0;
  std::uint32_t tag = 0;
  std::vector<std::uint8_t> body;
};

Received& Last() {
  static Received received;
  return received;
}

plat::SingleInstance& Running() {
  static plat::SingleInstance* instance = [] {
    // The guard and the socket go to a folder of this process only.
    ::setenv("XDG_RUNTIME_DIR", tvfuzz::ScratchFolder().c_str(), 1);
    if (QCoreApplication::instance() == nullptr) {
      static int argc = 1;
      static char name[] = "fuzz";
      static char* argv[] = {name, nullptr};
      new QCoreApplication(argc, argv);
    }
    auto* guard = new plat::SingleInstance("tvfuzz");
    guard->Claim();
    guard->Listen([](std::uint32_t tag, const std::vector<std::uint8_t>& body) {
      Received& r = Last();
      ++r.calls;
      r.tag = tag;
      r.body = body;
      return body.size() % 2 == 0;
    });
    return guard;
  }();
  return *instance;
}

// Lets the running side work until the sender has its answer or `ms` have passed.
void Pump(QLocalSocket& sender, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms && sender.bytesAvailable() < 1 && sender.state() == QLocalSocket::ConnectedState) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    sender.waitForReadyRead(1);
  }
}

}  // namespace

TV_FUZZ_TARGET(SingleInstance) {
  plat::SingleInstance& running = Running();
  Last() = Received{};
  std::uint32_t tag = 0;
  std::uint32_t length = 0;
  if (size >= 8) {
    std::memcpy(&tag, data, 4);
    std::memcpy(&length, data + 4, 4);
  }
  const bool tooLong = size >= 8 && length > plat::SingleInstance::kMaxMessageBytes;
  const bool complete = size >= 8 && !tooLong && size - 8 >= length;

  QLocalSocket sender;
  sender.connectToServer(QString::fromStdString(running.SocketPath().string()));
  TV_FUZZ_CHECK(sender.waitForConnected(1000));
  sender.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
  sender.flush();
  // A message that cannot be answered yet gets a short while only; the others must be answered.
  Pump(sender, complete || tooLong ? 2000 : 5);

  char answer = -1;
  const bool answered = sender.bytesAvailable() >= 1 && sender.read(&answer, 1) == 1;
  if (complete) {
    TV_FUZZ_CHECK(Last().calls == 1 && Last().tag == tag);
    TV_FUZZ_CHECK(Last().body == std::vector<std::uint8_t>(data + 8, data + 8 + length));
    TV_FUZZ_CHECK(answered && answer == (length % 2 == 0 ? 1 : 0));
  } else {
    TV_FUZZ_CHECK(Last().calls == 0);
    TV_FUZZ_CHECK(answered == tooLong && (!answered || answer == 0));
  }
  sender.abort();
  // Let the running side see the hang-up and drop the connection.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
