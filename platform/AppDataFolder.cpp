#include "platform/AppDataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace plat {

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
  // A session without HOME still has a home folder in the password database.
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr &&
                                            pw->pw_dir[0] == '/') {
    return pw->pw_dir;
  }
  return {};
}

std::filesystem::path AppDataFolder() {
  // A relative XDG_CONFIG_HOME is invalid and is ignored, as the base-directory rules say.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/') {
    return xdg;
  }
  const std::filesystem::path home = HomeFolder();
  if (home.empty()) return {};
  return home / ".config";
}

std::filesystem::path SettingsFolder() {
  const std::filesystem::path base = AppDataFolder();
  if (base.empty()) return {};
  return base / "tovrin++";
}

}  // namespace plat
