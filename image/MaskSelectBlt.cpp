/*
 * Runs one row loop for the 32-, 8- and 1-bit destinations, which differ in the span kernel passed
 * in. The request is clipped once; each remaining row is then read from both masks, loaded from
 * the destination, blended and written back. Rows pass through buffers owned by the images, so a
 * buffer must not serve two roles at once.
 */
#include "image/MaskSelectBlt.h"

#include "image/Clipping.h"
#include "image/SpanKernels1.h"
#include "image/SpanKernels32.h"
#include "image/SpanKernels8.h"

namespace reru {

namespace {

template <class TDst, class TRecord, class TKernel>
bool BltTwoMasks(TRecord& m, TDst& dst, int dx, int dy, const CImageTile8& src, const CImageTile8& select, int sx,
                 int sy, int width, int height, TKernel kernel)
{
    // Clipping sees only the coverage size, so equal sizes make the clipped rectangle valid for
    // the selection too.
    if (src.Width() != select.Width() || src.Height() != select.Height())
        return false;
    TBltClip c;
    c.sx = sx;
    c.sy = sy;
    c.width = width;
    c.height = height;
    c.dx = dx;
    c.dy = dy;
    if (!ClipBlt(src.Width(), src.Height(), dst.Width(), dst.Height(), c))
        return false;
    if (m.slot != -1)
        return false;
    const bool needsSource = BltNeedsSource(m.mode);
    for (int y = c.dy; y < c.dy + c.height; ++y) {
        // With c.dy = 10 and c.sy = 4, destination row 12 reads mask row 6.
        const int srcY = c.sy + (y - c.dy);
        if (!select.HasLine(c.sx, srcY, c.width))
            continue;
        // Modes that need no source must still reach the kernel where the coverage is empty.
        if (needsSource && !src.HasLine(c.sx, srcY, c.width))
            continue;
        const uint8_t* s = src.ReadLine(src.GetLine(), c.sx, srcY, c.width);
        // The two masks are distinct images, each with its own shared row;
        // one mask passed twice reads the same row into the same buffer.
        const uint8_t* k = select.ReadLine(select.GetLine(), c.sx, srcY, c.width);
        auto* d = dst.LoadLine(c.dx, y, c.width);
        if (!s || !k || !d)
            continue;
        kernel(m, s, c.sx, d, c.dx, c.width, k);
        dst.WriteLine(c.dx, y, c.width);
        m.rect.AddPoint(c.dx, y);
        m.rect.AddPoint(c.dx + c.width + 1, y);
    }
    // True even if every row was skipped.
    return true;
}

} // namespace

bool BltMaskSelect8To32(TDrawMode& m, CImageTile32& dst, int dx, int dy, const CImageTile8& src,
                        const CImageTile8& select, int sx, int sy, int width, int height)
{
    return BltTwoMasks(m, dst, dx, dy, src, select, sx, sy, width, height, BltLine8To32Masked);
}

bool BltMaskSelect8To8(TDrawMode8& m, CImageTile8& dst, int dx, int dy, const CImageTile8& src,
                       const CImageTile8& select, int sx, int sy, int width, int height)
{
    // The destination can be a mask here, and loading its row would then overwrite the mask row in
    // the shared buffer.
    if (&dst == &src || &dst == &select)
        return false;
    return BltTwoMasks(m, dst, dx, dy, src, select, sx, sy, width, height, BltLine8Masked);
}

bool BltMaskSelect8To1(TDrawMode1& m, CImageTile1& dst, int dx, int dy, const CImageTile8& src,
                       const CImageTile8& select, int sx, int sy, int width, int height)
{
    return BltTwoMasks(m, dst, dx, dy, src, select, sx, sy, width, height, BltLine8To1Masked);
}

} // namespace reru
