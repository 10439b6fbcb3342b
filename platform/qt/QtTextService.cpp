#include "platform/qt/QtTextService.h"

#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "platform/CharWidth.h"
#include "platform/FontSubstitution.h"
#include "platform/TextService.h"
#include "platform/qt/FontData.h"
#include "platform/qt/GlyphDropout.h"

namespace plat {
namespace {

// Lean of synthesised italics (horizontal shift per unit of height), for faces without an
// italic of their own.
constexpr double kSyntheticSlant = 0.2;

// Characters a face lacks come from these families first, in order, so that Japanese typed in
// a Latin face (or the reverse) looks as it does in the program's own labels; what none of them
// has comes from whatever installed face the desktop's font matching finds for it.
const char* const kFallbackNames[] = {"MS UI Gothic", "SimSun", "Tahoma"};

// Characters looked up in the desktop's fonts that are remembered; past this the memory starts
// again.
constexpr size_t kMaxRememberedFallbacks = 1 << 16;

bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

bool HasOutlines(const QRawFont& raw) {
  return !raw.fontTable("glyf").isEmpty() || !raw.fontTable("CFF ").isEmpty() ||
         !raw.fontTable("CFF2").isEmpty();
}

// What one character of one face at one size and style leaves on a canvas: its advance and its
// coverage (0 to 255) in a grey image placed relative to the top-left corner of its cell.
struct GlyphImage {
  int advance = 0;
  QImage coverage;  // null when nothing is drawn
  int left = 0;
  int top = 0;
};

// Bytes of glyph coverage kept between strings; past this the cache starts again.
constexpr qsizetype kMaxCachedGlyphBytes = 64 << 20;

// Source-over of the colour at each coverage value, onto straight-alpha BGRA or grey pixels.
void Composite(const GlyphImage& g, int x, int y, const TextCanvas& canvas, std::uint32_t rgb) {
  const int x0 = std::max(x + g.left, 0);
  const int y0 = std::max(y + g.top, 0);
  const int x1 = std::min<long long>(canvas.width, (long long)x + g.left + g.coverage.width());
  const int y1 = std::min<long long>(canvas.height, (long long)y + g.top + g.coverage.height());
  const int src[3] = {int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF)};  // B, G, R
  const int level = qGray(int(rgb >> 16) & 0xFF, int(rgb >> 8) & 0xFF, int(rgb) & 0xFF);
  for (int py = y0; py < y1; ++py) {
    const uchar* cov = g.coverage.constScanLine(py - y - g.top) - (x + g.left);
    std::uint8_t* row = canvas.pixels + std::ptrdiff_t(py) * canvas.stride;
    for (int px = x0; px < x1; ++px) {
      const int c = cov[px];
      if (c == 0) continue;
      if (canvas.format == TextPixelFormat::Grey8) {
        row[px] = std::uint8_t((level * c + row[px] * (255 - c) + 127) / 255);
        continue;
      }
      std::uint8_t* d = row + px * 4;
      const int da = d[3];
      if (c == 255 || da == 0) {
        d[0] = std::uint8_t(src[0]);
        d[1] = std::uint8_t(src[1]);
        d[2] = std::uint8_t(src[2]);
        d[3] = std::uint8_t(c == 255 ? 255 : c);
      } else if (da == 255) {
        for (int k = 0; k < 3; ++k) d[k] = std::uint8_t((src[k] * c + d[k] * (255 - c) + 127) / 255);
      } else {
        const int keep = da * (255 - c);  // destination weight, scaled by 255
        const int outA255 = c * 255 + keep;
        for (int k = 0; k < 3; ++k) d[k] = std::uint8_t((src[k] * c * 255 + d[k] * keep + outA255 / 2) / outA255);
        d[3] = std::uint8_t((outA255 + 127) / 255);
      }
    }
  }
}

class QtTextService;

class QtTextFace final : public TextFace {
 public:
  QtTextFace(std::shared_ptr<QtTextService> service, std::string family,
             std::shared_ptr<FontData> primary, const TextFaceRequest& request, bool vertical)
      : service_(std::move(service)),
        family_(std::move(family)),
        primary_(std::move(primary)),
        cell_(request.cellHeight),
        style_(request.style),
        vertical_(vertical) {
    const double scale = cell_ / (primary_->Ascent() + primary_->Descent());
    ascent_ = std::clamp(int(std::lround(primary_->Ascent() * scale)), 0, cell_);
    underline_ = Stroke(primary_->UnderlineTop(), primary_->UnderlineSize(), scale);
    strikeOut_ = Stroke(primary_->StrikeOutTop(), primary_->StrikeOutSize(), scale);
  }

