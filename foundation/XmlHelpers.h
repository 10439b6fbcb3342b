#pragma once
// Helpers over TinyXML elements shared by every XML reader and writer. Children are walked by
// name in document order; attribute getters never fail (a missing attribute reads as empty text).
// A null element is treated as one without children or attributes.

#include <string>

class TiXmlElement;

namespace reru {

int XmlChildCount(const TiXmlElement* element, const char* name);
TiXmlElement* XmlNextNamed(const TiXmlElement* element, const char* name);
// The index-th child with that name, or null when there are fewer.
TiXmlElement* XmlChildAt(const TiXmlElement* element, const char* name, int index);
std::string XmlGetAttr(const TiXmlElement* element, const char* name);
// The attribute converted to the 8-bit code page.
std::string XmlGetAttrA(const TiXmlElement* element, const char* name);
void XmlGetAttrW(const TiXmlElement* element, const char* name, std::wstring& out);
std::wstring XmlGetAttrW(const TiXmlElement* element, const char* name);
void XmlSetAttrW(TiXmlElement* element, const char* name, const std::wstring& text);
// True when the clipboard holds text that parses as XML.
bool IsClipboardXml();

}  // namespace reru
