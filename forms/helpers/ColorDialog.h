#pragma once
// The colour dialog of the colour swatches, with 16 custom colours kept for the life of the
// process (black at start, not saved).

#include <cstdint>

#include "forms/Types.h"

class TControl;

namespace reru {

inline constexpr uint32_t kCcRgbInit = 0x001;
inline constexpr uint32_t kCcFullOpen = 0x002;
inline constexpr uint32_t kCcAnyColor = 0x100;

// `colour` is a window-system colour 0x00BBGGRR; its top byte is ignored. On OK the choice is
// written back and true returned; on cancel the colour stays and false is returned. The custom
// colours the user set in the dialog are kept either way.
bool ChooseColorDialog(TControl* owner, uint32_t flags, TColor& colour);

// The process's custom colours.
TColor CustomColor(int index);

} // namespace reru
