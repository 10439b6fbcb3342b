// The text service over the fonts the set-up installs (IPA Gothic, WenQuanYi Micro Hei, DejaVu).

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/TextService.h"
#include "tests/platform/qt/QtTestApp.h"

namespace {

std::unique_ptr<plat::TextFace> Open(const std::wstring& name, int cell, plat::TextStyle style = {}) {
  TestApp();
  plat::TextFaceRequest request;
  request.name = name;
  request.cellHeight = cell;
  request.style = style;
  return plat::CurrentTextService()->OpenFace(request);
}

// A grey canvas, black, with one character drawn in white at (x, y).
struct Grey {
  int width, height;
  std::vector<std::uint8_t> pixels;
  Grey(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h), 0) {}
  plat::TextCanvas Canvas() {
    return {pixels.data(), width, height, width, plat::TextPixelFormat::Grey8};
  }
  std::uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
  // Bounds of the pixels of 128 and more: left, top, right, bottom (exclusive); empty when none.
  struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
  };
  Box Ink() const {
    Box b;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (At(x, y) >= 128) {
          b.left = std::min(b.left, x);
          b.top = std::min(b.top, y);
          b.right = std::max(b.right, x + 1);
          b.bottom = std::max(b.bottom, y + 1);
        }
    return b;
  }
  int Count(std::uint8_t value) const {
    int n = 0;
    for (std::uint8_t p : pixels) n += p == value;
    return n;
  }
};

TEST(QtTextService, TextHeightIsTheCellHeightAskedFor) {
  for (int cell = 6; cell <= 300; ++cell) {
    auto face = Open(L"IPAGothic", cell);
    ASSERT_NE(face, nullptr) << cell;
    const plat::TextFaceMetrics m = face->Metrics();
    ASSERT_EQ(m.height, cell);
    ASSERT_EQ(m.ascent + m.descent, cell);
    // IPA Gothic's extent is 1802 above and 401 below the baseline.
    ASSERT_EQ(m.ascent, int(std::lround(1802.0 * cell / 2203.0))) << cell;
  }
  EXPECT_EQ(Open(L"IPAGothic", 0), nullptr);
  EXPECT_EQ(Open(L"IPAGothic", -12), nullptr);
}

TEST(QtTextService, AdvancesAreDesignAdvancesRoundedToWholePixels) {
  struct Case {
    char32_t ch;
    double design;  // units of IPA Gothic's 2048-unit em
  };
  const Case cases[] = {{U'\u3042', 2048}, {U'A', 1024}, {U'\u6F22', 2048}};
  for (int cell : {10, 33, 83, 512}) {
    auto face = Open(L"IPAGothic", cell);
    ASSERT_NE(face, nullptr);
    for (const Case& c : cases) {
      EXPECT_EQ(face->Advance(c.ch), int(std::lround(c.design * cell / 2203.0)))
          << cell << " " << std::hex << uint32_t(c.ch);
    }
    // Nothing to draw, nothing to measure.
    EXPECT_EQ(face->Advance(char32_t(0xD83D)), 0);
    EXPECT_EQ(face->Advance(char32_t(0x110000)), 0);
    EXPECT_EQ(face->Advance(U'\u0001'), 0);
  }
}

TEST(QtTextService, NamesOfOtherDesktopsAndMissingFamiliesStillOpen) {
  auto substituted = Open(L"MS Gothic", 40);
  auto direct = Open(L"IPAGothic", 40);
  ASSERT_NE(substituted, nullptr);
  EXPECT_EQ(substituted->Advance(U'A'), direct->Advance(U'A'));
  auto missing = Open(L"No Such Family 1234", 40);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->Metrics().height, 40);
  EXPECT_GT(missing->Advance(U'A'), 0);
  auto unnamed = Open(L"", 40);
  ASSERT_NE(unnamed, nullptr);
  EXPECT_GT(unnamed->Advance(U'\u3042'), 0);
}

