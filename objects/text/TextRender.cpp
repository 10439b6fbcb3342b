/*
 * Measures and draws a string one character at a time with a face opened for that call. DrawString
 * opens the face through Begin, walks a 64-bit pen over the text, lets DrawChar measure or paint
 * each cell, and releases the face through End. The cells are joined in TCellBounds, whose result
 * is narrowed to 32 bits only at the end.
 */
#include "objects/text/TextRender.h"

#include <algorithm>
#include <limits>

#include "platform/TextService.h"

namespace reru {

namespace {

constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();

// wchar_t is signed on Linux; a negative unit is simply an invalid code point.
char32_t CodePoint(wchar_t unit) { return char32_t(uint32_t(unit)); }

// Union of character cells in 64 bits, so that absurd spacings or long lines
// cannot overflow while the pen walks; empty cells take no part.
struct TCellBounds {
    bool empty = true;
    int64_t left = 0, top = 0, right = 0, bottom = 0;

    void Add(int64_t x, int64_t y, int64_t w, int64_t h)
    {
        if (w <= 0 || h <= 0)
            return;
        // The first real cell replaces the zero edges; joining with them would stretch the bounds
        // to the origin.
        if (empty) {
            left = x;
            top = y;
            right = x + w;
            bottom = y + h;
            empty = false;
            return;
        }
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x + w);
        bottom = std::max(bottom, y + h);
    }

    // Sizes count from the clamped corner, so the far edge stays put: a left edge 10 below the
    // minimum and a right edge 100 above it give width 100, not 110.
    NRECT Saturated() const
    {
        if (empty)
            return NRECT();
        const int64_t x = std::clamp(left, kIntMin, kIntMax);
        const int64_t y = std::clamp(top, kIntMin, kIntMax);
        return NRECT(int(x), int(y), int(std::min(right - x, kIntMax)), int(std::min(bottom - y, kIntMax)));
    }
};

} // namespace

CTextRender::CTextRender() { Reset(); }

CTextRender::~CTextRender() = default;

void CTextRender::Reset()
{
    face_ = L"MS UI Gothic";
    charSet_ = 128;
    bold_ = false;
    italic_ = false;
    underline_ = false;
    strikeOut_ = false;
    antiAlias_ = false;
    offsetBold_ = false;
    color_ = 0xFF000000u;
    backColor_ = 0xFFFFFFFFu;
    height_ = 10;
    charSpacing_ = 0;
}

void CTextRender::SetFont(const std::wstring& face, int charSet)
{
    face_ = face;
    charSet_ = charSet;
}

// Style and height are fixed into the face here, so later changes wait for the next Begin; colour
// and spacing are read while drawing. The character set is not part of the request.
void CTextRender::Begin(CTextDC /*dc*/)
{
    font_.reset();
    plat::TextFaceRequest request;
    request.name = face_;
    request.cellHeight = height_;
    request.style.bold = bold_;
    request.style.italic = italic_;
    request.style.underline = underline_;
    request.style.strikeOut = strikeOut_;
    request.style.antiAlias = antiAlias_;
    request.style.offsetBold = offsetBold_;
    font_ = plat::CurrentTextService()->OpenFace(request);
}

void CTextRender::End(CTextDC /*dc*/) { font_.reset(); }

int CTextRender::DrawChar(CTextDC dc, const wchar_t* p, int x, int y, bool begin, NRECT& out, bool draw)
{
    // A face opened here stays open until End or the next Begin.
    if (begin)
        Begin(dc);
    const char32_t ch = p ? CodePoint(*p) : 0;
    const bool valid = p && plat::IsValidCodePoint(ch);
    // A negative advance counts as 0, so only negative spacing can move the pen back.
    const int width = (font_ && valid) ? std::max(font_->Advance(ch), 0) : 0;
    const int height = font_ ? font_->Metrics().height : 0;
    out.Set(x, y, width, height);
    if (draw && font_ && valid && dc.HasPixels())
        font_->DrawChar(ch, x, y, dc.Canvas(), color_ & 0xFFFFFFu);
    return 1;
}

void CTextRender::DrawString(CTextDC dc, const wchar_t* text, int x, int y, NRECT& out, bool draw)
{
    out.Clear();
    Begin(dc);
    const int textHeight = font_ ? font_->Metrics().height : 0;
    TCellBounds bounds;
    if (!text || *text == 0) {
        // The one-pixel cell gives an empty line its height; with no face the height is 0 and the
        // result is an empty rectangle.
        bounds.Add(x, y, 1, textHeight);
    } else {
        int64_t pen = x;
        for (const wchar_t* p = text; *p; ++p) {
            int width = 0;
            // Beyond this range the cast to int would change the position.
            if (pen >= kIntMin && pen <= kIntMax) {
                NRECT cell;
                DrawChar(dc, p, int(pen), y, false, cell, draw);
                width = cell.width;
            } else if (font_ && plat::IsValidCodePoint(CodePoint(*p))) {
                // Far beyond any image: measured, never drawn.
                width = std::max(font_->Advance(CodePoint(*p)), 0);
            }
            // Two advances of 10 from x = 0 span 26 with spacing 3 (0 to 13, 13 to 26) and 17 with
            // spacing -3 (0 to 10, 7 to 17).
            bounds.Add(pen, y, int64_t(width) + std::max(charSpacing_, 0), textHeight);
            pen += int64_t(width) + charSpacing_;
        }
    }
    End(dc);
    out = bounds.Saturated();
}

void CTextRender::DrawStringOnView(CImageViewWin32& view, const wchar_t* text, int x, int y, NRECT& out, bool draw)
{
    DrawString(view, text, x, y, out, draw);
}

} // namespace reru
