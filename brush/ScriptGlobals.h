#pragma once

#include <cstdint>
#include <string>

namespace reru {

// Process-wide state of the script brushes, one for the program: the count of strokes started
// with a script brush, the folder of script files named without a path (ending in "/"; set by
// the brush window) and the language code handed to scripts ("ja", "en" or "zh"; set by the
// brush palette from the interface language). What a running script draws on and how belongs
// to its renderer, reached through the script's own state.
struct TScriptGlobals {
    int32_t strokeCount = 0;
    std::wstring scriptFolder;
    std::string language;
};

TScriptGlobals& ScriptGlobals();

} // namespace reru
