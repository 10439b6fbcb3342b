#include "panels/brush/StackedWindows.h"

#include <algorithm>

#include "forms/Form.h"

TRect DeskFrame(const TForm& window) {
  return {window.Left(), window.Top(), window.Left() + window.Width(),
          window.Top() + window.FrameExtraHeight() + window.Height()};
}

std::optional<TRect> GiveWayBelow(const TRect& lower, const TRect& before, const TRect& after, int shortest,
                                  int limit) {
  const int shared = std::min(lower.Right, after.Right) - std::max(lower.Left, after.Left);
  if (shared <= kStackedSlack) return std::nullopt;
  // Below the upper window's top, and no further down than the lower edge it had or has now.
  if (lower.Top <= after.Top || lower.Top > std::max(before.Bottom, after.Bottom) + kStackedSlack) return std::nullopt;
  TRect moved = lower;
  moved.Top = after.Bottom;
  moved.Bottom = std::max(lower.Bottom, std::min(moved.Top + shortest, limit));
  return moved;
}
