#pragma once
// Where the program keeps its settings (the user's configuration folder), and the user's own
// folders that dialogs start in.

#include <filesystem>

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

// The program's own settings folder inside it ("tovrin++"); empty when AppDataFolder is.
std::filesystem::path SettingsFolder();

}  // namespace plat
