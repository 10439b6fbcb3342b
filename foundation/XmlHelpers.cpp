/*
 * Wraps TinyXML's element walks and attribute access with null checks, and converts attribute text
 * between the UTF-8 kept in the tree and the wide or code page strings of callers. The typed
 * getters all build on XmlGetAttr, so they share its answer for a missing attribute.
 */
#include "foundation/XmlHelpers.h"

#include <tinyxml.h>

#include "foundation/TextConvert.h"
#include "foundation/XmlParse.h"
#include "platform/ClipboardText.h"

namespace reru {

int XmlChildCount(const TiXmlElement* element, const char* name) {
  if (element == nullptr) return 0;
  int count = 0;
  for (const TiXmlElement* e = element->FirstChildElement(name); e != nullptr;
       e = e->NextSiblingElement(name)) {
    ++count;
  }
  return count;
}

TiXmlElement* XmlNextNamed(const TiXmlElement* element, const char* name) {
  if (element == nullptr) return nullptr;
  return const_cast<TiXmlElement*>(element->NextSiblingElement(name));
}

// Index 0 is the first child of that name; children of other names are not counted. Each call
// walks from the start, so going through a long list is cheaper with XmlNextNamed.
TiXmlElement* XmlChildAt(const TiXmlElement* element, const char* name, int index) {
  if (element == nullptr || index < 0) return nullptr;
  const TiXmlElement* e = element->FirstChildElement(name);
  for (int i = 0; e != nullptr && i < index; ++i) e = e->NextSiblingElement(name);
  return const_cast<TiXmlElement*>(e);
}

// A missing attribute and an empty one give the same result, so callers cannot tell them apart
// here.
std::string XmlGetAttr(const TiXmlElement* element, const char* name) {
  if (element == nullptr) return {};
  const char* value = element->Attribute(name);
  return value != nullptr ? std::string(value) : std::string();
}

std::string XmlGetAttrA(const TiXmlElement* element, const char* name) {
  return Utf8ToAnsi(XmlGetAttr(element, name));
}

void XmlGetAttrW(const TiXmlElement* element, const char* name, std::wstring& out) {
  out = Utf8ToWide(XmlGetAttr(element, name));
}

std::wstring XmlGetAttrW(const TiXmlElement* element, const char* name) {
  return Utf8ToWide(XmlGetAttr(element, name));
}

void XmlSetAttrW(TiXmlElement* element, const char* name, const std::wstring& text) {
  if (element == nullptr) return;
  element->SetAttribute(name, WideToUtf8(text).c_str());
}

bool IsClipboardXml() {
  const std::optional<std::string> text = plat::ClipboardText();
  if (!text) return false;
  // Another program's text may hold any bytes and any nesting: both are made safe to parse.
  TiXmlDocument doc;
  ParseXmlText(doc, *text, TIXML_ENCODING_UTF8);
  // Parsing without an error is not enough: a text holding just a comment has no root element.
  return !doc.Error() && doc.RootElement() != nullptr;
}

}  // namespace reru
