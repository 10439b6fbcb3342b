#pragma once
// The brush palette's private folders: "brush_script/" holds the scripts of script brushes named
// without a folder, "brush_bitmap/" the pictures of image brushes. Names read from "brush.xml" are
// checked here before any file is opened, written or deleted under them.

#include <string>

namespace reru {

// A name with a folder part (either slash): a file chosen from disk, used where it lies.
bool NamesPath(const std::wstring& name);
// A plain file name that stays inside its folder: not empty, no slash of either kind, not "." or
// "..".
bool IsBareFileName(const std::wstring& name);
// Copies the file into the folder (ending in "/") under its own name, made unique with _2, _3 ...
// before the extension. The copy goes through a temporary file, so a failed one leaves nothing
// behind. Returns the new path, or empty when the copy failed.
std::wstring CopyIntoFolder(const std::wstring& source, const std::wstring& folder);

} // namespace reru
