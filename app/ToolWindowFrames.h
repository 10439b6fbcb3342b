#pragma once
// Where the floating tool windows stand over another window.

#include <vector>

#include "forms/Types.h"

class TControl;

// The frames (title bars and borders included) of the tool windows on the screen, shown and not
// minimised, in the client pixels of `control`; the windows are those the Window menu knows.
std::vector<TRect> ToolWindowFrames(const TControl& control);
