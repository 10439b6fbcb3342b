#pragma once
// Access to the pen and touch pointers of the main window: the type of a pointer and its pen
// or touch state, asked by the id its pointer message carried.

#include <cstdint>

#include "platform/PointerInput.h"

namespace reru {

struct TPointerPenInfo {
    uint32_t pressure = 0; // 0 .. 1024
    int32_t tiltX = 0;
    int32_t tiltY = 0;
    int32_t rotation = 0;
    bool eraser = false;
    bool barrel = false;
    bool inContact = false;
    double x = 0;
    double y = 0;
};

struct TPointerTouchInfo {
    uint32_t pressure = 0;
    bool inContact = false;
    double x = 0;
    double y = 0;
};

class CTabletPC {
public:
    // True when the desktop delivers pointers (the window installs its pointer input first);
    // otherwise the window does without and IsReady stays false.
    bool Load();
    bool IsReady() const { return ready_; }

    // Each false for an id not in use, or before a successful Load.
    bool GetPointerType(uint32_t id, plat::PointerType& type) const;
    bool GetPointerPenInfo(uint32_t id, TPointerPenInfo& info) const;
    bool GetPointerTouchInfo(uint32_t id, TPointerTouchInfo& info) const;

private:
    bool ready_ = false;
};

// The pointer id of a pointer message's word parameter: its low 16 bits.
inline uint32_t PointerIdFromWParam(uint64_t wparam) { return static_cast<uint32_t>(wparam & 0xFFFF); }

} // namespace reru
