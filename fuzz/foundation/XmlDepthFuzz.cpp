// The nesting bound in front of the XML parser, against the parser itself: the bounded parse is
// never deeper than its bound; text nested deeper is always cut, exactly where the first element
// below the bound starts; and text that is not gives the very document, errors included, that
// the parser gives on its own. The first byte picks the encoding, the bound (1 to 8) and whether
// blanks are condensed; the rest is the text.

#include <algorithm>
#include <cstddef>
#include <string>

#include <tinyxml.h>

#include "foundation/TextConvert.h"
#include "foundation/XmlParse.h"
#include "fuzz/FuzzTarget.h"

namespace {

// Deepest element nesting in the document, walked without recursion.
std::size_t ElementDepth(const TiXmlDocument& doc) {
  std::size_t deepest = 0;
  std::size_t depth = 1;
  const TiXmlNode* node = doc.FirstChild();
  while (node != nullptr) {
    if (node->ToElement() != nullptr) deepest = std::max(deepest, depth);
    if (node->FirstChild() != nullptr) {
      node = node->FirstChild();
      ++depth;
      continue;
    }
    while (node != nullptr && node->NextSibling() == nullptr) {
      node = node->Parent();
      --depth;
      if (node == &doc) node = nullptr;
    }
    if (node != nullptr) node = node->NextSibling();
  }
  return deepest;
}

std::string Printed(const TiXmlDocument& doc) {
  TiXmlPrinter printer;
  doc.Accept(&printer);
  return printer.Str();
}

}  // namespace

TV_FUZZ_TARGET(XmlDepth) {
  if (size == 0) return;
  const TiXmlEncoding encoding = (data[0] & 1) != 0 ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_UNKNOWN;
  const std::size_t maxDepth = 1 + ((data[0] >> 1) & 7);
  const bool condense = (data[0] & 16) == 0;
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
  TiXmlBase::SetCondenseWhiteSpace(condense);

  TiXmlDocument bounded;
  const bool whole = reru::ParseXmlText(bounded, text, encoding, maxDepth);
  const std::size_t boundedDepth = ElementDepth(bounded);
  TV_FUZZ_CHECK(boundedDepth <= maxDepth);
  // Cut where an element would have opened below maxDepth open ones: those are all there.
  if (!whole) TV_FUZZ_CHECK(boundedDepth == maxDepth && bounded.Error());

  // The parser on its own recurses once per level; a few thousand levels are safe.
  std::string valid = reru::WideToUtf8(reru::Utf8ToWide(text));
  valid.resize(std::min(valid.size(), valid.find('\0')));
  if (std::count(valid.begin(), valid.end(), '<') <= 4096) {
    TiXmlDocument full;
    full.Parse(valid.c_str(), nullptr, encoding);
    const std::size_t fullDepth = ElementDepth(full);
    if (fullDepth > maxDepth) {
      TV_FUZZ_CHECK(!whole);
    } else {
      TV_FUZZ_CHECK(Printed(bounded) == Printed(full));
      TV_FUZZ_CHECK(bounded.Error() == full.Error() && bounded.ErrorId() == full.ErrorId() &&
                    bounded.ErrorRow() == full.ErrorRow() && bounded.ErrorCol() == full.ErrorCol());
    }
  }
  TiXmlBase::SetCondenseWhiteSpace(true);
}
