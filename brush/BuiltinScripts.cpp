/*
 * Turns the scripts compiled into the program into files and ready-made brushes. A table ties each
 * resource name to a stem, a file name and a message row, and the text is found by going from
 * resource to stem and from stem to the compiled-in sources. Writing the brushes walks that table,
 * saves each text to the script folder and then builds the brush that points at the file. A script
 * that fails a step is skipped and the rest still go through.
 */
#include "brush/BuiltinScripts.h"

#include <cstring>

#include "brush/BrushInfo.h"
#include "brush/ScriptGlobals.h"
#include "brush/ScriptParameters.h"
#include "foundation/FileHelpers.h"

namespace reru {

const std::vector<TBuiltinScript>& BuiltinScripts()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<TBuiltinScript> scripts = {
        {"TVR_BS_BICHU", "bichu", L"bichu.bs", 30},
        {"TVR_BS_FLUFFY", "fluffy", L"fluffy.bs", 31},
        {"TVR_BS_KAKEAMI", "kakeami", L"kakeami.bs", 32},
        {"TVR_BS_MARKER", "marker", L"marker.bs", 33},
        {"TVR_BS_OSAGE", "osage", L"osage.bs", 34},
        {"TVR_BS_POLKADOT", "polka-dot", L"polka-dot.bs", 35},
        {"TVR_BS_SEAWEED", "seaweed", L"", 36},
        {"TVR_BS_SYMMROT", "symm_rot", L"symm_rot.bs", 37},
        {"TVR_BS_SYMMROT2", "symm_rot2", L"symm_rot2.bs", 38},
        {"TVR_BS_SYMMX", "symm_x", L"symm_x.bs", 39},
        {"TVR_BS_THORN", "thorn", L"thorn.bs", 40},
    };
    return scripts;
}

std::string_view BuiltinScriptText(std::string_view resource)
{
    for (const TBuiltinScript& script : BuiltinScripts()) {
        if (script.resource != resource)
            continue;
        for (int i = 0; i < kBuiltinScriptSourceCount; ++i) {
            if (script.stem == kBuiltinScriptSources[i].stem)
                return kBuiltinScriptSources[i].text;
        }
    }
    return {};
}

int WriteBuiltinScriptBrushes(const std::function<std::wstring(int)>& nameOf, std::vector<CBrushInfo>& brushes)
{
    const std::wstring folder = ScriptGlobals().scriptFolder;
    int added = 0;
    for (const TBuiltinScript& script : BuiltinScripts()) {
        if (script.file.empty())
            continue;
        const std::string_view text = BuiltinScriptText(script.resource);
        if (text.empty())
            continue;
        const std::wstring file(script.file);
        // The two names are simply joined, so the folder has to end with its separator.
        if (!WriteFileSafely(folder + file, text.data(), text.size()))
            continue;
        CBrushInfo brush;
        brush.SetBasic(15.0, true, false, 0.0);
        brush.alpha = 1.0;
        brush.SetScript();
        brush.scriptFile = file;
        if (nameOf)
            brush.name = nameOf(script.nameRow);
        // Comes after the basic settings so that the script's own values replace those defaults.
        ReadScriptParameters(brush, true);
        brushes.push_back(brush);
        ++added;
    }
    return added;
}

} // namespace reru
