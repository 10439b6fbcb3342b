/*
 * Serves the menu bar colour from a replaceable callback guarded by a mutex.
 */
#include "platform/SystemColors.h"

#include <mutex>

namespace plat {
namespace {
std::mutex g_mutex;
MenuBarColorFn g_provider;
}  // namespace

std::uint32_t MenuBarColor() {
  MenuBarColorFn provider;
  {
    std::lock_guard lock(g_mutex);
    // Copied so that the provider runs unlocked and may itself replace the provider.
    provider = g_provider;
  }
  return provider ? (provider() & 0xFFFFFFu) : kDefaultMenuBarColor;
}

void SetMenuBarColorProvider(MenuBarColorFn provider) {
  std::lock_guard lock(g_mutex);
  g_provider = std::move(provider);
}

}  // namespace plat
