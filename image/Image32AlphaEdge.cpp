#include <algorithm>
#include <cstdlib>

#include "image/Image32.h"

namespace reru {

uint8_t CImage32::AlphaEdgeAt(int x, int y, const uint8_t* table) const
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(PixelAtUnchecked(x, y));
    if (p[3] == 0)
        return 0;
    const int stride = Stride();
    const int left = p[3 - 4], right = p[3 + 4];
    const int up = p[3 - stride], down = p[3 + stride];
    int m = std::abs(left - right) + std::abs(up - down);
    if (m == 0)
        return 0;
    // A neighbour that is fully transparent marks an outline, however gentle
    // the alpha slope around it.
    if (left == 0 || right == 0 || up == 0 || down == 0)
        m += 255;
    return table[std::min(m, 255)];
}

} // namespace reru
