#include "image/Mipmap.h"

#include <algorithm>
#include <cmath>

#include "image/BlendModes.h"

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

uint32_t Sample2x2Clamp(const CImage32& image, int x, int y)
{
    if (x < 0 || y < 0)
        return 0;
    const int w = image.Width();
    const int h = image.Height();
    if (x + 1 >= w || y + 1 >= h)
        return image.GetPixel(std::min(x, w - 1), std::min(y, h - 1));
    return Average2x2_32(image.PixelAtUnchecked(x, y), image.Stride() / 4);
}

uint8_t Sample2x2Clamp(const CImage8& image, int x, int y)
{
    if (x < 0 || y < 0)
        return 0;
    const int w = image.Width();
    const int h = image.Height();
    if (x + 1 >= w || y + 1 >= h)
        return image.GetPixel(std::min(x, w - 1), std::min(y, h - 1));
    return Average2x2_8(image.PixelAtUnchecked(x, y), image.Stride());
}

template class CMipmap<CImage32, 7, TBpp32>;
template class CMipmap<CImage8, 7, TBpp8>;

} // namespace reru
