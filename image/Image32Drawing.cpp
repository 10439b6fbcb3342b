/*
 * Draws into 32-bit images: blits, stretches, fills, lines, checkerboards, per-pixel operations
 * and 2 x 2 means. The short overloads supply the whole image or a default record and pass on to
 * the fullest form, which clips before it touches pixels. Blits and fills leave each row to a span
 * kernel, while checkerboards, flattening and ApplyOp hand ForEachClippedRow a lambda to run per
 * row. The single-pixel blends test Contains before they take an unchecked address.
 */
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "image/AnglesAndDistances.h"
#include "image/BlendModes.h"
#include "image/Clipping.h"
#include "image/DrawMode.h"
#include "image/FillInfo.h"
#include "image/Image32.h"
#include "image/NormalOverOpaque.h"
#include "image/PixelValues.h"
#include "image/PlainImageRows.h"
#include "image/SpanFill.h"
#include "image/SpanKernels32.h"

namespace reru {

namespace {

uint8_t* Bytes(uint32_t* p) { return reinterpret_cast<uint8_t*>(p); }

// Splits a colour value into its bytes in memory order, the form the byte-wise blend functions
// take.
struct TColourBytes {
    explicit TColourBytes(uint32_t v) { std::memcpy(b, &v, 4); }
    uint8_t b[4];
};

// The checkerboard colour of pixel (x, y). The period is a positive power of two.
class CChecker {
public:
    // The mask stands in for a modulo, which works for powers of two only: period 16 gives mask 15
    // and half 8. With period 1 the half is 0, both flags are false everywhere and the whole area
    // takes a.
    CChecker(uint32_t a, uint32_t b, int period, int ox, int oy)
        : a_(a), b_(b), half_(period / 2), mask_(period - 1), gx_(PositiveMod(ox, period)),
          gy_(PositiveMod(oy, period))
    {
    }
    // The difference may be negative; the mask still folds it into the period, as -3 & 15 is 13.
    bool RowFlag(int y) const { return ((y - gy_) & mask_) < half_; }
    // Equal flags give a, different ones b. At period 16 without offsets, (0, 0) has both true and
    // takes a, (8, 0) differs and takes b, and (8, 8) has both false and takes a again.
    uint32_t At(int x, bool rowFlag) const { return (((x - gx_) & mask_) < half_) != rowFlag ? b_ : a_; }

private:
    uint32_t a_, b_;
    int half_, mask_, gx_, gy_;
};

// Composites a pixel over an opaque colour: fully opaque pixels stay, fully
// transparent ones take the colour value whole.
uint32_t Flatten(uint32_t p, uint32_t colour)
{
    const uint32_t a = p >> 24;
    if (a == 255)
        return p;
    if (a == 0)
        return colour;
    uint32_t out = 0xFF000000u;
    for (int c = 0; c < 3; ++c) {
        const uint32_t pc = (p >> (8 * c)) & 0xFF, cc = (colour >> (8 * c)) & 0xFF;
        // Together with the shifts below, the + 1 divides by 255 rounding down: channel 200 at
        // alpha 128 over 100 gives 38301, adding 149 makes 38450, and >> 8 yields 150.
        const uint32_t v = pc * a + cc * (255 - a) + 1;
        out |= ((v + (v >> 8)) >> 8) << (8 * c);
    }
    return out;
}

uint32_t ApplyOpToPixel(uint32_t p, int op, uint32_t value)
{
    switch (op) {
    // The four bit operations work on alpha as well: NOT turns an opaque pixel into one of alpha
    // 0.
    case 0: return p & value;
    case 1: return p | value;
    case 2: return p ^ value;
    case 3: return ~p;
    case 4: {
        // The value is the backdrop and the pixel is blended onto it at full opacity. Alpha is
        // then taken from the value, so whatever the blend leaves in that byte is dropped.
        uint32_t back = value;
        const TColourBytes s(p);
        BlendNormal(Bytes(&back), s.b, 255);
        return (back & 0x00FFFFFFu) | (value & 0xFF000000u);
    }
    case 5: {
        const uint32_t luma = uint32_t(PixelLuma(&p));
        // Dark pixels become opaque and bright ones transparent, scaled by the old alpha. The + 1
        // makes alpha 255 a factor of 256, so the shift loses nothing there: luma 55 gives 200 at
        // alpha 255 and 100 at alpha 127.
        const uint32_t a = ((255 - luma) * ((p >> 24) + 1)) >> 8;
        return (value & 0x00FFFFFFu) | (a << 24);
    }
    case 6: {
        const uint32_t l = uint32_t(PixelLuma(&p));
        return (p & 0xFF000000u) | l << 16 | l << 8 | l;
    }
    default: return p;
    }
}

// Clips the rectangle to the image and calls rowFn(line, y, x0, x1) for each
// of its rows, where x0..x1 - 1 are the columns inside. False when nothing of
// the rectangle is inside.
template <class TRowFn>
bool ForEachClippedRow(CImage32& image, int x, int y, int width, int height, TRowFn rowFn)
{
    NRECT r(x, y, width, height);
    if (!ClipRect(image.Width(), image.Height(), r))
        return false;
    // The line pointer is that of column 0, not of the first clipped column, so callbacks index it
    // with image columns. This keeps a checkerboard tied to the image, wherever the rectangle
    // starts.
    for (int row = r.y; row < r.y + r.height; ++row)
        rowFn(image.GetLine(0, row), row, r.x, r.x + r.width);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Blits

bool CImage32::BltEx(const TDrawMode& m, int dx, int dy, const CImage32& src, int sx, int sy, int width, int height)
{
    return BltClippedRows<BltLine32>(m, *this, dx, dy, src, sx, sy, width, height);
}

bool CImage32::BltEx(const TDrawMode& m, int dx, int dy, const CImage32& src)
{
    return BltEx(m, dx, dy, src, 0, 0, src.Width(), src.Height());
}

bool CImage32::Blt(int dx, int dy, const CImage32& src)
{
    return BltEx(TDrawMode(), dx, dy, src);
}

bool CImage32::Blt(int dx, int dy, const CImage32& src, int sx, int sy, int width, int height)
{
    return BltEx(TDrawMode(), dx, dy, src, sx, sy, width, height);
}

// Clips in doubles, then walks both axes in 16.16 integers: the upper bits of srcY pick the source
// row, and the kernel steps along that row from startX by stepX.
bool CImage32::StretchBltEx(const TDrawMode& m, double dx, double dy, double dw, double dh, const CImage32& src,
                            double sx, double sy, double sw, double sh)
{
    TStretchClip c;
    c.sx = sx;
    c.sy = sy;
    c.sw = sw;
    c.sh = sh;
    c.dx = dx;
    c.dy = dy;
    c.dw = dw;
    c.dh = dh;
    // The record goes in with the requested rectangles and comes back clipped; everything below
    // reads the result from c, not from the arguments.
    if (!ClipStretch(src.Width(), src.Height(), Width(), Height(), c))
        return false;
    // 16.16 positions of a source wider or taller than 32767 pixels do not fit
    // the kernel's integers; refuse rather than wrap.
    const double limit = double(INT_MAX);
    const double fx = 65536.0 * c.stepX, fy = 65536.0 * c.stepY;
    const double fsx = 65536.0 * c.sx, fsy = 65536.0 * c.sy;
    const double endX = fsx + fx * c.dw, endY = fsy + fy * c.dh;
    // Written as a negated test so that a NaN, which fails such comparisons, is refused too.
    if (!(fx < limit && fy < limit && endX < limit && endY < limit))
        return false;
    const int stepX = int(fx), stepY = int(fy);
    const int startX = int(fsx);
    int srcY = int(fsy);
    const int destX = int(c.dx);
    int count = int(c.dw);
    // Keep both ends inside the rows, whatever rounding the clipper left.
    count = std::min(count, Width() - destX);
    // Drops columns at the right whose texel would lie past the source row. With start 0, a step
    // of 2.0 and a source 9 wide, count 6 would read texel 10, so it falls to 5, which ends at
    // texel 8. The 64-bit product cannot overflow.
    while (count > 0 && ((int64_t(startX) + int64_t(count - 1) * stepX) >> 16) >= src.Width())
        --count;
    if (count <= 0 || destX < 0)
        return true;
    const int rowEnd = int(c.dy + c.dh);
    for (int r = int(c.dy); r < rowEnd; ++r) {
        const uint32_t* s = src.GetLine(0, srcY >> 16);
        uint32_t* d = GetLine(0, r);
        // GetLine gives null for a row outside its image, so a row that rounding pushed over an
        // edge is skipped while srcY keeps its pace.
        if (s && d)
            BltLine32Stretch(m, s, d, destX, count, startX, stepX);
        srcY += stepY;
    }
    return true;
}

bool CImage32::StretchBlt(const NRECT& dst, const CImage32& src)
{
    return StretchBltEx(TDrawMode(), dst.x, dst.y, dst.width, dst.height, src, 0, 0, src.Width(), src.Height());
}

bool CImage32::StretchBlt(const CImage32& src)
{
    return StretchBlt(NRECT(0, 0, Width(), Height()), src);
}

// ---------------------------------------------------------------------------
// Rectangles and lines

bool CImage32::FillRectEx(const TFillInfo32& f, int x, int y, int width, int height)
{
    return FillClippedRows<FillLine32>(f, *this, NRECT(x, y, width, height));
}

bool CImage32::FillRect(int x, int y, int width, int height, uint32_t colour)
{
    TFillInfo32 f;
    f.color = colour;
    return FillRectEx(f, x, y, width, height);
}

bool CImage32::BlendRect(int x, int y, int width, int height, uint32_t colour, uint8_t opacity)
{
    TFillInfo32 f;
    f.mode = 1;
    f.opacity = opacity;
    f.color = colour;
    return FillRectEx(f, x, y, width, height);
}

bool CImage32::BlendFill(uint32_t colour, uint8_t opacity)
{
    return BlendRect(0, 0, Width(), Height(), colour, opacity);
}

bool CImage32::DrawHLine(int x0, int x1, int y, uint32_t colour, uint8_t opacity)
{
    if (!ClipSpan(Width(), Height(), x0, x1, y))
        return false;
    TFillInfo32 f;
    f.mode = 2;
    f.opacity = opacity;
    f.color = colour;
    // Both ends are drawn, hence the + 1: columns 3 to 7 are 5 pixels.
    FillLine32(f, GetLine(0, y), x0, x1 - x0 + 1);
    return true;
}

bool CImage32::DrawVLine(int x, int y0, int y1, uint32_t colour, uint8_t opacity)
{
    // The clipper of DrawHLine with the axes exchanged: height stands for width and the column for
    // the row.
    if (!ClipSpan(Height(), Width(), y0, y1, x))
        return false;
    const TColourBytes s(colour);
    for (int y = y0; y <= y1; ++y) {
        uint8_t* p = Bytes(PixelAtUnchecked(x, y));
        // An opaque pixel stays opaque under source-over, so the blend without alpha will do; the
        // others need their alpha taken into account.
        if (p[3] == 255)
            BlendNormal(p, s.b, opacity);
        else
            BlendNormalAlpha(p, s.b, opacity);
    }
    return true;
}

bool CImage32::DrawVLines(const TVLineMark* marks, int count, int y0, int y1)
{
    // Marks outside the image are left out up front, as DrawVLine refuses them.
    std::vector<TVLineMark> inside;
    // A negative count would become a huge size_t; held at 0 it leads to an empty list and false.
    inside.reserve(size_t(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        if (static_cast<unsigned>(marks[i].x) < static_cast<unsigned>(Width()))
            inside.push_back(marks[i]);
    // One mark is enough for this clip: the columns kept are all inside, so the outcome depends on
    // the rows alone and holds for the whole set.
    if (inside.empty() || !ClipSpan(Height(), Width(), y0, y1, inside.front().x))
        return false;
    // Each line's share of its colour worked out once, not at every pixel.
    std::vector<CNormalOverOpaque> over;
    over.reserve(inside.size());
    // Entry i of over belongs to entry i of inside, so the two must be filled in the same order.
    for (const TVLineMark& m : inside)
        over.emplace_back(m.colour, m.opacity);
    // A few rows at a time, held in the cache, with one line down all of
    // them before the next: each pixel still takes the marks in their order.
    constexpr int kRows = 16;
    // Stride() counts bytes, while the pointer below steps in 4-byte pixels.
    const size_t stride = size_t(Stride() / 4);
    for (int b0 = y0; b0 <= y1; b0 += kRows) {
        // The last band may be shorter: rows 0 to 39 go as 16, 16 and 8.
        const int rows = std::min(kRows, y1 - b0 + 1);
        uint32_t* top = PixelAtUnchecked(0, b0);
        for (size_t i = 0; i < inside.size(); ++i) {
            const TVLineMark& m = inside[i];
            const CNormalOverOpaque& o = over[i];
            uint32_t* p = top + m.x;
            for (int r = 0; r < rows; ++r, p += stride) {
                // The prepared colour holds for opaque pixels only, so the test is made at each
                // pixel and the rest take the blend that DrawVLine uses.
                if ((*p >> 24) == 255) {
                    *p = o.Over(*p);
                } else {
                    const TColourBytes s(m.colour);
                    BlendNormalAlpha(Bytes(p), s.b, m.opacity);
                }
            }
        }
    }
    return true;
}

bool CImage32::DrawHLineAA(int y, double x0, double x1, uint32_t colour, uint8_t opacity)
{
    // As unsigned, a negative row becomes a huge number, so one comparison covers both edges.
    if (static_cast<unsigned>(y) >= static_cast<unsigned>(Height()))
        return false;
    TFillInfo32 f;
    f.opacity = opacity;
    f.color = colour;
    // Only the row is checked here; the fractional ends go to the kernel as they are, along with
    // the image width.
    FillSpanAA32(f, GetLine(0, y), Width(), x0, x1);
    return true;
}

// ---------------------------------------------------------------------------
// Checkerboards and flattening

bool CImage32::FillCheckerRect(int x, int y, int width, int height, uint32_t a, uint32_t b, int period, int ox,
                               int oy)
{
    // Must come before the checker is built, which takes offsets modulo the period and masks with
    // period - 1.
    if (period < 1)
        return false;
    const CChecker checker(a, b, period, ox, oy);
    return ForEachClippedRow(*this, x, y, width, height, [&checker](uint32_t* d, int row, int x0, int x1) {
        // The vertical half of the pattern is the same along a row, so it is worked out once.
        const bool flag = checker.RowFlag(row);
        for (int col = x0; col < x1; ++col)
            d[col] = checker.At(col, flag);
    });
}

bool CImage32::FillCheckerOffset(uint32_t a, uint32_t b, int period, int ox, int oy)
{
    return FillCheckerRect(0, 0, Width(), Height(), a, b, period, ox, oy);
}

bool CImage32::FillChecker(uint32_t a, uint32_t b, int period)
{
    return FillCheckerOffset(a, b, period, 0, 0);
}

bool CImage32::FlattenOnColour(int x, int y, int width, int height, uint32_t colour)
{
    // The colour should carry alpha 255: a fully transparent pixel takes the value whole, alpha
    // included, whereas a partly transparent one is made opaque whatever the value's alpha.
    return ForEachClippedRow(*this, x, y, width, height, [colour](uint32_t* d, int, int x0, int x1) {
        for (int col = x0; col < x1; ++col)
            d[col] = Flatten(d[col], colour);
    });
}

bool CImage32::FlattenOnColour(uint32_t colour)
{
    return FlattenOnColour(0, 0, Width(), Height(), colour);
}

bool CImage32::FlattenOnChecker(int x, int y, int width, int height, uint32_t a, uint32_t b, int period, int ox,
                                int oy)
{
    if (period < 1)
        return false;
    const CChecker checker(a, b, period, ox, oy);
    // Uses the same cells as FillCheckerRect with equal arguments, so flattened pixels line up
    // with a checkerboard drawn beside them.
    return ForEachClippedRow(*this, x, y, width, height, [&checker](uint32_t* d, int row, int x0, int x1) {
        const bool flag = checker.RowFlag(row);
        for (int col = x0; col < x1; ++col)
            d[col] = Flatten(d[col], checker.At(col, flag));
    });
}

bool CImage32::FlattenOnChecker(uint32_t a, uint32_t b, int period, int ox, int oy)
{
    return FlattenOnChecker(0, 0, Width(), Height(), a, b, period, ox, oy);
}

// ---------------------------------------------------------------------------
// Pixel operations

bool CImage32::ApplyOp(int x, int y, int width, int height, int op, uint32_t value)
{
    // An op outside 0 to 6 writes each pixel back unchanged; the result still tells only whether
    // the rectangle met the image.
    return ForEachClippedRow(*this, x, y, width, height, [op, value](uint32_t* d, int, int x0, int x1) {
        for (int col = x0; col < x1; ++col)
            d[col] = ApplyOpToPixel(d[col], op, value);
    });
}

bool CImage32::ApplyOp(int op, uint32_t value)
{
    return ApplyOp(0, 0, Width(), Height(), op, value);
}

void CImage32::BlendPixel(int x, int y, uint32_t colour, uint8_t opacity)
{
    if (Contains(x, y))
        BlendPixelOver32(PixelAtUnchecked(x, y), colour, opacity);
}

void CImage32::BlendPixelColor(int x, int y, uint32_t colour, uint8_t opacity)
{
    if (!Contains(x, y))
        return;
    const TColourBytes s(colour);
    // Unlike in DrawVLine, the pixel's alpha does not choose the blend here.
    BlendNormal(Bytes(PixelAtUnchecked(x, y)), s.b, opacity);
}

void CImage32::BlendPixelIfVisible(int x, int y, uint32_t colour, uint8_t opacity)
{
    if (!Contains(x, y))
        return;
    uint8_t* p = Bytes(PixelAtUnchecked(x, y));
    // Fully transparent pixels stay untouched, so the colour lands only where something already
    // shows.
    if (p[3] == 0)
        return;
    const TColourBytes s(colour);
    BlendNormal(p, s.b, opacity);
}

void CImage32::AddPixel(int x, int y, uint32_t colour, uint8_t opacity)
{
    if (!Contains(x, y))
        return;
    const TColourBytes s(colour);
    BlendAdd(Bytes(PixelAtUnchecked(x, y)), s.b, opacity);
}

uint32_t CImage32::GetPixelVisible(int x, int y) const
{
    const uint32_t p = GetPixel(x, y);
    // A transparent pixel can still hold colour bytes; they are dropped, so 0x00FF0000 reads as 0,
    // just like a position outside.
    return (p >> 24) != 0 ? p : 0;
}

int CImage32::GetLuma(int x, int y) const
{
    return Contains(x, y) ? PixelLuma(PixelAtUnchecked(x, y)) : 0;
}

// ---------------------------------------------------------------------------
// 2 x 2 means

uint32_t CImage32::Sample2x2InImage(int x, int y) const
{
    return Sample2x2InImageOf(*this, x, y);
}

uint32_t CImage32::Sample2x2Clamp(int x, int y) const
{
    return Sample2x2ClampOf(*this, x, y);
}

uint32_t CImage32::Sample2x2(int x, int y) const
{
    // Reads up to (x + 1, y + 1), so in a 10 x 10 image 8 is the last valid start on either axis.
    // The stride is passed in pixels.
    return Average2x2_32(PixelAtUnchecked(x, y), Stride() / 4);
}

} // namespace reru
