#include "fileformats/native/DescriptionXml.h"

#include <tinyxml.h>

#include <new>

#include "foundation/XmlParse.h"

namespace reru {

bool ParseDescription(TiXmlDocument& doc, const std::string& text) {
  // The shared parser reads bytes that are not UTF-8 as U+FFFD and stops before an element nested
  // deeper than the bound, so a file of nested tags cannot exhaust the stack.
  try {
    return ParseXmlText(doc, text, TIXML_ENCODING_UTF8, kMaxDescriptionDepth) && !doc.Error();
  } catch (const std::bad_alloc&) {
    doc.Clear();
    return false;
  }
}

}  // namespace reru
