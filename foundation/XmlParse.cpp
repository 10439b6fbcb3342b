#include "foundation/XmlParse.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/TextConvert.h"

namespace reru {

namespace {

// Reads text the way TinyXML's parser does, step for step, without building anything and without
// recursion: the nesting is the list of the open elements' names, never longer than the bound.
// Each step below takes the same characters as the parser's step of the same name, with the
// parser's character classes (the C library's, under the current locale, as the parser uses
// them), so that no markup the parser sees is hidden from the scan. Where the parser stops with
// an error (an end tag that names another element, an attribute named twice, a broken character
// reference ...), the scan stops too: nothing after it is read.
class DepthScan {
 public:
  DepthScan(const char* text, TiXmlEncoding encoding) : text_(text), encoding_(encoding) {}

  // The '<' of the first element that would open below maxDepth open elements, or null.
  const char* Run(std::size_t maxDepth);

 private:
  static bool IsWhiteSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0 || c == '\n' || c == '\r';
  }
  // Every byte from 127 up counts as a letter: the parser cannot tell letters in any encoding.
  static bool IsAlpha(unsigned char c) { return c < 127 ? std::isalpha(c) != 0 : true; }
  static bool IsAlphaNum(unsigned char c) { return c < 127 ? std::isalnum(c) != 0 : true; }
  static int ToLower(int c, TiXmlEncoding encoding) {
    if (encoding == TIXML_ENCODING_UTF8) return c < 128 ? std::tolower(c) : c;
    return std::tolower(c);
  }
  // True when p starts with tag (the parser's prefix test; plain char, so bytes above 127 are
  // negative, as in the parser).
  static bool StartsWith(const char* p, const char* tag, bool ignoreCase, TiXmlEncoding encoding) {
    if (p == nullptr || *p == 0) return false;
    for (; *p != 0 && *tag != 0; ++p, ++tag) {
      if (ignoreCase ? ToLower(*p, encoding) != ToLower(*tag, encoding) : *p != *tag) return false;
    }
    return *tag == 0;
  }
  static const char* ReadName(const char* p);
  static const char* GetEntity(const char* p, std::string* value);

  bool Utf8() const { return encoding_ == TIXML_ENCODING_UTF8; }
  const char* SkipWhiteSpace(const char* p) const;
  const char* GetChar(const char* p, std::string* value) const;
  const char* ReadText(const char* p, const char* endTag, bool trimWhiteSpace, std::string* value) const;
  const char* ReadAttribute(const char* p, std::string* value, std::string_view* name = nullptr) const;
  const char* ReadDeclaration(const char* p, std::string& encodingName) const;
  const char* ReadStartTag(const char* p, std::string_view& name, bool& opened) const;
  const char* ReadEndTag(const char* p, std::string_view name) const;

  const char* text_;
  // Changes once, when a declaration at the top names the encoding of what follows.
  TiXmlEncoding encoding_;
};

// Bytes one character takes in UTF-8, as the parser counts them from its first byte: a lead
// byte's whole sequence, whatever follows it.
int Utf8Length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

bool IsByteOrderMark(const char* p) {
  const auto* u = reinterpret_cast<const unsigned char*>(p);
  return u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF;
}

const char* DepthScan::SkipWhiteSpace(const char* p) const {
  if (p == nullptr || *p == 0) return nullptr;
  if (!Utf8()) {
    while (*p != 0 && IsWhiteSpace(*p)) ++p;
    return p;
  }
  // In UTF-8 the byte-order mark and the two non-characters U+FFFE and U+FFFF count as blanks.
  for (;;) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    if (IsByteOrderMark(p) || (u[0] == 0xEF && u[1] == 0xBF && (u[2] == 0xBE || u[2] == 0xBF))) {
      p += 3;
    } else if (*p != 0 && IsWhiteSpace(*p)) {
      ++p;
    } else {
      return p;
    }
  }
}

const char* DepthScan::ReadName(const char* p) {
  if (p == nullptr || *p == 0 || !(IsAlpha(static_cast<unsigned char>(*p)) || *p == '_')) {
    return nullptr;
  }
  while (*p != 0 && (IsAlphaNum(static_cast<unsigned char>(*p)) || *p == '_' || *p == '-' ||
                     *p == '.' || *p == ':')) {
    ++p;
  }
  return p;
}

