/*
 * Draws one tiled 32-bit image onto another, either straight at a position or scaled and rotated
 * about a centre. The second way bounds the turned picture by a box, then maps each target pixel
 * in it back to the source, so the result has no holes at any scale. Samples come from the nearest
 * pixel or from SampleFiltered and are blended by TexPlotBlendTile32.
 */
#include "image/TileTexMap.h"

#include <algorithm>
#include <cmath>

namespace reru {

bool BltTile32To32(CImageTile32& destination, const TDrawMode& mode, int x, int y, const CImageTile32& source)
{
    if (&destination == &source || source.Width() <= 0 || source.Height() <= 0)
        return false;
    return destination.BltEx(mode, x, y, source);
}

namespace {

// Mean of the four pixels around (u, v) weighted by their alpha, so that
// transparent neighbours do not darken the colour at a picture's edge.
uint32_t SampleFiltered(const CImageTile32& source, double u, double v)
{
    // Pixel centres lie at half positions: u = 2.75 gives fu = 2.25, so pixel 2 weighs 0.75 and
    // pixel 3 weighs 0.25.
    const double fu = u - 0.5;
    const double fv = v - 0.5;
    // Rounding down matters at the border: u = 0.2 gives fu = -0.3, hence x0 = -1 and ax = 0.7,
    // where truncation would give a negative weight.
    const int x0 = int(std::floor(fu));
    const int y0 = int(std::floor(fv));
    const double ax = fu - x0;
    const double ay = fv - y0;
    const double weights[4] = {(1 - ax) * (1 - ay), ax * (1 - ay), (1 - ax) * ay, ax * ay};
    const int dx[4] = {0, 1, 0, 1};
    const int dy[4] = {0, 0, 1, 1};
    double a = 0, r = 0, g = 0, b = 0;
    for (int i = 0; i < 4; ++i) {
        const int px = x0 + dx[i];
        const int py = y0 + dy[i];
        // A neighbour outside adds nothing and the other weights are not scaled up, so the alpha
        // fades towards the border while the colour holds.
        if (px < 0 || py < 0 || px >= source.Width() || py >= source.Height())
            continue;
        const uint32_t p = source.GetPixel(px, py);
        const double pa = double(p >> 24) * weights[i];
        a += pa;
        r += double((p >> 16) & 0xFF) * pa;
        g += double((p >> 8) & 0xFF) * pa;
        b += double(p & 0xFF) * pa;
    }
    // Guards the divisions by a below.
    if (a <= 0)
        return 0;
    auto byte = [](double value) { return uint32_t(std::clamp(std::lround(value), 0L, 255L)); };
    // The weights sum to 1, so a is already an alpha of 0 to 255. An opaque red and a transparent
    // pixel at half weight each give a = 127.5 and r / a = 255: full red at alpha 128.
    return (byte(a) << 24) | (byte(r / a) << 16) | (byte(g / a) << 8) | byte(b / a);
}

} // namespace

bool DrawTileTexMap32(CImageTile32& destination, double cx, double cy, double angle, double sx, double sy,
                      const CImageTile32& source, const CTexMapInfo& info)
{
    const int w = source.Width();
    const int h = source.Height();
    // A zero scale is refused because the way back divides by it; a negative one is accepted and
    // mirrors the picture.
    if (w <= 0 || h <= 0 || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(angle) ||
        !std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0 || &destination == &source)
        return false;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    const double corners[4][2] = {{-w / 2.0, -h / 2.0}, {w / 2.0, -h / 2.0}, {w / 2.0, h / 2.0}, {-w / 2.0, h / 2.0}};
    for (const auto& corner : corners) {
        // Scale first, then rotate, then move to the centre; the mapping back in the pixel loop
        // undoes these in reverse and must change together with them.
        const double px = corner[0] * sx;
        const double py = corner[1] * sy;
        const double x = cx + px * c - py * s;
        const double y = cy + px * s + py * c;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    const int left = std::max(0, int(std::floor(minX)));
    const int top = std::max(0, int(std::floor(minY)));
    const int right = std::min(destination.Width(), int(std::ceil(maxX)));
    const int bottom = std::min(destination.Height(), int(std::ceil(maxY)));
    if (left >= right || top >= bottom)
        return false;
    bool drawn = false;
    for (int ty = top; ty < bottom; ++ty) {
        for (int tx = left; tx < right; ++tx) {
            // Back from the pixel centre to the source: unrotate, unscale.
            const double dx = tx + 0.5 - cx;
            const double dy = ty + 0.5 - cy;
            const double u = (dx * c + dy * s) / sx + w / 2.0;
            const double v = (-dx * s + dy * c) / sy + h / 2.0;
            // The box also holds pixels beside the turned picture, which are dropped here. Past
            // this test u and v are not negative, so int() rounds them down.
            if (u < 0 || v < 0 || u >= w || v >= h)
                continue;
            // Any sampling value other than 0 takes the same four-pixel filter, bicubic included.
            const uint32_t texel = info.sampling == 0 ? source.GetPixel(int(u), int(v)) : SampleFiltered(source, u, v);
            if ((texel >> 24) == 0)
                continue;
            TexPlotBlendTile32(destination, tx, ty, texel, info);
            // Set once a visible texel is handed to the blend, whatever the record's opacity.
            drawn = true;
        }
    }
    return drawn;
}

} // namespace reru
