#pragma once
// How much of a tool window lies under the others on the desk. The program stacks its tool
// windows by their tops, the lower one above (ScreenFit.h): a window lies under those whose frames
// begin further down where they overlap it, and under any at the same height or stacked otherwise.
// A window whose title bar is free can still be grabbed, yet one mostly under others shows little
// of what it holds (the colour picker, the options of a tool): a screen too small for the windows
// side by side lets them overlap only so far.

#include <cstdint>
#include <vector>

#include "forms/ScreenFit.h"

// The share of its frame, in percent, that a window may have under the others: a fifth. What
// lies under is the lower part of a window (the one above it begins further down), so a window
// covered by a fifth keeps its title bar and the upper four fifths of what it shows, and a short
// one (the snap bar, 54 pixels) still shows its row of buttons whole. It is also what the first
// places of a tall desk already give: there the brush control covers the lower 22 of the
// palette's 125 pixels, which a bound any tighter would move.
inline constexpr int kMostCoveredPercent = 20;

// What a desk too small for that allows (the interface of a laptop's screen at 150 %, 853 x 480
// pixels below eleven windows of some 700 x 600 together): no window more under the others than it
// shows of itself. Title bars stay free either way.
inline constexpr int kCrowdedCoveredPercent = 50;

// The pixels of the window's frame that lie under the others (each pixel once, however many lie
// over it). Neighbours side by side that share a border do not cover each other.
std::int64_t CoveredArea(const TDeskWindow& window, const std::vector<TDeskWindow>& others);

// Whether more than `percent` of the window lies under the others, at its height now or as tall as
// it may grow.
bool MostlyCovered(const TDeskWindow& window, const std::vector<TDeskWindow>& others,
                   int percent = kMostCoveredPercent);

// Whether the window stands where it can be reached among the others and leaves them reachable:
// no title bar covered (TitleBarsClash), the window not mostly under them (more than `percent`),
// and none of them put mostly under it by what it adds to their cover. The others are taken as
// they are: one that already lies mostly under the rest does not keep the window away from where
// it covers nothing more of it.
bool StandsReachable(const TDeskWindow& window, const std::vector<TDeskWindow>& others,
                     int percent = kMostCoveredPercent);
