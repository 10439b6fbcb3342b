/*
 * Supplies the start folders through callbacks, so the last save and current project are read when
 * asked for, not at installation.
 */
#include "app/DialogPlaces.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandHooks.h"
#include "app/main.h"
#include "foundation/TextConvert.h"
#include "forms/Dialogs.h"
#include "forms/helpers/FileDialogFolder.h"

namespace {

std::filesystem::path FolderOfFile(const std::wstring& path) {
  // An empty path stays in the list as an empty entry; "/a/b.png" gives "/a".
  if (path.empty()) return {};
  return std::filesystem::path(reru::WideToUtf8(path)).parent_path();
}

}  // namespace

void InstallDialogPlaces() {
  reru::SetDialogPlaces([] {
    std::vector<std::filesystem::path> places;
    if (MainForm != nullptr) places.push_back(FolderOfFile(MainForm->FConfig.LastSaveFile));
    places.push_back(FolderOfFile(CommandServices().ProjectPath()));
    return places;
  });
  // Every other file dialog without a folder of its own starts there too.
  SetFileDialogStartFolder([] { return reru::FileDialogFolder(); });
}
