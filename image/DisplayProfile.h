#pragma once

#include <string>

// The colour profile of the display, for colour management. The lookup asks
// an installable finder; until one is installed no profile is found and the
// path stays empty, which means that no display profile is used.

namespace reru {

// Reports the file path of the display's first colour profile into `path`
// and returns true, or returns false when there is none.
using TDisplayProfileFinder = bool (*)(std::wstring& path);

void SetDisplayProfileFinder(TDisplayProfileFinder finder);

// Asks the finder and keeps the path it reports; without a report the path
// keeps its previous value.
void FindDisplayProfile();
std::wstring GetDisplayProfileName();

} // namespace reru
