#include "objects/text/TextBalloon.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "image/DrawMode.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/MaskBlt.h"
#include "image/RectGeometry.h"
#include "image/RoundGrow.h"
#include "image/WindowBlt.h"
#include "objects/text/TextRender.h"

namespace reru {

namespace {

// Point sizes stop here; pixel sizes are taken as they are.
constexpr double kMaxPointPixels = 512.0;

// The widest outline drawn. The text dialog offers 1 to 64 pixels; a wider
// one only comes from a damaged file, and growing by a radius costs time in
// proportion to it.
constexpr int kMaxOutlinePixels = 1024;

constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

bool TruncToPixels(double v, int& out)
{
    if (!std::isfinite(v) || v >= 2147483648.0 || v <= -2147483649.0)
        return false;
    out = int(v);
    return true;
}

// Everything the drawing passes share: the pixel sizes, the rectangle of
// each line as measured, and the total rectangle T.
struct TLayout {
    int sizePx = 0;
    int cmPx = 0;
    int lmPx = 0;
    std::vector<NRECT> lines;
    int64_t width = 0;
    int64_t height = 0;
};

void SetUpRenderer(CTextRender& render, const CTextBalloon& b, const TLayout& layout)
{
    render.SetFont(b.GetFontName(), b.GetCharSet());
    render.SetBold(b.GetBold());
    render.SetItalic(b.GetItalic());
    render.SetStrikeOut(b.GetStrikeOut());
    render.SetUnderline(b.GetUnderline());
    render.SetHeight(layout.sizePx);
    render.SetCharSpacing(layout.cmPx);
}

// Measures every line at (0, 0) and stacks them: each advances the next by
// its height plus the line spacing. False when a size or spacing is not a
// finite number of pixels that fits an int.
bool Layout(const CTextBalloon& b, int dpi, CTextDC scratch, TLayout& layout)
{
    if (!TruncToPixels(b.ToPixel(b.GetCharSize(), dpi), layout.sizePx) ||
        !TruncToPixels(b.ToPixel(b.GetCharMargin(), dpi), layout.cmPx) ||
        !TruncToPixels(b.ToPixel(b.GetLineMargin(), dpi), layout.lmPx))
        return false;
    CTextRender render;
    SetUpRenderer(render, b, layout);
    bool any = false;
    int64_t left = 0, top = 0, right = 0, bottom = 0;
    int64_t y = 0;
    const int n = b.GetLineCount();
    layout.lines.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const std::wstring line = b.GetLine(i);
        NRECT r;
        render.DrawString(scratch, line.c_str(), 0, 0, r, false);
        layout.lines.push_back(r);
        const int64_t h = int64_t(r.height) + layout.lmPx;
        if (r.width > 0 && h > 0) {
            const int64_t t = r.y + y;
            if (!any) {
                left = r.x;
                top = t;
                right = int64_t(r.x) + r.width;
                bottom = t + h;
                any = true;
            } else {
                left = std::min<int64_t>(left, r.x);
                top = std::min(top, t);
                right = std::max<int64_t>(right, int64_t(r.x) + r.width);
                bottom = std::max(bottom, t + h);
            }
        }
        y += h;
    }
    layout.width = right - left;
    layout.height = bottom - top;
    if (b.GetItalic())
        layout.width += layout.sizePx / 2;
    if (layout.lmPx < 0)
        layout.height += int64_t(n) * -int64_t(layout.lmPx);
    return true;
}

int64_t AlignOffset(int align, int64_t total, int lineWidth)
{
    switch (align) {
    case CTextBalloon::kAlignCenter:
        return total / 2 - lineWidth / 2;
    case CTextBalloon::kAlignEnd:
        return total - lineWidth;
    default:
        return 0;
    }
}

// Draws every line, line i at (margin + its offset, margin + the heights of
// the lines above it).
void DrawLines(const CTextBalloon& b, const TLayout& layout, CTextRender& render, CTextDC dc, int margin)
{
    int64_t y = margin;
    for (int i = 0; i < b.GetLineCount(); ++i) {
        const NRECT& r = layout.lines[size_t(i)];
        const int64_t x = margin + AlignOffset(b.GetAlign(), layout.width, r.width);
        if (x >= -kIntMax && x <= kIntMax && y >= -kIntMax && y <= kIntMax) {
            const std::wstring line = b.GetLine(i);
            NRECT drawn;
            render.DrawString(dc, line.c_str(), int(x), int(y), drawn, true);
        }
        y += int64_t(r.height) + layout.lmPx;
    }
}

// Grey glyph pixels of 128 and more are set bits.
void Threshold(const CImage8& grey, CImage1& bits)
{
    for (int y = 0; y < grey.Height(); ++y) {
        const uint8_t* row = grey.GetLine(0, y);
        for (int x = 0; x < grey.Width(); ++x)
            bits.SetPixelUnchecked(x, y, row[x] >= 128 ? 1 : 0);
    }
}

// The 1-bit glyphs of the text on a w x h canvas, drawn without anti-aliasing.
bool DrawMask(const CTextBalloon& b, const TLayout& layout, int w, int h, int margin, CImage1& bits)
{
    CImage8 grey;
    if (!grey.Resize(w, h) || !bits.Resize(w, h))
        return false;
    grey.Fill(0);
    bits.Fill(0);
    CTextRender render;
    SetUpRenderer(render, b, layout);
    render.SetColor(0xFFFFFFFFu);
    render.SetBackColor(0xFF000000u);
    render.SetAntiAlias(false);
    DrawLines(b, layout, render, grey, margin);
    Threshold(grey, bits);
    return true;
}

// Coverage of anti-aliased glyphs: black on white, 255 minus the grey level.
bool DrawCoverage(const CTextBalloon& b, const TLayout& layout, int w, int h, int margin, CImage8& coverage)
{
    CImage32 canvas;
    if (!canvas.Resize(w, h) || !coverage.Resize(w, h))
        return false;
    canvas.Fill(0xFFFFFFFFu);
    CTextRender render;
    SetUpRenderer(render, b, layout);
    render.SetColor(0xFF000000u);
    render.SetAntiAlias(true);
    DrawLines(b, layout, render, canvas, margin);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = canvas.GetLine(0, y);
        uint8_t* dst = coverage.GetLine(0, y);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = src[x];
            const uint32_t grey = (((p >> 16) & 255) * 19595 + ((p >> 8) & 255) * 38469 + (p & 255) * 7471) / 65535;
            dst[x] = uint8_t(255 - grey);
        }
    }
    return true;
}