TEST(QtTextService, VerticalFaceStandsWideCharactersInTheirVerticalForms) {
  const int cell = 100;
  auto plain = Open(L"IPAGothic", cell);
  auto vertical = Open(L"@IPAGothic", cell);
  ASSERT_NE(vertical, nullptr);
  EXPECT_EQ(vertical->Metrics().height, cell);

  // The long vowel mark: a horizontal bar in the plain face; in the vertical face its vertical
  // alternate, a vertical bar, laid on its side in the line, so it stands upright once the
  // text turns a quarter clockwise.
  Grey horizontalBar(200, 120), laid(200, 120);
  plain->DrawChar(U'\u30FC', 10, 10, horizontalBar.Canvas(), 0xFFFFFF);
  vertical->DrawChar(U'\u30FC', 10, 10, laid.Canvas(), 0xFFFFFF);
  const Grey::Box h = horizontalBar.Ink();
  const Grey::Box v = laid.Ink();
  ASSERT_FALSE(h.Empty());
  ASSERT_FALSE(v.Empty());
  EXPECT_GT(h.Width(), 4 * h.Height());
  // In the line the alternate lies across: long along the line as the plain bar is, the
  // alternate's own length. Its thickness stays small either way.
  EXPECT_GT(v.Width(), 4 * v.Height());

  // The ideographic comma sits in the lower left of its cell in horizontal text and in the
  // upper right once stood upright: before the turn that is the upper left of the laid cell.
  Grey comma(200, 120);
  vertical->DrawChar(U'\u3001', 0, 0, comma.Canvas(), 0xFFFFFF);
  const Grey::Box c = comma.Ink();
  ASSERT_FALSE(c.Empty());
  const int advance = vertical->Advance(U'\u3001');
  EXPECT_LT(c.right, advance / 2);
  EXPECT_LT(c.bottom, cell / 2);

  // Vertical advance of IPA Gothic: one em.
  EXPECT_EQ(vertical->Advance(U'\u3042'), int(std::lround(2048.0 * cell / 2203.0)));
  // Characters that are not wide draw as in the plain face.
  Grey a1(200, 120), a2(200, 120);
  plain->DrawChar(U'A', 5, 5, a1.Canvas(), 0xFFFFFF);
  vertical->DrawChar(U'A', 5, 5, a2.Canvas(), 0xFFFFFF);
  EXPECT_EQ(a1.pixels, a2.pixels);
  EXPECT_EQ(plain->Advance(U'A'), vertical->Advance(U'A'));
}

// Commas and full stops stand in the upper right of their cell down a column: from the font's
// vertical alternates where it has them (the IPA faces), else moved there from their place
// across (WenQuanYi Micro Hei has none for them). Before the quarter turn that is the upper left
// of the laid cell; across they sit in its lower left.
TEST(QtTextService, VerticalFacePutsCommasAndStopsInTheUpperRight) {
  const int cell = 100;
  for (const wchar_t* family : {L"IPAGothic", L"IPAMincho", L"WenQuanYi Micro Hei"}) {
    auto plain = Open(family, cell);
    auto vertical = Open(std::wstring(L"@") + family, cell);
    ASSERT_NE(plain, nullptr) << family;
    ASSERT_NE(vertical, nullptr) << family;
    for (char32_t mark : {U'\u3001', U'\u3002', U'\uFF0C', U'\uFF0E'}) {
      Grey across(200, 120), laid(200, 120);
      plain->DrawChar(mark, 0, 0, across.Canvas(), 0xFFFFFF);
      vertical->DrawChar(mark, 0, 0, laid.Canvas(), 0xFFFFFF);
      const Grey::Box a = across.Ink();
      const Grey::Box v = laid.Ink();
      ASSERT_FALSE(a.Empty()) << family << " " << std::hex << uint32_t(mark);
      ASSERT_FALSE(v.Empty()) << family << " " << std::hex << uint32_t(mark);
      EXPECT_GT(a.top, cell / 2) << family << " " << std::hex << uint32_t(mark);
      const int advance = vertical->Advance(mark);
      EXPECT_LT(v.right, advance / 2) << family << " " << std::hex << uint32_t(mark);
      EXPECT_LT(v.bottom, cell / 2) << family << " " << std::hex << uint32_t(mark);
      EXPECT_GE(v.left, 0) << family << " " << std::hex << uint32_t(mark);
      EXPECT_GE(v.top, 0) << family << " " << std::hex << uint32_t(mark);
    }
  }
}

