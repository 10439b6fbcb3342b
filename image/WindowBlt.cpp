/*
 * Draws a rectangle of an 8- or 32-bit image, plain or tiled, onto a 32-bit image one row at a
 * time. The Rect functions pair a row reader with a line kernel and hand both to BltRows, which
 * clips, walks the rows and records what it drew in the mode's rectangle. The versions without a
 * rectangle pass the whole source and leave the cutting to the clip.
 */
#include "image/WindowBlt.h"

#include "image/Clipping.h"
#include "image/SpanKernels32.h"

namespace reru {

namespace {

// Row access of a plain source: every row exists and is read in place.
template <class TImage>
struct TPlainRows {
    const TImage& image;
    bool Exists(int /*y*/, int /*x*/, int /*w*/) const { return true; }
    auto Row(int y, int /*x*/, int /*w*/) const { return image.GetLine(0, y); }
};

// Row access of a tiled source: a row is loaded into the slot's buffer,
// which holds the row in image coordinates.
template <class TTile>
struct TTiledRows {
    const TTile& image;
    int slot;
    // Looks only at the tile columns the span touches. The last column comes from the last pixel,
    // x + w - 1, so a span ending on a tile edge does not count the next tile: with a shift of 8,
    // x = 250 and w = 10 end at pixel 259 and test columns 0 and 1.
    bool Exists(int y, int x, int w) const
    {
        const int row = y >> TTile::kShift;
        const int last = (x + w - 1) >> TTile::kShift;
        for (int c = x >> TTile::kShift; c <= last; ++c)
            if (image.IsTileExist(c, row))
                return true;
        return false;
    }
    auto Row(int y, int x, int w) const
    {
        // Calls running at the same time on one image need different slots, since a negative slot
        // makes them load rows into the same buffer.
        auto* buffer = slot < 0 ? image.GetLine() : image.LineBuffer(slot);
        return image.ReadLine(buffer, x, y, w);
    }
};

template <class TRows, class TKernel>
bool BltRows(TDrawMode& mode, CImage32& dst, int x, int y, int srcWidth, int srcHeight, const TRows& rows, int sx,
             int sy, int width, int height, TKernel kernel)
{
    TBltClip c{sx, sy, width, height, x, y};
    // Clipping comes before any drawing, so a false return leaves the target and the mode's
    // rectangle untouched.
    if (!ClipBlt(srcWidth, srcHeight, dst.Width(), dst.Height(), c))
        return false;
    // Modes that do not need the source skip the tile test, so their rows go on to the kernel even
    // where no tile exists.
    const bool needsSource = BltNeedsSource(mode.mode);
    for (int i = c.dy; i < c.dy + c.height; ++i) {
        // Source and target rows advance together from the clipped origins: with c.sy = 2 and c.dy
        // = 5, target row 7 takes source row 4.
        const int srcRow = c.sy + (i - c.dy);
        if (needsSource && !rows.Exists(srcRow, c.sx, c.width))
            continue;
        const auto* src = rows.Row(srcRow, c.sx, c.width);
        uint32_t* d = dst.GetLine(0, i);
        // A row missing on either side is passed over without growing the rectangle; the result is
        // still true.
        if (!src || !d)
            continue;
        // Both pointers stand for column 0 of their rows, so the kernel is given c.sx and c.dx as
        // offsets.
        kernel(mode, src, c.sx, d, c.dx, c.width);
        mode.rect.AddPoint(c.dx, i);
        mode.rect.AddPoint(c.dx + c.width + 1, i);
    }
    return true;
}

} // namespace

bool BltMask8ToWin32Rect(TDrawMode& mode, CImage32& dst, int x, int y, const CImage8& src, int sx, int sy, int width,
                         int height)
{
    return BltRows(mode, dst, x, y, src.Width(), src.Height(), TPlainRows<CImage8>{src}, sx, sy, width, height,
                   BltLine8To32);
}

bool BltMask8ToWin32(TDrawMode& mode, CImage32& dst, int x, int y, const CImage8& src)
{
    return BltMask8ToWin32Rect(mode, dst, x, y, src, 0, 0, src.Width(), src.Height());
}

bool BltExWin32Rect(TDrawMode& mode, CImage32& dst, int x, int y, const CImage32& src, int sx, int sy, int width,
                    int height)
{
    return BltRows(mode, dst, x, y, src.Width(), src.Height(), TPlainRows<CImage32>{src}, sx, sy, width, height,
                   BltLine32);
}

bool BltExWin32(TDrawMode& mode, CImage32& dst, int x, int y, const CImage32& src)
{
    return BltExWin32Rect(mode, dst, x, y, src, 0, 0, src.Width(), src.Height());
}

bool BltTileMask8ToWin32Rect(TDrawMode& mode, CImage32& dst, int x, int y, const CImageTile8& src, int sx, int sy,
                             int width, int height)
{
    return BltRows(mode, dst, x, y, src.Width(), src.Height(), TTiledRows<CImageTile8>{src, mode.slot}, sx, sy, width,
                   height, BltLine8To32);
}

bool BltTileMask8ToWin32(TDrawMode& mode, CImage32& dst, int x, int y, const CImageTile8& src)
{
    return BltTileMask8ToWin32Rect(mode, dst, x, y, src, 0, 0, src.Width(), src.Height());
}

bool BltTile32ToWin32Rect(TDrawMode& mode, CImage32& dst, int x, int y, const CImageTile32& src, int sx, int sy,
                          int width, int height)
{
    return BltRows(mode, dst, x, y, src.Width(), src.Height(), TTiledRows<CImageTile32>{src, mode.slot}, sx, sy, width,
                   height, BltLine32);
}

bool BltTile32ToWin32(TDrawMode& mode, CImage32& dst, int x, int y, const CImageTile32& src)
{
    return BltTile32ToWin32Rect(mode, dst, x, y, src, 0, 0, src.Width(), src.Height());
}

} // namespace reru
