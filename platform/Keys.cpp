#include "platform/Keys.h"

#include <algorithm>
#include <array>
#include <iterator>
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

void ResyncKeys() {
  // Virtual-key codes of the left, right and middle mouse buttons and the two extra buttons.
  constexpr int kButtons[] = {0x01, 0x02, 0x04, 0x05, 0x06};
  const KeyQueryImpl& query = Query();
  for (int vk = 0; vk < 256; ++vk) {
    std::atomic<bool>& down = g_down[static_cast<std::size_t>(vk)];
    if (!down.load(std::memory_order_relaxed)) continue;
    if (std::find(std::begin(kButtons), std::end(kButtons), vk) != std::end(kButtons)) continue;
    const bool modifier = vk == kVkShift || vk == kVkControl || vk == kVkMenu;
    if (modifier && (!query || query(vk))) continue;
    down.store(false, std::memory_order_relaxed);
  }
}

KeyQueryImpl InstallKeyQuery(KeyQueryImpl impl) { return std::exchange(Query(), std::move(impl)); }

}  // namespace plat
