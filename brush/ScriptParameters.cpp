/*
 * Queries a script brush's script through a temporary stroke and host, slot by slot, and clamps
 * the values only once the bounds of the slots found are in place.
 */
#include "brush/ScriptParameters.h"

#include <memory>

#include "brush/BrushInfo.h"
#include "brush/BrushKinds.h"
#include "brush/BrushStroke.h"
#include "brush/MangaBrush.h"

namespace reru {

std::string ReadScriptParameters(CBrushInfo& info, bool applyDefaults)
{
    if (info.type != BrushScript)
        return std::string();
    CBrushProperty& property = info.property;
    property.count = 0;
    CBrushStroke stroke;
    stroke.SetBrushInfo(&info);
    auto host = std::make_unique<CMangaBrush>();
    std::string errors;
    for (int i = 0; i < CBrushProperty::kSlots; ++i) {
        std::wstring name;
        int32_t min = 0, max = 0, def = 0;
        if (host->GetScriptParam(stroke, i, name, min, max, def)) {
            // Read before SetOption, so that the brush's own value can go back in afterwards when
            // defaults are not wanted.
            const int32_t value = property.values[i];
            property.SetOption(i, min, max, def);
            property.names[i] = name;
            if (!applyDefaults)
                property.values[i] = value;
            // Counts what was found, not the last slot: a script with param1 and param3 gives 2,
            // though slot index 2 is in use.
            ++property.count;
        }
        errors += host->errorMessage;
    }
    property.ClampValues();

    uint8_t useBase = 0;
    info.useBase = host->GetScriptUseBase(stroke, useBase) && useBase != 0;

    if (applyDefaults) {
        double size = 10.0, ratio = 0.0;
        host->GetScriptDefaultSize(stroke, size, ratio);
        info.size = size;
        info.savedSize = size;
        info.minR = ratio;
    }
    return errors;
}

} // namespace reru
