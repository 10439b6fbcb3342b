#pragma once

// Character-by-character text output. Each character advances by its own
// whole-pixel advance plus a fixed extra spacing (which may be negative), and
// the reported rectangle is built from the same advances, so layout is exact
// and identical whether text is measured or drawn. No kerning, no ligatures.
//
// A renderer is made on the stack, given what differs from the defaults, and
// asked to draw or measure one string at a time; the face exists only within
// one DrawString (or between Begin and End).

#include <cstdint>
#include <memory>
#include <string>

#include "image/ImageViewWin32.h"
#include "image/Rect.h"
#include "objects/text/TextDC.h"

namespace plat {
class TextFace;
}

namespace reru {

class CTextRender {
public:
    CTextRender();
    ~CTextRender();
    CTextRender(const CTextRender&) = delete;
    CTextRender& operator=(const CTextRender&) = delete;

    // Face "MS UI Gothic" with character set 128, no style, no anti-aliasing,
    // widened bold, black text on white, cell height 10, spacing 0.
    void Reset();

    // An empty face draws with the platform's default family.
    void SetFont(const std::wstring& face, int charSet);
    void SetBold(bool on) { bold_ = on; }
    void SetItalic(bool on) { italic_ = on; }
    void SetUnderline(bool on) { underline_ = on; }
    void SetStrikeOut(bool on) { strikeOut_ = on; }
    void SetAntiAlias(bool on) { antiAlias_ = on; }
    // Bold of a face without a bold of its own struck twice side by side instead of widened all
    // round (plat::TextStyle::offsetBold): the lighter bold of the program's own lists, which
    // keeps small CJK glyphs open. Document text keeps the widened bold.
    void SetOffsetBold(bool on) { offsetBold_ = on; }
    // The look of the program's self-drawn lists: anti-aliased, with the offset bold.
    void SetListStyle()
    {
        antiAlias_ = true;
        offsetBold_ = true;
    }
    // 0xAARRGGBB; alpha is ignored.
    void SetColor(uint32_t color) { color_ = color; }
    // Kept for callers that set it; text never fills its cells.
    void SetBackColor(uint32_t color) { backColor_ = color; }
    // Cell height in pixels: top of the highest glyph to the bottom of the
    // lowest, which is also the text height every character reports.
    void SetHeight(int pixels) { height_ = pixels; }
    void SetCharSpacing(int pixels) { charSpacing_ = pixels; }

    const std::wstring& GetFace() const { return face_; }
    int GetCharSet() const { return charSet_; }
    bool GetBold() const { return bold_; }
    bool GetItalic() const { return italic_; }
    bool GetUnderline() const { return underline_; }
    bool GetStrikeOut() const { return strikeOut_; }
    bool GetAntiAlias() const { return antiAlias_; }
    bool GetOffsetBold() const { return offsetBold_; }
    uint32_t GetColor() const { return color_; }
    uint32_t GetBackColor() const { return backColor_; }
    int GetHeight() const { return height_; }
    int GetCharSpacing() const { return charSpacing_; }

    // Opens the face for the properties; End lets it go. Without any font on
    // the system nothing opens, and every character then measures 0 x 0.
    void Begin(CTextDC dc);
    void End(CTextDC dc);

    // Measures the character at p, and draws it with the top-left of its cell
    // at (x, y) when draw is set: out = (x, y, advance, text height). One
    // wchar_t is one character; an invalid code point (a surrogate half, a
    // value past U+10FFFF) measures 0 wide and draws nothing. Returns the
    // number of characters consumed, always 1. begin runs Begin first.
    int DrawChar(CTextDC dc, const wchar_t* p, int x, int y, bool begin, NRECT& out, bool draw);

    // Draws (draw set) or only measures the null-terminated string at (x, y);
    // out receives the union of the character cells, each widened by the
    // spacing when it is not negative, the pen moving by advance + spacing.
    // An empty string (or a null pointer) gives (x, y, 1, text height).
    // Rectangles too large for 32-bit coordinates saturate.
    void DrawString(CTextDC dc, const wchar_t* text, int x, int y, NRECT& out, bool draw);
    void DrawStringOnView(CImageViewWin32& view, const wchar_t* text, int x, int y, NRECT& out, bool draw);

private:
    std::wstring face_;
    int32_t charSet_;
    bool bold_;
    bool italic_;
    bool underline_;
    bool strikeOut_;
    bool antiAlias_;
    bool offsetBold_;
    uint32_t color_;
    uint32_t backColor_;
    int32_t height_;
    int32_t charSpacing_;
    std::unique_ptr<plat::TextFace> font_;
};

} // namespace reru
