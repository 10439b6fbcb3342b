/*
 * Checks that description XML nested deeper than a bound is refused before TinyXML builds a tree
 * from it. The first test gives the depth scan small texts with a limit of 4. The second takes the
 * real limit through ParseDescription, then through loading and info reading, which must refuse
 * the same text.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "fileformats/native/DescriptionXml.h"
#include "fileformats/native/TvpContainer.h"
#include "fileformats/native/TvrFile.h"
#include "foundation/XmlParse.h"
#include "tests/fileformats/native/TvrTestSupport.h"

namespace {

using namespace reru;

// Both attribute values hold a '>' inside quotes, the second after a slash, so a scan that ended
// the tag there or took it as self-closed would count the depth wrongly.
std::string Nested(int levels, const std::string& inner = "") {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<a x='1>2' y=\"/>\">";
  text += inner;
  for (int i = 0; i < levels; ++i) text += "</a>";
  return text;
}

// The shared parser's bound, as descriptions meet it.
TEST(DescriptionXml, NestingIsCountedOverTagsOnly) {
  struct Case {
    std::string text;
    bool within;
  };
  const Case cases[] = {
      {Nested(4), true},
      {Nested(5), false},
      {"<r>" + std::string(10, ' ') + "<e/><e/><e/><e/><e/><e/></r>", true},
      {"<r><!-- <a><a><a><a><a> --><?pi <a><a><a><a> ?><![CDATA[<a><a><a><a><a>]]></r>", true},
      // The parser would start a fifth element at the cut tag: the text is cut before it.
      {"<a><a><a><a><a", false},
      {Nested(2, "<b><b><b></b></b></b>"), false},
      {Nested(2, "<b/><b/><b/><b/>") + Nested(3), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(XmlTooDeepAt(c.text, TIXML_ENCODING_UTF8, 4) == std::string::npos, c.within) << c.text;
}

TEST(DescriptionXml, DeeplyNestedTextIsRefusedBeforeItReachesTheParser) {
  TiXmlDocument doc;
  // The Tovrin element takes one level itself, so this text reaches the bound exactly and must
  // still pass.
  EXPECT_TRUE(ParseDescription(doc, "<Tovrin>" + Nested(kMaxDescriptionDepth - 1) + "</Tovrin>"));
  // TinyXML descends recursively into children, so text this deep could exhaust the stack if it
  // were parsed.
  const std::string deep = "<Tovrin><Layers>" + Nested(200000) + "</Layers></Tovrin>";
  TiXmlDocument refused;
  EXPECT_FALSE(ParseDescription(refused, deep));

  auto engine = tvtest::NewEngine(20, 20);
  tvtest::SavedTvr saved(*engine);
  CTVROpenInfo info;
  CMangaEngine target(nullptr, nullptr);
  EXPECT_FALSE(saved.LoadInto(target, info, deep));
  // A refused load must leave no layers behind in the engine.
  EXPECT_EQ(target.GetLayers().Count(), 0);
  CTVRFileInfo fileInfo;
  EXPECT_FALSE(ReadTvrInfoText(fileInfo, deep));
}

}  // namespace
