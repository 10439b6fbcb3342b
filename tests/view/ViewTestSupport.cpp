/*
 * Marks Shift as down for an object's lifetime.
 */
#include "tests/view/ViewTestSupport.h"

#include "platform/Keys.h"

namespace vt {

ShiftHeld::ShiftHeld() { plat::SetKeyDown(plat::kVkShift, true); }

// Leaves Shift up, whatever its earlier state.
ShiftHeld::~ShiftHeld() { plat::SetKeyDown(plat::kVkShift, false); }

} // namespace vt
