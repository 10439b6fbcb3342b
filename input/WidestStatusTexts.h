#pragma once
// The widest texts of the main window's status panel, for choosing its face.

#include <string>
#include <vector>

namespace reru {

// The widest of each kind of text the status panel shows while the pointer is over the canvas,
// in the current language, with numbers as long as a document's coordinates and sizes get. The
// layer pick list is left out: layer names have no length limit.
std::vector<std::wstring> WidestStatusTexts();

}  // namespace reru
