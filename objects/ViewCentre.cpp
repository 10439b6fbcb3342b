/*
 * Converts the middle of the active window to a canvas point, then cuts it to whole pixels and
 * limits it to the document's size.
 */
#include "objects/ViewCentre.h"

#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "panels/tools/ToolWindowHost.h"
#include "view/MangaView.h"

reru::NPOINT ClientCentreOnCanvas() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaView* view = host.View();
  if (document == nullptr || view == nullptr) return {0, 0};
  // Whole halves of the window, as its client area has them.
  const reru::NPOINT at = view->ScreenToCanvas(view->ViewWidth() / 2, view->ViewHeight() / 2);
  auto clamped = [](double v, int last) {
    // A NaN would pass through std::clamp, so values that are not finite become 0 first.
    const double whole = std::isfinite(v) ? std::trunc(v) : 0.0;
    return static_cast<double>(std::clamp(whole, 0.0, static_cast<double>(last)));
  };
  return {clamped(at.x, document->GetWidth()), clamped(at.y, document->GetHeight())};
}
