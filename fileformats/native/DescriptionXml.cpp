#include "fileformats/native/DescriptionXml.h"

#include <tinyxml.h>

#include <new>

namespace reru {
namespace {

// More than the longest UTF-8 sequence.
constexpr std::size_t kParsePadding = 8;

// The position after `end` found from `from`, or npos.
std::size_t After(const std::string& text, std::size_t from, const char* end) {
  const std::size_t at = text.find(end, from);
  return at == std::string::npos ? at : at + std::char_traits<char>::length(end);
}

bool StartsAt(const std::string& text, std::size_t pos, const char* prefix) {
  return text.compare(pos, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

bool XmlNestingWithin(const std::string& text, int limit) {
  int depth = 0;
  std::size_t pos = 0;
  while ((pos = text.find('<', pos)) != std::string::npos) {
    if (StartsAt(text, pos, "<!--")) {
      pos = After(text, pos + 4, "-->");
    } else if (StartsAt(text, pos, "<![CDATA[")) {
      pos = After(text, pos + 9, "]]>");
    } else if (StartsAt(text, pos, "<?")) {
      pos = After(text, pos + 2, "?>");
    } else if (StartsAt(text, pos, "<!")) {
      pos = After(text, pos + 2, ">");
    } else if (StartsAt(text, pos, "</")) {
      if (depth > 0) --depth;
      pos = After(text, pos + 2, ">");
    } else {
      // A start tag: its end is the first '>' outside quoted attribute values.
      char quote = 0;
      std::size_t i = pos + 1;
      for (; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '>') {
          break;
        }
      }
      if (i >= text.size()) return true;  // unterminated: the parser reports it
      if (text[i - 1] != '/' && ++depth > limit) return false;
      pos = i + 1;
    }
    if (pos == std::string::npos) return true;
  }
  return true;
}

bool ParseDescription(TiXmlDocument& doc, const std::string& text) {
  if (!XmlNestingWithin(text, kMaxDescriptionDepth)) return false;
  // The parser steps over a whole UTF-8 sequence as its lead byte announces it, also across the
  // terminating zero of text cut inside one; the zeros after the text keep it inside the buffer.
  try {
    std::string padded;
    padded.reserve(text.size() + kParsePadding);
    padded.append(text).append(kParsePadding, '\0');
    doc.Parse(padded.c_str(), nullptr, TIXML_ENCODING_UTF8);
  } catch (const std::bad_alloc&) {
    doc.Clear();
    return false;
  }
  return !doc.Error();
}

}  // namespace reru
