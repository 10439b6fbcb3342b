#include "platform/qt/QtTextService.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRawFont>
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

namespace plat {
namespace {

// Lean of synthesised italics (horizontal shift per unit of height), for faces without an
// italic of their own.
constexpr double kSyntheticSlant = 0.2;

// Characters a face lacks come from these families, in order, so that Japanese typed in a
// Latin face (or the reverse) still shows.
const char* const kFallbackNames[] = {"MS UI Gothic", "SimSun", "Tahoma"};

bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0); }

class QtTextService;

class QtTextFace final : public TextFace {
 public:
  QtTextFace(std::shared_ptr<QtTextService> service, std::shared_ptr<FontData> primary,
             const TextFaceRequest& request, bool vertical)
      : service_(std::move(service)),
        primary_(std::move(primary)),
        cell_(request.cellHeight),
        style_(request.style),
        vertical_(vertical) {
    const double scale = cell_ / (primary_->Ascent() + primary_->Descent());
    ascent_ = int(std::lround(primary_->Ascent() * scale));
    ascent_ = std::clamp(ascent_, 0, cell_);
    underline_ = Stroke(primary_->UnderlineTop(), primary_->UnderlineSize(), scale);
    strikeOut_ = Stroke(primary_->StrikeOutTop(), primary_->StrikeOutSize(), scale);
  }

  TextFaceMetrics Metrics() const override { return {ascent_, cell_ - ascent_, cell_}; }

  int Advance(char32_t ch) override { return Find(ch).advance; }

  void DrawChar(char32_t ch, int x, int y, const TextCanvas& canvas, std::uint32_t rgb) override;

 private:
  struct Glyph {
    int advance = 0;
    bool drawn = false;  // anything at all to draw: outline or decoration
    QPainterPath path;   // pixels, relative to the top-left of the cell
    double boldPen = 0;  // pen width that thickens a face without a bold of its own
  };
  struct Band {
    int top = 0;
    int height = 0;
  };

  Band Stroke(double top, double size, double scale) const {
    return {ascent_ - int(std::lround(top * scale)), std::max(1, int(std::lround(size * scale)))};
  }
  const Glyph& Find(char32_t ch) {
    auto it = glyphs_.find(ch);
    if (it == glyphs_.end()) it = glyphs_.emplace(ch, Build(ch)).first;
    return it->second;
  }
  Glyph Build(char32_t ch);

  std::shared_ptr<QtTextService> service_;
  std::shared_ptr<FontData> primary_;
  int cell_;
  TextStyle style_;
  bool vertical_;
  int ascent_ = 0;
  Band underline_, strikeOut_;
  std::unordered_map<char32_t, Glyph> glyphs_;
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
    return std::make_unique<QtTextFace>(shared_from_this(), std::move(data), request, vertical);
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

  // The first fallback face that has the character, or null.
  std::shared_ptr<FontData> Fallback(char32_t ch, bool bold, bool italic) {
    for (const char* name : kFallbackNames) {
      std::shared_ptr<FontData> data = Load(ResolveFontFamily(name), bold, italic);
      if (data && data->Glyph(ch) != 0) return data;
    }
    return nullptr;
  }

 private:
  std::shared_ptr<FontData> Load(const std::string& family, bool bold, bool italic) {
    std::lock_guard lock(mutex_);
    const auto key = std::make_tuple(family, bold, italic);
    auto it = cache_.find(key);
    if (it != cache_.end()) return it->second;
    QFont font(QString::fromStdString(family));
    font.setPixelSize(64);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferOutline));
    std::shared_ptr<FontData> data = FontData::Load(QRawFont::fromFont(font));
    cache_.emplace(key, data);
    return data;
  }

  std::mutex mutex_;
  std::map<std::tuple<std::string, bool, bool>, std::shared_ptr<FontData>> cache_;
};

QtTextFace::Glyph QtTextFace::Build(char32_t ch) {
  Glyph g;
  if (!IsValidCodePoint(ch)) return g;
  std::shared_ptr<FontData> data = primary_;
  unsigned glyph = data->Glyph(ch);
  if (glyph == 0) {
    if (std::shared_ptr<FontData> other = service_->Fallback(ch, style_.bold, style_.italic)) {
      data = std::move(other);
      glyph = data->Glyph(ch);
    } else if (IsControl(ch)) {
      return g;
    }
  }
  const double s = cell_ / (data->Ascent() + data->Descent());
  const double slant = (style_.italic && !data->IsItalic()) ? kSyntheticSlant : 0.0;
  QTransform toCell;
  if (vertical_ && glyph != 0 && IsWideCharacter(ch)) {
    // Upright in a column as wide as the cell is high: the em box centred across the
    // column, its top at the pen. The cell is then laid on its side (column x becomes
    // line y from the bottom of the cell, column y becomes line x).
    const FontData::VerticalForm form = data->Vertical(ch);
    glyph = form.glyph;
    g.advance = int(std::lround(form.advance * s));
    const double half = data->HorizontalAdvance(glyph) / 2;
    toCell = QTransform(0, -s, -s, -s * slant, data->EmTop() * s, cell_ / 2.0 + half * s);
  } else {
    g.advance = int(std::lround(data->HorizontalAdvance(glyph) * s));
    toCell = QTransform(s, 0, s * slant, -s, 0, ascent_);
  }
  g.path = toCell.map(data->Outline(glyph));
  g.path.setFillRule(Qt::WindingFill);
  if (style_.bold && !data->IsBold()) g.boldPen = std::max(1.0, data->UnitsPerEm() * s / 24);
  g.drawn = !g.path.isEmpty() || ((style_.underline || style_.strikeOut) && g.advance > 0);
  return g;
}

void QtTextFace::DrawChar(char32_t ch, int x, int y, const TextCanvas& canvas, std::uint32_t rgb) {
  if (canvas.pixels == nullptr || canvas.width < 1 || canvas.height < 1) return;
  const Glyph& g = Find(ch);
  if (!g.drawn) return;
  const bool grey = canvas.format == TextPixelFormat::Grey8;
  QImage image(canvas.pixels, canvas.width, canvas.height, canvas.stride,
               grey ? QImage::Format_Grayscale8 : QImage::Format_ARGB32);
  QColor colour(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
  if (grey) {
    const int level = qGray(colour.rgb());
    colour = QColor(level, level, level);
  }
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, style_.antiAlias);
  painter.translate(x, y);
  if (!g.path.isEmpty()) {
    painter.fillPath(g.path, colour);
    if (g.boldPen > 0) {
      painter.strokePath(g.path, QPen(colour, g.boldPen, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
  }
  if (g.advance > 0) {
    if (style_.underline) painter.fillRect(QRect(0, underline_.top, g.advance, underline_.height), colour);
    if (style_.strikeOut) painter.fillRect(QRect(0, strikeOut_.top, g.advance, strikeOut_.height), colour);
  }
}

}  // namespace

void InstallQtTextService() { InstallTextService(std::make_shared<QtTextService>()); }

}  // namespace plat
