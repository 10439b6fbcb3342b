/*
 * Matches a four-point outline against the two directions its first edge can take, then makes
 * negative extents positive; rect stays untouched when neither matches.
 */
#include "objects/FrameAsRect.h"

namespace reru {

bool FrameAsRect(const std::vector<CVector2<double>>& p, TFrameRect& rect)
{
    if (p.size() != 4)
        return false;
    bool found = false;
    // First edge horizontal.
    if (p[0].y == p[1].y && p[2].y == p[3].y && p[1].x == p[2].x && p[0].x == p[3].x) {
        rect = {p[0].x, p[0].y, p[1].x - p[0].x, p[3].y - p[0].y};
        found = true;
    }
    // First edge vertical; also taken when both hold (a degenerate outline).
    if (p[0].x == p[1].x && p[2].x == p[3].x && p[1].y == p[2].y && p[0].y == p[3].y) {
        // For (0,0) (0,5) (8,5) (8,0) the fourth point gives width 8 and the second height 5.
        rect = {p[0].x, p[0].y, p[3].x - p[0].x, p[1].y - p[0].y};
        found = true;
    }
    if (!found)
        return false;
    // An outline begun at its right side, x 8 and width -8, becomes x 0 and width 8.
    if (rect.width < 0) {
        rect.x += rect.width;
        rect.width = -rect.width;
    }
    if (rect.height < 0) {
        rect.y += rect.height;
        rect.height = -rect.height;
    }
    return true;
}

} // namespace reru
