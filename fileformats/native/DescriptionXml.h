#pragma once
// Parsing a document description. TinyXML parses nested elements recursively, so a file of a few
// hundred kilobytes of nested tags would exhaust the stack; such text is refused before it reaches
// the parser. Descriptions nest a handful of levels.

#include <string>

class TiXmlDocument;

namespace reru {

constexpr int kMaxDescriptionDepth = 256;

// True when no element of the text lies deeper than `limit` levels; comments, declarations and
// character data are passed over.
bool XmlNestingWithin(const std::string& text, int limit);
// Parses the text as UTF-8; false when it nests too deeply or does not parse.
bool ParseDescription(TiXmlDocument& doc, const std::string& text);

}  // namespace reru
