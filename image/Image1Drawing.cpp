/*
 * Copies rectangles between one-bit images. The shorter overloads fill in the whole source or a
 * default draw mode and end in the full BltEx, which gives BltLine1 to the shared clipping loop as
 * its row kernel.
 */
#include "image/DrawMode.h"
#include "image/Image1.h"
#include "image/PlainImageRows.h"
#include "image/SpanKernels1.h"

namespace reru {

bool CImage1::BltEx(const TDrawMode1& m, int dx, int dy, const CImage1& src, int sx, int sy, int width, int height)
{
    return BltClippedRows<BltLine1>(m, *this, dx, dy, src, sx, sy, width, height);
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
