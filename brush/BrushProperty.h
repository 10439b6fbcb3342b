#pragma once

#include <cstdint>
#include <string>

namespace reru {

// The option slots of a brush: up to ten integer values, each with its bounds, default, the
// offset added when it is shown, and the switch slot it depends on in the dialogs. The brush
// kind decides what each slot means; renderers read values by index. A slot bounded 0 .. 1 is a
// switch.
class CBrushProperty {
public:
    static constexpr int kSlots = 10;

    int32_t count = 0;
    std::wstring names[kSlots];
    std::wstring hints[kSlots];
    int32_t values[kSlots] = {};
    int32_t mins[kSlots] = {};
    int32_t maxs[kSlots] = {};
    int32_t defaults[kSlots] = {};
    int32_t displayOffsets[kSlots] = {};
    int32_t dependsOn[kSlots] = {}; // -1: always active
    // The slot matters only for a brush with several tip images (the panels grey it out otherwise).
    uint8_t multiTip[kSlots] = {};

    CBrushProperty() { Reset(); }

    // No slot in use; every slot "name", "hint", value 50 in 0 .. 100, no offset, no dependency.
    void Reset();
    // Bounds and default of slot i, its value set to the default, offset, dependency and tip flag
    // cleared.
    // The name is the caller's to set. Indices outside the slots are ignored.
    void SetOption(int i, int32_t min, int32_t max, int32_t def);
    // Every slot's value raised to its minimum, then lowered to its maximum.
    void ClampValues();
};

} // namespace reru
