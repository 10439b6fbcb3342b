#include "foundation/XmlParse.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <string>

namespace {

using reru::ParseXmlText;
using reru::XmlTooDeepAt;

constexpr std::size_t npos = std::string::npos;

std::size_t ElementDepth(const TiXmlNode* node, std::size_t depth = 0) {
  std::size_t deepest = depth;
  for (const TiXmlNode* child = node->FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child->ToElement() != nullptr) deepest = std::max(deepest, ElementDepth(child, depth + 1));
  }
  return deepest;
}

std::string Repeat(const std::string& part, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += part;
  return out;
}

struct DepthCase {
  const char* what;
  std::string text;
  TiXmlEncoding encoding;
  std::size_t maxDepth;
  const char* cutBefore;  // where the text is cut; null: read whole
};

// Each case is also parsed whole (they are small): the scan must cut exactly when the parser
// would nest deeper than the bound, and keep everything before the cut.
TEST(XmlParse, CutsWhereTheParserWouldNestTooDeep) {
  const TiXmlEncoding unknown = TIXML_ENCODING_UNKNOWN;
  const TiXmlEncoding utf8 = TIXML_ENCODING_UTF8;
  const DepthCase cases[] = {
      {"nested three deep", "<a><b><c/></b></a>", unknown, 2, "<c/>"},
      {"siblings at the bound", "<a><b/><b>x</b></a>", unknown, 2, nullptr},
      {"within the bound", "<a><b><c/></b></a>", unknown, 3, nullptr},
      {"second top element", "<a/><b><c><d/></c></b>", unknown, 2, "<d/>"},
      {"end tag with blanks", "<a><b></b  ><b><c/></b></a>", unknown, 2, "<c/>"},
      {"text between", "<a> x &amp; y <b> z <c/></b></a>", unknown, 2, "<c/>"},
      {"tags in a comment", "<a><!-- <b><c><d> --><b/></a>", unknown, 2, nullptr},
      {"tags in CDATA", "<a><![CDATA[<b><c><d>]]><b/></a>", unknown, 2, nullptr},
      {"tags in quoted values", "<a x='<b><c>' y=\"<d>\"><b/></a>", unknown, 2, nullptr},
      {"'>' in a declaration value", "<?xml version='><a><b><c>' ?><a/>", unknown, 1, nullptr},
      {"document type", "<!DOCTYPE a><a><b/></a>", unknown, 1, "<b/>"},
      {"end tags at the top", "</x></y><a><b/></a>", unknown, 1, "<b/>"},
      // The parser takes "&#x" up to the next ";" as one reference when the digits before the
      // ";" go back to an "x": the markup in between is no markup.
      {"tags in a hexadecimal reference", "<a>&#x<b><c>x;<b/></a>", unknown, 2, nullptr},
      {"quote in a decimal reference", "<a t='&#'><b><c>#;' />", unknown, 1, nullptr},
      {"reference that is no number", "<a>&#xZ;<b><c/></b></a>", unknown, 1, nullptr},
      {"quote in an unquoted value", "<a x=1'><b><c/></b></a>", unknown, 1, nullptr},
      {"end tag of another element", "<a><b></c><b><c/></b></b></a>", unknown, 2, nullptr},
      {"end tag longer than the name", "<a><b></bb><b><c/></b></b></a>", unknown, 2, nullptr},
      {"attribute named twice", "<a x='1' y='2' x='3'><b><c/></b></a>", unknown, 1, nullptr},
      // In UTF-8 the byte-order mark counts as a blank; otherwise it can be an attribute's name.
      {"mark as blank in UTF-8", "<a \xEF\xBB\xBF><b/></a>", utf8, 1, "<b/>"},
      {"mark as name otherwise", "<a \xEF\xBB\xBF><b/></a>", unknown, 1, nullptr},
      {"mark as attribute name", "<a \xEF\xBB\xBF='x>'><b/></a>", unknown, 1, "<b/>"},
      {"mark before an attribute in UTF-8", "<a \xEF\xBB\xBF='x>'><b/></a>", utf8, 1, nullptr},
      {"declared UTF-8", "<?xml version='1.0' encoding='UTF-8'?><a \xEF\xBB\xBF><b/></a>", unknown,
       1, "<b/>"},
      {"declared other encoding",
       "<?xml version='1.0' encoding='ISO-8859-1'?><a \xEF\xBB\xBF><b/></a>", unknown, 1, nullptr},
      {"leading byte-order mark", "\xEF\xBB\xBF<a \xEF\xBB\xBF><b/></a>", unknown, 1, "<b/>"},
      {"deep", Repeat("<a>", 256) + "<b>" + Repeat("<a>", 744), unknown, 256, "<b>"},
      {"deep, empty at the bound", Repeat("<a>", 256) + "<b/>" + Repeat("</a>", 256), unknown,
       256, "<b/>"},
      {"deep, closed in time", Repeat("<a>", 256) + "x" + Repeat("</a>", 256), unknown, 256,
       nullptr},
  };
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t cutAt = c.cutBefore != nullptr ? c.text.find(c.cutBefore) : npos;
    EXPECT_EQ(XmlTooDeepAt(c.text, c.encoding, c.maxDepth), cutAt);

    TiXmlDocument full;
    full.Parse(c.text.c_str(), nullptr, c.encoding);
    const std::size_t fullDepth = ElementDepth(&full);
    EXPECT_EQ(fullDepth > c.maxDepth, cutAt != npos) << "parser nests " << fullDepth;

    TiXmlDocument bounded;
    EXPECT_EQ(ParseXmlText(bounded, c.text, c.encoding, c.maxDepth), cutAt == npos);
    EXPECT_EQ(ElementDepth(&bounded), std::min(fullDepth, c.maxDepth));
    if (cutAt == npos) {
      EXPECT_EQ(bounded.Error(), full.Error());
    } else {
      EXPECT_TRUE(bounded.Error());
    }
  }
}

