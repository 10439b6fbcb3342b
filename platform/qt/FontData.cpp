#include "platform/qt/FontData.h"

#include <hb-ot.h>
#include <hb.h>

#include <QByteArray>
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace plat {
namespace {

// HarfBuzz asks for each table by tag when it first needs it; the raw font reads it from the
// file Qt matched.
hb_blob_t* ReferenceTable(hb_face_t*, hb_tag_t tag, void* userData) {
  const auto* raw = static_cast<const QRawFont*>(userData);
  const char name[5] = {char(tag >> 24), char(tag >> 16), char(tag >> 8), char(tag), 0};
  auto* bytes = new QByteArray(raw->fontTable(name));
  if (bytes->isEmpty()) {
    delete bytes;
    return nullptr;
  }
  return hb_blob_create(bytes->constData(), static_cast<unsigned>(bytes->size()),
                        HB_MEMORY_MODE_READONLY, bytes,
                        [](void* p) { delete static_cast<QByteArray*>(p); });
}

unsigned BigEndian16(const QByteArray& bytes, int at) {
  return (unsigned(std::uint8_t(bytes[at])) << 8) | std::uint8_t(bytes[at + 1]);
}

double Metric(hb_font_t* font, hb_ot_metrics_tag_t tag, double fallback) {
  hb_position_t value = 0;
  return hb_ot_metrics_get_position(font, tag, &value) ? double(value) : fallback;
}

void MoveTo(hb_draw_funcs_t*, void* path, hb_draw_state_t*, float x, float y, void*) {
  static_cast<QPainterPath*>(path)->moveTo(x, y);
}
void LineTo(hb_draw_funcs_t*, void* path, hb_draw_state_t*, float x, float y, void*) {
  static_cast<QPainterPath*>(path)->lineTo(x, y);
}
void QuadTo(hb_draw_funcs_t*, void* path, hb_draw_state_t*, float cx, float cy, float x, float y,
            void*) {
  static_cast<QPainterPath*>(path)->quadTo(cx, cy, x, y);
}
void CubicTo(hb_draw_funcs_t*, void* path, hb_draw_state_t*, float c1x, float c1y, float c2x,
             float c2y, float x, float y, void*) {
  static_cast<QPainterPath*>(path)->cubicTo(c1x, c1y, c2x, c2y, x, y);
}
void ClosePath(hb_draw_funcs_t*, void* path, hb_draw_state_t*, void*) {
  static_cast<QPainterPath*>(path)->closeSubpath();
}

hb_draw_funcs_t* PathFuncs() {
  static hb_draw_funcs_t* funcs = [] {
    hb_draw_funcs_t* f = hb_draw_funcs_create();
    hb_draw_funcs_set_move_to_func(f, MoveTo, nullptr, nullptr);
    hb_draw_funcs_set_line_to_func(f, LineTo, nullptr, nullptr);
    hb_draw_funcs_set_quadratic_to_func(f, QuadTo, nullptr, nullptr);
    hb_draw_funcs_set_cubic_to_func(f, CubicTo, nullptr, nullptr);
    hb_draw_funcs_set_close_path_func(f, ClosePath, nullptr, nullptr);
    hb_draw_funcs_make_immutable(f);
    return f;
  }();
  return funcs;
}

// The marks whose vertical forms are the horizontal ones moved, not turned: the ideographic
// comma and full stop and their full-width Latin sisters.
bool IsColumnMovedMark(char32_t ch) {
  return ch == U'\u3001' || ch == U'\u3002' || ch == U'\uFF0C' || ch == U'\uFF0E';
}

// The wide characters that run along a column: turned a quarter with the line where the font
// has no vertical form of their own (brackets, the long vowel mark, dashes and wave dashes, the
// full-width signs that point along the line).
bool IsTurnedInColumn(char32_t ch) {
  return (ch >= U'\u3008' && ch <= U'\u3011') || (ch >= U'\u3014' && ch <= U'\u301C') ||
         ch == U'\u3030' || ch == U'\u30A0' || ch == U'\u30FC' || ch == U'\u2329' ||
         ch == U'\u232A' || ch == U'\uFF08' || ch == U'\uFF09' || ch == U'\uFF0D' ||
         (ch >= U'\uFF1C' && ch <= U'\uFF1E') || ch == U'\uFF3B' || ch == U'\uFF3D' ||
         ch == U'\uFF3F' || ch == U'\uFF5B' || (ch >= U'\uFF5D' && ch <= U'\uFF60') || ch == U'\uFFE3';
}

// Outlines of a whole script's worth of glyphs stay; beyond that the cache starts again.
constexpr size_t kMaxCachedOutlines = 8192;

}  // namespace

std::shared_ptr<FontData> FontData::Load(const QRawFont& raw) {
  if (!raw.isValid()) return nullptr;
  std::shared_ptr<FontData> data(new FontData);
  data->raw_ = raw;
  data->face_ = hb_face_create_for_tables(ReferenceTable, &data->raw_, nullptr);
  data->upem_ = int(hb_face_get_upem(data->face_));
  if (data->upem_ <= 0 || hb_face_get_glyph_count(data->face_) == 0) return nullptr;
  data->font_ = hb_font_create(data->face_);
  hb_font_set_scale(data->font_, data->upem_, data->upem_);
  hb_font_t* font = data->font_;
  const double em = data->upem_;

  // The clipping extent (what the font promises no glyph leaves) makes the cell, so text of
  // every script fits; fonts without it fall back to their line metrics.
  const double ascender = Metric(font, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, 0.8 * em);
  const double descender = -Metric(font, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, -0.2 * em);
  data->ascent_ = Metric(font, HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_ASCENT, ascender);
  data->descent_ = Metric(font, HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_DESCENT, descender);
  if (data->ascent_ + data->descent_ <= 0) {
    data->ascent_ = std::max(ascender, 0.0);
    data->descent_ = std::max(descender, 0.0);
  }
  if (data->ascent_ + data->descent_ <= 0) {
    data->ascent_ = 0.8 * em;
    data->descent_ = 0.2 * em;
  }
  // The em box sits centred between the ascender and the descender.
  data->emTop_ = ascender - (ascender + descender - em) / 2;

  data->underlineSize_ = std::max(Metric(font, HB_OT_METRICS_TAG_UNDERLINE_SIZE, em / 20), 1.0);
  data->underlineTop_ = Metric(font, HB_OT_METRICS_TAG_UNDERLINE_OFFSET, -em / 10);
  data->strikeOutSize_ = std::max(Metric(font, HB_OT_METRICS_TAG_STRIKEOUT_SIZE, em / 20), 1.0);
  data->strikeOutTop_ = Metric(font, HB_OT_METRICS_TAG_STRIKEOUT_OFFSET, em * 0.3);
  if (data->strikeOutTop_ <= 0) data->strikeOutTop_ = em * 0.3;

  // Whether the file itself is bold or italic (Qt reports what was asked for when it
  // synthesises a style itself): the OS/2 weight class and selection flags, else the
  // style bits of the header.
  const QByteArray os2 = raw.fontTable("OS/2");
  const QByteArray head = raw.fontTable("head");
  if (os2.size() >= 64) {
    data->bold_ = BigEndian16(os2, 4) >= 600;
    data->italic_ = (BigEndian16(os2, 62) & 0x0201) != 0;  // ITALIC or OBLIQUE
  } else if (head.size() >= 46) {
    data->bold_ = (BigEndian16(head, 44) & 1) != 0;
    data->italic_ = (BigEndian16(head, 44) & 2) != 0;
  }
  return data;
}

FontData::~FontData() {
  if (font_ != nullptr) hb_font_destroy(font_);
  if (face_ != nullptr) hb_face_destroy(face_);
}

unsigned FontData::Glyph(char32_t ch) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(font_, ch, &glyph) ? glyph : 0;
}

