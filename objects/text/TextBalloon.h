#pragma once

// The text of a text layer or a text object, with its font and layout
// settings. It is a plain value: layers, vector objects and the undo history
// copy it whole. It keeps no picture; every render fills a caller's image.

#include <cstdint>
#include <string>
#include <vector>

namespace reru {

class CImage1;
class CImage32;

class CTextBalloon {
public:
    CTextBalloon() = default;
    CTextBalloon(const CTextBalloon&) = default;
    CTextBalloon& operator=(const CTextBalloon&) = default;

    // The font face name; the main window compares the names in use with
    // the installed fonts.
    std::wstring GetFontName() const { return face_; }
    void SetFontName(const std::wstring& face) { face_ = face; }

    uint32_t GetColor() const { return color_; }
    void SetColor(uint32_t color) { color_ = color; }
    bool GetAntiAlias() const { return antiAlias_; }
    void SetAntiAlias(bool on) { antiAlias_ = on; }
    // Outline width in pixels, 0 without an outline.
    int32_t GetEdgePixel() const { return edgePixel_; }
    void SetEdgePixel(int32_t pixels) { edgePixel_ = pixels; }
    // Radians, clockwise on the screen.
    double GetRotation() const { return rotation_; }
    void SetRotation(double radians) { rotation_ = radians; }

    const std::vector<std::wstring>& GetLines() const { return lines_; }
    void SetLines(const std::vector<std::wstring>& lines) { lines_ = lines; }

    // The text as a picture at the given resolution, in a new image of the
    // size the layout needs. Without the font-based layout both give a
    // 1 x 1 image with nothing drawn.
    void Render(CImage32& out, int dpi) const;
    void RenderMask(CImage1& out, int dpi) const;

    friend bool operator==(const CTextBalloon&, const CTextBalloon&) = default;

private:
    std::wstring face_;
    int32_t charSet_ = 0;
    bool bold_ = false;
    bool italic_ = false;
    bool strikeOut_ = false;
    bool underline_ = false;
    bool column_ = false;
    int32_t unit_ = 0;
    double charSize_ = 10.0;
    double charMargin_ = 0.0;
    double lineMargin_ = 0.0;
    int32_t align_ = 0;
    bool antiAlias_ = true;
    uint32_t color_ = 0xFF000000;
    uint32_t edgeColor_ = 0xFFFFFFFF;
    int32_t edgePixel_ = 0;
    double rotation_ = 0.0;
    std::vector<std::wstring> lines_;
};

} // namespace reru