void Transparent(CImage32& out)
{
    out.Resize(1, 1);
    out.Fill(0);
}

bool Finite(const CTextBalloon& b)
{
    return std::isfinite(b.GetCharSize()) && std::isfinite(b.GetCharMargin()) && std::isfinite(b.GetLineMargin()) &&
           std::isfinite(b.GetRotation());
}

// Turns out about its centre by the angle (clockwise on the screen) into a
// picture just large enough to hold it.
bool Rotate(CImage32& out, double angle, bool bilinear)
{
    CImage32 copy;
    if (!copy.Copy(out))
        return false;
    double w = 0, h = 0;
    GetRotatedSize(NRECT(0, 0, copy.Width(), copy.Height()), angle, w, h);
    // Rounded up, but not past float noise: a quarter turn of 100 x 40 is 40 x 100.
    const double ow = std::ceil(w - 1e-9);
    const double oh = std::ceil(h - 1e-9);
    if (!(ow < double(kIntMax)) || !(oh < double(kIntMax)) || !out.Resize(std::max(int(ow), 1), std::max(int(oh), 1)))
        return false;
    out.Fill(0);
    out.BltRotate(copy, -angle, 1.0, bilinear, nullptr, copy.Width() / 2, copy.Height() / 2);
    return true;
}

} // namespace

