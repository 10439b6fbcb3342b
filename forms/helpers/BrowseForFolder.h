#pragma once
// The folder picker of the export commands.

#include <string>

class TControl;

namespace reru {

// Asks for a folder; the chosen path ends with "/" (a root stays "/"), and an empty text means
// the user cancelled.
std::wstring BrowseForFolder(TControl* owner = nullptr);

} // namespace reru
