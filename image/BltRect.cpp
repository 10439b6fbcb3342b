/*
 * Copies or blends a rectangle from one image to another, for many pairings of pixel format and of
 * plain or tiled storage. BltRect clips the rectangle, then for each row fetches a source and a
 * destination span, runs the line kernel that fits the two types, stores the span and extends the
 * rectangle kept in the draw record. The small row helpers hide the difference between plain
 * images, edited in place, and tiled ones, which go through scratch rows. The template body lives
 * here, so each pairing that other sources use has to be instantiated in the list below. The named
 * functions at the end are thin entries to that template.
 */
#include "image/BltRect.h"

#include <type_traits>

#include "image/Clipping.h"
#include "image/SpanKernels1.h"
#include "image/SpanKernels16.h"
#include "image/SpanKernels32.h"
#include "image/SpanKernels64.h"
#include "image/SpanKernels8.h"

namespace reru {

namespace {

// Marks the image types whose rows are used directly in memory. Any other type must offer
// LineBuffer, ReadLine, WriteLineFrom and HasLine, and as a source a Pixel type as well.
template <class T>
constexpr bool kPlain = std::is_same_v<T, CImage32> || std::is_same_v<T, CImage8>;

// A source row span in a scratch row (a plain image's own row); null when
// there is none.
template <class TImage>
const auto* SourceRow(const TImage& img, int slot, int x, int y, int w)
{
    // A plain row is requested from column 0 and x is ignored, because the kernel gets the column
    // separately. The same kernels serve tiled rows with the same column number, so both kinds of
    // row are indexed by image x.
    if constexpr (kPlain<TImage>) {
        (void)slot;
        (void)x;
        (void)w;
        return img.GetLine(0, y);
    } else {
        // The scratch row is written even though the image is const, so two reads through the same
        // slot of one image cannot be in use together.
        return static_cast<const typename TImage::Pixel*>(img.ReadLine(img.LineBuffer(slot), x, y, w));
    }
}

// The destination span is read before it is drawn on, since the kernel blends with what is already
// there. For a tiled image the caller must hand the row to StoreRow afterwards, or the result
// stays in the scratch row.
template <class TImage>
auto* DestRow(TImage& img, int slot, int x, int y, int w)
{
    if constexpr (kPlain<TImage>) {
        (void)slot;
        (void)x;
        (void)w;
        return img.GetLine(0, y);
    } else {
        return img.ReadLine(img.LineBuffer(slot), x, y, w);
    }
}

// Lets the caller pass over source rows with nothing stored, without fetching them. A plain image
// has all its rows, so the answer there is fixed at compile time.
template <class TImage>
bool HasRow(const TImage& img, int x, int y, int w)
{
    if constexpr (kPlain<TImage>) {
        (void)img;
        (void)x;
        (void)y;
        (void)w;
        return true;
    } else {
        return img.HasLine(x, y, w);
    }
}

template <class TImage, class P>
void StoreRow(TImage& img, const P* row, int x, int y, int w)
{
    // A plain row was changed in place, so there is nothing to copy back; the casts to void only
    // silence warnings about unused parameters.
    if constexpr (!kPlain<TImage>)
        img.WriteLineFrom(row, x, y, w);
    else {
        (void)img;
        (void)row;
        (void)x;
        (void)y;
        (void)w;
    }
}

// Chooses the line kernel at compile time. TDst and TSrc must be named by the caller, while the
// pixel types are deduced from the pointers, without const. The order matters: the tests for
// one-bit images come first, or their byte rows would match the 8-bit branches. The last branch
// takes whatever is left and treats it as 8-bit to 8-bit, so a new pixel format needs its own
// branch above it.
template <class TDst, class TSrc, class TRecord, class PS, class PD>
void RunKernel(const TRecord& m, const PS* s, int sx, PD* d, int dx, int w)
{
    // One-bit rows are bytes too; the images tell them apart.
    if constexpr (std::is_same_v<TDst, CImageTile1> && std::is_same_v<PS, uint32_t>)
        BltLine32To1(m, s, sx, d, dx, w);
    else if constexpr (std::is_same_v<TDst, CImageTile1>)
        BltLine8To1(m, s, sx, d, dx, w);
    else if constexpr (std::is_same_v<TSrc, CImageTile1> && std::is_same_v<PD, uint8_t>)
        BltLine1To8(m, s, sx, d, dx, w);
    else if constexpr (std::is_same_v<TSrc, CImageTile1>)
        BltLine1To32(m, s, sx, d, dx, w);
    else if constexpr (std::is_same_v<PS, uint32_t> && std::is_same_v<PD, uint8_t>)
        BltLine32To8(m, s, sx, d, dx, w);
    else if constexpr (std::is_same_v<PS, uint32_t> && std::is_same_v<PD, uint32_t>)
        BltLine32(m, s, sx, d, dx, w);
    else if constexpr (std::is_same_v<PS, uint32_t> && std::is_same_v<PD, uint64_t>)
        BltLine32To64(m, s, sx, d, dx, w);
    else if constexpr (std::is_same_v<PS, uint64_t> && std::is_same_v<PD, uint32_t>)
        BltLine64To32(m, s, sx, d, dx, w);
    else if constexpr (std::is_same_v<PS, uint64_t> && std::is_same_v<PD, uint64_t>)
        BltLine64(m, s, sx, d, dx, w);
    else if constexpr (std::is_same_v<PS, uint8_t> && std::is_same_v<PD, uint64_t>)
        BltLine8To64(m, s, sx, d, dx, w);
    else if constexpr (std::is_same_v<PS, uint16_t> && std::is_same_v<PD, uint32_t>)
        BltLine16To32(m, s, sx, d, dx, w);
    else if constexpr (std::is_same_v<PS, uint16_t> && std::is_same_v<PD, uint8_t>)
        BltLine16To8(m, s, sx, d, dx, w);
    else if constexpr (std::is_same_v<PS, uint16_t> && std::is_same_v<PD, uint16_t>)
        BltLine16(m, s, sx, d, dx, w);
    else if constexpr (std::is_same_v<PS, uint8_t> && std::is_same_v<PD, uint16_t>)
        BltLine8To16(m, s, sx, d, dx, w);
    else if constexpr (std::is_same_v<PS, uint8_t> && std::is_same_v<PD, uint32_t>)
        BltLine8To32(m, s, sx, d, dx, w);
    else
        BltLine8(m, s, sx, d, dx, w);
}

} // namespace

// Returns false, with nothing drawn, if source and destination are the same image or clipping
// leaves no area. True means that the rectangles met, not that a pixel changed, as every row may
// still be skipped.
template <class TDst, class TSrc, class TRecord>
bool BltRect(TRecord& m, TDst& dst, int dx, int dy, const TSrc& src, int sx, int sy, int width, int height)
{
    // One image on both sides would be asked twice for the same scratch slot, and the destination
    // span would overwrite the source span. Only equal types can be the same object, so other
    // pairings compile without the test.
    if constexpr (std::is_same_v<TDst, TSrc>)
        if (static_cast<const void*>(&dst) == static_cast<const void*>(&src))
            return false;
    // The clipper receives both corners and the size together and adjusts them in this struct. The
    // code below must use c and not the arguments, which may still reach outside the images.
    TBltClip c;
    c.sx = sx;
    c.sy = sy;
    c.width = width;
    c.height = height;
    c.dx = dx;
    c.dy = dy;
    if (!ClipBlt(src.Width(), src.Height(), dst.Width(), dst.Height(), c))
        return false;
    // -1 in the record means that no slot was chosen. The same number serves source and
    // destination, which works because each image is asked for its own buffer.
    const int slot = m.slot == -1 ? 0 : m.slot;
    const bool needsSource = BltNeedsSource(m.mode);
    for (int y = c.dy; y < c.dy + c.height; ++y) {
        // Keeps the two rectangles in step: with c.sy = 5 and c.dy = 20, destination row 22 reads
        // source row 7.
        const int srcY = c.sy + (y - c.dy);
        // A missing source row leaves the destination row untouched. Modes that do not depend on
        // the source must not be cut short here.
        if (needsSource && !HasRow(src, c.sx, srcY, c.width))
            continue;
        const auto* s = SourceRow(src, slot, c.sx, srcY, c.width);
        auto* d = DestRow(dst, slot, c.dx, y, c.width);
        // Either side may still have no row to give, even after the test above; such a row is
        // neither drawn nor counted in the rectangle.
        if (!s || !d)
            continue;
        RunKernel<TDst, TSrc>(m, s, c.sx, d, c.dx, c.width);
        StoreRow(dst, d, c.dx, y, c.width);
        // The rectangle grows only for rows that were drawn, and it is not reset here, so it
        // gathers the area of several calls with one record. A span at column 10 of width 4 adds
        // the points x = 10 and x = 15.
        m.rect.AddPoint(c.dx, y);
        m.rect.AddPoint(c.dx + c.width + 1, y);
    }
    return true;
}

// The record type follows the destination format: TDrawMode for 32-bit, and the numbered records
// for 64, 16, 8 and 1 bit. A pairing left out of this list compiles at the caller but fails to
// link.
template bool BltRect<CImageTile32, CImageTile32, TDrawMode>(TDrawMode&, CImageTile32&, int, int,
                                                             const CImageTile32&, int, int, int, int);
template bool BltRect<CImage32, CImageTile32, TDrawMode>(TDrawMode&, CImage32&, int, int, const CImageTile32&, int,
                                                         int, int, int);
template bool BltRect<CImageTile32, CImage32, TDrawMode>(TDrawMode&, CImageTile32&, int, int, const CImage32&, int,
                                                         int, int, int);
template bool BltRect<CImageTile64, CImageTile32, TDrawMode64>(TDrawMode64&, CImageTile64&, int, int,
                                                               const CImageTile32&, int, int, int, int);
// Narrowing from 64 to 32 bits is driven by the 32-bit record, so its opacity and mode are those
// of the destination's depth.
template bool BltRect<CImageTile32, CImageTile64, TDrawMode>(TDrawMode&, CImageTile32&, int, int,
                                                             const CImageTile64&, int, int, int, int);
template bool BltRect<CImageTile32, CImageTile16, TDrawMode>(TDrawMode&, CImageTile32&, int, int,
                                                             const CImageTile16&, int, int, int, int);
template bool BltRect<CImageTile32, CImageTile8, TDrawMode>(TDrawMode&, CImageTile32&, int, int, const CImageTile8&,
                                                            int, int, int, int);
// The one-bit source is recognised by its image type, which leads to BltLine1To32 and not to the
// 8-bit mask kernel.
template bool BltRect<CImageTile32, CImageTile1, TDrawMode>(TDrawMode&, CImageTile32&, int, int, const CImageTile1&,
                                                            int, int, int, int);
template bool BltRect<CImageTile8, CImageTile32, TDrawMode8>(TDrawMode8&, CImageTile8&, int, int,
                                                             const CImageTile32&, int, int, int, int);
template bool BltRect<CImage32, CImageTile8, TDrawMode>(TDrawMode&, CImage32&, int, int, const CImageTile8&, int, int,
                                                        int, int);
template bool BltRect<CImage32, CImageTile1, TDrawMode>(TDrawMode&, CImage32&, int, int, const CImageTile1&, int, int,
                                                        int, int);
template bool BltRect<CImageTile8, CImage32, TDrawMode8>(TDrawMode8&, CImageTile8&, int, int, const CImage32&, int,
                                                         int, int, int);
template bool BltRect<CImageTile8, CImageTile1, TDrawMode8>(TDrawMode8&, CImageTile8&, int, int, const CImageTile1&,
                                                            int, int, int, int);
// Both sides share a type here, so the test for one and the same image is compiled in.
template bool BltRect<CImageTile8, CImageTile8, TDrawMode8>(TDrawMode8&, CImageTile8&, int, int, const CImageTile8&,
                                                            int, int, int, int);
template bool BltRect<CImageTile8, CImageTile16, TDrawMode8>(TDrawMode8&, CImageTile8&, int, int,
                                                             const CImageTile16&, int, int, int, int);
template bool BltRect<CImageTile1, CImageTile8, TDrawMode1>(TDrawMode1&, CImageTile1&, int, int, const CImageTile8&,
                                                            int, int, int, int);
// Image tips onto layers and paint buffers, selection masks onto tips, and the brush's work
// buffers onto each other.
template bool BltRect<CImage32, CImage8, TDrawMode>(TDrawMode&, CImage32&, int, int, const CImage8&, int, int, int,
                                                    int);
template bool BltRect<CImageTile32, CImage8, TDrawMode>(TDrawMode&, CImageTile32&, int, int, const CImage8&, int, int,
                                                        int, int);
// Writes straight into the memory of the plain image, so no row is stored back afterwards.
template bool BltRect<CImage8, CImageTile8, TDrawMode8>(TDrawMode8&, CImage8&, int, int, const CImageTile8&, int, int,
                                                        int, int);
template bool BltRect<CImageTile8, CImage8, TDrawMode8>(TDrawMode8&, CImageTile8&, int, int, const CImage8&, int, int,
                                                        int, int);
template bool BltRect<CImageTile1, CImage8, TDrawMode1>(TDrawMode1&, CImageTile1&, int, int, const CImage8&, int, int,
                                                        int, int);
// The 32-bit source reaches BltLine32To1; the other sources listed for a one-bit destination use
// BltLine8To1.
template bool BltRect<CImageTile1, CImage32, TDrawMode1>(TDrawMode1&, CImageTile1&, int, int, const CImage32&, int,
                                                         int, int, int);
template bool BltRect<CImageTile64, CImage32, TDrawMode64>(TDrawMode64&, CImageTile64&, int, int, const CImage32&, int,
                                                           int, int, int);
template bool BltRect<CImageTile64, CImageTile8, TDrawMode64>(TDrawMode64&, CImageTile64&, int, int,
                                                              const CImageTile8&, int, int, int, int);
template bool BltRect<CImageTile64, CImage8, TDrawMode64>(TDrawMode64&, CImageTile64&, int, int, const CImage8&, int,
                                                          int, int, int);
template bool BltRect<CImageTile64, CImageTile64, TDrawMode64>(TDrawMode64&, CImageTile64&, int, int,
                                                               const CImageTile64&, int, int, int, int);
template bool BltRect<CImageTile16, CImageTile16, TDrawMode16>(TDrawMode16&, CImageTile16&, int, int,
                                                               const CImageTile16&, int, int, int, int);
template bool BltRect<CImageTile16, CImageTile8, TDrawMode16>(TDrawMode16&, CImageTile16&, int, int,
                                                              const CImageTile8&, int, int, int, int);

// Names the image types and leaves the record type to be deduced from m. The result has the same
// meaning as that of BltRect.
bool BltTileMask8To32Rect(TDrawMode& m, CImageTile32& dst, int dx, int dy, const CImageTile8& src, int sx, int sy,
                          int width, int height)
{
    return BltRect<CImageTile32, CImageTile8>(m, dst, dx, dy, src, sx, sy, width, height);
}

bool BltTileMask8To32(TDrawMode& m, CImageTile32& dst, int dx, int dy, const CImageTile8& src)
{
    // Passes the whole source; whatever hangs over the destination is left to the clipping in
    // BltRect.
    return BltTileMask8To32Rect(m, dst, dx, dy, src, 0, 0, src.Width(), src.Height());
}

// Passing the same image as dst and src returns false, so moving an area within one image needs a
// separate copy as the source.
bool BltTile8To8Rect(TDrawMode8& m, CImageTile8& dst, int dx, int dy, const CImageTile8& src, int sx, int sy,
                     int width, int height)
{
    return BltRect<CImageTile8, CImageTile8>(m, dst, dx, dy, src, sx, sy, width, height);
}

bool BltTile8To8(TDrawMode8& m, CImageTile8& dst, int dx, int dy, const CImageTile8& src)
{
    return BltTile8To8Rect(m, dst, dx, dy, src, 0, 0, src.Width(), src.Height());
}

// Ends in BltLine8To1, since the destination's image type is tested before the pixel types.
bool BltTile8To1Rect(TDrawMode1& m, CImageTile1& dst, int dx, int dy, const CImageTile8& src, int sx, int sy,
                     int width, int height)
{
    return BltRect<CImageTile1, CImageTile8>(m, dst, dx, dy, src, sx, sy, width, height);
}

bool BltTileMask8To1(TDrawMode1& m, CImageTile1& dst, int dx, int dy, const CImageTile8& mask)
{
    return BltTile8To1Rect(m, dst, dx, dy, mask, 0, 0, mask.Width(), mask.Height());
}

// Runs BltLine32To8 with the 8-bit record, so the mode in m is one of the 8-bit destination's
// modes.
bool BltTile32To8Rect(TDrawMode8& m, CImageTile8& dst, int dx, int dy, const CImageTile32& src, int sx, int sy,
                      int width, int height)
{
    return BltRect<CImageTile8, CImageTile32>(m, dst, dx, dy, src, sx, sy, width, height);
}

// Offers the full source from its corner at 0, 0, so dx and dy say where that corner lands in dst.
bool BltTile32To8(TDrawMode8& m, CImageTile8& dst, int dx, int dy, const CImageTile32& src)
{
    return BltTile32To8Rect(m, dst, dx, dy, src, 0, 0, src.Width(), src.Height());
}

} // namespace reru
