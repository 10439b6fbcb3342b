#pragma once

// Which handle of the floating transform the pointer hit and which drag of
// it is under way. Reset at creation and after every release.

#include <cstdint>

namespace reru {

struct TFloatingHandleState {
    // Results of the last hit test.
    enum : int32_t { kNothing = -1, kHandle = 0, kInside = 1, kOutside = 2 };

    int32_t handle = -1;
    // Screen point of the press that hit the handle.
    int32_t handleX = 0;
    int32_t handleY = 0;
    uint8_t handleDrag = 0;
    uint8_t moveDrag = 0;
    uint8_t rotateDrag = 0;
    int32_t lastHit = kNothing;

    void Reset()
    {
        handle = -1;
        handleDrag = moveDrag = rotateDrag = 0;
    }
    bool AnyDrag() const { return handleDrag || moveDrag || rotateDrag; }
};

} // namespace reru
