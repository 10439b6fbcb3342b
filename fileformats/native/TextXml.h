#pragma once
// A text balloon as attributes and "Line" children of a description element: the text layer's
// "Layer" element and a text object's "S" element share it. The text colour and anti-aliasing
// are not part of it; each owner stores them in its own attributes.

class TiXmlElement;

namespace reru {

class CFontList;
class CTextBalloon;

// Sets "type" "text", "font", "unit", "cs", "lm", "cm", "column", "bold", "italic", "strike",
// "under", "align", "edgePixel" and "edgeColor" (only with an edge), "rotRad" (an attribute
// already there is replaced in place), then appends one "Line" per text line.
void WriteTextXml(TiXmlElement* element, const CTextBalloon& balloon);
// Reads those attributes into the balloon and appends one line per "Line" child. The font list
// (may be null) gives the character set of the face; a face it does not list gets 0. Flags are
// on only for the exact text "true"; an unknown "unit" or "align" keeps the balloon's value; a
// value that is not a number takes the attribute's default ("cs", "cm", "lm" 0.0; "edgePixel",
// "edgeColor", "rotRad" keep the balloon's).
void ReadTextXml(const TiXmlElement* element, CTextBalloon& balloon, const CFontList* fonts);

}  // namespace reru