// Bars, wave dashes and brackets run along a column: from the font's vertical alternates where
// it has them, else the glyph across turned with the line (WenQuanYi Micro Hei has no alternates
// for them). Before the quarter turn they therefore lie in the laid cell as they do across: the
// long vowel mark and the dashes long along the line, near the middle across it; the brackets
// taller than wide, an opening one further along the line than its closing one (towards the text
// it opens).
TEST(QtTextService, VerticalFaceTurnsBarsAndBracketsAlongTheColumn) {
  const int cell = 100;
  for (const wchar_t* family : {L"IPAGothic", L"IPAMincho", L"WenQuanYi Micro Hei"}) {
    auto vertical = Open(std::wstring(L"@") + family, cell);
    ASSERT_NE(vertical, nullptr) << family;
    for (char32_t bar : {U'\u30FC', U'\u301C', U'\uFF5E'}) {
      Grey laid(200, 160);
      vertical->DrawChar(bar, 10, 10, laid.Canvas(), 0xFFFFFF);
      const Grey::Box v = laid.Ink();
      SCOPED_TRACE(testing::Message() << family << " " << std::hex << uint32_t(bar));
      ASSERT_FALSE(v.Empty());
      EXPECT_GT(v.Width(), 2 * v.Height());
      // Across the column (down the laid cell) the bar stays near the middle.
      EXPECT_LT(std::abs((v.top + v.bottom) / 2 - (10 + cell / 2)), cell / 5);
    }
    for (auto [open, close] : {std::pair{U'\u300C', U'\u300D'}, std::pair{U'\uFF08', U'\uFF09'},
                               std::pair{U'\u3010', U'\u3011'}}) {
      Grey o(200, 160), c(200, 160);
      vertical->DrawChar(open, 10, 10, o.Canvas(), 0xFFFFFF);
      vertical->DrawChar(close, 10, 10, c.Canvas(), 0xFFFFFF);
      const Grey::Box a = o.Ink(), b = c.Ink();
      SCOPED_TRACE(testing::Message() << family << " " << std::hex << uint32_t(open));
      ASSERT_FALSE(a.Empty());
      ASSERT_FALSE(b.Empty());
      EXPECT_GT(a.Height(), a.Width());
      EXPECT_GT(b.Height(), b.Width());
      EXPECT_GT(a.left + a.right, b.left + b.right);
      EXPECT_GT(vertical->Advance(open), cell / 2);
    }
  }
}

TEST(QtTextService, AntiAliasingDecidesBetweenGreyEdgesAndWholePixels) {
  plat::TextStyle smooth;
  smooth.antiAlias = true;
  auto aa = Open(L"IPAGothic", 48, smooth);
  auto hard = Open(L"IPAGothic", 48);
  Grey g1(64, 64), g2(64, 64);
  aa->DrawChar(U'\u3042', 4, 4, g1.Canvas(), 0xFFFFFF);
  hard->DrawChar(U'\u3042', 4, 4, g2.Canvas(), 0xFFFFFF);
  EXPECT_GT(int(g1.pixels.size()) - g1.Count(0) - g1.Count(255), 20) << "grey edge pixels";
  EXPECT_EQ(int(g2.pixels.size()) - g2.Count(0) - g2.Count(255), 0);
  EXPECT_GT(g2.Count(255), 100);
}

