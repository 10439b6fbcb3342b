#include "platform/qt/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>
#include <algorithm>

namespace plat {
namespace {

// A message is the tag and the body length, both 32-bit little-endian, then the body. The
// answer is one byte: 1 accepted, 0 refused.
constexpr int kHeaderBytes = 8;

QString RuntimeFolder() {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath();
  return dir;
}

}  // namespace

struct SingleInstance::Impl {
  QString lockPath;
  QString socketPath;
  std::unique_ptr<QLockFile> lock;
  std::unique_ptr<QLocalServer> server;
  Handler handler;
  int incompleteTimeoutMs = kDefaultIncompleteTimeoutMs;

  void Serve(QLocalSocket* socket);
};

SingleInstance::SingleInstance(const std::string& name) : impl_(new Impl) {
  const QString base = RuntimeFolder() + "/" + QString::fromStdString(name);
  impl_->lockPath = base + ".lock";
  impl_->socketPath = base + ".socket";
}

SingleInstance::~SingleInstance() { Release(); }

void SingleInstance::Release() {
  StopListening();
  if (impl_->lock) impl_->lock->unlock();
}

void SingleInstance::SetIncompleteTimeout(int ms) { impl_->incompleteTimeoutMs = ms; }

std::filesystem::path SingleInstance::LockPath() const { return impl_->lockPath.toStdString(); }
std::filesystem::path SingleInstance::SocketPath() const {
  return impl_->socketPath.toStdString();
}

bool SingleInstance::Claim() {
  if (impl_->lock && impl_->lock->isLocked()) return true;
  impl_->lock = std::make_unique<QLockFile>(impl_->lockPath);
  // Never stale by age: only a holder that no longer runs gives the guard up.
  impl_->lock->setStaleLockTime(0);
  if (impl_->lock->tryLock(0)) return true;
  return impl_->lock->error() != QLockFile::LockFailedError;
}

SingleInstance::SendResult SingleInstance::Send(std::uint32_t tag,
                                                const std::vector<std::uint8_t>& body,
                                                int connectTimeoutMs, int answerTimeoutMs) {
  if (body.size() > kMaxMessageBytes) return SendResult::Refused;
  QLocalSocket socket;
  socket.connectToServer(impl_->socketPath);
  if (!socket.waitForConnected(connectTimeoutMs)) return SendResult::NoInstance;
  QByteArray message(kHeaderBytes, '\0');
  qToLittleEndian<quint32>(tag, message.data());
  qToLittleEndian<quint32>(static_cast<quint32>(body.size()), message.data() + 4);
  message.append(reinterpret_cast<const char*>(body.data()), static_cast<qsizetype>(body.size()));
  socket.write(message);
  if (!socket.waitForBytesWritten(connectTimeoutMs) && socket.bytesToWrite() > 0) {
    return SendResult::Refused;
  }
  // The running instance answers as soon as it has taken the message; a closed connection or
  // an instance that does not answer in time ends the wait.
  QElapsedTimer waited;
  waited.start();
  while (socket.bytesAvailable() < 1 && waited.elapsed() < answerTimeoutMs) {
    if (socket.state() != QLocalSocket::ConnectedState) break;
    socket.waitForReadyRead(static_cast<int>(std::min<qint64>(200, answerTimeoutMs - waited.elapsed() + 1)));
  }
  char answer = 0;
  if (socket.read(&answer, 1) != 1) return SendResult::Refused;
  socket.disconnectFromServer();
  return answer == 1 ? SendResult::Accepted : SendResult::Refused;
}

bool SingleInstance::Listen(Handler handler) {
  impl_->handler = std::move(handler);
  impl_->server = std::make_unique<QLocalServer>();
  impl_->server->setSocketOptions(QLocalServer::UserAccessOption);
  // A socket left by a process that died is ours to replace: we hold the guard.
  QLocalServer::removeServer(impl_->socketPath);
  if (!impl_->server->listen(impl_->socketPath)) {
    impl_->server.reset();
    return false;
  }
  Impl* impl = impl_.get();
  QObject::connect(impl_->server.get(), &QLocalServer::newConnection, [impl] {
    while (QLocalSocket* socket = impl->server->nextPendingConnection()) impl->Serve(socket);
  });
  return true;
}

void SingleInstance::StopListening() {
  if (impl_->server) {
    impl_->server->close();
    impl_->server.reset();
  }
  impl_->handler = nullptr;
}

void SingleInstance::Impl::Serve(QLocalSocket* socket) {
  QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
  auto* timer = new QTimer(socket);
  timer->setSingleShot(true);
  QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->abort(); });
  timer->start(incompleteTimeoutMs);

  auto finish = [socket](bool accepted) {
    const char answer = accepted ? 1 : 0;
    socket->write(&answer, 1);
    socket->flush();
    socket->disconnectFromServer();
  };
  auto done = std::make_shared<bool>(false);
  QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, timer, finish, done] {
    if (*done) {
      // Anything after a complete message is not part of the protocol.
      socket->readAll();
      return;
    }
    if (socket->bytesAvailable() < kHeaderBytes) return;
    const QByteArray header = socket->peek(kHeaderBytes);
    const quint32 tag = qFromLittleEndian<quint32>(header.constData());
    const quint32 length = qFromLittleEndian<quint32>(header.constData() + 4);
    if (length > kMaxMessageBytes) {
      *done = true;
      timer->stop();
      socket->readAll();
      finish(false);
      return;
    }
    if (socket->bytesAvailable() < kHeaderBytes + static_cast<qint64>(length)) return;
    // The message is whole: the cut-off for half-sent messages no longer applies, however
    // long the handler takes.
    *done = true;
    timer->stop();
    socket->read(kHeaderBytes);
    const QByteArray data = socket->read(length);
    const std::vector<std::uint8_t> body(data.begin(), data.end());
    // The handler may run a nested event loop (a message box); keep the socket alive.
    QPointer<QLocalSocket> guard(socket);
    const bool accepted = handler ? handler(tag, body) : false;
    if (guard) finish(accepted);
  });
}

}  // namespace plat
