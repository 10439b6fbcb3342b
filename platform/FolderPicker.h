#pragma once
// Asking the user for a folder. The toolkit layer installs the dialog; tests install a
// scripted answer. Without either nothing can be asked and the answer is "cancelled".

#include <filesystem>
#include <functional>
#include <string>

namespace plat {

struct FolderRequest {
  std::wstring title;
  std::filesystem::path start;  // the folder the dialog opens in; may be empty
};

// True and `chosen` set when the user picked a folder; false when cancelled.
bool PickFolder(const FolderRequest& request, std::filesystem::path& chosen);

using FolderPickerFn = std::function<bool(const FolderRequest&, std::filesystem::path&)>;
void SetFolderPicker(FolderPickerFn picker);

}  // namespace plat
