#pragma once

#include "image/Rect.h"

#include <vector>

namespace reru {

// The rectangles of the desktop's monitors, used at start-up to bring a
// window back that a changed monitor arrangement left off screen.
class CDisplayList {
public:
    // Replaces the list with the monitors the desktop reports now.
    void Refresh();
    // True when some monitor holds the point, or when no monitor is known
    // (then nothing can be said against the position).
    bool Contains(int x, int y) const;

    const std::vector<NRECT>& Rects() const { return m_rects; }

private:
    std::vector<NRECT> m_rects;
};

} // namespace reru
