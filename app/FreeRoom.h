#pragma once
// The part of a room that windows floating over it leave free for a page: the free rectangle in
// which a page of the given proportions is shown largest.

#include <vector>

#include "forms/Types.h"

// Among the rectangles of `room` that no rectangle of `covers` overlaps, the one in which a page
// of pageWidth x pageHeight fits at the largest scale, ties going to the larger area. Each of its
// edges lies on an edge of the room or of a cover, which makes the choice exact and the same for
// the same input. Covers may reach beyond the room; those outside it do not count. Empty when no
// free rectangle is at least minSide wide and high, or when the page is empty.
TRect LargestFreeRoom(const TRect& room, const std::vector<TRect>& covers, int pageWidth, int pageHeight,
                      int minSide);
