/*
 * Saves a small document, edits its XML description in memory and loads the edited text against
 * the saved pack, so that a difference in the result can be traced to the edit. The fixture holds
 * the source engine, the saved files and the editable description; pixel checks compare loaded
 * tiles with those of the source engine. Bad values in a layer mostly fall back to defaults, while
 * bad document-level numbers refuse the file. Tests of refusal, appending and replacing load into
 * an engine that already has content and check what became of it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "fileformats/native/TvrFile.h"
#include "foundation/ChunkPack.h"
#include "foundation/TimeTag.h"
#include "image/Image32.h"
#include "tests/fileformats/DocumentCompare.h"
#include "tests/fileformats/native/TvrTestSupport.h"
#include "tests/foundation/AnsweredReports.h"

// How the reader treats what a description says, element by element: crafted descriptions read
// against the pack of a saved four-layer page.
namespace {

using namespace reru;
using tvtest::Description;
using tvtest::SavedTvr;

// Layers 0 .. 3 from the bottom: 32-bit, 8-bit, 1-bit, 32-bit, each with pixels of its own.
std::unique_ptr<CMangaEngine> FourLayers() {
  auto engine = tvtest::NewEngine(260, 140);
  const int kinds[] = {CMangaLayer::k32bpp, CMangaLayer::k8bpp, CMangaLayer::k1bpp, CMangaLayer::k32bpp};
  // The seed goes up with each painted layer, so the two 32-bit layers get 10 and 13. Their pixels
  // therefore differ, and a layer that read the other's chunk would fail the image comparison.
  unsigned seed = 10;
  for (int kind : kinds) {
    CMangaLayer* layer = tvtest::AddLayer(*engine, kind);
    if (kind == CMangaLayer::k32bpp) tvtest::Paint(layer->GetTile32(), 0, 0, 260, 140, seed++);
    if (kind == CMangaLayer::k8bpp) tvtest::Paint(layer->GetTile8(), 0, 0, 260, 140, seed++);
    if (kind == CMangaLayer::k1bpp) tvtest::Paint(layer->GetTile1(), 0, 0, 260, 140, seed++);
  }
  return engine;
}

// GoogleTest builds a new fixture for each test, so edits to the description or the pack made in
// one test do not reach the next. Within a test, edits to d_ add up until the description is
// loaded.
class TvrReadRules : public ::testing::Test {
 protected:
  // The declaration order of these three members matters: C++ initialises them top to bottom, and
  // saving needs the finished document, just as the description needs the saved text.
  std::unique_ptr<CMangaEngine> source_ = FourLayers();
  SavedTvr saved_{*source_};
  Description d_{saved_.XmlText()};

  // The description is turned into text at the moment of the call, so edits to d_ count only if
  // they are made before it.
  std::unique_ptr<CMangaEngine> Load(CTVROpenInfo& info) { return saved_.Load(info, d_.Text()); }
  std::unique_ptr<CMangaEngine> Load() {
    CTVROpenInfo info;
    return Load(info);
  }
};

TEST_F(TvrReadRules, StampsThatDoNotVerifySetTheStampFlagAndStillLoad) {
  struct Case {
    const char* what;
    void (*edit)(Description&);
    int flag;
  };
  // A failed stamp is reported, not refused: the flag becomes 1 and the four layers still load.
  // The two stamps differ when absent: a missing CreateTime sets the flag, a missing UpdateTime
  // leaves it at 0.
  const Case cases[] = {
      {"as written", [](Description&) {}, 0},
      {"CreateTime without timeHash", [](Description& d) { d.Child("CreateTime")->RemoveAttribute("timeHash"); }, 1},
      {"CreateTime digest of another time",
       [](Description& d) { d.Child("CreateTime")->SetAttribute("time", "12345"); }, 1},
      {"no CreateTime", [](Description& d) { d.Root()->RemoveChild(d.Child("CreateTime")); }, 1},
      {"UpdateTime with a wrong digest",
       [](Description& d) { d.Child("UpdateTime")->SetAttribute("timeHash", "00000000000000000000000000000000"); }, 1},
      {"no UpdateTime", [](Description& d) { d.Root()->RemoveChild(d.Child("UpdateTime")); }, 0},
      {"a re-signed time", [](Description& d) {
         // The digest is computed from the same text that the time attribute gets, so the pair
         // agrees and the flag stays 0 although the time is not the one saved.
         d.Child("CreateTime")->SetAttribute("time", "1000");
         d.Child("CreateTime")->SetAttribute("timeHash", MakeTimeTag("1000").c_str());
       }, 0},
  };
  const std::string original = d_.Text();
  for (const Case& c : cases) {
    // Each case starts from a fresh parse of the saved text, so the removals and changes of one
    // case do not carry into the next.
    Description d(original);
    c.edit(d);
    CTVROpenInfo info;
    bool ok = false;
    auto engine = saved_.Load(info, d.Text(), &ok);
    EXPECT_TRUE(ok) << c.what;
    EXPECT_EQ(info.stampFlag, c.flag) << c.what;
    EXPECT_EQ(engine->GetLayers().Count(), 4) << c.what;
  }
}

TEST_F(TvrReadRules, SnapsAreReadUpToTenWithTheirGeometry) {
  TiXmlElement* snaps = d_.Child("Snaps");
  for (int i = 0; i < 12; ++i) {
    TiXmlElement snap("Snap");
    snap.SetAttribute("name", ("s" + std::to_string(i)).c_str());
    snap.SetAttribute("type", "para");
    snap.SetAttribute("rad", std::to_string(i).c_str());
    snaps->InsertEndChild(snap);
  }
  CTVROpenInfo info;
  auto engine = Load(info);
  // Twelve snaps are offered and the first ten in file order are kept: index 9 holds s9, whose rad
  // of 9 became its angle.
  ASSERT_EQ(engine->GetSnaps().size(), 10u);
  EXPECT_EQ(engine->GetSnaps()[9].name, L"s9");
  EXPECT_EQ(engine->GetSnaps()[9].angle, 9.0);

  Description kinds(
      "<Tovrin width=\"5\" height=\"5\"><Snaps>"
      "<Snap name=\"v\" type=\"vanish\"><point x=\"1\" y=\"2\"/><point x=\"3\" y=\"4\"/>"
      "<point x=\"5\" y=\"6\"/><point x=\"7\" y=\"8\"/><point x=\"9\" y=\"9\"/><point x=\"9\" y=\"9\"/></Snap>"
      "<Snap type=\"radial\" x=\"12.9\" y=\"-3.7\"/>"
      "<Snap type=\"circle\" x=\"1e12\" y=\"junk\"/>"
      "<Snap type=\"curve\" ellipse=\"TRUE\"><point x=\"1\"/><point y=\"2\"/><point x=\"3\" y=\"4\"/></Snap>"
      "<Snap type=\"spiral\" rad=\"2\"/>"
      "</Snaps><Layers/></Tovrin>");
  CTVROpenInfo kindsInfo;
  auto fromKinds = saved_.Load(kindsInfo, kinds.Text());
  const std::vector<CSnapData>& s = fromKinds->GetSnaps();
  ASSERT_EQ(s.size(), 5u);
  // Six points are given and four kept; the last one kept is the fourth in the file, (7, 8).
  EXPECT_EQ(s[0].kind, 4);
  EXPECT_EQ(s[0].count, 4);
  EXPECT_EQ(s[0].points[3], CVector2<double>(7, 8));
  EXPECT_EQ(s[1].kind, 1);
  // Fractions are cut toward zero, not rounded: 12.9 gives 12 and -3.7 gives -3.
  EXPECT_EQ(s[1].centre, IPOINT(12, -3));
  EXPECT_EQ(s[2].kind, 2);
  // A number beyond the int range ends at the largest int, and text that is no number reads as 0.
  EXPECT_EQ(s[2].centre, IPOINT(2147483647, 0));
  EXPECT_EQ(s[3].kind, 3);
  // The capitals in "TRUE" keep the flag at 0. A curve point that lacks a coordinate is kept with
  // 0 in its place, so x="1" alone becomes (1, 0).
  EXPECT_EQ(s[3].flag, 0);
  EXPECT_EQ(s[3].curve, (std::vector<CVector2<double>>{{1, 0}, {0, 2}, {3, 4}}));
  // The type "spiral" ends as kind 0, and its rad of 2 is not taken over as the angle.
  EXPECT_EQ(s[4].kind, 0);
  EXPECT_EQ(s[4].angle, 0.0);
}

TEST_F(TvrReadRules, ADescriptionWithoutLayersGivesOneEmptyThirtyTwoBitLayer) {
  // The first text has a canvas size but no Layers element; the second has another root name, an
  // empty Layers element and no size. Both must load.
  for (const char* text : {"<Tovrin width=\"300\" height=\"200\"/>", "<Other><Layers/></Other>"}) {
    CTVROpenInfo info;
    bool ok = false;
    auto engine = saved_.Load(info, text, &ok);
    EXPECT_TRUE(ok) << text;
    ASSERT_EQ(engine->GetLayers().Count(), 1) << text;
    EXPECT_EQ(engine->GetLayer(0)->Type(), CMangaLayer::k32bpp);
    EXPECT_FALSE(engine->GetLayer(0)->GetTile32().IsTileExist(0, 0));
    // The document also needs one selection as wide as its canvas, including when the text gives
    // no width, so the expected value is taken from the engine and not written as a number.
    ASSERT_EQ(engine->GetSelects().Count(), 1) << text;
    EXPECT_EQ(engine->GetSelects().Get(0)->GetImage().Width(), engine->GetWidth());
  }
}

TEST_F(TvrReadRules, NamesAndValuesReadByTheirTables) {
  struct Case {
    const char* attribute;
    const char* text;
    int layer;
    void (*check)(const CMangaLayer&);
  };
  // Text that a table or number parser does not accept leaves a usable value and does not fail the
  // load: alpha "abc" gives 255, an empty halftoneLine gives 60, ofsx "1.5" gives 0. Names are
  // case-sensitive, so "Screen" reads as mode 1 and "screen" as 7. The layer's type can matter
  // too: "wcEdge" takes effect on the 32-bit layer 0 but not on the 8-bit layer 1.
  const Case cases[] = {
      {"mode", "Screen", 0, [](const CMangaLayer& l) { EXPECT_EQ(l.GetMode(), 1); }},
      {"mode", "screen", 0, [](const CMangaLayer& l) { EXPECT_EQ(l.GetMode(), 7); }},
      {"mode", "through", 0, [](const CMangaLayer& l) { EXPECT_EQ(l.GetMode(), 0); }},
      {"halftoneDensityType", "step", 1, [](const CMangaLayer& l) { EXPECT_EQ(l.GetProp().halftoneDensityType, 1); }},
      {"halftoneDensityType", "Fixed", 1, [](const CMangaLayer& l) { EXPECT_EQ(l.GetProp().halftoneDensityType, 0); }},
      {"halftoneType", "xline", 1, [](const CMangaLayer& l) { EXPECT_EQ(l.GetHalftoneType(), 2); }},
      {"halftoneLine", "", 1, [](const CMangaLayer& l) { EXPECT_EQ(l.GetHalftoneLine(), 60); }},
      {"aa", "on", 2, [](const CMangaLayer& l) { EXPECT_EQ(l.GetAA(), 1); }},
      {"alpha", "abc", 0, [](const CMangaLayer& l) { EXPECT_EQ(l.GetAlpha(), 255); }},
      {"alpha", "300", 0, [](const CMangaLayer& l) { EXPECT_EQ(l.GetAlpha(), 255); }},
      {"alpha", "64", 0, [](const CMangaLayer& l) { EXPECT_EQ(l.GetAlpha(), 64); }},
      {"ofsx", "1.5", 0, [](const CMangaLayer& l) { EXPECT_EQ(l.OffsetX(), 0); }},
      {"group", "x", 0, [](const CMangaLayer& l) { EXPECT_EQ(l.GetGroup(), -1); }},
      {"visible", "0", 0, [](const CMangaLayer& l) { EXPECT_TRUE(l.Visible()); }},
      {"locked", "yes", 0, [](const CMangaLayer& l) { EXPECT_FALSE(l.Locked()); }},
      {"color", "ff00ff00", 2, [](const CMangaLayer& l) { EXPECT_EQ(l.GetColor(), 0xFF00FF00u); }},
      {"color", "green", 2, [](const CMangaLayer& l) { EXPECT_EQ(l.GetColor(), 0u); }},
      {"effect", "wcEdge", 0, [](const CMangaLayer& l) { EXPECT_EQ(l.GetEffect(), 1); }},
      {"effect", "wcEdge", 1, [](const CMangaLayer& l) { EXPECT_EQ(l.GetEffect(), 0); }},
      {"width", "100000", 0, [](const CMangaLayer& l) { EXPECT_EQ(l.Width(), 32760); }},
  };
  const std::string original = d_.Text();
  for (const Case& c : cases) {
    // The check functions do not know which case they serve, so the trace adds the attribute and
    // its text to their failure messages.
    SCOPED_TRACE(std::string(c.attribute) + "=\"" + c.text + "\"");
    Description d(original);
    d.Layer(c.layer)->SetAttribute(c.attribute, c.text);
    CTVROpenInfo info;
    auto engine = saved_.Load(info, d.Text());
    ASSERT_EQ(engine->GetLayers().Count(), 4);
    c.check(*engine->GetLayer(c.layer));
  }
}

// A layer stored at an offset off the 128-pixel tile grid comes back on the grid, its pixels where
// they were on the canvas, including those past the canvas's edges.
TEST_F(TvrReadRules, ALayerOffTheTileGridIsRetiledWithItsPixelsInPlace) {
  // Neither 50 nor -7 is a multiple of 128, and one lies on each side of zero, so the move to the
  // grid is tried in both directions.
  d_.Layer(0)->SetAttribute("ofsx", "50");
  d_.Layer(0)->SetAttribute("ofsy", "-7");
  auto engine = Load();
  const CMangaLayer& layer = *engine->GetLayer(0);
  // The remainder of a negative multiple of 128 is 0 in C++, so this check also accepts an offset
  // such as -128.
  EXPECT_EQ(layer.OffsetX() % 128, 0);
  EXPECT_EQ(layer.OffsetY() % 128, 0);
  EXPECT_TRUE(layer.IsTileAligned());
  const CImageTile32& stored = source_->GetLayer(0)->GetTile32();
  // The samples include points off the 260 x 140 canvas: stored (0, 0) lies at (50, -7), above it,
  // and stored (259, 139) at (309, 132), past its right edge. Retiling must not clip either.
  for (const auto& [x, y] : {std::pair{0, 0}, {0, 7}, {13, 40}, {209, 139}, {259, 139}, {259, 0}, {100, 66}}) {
    // Stored pixel (x, y) lies on the canvas at (x + 50, y - 7).
    const int cx = x + 50, cy = y - 7;
    // GetPixel counts from the layer's own corner, so the new offset is subtracted from the canvas
    // position before the lookup.
    EXPECT_EQ(layer.GetTile32().GetPixel(cx - layer.OffsetX(), cy - layer.OffsetY()), stored.GetPixel(x, y))
        << x << "," << y;
  }
}

TEST_F(TvrReadRules, ElementsWithoutSizeOrKnownTypeMakeNoLayer) {
  d_.Layer(0)->SetAttribute("width", "abc");  // no size: no layer, no entry
  d_.Layer(1)->SetAttribute("height", "0");
  d_.Layer(2)->SetAttribute("type", "");      // a type without layer: no layer, but an entry
  d_.Layer(3)->SetAttribute("type", "64bpp");
  CTVROpenInfo info;
  auto engine = Load(info);
  ASSERT_EQ(engine->GetLayers().Count(), 1);  // the empty layer of a document without any
  EXPECT_FALSE(engine->GetLayer(0)->GetTile32().IsTileExist(0, 0));
  // The two entries belong to elements 2 and 3, which have a size but no usable type. Callers
  // therefore cannot take the length of these lists as the number of layers made.
  EXPECT_EQ(info.loadedNames.size(), 2u);
  EXPECT_EQ(info.loadTimes.size(), 2u);
  EXPECT_TRUE(info.missingData.empty());
}

TEST_F(TvrReadRules, ALayerReadsTheChunkOfItsPositionWhateverItsId) {
  // Ids 12 and 7, given to positions 0 and 3, lie outside the positions 0 to 3. Finding chunks by
  // id would leave the two layers compared below without their pixels.
  const int ids[] = {12, 3, 0, 7};
  for (int i = 0; i < 4; ++i) d_.Layer(i)->SetAttribute("id", std::to_string(ids[i]).c_str());
  auto engine = Load();
  ASSERT_EQ(engine->GetLayers().Count(), 4);
  EXPECT_EQ(engine->GetLayer(3)->GetId(), 7);
  tvtest::ExpectSameImage(source_->GetLayer(3)->GetTile32(), engine->GetLayer(3)->GetTile32(), "layer3img");
  tvtest::ExpectSameImage(source_->GetLayer(0)->GetTile32(), engine->GetLayer(0)->GetTile32(), "layer0img");
}

TEST_F(TvrReadRules, ChunksThatAreMissingOrDoNotDecodeAreListedAsMissingData) {
  d_.Layer(0)->SetAttribute("bin", "nowhere");
  d_.Layer(2)->SetAttribute("bin", "layer0img");  // a 32-bit tile stream read as 1-bit tiles
  d_.Layer(0)->SetAttribute("name", "gone");
  d_.Layer(2)->SetAttribute("name", "damaged");
  CTVROpenInfo info;
  auto engine = Load(info);
  ASSERT_EQ(engine->GetLayers().Count(), 4);
  // A chunk that fails costs the layer its pixels, not its place: it keeps its size and type, and
  // its name is listed in stack order. Layer 1, read between the two failures, must come through
  // intact.
  EXPECT_EQ(info.missingData, (std::vector<std::wstring>{L"gone", L"damaged"}));
  EXPECT_EQ(engine->GetLayer(0)->Width(), 260);
  EXPECT_EQ(engine->GetLayer(0)->Type(), CMangaLayer::k32bpp);
  tvtest::ExpectSameImage(source_->GetLayer(1)->GetTile8(), engine->GetLayer(1)->GetTile8(), "intact");
}

TEST_F(TvrReadRules, UnnamedLayersLackingPixelsAreListedByTheirPlace) {
  // Unnamed layers used to show as bare commas in the message built from this list.
  for (int i : {0, 1, 3}) {
    d_.Layer(i)->SetAttribute("bin", "nowhere");
    d_.Layer(i)->SetAttribute("name", "");
  }
  // This replaces the blank name set by the loop, so the list has to mix placeholders with a real
  // name.
  d_.Layer(3)->SetAttribute("name", "named");
  CTVROpenInfo info;
  auto engine = Load(info);
  ASSERT_EQ(engine->GetLayers().Count(), 4);
  // Places count from 1 at the bottom: layers 0 and 1 become #1 and #2, while layer 3 is listed by
  // its name and not as #4.
  EXPECT_EQ(info.missingData, (std::vector<std::wstring>{L"#1", L"#2", L"named"}));
}

// Appends a zlib chunk of `size` zero bytes to the saved pack: a few kilobytes in the file.
void AppendZeroChunk(const SavedTvr& saved, const char* name, std::size_t size) {
  const std::wstring path = saved.Dir().W("extra.bin");
  {
    CPackerEncode pack;
    // GoogleTest's ASSERT macros need a function that returns void, and a failure leaves only this
    // helper: the calling test runs on, already marked as failed.
    ASSERT_TRUE(pack.Open(path));
    ASSERT_TRUE(pack.AddChunk(std::vector<std::uint8_t>(size, 0).data(), size, name, kPackMethodZlib));
    // The pack must be closed before the file is read back below, so that its bytes are complete
    // on disk.
    ASSERT_TRUE(pack.Close());
  }
  const tvtest::Bytes extra = tvtest::ReadAll(saved.Dir().P("extra.bin"));
  // Append mode writes after the end of the saved pack and leaves the earlier chunks where they
  // are, so the other layers can still be read.
  std::FILE* f = std::fopen(saved.Dir().P("doc.tvrbin").c_str(), "ab");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fwrite(extra.data(), 1, extra.size(), f), extra.size());
  std::fclose(f);
}

TEST_F(TvrReadRules, ChunksLargerThanTheirReaderCanUseAreRefusedWithoutInflating) {
  // 16 MiB of zeros would pass as a row stream repeating row 0; no 260 x 140 layer needs it.
  AppendZeroChunk(saved_, "bomb", std::size_t(16) << 20);
  d_.Layer(1)->SetAttribute("bin", "bomb");
  d_.Layer(1)->SetAttribute("name", "big");
  CTVROpenInfo info;
  auto engine = Load(info);
  EXPECT_EQ(info.missingData, (std::vector<std::wstring>{L"big"}));
  tvtest::ExpectSameImage(source_->GetLayer(0)->GetTile32(), engine->GetLayer(0)->GetTile32(), "intact");

  // The thumbnail takes its own size's pixels (a little more is tolerated), and at most 1024 a
  // side whatever the description claims.
  CImage32 thumb;
  int w = 0, h = 0;
  // The unedited thumbnail must read first; otherwise the refusals below would prove nothing about
  // the edits.
  ASSERT_TRUE(ReadTvrThumbnail(thumb, d_.Text(), saved_.Pack(), 0, w, h));
  // The first case claims 256 x 256, which at four bytes a pixel is 262,144 bytes, against
  // 16,777,216 in the chunk. The second keeps the real chunk but claims 2000 a side, above the
  // limit of 1024.
  for (const auto& [bin, size, ok] : {std::tuple{"bomb", "256", false}, {"thumb", "2000", false}}) {
    Description d(d_.Text());
    d.Child("Thumb")->SetAttribute("bin", bin);
    d.Child("Thumb")->SetAttribute("width", size);
    d.Child("Thumb")->SetAttribute("height", size);
    EXPECT_EQ(ReadTvrThumbnail(thumb, d.Text(), saved_.Pack(), 0, w, h), ok) << bin << " " << size;
  }
}

TEST_F(TvrReadRules, PixelsAreLeftOutWhenNotAskedForOrHidden) {
  d_.Layer(1)->SetAttribute("visible", "false");
  CTVROpenInfo hidden;
  // With skipHidden set, the hidden layer still joins the stack with its size; only its pixels
  // stay unread. Layer 2 shows that visible layers are read as usual.
  hidden.skipHidden = 1;
  auto a = Load(hidden);
  EXPECT_FALSE(a->GetLayer(1)->GetTile8().IsTileExist(0, 0));
  EXPECT_TRUE(a->GetLayer(2)->GetTile1().IsTileExist(0, 0));
  EXPECT_EQ(a->GetLayer(1)->Width(), 260);

  CTVROpenInfo none;
  none.loadData = 0;
  auto b = Load(none);
  ASSERT_EQ(b->GetLayers().Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FALSE(b->GetLayer(i)->GetTile32().IsTileExist(0, 0)) << i;
    EXPECT_FALSE(b->GetLayer(i)->GetTile1().IsTileExist(0, 0)) << i;
  }
  // Pixels that were not asked for do not count as missing, so a caller that reads only the
  // structure gets no report of damage.
  EXPECT_TRUE(none.missingData.empty());
}

// Two layers with one id would make every lookup by id (folders, links, replace by id) pick one
// of them at random; which folder the members under that id belonged to cannot be told.
TEST_F(TvrReadRules, RepeatedIdsAreMadeUniqueAndTheirMembersMoveToTopLevel) {
  const int ids[] = {4, 2, 4, 9};
  // Layers 1 and 3 both name parent 4, an id held by layers 0 and 2, so their folder is ambiguous.
  const int parents[] = {-1, 4, -1, 4};
  for (int i = 0; i < 4; ++i) {
    d_.Layer(i)->SetAttribute("id", std::to_string(ids[i]).c_str());
    d_.Layer(i)->SetAttribute("parentId", std::to_string(parents[i]).c_str());
  }
  auto engine = Load();
  ASSERT_EQ(engine->GetLayers().Count(), 4);
  // The first holder of id 4 keeps it. The second gets 10, one above the highest id in the
  // description, 9, so it cannot clash with a layer that comes later.
  const int expectedIds[] = {4, 2, 10, 9};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(engine->GetLayer(i)->GetId(), expectedIds[i]) << i;
    EXPECT_EQ(engine->GetLayer(i)->GetParentId(), -1) << i;
  }
}

TEST_F(TvrReadRules, AppendedLayersGoOnTopWithShiftedIdsAndLeaveTheDocumentAlone) {
  const int ids[] = {0, 1, 2, 5};
  const int parents[] = {-1, -1, 1, 1};
  for (int i = 0; i < 4; ++i) {
    d_.Layer(i)->SetAttribute("id", std::to_string(ids[i]).c_str());
    d_.Layer(i)->SetAttribute("parentId", std::to_string(parents[i]).c_str());
  }
  // The width of 999 must not reach the target, whose canvas stays 100 wide.
  d_.Root()->SetAttribute("width", "999");
  auto target = tvtest::NewEngine(100, 80);
  target->SetDpi(72);
  target->GetGuides().push_back({1, 5.0});
  for (int id : {7, 3}) tvtest::AddLayer(*target, CMangaLayer::k32bpp)->SetId(id);
  // The bottom layer is made current, so the checks below show that new layers go to the top of
  // the stack and not next to the current one.
  target->SetCurrentLayer(0);

  CTVROpenInfo info;
  info.append = 1;
  ASSERT_TRUE(saved_.LoadInto(*target, info, d_.Text()));
  ASSERT_EQ(target->GetLayers().Count(), 6);
  // The shift is one more than the target's highest id: 7 + 1 = 8, so ids 0, 1, 2, 5 become 8, 9,
  // 10, 13. Parent ids move by the same amount, 1 to 9, so that folders keep their members; -1
  // means top level and is not shifted.
  const int expectedIds[] = {7, 3, 8, 9, 10, 13};
  const int expectedParents[] = {-1, -1, -1, -1, 9, 9};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(target->GetLayer(i)->GetId(), expectedIds[i]) << i;
    EXPECT_EQ(target->GetLayer(i)->GetParentId(), expectedParents[i]) << i;
  }
  // The current layer moves from 0 to the topmost appended one.
  EXPECT_EQ(target->GetLayers().ActiveIndex(), 5);
  EXPECT_EQ(target->GetWidth(), 100);
  EXPECT_EQ(target->GetDpi(), 72);
  EXPECT_EQ(target->GetGuides().size(), 1u);
  // The stamps in the description are as saved and would verify, yet an append reports 1.
  // Replacing by id does the same.
  EXPECT_EQ(info.stampFlag, 1);
  // Two layers were there before, so the file's layer 1 is found at index 3.
  tvtest::ExpectSameImage(source_->GetLayer(1)->GetTile8(), target->GetLayer(3)->GetTile8(), "appended");
}

TEST_F(TvrReadRules, AnAppendThatWouldOverfillTheStackAddsNothing) {
  auto target = tvtest::NewEngine(16, 16);
  // Room is left for three layers while the file brings four. The limit is passed by one, and
  // still none of the four may be added.
  for (int i = 0; i < CMangaEngine::kMaxLayers - 3; ++i) tvtest::AddLayer(*target, CMangaLayer::k1bpp);
  // The state is captured before the call and compared after it, so layers added before the
  // refusal would show up.
  const tvtest::DocumentState before(*target);
  CTVROpenInfo info;
  info.append = 1;
  EXPECT_FALSE(saved_.LoadInto(*target, info, d_.Text()));
  EXPECT_EQ(tvtest::DocumentState(*target), before);

  d_.Child("Layers")->RemoveChild(d_.Layer(0));  // three layers fit exactly
  EXPECT_TRUE(saved_.LoadInto(*target, info, d_.Text()));
  EXPECT_EQ(target->GetLayers().Count(), CMangaEngine::kMaxLayers);
}

// A progress function that answers false (the user clicked Cancel) does not cut the read short:
// every layer is still reported and read (each at its start, then as its pixels are read), and
// the answer is true, for a new document as for one the file is appended to. The document and the
// reports are the ones a read let run gives.
TEST_F(TvrReadRules, AProgressThatAnswersFalseStillReadsEveryLayer) {
  struct Case {
    const char* what;
    bool append;
    int cancelAt;
  };
  const Case cases[] = {
      {"a new document, cancelled before the first layer", false, 0},
      {"a new document, cancelled after two layers", false, 2},
      {"appended, cancelled before the first layer", true, 0},
      {"appended, cancelled after three layers", true, 3},
  };
  for (const Case& c : cases) {
    auto NewTarget = [&] {
      // A new document starts from a bare engine, without Reset or layers. The append case gets a
      // canvas and two layers first, which with the file's four makes the six expected below.
      auto target = std::make_unique<CMangaEngine>(nullptr, nullptr);
      if (c.append) {
        target->Reset(100, 80);
        for (int id : {7, 3}) tvtest::AddLayer(*target, CMangaLayer::k32bpp)->SetId(id);
        target->SetCurrentLayer(0);
      }
      return target;
    };
    auto Read = [&](CMangaEngine& target, reru::TProgressFunc progress) {
      CTVROpenInfo info;
      info.append = c.append ? 1 : 0;
      return LoadTvrText(target, saved_.XmlText(), saved_.Pack(), 0, saved_.PackSize(), nullptr, info, progress);
    };
    auto cancelled = NewTarget();
    int cancelledReports = 0;
    {
      const tvtest::CAnsweredReports cancel(c.cancelAt);
      EXPECT_TRUE(Read(*cancelled, cancel.Func())) << c.what;
      // The count is copied out here because the object that holds it ends with this block, before
      // the second read sets up its own.
      cancelledReports = cancel.Count();
    }
    EXPECT_EQ(cancelled->GetLayers().Count(), c.append ? 6 : 4) << c.what;

    // The reference run loads the same text and pack into a target built the same way, this time
    // without a cancel. Equal report counts and equal documents then show that the false answer
    // changed nothing.
    auto whole = NewTarget();
    {
      const tvtest::CAnsweredReports goOn;
      EXPECT_TRUE(Read(*whole, goOn.Func())) << c.what;
      EXPECT_GE(goOn.Count(), 4) << c.what;
      EXPECT_EQ(cancelledReports, goOn.Count()) << c.what;
    }
    EXPECT_EQ(tvtest::DocumentState(*cancelled), tvtest::DocumentState(*whole)) << c.what;
    doctest::ExpectSameDocument(*cancelled, *whole, c.what);
  }
}

TEST_F(TvrReadRules, ReplaceByIdGivesTheFileContentToTheLayersOfTheSameId) {
  auto target = tvtest::NewEngine(260, 140);
  tvtest::AddLayer(*target, CMangaLayer::k32bpp)->SetId(4);
  tvtest::AddLayer(*target, CMangaLayer::k8bpp)->SetId(2);
  // The file's ids become 1 to 4 at positions 0 to 3, so id 2 is file layer 1 and id 4 is file
  // layer 3. The target holds the two in the opposite order and must keep its own order.
  for (int i = 0; i < 4; ++i) d_.Layer(i)->SetAttribute("id", std::to_string(i + 1).c_str());
  d_.Layer(1)->SetAttribute("name", "two");
  CTVROpenInfo info;
  info.replaceById = 1;
  ASSERT_TRUE(saved_.LoadInto(*target, info, d_.Text()));
  ASSERT_EQ(target->GetLayers().Count(), 2);
  EXPECT_EQ(target->GetLayer(1)->GetName(), L"two");
  tvtest::ExpectSameImage(source_->GetLayer(1)->GetTile8(), target->GetLayer(1)->GetTile8(), "id 2");
  tvtest::ExpectSameImage(source_->GetLayer(3)->GetTile32(), target->GetLayer(0)->GetTile32(), "id 4");
  EXPECT_EQ(info.loadedNames.size(), 2u);  // ids 1 and 3 have no layer here
  EXPECT_EQ(info.stampFlag, 1);
}

TEST_F(TvrReadRules, DamageThatRefusesTheFileLeavesTheDocumentUntouched) {
  struct Case {
    const char* what;
    std::string text;
  };
  // Each damaged description is parsed separately from the intact text and gets a single fault, so
  // a refusal can be put down to that fault alone.
  Description rootWidth(d_.Text());
  rootWidth.Root()->SetAttribute("width", "wide");
  Description rev(d_.Text());
  rev.Child("UpdateTime")->SetAttribute("rev", "2x");
  Description created(d_.Text());
  created.Child("CreateTime")->SetAttribute("time", "1e9");
  Description bg(d_.Text());
  bg.Root()->SetAttribute("bgColorG", "-");
  // Numbers that describe the whole document must parse completely: "2x" and "1e9" are refused,
  // not read up to the first odd character. This is stricter than for layer attributes, where bad
  // text gives a default.
  const Case cases[] = {
      {"XML that does not parse", "<Tovrin><Layers>"},
      {"a description of blanks", " \n"},
      {"a canvas width that is no number", rootWidth.Text()},
      {"a save counter that is no number", rev.Text()},
      {"a creation time that is no integer", created.Text()},
      {"a background that is no number", bg.Text()},
  };
  auto target = tvtest::NewEngine(64, 48);
  tvtest::AddLayer(*target, CMangaLayer::k8bpp)->SetId(5);
  // The layer, its id and the revision give the target content that a load stopped halfway could
  // overwrite, which the comparison with the earlier state would reveal.
  target->SetRevision(4);
  const tvtest::DocumentState before(*target);
  for (const Case& c : cases) {
    CTVROpenInfo info;
    EXPECT_FALSE(saved_.LoadInto(*target, info, c.text)) << c.what;
    EXPECT_EQ(tvtest::DocumentState(*target), before) << c.what;
  }
  CTVROpenInfo info;
  // The description and pack are both intact here; a stated size one byte off is enough to refuse
  // the load.
  EXPECT_FALSE(LoadTvrText(*target, d_.Text(), saved_.Pack(), 0, saved_.PackSize() + 1, nullptr, info,
                           nullptr)) << "a pack of another size";
  EXPECT_FALSE(LoadTvrText(*target, d_.Text(), saved_.Dir().W("none.tvrbin"), 0, 0, nullptr, info, nullptr))
      << "no pack";
  EXPECT_FALSE(LoadTvr(*target, saved_.Dir().W("none.tvr"), saved_.Pack(), 0, saved_.PackSize(), nullptr,
                       info, nullptr)) << "no description";
  // One comparison covers the three calls above, since none of them may leave a trace.
  EXPECT_EQ(tvtest::DocumentState(*target), before);
}

TEST_F(TvrReadRules, CanvasSizesFromTheFileAreBounded) {
  struct Case {
    const char* width;
    const char* height;
    int w, h;
  };
  // Each side is bounded on its own to 1 .. 32760: 40000 becomes 32760 while the height of 7
  // beside it stays, and 0 and -3 both become 1.
  const Case cases[] = {{"40000", "7", 32760, 7}, {"0", "-3", 1, 1}, {"300", "200", 300, 200}};
  for (const Case& c : cases) {
    // The cases share d_, which works because each one sets both attributes again.
    d_.Root()->SetAttribute("width", c.width);
    d_.Root()->SetAttribute("height", c.height);
    auto engine = Load();
    EXPECT_EQ(engine->GetWidth(), c.w) << c.width;
    EXPECT_EQ(engine->GetHeight(), c.h) << c.height;
    // The selection must follow the bounded width, not the one written in the file.
    EXPECT_EQ(engine->GetSelects().Get(0)->GetImage().Width(), c.w);
  }
}

}  // namespace
