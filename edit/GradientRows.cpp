#include "edit/GradientRows.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "edit/GradientFill.h"
#include "image/BlendModes.h"

namespace reru {

// --- Ramp positions along a row ----------------------------------------------------------

namespace {

// Squared distances up to here are exact as doubles and keep k x D2 in range.
constexpr double kExactSquares = 0x1p52;
// At most this many starts of circle positions are kept (512 KB).
constexpr int64_t kMaxReach = int64_t(1) << 16;

int64_t CircleRaw(const CGradRamp& r, int64_t d2)
{
    return int64_t(255.0 * std::sqrt(double(d2)) / r.D);
}

// The least d2 whose position (repeat and mirror circles) reaches k: from the
// inverse, then checked against the very expression of the position, which
// only grows with d2.
int64_t CircleReach(const CGradRamp& r, int64_t k)
{
    const double e = double(k) * r.D / 255.0;
    int64_t c = std::max<int64_t>(0, int64_t(std::ceil(e * e)));
    while (c > 0 && CircleRaw(r, c - 1) >= k)
        --c;
    while (CircleRaw(r, c) < k)
        ++c;
    return c;
}

// Circle positions of n pixels moving away from the centre's column one
// pixel at a time (|ex| growing from ex), written to out, stepping by step.
// The squared distance grows by 2 |ex| + 1 a pixel, and the position is
// worked out anew only where it reaches the start of the next one.
void CircleRun(const CGradRamp& r, int64_t ex, int64_t ey, int n, uint8_t* out, int step)
{
    int64_t d2 = ex * ex + ey * ey;
    if (r.wrap == 0) {
        const auto raw = [&r](int64_t v) { return v >= r.D2 ? int64_t(255) : 255 * v / r.D2; };
        // 255 x d2 / D2 >= k from d2 = ceil(k x D2 / 255) on; 255 is reached at D2.
        const auto reach = [&r](int64_t k) { return k > 255 ? INT64_MAX : (k * r.D2 + 254) / 255; };
        int64_t t = raw(d2);
        int64_t next = reach(t + 1);
        for (int i = 0; i < n; ++i, out += step) {
            if (d2 >= next) {
                t = raw(d2);
                next = reach(t + 1);
            }
            *out = uint8_t(t);
            d2 += 2 * ex + 1;
            ++ex;
        }
        return;
    }
    const int64_t known = int64_t(r.reach.size());
    const auto reach = [&r, known](int64_t k) { return k < known ? r.reach[size_t(k)] : CircleReach(r, k); };
    const auto wrapped = [&r](int64_t t) { return uint8_t(r.wrap == 1 ? int(t & 255) : GradMirror(t)); };
    int64_t t = CircleRaw(r, d2);
    uint8_t w = wrapped(t);
    int64_t next = reach(t + 1);
    for (int i = 0; i < n; ++i, out += step) {
        if (d2 >= next) {
            // Mostly the next position; a root only where it moves on further.
            if (t + 2 < known && d2 < r.reach[size_t(t + 2)])
                ++t;
            else
                t = CircleRaw(r, d2);
            w = wrapped(t);
            next = reach(t + 1);
        }
        *out = w;
        d2 += 2 * ex + 1;
        ++ex;
    }
}

// Number of the first n steps of v, v + a, v + 2a, ... (a > 0) that stay below limit.
int StepsBelow(int64_t v, int64_t a, int64_t limit, int n)
{
    if (v >= limit)
        return 0;
    return int(std::min<int64_t>(n, (limit - v + a - 1) / a));
}

// Number of the first n steps of v, v - a, v - 2a, ... (a > 0) that stay at limit or above.
int StepsAtOrAbove(int64_t v, int64_t a, int64_t limit, int n)
{
    if (v < limit)
        return 0;
    return int(std::min<int64_t>(n, (v - limit) / a + 1));
}

} // namespace

void CGradRamp::PrepareRows(const NRECT& area)
{
    reach.clear();
    if (shape != 1 || wrap == 0 || area.width <= 0 || area.height <= 0 || D2 == 0)
        return;
    const auto far = [](int64_t a, int64_t b) { return double(std::max(a < 0 ? -a : a, b < 0 ? -b : b)); };
    const double fx = far(int64_t(area.x) - cx, int64_t(area.x) + area.width - 1 - cx);
    const double fy = far(int64_t(area.y) - cy, int64_t(area.y) + area.height - 1 - cy);
    const double d2 = fx * fx + fy * fy;
    if (d2 >= kExactSquares)
        return;
    const int64_t count = std::min(kMaxReach, CircleRaw(*this, int64_t(d2)) + 2);
    reach.resize(size_t(count));
    for (int64_t k = 0; k < count; ++k)
        reach[size_t(k)] = CircleReach(*this, k);
}

void CGradRamp::Row(int x, int y, int count, uint8_t* out) const
{
    if (count <= 0)
        return;
    if (shape != 1) {
        int64_t v = A * x + B * y + C;
        if (A == 0) {
            std::memset(out, At(x, y), size_t(count));
            return;
        }
        if (wrap == 1) {
            for (int i = 0; i < count; ++i, v += A)
                out[i] = uint8_t(v >> 8);
        } else if (wrap == 2) {
            for (int i = 0; i < count; ++i, v += A) {
                const int64_t u = (v >> 8) < 0 ? -(v >> 8) : (v >> 8);
                out[i] = uint8_t(u ^ -((u >> 8) & 1));
            }
        } else {
            // Clamp: below 0, the ramp, 255 and above, as three stretches.
            int lowEnd, rampEnd;
            uint8_t first, last;
            if (A > 0) {
                lowEnd = StepsBelow(v, A, 0, count);
                rampEnd = StepsBelow(v, A, 256 << 8, count);
                first = 0;
                last = 255;
            } else {
                lowEnd = StepsAtOrAbove(v, -A, 256 << 8, count);
                rampEnd = StepsAtOrAbove(v, -A, 0, count);
                first = 255;
                last = 0;
            }
            std::memset(out, first, size_t(lowEnd));
            v += A * lowEnd;
            for (int i = lowEnd; i < rampEnd; ++i, v += A)
                out[i] = uint8_t(v >> 8);
            std::memset(out + rampEnd, last, size_t(count - rampEnd));
        }
        return;
    }
    const int64_t ey = int64_t(y) - cy;
    const int64_t exFirst = int64_t(x) - cx, exLast = exFirst + count - 1;
    const double far = std::max(std::abs(double(exFirst)), std::abs(double(exLast)));
    if (far * far + double(ey) * double(ey) >= kExactSquares || D2 >= (int64_t(1) << 54)) {
        for (int i = 0; i < count; ++i)
            out[i] = uint8_t(At(x + i, y));
        return;
    }
    // Pixels left of the centre's column run outward from right to left.
    const int left = int(std::clamp<int64_t>(-exFirst, 0, count));
    if (left > 0)
        CircleRun(*this, -(exFirst + left - 1), ey, left, out + left - 1, -1);
    if (left < count)
        CircleRun(*this, exFirst + left, ey, count - left, out + left, 1);
}

// --- Painting -------------------------------------------------------------------------------

TGradColours32::TGradColours32(uint32_t foreColour, uint32_t backColour, int sourceKind, bool protectAlpha)
    : fore(foreColour), source(sourceKind), protect(protectAlpha), store(false)
{
    const uint8_t b[4] = {uint8_t(backColour), uint8_t(backColour >> 8), uint8_t(backColour >> 16),
                          uint8_t(backColour >> 24)};
    for (int t = 0; t < 256; ++t) {
        uint32_t c = foreColour;
        if (source == GradForeToBack)
            BlendNormal(reinterpret_cast<uint8_t*>(&c), b, uint8_t(t));
        colour[t] = c;
    }
    // The mix keeps the foreground's alpha, so every entry is opaque with it.
    store = source == GradForeToBack && !protect && (foreColour >> 24) == 255;
}

TGradValues8::TGradValues8(uint8_t foreValue, uint8_t backValue, int sourceKind) : fore(foreValue), source(sourceKind)
{
    for (int t = 0; t < 256; ++t)
        value[t] = uint8_t((t * backValue + (255 - t) * foreValue) / 255);
}

void ReadSelectRow(const CImageTile8& select, int x, int y, int count, uint8_t* out)
{
    if (count <= 0)
        return;
    if (y < 0 || y >= select.Height()) {
        std::memset(out, 0, size_t(count));
        return;
    }
    const int width = select.Width();
    int i = 0;
    while (i < count) {
        const int64_t xi = int64_t(x) + i;
        if (xi < 0) {
            const int n = int(std::min<int64_t>(count - i, -xi));
            std::memset(out + i, 0, size_t(n));
            i += n;
            continue;
        }
        if (xi >= width) {
            std::memset(out + i, 0, size_t(count - i));
            return;
        }
        const int px = int(xi);
        const int n = std::min({count - i, 128 - (px & 127), width - px});
        uint8_t fill = 0;
        const CImage8* tile = select.GetTileOrFill(px >> 7, y >> 7, fill);
        if (tile)
            std::memcpy(out + i, tile->PixelAtUnchecked(px & 127, y & 127), size_t(n));
        else
            std::memset(out + i, fill, size_t(n));
        i += n;
    }
}

namespace {

// The end of the run of equal positions that starts at i, eight at a time
// while they last (rows of one position are common: a ramp across them).
int RunEnd(const uint8_t* t, int i, int count)
{
    const uint64_t pattern = t[i] * 0x0101010101010101u;
    int j = i + 1;
    for (; j + 8 <= count; j += 8) {
        uint64_t w;
        std::memcpy(&w, t + j, sizeof w);
        if (w != pattern)
            break;
    }
    while (j < count && t[j] == t[i])
        ++j;
    return j;
}

} // namespace

void PaintGradientSegment32(CImageTile32& dst, int x, int y, int count, const uint8_t* t, const uint8_t* select,
                            const TGradColours32& paint)
{
    if (paint.source != GradForeToBack && paint.source != GradForeToTransparent &&
        paint.source != GradTransparentToFore)
        return;
    const int col = x >> 7, row = y >> 7;
    uint32_t fill = 0;
    CImage32* tile = dst.GetTileOrFill(col, row, fill);
    uint32_t* p = tile ? tile->PixelAtUnchecked(x & 127, y & 127) : nullptr;
    for (int i = 0; i < count; ++i) {
        if (p && !select && paint.store) {
            // Opaque colour at full opacity replaces whatever lies below:
            // each run of one position is a fill.
            while (i < count) {
                const int j = RunEnd(t, i, count);
                std::fill(p + i, p + j, paint.colour[t[i]]);
                i = j;
            }
            return;
        }
        const int s = select ? select[i] : 255;
        if (s == 0)
            continue;
        uint32_t colour = paint.fore;
        int a = s;
        if (paint.source == GradForeToBack)
            colour = paint.colour[t[i]];
        else if (paint.source == GradForeToTransparent)
            a = (255 - t[i]) * s / 255;
        else
            a = t[i] * s / 255;
        if (a == 0)
            continue;
        if (!p) {
            // A tile without pixels that already reads as the colour stays so.
            if (colour == fill)
                continue;
            tile = dst.CreateTile(col, row);
            if (!tile)
                continue;
            p = tile->PixelAtUnchecked(x & 127, y & 127);
        }
        if (paint.protect) {
            const uint8_t c[4] = {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16),
                                  uint8_t(colour >> 24)};
            BlendNormal(reinterpret_cast<uint8_t*>(p + i), c, uint8_t(a));
        } else {
            BlendPixelOver32(p + i, colour, uint8_t(a));
        }
    }
}

