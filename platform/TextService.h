#pragma once
// Text output over the platform's fonts, one character at a time: open a face by name at a
// cell height with a style, read its metrics and per-character advances in whole pixels,
// draw single characters into the caller's pixels, list the installed families. The toolkit
// layer installs the real service; tests install scripted fonts. Without one (headless) no
// face opens and no family is listed.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

struct TextStyle {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  bool antiAlias = false;
  // How bold is made for a face without a bold of its own. Off, every stroke is widened all
  // round by a pen of a 24th of the em: the weight text in documents and exports has always had.
  // On, the glyph is struck a second time a 16th of the em to the right, which thickens upright
  // strokes alone and leaves the gaps between close horizontal strokes open: small CJK glyphs
  // in the program's own lists stay readable where the pen would fill them in.
  bool offsetBold = false;
};

// A face asked for by family name (names of other desktops go through the font substitution
// table). A name that starts with "@" asks for the vertical face of the family after it: wide
// and full-width characters are drawn a quarter turn counter-clockwise in their vertical forms
// and advance by their vertical advance, so that text turned a quarter clockwise afterwards
// stands them upright; other characters draw as in the plain face. An empty name asks for the
// default family.
struct TextFaceRequest {
  std::wstring name;
  int cellHeight = 0;  // pixels from the top of the highest to the bottom of the lowest glyph
  TextStyle style;
};

struct TextFaceMetrics {
  int ascent = 0;   // top of the cell to the baseline
  int descent = 0;  // baseline to the bottom of the cell
  int height = 0;   // ascent + descent, the cell height asked for
};

enum class TextPixelFormat { Bgra32, Grey8 };

// The caller's pixels: rows `stride` bytes apart, each pixel B, G, R, A (straight alpha) or one
// grey byte.
struct TextCanvas {
  std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;
  TextPixelFormat format = TextPixelFormat::Bgra32;
};

// Whether a code point can stand for a character at all: not a surrogate half, not beyond
// U+10FFFF. Faces measure anything else as 0 and draw nothing for it.
inline bool IsValidCodePoint(char32_t ch) {
  return ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF);
}

class TextFace {
 public:
  virtual ~TextFace() = default;
  virtual TextFaceMetrics Metrics() const = 0;
  // Whole pixels the pen moves after the character; 0 for an invalid code point and for a
  // control character the face has no glyph for.
  virtual int Advance(char32_t ch) = 0;
  // Draws the character with the top-left corner of its cell at (x, y), clipped to the canvas,
  // in the colour 0xRRGGBB (a grey canvas takes its grey level), composited over the pixels
  // there; anti-aliased with grey coverage when the style asks for it, else every pixel is
  // either painted or left alone.
  virtual void DrawChar(char32_t ch, int x, int y, const TextCanvas& canvas, std::uint32_t rgb) = 0;
};

struct FontFamilyInfo {
  std::wstring name;
  bool scalable = true;   // outline font; bitmap-only families are false
  bool japanese = false;  // covers Japanese
};

class TextService {
 public:
  virtual ~TextService() = default;
  // Null when nothing can be opened: no fonts at all, a cell height below 1. A family that is
  // not installed is replaced by the closest installed one. A character the face lacks is drawn
  // and measured from another installed face that has it, on the same baseline; only one that
  // no installed face has shows as the face's missing-glyph box.
  virtual std::unique_ptr<TextFace> OpenFace(const TextFaceRequest& request) = 0;
  // The installed families, each once.
  virtual std::vector<FontFamilyInfo> Families() = 0;
};

// The service in use; never null (the headless one when none is installed).
std::shared_ptr<TextService> CurrentTextService();
// Replaces the service; null restores the headless one. Returns the one it replaced (null
// when that was the headless one).
std::shared_ptr<TextService> InstallTextService(std::shared_ptr<TextService> service);

}  // namespace plat
