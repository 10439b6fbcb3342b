/*
 * Pins down the XML form of vector objects, from the text of single numbers up to whole layers.
 * One helper writes a single object and returns its element as text; the other parses a
 * hand-written layer into a document, so writing and reading are tested apart from each other and
 * without a pack. Most tests are tables or lists of elements, each aimed at one rule. Together
 * they fix the attribute order, the defaults for missing or damaged values, and the limits on
 * coordinates and on the number of objects.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <locale>
#include <vector>

#include "fileformats/objects/ObjectNumbers.h"
#include "fileformats/objects/VectorXml.h"
#include "tests/fileformats/objects/ObjectTestSupport.h"

namespace {

using namespace reru;
using P = TMangaVectorProp;
using Points = std::vector<CVector2<double>>;

// Builds one object through the callback and returns its printed "S" element. The printed text is
// compared as a whole, so a change in attribute order or number format breaks the expectation.
std::string WriteOne(const std::function<void(CMangaVector&)>& make) {
  tvtest::VectorDocument doc;
  make(doc.Add());
  TiXmlElement layer("Layer");
  EXPECT_TRUE(WriteVectorXml(doc.Layer(), &layer, 1, nullptr, "layer0vector"));
  return tvtest::Print(*layer.FirstChildElement("S"));
}

// The objects read from a "Layer" element's text, without a pack.
void ReadInto(tvtest::VectorDocument& doc, const std::string& text) {
  const TiXmlElement layer = tvtest::Parse(text);
  EXPECT_TRUE(ReadVectorXml(doc.Layer(), &layer, nullptr, "layer0vector", nullptr, nullptr));
}

// Numbers are rounded to three decimals and trailing zeros are dropped: 1.23456 gives "1.235" and
// 2.00004 gives just "2". Large values are spelled out without an exponent, and values that are
// not finite become "0", so the text always reads back as a number.
TEST(VectorXml, CompactNumbers) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {12, "12"},           {12.5, "12.5"},       {12.25, "12.25"},       {1.0 / 3, "0.333"},
      {2.00004, "2"},       {1.23456, "1.235"},   {-0.5, "-0.5"},         {-2.75, "-2.75"},
      {10.5, "10.5"},       {0, "0"},             {-7, "-7"},             {1e12, "1000000000000"},
      {2.0 / 3, "0.667"},   {NAN, "0"},           {INFINITY, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(RealToStrCompact(c.value), c.text) << c.value;
}

// Empty items vanish, so ",,1,,2," gives 1 and 2, while an item that is no number counts as 0 and
// keeps its place. Zeros then fill the last group: three numbers in groups of 2 become four. An
// empty text gives no group at all.
TEST(VectorXml, PointListsAreCutAtCommasAndPaddedToWholeGroups) {
  const struct {
    const char* text;
    int group;
    std::vector<double> numbers;
  } cases[] = {
      {"1,2,3", 2, {1, 2, 3, 0}},
      {"1,2", 3, {1, 2, 0}},
      {"", 2, {}},
      {",,1,,2,", 2, {1, 2}},
      {"1.5,x,-2", 3, {1.5, 0, -2}},
      {" 1,2", 2, {0, 2}},  // a blank stays part of its item, which is then no number
      {"1e3,2.25e-1", 2, {1000, 0.225}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitPointNumbers(c.text, c.group), c.numbers) << c.text;
}

TEST(VectorXml, NumbersIgnoreTheUserLocale) {
  // Replaces only the decimal point of the C++ locale. It works even where the German C locale is
  // not installed, in which case setlocale fails and changes nothing.
  struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // A null argument only queries. The answer is copied because a later setlocale call may
  // overwrite the buffer it points to.
  const std::string savedC = std::setlocale(LC_ALL, nullptr);
  std::setlocale(LC_ALL, "de_DE.utf8");
  // The new locale owns the facet and deletes it. Having no name, this locale leaves the C locale
  // just set as it is.
  const std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
  const std::string comic = WriteOne([](CMangaVector& v) {
    v.SetComicTemplate(L"page");
    // Page sizes are written with six significant digits, so 1234567 becomes 1.23457e+06, unlike
    // points, which get three decimals and no exponent.
    v.GetProp().comic.innerWidth = 1234567.0;
    v.GetProp().comic.cutSize = 0.25;
  });
  const std::string poly = WriteOne([](CMangaVector& v) { v.SetPolygon({{10.5, 3.0}, {1.23456, 0}}, false, 1.0); });
  // Making a named locale global also sets the C locale, so the saved C locale has to be restored
  // after this call, not before it.
  std::locale::global(old);
  std::setlocale(LC_ALL, savedC.c_str());
  EXPECT_NE(comic.find(" innerWidth=\"1.23457e+06\""), std::string::npos) << comic;
  EXPECT_NE(comic.find(" cutSize=\"0.25\""), std::string::npos) << comic;
  EXPECT_NE(poly.find(" p=\"10.5,3,1.235,0\""), std::string::npos) << poly;
}

TEST(VectorXml, ElementsCarryTheirAttributesInOrder) {
  const struct {
    const char* what;
    std::function<void(CMangaVector&)> make;
    const char* element;
  } cases[] = {
      {"stroke",
       [](CMangaVector& v) {
         // 10.0 / 3 is written as 3.333, and each point takes three numbers: x, y and pressure.
         v.SetStroke({{1, 2, 0.5}, {10.0 / 3, 4, 1}}, 3, 0.25, true);
         // Written as six hexadecimal digits without the alpha byte. The next case shows that
         // opaque black is left out altogether.
         v.GetProp().color = 0xFFFF0000;
         // The opacity appears twice for a stroke, as "alpha" and as "a"; at full opacity, as in
         // the next case, "a" is left out.
         v.GetProp().alpha = 200;
         v.GetProp().name = L"s";
       },
       "<S c=\"FF0000\" aa=\"false\" name=\"s\" visible=\"true\" alpha=\"200\" r=\"3\" m=\"0.25\" a=\"200\" "
       "p=\"1,2,0.5,3.333,4,1\" />"},
      {"opaque black, full opacity, no m",
       [](CMangaVector& v) { v.SetStroke({}, 1, 0, true); },
       "<S aa=\"false\" name=\"\" visible=\"true\" alpha=\"255\" r=\"1\" p=\"\" />"},
      {"rectangle with round corners",
       [](CMangaVector& v) {
         v.SetRect(10, 20, 30, 40);
         v.GetProp().round = true;
         v.GetProp().roundRate = 0.5;
         v.GetProp().antiAlias = true;
         v.GetProp().visible = false;
       },
       "<S aa=\"true\" name=\"\" visible=\"false\" alpha=\"255\" type=\"rect\" x=\"10\" y=\"20\" w=\"30\" h=\"40\" "
       "round=\"true\" roundRate=\"0.5\" />"},
      {"ellipse: never round",
       [](CMangaVector& v) {
         v.SetEllipse(1, 2, 3, 4);
         v.GetProp().round = true;
       },
       "<S aa=\"false\" name=\"\" visible=\"true\" alpha=\"255\" type=\"ellipse\" x=\"1\" y=\"2\" w=\"3\" h=\"4\" />"},
      {"rectangular frame",
       [](CMangaVector& v) { v.SetFrameRect(5, 6, 7, 8, 2); },
       "<S aa=\"false\" name=\"\" visible=\"true\" alpha=\"255\" type=\"frect\" r=\"2\" x=\"5\" y=\"6\" w=\"7\" "
       "h=\"8\" />"},
      {"polygon",
       [](CMangaVector& v) {
         v.SetPolygon({{10.5, 3}, {1.23456, 0}}, false, 1.0);
         // A polygon writes "oddEven" whether it is true or false, but "round" and "roundRate"
         // only when it is round, as the next case shows.
         v.GetProp().oddEven = true;
       },
       "<S aa=\"false\" name=\"\" visible=\"true\" alpha=\"255\" type=\"poly\" oddEven=\"true\" "
       "p=\"10.5,3,1.235,0\" />"},
      {"round polygon",
       [](CMangaVector& v) { v.SetPolygon({{1, 2}}, true, 0.75); },
       "<S aa=\"false\" name=\"\" visible=\"true\" alpha=\"255\" type=\"poly\" round=\"true\" roundRate=\"0.75\" "
       "oddEven=\"false\" p=\"1,2\" />"},
      {"frame", [](CMangaVector& v) { v.SetFrame({{0, 0}, {5, 0}, {5, 5}}, 4); },
       "<S aa=\"false\" name=\"\" visible=\"true\" alpha=\"255\" type=\"frame\" r=\"4\" p=\"0,0,5,0,5,5\" />"},
      {"line", [](CMangaVector& v) { v.SetLine({{0, 0}, {-2.5, 7}}, false, 0.5, 2); },
       "<S aa=\"false\" name=\"\" visible=\"true\" alpha=\"255\" type=\"line\" r=\"2\" p=\"0,0,-2.5,7\" />"},
      {"image without a pack",
       [](CMangaVector& v) {
         CImageTile32 picture;
         // The "width" and "height" attributes come from the picture itself, 3 by 2, and no "bin"
         // is written because there is no pack.
         picture.Resize(3, 2);
         v.SetImage(P::kImage, picture);
         v.SetPosition(7, 8);
         v.GetProp().dpi = 350;
         v.GetProp().zoomX = 0.5;
         v.GetProp().repeatX = 2;
       },
       "<S aa=\"false\" name=\"\" visible=\"true\" alpha=\"255\" type=\"img\" x=\"7\" y=\"8\" width=\"3\" "
       "height=\"2\" bpp=\"32\" dpi=\"350\" zoomx=\"0.5\" zoomy=\"1\" repeatx=\"2\" repeaty=\"1\" />"},
      {"comic template",
       [](CMangaVector& v) {
         v.GetProp().name = L"page";
         // The sizes 18, 27, 22, 31 and 0.5 in the expected text are what the object holds without
         // further settings; only the two values changed below differ.
         v.SetComicTemplate(L"page");
         v.GetProp().comic.open = true;
         v.GetProp().comic.openOffset = 1.5;
       },
       "<S aa=\"false\" name=\"page\" visible=\"true\" alpha=\"255\" type=\"comic\" innerWidth=\"18\" "
       "innerHeight=\"27\" outerWidth=\"22\" outerHeight=\"31\" cutSize=\"0.5\" open=\"true\" "
       "openOffset=\"1.5\" />"},
      {"kind 0: the common attributes only",
       [](CMangaVector& v) { v.GetProp().name = L"<&>"; },
       "<S aa=\"false\" name=\"&lt;&amp;&gt;\" visible=\"true\" alpha=\"255\" />"},
      {"a turned rectangle writes its rotation",
       [](CMangaVector& v) {
         v.SetRect(0, 0, 1, 1);
         v.SetRotation(0.5);
         // Differs from the default only in its alpha byte, yet "c" is written: the full 32-bit
         // value decides whether the attribute is left out, although its six digits carry no
         // alpha.
         v.GetProp().color = 0x00000000;
       },
       "<S c=\"000000\" aa=\"false\" name=\"\" visible=\"true\" alpha=\"255\" rot=\"0.5\" type=\"rect\" x=\"0\" "
       "y=\"0\" w=\"1\" h=\"1\" />"},
  };
  for (const auto& c : cases) EXPECT_EQ(WriteOne(c.make), c.element) << c.what;
}

TEST(VectorXml, AnEmptyLayerWritesNothingAndReadsNothing) {
  tvtest::VectorDocument doc;
  TiXmlElement layer("Layer");
  EXPECT_TRUE(WriteVectorXml(doc.Layer(), &layer, 1, nullptr, "p"));
  // Not even an empty "S" element is added.
  EXPECT_EQ(layer.FirstChild(), nullptr);
  EXPECT_TRUE(ReadVectorXml(doc.Layer(), &layer, nullptr, "p", nullptr, nullptr));
  EXPECT_EQ(doc.Count(), 0);
}

TEST(VectorXml, CommonAttributesAndTheirDefaultsOnReading) {
  tvtest::VectorDocument doc;
  ReadInto(doc,
           "<Layer>"
           "<S type=\"rect\" x=\"1\" y=\"2\" w=\"3\" h=\"4\"/>"
           "<S c=\"00ff00\" aa=\"true\" name=\"n\" visible=\"false\" alpha=\"300\" rot=\"0.25\" type=\"rect\"/>"
           "<S c=\"zz\" aa=\"TRUE\" visible=\"yes\" alpha=\"half\" rot=\"turned\" type=\"ellipse\" x=\"5\"/>"
           "<S c=\"\" visible=\"\" alpha=\"\"/>"
           "</Layer>");
  // All four elements count, since a damaged attribute never drops the object it belongs to.
  ASSERT_EQ(doc.Count(), 4);
  const P& plain = doc.At(0).GetProp();
  EXPECT_EQ(plain.color, 0xFF000000u);
  EXPECT_FALSE(plain.antiAlias);
  EXPECT_TRUE(plain.visible);
  EXPECT_EQ(plain.alpha, 255);
  EXPECT_EQ(doc.At(0).GetRotation(), 0.0);

  const P& set = doc.At(1).GetProp();
  EXPECT_EQ(set.color, 0xFF00FF00u);  // the alpha byte is always opaque
  EXPECT_TRUE(set.antiAlias);
  EXPECT_EQ(set.name, L"n");
  EXPECT_FALSE(set.visible);
  EXPECT_EQ(set.alpha, 44);  // the low eight bits of 300
  EXPECT_EQ(doc.At(1).GetRotation(), 0.25);

  // Damaged values take their defaults and the element is read on.
  const P& damaged = doc.At(2).GetProp();
  EXPECT_EQ(damaged.color, 0xFF000000u);
  // "TRUE" does not count as true, because the comparison is case-sensitive.
  EXPECT_FALSE(damaged.antiAlias);
  // Text other than "true" means false, even "yes". Only a missing or empty value falls back to
  // visible, as the first and last elements show.
  EXPECT_FALSE(damaged.visible);
  EXPECT_EQ(damaged.alpha, 255);
  EXPECT_EQ(doc.At(2).GetRotation(), 0.0);
  EXPECT_EQ(damaged.type, P::kEllipse);
  EXPECT_EQ(doc.At(2).GetRect().x, 5);

  const P& empty = doc.At(3).GetProp();
  EXPECT_EQ(empty.color, 0xFF000000u);
  EXPECT_TRUE(empty.visible);
  EXPECT_EQ(empty.alpha, 255);
}

TEST(VectorXml, KindsAndGeometryOnReading) {
  tvtest::VectorDocument doc;
  // Each element probes one rule, and the checks below address them by their position in this
  // list.
  ReadInto(doc,
           "<Layer>"
           "<S type=\"poly\" p=\"1,2,3\"/>"
           "<S p=\"1,2\" r=\"2.9\" m=\"0.5\" a=\"7\"/>"
           "<S/>"
           "<S type=\"star\" name=\"odd\" x=\"5\"/>"
           "<S type=\"frect\" r=\"3\" x=\"50\" y=\"40\" w=\"-20\" h=\"-10\"/>"
           "<S type=\"ellipse\" x=\"1.9\" y=\"-1.9\" w=\"10\" h=\"10\" round=\"true\" roundRate=\"0.3\"/>"
           "<S type=\"line\" r=\"5\" p=\"0,0,4,4\" round=\"true\"/>"
           "<S type=\"poly\" p=\"0,0\" round=\"true\" roundRate=\"0.2\" oddEven=\"true\"/>"
           "<S type=\"rect\" x=\"left\" y=\"2\" w=\"3\" h=\"4\"/>"
           "<S type=\"Rect\"/>"
           "<S type=\"line\" r=\"1e300\" p=\"1e308,-1e308,5,-2e6\"/>"
           "<S type=\"rect\" x=\"-1e10\" y=\"3e9\" w=\"1e7\" h=\"-1e7\"/>"
           "</Layer>");
  ASSERT_EQ(doc.Count(), 12);
  EXPECT_EQ(doc.At(0).GetType(), P::kPolygon);
  // The odd number of values is padded with a zero, so 1,2,3 becomes the points (1, 2) and (3, 0).
  EXPECT_EQ(doc.At(0).GetPoints(), (Points{{1, 2}, {3, 0}}));
  EXPECT_FALSE(doc.At(0).GetProp().round);
  EXPECT_EQ(doc.At(0).GetProp().roundRate, 1.0);

  EXPECT_EQ(doc.At(1).GetType(), P::kStroke);
  // Points without a type make a stroke, whose groups hold three numbers; the missing pressure
  // becomes 0.
  EXPECT_EQ(doc.At(1).GetStrokePoints(), (std::vector<CStrokePoint>{{1, 2, 0}}));
  // 2.9 is cut to 2, not rounded to 3.
  EXPECT_EQ(doc.At(1).GetProp().lineWidth, 2);
  EXPECT_EQ(doc.At(1).GetProp().strokeMinRate, 0.5);
  EXPECT_TRUE(doc.At(1).GetProp().strokePressure);
  EXPECT_EQ(doc.At(1).GetProp().alpha, 255);  // "a" is not the opacity

  // No type and no points: a stroke without points, width 0.
  EXPECT_EQ(doc.At(2).GetType(), P::kStroke);
  EXPECT_TRUE(doc.At(2).GetStrokePoints().empty());
  EXPECT_EQ(doc.At(2).GetProp().lineWidth, 0);

  // An unknown type gives kind 0 but keeps the common attributes, such as the name.
  EXPECT_EQ(doc.At(3).GetType(), 0);
  EXPECT_EQ(doc.At(3).GetProp().name, L"odd");

  EXPECT_EQ(doc.At(4).GetType(), P::kFrameRect);
  // Negative sizes are turned round for this kind: x = 50 - 20 = 30 with width 20, and y = 40 - 10
  // = 30 with height 10.
  EXPECT_EQ(doc.At(4).GetRect(), NRECT(30, 30, 20, 10));
  EXPECT_EQ(doc.At(4).GetProp().lineWidth, 3);

  // Round attributes apply to every rectangle kind; positions are truncated toward zero.
  EXPECT_EQ(doc.At(5).GetRect(), NRECT(1, -1, 10, 10));
  EXPECT_TRUE(doc.At(5).GetProp().round);
  EXPECT_EQ(doc.At(5).GetProp().roundRate, 0.3);

  EXPECT_EQ(doc.At(6).GetType(), P::kLine);
  // A line ignores the "round" attribute that its element carries.
  EXPECT_FALSE(doc.At(6).GetProp().round);
  EXPECT_EQ(doc.At(6).GetProp().roundRate, 0.5);
  EXPECT_EQ(doc.At(6).GetProp().lineWidth, 5);

  EXPECT_TRUE(doc.At(7).GetProp().round);
  EXPECT_EQ(doc.At(7).GetProp().roundRate, 0.2);
  EXPECT_TRUE(doc.At(7).GetProp().oddEven);

  // Letters in a coordinate cost that coordinate only; the next element is read too.
  EXPECT_EQ(doc.At(8).GetType(), P::kRect);
  EXPECT_EQ(doc.At(8).GetRect(), NRECT(0, 2, 3, 4));
  // Type names are matched with their case, so "Rect" is as unknown as "star".
  EXPECT_EQ(doc.At(9).GetType(), 0);

  // Geometry stays within a million pixels of the origin, whatever the file says.
  EXPECT_EQ(doc.At(10).GetPoints(), (Points{{1e6, -1e6}, {5, -1e6}}));
  EXPECT_EQ(doc.At(10).GetProp().lineWidth, 1000000);
  // The limit applies to each of the four numbers with its sign kept. 3e9 would not even fit a
  // 32-bit integer, so the value has to be limited before it is converted.
  EXPECT_EQ(doc.At(11).GetRect(), NRECT(-1000000, 1000000, 1000000, -1000000));
}

TEST(VectorXml, AtMost1024ObjectsAndThoseAlreadyThereStay) {
  tvtest::VectorDocument doc;
  doc.Add().SetRect(0, 0, 1, 1);
  std::string text = "<Layer>";
  for (int i = 0; i < 1030; ++i) text += "<S name=\"o" + std::to_string(i) + "\" p=\"1,1,1\"/>";
  text += "</Layer>";
  const TiXmlElement layer = tvtest::Parse(text);
  // Static because the lambda below captures nothing and could not reach a local variable. It
  // outlives the test body, so it is emptied before use.
  static std::vector<std::pair<int, int>> reports;
  reports.clear();
  const TProgressFunc record = [](TProgressInfo info) {
    reports.emplace_back(info.current, info.total);
    return false;  // reading cannot be cancelled
  };
  EXPECT_TRUE(ReadVectorXml(doc.Layer(), &layer, nullptr, "", nullptr, record));
  // One rectangle was already there, so only 1023 of the 1030 strokes fit: o0 to o1022 at indices
  // 1 to 1023.
  ASSERT_EQ(doc.Count(), 1024);
  EXPECT_EQ(doc.At(0).GetType(), P::kRect);
  EXPECT_EQ(doc.At(1).GetProp().name, L"o0");
  EXPECT_EQ(doc.At(1023).GetProp().name, L"o1022");
  EXPECT_EQ(doc.At(1).GetEngine(), &doc.Engine());
  // Reports are thinned in time; each one counts the elements.
  for (const auto& report : reports) EXPECT_EQ(report.second, 1030);

  // In an empty layer the first 1024 of 1030 are read.
  tvtest::VectorDocument fresh;
  EXPECT_TRUE(ReadVectorXml(fresh.Layer(), &layer, nullptr, "", nullptr, nullptr));
  ASSERT_EQ(fresh.Count(), 1024);
  EXPECT_EQ(fresh.At(1023).GetProp().name, L"o1023");
}

TEST(VectorXml, ComicTemplatesReadTheirPageGeometry) {
  tvtest::VectorDocument doc;
  ReadInto(doc,
           "<Layer><S type=\"comic\" name=\"B\" innerWidth=\"17.5\" innerHeight=\"26\" outerWidth=\"21\" "
           "outerHeight=\"x\" cutSize=\"0.3\" open=\"true\" openOffset=\"\"/></Layer>");
  ASSERT_EQ(doc.Count(), 1);
  const P& p = doc.At(0).GetProp();
  EXPECT_EQ(p.type, P::kComicTemplate);
  EXPECT_EQ(p.name, L"B");
  // The unreadable outer height and the empty offset both become 0, and the values beside them are
  // still read.
  EXPECT_EQ(p.comic, (TComicTemplate{17.5, 26, 21, 0, 0.3, true, 0}));
  TComicTemplate comic;
  const TiXmlElement bare = tvtest::Parse("<S open=\"True\"/>");
  ReadComicTemplateXml(&bare, comic);
  // Sizes missing from the element become 0, and "True" with a capital letter does not open the
  // page.
  EXPECT_EQ(comic, (TComicTemplate{0, 0, 0, 0, 0, false, 0}));
}

}  // namespace
