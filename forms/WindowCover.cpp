#include "forms/WindowCover.h"

#include <algorithm>

namespace {

// Whether `upper` may stand above `window` where they overlap (stacked by their tops, the lower
// one is above; at the same height, or stacked otherwise, either may be).
bool MayStandAbove(const TDeskWindow& upper, const TDeskWindow& window) {
  if (!upper.byTop || !window.byTop) return true;
  return upper.frame.Top >= window.frame.Top;
}

// The area of the part of `frame` that the rectangles cover, each pixel counted once: the
// rectangles' edges cut the frame into cells that are each covered whole or not at all.
std::int64_t UnionWithin(const TRect& frame, const std::vector<TRect>& covers) {
  std::vector<int> xs{frame.Left, frame.Right};
  std::vector<int> ys{frame.Top, frame.Bottom};
  for (const TRect& c : covers) {
    xs.insert(xs.end(), {std::clamp(c.Left, frame.Left, frame.Right), std::clamp(c.Right, frame.Left, frame.Right)});
    ys.insert(ys.end(), {std::clamp(c.Top, frame.Top, frame.Bottom), std::clamp(c.Bottom, frame.Top, frame.Bottom)});
  }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  std::int64_t area = 0;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
      const bool covered = std::any_of(covers.begin(), covers.end(), [&](const TRect& c) {
        return c.Left <= xs[i] && xs[i + 1] <= c.Right && c.Top <= ys[j] && ys[j + 1] <= c.Bottom;
      });
      if (covered) area += std::int64_t{xs[i + 1] - xs[i]} * (ys[j + 1] - ys[j]);
    }
  }
  return area;
}

// The grown frames of the others that may stand above a window of frame `frame`, overlapping it
// by more than a shared border across.
std::vector<TRect> CoversOf(const TDeskWindow& window, const TRect& frame, const std::vector<TDeskWindow>& others) {
  std::vector<TRect> covers;
  for (const TDeskWindow& other : others) {
    const TRect over = GrownFrame(other);
    if (!FramesOverlap(frame, over) || !MayStandAbove(other, window)) continue;
    covers.push_back(over);
  }
  return covers;
}

bool MostOf(std::int64_t covered, const TRect& frame, int percent) {
  return covered * 100 > std::int64_t{percent} * frame.Width() * frame.Height();
}

}  // namespace

std::int64_t CoveredArea(const TDeskWindow& window, const std::vector<TDeskWindow>& others) {
  return UnionWithin(window.frame, CoversOf(window, window.frame, others));
}

bool MostlyCovered(const TDeskWindow& window, const std::vector<TDeskWindow>& others, int percent) {
  if (MostOf(CoveredArea(window, others), window.frame, percent)) return true;
  const TRect grown = GrownFrame(window);
  return grown != window.frame && MostOf(UnionWithin(grown, CoversOf(window, grown, others)), grown, percent);
}

bool StandsReachable(const TDeskWindow& window, const std::vector<TDeskWindow>& others, int percent) {
  for (const TDeskWindow& other : others) {
    if (TitleBarsClash(window, other)) return false;
  }
  if (MostlyCovered(window, others, percent)) return false;
  std::vector<TDeskWindow> rest;
  for (std::size_t i = 0; i < others.size(); ++i) {
    const TDeskWindow& other = others[i];
    if (!FramesOverlap(GrownFrame(window), GrownFrame(other)) || !MayStandAbove(window, other)) continue;
    rest.assign(others.begin(), others.end());
    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(i));
    const bool before = MostlyCovered(other, rest, percent);
    rest.push_back(window);
    if (!MostlyCovered(other, rest, percent)) continue;
    // Mostly under the rest already: only what the window covers more of it counts.
    if (!before) return false;
    rest.pop_back();
    const std::int64_t without = CoveredArea(other, rest);
    rest.push_back(window);
    if (CoveredArea(other, rest) > without) return false;
  }
  return true;
}