double FontData::HorizontalAdvance(unsigned glyph) const {
  return double(hb_font_get_glyph_h_advance(font_, glyph));
}

FontData::VerticalForm FontData::Vertical(char32_t ch) const {
  hb_buffer_t* buffer = hb_buffer_create();
  const uint32_t text[1] = {uint32_t(ch)};
  hb_buffer_add_utf32(buffer, text, 1, 0, 1);
  hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
  hb_buffer_set_language(buffer, hb_language_from_string("ja", -1));
  hb_buffer_guess_segment_properties(buffer);
  hb_feature_t vert;
  hb_feature_from_string("vert", -1, &vert);
  hb_shape(font_, buffer, &vert, 1);
  unsigned count = 0;
  const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
  VerticalForm form;
  if (count > 0) {
    form.glyph = info[0].codepoint;
    form.advance = -double(pos[0].y_advance);
  }
  hb_buffer_destroy(buffer);
  if (form.advance <= 0) form.advance = upem_;
  if (IsTurnedInColumn(ch) && form.glyph != 0 && form.glyph == Glyph(ch)) {
    form.turned = true;
    form.advance = HorizontalAdvance(form.glyph);
    return form;
  }
  hb_glyph_extents_t ink{};
  if (IsColumnMovedMark(ch) && form.glyph != 0 && form.glyph == Glyph(ch) &&
      hb_font_get_glyph_extents(font_, form.glyph, &ink)) {
    // The ink box mirrored through the centre of the em box: lower left becomes upper right,
    // at the same distance from the box's edges.
    const double left = ink.x_bearing, right = double(ink.x_bearing) + ink.width;
    const double top = ink.y_bearing, bottom = double(ink.y_bearing) + ink.height;
    form.dx = HorizontalAdvance(form.glyph) - (left + right);
    form.dy = (2 * emTop_ - upem_) - (top + bottom);
  }
  return form;
}

const QPainterPath& FontData::Outline(unsigned glyph) {
  auto it = outlines_.find(glyph);
  if (it != outlines_.end()) return it->second;
  if (outlines_.size() >= kMaxCachedOutlines) outlines_.clear();
  QPainterPath path;
  path.setFillRule(Qt::WindingFill);
  hb_font_get_glyph_shape(font_, glyph, PathFuncs(), &path);
  return outlines_.emplace(glyph, std::move(path)).first->second;
}

}  // namespace plat
