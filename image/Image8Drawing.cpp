#include <algorithm>
#include <utility>

#include "image/BlendModes.h"
#include "image/Clipping.h"
#include "image/DrawMode.h"
#include "image/FillInfo.h"
#include "image/Image8.h"
#include "image/SpanFill.h"
#include "image/SpanKernels8.h"

namespace reru {

bool CImage8::BltEx(const TDrawMode8& m, int dx, int dy, const CImage8& src, int sx, int sy, int width, int height)
{
    TBltClip c;
    c.sx = sx;
    c.sy = sy;
    c.width = width;
    c.height = height;
    c.dx = dx;
    c.dy = dy;
    if (!ClipBlt(src.Width(), src.Height(), Width(), Height(), c))
        return false;
    for (int i = 0; i < c.height; ++i)
        BltLine8(m, src.GetLine(0, c.sy + i), c.sx, GetLine(0, c.dy + i), c.dx, c.width);
    return true;
}

bool CImage8::BltEx(const TDrawMode8& m, int dx, int dy, const CImage8& src)
{
    return BltEx(m, dx, dy, src, 0, 0, src.Width(), src.Height());
}

bool CImage8::Blt(int dx, int dy, const CImage8& src)
{
    return BltEx(TDrawMode8(), dx, dy, src);
}

bool CImage8::Blt(int dx, int dy, const CImage8& src, int sx, int sy, int width, int height)
{
    return BltEx(TDrawMode8(), dx, dy, src, sx, sy, width, height);
}

bool CImage8::ApplyOp(int x, int y, int width, int height, int op, uint8_t value)
{
    NRECT r(x, y, width, height);
    if (!ClipRect(Width(), Height(), r))
        return false;
    if (op < 0 || op > 3)
        return true;
    for (int row = r.y; row < r.y + r.height; ++row) {
        uint8_t* d = GetLine(0, row) + r.x;
        for (int i = 0; i < r.width; ++i) {
            switch (op) {
            case 0: d[i] &= value; break;
            case 1: d[i] |= value; break;
            case 2: d[i] ^= value; break;
            default: d[i] = uint8_t(~d[i]); break;
            }
        }
    }
    return true;
}

bool CImage8::ApplyOp(int op, uint8_t value)
{
    return ApplyOp(0, 0, Width(), Height(), op, value);
}

bool CImage8::FillRectEx(const TFillInfo8& f, const NRECT& rect)
{
    NRECT r = rect;
    if (!ClipRect(Width(), Height(), r))
        return false;
    for (int row = r.y; row < r.y + r.height; ++row)
        FillLine8(f, GetLine(0, row), r.x, r.width);
    return true;
}

bool CImage8::FillRect(int x, int y, int width, int height, uint8_t value)
{
    TFillInfo8 f;
    f.value = value;
    return FillRectEx(f, NRECT(x, y, width, height));
}

bool CImage8::DrawHLine(int x0, int x1, int y, uint8_t value, uint8_t opacity)
{
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(Height()))
        return false;
    if (x1 < x0)
        std::swap(x0, x1);
    if (x1 < 0 || x0 >= Width())
        return false;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, Width() - 1);
    TFillInfo8 f;
    f.mode = 1;
    f.opacity = opacity;
    f.value = value;
    FillLine8(f, GetLine(0, y), x0, x1 - x0 + 1);
    return true;
}

bool CImage8::DrawHLineAA(int y, double x0, double x1, uint8_t value, uint8_t opacity)
{
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(Height()))
        return false;
    TFillInfo8 f;
    f.opacity = opacity;
    f.value = value;
    FillSpanAA8(f, GetLine(0, y), Width(), x0, x1);
    return true;
}

uint8_t CImage8::Sample2x2InImage(int x, int y) const
{
    if (x < 0 || y < 0 || x + 1 >= Width() || y + 1 >= Height())
        return 0;
    return Sample2x2(x, y);
}

uint8_t CImage8::Sample2x2Clamp(int x, int y) const
{
    if (x < 0 || y < 0)
        return 0;
    if (x + 1 >= Width() || y + 1 >= Height())
        return *PixelAtUnchecked(std::min(x, Width() - 1), std::min(y, Height() - 1));
    return Sample2x2(x, y);
}

uint8_t CImage8::Sample2x2(int x, int y) const
{
    return Average2x2_8(PixelAtUnchecked(x, y), Stride());
}

} // namespace reru
