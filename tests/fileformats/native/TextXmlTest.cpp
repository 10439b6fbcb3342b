/*
 * Checks how a text balloon is turned into attributes and Line children of an XML element, and how
 * it is read back. WriteTextXml and ReadTextXml work on an element that the caller owns and that
 * may carry other attributes. Styled supplies a balloon with distinctive settings for the writing
 * and round-trip tests; the others build small elements by hand to show defaults, unknown texts
 * and appended lines. Colour and anti-aliasing are not part of this XML, so a full comparison has
 * to restore them first.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "fileformats/native/TextXml.h"
#include "objects/text/FontList.h"
#include "objects/text/TextBalloon.h"

namespace {

using namespace reru;

// TinyXML keeps attributes in the order they were added, so this list shows the order of writing.
std::vector<std::string> AttributeNames(const TiXmlElement& e) {
  std::vector<std::string> names;
  for (const TiXmlAttribute* a = e.FirstAttribute(); a != nullptr; a = a->Next()) names.push_back(a->Name());
  return names;
}

CTextBalloon Styled() {
  CTextBalloon b;
  // The character set, 128, is not among the written attributes; on reading it has to come from a
  // font list.
  b.SetFont(L"IPAGothic", 128);
  b.SetUnit(CTextBalloon::kUnitPixel);
  b.SetCharSize(24.5);
  b.SetLineMargin(1.25);
  b.SetCharMargin(-0.5);
  b.SetColumn(true);
  b.SetBold(true);
  b.SetUnderline(true);
  b.SetAlign(CTextBalloon::kAlignCenter);
  b.SetEdgePixel(3);
  b.SetEdgeColor(0xFF12AB34u);
  b.SetRotation(0.785398);
  // The lines cover characters that XML must escape, an empty line that must not be dropped, and
  // text outside ASCII.
  b.AddLine(L"a < b & c > \"d\"");
  b.AddLine(L"");
  b.AddLine(L"日本語");
  return b;
}

TEST(TextXml, WritesItsAttributesInOrderAndTheLinesAsChildren) {
  TiXmlElement e("S");
  // Setting an attribute that already exists changes its value and keeps its position, so type
  // stays first in the list below and the rest follow it.
  e.SetAttribute("type", "image");  // replaced in place
  WriteTextXml(&e, Styled());
  const std::vector<std::string> expected = {"type", "font",   "unit", "cs",    "lm",     "cm",
                                             "column", "bold", "italic", "strike", "under",
                                             "align", "edgePixel", "edgeColor", "rotRad"};
  EXPECT_EQ(AttributeNames(e), expected);
  EXPECT_STREQ(e.Attribute("type"), "text");
  EXPECT_STREQ(e.Attribute("unit"), "pixel");
  EXPECT_STREQ(e.Attribute("cs"), "24.5");
  EXPECT_STREQ(e.Attribute("cm"), "-0.5");
  EXPECT_STREQ(e.Attribute("align"), "center");
  EXPECT_STREQ(e.Attribute("edgePixel"), "3");
  // The colour is written as six hex digits without its top byte: 0xFF12AB34 becomes 12AB34.
  EXPECT_STREQ(e.Attribute("edgeColor"), "12AB34");
  EXPECT_STREQ(e.Attribute("rotRad"), "0.785398");
  int lines = 0;
  for (const TiXmlElement* l = e.FirstChildElement(); l != nullptr; l = l->NextSiblingElement(), ++lines) {
    EXPECT_EQ(l->ValueStr(), "Line");
  }
  EXPECT_EQ(lines, 3);
}

TEST(TextXml, ABalloonComesBackThroughPrintedXml) {
  TiXmlElement e("Layer");
  const CTextBalloon original = Styled();
  WriteTextXml(&e, original);
  TiXmlPrinter printer;
  e.Accept(&printer);
  TiXmlDocument doc;
  // Going through printed text, rather than reading the same element again, also tests escaping
  // and the UTF-8 encoding.
  doc.Parse(printer.CStr(), nullptr, TIXML_ENCODING_UTF8);
  ASSERT_FALSE(doc.Error()) << printer.CStr();

  CFontList fonts;
  // The entry under the font's name gives the character set 128 back; without it the comparison at
  // the end would fail.
  fonts.Add(L"IPAGothic", TFontRecord{L"IPAGothic", L"IPAGothic", 128});
  CTextBalloon back;
  ReadTextXml(doc.RootElement(), back, &fonts);
  // The text colour and anti-aliasing travel in their owner's attributes, not here.
  back.SetAntiAlias(original.GetAntiAlias());
  back.SetColor(original.GetColor());
  EXPECT_EQ(back, original);
}

TEST(TextXml, NoEdgeWritesNeitherEdgeAttributeAndReadsBackWhite) {
  CTextBalloon b;
  b.AddLine(L"x");
  TiXmlElement e("Layer");
  WriteTextXml(&e, b);
  // Both edge attributes depend on the edge width: a balloon without an edge writes neither.
  EXPECT_EQ(e.Attribute("edgePixel"), nullptr);
  EXPECT_EQ(e.Attribute("edgeColor"), nullptr);
  EXPECT_STREQ(e.Attribute("unit"), "pt");
  CTextBalloon back;
  ReadTextXml(&e, back, nullptr);
  EXPECT_EQ(back.GetEdgePixel(), 0);
  EXPECT_EQ(back.GetEdgeColor(), 0xFFFFFFFFu);

  // A balloon without lines must not produce a Line child, as that would read back as one empty
  // line.
  CTextBalloon empty;
  TiXmlElement none("Layer");
  WriteTextXml(&none, empty);
  EXPECT_EQ(none.FirstChildElement("Line"), nullptr);
  CTextBalloon emptyBack;
  ReadTextXml(&none, emptyBack, nullptr);
  EXPECT_EQ(emptyBack.GetLineCount(), 0);
}

TEST(TextXml, ReadingFollowsTheExactTextsAndKeepsValuesForUnknownOnes) {
  struct Case {
    const char* attribute;
    const char* text;
    void (*check)(const CTextBalloon&);
  };
  // Matching is by exact case: "Center" keeps the preset alignment and "TRUE" does not switch bold
  // on. The fields differ on text they cannot use: unit and edgePixel keep their preset, while cs
  // becomes 0. A colour gets a top byte of FF, so 00ff00 reads as 0xFF00FF00. A font name read
  // without a font list replaces the preset character set 128 with 0.
  const Case cases[] = {
      {"align", "right", [](const CTextBalloon& b) { EXPECT_EQ(b.GetAlign(), 2); }},
      {"align", "bottom", [](const CTextBalloon& b) { EXPECT_EQ(b.GetAlign(), 2); }},
      {"align", "top", [](const CTextBalloon& b) { EXPECT_EQ(b.GetAlign(), 1); }},
      {"align", "Center", [](const CTextBalloon& b) { EXPECT_EQ(b.GetAlign(), 1); }},
      {"bold", "TRUE", [](const CTextBalloon& b) { EXPECT_FALSE(b.GetBold()); }},
      {"bold", "true", [](const CTextBalloon& b) { EXPECT_TRUE(b.GetBold()); }},
      {"unit", "px", [](const CTextBalloon& b) { EXPECT_EQ(b.GetUnit(), 1); }},
      {"unit", "pt", [](const CTextBalloon& b) { EXPECT_EQ(b.GetUnit(), 0); }},
      {"cs", "large", [](const CTextBalloon& b) { EXPECT_EQ(b.GetCharSize(), 0.0); }},
      {"edgePixel", "wide", [](const CTextBalloon& b) { EXPECT_EQ(b.GetEdgePixel(), 5); }},
      {"edgeColor", "00ff00", [](const CTextBalloon& b) { EXPECT_EQ(b.GetEdgeColor(), 0xFF00FF00u); }},
      {"rotRad", "", [](const CTextBalloon& b) { EXPECT_EQ(b.GetRotation(), 0.5); }},
      {"font", "Nowhere Sans", [](const CTextBalloon& b) { EXPECT_EQ(b.GetCharSet(), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.attribute) + "=" + c.text);
    // Each case starts from a new balloon with values preset away from the ones tested, so a kept
    // value can be told from one that was read.
    CTextBalloon b;
    b.SetAlign(CTextBalloon::kAlignCenter);  // what an unknown text keeps
    b.SetUnit(CTextBalloon::kUnitPixel);
    b.SetEdgePixel(5);
    b.SetRotation(0.5);
    b.SetFont(L"old", 128);
    TiXmlElement e("Layer");
    e.SetAttribute(c.attribute, c.text);
    ReadTextXml(&e, b, nullptr);
    c.check(b);
  }
}

TEST(TextXml, LinesAreAppendedToThoseTheBalloonHas) {
  TiXmlElement e("S");
  TiXmlElement line("Line");
  line.SetAttribute("text", "second");
  e.InsertEndChild(line);
  e.InsertEndChild(TiXmlElement("Line"));  // no text: an empty line
  CTextBalloon b;
  b.AddLine(L"first");
  // Reading does not clear the balloon first, so a caller that wants just the lines of the element
  // must pass a balloon without lines.
  ReadTextXml(&e, b, nullptr);
  EXPECT_EQ(b.GetLines(), (std::vector<std::wstring>{L"first", L"second", L""}));
}

}  // namespace
