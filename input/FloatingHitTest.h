#pragma once

// What the pointer at a window point hits of the view's floating transform:
// a handle (the nearest within the event's hit radius), the inside or the
// outside. Free transform: the eight frame handles (0 top-left, then
// clockwise to 7 left); perspective, or a free transform with Ctrl held: the
// four corners and, as 4 + i, the midpoint of the edge from corner i to
// corner i + 1; mesh: point (column, row) as column + columns x row.

#include <cstdint>

#include "input/FloatingHandleState.h"

namespace reru {

class CMangaEvent;

// Fills the state (handle, press point, last hit) and returns the last hit:
// -1 nothing (also a point on a perspective quad's edge), 0 handle, 1 inside,
// 2 outside. With rebuild the floating state's handle list becomes the free
// transform's eight frame points.
int32_t HitTestFloating(CMangaEvent& event, int x, int y, TFloatingHandleState& state, bool rebuild);

} // namespace reru
