/*
 * Fills and bounds the parallel arrays that describe a brush's option slots, where one index
 * addresses the same slot in all of them. SetOption leaves count, names and hints untouched.
 */
#include "brush/BrushProperty.h"

namespace reru {

void CBrushProperty::Reset()
{
    count = 0;
    for (int i = 0; i < kSlots; ++i) {
        names[i] = L"name";
        hints[i] = L"hint";
        values[i] = 50;
        mins[i] = 0;
        maxs[i] = 100;
        defaults[i] = 50;
        displayOffsets[i] = 0;
        dependsOn[i] = -1;
        multiTip[i] = 0;
    }
}

void CBrushProperty::SetOption(int i, int32_t min, int32_t max, int32_t def)
{
    if (i < 0 || i >= kSlots)
        return;
    mins[i] = min;
    maxs[i] = max;
    defaults[i] = def;
    values[i] = def;
    displayOffsets[i] = 0;
    dependsOn[i] = -1;
    multiTip[i] = 0;
}

void CBrushProperty::ClampValues()
{
    for (int i = 0; i < kSlots; ++i) {
        if (values[i] < mins[i])
            values[i] = mins[i];
        // The maximum is applied last, so it wins if the bounds cross: 4 with bounds 5 and 3
        // becomes 5, then 3.
        if (values[i] > maxs[i])
            values[i] = maxs[i];
    }
}

} // namespace reru