// Whole pixels light where a pixel's centre is inside the outline, so strokes thinner than a
// pixel could fall between the centres: an 11 pixel "T" came out empty. Every printable
// character keeps its ink, spread over most of what the smooth glyph covers, and no pixel
// lands outside the smooth glyph.
TEST(QtTextService, SmallWholePixelTextKeepsEveryStroke) {
  plat::TextStyle smooth;
  smooth.antiAlias = true;
  for (const wchar_t* name : {L"IPAGothic", L"MS UI Gothic", L"DejaVu Sans"}) {
    for (int cell = 9; cell <= 16; ++cell) {
      auto hard = Open(name, cell);
      auto soft = Open(name, cell, smooth);
      ASSERT_TRUE(hard && soft);
      for (char32_t ch = U'!'; ch <= U'~'; ++ch) {
        Grey g(40, 40), s(40, 40);
        hard->DrawChar(ch, 8, 8, g.Canvas(), 0xFFFFFF);
        soft->DrawChar(ch, 8, 8, s.Canvas(), 0xFFFFFF);
        const Grey::Box ink = g.Ink();
        // The smooth glyph where it covers a quarter of a pixel and more.
        Grey::Box reach;
        for (int y = 0; y < s.height; ++y) {
          for (int x = 0; x < s.width; ++x) {
            if (g.At(x, y) != 0) {
              EXPECT_NE(s.At(x, y), 0) << "stray pixel in " << char(ch);
            }
            if (s.At(x, y) < 64) continue;
            reach.left = std::min(reach.left, x);
            reach.top = std::min(reach.top, y);
            reach.right = std::max(reach.right, x + 1);
            reach.bottom = std::max(reach.bottom, y + 1);
          }
        }
        SCOPED_TRACE(testing::Message() << name << " " << cell << " px '" << char(ch) << "'");
        if (ink.Empty()) {
          ADD_FAILURE() << "no ink";
          continue;
        }
        EXPECT_GE(2 * ink.Width() + 2, reach.Width());
        EXPECT_GE(2 * ink.Height() + 2, reach.Height());
      }
    }
  }
}

TEST(QtTextService, ColourCompositesOverTheCanvasAndClipsToIt) {
  auto face = Open(L"IPAGothic", 30);
  // Opaque white BGRA canvas; red text.
  const int w = 40, h = 40;
  std::vector<std::uint8_t> bgra(size_t(w) * h * 4, 255);
  plat::TextCanvas canvas{bgra.data(), w, h, w * 4, plat::TextPixelFormat::Bgra32};
  face->DrawChar(U'\u25A0', 2, 2, canvas, 0xFF0000);  // black square: solid ink
  bool red = false;
  for (size_t i = 0; i < bgra.size(); i += 4) {
    EXPECT_EQ(bgra[i + 3], 255) << "alpha stays opaque";
    if (bgra[i] == 0 && bgra[i + 1] == 0 && bgra[i + 2] == 255) red = true;
  }
  EXPECT_TRUE(red);
  // Far outside the canvas: nothing happens, nothing breaks.
  std::vector<std::uint8_t> before = bgra;
  face->DrawChar(U'\u25A0', -1000, 5000, canvas, 0x000000);
  EXPECT_EQ(bgra, before);
  face->DrawChar(U'\u25A0', 0, 0, plat::TextCanvas{}, 0x000000);
}

TEST(QtTextService, OnTransparentPixelsCoverageBecomesAlphaAndPositionsShiftExactly) {
  plat::TextStyle smooth;
  smooth.antiAlias = true;
  const int w = 90, h = 70;
  std::vector<std::uint8_t> a(size_t(w) * h * 4, 0), b(size_t(w) * h * 4, 0);
  plat::TextCanvas ca{a.data(), w, h, w * 4, plat::TextPixelFormat::Bgra32};
  plat::TextCanvas cb{b.data(), w, h, w * 4, plat::TextPixelFormat::Bgra32};
  Open(L"IPAGothic", 40, smooth)->DrawChar(U'\u6F22', 3, 5, ca, 0x123456);
  // Another face of the same font, size and style draws the same pixels 17 right, 4 down.
  Open(L"IPAGothic", 40, smooth)->DrawChar(U'\u6F22', 20, 9, cb, 0x123456);
  int partial = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const std::uint8_t* p = &a[(size_t(y) * w + x) * 4];
      if (p[3] != 0) {
        EXPECT_EQ(p[0], 0x56);
        EXPECT_EQ(p[1], 0x34);
        EXPECT_EQ(p[2], 0x12);
        partial += p[3] < 255;
      }
      if (x + 17 < w && y + 4 < h) {
        ASSERT_EQ(0, std::memcmp(p, &b[(size_t(y + 4) * w + x + 17) * 4], 4)) << x << "," << y;
      }
    }
  }
  EXPECT_GT(partial, 20);
}

