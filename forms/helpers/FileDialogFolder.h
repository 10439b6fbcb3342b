#pragma once
// The folder a file dialog opens in when its command keeps no folder of its own: where the user
// saved last, else the folder of the project shown last, else the pictures folder, else home.
// Never the folder the program was started from, where a file saved without a look at the
// dialog's folder would land unseen.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace reru {

// The folders the application knows of, the most wanted first (the folder of the last save, the
// project's); one counts only when it is an existing folder given by an absolute path.
using TDialogPlaces = std::function<std::vector<std::filesystem::path>()>;
// Installs them; an empty function (the start, and tests) knows none.
void SetDialogPlaces(TDialogPlaces places);

// The first of the places that is an existing folder, else the pictures folder, else home.
std::wstring FileDialogFolder();

} // namespace reru
