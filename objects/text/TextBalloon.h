#pragma once

// A block of text as a document keeps it: face, size and unit, spacings,
// style, horizontal or column writing, alignment, colours, outline, rotation
// and the lines. It lays the lines out and renders them through CTextRender,
// either as a 32-bit image with coverage or as a 1-bit mask. Layers and
// vector objects hold it by value; every render makes a fresh picture.

#include <cstdint>
#include <string>
#include <vector>

namespace reru {

class CImage1;
class CImage32;

class CTextBalloon {
public:
    static constexpr int kUnitPoint = 0;
    static constexpr int kUnitPixel = 1;
    static constexpr int kAlignStart = 0;
    static constexpr int kAlignCenter = 1;
    static constexpr int kAlignEnd = 2;

    CTextBalloon() = default;

    // Copies every property and replaces the lines with copies of the other's.
    void Assign(const CTextBalloon& other);
    friend bool operator==(const CTextBalloon&, const CTextBalloon&) = default;

    void SetFont(const std::wstring& face, int charSet)
    {
        face_ = face;
        charSet_ = charSet;
    }
    std::wstring GetFontName() const { return face_; }
    // The face alone, keeping the character set.
    void SetFontName(const std::wstring& face) { face_ = face; }
    int GetCharSet() const { return charSet_; }

    int GetLineCount() const { return int(lines_.size()); }
    // The empty string for an index that is not a line.
    std::wstring GetLine(int index) const;
    std::wstring GetFirstLine() const { return GetLine(0); }
    void AddLine(const std::wstring& text) { lines_.push_back(text); }
    void ClearLines() { lines_.clear(); }
    const std::vector<std::wstring>& GetLines() const { return lines_; }
    void SetLines(const std::vector<std::wstring>& lines) { lines_ = lines; }

    bool GetBold() const { return bold_; }
    void SetBold(bool on) { bold_ = on; }
    bool GetItalic() const { return italic_; }
    void SetItalic(bool on) { italic_ = on; }
    bool GetStrikeOut() const { return strikeOut_; }
    void SetStrikeOut(bool on) { strikeOut_ = on; }
    bool GetUnderline() const { return underline_; }
    void SetUnderline(bool on) { underline_ = on; }
    // Column writing: the finished picture turns a quarter clockwise, so the
    // first line is the rightmost column.
    bool GetColumn() const { return column_; }
    void SetColumn(bool on) { column_ = on; }
    // kUnitPoint or kUnitPixel, for size and both spacings.
    int GetUnit() const { return unit_; }
    void SetUnit(int unit) { unit_ = unit; }
    double GetCharSize() const { return charSize_; }
    void SetCharSize(double size) { charSize_ = size; }
    double GetCharMargin() const { return charMargin_; }
    void SetCharMargin(double margin) { charMargin_ = margin; }
    double GetLineMargin() const { return lineMargin_; }
    void SetLineMargin(double margin) { lineMargin_ = margin; }
    int GetAlign() const { return align_; }
    void SetAlign(int align) { align_ = align; }
    uint32_t GetEdgeColor() const { return edgeColor_; }
    void SetEdgeColor(uint32_t color) { edgeColor_ = color; }
    // Outline width in pixels whatever the unit; 0 (or less) means none.
    int GetEdgePixel() const { return edgePixel_; }
    void SetEdgePixel(int pixels) { edgePixel_ = pixels; }
    // Radians, clockwise on the screen.
    double GetRotation() const { return rotation_; }
    void SetRotation(double radians) { rotation_ = radians; }
    bool GetAntiAlias() const { return antiAlias_; }
    void SetAntiAlias(bool on) { antiAlias_ = on; }
    uint32_t GetColor() const { return color_; }
    void SetColor(uint32_t color) { color_ = color; }

    // A value in the unit, in pixels: points convert at dpi and stop at 512;
    // pixels are returned as they are.
    double ToPixel(double value, int dpi) const;

    // Resizes out to the rendered text on transparent pixels: the text colour
    // with coverage as alpha, the outline behind it, then the column turn and
    // the rotation. A size, spacing or angle that is not finite, or a picture
    // too large to allocate, gives one transparent pixel.
    void Render(CImage32& out, int dpi) const;
    // Resizes out to the mask of the glyph pixels (set bits), column turn
    // included; no outline and no rotation. Failures give one clear pixel.
    void RenderMask(CImage1& out, int dpi) const;

private:
    std::wstring face_;
    int32_t charSet_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    bool strikeOut_ = false;
    bool underline_ = false;
    bool column_ = false;
    int32_t unit_ = kUnitPoint;
    double charSize_ = 10.0;
    double charMargin_ = 0.0;
    double lineMargin_ = 0.0;
    int32_t align_ = kAlignStart;
    bool antiAlias_ = true;
    uint32_t color_ = 0xFF000000u;
    uint32_t edgeColor_ = 0xFFFFFFFFu;
    int32_t edgePixel_ = 0;
    double rotation_ = 0.0;
    std::vector<std::wstring> lines_;
};

} // namespace reru
