#pragma once
// One running instance per user: the first process to claim a named guard runs; a later one
// hands a short message to it over a local socket and ends. The guard is a lock file in the
// user's runtime folder, so it disappears with the process that holds it, and the socket
// beside it is reachable only by the same user.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class SingleInstance {
 public:
  // The largest message body the running instance reads; longer ones are refused unread.
  static constexpr std::size_t kMaxMessageBytes = 4096;

  // `name` names the guard; the lock and the socket take their names from it.
  explicit SingleInstance(const std::string& name);
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // True when this process now holds the guard (also when the guard cannot be made at all,
  // so that the program still starts); false when another process holds it.
  bool Claim();

  enum class SendResult {
    NoInstance,  // nobody listens (the running instance has no window yet, or is closing)
    Accepted,    // the running instance took the message and has handled it
    Refused,     // it read the message and refused it, or ended without answering
  };
  // Second instance: sends a tagged message and waits for the running instance's answer, at
  // most `answerTimeoutMs` once the message is written (a running instance that hangs counts
  // as refusing). Bodies above kMaxMessageBytes are not sent.
  SendResult Send(std::uint32_t tag, const std::vector<std::uint8_t>& body,
                  int connectTimeoutMs = 2000, int answerTimeoutMs = 10000);

  // Running instance: the handler gets each complete message on the UI thread and returns
  // whether it accepted it; its answer goes back to the sender as soon as it returns, so a
  // handler that shows anything to the user should only queue that work. Returns false when
  // the socket cannot be opened.
  using Handler = std::function<bool(std::uint32_t tag, const std::vector<std::uint8_t>& body)>;
  bool Listen(Handler handler);
  // Stops taking messages (before the application object goes); the guard stays held.
  void StopListening();
  // Stops listening and gives the guard up, removing its lock file and socket.
  void Release();

  // How long a sender may take to deliver a whole message before it is cut off.
  static constexpr int kDefaultIncompleteTimeoutMs = 5000;
  void SetIncompleteTimeout(int ms);

  std::filesystem::path LockPath() const;
  std::filesystem::path SocketPath() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
