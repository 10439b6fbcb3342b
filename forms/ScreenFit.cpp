#include "forms/ScreenFit.h"

#include <QApplication>
#include <QMainWindow>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "forms/Form.h"
#include "forms/WindowCover.h"
#include "platform/Monitors.h"

namespace {

std::int64_t Overlap(const TRect& a, const TRect& b) {
  const std::int64_t w = std::min(a.Right, b.Right) - std::max(a.Left, b.Left);
  const std::int64_t h = std::min(a.Bottom, b.Bottom) - std::max(a.Top, b.Top);
  return w > 0 && h > 0 ? w * h : 0;
}

// The gap between two rectangles, squared (0 when they touch or overlap).
std::int64_t GapSquared(const TRect& a, const TRect& b) {
  const std::int64_t dx = std::max({0, b.Left - a.Right, a.Left - b.Right});
  const std::int64_t dy = std::max({0, b.Top - a.Bottom, a.Top - b.Bottom});
  return dx * dx + dy * dy;
}

// How far two spans overlap (negative for a gap between them).
int Shared(int aStart, int aEnd, int bStart, int bEnd) { return std::min(aEnd, bEnd) - std::max(aStart, bStart); }

// Moves a span of `length` starting at `start` no further than it takes to lie within [low, high);
// one longer than that starts at `low`.
int Within(int start, int length, int low, int high) {
  return std::max(low, std::min(start, high - length));
}

}  // namespace

int WorkAreaOf(const TRect& frame, const std::vector<TRect>& workAreas) {
  int best = -1;
  std::int64_t most = 0;
  for (std::size_t i = 0; i < workAreas.size(); ++i) {
    if (const std::int64_t o = Overlap(frame, workAreas[i]); o > most) {
      most = o;
      best = static_cast<int>(i);
    }
  }
  if (best >= 0) return best;
  std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
  for (std::size_t i = 0; i < workAreas.size(); ++i) {
    const TRect& area = workAreas[i];
    if (area.Width() <= 0 || area.Height() <= 0) continue;
    if (const std::int64_t gap = GapSquared(frame, area); gap < nearest) {
      nearest = gap;
      best = static_cast<int>(i);
    }
  }
  return best;
}

TRect FitFrameOnScreen(const TRect& frame, const std::vector<TRect>& workAreas, const TFrameLimits& limits) {
  const int index = WorkAreaOf(frame, workAreas);
  if (index < 0) return frame;
  const TRect& area = workAreas[static_cast<std::size_t>(index)];
  int width = frame.Width();
  int height = frame.Height();
  if (limits.sizeable) {
    width = std::max(std::min(width, area.Width()), limits.leastWidth);
    height = std::max(std::min(height, area.Height()), limits.leastHeight);
  }
  const int left = Within(frame.Left, width, area.Left, area.Right);
  const int top = Within(frame.Top, height, area.Top, area.Bottom);
  return {left, top, left + width, top + height};
}

bool FrameOnScreen(const TRect& frame, const std::vector<TRect>& workAreas) {
  if (workAreas.empty()) return true;
  // The monitors do not overlap one another: the parts of the frame on each add up to all of it.
  std::int64_t on = 0;
  for (const TRect& area : workAreas) on += Overlap(frame, area);
  return on == std::int64_t{frame.Width()} * frame.Height();
}

bool FramesOverlap(const TRect& a, const TRect& b) {
  return Shared(a.Left, a.Right, b.Left, b.Right) > kSharedBorder && Shared(a.Top, a.Bottom, b.Top, b.Bottom) > 0;
}

bool TitleBarsClash(const TDeskWindow& a, const TDeskWindow& b) {
  if (Shared(a.frame.Left, a.frame.Right, b.frame.Left, b.frame.Right) <= kSharedBorder) return false;
  if (!a.byTop || !b.byTop) return FramesOverlap(a.frame, b.frame);
  // The lower one's frame, stacked above, begins within the upper one's title bar.
  if (a.frame.Top <= b.frame.Top) return b.frame.Top < a.frame.Top + a.titleHeight;
  return a.frame.Top < b.frame.Top + b.titleHeight;
}

TRect GrownFrame(const TDeskWindow& window) {
  TRect grown = window.frame;
  grown.Bottom = std::max(grown.Bottom, grown.Top + window.grownHeight);
  return grown;
}

