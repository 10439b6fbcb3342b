#pragma once
// How the tool windows stand on the desk, for tests of their places: their frames, what lies off
// the work area, which title bars are covered and how much of each window lies under others. The
// tool windows stand stacked by their tops, the lower one above; the offscreen platform frames its
// windows with thin borders alone, so a desk's usual title bar is taken at each frame's top.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/main.h"
#include "foundation/TextConvert.h"
#include "forms/Form.h"
#include "forms/ScreenFit.h"

// The window as the desk frames it, title bar and borders included.
inline TRect Frame(const TForm& form) {
  return {form.Left(), form.Top(), form.Left() + form.Width() + form.FrameExtraWidth(),
          form.Top() + form.Height() + form.FrameExtraHeight()};
}

inline bool Inside(const TRect& frame, const TRect& area) {
  return frame.Left >= area.Left && frame.Top >= area.Top && frame.Right <= area.Right && frame.Bottom <= area.Bottom;
}

// One over the other, by more than the border that neighbours side by side share.
inline bool Overlap(const TRect& a, const TRect& b) {
  return std::min(a.Right, b.Right) - std::max(a.Left, b.Left) > kSharedBorder &&
         std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top) > 0;
}

inline std::string Text(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + " to " + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}

// A window's bounds as the test's messages show them: left, top, width, height.
inline std::array<int, 4> Place(const TRect& r) { return {r.Left, r.Top, r.Width(), r.Height()}; }

inline std::string Name(const TForm& form) { return reru::WideToUtf8(form.Name); }

// The height of a desk's usual title bar (the undo bar, which has none, is as tall).
constexpr int kTitleBar = 24;

// "A covers the title bar of B; " for each such pair of shown windows. A window's title bar is
// covered where the frame of one further down begins within it (of two at the same height, either
// covers the other's), more of it across than the border that neighbours side by side share. Nor
// may a tool window cover the main window's title and menu bars.
inline std::string CoveredTitleBars(const std::vector<TForm*>& windows, const TMainForm& main) {
  std::string covered;
  const auto across = [](const TRect& a, const TRect& b) {
    return std::min(a.Right, b.Right) - std::max(a.Left, b.Left) > kSharedBorder;
  };
  for (const TForm* a : windows) {
    if (!a->Visible()) continue;
    const TRect upper = Frame(*a);
    for (const TForm* b : windows) {
      if (b == a || !b->Visible()) continue;
      const TRect lower = Frame(*b);
      if (across(upper, lower) && lower.Top >= upper.Top && lower.Top < upper.Top + kTitleBar) {
        covered += Name(*b) + " covers the title bar of " + Name(*a) + "; ";
      }
    }
    if (across(upper, Frame(main)) && upper.Top < main.ClampToolWindowTop(main.Top())) {
      covered += Name(*a) + " covers the main window's bars; ";
    }
  }
  return covered;
}

// "NAME is P % under others; " for each shown window of which more than `percent` lies under the
// windows stacked above it (those whose frames begin further down, or at the same height), counted
// row by row.
inline std::string MostlyUnderOthers(const std::vector<TForm*>& windows, int percent) {
  std::string under;
  for (const TForm* b : windows) {
    if (!b->Visible()) continue;
    const TRect lower = Frame(*b);
    std::vector<TRect> above;
    for (const TForm* a : windows) {
      if (a != b && a->Visible() && Overlap(Frame(*a), lower) && Frame(*a).Top >= lower.Top) above.push_back(Frame(*a));
    }
    std::int64_t covered = 0;
    for (int y = lower.Top; y < lower.Bottom; ++y) {
      // The spans of the row under the windows above, merged.
      std::vector<std::pair<int, int>> spans;
      for (const TRect& r : above) {
        if (y >= r.Top && y < r.Bottom) spans.emplace_back(std::max(r.Left, lower.Left), std::min(r.Right, lower.Right));
      }
      std::sort(spans.begin(), spans.end());
      int reached = lower.Left;
      for (const auto& [from, to] : spans) {
        if (to > std::max(from, reached)) covered += to - std::max(from, reached);
        reached = std::max(reached, to);
      }
    }
    const std::int64_t area = std::int64_t{lower.Width()} * lower.Height();
    if (covered * 100 > area * percent) under += Name(*b) + " is " + std::to_string(covered * 100 / area) + " % under others; ";
  }
  return under;
}
