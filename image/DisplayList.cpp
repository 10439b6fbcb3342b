#include "image/DisplayList.h"

#include "platform/Monitors.h"

#include <cstdint>

namespace reru {

void CDisplayList::Refresh()
{
    m_rects.clear();
    for (const plat::MonitorInfo& m : plat::Monitors()) {
        m_rects.emplace_back(m.bounds.left, m.bounds.top, m.bounds.width, m.bounds.height);
    }
}

bool CDisplayList::Contains(int x, int y) const
{
    if (m_rects.empty()) {
        return true;
    }
    for (const NRECT& r : m_rects) {
        // 64-bit sums: a rectangle near the edge of the int range must not wrap.
        if (x >= r.x && std::int64_t(x) < std::int64_t(r.x) + r.width && y >= r.y &&
            std::int64_t(y) < std::int64_t(r.y) + r.height) {
            return true;
        }
    }
    return false;
}

} // namespace reru
