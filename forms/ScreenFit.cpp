#include "forms/ScreenFit.h"

#include <QMainWindow>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "forms/Form.h"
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
  const TRect frame{form.Left(), form.Top(), form.Left() + form.Width() + extraWidth,
                    form.Top() + form.Height() + extraHeight};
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
