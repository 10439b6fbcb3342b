#pragma once
// Two tool windows stacked in a column, the lower one right below the upper, frame on frame (the
// brush palette below the brush control, whose height follows the option rows of its brush).

#include <optional>

#include "forms/Types.h"

class TForm;

// The window on the desk, title bar and borders included.
TRect DeskFrame(const TForm& window);

// A window whose top is this close below the upper window's lower edge still stands right below
// it; neighbours side by side may share as much of a border.
inline constexpr int kStackedSlack = 4;

// The frame of the lower window once the upper window's frame went from `before` to `after`
// (frames with title bar and borders, in screen pixels); nothing when it does not stand right
// below the upper one. A window in the upper one's column whose top lies within the upper frame
// or at its lower edge gives way: its top meets the upper window's new lower edge, so the upper
// window is seen whole, and its lower edge stays where `lower` has it, so the window below keeps
// its title bar free. Only where that would leave it lower than `shortest` does its lower edge go
// down by what it lacks, though not past `limit` (the screen's lower edge).
std::optional<TRect> GiveWayBelow(const TRect& lower, const TRect& before, const TRect& after, int shortest,
                                  int limit);
