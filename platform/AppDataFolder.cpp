/*
 * Finds the user's folders from the environment, the password database and the desktop's
 * user-dirs.dirs file. HomeFolder is the base: AppDataFolder falls back on it, SettingsFolder and
 * the pictures lookup build on AppDataFolder, and DialogStartFolder chooses among the results. An
 * empty path means "not found" and is passed up by each step, except that DialogStartFolder ends
 * at the root. Nothing here creates a folder.
 */
#include "platform/AppDataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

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
  // Appending to an empty base would give a relative path, which resolves against the working
  // folder.
  if (base.empty()) return {};
  return base / "tovrin++";
}

}  // namespace plat

namespace plat {

namespace {

// XDG_PICTURES_DIR of the user-dirs.dirs file: a quoted "$HOME/..." or absolute path.
std::filesystem::path PicturesFromUserDirs(const std::filesystem::path& home) {
  const std::filesystem::path config = AppDataFolder();
  if (config.empty()) return {};
  std::ifstream in(config / "user-dirs.dirs");
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=";
  std::filesystem::path found;
  while (std::getline(in, line)) {
    const std::size_t start = line.find_first_not_of(" \t");
    // The key must be the first thing after the blanks, so lines commented out with # are skipped.
    if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
    std::string value = line.substr(start + key.size());
    if (value.size() < 2 || value.front() != '"') continue;
    const std::size_t close = value.find('"', 1);
    if (close == std::string::npos) continue;
    value = value.substr(1, close - 1);
    if (value.rfind("$HOME", 0) == 0) {
      if (home.empty()) continue;
      // With home /home/u, "$HOME/Art" loses its first five characters and becomes /home/u/Art.
      value = home.string() + value.substr(5);
    }
    // No break here: when the key occurs more than once, the last usable line wins.
    if (!value.empty() && value.front() == '/') found = value;
  }
  return found;
}

}  // namespace

std::filesystem::path PicturesFolder() {
  const std::filesystem::path home = HomeFolder();
  std::filesystem::path pictures = PicturesFromUserDirs(home);
  if (pictures.empty() && !home.empty()) pictures = home / "Pictures";
  std::error_code ec;
  // The error_code overload reports an unreadable or absent folder as false instead of throwing.
  if (pictures.empty() || !std::filesystem::is_directory(pictures, ec)) return {};
  pictures = pictures.lexically_normal();
  // Normalising keeps a trailing slash, which leaves the file name empty: /home/u/Art/ becomes
  // /home/u/Art here, while the root stays the root.
  if (!pictures.has_filename() && pictures.has_parent_path()) pictures = pictures.parent_path();
  return pictures;
}

std::filesystem::path DialogStartFolder(const std::vector<std::filesystem::path>& preferred) {
  std::error_code ec;
  for (const std::filesystem::path& folder : preferred) {
    if (folder.is_absolute() && std::filesystem::is_directory(folder, ec)) return folder;
  }
  for (const std::filesystem::path& folder : {PicturesFolder(), HomeFolder()}) {
    if (!folder.empty()) return folder;
  }
  return "/";
}

}  // namespace plat
