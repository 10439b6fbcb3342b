/*
 * Fetches the monitor list afresh from the installed provider on each call.
 */
#include "platform/Monitors.h"

#include <mutex>

namespace plat {
namespace {
std::mutex g_mutex;
MonitorsProvider g_provider;
}  // namespace

std::vector<MonitorInfo> Monitors() {
  MonitorsProvider provider;
  {
    std::lock_guard lock(g_mutex);
    // Copied under the lock, then called outside it, so the provider may itself call
    // SetMonitorsProvider.
    provider = g_provider;
  }
  return provider ? provider() : std::vector<MonitorInfo>{};
}

void SetMonitorsProvider(MonitorsProvider provider) {
  std::lock_guard lock(g_mutex);
  g_provider = std::move(provider);
}

}  // namespace plat
