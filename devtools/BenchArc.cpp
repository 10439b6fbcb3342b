/*
 * Generates a repeatable curved path and replays such a path as a press, moves and a release on
 * the set's event handler, turning each canvas point into a screen point through the view just
 * before it is sent.
 */
#include "devtools/BenchArc.h"

#include <cmath>

#include "devtools/MangaEngineSet.h"
#include "document/MangaBench.h"
#include "input/MangaEvent.h"
#include "view/MangaView.h"

namespace reru {

void MakeBenchArc(std::vector<CVector2<double>>& points, int n)
{
    constexpr double kTwoPi = 6.283185307179586;
    points.clear();
    for (int i = 0; i < n; ++i) {
        // Dividing by n, not n - 1, stops the last point one step short of the arc's end: n = 4
        // gives 0, 67.5, 135 and 202.5 degrees.
        const double a = static_cast<double>(i) / n * kTwoPi * 0.75;
        points.emplace_back(1500.0 + 1200.0 * std::sin(a), 1500.0 + 1200.0 * std::cos(a));
    }
}

void PlayPointerStroke(IRedrawTarget* window, CMangaEngineSet& set, const std::vector<CVector2<double>>& points)
{
    // Done before the empty check, so an empty path still clears the timings.
    CMangaBench::GetInstance().ResetStroke();
    if (points.empty())
        return;
    constexpr int32_t kLeftButton = 1;
    CMangaEvent& event = *set.GetEvent();
    const CMangaView& view = *set.GetView();
    const size_t last = points.size() - 1;
    for (size_t i = 0; i < points.size(); ++i) {
        const NPOINT p = view.CanvasToScreen(points[i].x, points[i].y);
        if (i == 0)
            event.MouseDown(window, kLeftButton, p.x, p.y, 1.0, 0.0);
        if (i == last)
            event.MouseUp(window, kLeftButton, p.x, p.y, 1.0, 0.0);
        else if (i != 0)
            event.MouseMove(window, kLeftButton, p.x, p.y, 1.0, 0.0);
    }
}

} // namespace reru