// A character reference runs from "&#" to the first ";" after it. The parser checks its digits
// from the ";" back to the first "x" (hexadecimal) or "#" (decimal) it meets, so whatever lies
// before that, markup included, belongs to the reference. Only the low byte of the value is kept
// (the parser's form outside UTF-8, the only one the scan needs a value in).
const char* DepthScan::GetEntity(const char* p, std::string* value) {
  if (p[1] == '#' && p[2] != 0) {
    const bool hex = p[2] == 'x';
    if (hex && p[3] == 0) return nullptr;
    const char* q = std::strchr(p + (hex ? 3 : 2), ';');
    if (q == nullptr) return nullptr;
    const char* const end = q + 1;
    unsigned long code = 0;
    unsigned factor = 1;
    for (--q; *q != (hex ? 'x' : '#'); --q) {
      unsigned digit = 0;
      if (*q >= '0' && *q <= '9') {
        digit = static_cast<unsigned>(*q - '0');
      } else if (hex && *q >= 'a' && *q <= 'f') {
        digit = static_cast<unsigned>(*q - 'a' + 10);
      } else if (hex && *q >= 'A' && *q <= 'F') {
        digit = static_cast<unsigned>(*q - 'A' + 10);
      } else {
        return nullptr;
      }
      code += factor * digit;
      factor *= hex ? 16 : 10;
    }
    if (value != nullptr) value->push_back(static_cast<char>(code));
    return end;
  }
  static constexpr struct {
    const char* text;
    char c;
  } kNamed[] = {{"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  for (const auto& named : kNamed) {
    const std::size_t length = std::strlen(named.text);
    if (std::strncmp(named.text, p, length) == 0) {
      if (value != nullptr) value->push_back(named.c);
      return p + length;
    }
  }
  // Any other '&' is dropped from the text.
  return p + 1;
}

const char* DepthScan::GetChar(const char* p, std::string* value) const {
  const int length = Utf8() ? Utf8Length(static_cast<unsigned char>(*p)) : 1;
  if (length == 1) {
    if (*p == '&') return GetEntity(p, value);
    if (value != nullptr) value->push_back(*p);
    return p + 1;
  }
  // Valid UTF-8 never ends inside a character; should it, the parser would read past the end.
  for (int i = 1; i < length; ++i) {
    if (p[i] == 0) return nullptr;
  }
  if (value != nullptr) value->append(p, static_cast<std::size_t>(length));
  return p + length;
}

const char* DepthScan::ReadText(const char* p, const char* endTag, bool trimWhiteSpace,
                                std::string* value) const {
  const bool keepBlanks = !trimWhiteSpace || !TiXmlBase::IsWhiteSpaceCondensed();
  if (!keepBlanks) p = SkipWhiteSpace(p);
  while (p != nullptr && *p != 0 && !StartsWith(p, endTag, false, encoding_)) {
    p = !keepBlanks && IsWhiteSpace(*p) ? p + 1 : GetChar(p, value);
  }
  if (p == nullptr || *p == 0) return nullptr;
  p += std::strlen(endTag);
  return *p != 0 ? p : nullptr;
}

const char* DepthScan::ReadAttribute(const char* p, std::string* value, std::string_view* name) const {
  p = SkipWhiteSpace(p);
  const char* const start = p;
  p = ReadName(p);
  if (p != nullptr && name != nullptr) *name = std::string_view(start, static_cast<std::size_t>(p - start));
  p = SkipWhiteSpace(p);
  if (p == nullptr || *p != '=') return nullptr;
  p = SkipWhiteSpace(p + 1);
  if (p == nullptr) return nullptr;
  if (*p == '\'' || *p == '"') {
    const char quote[2] = {*p, 0};
    return ReadText(p + 1, quote, false, value);
  }
  // A value without quotes ends at a blank, '/' or '>'; a quote inside it is an error.
  for (; *p != 0 && !IsWhiteSpace(*p) && *p != '/' && *p != '>'; ++p) {
    if (*p == '\'' || *p == '"') return nullptr;
    if (value != nullptr) value->push_back(*p);
  }
  return p;
}

// "<?xml": the values of "version", "encoding" and "standalone" are read as attribute values
// (so a '>' inside quotes does not end it), anything else up to a blank or '>' is passed over.
const char* DepthScan::ReadDeclaration(const char* p, std::string& encodingName) const {
  p += 5;
  while (p != nullptr && *p != 0) {
    if (*p == '>') return p + 1;
    p = SkipWhiteSpace(p);
    if (StartsWith(p, "encoding", true, encoding_)) {
      encodingName.clear();
      p = ReadAttribute(p, &encodingName);
    } else if (StartsWith(p, "version", true, encoding_) ||
               StartsWith(p, "standalone", true, encoding_)) {
      p = ReadAttribute(p, nullptr);
    } else {
      while (p != nullptr && *p != 0 && *p != '>' && !IsWhiteSpace(*p)) ++p;
    }
  }
  return nullptr;
}

// From '<' to the end of the start tag; opened is false for an empty element ("/>"). The parser
// stops at an attribute named twice.
const char* DepthScan::ReadStartTag(const char* p, std::string_view& name, bool& opened) const {
  const char* const start = SkipWhiteSpace(p + 1);
  p = ReadName(start);
  if (p == nullptr) return nullptr;
  name = std::string_view(start, static_cast<std::size_t>(p - start));
  std::vector<std::string_view> attributes;
  for (;;) {
    p = SkipWhiteSpace(p);
    if (p == nullptr) return nullptr;
    if (*p == '/') {
      opened = false;
      return p[1] == '>' ? p + 2 : nullptr;
    }
    if (*p == '>') {
      opened = true;
      return p + 1;
    }
    std::string_view attribute;
    p = ReadAttribute(p, nullptr, &attribute);
    if (p == nullptr || *p == 0) return nullptr;
    if (std::find(attributes.begin(), attributes.end(), attribute) != attributes.end()) return nullptr;
    attributes.push_back(attribute);
  }
}

// "</" with the name of the element it ends, blanks and '>'; anything else stops the parser.
const char* DepthScan::ReadEndTag(const char* p, std::string_view name) const {
  p += 2;
  if (std::strncmp(p, name.data(), name.size()) != 0) return nullptr;
  p = SkipWhiteSpace(p + name.size());
  return p != nullptr && *p == '>' ? p + 1 : nullptr;
}

const char* DepthScan::Run(std::size_t maxDepth) {
  const char* p = text_;
  if (encoding_ == TIXML_ENCODING_UNKNOWN && IsByteOrderMark(p)) encoding_ = TIXML_ENCODING_UTF8;
  // The names of the open elements, innermost last; never more than maxDepth.
  std::vector<std::string_view> open;
  for (p = SkipWhiteSpace(p); p != nullptr && *p != 0; p = SkipWhiteSpace(p)) {
    if (!open.empty() && *p != '<') {
      // Text up to the next '<', which starts the next node.
      p = ReadText(p, "<", true, nullptr);
      if (p != nullptr) --p;
      continue;
    }
    if (!open.empty() && p[1] == '/') {
      p = ReadEndTag(p, open.back());
      open.pop_back();
      continue;
    }
    if (*p != '<') return nullptr;  // text at the top ends the document
    if (StartsWith(p, "<?xml", true, encoding_)) {
      std::string name;
      p = ReadDeclaration(p, name);
      if (open.empty() && encoding_ == TIXML_ENCODING_UNKNOWN) {
        const char* named = name.c_str();
        encoding_ = *named == 0 || StartsWith(named, "UTF-8", true, TIXML_ENCODING_UNKNOWN) ||
                            StartsWith(named, "UTF8", true, TIXML_ENCODING_UNKNOWN)
                        ? TIXML_ENCODING_UTF8
                        : TIXML_ENCODING_LEGACY;
      }
    } else if (StartsWith(p, "<!--", false, encoding_)) {
      p = std::strstr(p + 4, "-->");
      if (p != nullptr) p += 3;
    } else if (StartsWith(p, "<![CDATA[", false, encoding_)) {
      p = std::strstr(p + 9, "]]>");
      if (p != nullptr) p = p[3] != 0 ? p + 3 : nullptr;
    } else if (IsAlpha(static_cast<unsigned char>(p[1])) || p[1] == '_') {
      if (open.size() == maxDepth) return p;
      std::string_view name;
      bool opened = false;
      p = ReadStartTag(p, name, opened);
      if (p != nullptr && opened) open.push_back(name);
    } else {
      // Anything else after '<' ("<!DOCTYPE", an end tag at the top) runs to the next '>'.
      p = std::strchr(p + 1, '>');
      if (p != nullptr) ++p;
    }
  }
  return nullptr;
}

}  // namespace

std::size_t XmlTooDeepAt(const std::string& text, TiXmlEncoding encoding, std::size_t maxDepth) {
  const char* start = text.c_str();
  const char* deep = DepthScan(start, encoding).Run(std::max<std::size_t>(maxDepth, 1));
  return deep != nullptr ? static_cast<std::size_t>(deep - start) : std::string::npos;
}

bool ParseXmlText(TiXmlDocument& doc, const std::string& text, TiXmlEncoding encoding,
                  std::size_t maxDepth) {
  std::string valid = WideToUtf8(Utf8ToWide(text));
  valid.resize(std::min(valid.size(), valid.find('\0')));
  const std::size_t deep = XmlTooDeepAt(valid, encoding, maxDepth);
  if (deep != std::string::npos) valid.resize(deep);
  doc.Parse(valid.c_str(), nullptr, encoding);
  return deep == std::string::npos;
}

}  // namespace reru