TEST(QtTextService, SyntheticBoldAndItalicAndDecorations) {
  plat::TextStyle bold;
  bold.bold = true;
  plat::TextStyle italic;
  italic.italic = true;
  plat::TextStyle decorated;
  decorated.underline = true;
  decorated.strikeOut = true;
  auto plain = Open(L"IPAGothic", 60);
  auto thick = Open(L"IPAGothic", 60, bold);
  auto slanted = Open(L"IPAGothic", 60, italic);
  auto lined = Open(L"IPAGothic", 60, decorated);
  Grey p(100, 80), b(100, 80), i(100, 80), l(100, 80);
  plain->DrawChar(U'l', 20, 5, p.Canvas(), 0xFFFFFF);
  thick->DrawChar(U'l', 20, 5, b.Canvas(), 0xFFFFFF);
  slanted->DrawChar(U'l', 20, 5, i.Canvas(), 0xFFFFFF);
  lined->DrawChar(U'l', 20, 5, l.Canvas(), 0xFFFFFF);
  EXPECT_GT(b.Count(255), p.Count(255) * 5 / 4) << "IPA Gothic has no bold: it is thickened";
  // and no italic: it is slanted, the top of the stem well right of the upright one's.
  auto leftOfTopRow = [](const Grey& g) {
    const int top = g.Ink().top;
    for (int x = 0; x < g.width; ++x)
      if (g.At(x, top) >= 128) return x;
    return -1;
  };
  EXPECT_GT(leftOfTopRow(i), leftOfTopRow(p) + 5);
  EXPECT_EQ(i.Ink().top, p.Ink().top);
  const int advance = lined->Advance(U'l');
  EXPECT_EQ(l.Ink().left, std::min(20, p.Ink().left));
  EXPECT_EQ(l.Ink().Width(), std::max(advance, p.Ink().right - 20)) << "lines span the advance";
  // The same advances whatever the style.
  EXPECT_EQ(thick->Advance(U'l'), plain->Advance(U'l'));
  EXPECT_EQ(slanted->Advance(U'l'), plain->Advance(U'l'));
}

// The lists' bold, for faces without a bold of their own: the glyph struck again a little to
// the right. It covers all the plain glyph does, clearly more ink, and not one row more or
// less, so the gaps between horizontal strokes stay open; it is lighter than the bold of
// documents, which widens every stroke all round and fills those gaps at these sizes.
TEST(QtTextService, OffsetBoldThickensSidewaysOnly) {
  plat::TextStyle plain;
  plain.antiAlias = true;
  plat::TextStyle offset = plain;
  offset.bold = true;
  offset.offsetBold = true;
  plat::TextStyle widened = plain;
  widened.bold = true;
  const auto rowsInked = [](const Grey& g) {
    std::vector<bool> rows;
    for (int y = 0; y < g.height; ++y) {
      bool ink = false;
      for (int x = 0; x < g.width; ++x) ink = ink || g.At(x, y) != 0;
      rows.push_back(ink);
    }
    return rows;
  };
  const auto sum = [](const Grey& g) {
    long s = 0;
    for (std::uint8_t p : g.pixels) s += p;
    return s;
  };
  for (int cell : {12, 13, 40}) {
    for (char32_t ch : {U'\u56FE', U'\u94C5', U'\u9244', U'e'}) {
      SCOPED_TRACE(testing::Message() << cell << " px, U+" << std::hex << unsigned(ch));
      Grey p(60, 60), o(60, 60), w(60, 60);
      Open(L"MS UI Gothic", cell, plain)->DrawChar(ch, 8, 8, p.Canvas(), 0xFFFFFF);
      Open(L"MS UI Gothic", cell, offset)->DrawChar(ch, 8, 8, o.Canvas(), 0xFFFFFF);
      Open(L"MS UI Gothic", cell, widened)->DrawChar(ch, 8, 8, w.Canvas(), 0xFFFFFF);
      for (size_t i = 0; i < p.pixels.size(); ++i) ASSERT_GE(o.pixels[i], p.pixels[i]) << i;
      EXPECT_GT(sum(o), sum(p) * 5 / 4);
      EXPECT_EQ(rowsInked(o), rowsInked(p));
      EXPECT_LT(sum(o), sum(w)) << "lighter than the widened bold";
    }
  }
}