  TextFaceMetrics Metrics() const override { return {ascent_, cell_ - ascent_, cell_}; }

  int Advance(char32_t ch) override { return Find(ch).advance; }

  void DrawChar(char32_t ch, int x, int y, const TextCanvas& canvas, std::uint32_t rgb) override {
    if (canvas.pixels == nullptr || canvas.width < 1 || canvas.height < 1) return;
    const GlyphImage& g = Find(ch);
    if (!g.coverage.isNull()) Composite(g, x, y, canvas, rgb);
  }

  // The character's advance and coverage, made from its outline.
  GlyphImage Build(char32_t ch);

 private:
  struct Band {
    int top = 0;
    int height = 0;
  };

  Band Stroke(double top, double size, double scale) const {
    return {ascent_ - int(std::lround(top * scale)), std::max(1, int(std::lround(size * scale)))};
  }
  const GlyphImage& Find(char32_t ch);

  std::shared_ptr<QtTextService> service_;
  std::string family_;  // the installed family the primary face was matched from
  std::shared_ptr<FontData> primary_;
  int cell_;
  TextStyle style_;
  bool vertical_;
  int ascent_ = 0;
  Band underline_, strikeOut_;
  std::unordered_map<char32_t, std::shared_ptr<const GlyphImage>> glyphs_;
};

class QtTextService final : public TextService,
                            public std::enable_shared_from_this<QtTextService> {
 public:
  std::unique_ptr<TextFace> OpenFace(const TextFaceRequest& request) override {
    if (QGuiApplication::instance() == nullptr || request.cellHeight < 1) return nullptr;
    std::wstring name = request.name;
    const bool vertical = !name.empty() && name.front() == L'@';
    if (vertical) name.erase(0, 1);
    const std::string family =
        ResolveFontFamily(QString::fromStdWString(name).toStdString());
    std::shared_ptr<FontData> data = Load(family, request.style.bold, request.style.italic);
    if (!data) return nullptr;
    return std::make_unique<QtTextFace>(shared_from_this(), family, std::move(data), request, vertical);
  }

  std::vector<FontFamilyInfo> Families() override {
    std::vector<FontFamilyInfo> list;
    if (QGuiApplication::instance() == nullptr) return list;
    for (const QString& family : QFontDatabase::families()) {
      if (QFontDatabase::isPrivateFamily(family)) continue;
      FontFamilyInfo info;
      info.name = family.toStdWString();
      info.scalable = QFontDatabase::isScalable(family);
      info.japanese = QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese);
      list.push_back(std::move(info));
    }
    return list;
  }

  // The face to draw a character that the face of `family` lacks, or null when no installed
  // face has it.
  std::shared_ptr<FontData> Fallback(const std::string& family, char32_t ch, bool bold, bool italic) {
    for (const char* name : kFallbackNames) {
      std::shared_ptr<FontData> data = Load(ResolveFontFamily(name), bold, italic);
      if (data && data->Glyph(ch) != 0) return data;
    }
    // A control character stays invisible rather than taking some symbol font's picture of it.
    return IsControl(ch) ? nullptr : DesktopFallback(family, ch, bold, italic);
  }

  // Glyphs outlive the string they were drawn for: labels and text layers redraw the same
  // characters again and again.
  using GlyphKey = std::tuple<const FontData*, int, unsigned, char32_t>;
  std::shared_ptr<const GlyphImage> CachedGlyph(const GlyphKey& key) {
    std::lock_guard lock(mutex_);
    auto it = glyphs_.find(key);
    return it != glyphs_.end() ? it->second : nullptr;
  }
  void KeepGlyph(const GlyphKey& key, std::shared_ptr<const GlyphImage> glyph) {
    std::lock_guard lock(mutex_);
    const qsizetype bytes = glyph->coverage.sizeInBytes() + qsizetype(sizeof(GlyphImage));
    if (glyphBytes_ + bytes > kMaxCachedGlyphBytes) {
      glyphs_.clear();
      glyphBytes_ = 0;
    }
    if (glyphs_.emplace(key, std::move(glyph)).second) glyphBytes_ += bytes;
  }

