/*
 * Chooses a reduced level for a display scale, sizes plain-image levels and instantiates their
 * mipmaps for 32- and 8-bit images.
 */
#include "image/Mipmap.h"

#include <cmath>

namespace reru {

int MipmapLevel(double scale, double& levelScale, double& restScale)
{
    if (scale > 0.5) {
        levelScale = 1.0;
        restScale = scale;
        return 0;
    }
    double f = 0.5;
    for (int i = 1; i <= 6; ++i) {
        // Scale 0.2 fails against 0.25, then passes 0.125 at i = 2: level scale 0.25, rest 0.8.
        if (scale > f * 0.5) {
            levelScale = f;
            restScale = scale / f;
            return i;
        }
        f *= 0.5;
    }
    return -1;
}

int MipmapPlainLevelSize(int baseSize, int level)
{
    double f = 1.0;
    for (int k = 0; k < level; ++k)
        f *= 0.5;
    const double s = std::ceil(double(baseSize) * f);
    return s < 1.0 ? 1 : int(s);
}

template class CMipmap<CImage32, 7, TBpp32>;
template class CMipmap<CImage8, 7, TBpp8>;

} // namespace reru
