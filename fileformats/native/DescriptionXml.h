#pragma once
// Parsing a document description through the shared XML parser (foundation/XmlParse.h), which
// bounds the nesting: TinyXML parses nested elements recursively, so a file of a few hundred
// kilobytes of nested tags would exhaust the stack. Descriptions nest a handful of levels.

#include <string>

class TiXmlDocument;

namespace reru {

constexpr int kMaxDescriptionDepth = 256;

// Parses the text as UTF-8; false when it nests too deeply or does not parse.
bool ParseDescription(TiXmlDocument& doc, const std::string& text);

}  // namespace reru
