#include "platform/ProfileFolders.h"

#include <cstdlib>

#include "platform/AppDataFolder.h"

namespace plat {

std::vector<std::filesystem::path> ProfileFolders() {
  std::vector<std::filesystem::path> folders{"/usr/share/color/icc"};
  // A relative XDG_DATA_HOME is invalid and is ignored, as the base-directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    folders.push_back(std::filesystem::path(xdg) / "icc");
  } else if (const std::filesystem::path home = HomeFolder(); !home.empty()) {
    folders.push_back(home / ".local/share/icc");
  }
  return folders;
}

}  // namespace plat