TEST(QtTextService, CharactersAFaceLacksComeFromAFallbackFamily) {
  auto latin = Open(L"DejaVu Sans", 40);
  ASSERT_NE(latin, nullptr);
  Grey g(80, 60);
  latin->DrawChar(U'\u3042', 0, 0, g.Canvas(), 0xFFFFFF);
  EXPECT_FALSE(g.Ink().Empty());
  EXPECT_GT(latin->Advance(U'\u3042'), 30);
  // Invalid code points draw nothing at all.
  Grey none(80, 60);
  latin->DrawChar(char32_t(0xDC00), 0, 0, none.Canvas(), 0xFFFFFF);
  EXPECT_TRUE(none.Ink().Empty());
}

// No installed face has this private-use character: every face draws its missing-glyph box
// for it.
constexpr char32_t kNowhere = U'\U0010FFFD';

// Whether `ch` drawn by `face` at (x, y) is the face's missing-glyph box.
bool DrawsTheBox(plat::TextFace& face, char32_t ch, int x, int y, int w, int h) {
  Grey box(w, h), drawn(w, h);
  face.DrawChar(kNowhere, x, y, box.Canvas(), 0xFFFFFF);
  face.DrawChar(ch, x, y, drawn.Canvas(), 0xFFFFFF);
  return drawn.pixels == box.pixels;
}

// A layer named in simplified Chinese among kana and digits in the program's own labels
// (MS UI Gothic, the Japanese proportional Gothic, which has no simplified-only hanzi): what the
// face has keeps its own glyph; 图 and 层 come from the Chinese face, sitting on the label's
// baseline, and are measured as they are drawn.
TEST(QtTextService, SimplifiedChineseAmongKanaComesFromTheChineseFaceOnTheSameBaseline) {
  plat::TextStyle smooth;
  smooth.antiAlias = true;
  plat::TextStyle bold;
  bold.bold = true;
  for (int cell : {13, 40}) {
    for (const plat::TextStyle& style : {plat::TextStyle{}, smooth, bold}) {
      SCOPED_TRACE(testing::Message() << cell << " px, aa " << style.antiAlias << ", bold " << style.bold);
      auto label = Open(L"MS UI Gothic", cell, style);
      auto japanese = Open(L"IPAPGothic", cell, style);
      auto chinese = Open(L"WenQuanYi Micro Hei", cell, style);
      ASSERT_TRUE(label && japanese && chinese);
      const int drop = label->Metrics().ascent - chinese->Metrics().ascent;
      for (char32_t ch : {U'\u3042', U'\u30EC', U'A', U'1', U'\u56FE', U'\u5C42'}) {
        SCOPED_TRACE(testing::Message() << std::hex << uint32_t(ch));
        const bool simplified = ch == U'\u56FE' || ch == U'\u5C42';
        plat::TextFace& source = simplified ? *chinese : *japanese;
        Grey drawn(3 * cell, 2 * cell), expected(3 * cell, 2 * cell);
        label->DrawChar(ch, cell / 2, cell / 4, drawn.Canvas(), 0xFFFFFF);
        source.DrawChar(ch, cell / 2, cell / 4 + (simplified ? drop : 0), expected.Canvas(), 0xFFFFFF);
        EXPECT_FALSE(drawn.Ink().Empty());
        EXPECT_EQ(drawn.pixels, expected.pixels);
        EXPECT_EQ(label->Advance(ch), source.Advance(ch));
        EXPECT_FALSE(DrawsTheBox(*label, ch, cell / 2, cell / 4, 3 * cell, 2 * cell));
      }
    }
  }
}