std::optional<TRect> NearestFreePlace(const TDeskWindow& window, const std::vector<TDeskWindow>& others,
                                      const TRect& keepClear, const TRect& workArea,
                                      const std::vector<TDeskWindow>& apart) {
  const int width = window.frame.Width();
  const int height = window.frame.Height();
  const int grown = GrownFrame(window).Height();
  std::vector<TDeskWindow> all = others;
  all.insert(all.end(), apart.begin(), apart.end());
  // The nearest free place has each coordinate either the window's own or one at which it meets
  // an edge: of the area, of what stays clear, of another window or of its title bar.
  std::vector<int> lefts{window.frame.Left, workArea.Left, workArea.Right - width};
  std::vector<int> tops{window.frame.Top, workArea.Top, workArea.Bottom - grown};
  const auto edges = [&](const TRect& r) {
    lefts.insert(lefts.end(), {r.Right, r.Left - width});
    tops.insert(tops.end(), {r.Bottom, r.Top - height, r.Top - grown});
  };
  edges(keepClear);
  for (const TDeskWindow& other : all) {
    edges(GrownFrame(other));
    tops.insert(tops.end(), {other.frame.Top + other.titleHeight, other.frame.Top - window.titleHeight});
  }
  const auto overlapsAny = [](const TRect& frame, const std::vector<TDeskWindow>& windows) {
    return std::any_of(windows.begin(), windows.end(),
                       [&](const TDeskWindow& other) { return FramesOverlap(frame, GrownFrame(other)); });
  };
  enum class Tier { Apart, Reachable, HalfSeen, TitleBarsFree };
  for (const Tier tier : {Tier::Apart, Tier::Reachable, Tier::HalfSeen, Tier::TitleBarsFree}) {
    std::optional<TRect> best;
    std::int64_t nearest = std::numeric_limits<std::int64_t>::max();
    for (const int left : lefts) {
      if (left < workArea.Left || left + width > workArea.Right) continue;
      for (const int top : tops) {
        if (top < workArea.Top || top + grown > workArea.Bottom) continue;
        const std::int64_t dx = left - window.frame.Left;
        const std::int64_t dy = top - window.frame.Top;
        // Nearer ones first: the checks below are the costly part.
        if (dx * dx + dy * dy >= nearest) continue;
        TDeskWindow place = window;
        place.frame = {left, top, left + width, top + height};
        if (Overlap(GrownFrame(place), keepClear) > 0) continue;
        bool fits = false;
        switch (tier) {
          case Tier::Apart: fits = !overlapsAny(GrownFrame(place), all); break;
          case Tier::Reachable:
          case Tier::HalfSeen:
            fits = !overlapsAny(GrownFrame(place), apart) &&
                   StandsReachable(place, others, tier == Tier::Reachable ? kMostCoveredPercent : kCrowdedCoveredPercent);
            break;
          case Tier::TitleBarsFree:
            fits = std::none_of(all.begin(), all.end(),
                                [&](const TDeskWindow& other) { return TitleBarsClash(place, other); });
            break;
        }
        if (!fits) continue;
        nearest = dx * dx + dy * dy;
        best = place.frame;
      }
    }
    if (best) return best;
  }
  return std::nullopt;
}

std::vector<TRect> ScreenWorkAreas() {
  std::vector<TRect> areas;
  for (const plat::MonitorInfo& m : plat::Monitors()) {
    const plat::MonitorArea& a = m.workArea;
    areas.push_back({a.left, a.top, a.left + a.width, a.top + a.height});
  }
  return areas;
}

bool FitFormOnScreen(TForm& form) { return FitFormOnScreen(form, ScreenWorkAreas()); }

bool FitFormOnScreen(TForm& form, const std::vector<TRect>& workAreas) {
  QMainWindow* window = form.Window();
  if (window == nullptr || !window->isWindow() || form.FormStyle() == fsMDIChild) return false;
  if (form.WindowState() != wsNormal) return false;
  const int extraWidth = form.FrameExtraWidth();
  const int extraHeight = form.FrameExtraHeight();
  const TRect frame = FormFrame(form);
  const TFormBorderStyle border = form.BorderStyle();
  TFrameLimits limits;
  limits.sizeable = border == bsSizeable || border == bsSizeToolWin;
  limits.leastWidth = window->minimumWidth() + extraWidth;
  limits.leastHeight = window->minimumHeight() + extraHeight;
  const TRect fitted = FitFrameOnScreen(frame, workAreas, limits);
  if (fitted == frame) return false;
  form.SetBounds(fitted.Left, fitted.Top, fitted.Width() - extraWidth, fitted.Height() - extraHeight);
  // The window may keep a size of its own above what it was asked (a layout's least size): placed
  // again by the size it took.
  const TRect taken{fitted.Left, fitted.Top, fitted.Left + form.Width() + extraWidth,
                    fitted.Top + form.Height() + extraHeight};
  if (taken != fitted) {
    const TRect placed = FitFrameOnScreen(taken, workAreas, TFrameLimits{});
    if (placed != taken) form.SetBounds(placed.Left, placed.Top, form.Width(), form.Height());
  }
  return true;
}

TRect FormFrame(const TForm& form) {
  return {form.Left(), form.Top(), form.Left() + form.Width() + form.FrameExtraWidth(),
          form.Top() + form.Height() + form.FrameExtraHeight()};
}

TDeskWindow FormOnDesk(const TForm& form) {
  const auto framed = [](const QWidget* w) {
    return w != nullptr && w->isVisible() && w->frameGeometry().height() > w->height();
  };
  const auto title = [](const QWidget* w) { return w->geometry().y() - w->frameGeometry().y(); };
  const QWidget* self = form.Window();
  int height = form.FrameExtraHeight() - form.FrameExtraWidth() / 2;
  // A desk that draws none as tall as the style's would still show it above the window's inside.
  QStyleOptionTitleBar option;
  const int least = self != nullptr ? self->style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, self) : 0;
  if (framed(self)) {
    height = title(self);
  } else if (self != nullptr) {
    // A hidden window's would be as another's of its kind.
    for (const QWidget* w : QApplication::topLevelWidgets()) {
      if (framed(w) && w->windowType() == self->windowType()) {
        height = title(w);
        break;
      }
    }
  }
  return {FormFrame(form), std::max(least, height)};
}
