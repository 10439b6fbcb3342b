#pragma once
// Where the program keeps its settings (the user's configuration folder), and the user's own
// folders that dialogs start in.

#include <filesystem>
#include <vector>

namespace plat {

// The user's home folder: $HOME when it is an absolute path, else the password database's entry.
// Empty when neither gives one.
std::filesystem::path HomeFolder();

// The user's roaming application-data folder: $XDG_CONFIG_HOME when it is an absolute path,
// else $HOME/.config. Empty when neither can be found.
std::filesystem::path AppDataFolder();

// The user's pictures folder: XDG_PICTURES_DIR of "user-dirs.dirs" in AppDataFolder, else
// $HOME/Pictures. Empty when that folder does not exist.
std::filesystem::path PicturesFolder();

// The folder a file or folder dialog opens in: the first of `preferred` that is an existing
// folder given by an absolute path (the last folder the user chose, the document's or project's
// own), else PicturesFolder, else HomeFolder, else the root. Never the process's working folder,
// which for the start command is the program's own source folder.
std::filesystem::path DialogStartFolder(const std::vector<std::filesystem::path>& preferred);

// The program's own settings folder inside it ("tovrin++"); empty when AppDataFolder is.
std::filesystem::path SettingsFolder();

}  // namespace plat
