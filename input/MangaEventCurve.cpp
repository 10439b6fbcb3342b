// The curve guide under the pointer: its control points and the ellipse a
// Ctrl drag makes of it.

#include <cmath>
#include <numbers>

#include "document/MangaAlign.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "platform/Keys.h"
#include "view/MangaView.h"

namespace reru {

int CMangaEvent::HoverCurveControlPoint() const
{
    const CMangaAlign* align = GetAlign();
    // Points can be grabbed on an open curve with Ctrl held, outside guide editing; otherwise the
    // answer is -1.
    if (!align || !view_ || align->IsEditMode() || align->snapKind != SnapCurve || align->curveClosed ||
        !KeyHeld(plat::kVkControl))
        return -1;
    // Pointer and points are compared on the screen, so the reach stays the same at whatever zoom.
    const NPOINT pointer = view_->CanvasToScreen(mouse_->GetX(), mouse_->GetY());
    int best = -1;
    double bestDistance = kCurvePointHit;
    for (size_t i = 0; i < align->curve.size(); ++i) {
        const NPOINT at = view_->CanvasToScreen(align->curve[i].x, align->curve[i].y);
        const double d = std::hypot(at.x - pointer.x, at.y - pointer.y);
        // The strict test leaves out the reach itself and keeps the lower index on a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool CMangaEvent::MakeEllipseCurve(bool requireSize)
{
    CMangaAlign* align = GetAlign();
    if (!align)
        return false;
    // Cleared before the size test, so a refused drag leaves an empty curve behind.
    align->curve.clear();
    const double cx = (mouse_->press.x + mouse_->GetX()) / 2.0;
    const double cy = (mouse_->press.y + mouse_->GetY()) / 2.0;
    const double rx = mouse_->GetX() - cx;
    const double ry = mouse_->GetY() - cy;
    // A drag too small to tell an ellipse from a click makes none.
    if (requireSize && std::fabs(rx) * std::fabs(ry) <= 9.0)
        return false;
    constexpr int kSteps = 32;
    align->curve.reserve(kSteps + 1);
    // Both ends are included: 33 points, the last falling on the first to close the ellipse.
    for (int i = 0; i <= kSteps; ++i) {
        const double angle = i * 2.0 * std::numbers::pi / kSteps;
        align->curve.emplace_back(cx + std::sin(angle) * rx, cy + std::cos(angle) * ry);
    }
    return true;
}

} // namespace reru
