/*
 * Turns a pixel position into a gradient colour. CGradMap owns the ramp table, and
 * TGradGeometry::Setup must succeed before positions are mapped with its result. RawIndex then
 * yields an unbounded index along the axis or radius, GradWrapIndex folds it into the table's
 * range, and GradMapSampleAA looks colours up and averages them where they change quickly.
 */
#include "image/GradMap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "image/BlendModes.h"
#include "image/ImageBase.h"

namespace reru {

void CGradMap<TBpp32>::Free()
{
    // Clearing the pointer afterwards lets GetTable allocate again and keeps the destructor from
    // releasing the same block twice.
    ImageFree(table);
    table = nullptr;
}

int CGradMap<TBpp32>::Alloc()
{
    Free();
    table = static_cast<uint32_t*>(ImageAlloc(uint64_t(kEntries) * sizeof(uint32_t)));
    if (!table)
        return 0;
    std::memset(table, 0, size_t(kEntries) * sizeof(uint32_t));
    return kEntries;
}

void CGradMap<TBpp32>::SetTwoColors(uint32_t start, uint32_t end)
{
    if (!Alloc())
        return;
    // Bytes in blue, green, red, alpha order, matching how a 0xAARRGGBB entry lies in
    // little-endian memory.
    const uint8_t s[4] = {uint8_t(end), uint8_t(end >> 8), uint8_t(end >> 16), uint8_t(end >> 24)};
    for (int i = 0; i < kEntries; ++i) {
        uint32_t entry = start;
        // The 64-bit product cannot overflow for any opacity. At opacity 255, entry 32768 mixes at
        // 127 and the last entry at 254.
        const int64_t o = std::clamp<int64_t>(int64_t(opacity) * i / 65536, 0, 255);
        BlendNormal(reinterpret_cast<uint8_t*>(&entry), s, uint8_t(o));
        table[i] = entry;
    }
}

void TMatrix3::SetTranslate(double tx, double ty)
{
    *this = TMatrix3();
    m[0][2] = tx;
    m[1][2] = ty;
}

void TMatrix3::SetRotate(double angle)
{
    *this = TMatrix3();
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    m[0][0] = c;
    m[0][1] = -s;
    m[1][0] = s;
    m[1][1] = c;
}

void TMatrix3::SetScale(double sx, double sy)
{
    *this = TMatrix3();
    m[0][0] = sx;
    m[1][1] = sy;
}

void TMatrix3::Multiply(const TMatrix3& other)
{
    // Built in a separate matrix because every element of the old one is still read while the
    // product forms, also when other is this matrix.
    TMatrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * other.m[0][j] + m[i][1] * other.m[1][j] + m[i][2] * other.m[2][j];
    *this = r;
}

void TGradGeometry::Init()
{
    *this = TGradGeometry();
}

bool TGradGeometry::Setup(const TGradDrawInfo& info)
{
    x0 = info.x0;
    y0 = info.y0;
    x1 = info.x1;
    y1 = info.y1;
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double sq = dx * dx + dy * dy;
    // Leaves before dividing by the length. The end points are already overwritten then, while the
    // lengths and matrix row keep their earlier values.
    if (sq == 0)
        return false;
    lengthSq = sq;
    length = std::sqrt(sq);
    invLength = 1.0 / length;
    const double angle = std::atan2(dy, dx);
    TMatrix3 t, r, s;
    // Applied to a point, the product moves the start to the origin, turns the axis onto x, then
    // scales its length to 1. Only the first row is kept, as it alone gives t. From (100,100) to
    // (200,100) the row is about (0.01, 0, -1), so x = 150 gives t = 0.5.
    t.SetTranslate(-x0, -y0);
    r.SetRotate(-angle);
    s.SetScale(invLength, invLength);
    r.Multiply(t);
    s.Multiply(r);
    m0 = s.m[0][0];
    m1 = s.m[0][1];
    m2 = s.m[0][2];
    return true;
}

namespace {

// Truncation toward zero that cannot overflow; far beyond any ramp period
// the exact value no longer matters, only its side and parity region.
int64_t TruncIndex(double v)
{
    if (!(v == v))
        return 0;
    // Staying within 2^62 keeps the cast defined and lets GradWrapIndex negate the result without
    // overflow.
    constexpr double kLimit = 4611686018427387904.0; // 2^62
    if (v >= kLimit)
        return int64_t(1) << 62;
    if (v <= -kLimit)
        return -(int64_t(1) << 62);
    return int64_t(v);
}

int64_t RawIndex(const TGradDrawInfo& info, const TGradGeometry& g, double x, double y)
{
    switch (info.shape) {
    case 0:
        return TruncIndex(65535.0 * (x * g.m0 + y * g.m1 + g.m2));
    case 1: {
        const double dx = x - g.x0;
        const double dy = y - g.y0;
        const double d2 = dx * dx + dy * dy;
        return d2 != 0 ? TruncIndex(std::sqrt(d2) * 65535.0 / g.length) : 0;
    }
    default:
        return 0;
    }
}

} // namespace

int GradWrapIndex(int64_t raw, int wrap)
{
    switch (wrap) {
    case 1:
        // Masking a negative index continues the ramp backwards: -1 becomes 65535.
        return int(raw & 0xFFFF);
    case 2: {
        // The sign is dropped to reflect about the start, then odd periods run backwards: 65546
        // has q = 1 and r = 10, giving 65525.
        const int64_t i = raw < 0 ? -raw : raw;
        const int64_t q = i / 65536;
        const int r = int(i & 0xFFFF);
        return (q & 1) ? 65535 - r : r;
    }
    default:
        return raw < 0 ? 0 : (raw > 65535 ? 65535 : int(raw));
    }
}

int GradMapIndex(const TGradDrawInfo& info, const TGradGeometry& geometry, int x, int y)
{
    return GradWrapIndex(RawIndex(info, geometry, double(x), double(y)), info.wrap);
}

int GradMapIndexF(const TGradDrawInfo& info, const TGradGeometry& geometry, double x, double y)
{
    return GradWrapIndex(RawIndex(info, geometry, x, y), info.wrap);
}

uint32_t GradMapSampleAA(const TGradDrawInfo& info, const TGradGeometry& geometry, const uint32_t* table, int x, int y)
{
    const double fx = x;
    const double fy = y;
    const uint32_t c0 = table[GradMapIndexF(info, geometry, fx, fy)];
    const uint32_t c1 = table[GradMapIndexF(info, geometry, fx + 1, fy)];
    const uint32_t c2 = table[GradMapIndexF(info, geometry, fx, fy + 1)];
    const uint32_t c3 = table[GradMapIndexF(info, geometry, fx + 1, fy + 1)];
    bool flat = true;
    for (int ch = 0; ch < 4 && flat; ++ch) {
        const int shift = ch * 8;
        const int v0 = int((c0 >> shift) & 0xFF);
        // The limit applies to the three differences added together: 6, 6 and 5 make 17 and lead
        // to the full sampling.
        const int sum = std::abs(int((c1 >> shift) & 0xFF) - v0) + std::abs(int((c2 >> shift) & 0xFF) - v0) +
                        std::abs(int((c3 >> shift) & 0xFF) - v0);
        flat = sum <= 16;
    }
    if (flat)
        return c0;

    // Colours are weighted by alpha so that transparent samples lend no tint. The largest sum, 100
    // x 255 x 255, fits easily in 32 bits.
    uint32_t sa = 0, sb = 0, sg = 0, sr = 0;
    for (int j = 0; j < 10; ++j) {
        for (int i = 0; i < 10; ++i) {
            const uint32_t c = table[GradMapIndexF(info, geometry, fx + i * 0.1, fy + j * 0.1)];
            const uint32_t a = c >> 24;
            sa += a;
            sb += (c & 0xFF) * a;
            sg += ((c >> 8) & 0xFF) * a;
            sr += ((c >> 16) & 0xFF) * a;
        }
    }
    // With no alpha at all the divisions by sa below would be by zero.
    if (sa == 0)
        return 0;
    // Alpha is averaged over all 100 samples, colour over the alpha total: 50 opaque red and 50
    // transparent samples give alpha 127 with red still 255.
    return ((sa / 100) << 24) | ((sr / sa) << 16) | ((sg / sa) << 8) | (sb / sa);
}

} // namespace reru
