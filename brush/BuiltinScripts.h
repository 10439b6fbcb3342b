#pragma once

// The brush scripts the program carries, and the default script brushes made from them: ten
// are written into the script folder (overwriting) and get a brush each; seaweed is carried
// but not written.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace reru {

class CBrushInfo;

// One carried script as compiled in: its stem (the file name without ".bs") and Lua source.
struct TBuiltinScriptSource {
    const char* stem;
    const char* text;
};
extern const TBuiltinScriptSource kBuiltinScriptSources[];
extern const int kBuiltinScriptSourceCount;

// What the program knows of each carried script.
struct TBuiltinScript {
    std::string_view resource; // "TVR_BS_..."
    std::string_view stem;
    std::wstring_view file;    // written under this name; empty: carried only
    int nameRow;               // row of the brush name in the brush window's message table
};

// The eleven scripts in resource-name order.
const std::vector<TBuiltinScript>& BuiltinScripts();
// The Lua source of a resource; empty for an unknown name.
std::string_view BuiltinScriptText(std::string_view resource);

// Writes every script that has a file into the script folder, replacing what is there,
// and appends a script brush for each file written: size 15, width by pressure, no opacity by
// pressure, opacity 1, the file as its script, then the script's own slots, size and width
// ratio. nameOf gives a brush its name from the message row. Scripts that cannot be written
// get no brush. Returns how many brushes were added.
int WriteBuiltinScriptBrushes(const std::function<std::wstring(int)>& nameOf, std::vector<CBrushInfo>& brushes);

} // namespace reru
