#pragma once
// Scroll bars of the owner-drawn lists: a list of `count` items of `itemSize` pixels seen
// through `visible` pixels.

class TScrollBar;

namespace reru {

// A list taller than the view scrolls by a third of an item per arrow click, with a page of
// the view's height (plus one); one that fits puts the bar at 0 and disables it.
void ScrollBarSetRange(TScrollBar* bar, int count, int itemSize, int visible);
int ScrollBarPosition(const TScrollBar* bar);
int ScrollBarPage(const TScrollBar* bar);
// Keeps an enabled bar's position at most Max - page; a disabled bar is left alone.
void ScrollBarClampPosition(TScrollBar* bar);
void ScrollBarSetPosition(TScrollBar* bar, int position);

} // namespace reru
