/*
 * Passes tablet messages to registered listeners, all kept in one table under one mutex. Posting
 * copies the list, then calls each listener without holding the lock, so a listener may use the
 * other functions here.
 */
#include "platform/TabletInput.h"

#include <mutex>
#include <utility>
#include <vector>

namespace plat {
namespace {

struct Listeners {
  std::mutex mutex;
  std::vector<std::pair<std::uint32_t, TabletListener>> list;
  std::uint32_t lastToken = 0;
  bool available = false;
};

Listeners& Table() {
  static Listeners table;
  return table;
}

}  // namespace

std::uint32_t AddTabletListener(TabletListener listener) {
  Listeners& t = Table();
  std::lock_guard lock(t.mutex);
  // Zero is skipped when the counter wraps: after 0xFFFFFFFF the next token is 1.
  if (++t.lastToken == 0) ++t.lastToken;
  t.list.emplace_back(t.lastToken, std::move(listener));
  return t.lastToken;
}

void RemoveTabletListener(std::uint32_t token) {
  Listeners& t = Table();
  std::lock_guard lock(t.mutex);
  std::erase_if(t.list, [token](const auto& entry) { return entry.first == token; });
}

void PostTabletMessage(const TabletMessage& message) {
  std::vector<std::pair<std::uint32_t, TabletListener>> snapshot;
  {
    Listeners& t = Table();
    std::lock_guard lock(t.mutex);
    // Listeners added during the round are not in this copy, so they first hear the next message.
    snapshot = t.list;
  }
  for (const auto& [token, listener] : snapshot) {
    // A listener removed by an earlier one in this round hears nothing more.
    bool present = false;
    {
      Listeners& t = Table();
      std::lock_guard lock(t.mutex);
      for (const auto& entry : t.list) present = present || entry.first == token;
    }
    // An empty std::function would throw when called, so it is passed over.
    if (present && listener) listener(message);
  }
}

bool TabletFeedAvailable() {
  Listeners& t = Table();
  std::lock_guard lock(t.mutex);
  return t.available;
}

void SetTabletFeedAvailable(bool available) {
  Listeners& t = Table();
  std::lock_guard lock(t.mutex);
  t.available = available;
}

}  // namespace plat