 private:
  // The face Qt's own font merging (the desktop's font configuration, script by script) takes
  // the character from when it lays it out in `family`; remembered, misses included, since a
  // layout costs far more than a glyph.
  std::shared_ptr<FontData> DesktopFallback(const std::string& family, char32_t ch, bool bold,
                                            bool italic) {
    const auto key = std::make_tuple(family, bold, italic, ch);
    {
      std::lock_guard lock(mutex_);
      auto it = fallbacks_.find(key);
      if (it != fallbacks_.end()) return it->second;
    }
    QFont font(QString::fromStdString(family));
    font.setPixelSize(64);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferOutline);
    QTextLayout layout(QString::fromUcs4(&ch, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::shared_ptr<FontData> found;
    for (const QGlyphRun& run : layout.glyphRuns()) {
      const QRawFont raw = run.rawFont();
      if (!raw.supportsCharacter(uint(ch))) continue;
      // By family where that gives the same coverage, so that the face is shared with requests
      // for it by name; else the very file the layout used.
      std::shared_ptr<FontData> data = Load(raw.familyName().toStdString(), bold, italic);
      if (!data || data->Glyph(ch) == 0) data = LoadRaw(raw);
      if (!data || data->Glyph(ch) == 0) continue;
      // A bitmap-only face has nothing to scale to the cell. Its tables are read only when the
      // glyph has no outline, which for most characters it has.
      if (data->Outline(data->Glyph(ch)).isEmpty() && !HasOutlines(raw)) continue;
      found = std::move(data);
      break;
    }
    std::lock_guard lock(mutex_);
    if (fallbacks_.size() >= kMaxRememberedFallbacks) fallbacks_.clear();
    fallbacks_.emplace(key, found);
    return found;
  }

  std::shared_ptr<FontData> LoadRaw(const QRawFont& raw) {
    std::lock_guard lock(mutex_);
    const auto key = std::make_tuple(raw.familyName(), raw.styleName(), raw.weight(), int(raw.style()));
    auto it = rawFonts_.find(key);
    if (it != rawFonts_.end()) return it->second;
    std::shared_ptr<FontData> data = FontData::Load(raw);
    rawFonts_.emplace(key, data);
    return data;
  }

  std::shared_ptr<FontData> Load(const std::string& family, bool bold, bool italic) {
    std::lock_guard lock(mutex_);
    const auto key = std::make_tuple(family, bold, italic);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    QFont font(QString::fromStdString(family));
    font.setPixelSize(64);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    std::shared_ptr<FontData> data = FontData::Load(QRawFont::fromFont(font));
    fonts_.emplace(key, data);
    return data;
  }

  std::mutex mutex_;
  std::map<std::tuple<std::string, bool, bool>, std::shared_ptr<FontData>> fonts_;
  std::map<std::tuple<QString, QString, int, int>, std::shared_ptr<FontData>> rawFonts_;
  std::map<std::tuple<std::string, bool, bool, char32_t>, std::shared_ptr<FontData>> fallbacks_;
  std::map<GlyphKey, std::shared_ptr<const GlyphImage>> glyphs_;
  qsizetype glyphBytes_ = 0;
};

const GlyphImage& QtTextFace::Find(char32_t ch) {
  auto it = glyphs_.find(ch);
  if (it != glyphs_.end()) return *it->second;
  const unsigned flags = unsigned(style_.bold) | unsigned(style_.italic) << 1 |
                         unsigned(style_.underline) << 2 | unsigned(style_.strikeOut) << 3 |
                         unsigned(style_.antiAlias) << 4 | unsigned(vertical_) << 5 |
                         unsigned(style_.offsetBold) << 6;
  const QtTextService::GlyphKey key{primary_.get(), cell_, flags, ch};
  std::shared_ptr<const GlyphImage> glyph = service_->CachedGlyph(key);
  if (!glyph) {
    glyph = std::make_shared<const GlyphImage>(Build(ch));
    service_->KeepGlyph(key, glyph);
  }
  return *glyphs_.emplace(ch, std::move(glyph)).first->second;
}

GlyphImage QtTextFace::Build(char32_t ch) {
  GlyphImage g;
  if (!IsValidCodePoint(ch)) return g;
  std::shared_ptr<FontData> data = primary_;
  unsigned glyph = data->Glyph(ch);
  if (glyph == 0) {
    if (std::shared_ptr<FontData> other = service_->Fallback(family_, ch, style_.bold, style_.italic)) {
      data = std::move(other);
      glyph = data->Glyph(ch);
    } else if (IsControl(ch)) {
      return g;
    }
  }
  const double s = cell_ / (data->Ascent() + data->Descent());
  const double slant = (style_.italic && !data->IsItalic()) ? kSyntheticSlant : 0.0;
  QTransform toCell;
  QPointF shift;  // of the outline, design units
  if (vertical_ && glyph != 0 && IsWideCharacter(ch)) {
    // Upright in a column as wide as the cell is high: the em box centred across the
    // column, its top at the pen. The cell is then laid on its side (column x becomes
    // line y from the bottom of the cell, column y becomes line x).
    const FontData::VerticalForm form = data->Vertical(ch);
    glyph = form.glyph;
    shift = QPointF(form.dx, form.dy);
    g.advance = int(std::lround(form.advance * s));
    if (form.turned) {
      // Lying in the line as across, the em box centred on the cell, so it turns with the line.
      const double middle = data->EmTop() - data->UnitsPerEm() / 2.0;
      toCell = QTransform(s, 0, s * slant, -s, 0, cell_ / 2.0 + middle * s);
    } else {
      const double half = data->HorizontalAdvance(glyph) / 2;
      toCell = QTransform(0, -s, -s, -s * slant, data->EmTop() * s, cell_ / 2.0 + half * s);
    }
  } else {
    g.advance = int(std::lround(data->HorizontalAdvance(glyph) * s));
    toCell = QTransform(s, 0, s * slant, -s, 0, ascent_);
  }
  QPainterPath path = toCell.map(data->Outline(glyph).translated(shift));
  path.setFillRule(Qt::WindingFill);
  // A face without a bold of its own is thickened by a pen of a 24th of the em, or struck again
  // a 16th of the em to the right (see TextStyle::offsetBold).
  const bool synthetic = style_.bold && !data->IsBold();
  const double em = data->UnitsPerEm() * s;
  const double boldPen = synthetic && !style_.offsetBold ? std::max(1.0, em / 24) : 0;
  const double boldShift = synthetic && style_.offsetBold ? em / 16 : 0;
  const bool lines = g.advance > 0 && (style_.underline || style_.strikeOut);
  if (path.isEmpty() && !lines) return g;

  QRectF reach = path.isEmpty() ? QRectF() : path.controlPointRect().adjusted(-boldPen - 1, -boldPen - 1,
                                                                             boldPen + boldShift + 1, boldPen + 1);
  if (g.advance > 0 && style_.underline) reach |= QRectF(0, underline_.top, g.advance, underline_.height);
  if (g.advance > 0 && style_.strikeOut) reach |= QRectF(0, strikeOut_.top, g.advance, strikeOut_.height);
  const QRect box = reach.toAlignedRect();
  if (box.isEmpty()) return g;
  g.coverage = QImage(box.size(), QImage::Format_Grayscale8);
  if (g.coverage.isNull()) return g;
  g.coverage.fill(0);
  g.left = box.left();
  g.top = box.top();
  QPainter painter(&g.coverage);
  painter.setRenderHint(QPainter::Antialiasing, style_.antiAlias);
  painter.translate(-box.left(), -box.top());
  if (!path.isEmpty()) {
    painter.fillPath(path, Qt::white);
    if (boldPen > 0) painter.strokePath(path, QPen(Qt::white, boldPen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (boldShift > 0) painter.fillPath(path.translated(boldShift, 0), Qt::white);
  }
  if (g.advance > 0) {
    if (style_.underline) painter.fillRect(QRect(0, underline_.top, g.advance, underline_.height), Qt::white);
    if (style_.strikeOut) painter.fillRect(QRect(0, strikeOut_.top, g.advance, strikeOut_.height), Qt::white);
  }
  painter.end();
  if (!style_.antiAlias) RestoreDroppedStrokes(path, g.coverage, box.topLeft());
  return g;
}

}  // namespace

void InstallQtTextService() { InstallTextService(std::make_shared<QtTextService>()); }

}  // namespace plat
