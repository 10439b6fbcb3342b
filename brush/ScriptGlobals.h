#pragma once

#include <cstdint>
#include <string>

namespace reru {

class CMangaBrush;

// Process-wide state of the script brushes, one for the program: the renderer whose script
// runs (the script functions draw on it), where script shapes go (0 straight into the layer,
// 1 into the stroke's coverage, composited like pen dabs), the count of strokes started with a
// script brush, and the folder of script files named without a path.
struct TScriptGlobals {
    CMangaBrush* currentBrush = nullptr;
    int32_t drawMode = 0;
    int32_t strokeCount = 0;
    std::wstring scriptFolder;
};

TScriptGlobals& ScriptGlobals();

} // namespace reru
