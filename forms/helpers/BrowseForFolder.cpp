/*
 * Runs the platform's folder picker under a fixed title and returns its choice as wide text; the
 * owner is not used.
 */
#include "forms/helpers/BrowseForFolder.h"

#include <filesystem>

#include "foundation/TextConvert.h"
#include "platform/FolderPicker.h"

namespace reru {

std::wstring BrowseForFolder(TControl* /*owner*/)
{
    plat::FolderRequest request;
    request.title = L"フォルダを選択してください";
    std::filesystem::path chosen;
    if (!plat::PickFolder(request, chosen))
        return std::wstring();
    std::wstring path = Utf8ToWide(chosen.string());
    // "/home/a" becomes "/home/a/".
    if (path.empty() || path.back() != L'/')
        path += L'/';
    return path;
}

} // namespace reru