void PaintGradientSegment8(CImageTile8& dst, int x, int y, int count, const uint8_t* t, const uint8_t* select,
                           const TGradValues8& paint)
{
    if (paint.source != GradForeToBack && paint.source != GradForeToTransparent &&
        paint.source != GradTransparentToFore)
        return;
    const int col = x >> 7, row = y >> 7;
    uint8_t fill = 0;
    CImage8* tile = dst.GetTileOrFill(col, row, fill);
    uint8_t* p = tile ? tile->PixelAtUnchecked(x & 127, y & 127) : nullptr;
    for (int i = 0; i < count; ++i) {
        if (p && !select && paint.source == GradForeToBack) {
            while (i < count) {
                const int j = RunEnd(t, i, count);
                std::memset(p + i, paint.value[t[i]], size_t(j - i));
                i = j;
            }
            return;
        }
        const int s = select ? select[i] : 255;
        uint8_t value = paint.fore;
        int a = s;
        if (paint.source == GradForeToBack)
            value = paint.value[t[i]];
        else if (paint.source == GradForeToTransparent)
            a = (255 - t[i]) * s / 255;
        else
            a = t[i] * s / 255;
        if (a == 0)
            continue;
        if (!p) {
            if (value == fill)
                continue;
            tile = dst.CreateTile(col, row);
            if (!tile)
                continue;
            p = tile->PixelAtUnchecked(x & 127, y & 127);
        }
        p[i] = a == 255 ? value : uint8_t((a * value + (255 - a) * p[i]) / 255);
    }
}

} // namespace reru
