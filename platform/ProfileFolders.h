#pragma once
// Where colour profiles are installed: the system's folder first, then the user's own.

#include <filesystem>
#include <vector>

namespace plat {

// "/usr/share/color/icc", then "icc" in the user's data folder ($XDG_DATA_HOME when it is an
// absolute path, else ~/.local/share) when there is one. Whether they exist is not checked.
std::vector<std::filesystem::path> ProfileFolders();

}  // namespace plat
