#pragma once
// The program's tool cursors (resources/cursors) and the slots of the screen's cursor table
// that the tools select them by.

#include <span>

struct TCursorSlot {
  int slot;
  const char* name;  // picture resources/cursors/<name>.png; its "HotSpot" text gives "x,y"
};

// In loading order; slots 7 and 59 stay empty.
std::span<const TCursorSlot> CursorSlots();
// Puts every cursor into its slot of the screen's table; returns how many loaded.
int LoadProgramCursors();
