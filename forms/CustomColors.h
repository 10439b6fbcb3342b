#pragma once
// The 16 custom colours the colour dialog offers beside its basic ones (0x00BBGGRR). They are
// shared by every colour dialog of the process.

#include "forms/Types.h"

constexpr int kDialogCustomColorCount = 16;

// Black for an index outside 0 .. 15.
TColor DialogCustomColor(int index);
void SetDialogCustomColor(int index, TColor color);
