/*
 * Maps a text balloon to the attributes and child elements of one XML element and back. Writer and
 * reader must agree on the attribute names and value texts, so a change to one needs the same
 * change in the other. The reader works on a balloon the caller supplies, and what it does not set
 * keeps its earlier state.
 */
#include "fileformats/native/TextXml.h"

#include <tinyxml.h>

#include "fileformats/native/TvrValues.h"
#include "foundation/NumberText.h"
#include "objects/text/FontList.h"
#include "objects/text/TextBalloon.h"

namespace reru {
namespace {

const char* AlignName(int align) {
  switch (align) {
    case CTextBalloon::kAlignCenter:
      return "center";
    case CTextBalloon::kAlignEnd:
      return "bottom";
    default:
      return "top";
  }
}

}  // namespace

void WriteTextXml(TiXmlElement* element, const CTextBalloon& balloon) {
  element->SetAttribute("type", "text");
  SetTextAttr(element, "font", balloon.GetFontName());
  element->SetAttribute("unit", balloon.GetUnit() == CTextBalloon::kUnitPixel ? "pixel" : "pt");
  SetRealAttr(element, "cs", balloon.GetCharSize());
  SetRealAttr(element, "lm", balloon.GetLineMargin());
  SetRealAttr(element, "cm", balloon.GetCharMargin());
  SetBoolAttr(element, "column", balloon.GetColumn());
  SetBoolAttr(element, "bold", balloon.GetBold());
  SetBoolAttr(element, "italic", balloon.GetItalic());
  SetBoolAttr(element, "strike", balloon.GetStrikeOut());
  SetBoolAttr(element, "under", balloon.GetUnderline());
  element->SetAttribute("align", AlignName(balloon.GetAlign()));
  // Without an edge both attributes are left out, so the edge colour of such a balloon is not
  // stored.
  if (balloon.GetEdgePixel() != 0) {
    SetIntAttr(element, "edgePixel", balloon.GetEdgePixel());
    // The alpha byte is dropped here and read back as opaque: 0x80112233 is stored as the six
    // digits 112233 and returns as 0xFF112233.
    element->SetAttribute("edgeColor", UIntToHex(balloon.GetEdgeColor() & 0xFFFFFFu, 6).c_str());
  }
  SetRealAttr(element, "rotRad", balloon.GetRotation());
  for (const std::wstring& line : balloon.GetLines()) {
    TiXmlElement child("Line");
    SetTextAttr(&child, "text", line);
    // TinyXML inserts a copy of the child, so the local element may go out of scope after each
    // line.
    element->InsertEndChild(child);
  }
}

void ReadTextXml(const TiXmlElement* element, CTextBalloon& balloon, const CFontList* fonts) {
  const std::wstring face = ReadTextAttr(element, "font");
  balloon.SetFont(face, fonts != nullptr ? fonts->GetCharSet(face) : 0);

  const std::string unit = ReadAttr(element, "unit");
  if (unit == "pt") balloon.SetUnit(CTextBalloon::kUnitPoint);
  if (unit == "pixel") balloon.SetUnit(CTextBalloon::kUnitPixel);

  balloon.SetCharSize(ReadRealAttr(element, "cs", 0.0));
  balloon.SetCharMargin(ReadRealAttr(element, "cm", 0.0));
  balloon.SetLineMargin(ReadRealAttr(element, "lm", 0.0));

  // The flags are assigned either way, so one that was on in the balloon is turned off by any text
  // other than "true".
  balloon.SetColumn(ReadAttr(element, "column") == "true");
  balloon.SetBold(ReadAttr(element, "bold") == "true");
  balloon.SetItalic(ReadAttr(element, "italic") == "true");
  balloon.SetStrikeOut(ReadAttr(element, "strike") == "true");
  balloon.SetUnderline(ReadAttr(element, "under") == "true");

  const std::string align = ReadAttr(element, "align");
  if (align == "center") balloon.SetAlign(CTextBalloon::kAlignCenter);
  // The writer only produces "bottom" for this alignment; "right" is accepted as a second spelling
  // when reading.
  if (align == "bottom" || align == "right") balloon.SetAlign(CTextBalloon::kAlignEnd);

  if (const auto colour = ParseHex(ReadAttr(element, "edgeColor"))) {
    balloon.SetEdgeColor(*colour | 0xFF000000u);
  }
  if (const auto pixels = ParseInt(ReadAttr(element, "edgePixel"))) balloon.SetEdgePixel(*pixels);
  if (const auto radians = ParseReal(ReadAttr(element, "rotRad"))) balloon.SetRotation(*radians);

  // Lines are added after those the balloon already holds, so reading into a balloon that has
  // text, or reading twice, accumulates lines.
  for (const TiXmlElement* line = element != nullptr ? element->FirstChildElement("Line") : nullptr;
       line != nullptr; line = line->NextSiblingElement("Line")) {
    balloon.AddLine(ReadTextAttr(line, "text"));
  }
}

}  // namespace reru
