#include "image/Clipping.h"
#include "image/DrawMode.h"
#include "image/Image1.h"
#include "image/SpanKernels1.h"

namespace reru {

bool CImage1::BltEx(const TDrawMode1& m, int dx, int dy, const CImage1& src, int sx, int sy, int width, int height)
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
        BltLine1(m, src.GetLine(0, c.sy + i), c.sx, GetLine(0, c.dy + i), c.dx, c.width);
    return true;
}

bool CImage1::BltEx(const TDrawMode1& m, int dx, int dy, const CImage1& src)
{
    return BltEx(m, dx, dy, src, 0, 0, src.Width(), src.Height());
}

bool CImage1::Blt(int dx, int dy, const CImage1& src)
{
    return BltEx(TDrawMode1(), dx, dy, src);
}

bool CImage1::Blt(int dx, int dy, const CImage1& src, int sx, int sy, int width, int height)
{
    return BltEx(TDrawMode1(), dx, dy, src, sx, sy, width, height);
}

} // namespace reru
