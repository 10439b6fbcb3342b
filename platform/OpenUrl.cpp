/*
 * Passes non-empty targets to the installed opener and returns its answer.
 */
#include "platform/OpenUrl.h"

#include <mutex>

namespace plat {
namespace {
std::mutex g_mutex;
UrlOpenerFn g_opener;
}  // namespace

bool OpenUrl(const std::string& target) {
  if (target.empty()) return false;
  UrlOpenerFn opener;
  {
    std::lock_guard lock(g_mutex);
    // The copy lets a slow opener run without holding the lock.
    opener = g_opener;
  }
  return opener ? opener(target) : false;
}

void SetUrlOpener(UrlOpenerFn opener) {
  std::lock_guard lock(g_mutex);
  g_opener = std::move(opener);
}

}  // namespace plat
