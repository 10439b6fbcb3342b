/*
 * Block copies, logical operations, fills, horizontal lines and 2 x 2 samples for the 8-bit image.
 * The shorter overloads supply a default mode or the full extent and end in the Ex forms, which
 * hand the rows to BltLine8 or FillLine8. The horizontal lines test their own row and then call a
 * span routine directly.
 */
#include "image/BlendModes.h"
#include "image/Clipping.h"
#include "image/DrawMode.h"
#include "image/FillInfo.h"
#include "image/Image8.h"
#include "image/PlainImageRows.h"
#include "image/SpanFill.h"
#include "image/SpanKernels8.h"

namespace reru {

bool CImage8::BltEx(const TDrawMode8& m, int dx, int dy, const CImage8& src, int sx, int sy, int width, int height)
{
    return BltClippedRows<BltLine8>(m, *this, dx, dy, src, sx, sy, width, height);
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
    // An unknown operation still returns true, since the result tells only whether the clipped
    // rectangle held any pixels.
    if (op < 0 || op > 3)
        return true;
    for (int row = r.y; row < r.y + r.height; ++row) {
        uint8_t* d = GetLine(0, row) + r.x;
        for (int i = 0; i < r.width; ++i) {
            switch (op) {
            case 0: d[i] &= value; break;
            case 1: d[i] |= value; break;
            case 2: d[i] ^= value; break;
            // Only 3 gets here, because other values returned above; the value argument plays no
            // part in it.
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
    return FillClippedRows<FillLine8>(f, *this, rect);
}

bool CImage8::FillRect(int x, int y, int width, int height, uint8_t value)
{
    TFillInfo8 f;
    f.value = value;
    return FillRectEx(f, NRECT(x, y, width, height));
}

bool CImage8::DrawHLine(int x0, int x1, int y, uint8_t value, uint8_t opacity)
{
    if (!ClipSpan(Width(), Height(), x0, x1, y))
        return false;
    TFillInfo8 f;
    f.mode = 1;
    f.opacity = opacity;
    f.value = value;
    // Both ends belong to the span, hence the + 1: clipped ends 3 and 7 fill 5 pixels.
    FillLine8(f, GetLine(0, y), x0, x1 - x0 + 1);
    return true;
}

bool CImage8::DrawHLineAA(int y, double x0, double x1, uint8_t value, uint8_t opacity)
{
    // The unsigned comparison also rejects a negative y, so GetLine below cannot return null. The
    // ends are passed on unclipped, together with the width.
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
    return Sample2x2InImageOf(*this, x, y);
}

uint8_t CImage8::Sample2x2Clamp(int x, int y) const
{
    return Sample2x2ClampOf(*this, x, y);
}

uint8_t CImage8::Sample2x2(int x, int y) const
{
    // With one byte per pixel the stride is also the distance between rows in pixels. Nothing is
    // tested here, so x + 1 and y + 1 must lie inside the image too.
    return Average2x2_8(PixelAtUnchecked(x, y), Stride());
}

} // namespace reru
