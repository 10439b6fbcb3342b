#pragma once
// One installed font file at one style, read through HarfBuzz: character lookup, design
// metrics, horizontal and vertical advances, the vertical alternates ('vert') and glyph
// outlines. Qt finds the file and hands over its tables; everything measured here is in
// design units, unhinted, so sizes scale exactly.

#include <QPainterPath>
#include <QRawFont>
#include <memory>
#include <unordered_map>

struct hb_face_t;
struct hb_font_t;

namespace plat {

class FontData {
 public:
  // Null when the raw font is not valid or HarfBuzz cannot read it.
  static std::shared_ptr<FontData> Load(const QRawFont& raw);
  ~FontData();
  FontData(const FontData&) = delete;
  FontData& operator=(const FontData&) = delete;

  // The glyph of the character in the plain (horizontal) form; 0 when the font has none.
  unsigned Glyph(char32_t ch) const;
  double HorizontalAdvance(unsigned glyph) const;

  struct VerticalForm {
    unsigned glyph = 0;
    double advance = 0;  // vertical advance, design units
    // Where the outline is to be moved, design units, y up: not 0 only for a comma or full stop
    // that the font has no vertical alternate of.
    double dx = 0, dy = 0;
    // Drawn as across, turned with the line: a bar, dash or bracket the font has no vertical
    // alternate of, which must lie along the column, not stand across it.
    bool turned = false;
  };
  // The character shaped for top-to-bottom text with the vertical alternates on. The
  // ideographic and full-width comma and full stop sit in the lower left of the em box across
  // and in the upper right down a column; a font without their alternates gets them moved there.
  // Long vowel marks, wave dashes and brackets without alternates are turned instead.
  VerticalForm Vertical(char32_t ch) const;

  // Outline in design units, y up, origin on the baseline at the pen; cached.
  const QPainterPath& Outline(unsigned glyph);

  int UnitsPerEm() const { return upem_; }
  // Distances above and below the baseline that every glyph stays within (positive).
  double Ascent() const { return ascent_; }
  double Descent() const { return descent_; }
  // Top of the ideographic em box above the baseline, where vertical text puts the pen.
  double EmTop() const { return emTop_; }
  // Top edges above the baseline and thicknesses of the underline and the strike-out stroke.
  double UnderlineTop() const { return underlineTop_; }
  double UnderlineSize() const { return underlineSize_; }
  double StrikeOutTop() const { return strikeOutTop_; }
  double StrikeOutSize() const { return strikeOutSize_; }
  bool IsBold() const { return bold_; }
  bool IsItalic() const { return italic_; }

 private:
  FontData() = default;

  QRawFont raw_;  // owns the tables HarfBuzz reads
  hb_face_t* face_ = nullptr;
  hb_font_t* font_ = nullptr;
  int upem_ = 0;
  double ascent_ = 0, descent_ = 0, emTop_ = 0;
  double underlineTop_ = 0, underlineSize_ = 0, strikeOutTop_ = 0, strikeOutSize_ = 0;
  bool bold_ = false, italic_ = false;
  std::unordered_map<unsigned, QPainterPath> outlines_;
};

}  // namespace plat
