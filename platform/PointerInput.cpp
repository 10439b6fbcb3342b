/*
 * Keeps the latest state per pointer id in a table; one mutex guards both the table and the
 * availability flag.
 */
#include "platform/PointerInput.h"

#include <map>
#include <mutex>

namespace plat {
namespace {
std::mutex g_mutex;
std::map<std::uint32_t, PointerState>& Table() {
  static std::map<std::uint32_t, PointerState> table;
  return table;
}
bool g_available = false;
}  // namespace

void SetPointerState(const PointerState& state) {
  std::lock_guard lock(g_mutex);
  // Overwrites the whole entry, or creates it for a new id; nothing is merged from the earlier
  // state.
  Table()[state.id] = state;
}

void ForgetPointer(std::uint32_t id) {
  std::lock_guard lock(g_mutex);
  Table().erase(id);
}

bool GetPointerState(std::uint32_t id, PointerState& state) {
  std::lock_guard lock(g_mutex);
  const auto it = Table().find(id);
  if (it == Table().end()) return false;
  // Copied out under the lock, so later updates cannot change the caller's state.
  state = it->second;
  return true;
}

bool PointerInputAvailable() {
  std::lock_guard lock(g_mutex);
  return g_available;
}

void SetPointerInputAvailable(bool available) {
  std::lock_guard lock(g_mutex);
  g_available = available;
}

}  // namespace plat
