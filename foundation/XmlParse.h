#pragma once
// TinyXML parses, copies, prints and deletes a document by recursion, one call per level of
// element nesting, so a document nested a few ten thousand levels deep (a few hundred kilobytes
// of "<a>") overflows the stack. Every XML text from a file or the clipboard is therefore parsed
// here, with the nesting bounded before the parser sees it.

#include <cstddef>
#include <string>

#include <tinyxml.h>

namespace reru {

// The deepest element nesting read; the root element is at depth 1. The program's own documents
// nest a handful of levels, and 256 levels take a few ten kilobytes of stack.
inline constexpr std::size_t kMaxXmlDepth = 256;

// Where in text (read up to its first zero byte) TinyXML would start an element nested deeper
// than maxDepth (at least 1), when it parses the text with that encoding; std::string::npos when
// it would not. The text must be valid UTF-8. The scan follows the parser's own reading of
// comments, CDATA sections, declarations, attribute values and character references (the
// parser takes "&#x" up to the next ";" as one reference when that ends in "x" or hexadecimal
// digits, markup in between included), and ends where the parser would stop with an error.
std::size_t XmlTooDeepAt(const std::string& text, TiXmlEncoding encoding,
                         std::size_t maxDepth = kMaxXmlDepth);

// Parses text into doc as TinyXML does, except that bytes that are not UTF-8 are read as U+FFFD
// (in UTF-8 the parser takes a lead byte's whole sequence as one character, so a sequence cut
// short would swallow the markup after it or read past the end) and that nothing from the first
// element nested deeper than maxDepth on is read: the document then holds what came before that
// element, as from a text cut short there, and has an error. False when text was left unread
// for being nested too deeply.
bool ParseXmlText(TiXmlDocument& doc, const std::string& text, TiXmlEncoding encoding,
                  std::size_t maxDepth = kMaxXmlDepth);

}  // namespace reru
