#include "platform/Keys.h"

#include <array>
#include <atomic>
#include <utility>

namespace plat {
namespace {
// Atomic: the state is written on the UI thread and may be read by the pointer-input thread.
std::array<std::atomic<bool>, 256> g_down{};

KeyQueryImpl& Query() {
  static KeyQueryImpl impl;
  return impl;
}
}  // namespace

bool KeyDown(int vk) {
  if (vk < 0 || vk > 255) return false;
  if (g_down[static_cast<std::size_t>(vk)].load(std::memory_order_relaxed)) return true;
  const KeyQueryImpl& q = Query();
  return q ? q(vk) : false;
}

void SetKeyDown(int vk, bool down) {
  if (vk < 0 || vk > 255) return;
  g_down[static_cast<std::size_t>(vk)].store(down, std::memory_order_relaxed);
}

void ReleaseAllKeys() {
  for (auto& k : g_down) k.store(false, std::memory_order_relaxed);
}

KeyQueryImpl InstallKeyQuery(KeyQueryImpl impl) { return std::exchange(Query(), std::move(impl)); }

}  // namespace plat
