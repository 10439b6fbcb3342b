#pragma once

#include <cstddef>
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

// The file of a brush's script: a bare name lies in the script folder, a name with a folder part
// (a slash or a backslash) is a path of its own, as a script picked from disk keeps it.
std::wstring ScriptFilePath(const std::wstring& name);

// Shows the user that the script of the named brush ran into one of its bounds (memory, the
// length string.rep may build, the refused pattern functions, steps) and was stopped. The
// application installs the handler; without one nothing is shown.
using TScriptLimitHandler = void (*)(const std::wstring& brushName);
// Installs the handler (null for none) and forgets which brushes were reported.
void SetScriptLimitHandler(TScriptLimitHandler handler);
// Hands the brush to the handler unless the same brush with the same script text was reported
// before: the palette's previews and queries and every stroke open the script anew, and a
// message on each of them would repeat without end. A changed script is reported again.
void ReportScriptLimit(const std::wstring& brushName, size_t scriptKey);

} // namespace reru