TEST(XmlParse, DeepDocumentsKeepWhatCameBeforeTheCut) {
  // Far deeper than the parser's recursion could take, behind a complete first element.
  const std::string text = "<r><keep v='1'/><deep>" + Repeat("<a x='y'>", 200000) + "</deep></r>";
  TiXmlDocument doc;
  EXPECT_FALSE(ParseXmlText(doc, text, TIXML_ENCODING_UNKNOWN));
  EXPECT_TRUE(doc.Error());
  const TiXmlElement* root = doc.RootElement();
  ASSERT_NE(root, nullptr);
  const TiXmlElement* keep = root->FirstChildElement("keep");
  ASSERT_NE(keep, nullptr);
  EXPECT_STREQ(keep->Attribute("v"), "1");

  // Exactly the bound is read whole.
  TiXmlDocument atBound;
  EXPECT_TRUE(ParseXmlText(atBound, Repeat("<a>", reru::kMaxXmlDepth) + Repeat("</a>", reru::kMaxXmlDepth),
                           TIXML_ENCODING_UTF8));
  EXPECT_FALSE(atBound.Error());
  EXPECT_EQ(ElementDepth(&atBound), reru::kMaxXmlDepth);
}

TEST(XmlParse, BadUtf8AndZeroBytesAreReadAsTheParserReadsFiles) {
  // A sequence cut short before the quote costs that character, not the markup after it; the
  // text ends at its first zero byte.
  TiXmlDocument doc;
  const char raw[] = "<a x=\"y\xE3\x81\"><b/></a>\0<c/>";
  EXPECT_TRUE(ParseXmlText(doc, std::string(raw, sizeof raw - 1), TIXML_ENCODING_UTF8));
  EXPECT_FALSE(doc.Error());
  ASSERT_NE(doc.RootElement(), nullptr);
  EXPECT_STREQ(doc.RootElement()->Attribute("x"), "y\xEF\xBF\xBD");
  EXPECT_NE(doc.RootElement()->FirstChildElement("b"), nullptr);
  EXPECT_EQ(doc.RootElement()->NextSiblingElement(), nullptr);
}

}  // namespace