// Characters that none of the program's fallback families has (the arrow U+2900 is only in
// DejaVu Serif, the APL symbol U+2336 only in DejaVu Sans Mono of the fonts the set-up installs)
// come from whatever installed face has them, in every face, style and direction, and are
// measured as drawn; only a character no installed face has is drawn as the face's box.
TEST(QtTextService, CharactersNoFallbackFamilyHasComeFromAnyInstalledFaceThatHasThem) {
  plat::TextStyle smooth;
  smooth.antiAlias = true;
  plat::TextStyle boldItalic;
  boldItalic.bold = true;
  boldItalic.italic = true;
  struct Case {
    const wchar_t* name;
    plat::TextStyle style;
  };
  const Case cases[] = {{L"MS UI Gothic", {}},   {L"MS UI Gothic", smooth}, {L"Tahoma", boldItalic},
                        {L"@MS UI Gothic", {}}, {L"SimSun", smooth},       {L"IPAMincho", {}}};
  const int cell = 30;
  for (const Case& c : cases) {
    auto face = Open(c.name, cell, c.style);
    ASSERT_NE(face, nullptr) << c.name;
    for (char32_t ch : {U'\u2900', U'\u2336'}) {
      SCOPED_TRACE(testing::Message() << c.name << " " << std::hex << uint32_t(ch));
      EXPECT_FALSE(DrawsTheBox(*face, ch, 20, 10, 100, 60));
      Grey g(100, 60);
      face->DrawChar(ch, 20, 10, g.Canvas(), 0xFFFFFF);
      const Grey::Box ink = g.Ink();
      ASSERT_FALSE(ink.Empty());
      const int advance = face->Advance(ch);
      EXPECT_GT(advance, cell / 5);
      // The ink stays within the advance the character is measured with (italics lean a little
      // past it).
      EXPECT_GE(ink.left, 20 - 2);
      EXPECT_LE(ink.right, 20 + advance + (c.style.italic ? cell / 4 : 2));
    }
    EXPECT_TRUE(DrawsTheBox(*face, kNowhere, 20, 10, 100, 60));
    Grey nothing(100, 60);
    face->DrawChar(kNowhere, 20, 10, nothing.Canvas(), 0xFFFFFF);
    EXPECT_FALSE(nothing.Ink().Empty()) << c.name << ": the box itself is drawn";
    // Control characters stay invisible and take no room.
    EXPECT_EQ(face->Advance(U'\u0001'), 0) << c.name;
  }
}

// Down a column a character from the Chinese face stands in that face's own vertical form:
// exactly as the vertical Chinese face draws it, with its vertical advance.
TEST(QtTextService, VerticalFaceStandsFallbackCharactersInTheFallbackFacesVerticalForm) {
  const int cell = 60;
  auto vertical = Open(L"@MS UI Gothic", cell);
  auto chinese = Open(L"@WenQuanYi Micro Hei", cell);
  ASSERT_TRUE(vertical && chinese);
  for (char32_t ch : {U'\u56FE', U'\u5C42'}) {
    Grey drawn(160, 120), expected(160, 120);
    vertical->DrawChar(ch, 20, 20, drawn.Canvas(), 0xFFFFFF);
    chinese->DrawChar(ch, 20, 20, expected.Canvas(), 0xFFFFFF);
    EXPECT_FALSE(drawn.Ink().Empty());
    EXPECT_EQ(drawn.pixels, expected.pixels) << std::hex << uint32_t(ch);
    EXPECT_EQ(vertical->Advance(ch), chinese->Advance(ch));
  }
}

TEST(QtTextService, FamiliesAreListedWithTheirJapaneseFlag) {
  TestApp();
  const std::vector<plat::FontFamilyInfo> families = plat::CurrentTextService()->Families();
  auto find = [&](const std::wstring& name) -> const plat::FontFamilyInfo* {
    for (const auto& f : families)
      if (f.name == name) return &f;
    return nullptr;
  };
  const plat::FontFamilyInfo* ipa = find(L"IPAGothic");
  const plat::FontFamilyInfo* dejavu = find(L"DejaVu Sans");
  ASSERT_NE(ipa, nullptr);
  ASSERT_NE(dejavu, nullptr);
  EXPECT_TRUE(ipa->japanese);
  EXPECT_TRUE(ipa->scalable);
  EXPECT_FALSE(dejavu->japanese);
}

}  // namespace