void CTextBalloon::Assign(const CTextBalloon& other)
{
    if (this != &other)
        *this = other;
}

std::wstring CTextBalloon::GetLine(int index) const
{
    if (index < 0 || index >= GetLineCount())
        return std::wstring();
    return lines_[size_t(index)];
}

double CTextBalloon::ToPixel(double value, int dpi) const
{
    if (unit_ == kUnitPixel)
        return value;
    const double px = value / 72.0 * dpi;
    return px > kMaxPointPixels ? kMaxPointPixels : px;
}

void CTextBalloon::Render(CImage32& out, int dpi) const
{
    TLayout layout;
    CImage32 scratch;
    if (!Finite(*this) || !Layout(*this, dpi, scratch, layout))
        return Transparent(out);
    // A negative width (files carry whatever was written) draws no outline.
    const int e = std::clamp(edgePixel_, 0, kMaxOutlinePixels);
    const int64_t w64 = std::max<int64_t>(layout.width + 2 * int64_t(e), 1);
    const int64_t h64 = std::max<int64_t>(layout.height + 2 * int64_t(e), 1);
    if (w64 > kIntMax || h64 > kIntMax)
        return Transparent(out);
    int w = int(w64), h = int(h64);

    CImage8 coverage;
    if (antiAlias_) {
        if (!DrawCoverage(*this, layout, w, h, e, coverage))
            return Transparent(out);
    } else {
        CImage1 bits;
        if (!DrawMask(*this, layout, w, h, e, bits) || !coverage.Resize(w, h))
            return Transparent(out);
        BltMask1To8(TDrawMode8(), coverage, bits);
    }
    // The column turn of the finished picture, done on the coverage: composition works pixel
    // by pixel and the outline's disc is the same turned, so the pixels are those of turning
    // the 32-bit result, at a quarter of the memory traffic.
    if (column_) {
        coverage.RotateRight();
        if (coverage.Width() != h || coverage.Height() != w)
            return Transparent(out);
        std::swap(w, h);
    }

    if (!out.Resize(w, h))
        return Transparent(out);
    if (antiAlias_ && e == 0) {
        const uint32_t rgb = color_ & 0x00FFFFFFu;
        for (int y = 0; y < h; ++y) {
            const uint8_t* c = coverage.GetLine(0, y);
            uint32_t* dst = out.GetLine(0, y);
            for (int x = 0; x < w; ++x)
                dst[x] = rgb | (uint32_t(c[x]) << 24);
        }
    } else {
        out.Fill(0);
        TDrawMode mode;
        mode.mode = 39;
        if (e > 0) {
            CImage8 outline;
            if (!outline.Copy(coverage) || !ExtendImageRound8(outline, e))
                return Transparent(out);
            mode.color = edgeColor_;
            BltMask8ToWin32(mode, out, 0, 0, outline);
        }
        mode.color = color_;
        BltMask8ToWin32(mode, out, 0, 0, coverage);
    }

    if (rotation_ != 0 && !Rotate(out, rotation_, antiAlias_))
        return Transparent(out);
}

void CTextBalloon::RenderMask(CImage1& out, int dpi) const
{
    auto clear = [&out] {
        out.Resize(1, 1);
        out.Fill(0);
    };
    TLayout layout;
    CImage8 scratch;
    if (!Finite(*this) || !Layout(*this, dpi, scratch, layout))
        return clear();
    const int64_t w64 = std::max<int64_t>(layout.width, 1);
    const int64_t h64 = std::max<int64_t>(layout.height, 1);
    if (w64 > kIntMax || h64 > kIntMax)
        return clear();
    const int w = int(w64), h = int(h64);
    if (!DrawMask(*this, layout, w, h, 0, out))
        return clear();
    if (column_) {
        out.RotateRight();
        if (out.Width() != h || out.Height() != w)
            return clear();
    }
}

} // namespace reru
