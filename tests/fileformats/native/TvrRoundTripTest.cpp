/*
 * Saves a document as a .tvr description with its .tvrbin pack, loads it into a second engine and
 * compares the two. Page builds the document several tests share; SavedTvr writes it to its own
 * temporary folder and reads the description text back against that pack. Other tests look at the
 * two halves directly, the XML through Description and the chunk order by walking the pack
 * headers. The thumbnail tests compare RenderThumbnail's pixels with values worked out from the
 * canvas. A save also changes the engine it saves, setting its creation time and revision, so
 * tests read those after SavedTvr is built.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fileformats/native/TvrFile.h"
#include "foundation/ChunkPack.h"
#include "foundation/LittleEndian.h"
#include "foundation/MultiThread.h"
#include "image/Image32.h"
#include "tests/document/IccTestProfiles.h"
#include "tests/fileformats/native/TvrTestSupport.h"

namespace {

using namespace reru;
using tvtest::Description;
using tvtest::SavedTvr;

// A 300 x 200 page with one layer of each kind a file keeps, pixels on the raster kinds, and
// settings that differ from every reader default.
struct Page {
  std::unique_ptr<CMangaEngine> engine = tvtest::NewEngine(300, 200);

  // The order of the AddLayer calls fixes the indexes the tests rely on: 0 folder, 1 ink, 2 tone,
  // 3 colour, 4 text, 5 vector. Chunk names such as layer3img and the parent links depend on the
  // same order, so a new layer belongs at the end, and the counts of six in the tests must follow
  // it.
  Page() {
    CMangaEngine& e = *engine;
    e.SetDpi(350);
    e.SetCheckerBG(false);
    e.BgColor() = 0xFF102030u;
    // The second position has more digits than the description keeps: it is written as 1234.57,
    // and the tests expect that rounded value after a load.
    e.GetGuides() = {{0, 12.5}, {1, 1234.5678}};
    TComicGuide& comic = e.GetComicGuide();
    comic.enabled = true;
    comic.visible = true;
    comic.spread = true;
    comic.outerWidth = 25.7;
    comic.outerHeight = 36.4;
    comic.innerWidth = 18.2;
    comic.innerHeight = 25.7;
    comic.nuritashi = 0.5;
    comic.spineWidth = 1.25;
    AddSnaps(e.GetSnaps());

    CMangaLayer* folder = tvtest::AddLayer(e, CMangaLayer::kFolder);
    folder->SetFolderOpen(false);
    folder->SetMode(0);
    folder->SetName(L"Folder <1> & co");

    CMangaLayer* ink = tvtest::AddLayer(e, CMangaLayer::k1bpp);
    tvtest::Paint(ink->GetTile1(), 5, 5, 200, 150, 1);
    ink->SetColor(0xFF0000FFu);
    // Parent links go by layer id, not by index, so the folder has to exist before its children
    // can point at it.
    ink->SetParentId(folder->GetId());

    CMangaLayer* tone = tvtest::AddLayer(e, CMangaLayer::k8bpp);
    tvtest::Paint(tone->GetTile8(), 100, 20, 150, 160, 2);
    tone->SetColor(0xFF336699u);
    tone->GetProp().halftoneType = 1;
    tone->GetProp().halftoneLine = 85;
    tone->GetProp().halftoneDensityType = 1;
    tone->GetProp().halftoneDensityValue = 20;
    tone->SetMasking(true);
    tone->SetMaskingType(1);
    tone->SetParentId(folder->GetId());

    CMangaLayer* colour = tvtest::AddLayer(e, CMangaLayer::k32bpp);
    // Larger than the 300 x 200 page on both axes, so a reader that took the canvas size for the
    // layer size would fail the size and pixel checks.
    colour->GetTile32().Resize(400, 300);
    tvtest::Paint(colour->GetTile32(), 0, 0, 400, 260, 3);
    colour->GetTile32().FillRect(0, 260, 400, 40, 0x80FF8000u);  // flat tiles
    colour->SetOffset(128, -256);
    colour->SetMode(2);
    colour->SetAlpha(128);
    colour->SetLocked(true);
    colour->SetClipping(true);
    colour->SetProtectAlpha(true);
    colour->SetDraft(true);
    colour->SetGroup(2);
    colour->SetEffect(2);
    colour->SetEdgeWidth(4);
    colour->SetEdgeAlpha(200);
    colour->SetName(L"色 layer");

    CMangaLayer* text = tvtest::AddLayer(e, CMangaLayer::kText);
    CTextBalloon& balloon = text->GetTextBalloon();
    // The balloon's settings and the layer's pixels are set independently here. The text layer has
    // its own 90 x 40 image, which is stored as a chunk like that of a raster layer.
    balloon.SetFont(L"IPAGothic", 0);
    balloon.SetCharSize(14);
    balloon.SetColor(0xFF00AA00u);
    balloon.SetAntiAlias(false);
    balloon.AddLine(L"Hello");
    balloon.AddLine(L"<world>");
    text->GetTile32().Resize(90, 40);
    tvtest::Paint(text->GetTile32(), 0, 0, 90, 40, 4);
    text->SetTextOffset(11, -7);
    text->SetVisible(false);

    CMangaLayer* vector = tvtest::AddLayer(e, CMangaLayer::kVector);
    vector->SetVectorSerial(7);
    vector->SetAA(2);

    // Makes the tone layer current, so that the active index in the file differs from both the
    // first layer and the last one added.
    e.SetCurrentLayer(2);
  }

  // Gives one snap of each kind from 0 to 4, the first by leaving kind at its default. Two of them
  // have no name, so an empty name has to survive as well. The vanish snap's count matches its
  // four points.
  static void AddSnaps(std::vector<CSnapData>& snaps) {
    CSnapData para;
    para.name = L"parallel";
    para.angle = 0.5;
    CSnapData radial;
    radial.name = L"radial";
    radial.kind = 1;
    radial.centre = IPOINT(120, -40);
    CSnapData circle;
    circle.kind = 2;
    circle.centre = IPOINT(7, 9);
    CSnapData curve;
    curve.name = L"curve";
    curve.kind = 3;
    curve.flag = 1;
    curve.curve = {{1.5, 2.5}, {10, 20}, {30.25, -4}};
    CSnapData vanish;
    vanish.kind = 4;
    vanish.points = {CVector2<double>(1, 2), CVector2<double>(3, 4), CVector2<double>(5, 6),
                     CVector2<double>(7, 8)};
    vanish.count = 4;
    snaps = {para, radial, circle, curve, vanish};
  }
};

// Compares field by field, so a failure names the field that was lost. The doubles are compared
// exactly, which suits the short decimals in AddSnaps; a value with more digits could come back
// rounded, as the second guide does.
void ExpectSameSnap(const CSnapData& a, const CSnapData& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.angle, b.angle);
  EXPECT_EQ(a.curve, b.curve);
  EXPECT_EQ(a.flag, b.flag);
  EXPECT_EQ(a.centre, b.centre);
  EXPECT_EQ(a.points, b.points);
  EXPECT_EQ(a.count, b.count);
}

TEST(TvrRoundTrip, EveryLayerKindComesBackWithItsPixelsSettingsAndTree) {
  Page page;
  const CMangaEngine& a = *page.engine;
  // The save writes the creation time into the engine, and a refers to that same engine, so the
  // later check on info.createTime compares with the time just stored.
  SavedTvr saved(*page.engine);
  CTVROpenInfo info;
  auto loaded = saved.Load(info);
  const CMangaEngine& b = *loaded;

  EXPECT_EQ(b.GetWidth(), 300);
  EXPECT_EQ(b.GetHeight(), 200);
  EXPECT_EQ(b.GetDpi(), 350);
  EXPECT_FALSE(b.IsTransBG());
  // The description has attributes for red, green and blue but none for alpha, so the top byte is
  // masked off before comparing.
  EXPECT_EQ(b.BgColor() & 0xFFFFFFu, 0x102030u);
  EXPECT_EQ(b.GetGuides().size(), 2u);
  EXPECT_EQ(b.GetGuides()[0], (CMangaGuideData{0, 12.5}));
  EXPECT_EQ(b.GetGuides()[1], (CMangaGuideData{1, 1234.57}));
  EXPECT_EQ(b.GetComicGuide(), a.GetComicGuide());
  // Stops the test on a wrong count, since the loop below indexes both lists up to 5.
  ASSERT_EQ(loaded->GetSnaps().size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) ExpectSameSnap(loaded->GetSnaps()[i], page.engine->GetSnaps()[i]);
  EXPECT_EQ(info.stampFlag, 0);
  EXPECT_EQ(info.createTime, a.GetCreateTime());
  EXPECT_TRUE(info.missingData.empty());
  // One name and one time for each of Page's six layers, including the folder and the vector
  // layer, which have no pixel chunk.
  EXPECT_EQ(info.loadedNames.size(), 6u);
  EXPECT_EQ(info.loadTimes.size(), 6u);
  EXPECT_EQ(b.GetLayers().ActiveIndex(), 2);

  ASSERT_EQ(b.GetLayers().Count(), a.GetLayers().Count());
  for (int i = 0; i < a.GetLayers().Count(); ++i) {
    const CMangaLayer& x = *a.GetLayer(i);
    const CMangaLayer& y = *b.GetLayer(i);
    // Adds the layer index to any failure message from this pass of the loop.
    SCOPED_TRACE("layer " + std::to_string(i));
    EXPECT_EQ(y.Type(), x.Type());
    EXPECT_EQ(y.GetProp(), x.GetProp());
    EXPECT_EQ(y.GetId(), x.GetId());
    EXPECT_EQ(y.GetParentId(), x.GetParentId());
    EXPECT_EQ(y.GetGroup(), x.GetGroup());
    EXPECT_EQ(y.IsFolderOpen(), x.IsFolderOpen());
    EXPECT_EQ(y.Width(), x.Width());
    EXPECT_EQ(y.Height(), x.Height());
    EXPECT_EQ(y.GetVectorSerial(), x.GetVectorSerial());
    EXPECT_EQ(y.GetTextOffsetX(), x.GetTextOffsetX());
    EXPECT_EQ(y.GetTextOffsetY(), x.GetTextOffsetY());
    EXPECT_EQ(y.GetTextBalloon(), x.GetTextBalloon());
  }
  // Pixels are compared for layers 1 to 4, the ones with a chunk in the pack. The accessor has to
  // match the kind: the text layer keeps its picture in the 32-bit image.
  tvtest::ExpectSameImage(a.GetLayer(1)->GetTile1(), b.GetLayer(1)->GetTile1(), "1-bit");
  tvtest::ExpectSameImage(a.GetLayer(2)->GetTile8(), b.GetLayer(2)->GetTile8(), "8-bit");
  tvtest::ExpectSameImage(a.GetLayer(3)->GetTile32(), b.GetLayer(3)->GetTile32(), "32-bit");
  tvtest::ExpectSameImage(a.GetLayer(4)->GetTile32(), b.GetLayer(4)->GetTile32(), "text");
}

// An opened document is drawn from its reduced levels, thumbnails and tone screens at once: the
// loaded layers carry what a full refresh of the saved ones gives.
TEST(TvrRoundTrip, LoadedLayersHaveTheirLevelsThumbnailsAndScreenBuilt) {
  Page page;
  CMangaEngine& a = *page.engine;
  SavedTvr saved(a);
  CTVROpenInfo info;
  auto loaded = saved.Load(info);
  CMangaEngine& b = *loaded;
  // The saved engine is refreshed by hand, and only after the save, so it serves as the reference
  // for what the loader must have built by itself. Page paints straight into the tiles and
  // refreshes nothing.
  a.GetLayer(1)->Update();
  a.GetLayer(2)->Update();
  a.GetLayer(3)->OnResized(400, 300);
  a.GetLayer(2)->ApplyHalftone();
  a.GetLayer(2)->UpdateHalftone();

  const CMangaLayer& tone = *b.GetLayer(2);
  // Without this check, two empty screens would compare as equal and the test would pass with
  // nothing drawn.
  EXPECT_GT(tone.GetTile1().TileBounds().width, 0) << "the tone's screen was not drawn";
  tvtest::ExpectSameImage(a.GetLayer(2)->GetTile1(), tone.GetTile1(), "tone screen");
  tvtest::ExpectSameImage(*a.GetLayer(2)->GetMipmap8().Level(2), *tone.GetMipmap8().Level(2), "8-bit level 2");
  tvtest::ExpectSameImage(*a.GetLayer(1)->GetMipmap1().Level(1), *b.GetLayer(1)->GetMipmap1().Level(1),
                          "1-bit level 1");
  tvtest::ExpectSameImage(*a.GetLayer(3)->GetMipmap32().Level(1), *b.GetLayer(3)->GetMipmap32().Level(1),
                          "32-bit level 1");
  // Generic so that it takes both the 8-bit and the 32-bit thumbnails. The ASSERT lines leave just
  // the lambda, not the test, so the remaining thumbnails are still compared. Mismatches are
  // counted to give one message per thumbnail, and drawn makes sure that two blank thumbnails do
  // not count as a match.
  auto expectSameThumbnail = [](const auto& x, const auto& y, const char* what) {
    ASSERT_EQ(x.Width(), y.Width()) << what;
    ASSERT_EQ(x.Height(), y.Height()) << what;
    int wrong = 0, drawn = 0;
    for (int py = 0; py < x.Height(); ++py)
      for (int px = 0; px < x.Width(); ++px) {
        wrong += x.GetPixel(px, py) != y.GetPixel(px, py);
        drawn += y.GetPixel(px, py) != 0;
      }
    EXPECT_EQ(wrong, 0) << what;
    EXPECT_GT(drawn, 0) << what << " thumbnail is empty";
  };
  expectSameThumbnail(a.GetLayer(1)->GetThumbnail8(), b.GetLayer(1)->GetThumbnail8(), "1-bit");
  expectSameThumbnail(a.GetLayer(2)->GetThumbnail8(), b.GetLayer(2)->GetThumbnail8(), "8-bit");
  expectSameThumbnail(a.GetLayer(3)->GetThumbnail32(), b.GetLayer(3)->GetThumbnail32(), "32-bit");
}

TEST(TvrRoundTrip, ASecondSaveKeepsTheCreationTimeAndCountsOneMoreSave) {
  Page page;
  // Zero stands for a document that has not been saved yet. The first save replaces it and later
  // saves keep what they find.
  EXPECT_EQ(page.engine->GetCreateTime(), 0);
  SavedTvr first(*page.engine);
  const std::int32_t created = page.engine->GetCreateTime();
  EXPECT_NE(created, 0);
  EXPECT_EQ(page.engine->GetRevision(), 1);
  // Each SavedTvr has its own folder, so the first description is still there to be compared with
  // the second.
  SavedTvr second(*page.engine);
  Description one(first.XmlText());
  Description two(second.XmlText());
  EXPECT_STREQ(one.Child("CreateTime")->Attribute("time"), two.Child("CreateTime")->Attribute("time"));
  EXPECT_STREQ(one.Child("UpdateTime")->Attribute("rev"), "1");
  EXPECT_STREQ(two.Child("UpdateTime")->Attribute("rev"), "2");

  CTVROpenInfo info;
  auto loaded = second.Load(info);
  EXPECT_EQ(loaded->GetCreateTime(), created);
  // Loading takes over the stored revision without counting the load as a save.
  EXPECT_EQ(loaded->GetRevision(), 2);
}

TEST(TvrRoundTrip, TheDescriptionHoldsItsElementsAndAttributesInOrder) {
  Page page;
  SavedTvr saved(*page.engine);
  const std::string text = saved.XmlText();
  // Searching backwards from position 0 can match at the very start only, which makes this a
  // prefix test.
  EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>", 0), 0u) << text.substr(0, 60);
  // The cast matters where char is signed: the byte 0xEF would then read as -17 and differ from
  // 0xEF whatever the file holds.
  EXPECT_NE(static_cast<unsigned char>(text[0]), 0xEF);  // no byte-order mark

  Description d(text);
  std::vector<std::string> children;
  for (const TiXmlElement* c = d.Root()->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
    children.push_back(c->Value());
  }
  // The vector comparison checks the order too. ICCProfiles is written even though Page sets no
  // profile.
  EXPECT_EQ(children, (std::vector<std::string>{"CreateTime", "UpdateTime", "Thumb", "Snaps", "Guides",
                                                "ICCProfiles", "ComicGuide", "Layers"}));
  // Joins the attribute names with single spaces in document order, so that one string comparison
  // catches a missing, extra or moved attribute.
  auto names = [](const TiXmlElement* e) {
    std::string all;
    for (const TiXmlAttribute* a = e->FirstAttribute(); a != nullptr; a = a->Next()) {
      all += std::string(all.empty() ? "" : " ") + a->Name();
    }
    return all;
  };
  EXPECT_EQ(names(d.Root()), "width height dpi checkerBG bgColorR bgColorG bgColorB");
  EXPECT_STREQ(d.Root()->Attribute("bgColorR"), "16");
  EXPECT_EQ(names(d.Child("UpdateTime")), "time timeString timeHash rev");
  // The enabled flag that Page sets has no attribute of its own here.
  EXPECT_EQ(names(d.Child("ComicGuide")),
            "visible spread outerWidth outerHeight innerWidth innerHeight nuritashi spineWidth");
  EXPECT_EQ(names(d.Child("ICCProfiles")), "enabled cmykView blackPoint renderingIntent");
  // Shared start of the layer attributes. What belongs to one kind follows it, and type comes
  // last.
  const std::string common =
      "ofsx ofsy width height mode alpha visible protectAlpha locked clipping masking maskingType "
      "group id draft parentId name";
  EXPECT_EQ(names(d.Layer(0)), common + " folderOpen binType bin type");
  EXPECT_EQ(names(d.Layer(1)), common + " binType bin color type");
  EXPECT_EQ(names(d.Layer(2)), common +
                                   " binType bin color halftoneType halftoneLine halftoneDensityType "
                                   "halftoneDensityValue type");
  EXPECT_EQ(names(d.Layer(3)), common + " effect wcEdgePx wcEdgeAlpha binType bin type");
  EXPECT_EQ(names(d.Layer(5)), common + " vectorCount aa binType bin type");
  // One expected attribute value, with layer as the index from the bottom. EXPECT_STREQ accepts a
  // null pointer, so a missing attribute is reported as a failure instead of crashing.
  struct Fact {
    int layer;
    const char* attribute;
    const char* value;
  };
  // Ties the numbers set in Page to the words in the file: folder mode 0 is "through", mode 2 is
  // "mul", halftone type 1 is "circle", density type 1 is "fixed", effect 2 is "wcEdge2" and
  // vector aa 2 is "off". Colours are eight hex digits with alpha first.
  const Fact facts[] = {
      {0, "type", "folder"}, {0, "mode", "through"},    {0, "folderOpen", "false"},
      {1, "type", "1bpp"},   {1, "color", "FF0000FF"},   {2, "type", "8bpp"},
      {2, "halftoneType", "circle"}, {2, "halftoneDensityType", "fixed"}, {2, "maskingType", "1"},
      {3, "type", "32bpp"},  {3, "mode", "mul"},         {3, "effect", "wcEdge2"},
      {3, "ofsy", "-256"},   {3, "bin", "layer3img"},    {3, "binType", "2"},
      {4, "type", "text"},   {4, "taa", "false"},        {4, "color", "FF00AA00"},
      {4, "tofsx", "11"},    {5, "type", "vector"},      {5, "aa", "off"},
      {5, "vectorCount", "7"}};
  for (const Fact& f : facts) {
    EXPECT_STREQ(d.Layer(f.layer)->Attribute(f.attribute), f.value) << f.layer << " " << f.attribute;
  }
  EXPECT_STREQ(d.Child("Layers")->Attribute("active"), "2");
  EXPECT_STREQ(d.Child("Guides")->FirstChildElement("Guide")->NextSiblingElement()->Attribute("pos"),
               "1234.57");
}

TEST(TvrRoundTrip, ThePackHoldsTheThumbnailFirstThenEachPixelLayerFromTheBottom) {
  Page page;
  SavedTvr saved(*page.engine);
  const tvtest::Bytes pack = tvtest::ReadAll(saved.Dir().P("doc.tvrbin"));
  std::vector<std::string> names;
  // Walks the pack from header to header. The loop condition makes sure a whole header is left
  // before it is decoded, and recordLength counts from the start of the header, so adding it lands
  // on the next one.
  for (std::size_t pos = 0; pos + kPackHeaderSize <= pack.size();) {
    TPackerHeader h;
    ASSERT_TRUE(DecodePackerHeader(&pack[pos], h));
    names.push_back(PackerHeaderName(h));
    pos += h.recordLength;
  }
  // The numbers are layer indexes, not a running count: folder 0 and vector 5 store no pixels, so
  // layer0img and layer5img do not appear.
  EXPECT_EQ(names, (std::vector<std::string>{"thumb", "layer1img", "layer2img", "layer3img", "layer4img"}));
}

TEST(TvrRoundTrip, ColourSettingsAndBothProfilesComeBack) {
  Page page;
  CMangaEngineCMS& cms = *page.engine->GetCMS();
  const std::vector<std::uint8_t> rgb = dt::DisplayProfile();
  const std::vector<std::uint8_t> cmyk = dt::CmykProfile();
  ASSERT_TRUE(cms.SetRgbProfile(rgb.data(), rgb.size()));
  ASSERT_TRUE(cms.SetCmykProfile(cmyk.data(), cmyk.size()));
  // These four settings are chosen by hand and read back below; intent 2 is the one written as
  // "relative".
  cms.SetEnabled(true);
  cms.SetCmykView(true);
  cms.SetBlackPoint(false);
  cms.SetIntent(2);
  SavedTvr saved(*page.engine);

  Description d(saved.XmlText());
  const TiXmlElement* profiles = d.Child("ICCProfiles");
  EXPECT_STREQ(profiles->Attribute("renderingIntent"), "relative");
  EXPECT_STREQ(profiles->Attribute("blackPoint"), "false");
  const TiXmlElement* first = profiles->FirstChildElement("ICCProfile");
  // The lines below dereference this element, so the test has to stop here if it is missing.
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first->Attribute("type"), "rgb");
  EXPECT_STREQ(first->Attribute("bin"), "icc_rgb");
  EXPECT_STREQ(first->NextSiblingElement("ICCProfile")->Attribute("bin"), "icc_cmyk");

  CTVROpenInfo info;
  auto loaded = saved.Load(info);
  const CMangaEngineCMS& back = *loaded->GetCMS();
  EXPECT_TRUE(back.IsEnabled());
  EXPECT_TRUE(back.IsCmykView());
  EXPECT_FALSE(back.GetBlackPoint());
  EXPECT_EQ(back.GetIntent(), 2);
  EXPECT_EQ(back.GetRgbProfileData(), rgb);
  EXPECT_EQ(back.GetCmykProfileData(), cmyk);

  // An unknown intent keeps the document's; a profile chunk that is missing is passed over.
  d.Child("ICCProfiles")->SetAttribute("renderingIntent", "Relative");
  // The first ICCProfile is the RGB one, as checked above. No chunk is called "gone", so its data
  // cannot be found.
  d.Child("ICCProfiles")->FirstChildElement("ICCProfile")->SetAttribute("bin", "gone");
  auto target = tvtest::NewEngine(10, 10);
  // Differs from the saved intent 2, so a kept value can be told from a loaded one. The capital R
  // in "Relative" is enough to make the word unknown.
  target->GetCMS()->SetIntent(3);
  ASSERT_TRUE(saved.LoadInto(*target, info, d.Text()));
  // The load succeeds in spite of both edits, and the CMYK profile after the missing RGB one is
  // still read.
  EXPECT_EQ(target->GetCMS()->GetIntent(), 3);
  EXPECT_TRUE(target->GetCMS()->GetRgbProfileData().empty());
  EXPECT_EQ(target->GetCMS()->GetCmykProfileData(), cmyk);

  const tvtest::Bytes pack = tvtest::ReadAll(saved.Dir().P("doc.tvrbin"));
  std::vector<std::string> names;
  // Stops after four names, which is enough to show that the profiles sit between the thumbnail
  // and the first pixel layer.
  for (std::size_t pos = 0; pos + kPackHeaderSize <= pack.size() && names.size() < 4;) {
    TPackerHeader h;
    ASSERT_TRUE(DecodePackerHeader(&pack[pos], h));
    names.push_back(PackerHeaderName(h));
    pos += h.recordLength;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"thumb", "icc_rgb", "icc_cmyk", "layer1img"}));
}

TEST(TvrRoundTrip, ThumbnailsFitTheCanvasIntoTheLongerSide256) {
  struct Case {
    int w, h, tw, th;
  };
  // The longer side becomes 256 and the other is scaled and cut down, not rounded: 257 * 256 / 600
  // is 109.65 and gives 109. A side that would drop to 0 is raised to 1, as for 32760 x 1. Small
  // pages are scaled up, so 10 x 10 gives 256 x 256.
  const Case cases[] = {{1000, 333, 256, 85}, {100, 400, 64, 256}, {512, 512, 256, 256},
                        {10, 10, 256, 256},   {32760, 1, 256, 1},  {1, 32760, 1, 256},
                        {600, 257, 256, 109}};
  for (const Case& c : cases) {
    int tw = 0, th = 0;
    TvrThumbnailSize(c.w, c.h, tw, th);
    EXPECT_EQ(tw, c.tw) << c.w << "x" << c.h;
    EXPECT_EQ(th, c.th) << c.w << "x" << c.h;
  }
}

// The thumbnail shows what is drawn on the page, reduced: each of its pixels the mean of the
// canvas pixels it covers, over the background colour or over transparency.
TEST(TvrRoundTrip, TheThumbnailShowsTheLayersReduced) {
  // Runs once over opaque white paper and once over transparency, which differ in the empty areas
  // and in how a partly covered pixel mixes.
  for (const bool clear : {false, true}) {
    auto engine = tvtest::NewEngine(1000, 400);
    engine->SetCheckerBG(clear);
    engine->BgColor() = 0xFFFFFFFFu;
    CMangaLayer* layer = tvtest::AddLayer(*engine, CMangaLayer::k32bpp);
    // Red over the left fifth, and one column of blue half as wide as a thumbnail pixel.
    for (int y = 0; y < 400; ++y) {
      for (int x = 0; x < 200; ++x) layer->GetTile32().SetPixel(x, y, 0xFFFF0000u);
      for (int x = 600; x < 602; ++x) layer->GetTile32().SetPixel(x, y, 0xFF0000FFu);
    }
    layer->Update();
    CImage32 thumb;
    // A quarter of the canvas on both axes, so a thumbnail pixel covers 4 x 4 canvas pixels.
    ASSERT_TRUE(thumb.Resize(250, 100));
    RenderThumbnail(*engine, thumb);
    EXPECT_EQ(thumb.GetPixel(10, 50), 0xFFFF0000u) << clear;
    // The last red pixel: thumbnail column 49 covers canvas columns 196 to 199, and row 99 covers
    // rows 396 to 399, so nothing from outside the band may leak in.
    EXPECT_EQ(thumb.GetPixel(49, 99), 0xFFFF0000u) << clear;
    EXPECT_EQ(thumb.GetPixel(200, 50), clear ? 0u : 0xFFFFFFFFu) << clear;
    // Canvas columns 600 and 601 fill half of thumbnail column 150.
    const std::uint32_t mixed = thumb.GetPixel(150, 50);
    // Over transparency the coverage goes into alpha, 255 * 2 / 4 = 127.5 giving 0x80, and the
    // blue keeps its full strength. Over white the alpha stays 0xFF, and red and green rise to
    // 0x80 from the white half.
    if (clear) {
      EXPECT_EQ(mixed, 0x800000FFu);
    } else {
      EXPECT_EQ(mixed, 0xFF8080FFu);
    }
  }
}

// A page smaller than the thumbnail is enlarged: every thumbnail pixel shows the canvas pixel
// under its centre, none is left at the background between the few pixels the canvas covers.
// An axis that is reduced (the last two cases) still averages; their pattern is uniform along it.
TEST(TvrRoundTrip, AnEnlargedThumbnailHasNoGaps) {
  struct Case {
    int cw, ch, tw, th;
  };
  // Canvas size, then thumbnail size: two plain enlargements, one by a single pixel per axis, and
  // two that enlarge one axis while reducing the other.
  const Case cases[] = {{40, 30, 256, 192}, {3, 2, 256, 170}, {40, 30, 41, 31}, {40, 30, 256, 10}, {300, 7, 20, 128}};
  for (const Case& c : cases) {
    const bool upX = c.tw > c.cw, upY = c.th > c.ch;
    auto engine = tvtest::NewEngine(c.cw, c.ch);
    engine->SetCheckerBG(false);
    engine->BgColor() = 0xFFFFFFFFu;
    CMangaLayer* layer = tvtest::AddLayer(*engine, CMangaLayer::k32bpp);
    // Every canvas pixel differs from the white paper and from its neighbours along each
    // enlarged axis.
    auto colour = [&](int x, int y) {
      // The factors keep the values within a byte on the enlarged axes: 39 * 6 = 234 and 29 * 8 =
      // 232. A reduced axis adds nothing to the colour, so averaging along it leaves the colour
      // unchanged, and the 300 wide case cannot overflow. Blue stays at 0x40, which sets each
      // pixel apart from white.
      return 0xFF000040u | (upX ? std::uint32_t(x * 6) << 16 : 0u) | (upY ? std::uint32_t(y * 8) << 8 : 0u);
    };
    for (int y = 0; y < c.ch; ++y) {
      for (int x = 0; x < c.cw; ++x) layer->GetTile32().SetPixel(x, y, colour(x, y));
    }
    layer->Update();
    CImage32 thumb;
    ASSERT_TRUE(thumb.Resize(c.tw, c.th));
    RenderThumbnail(*engine, thumb);
    int wrong = 0;
    for (int ty = 0; ty < c.th; ++ty) {
      for (int tx = 0; tx < c.tw; ++tx) {
        // Canvas pixel under the centre of the thumbnail pixel, (tx + 0.5) * cw / tw in whole
        // numbers. For 3 columns enlarged to 256, tx 84 gives 507 / 512 = 0 and tx 85 gives 513 /
        // 512 = 1. On a reduced axis 0 will do, because the colour does not depend on it.
        const int x = upX ? (2 * tx + 1) * c.cw / (2 * c.tw) : 0;
        const int y = upY ? (2 * ty + 1) * c.ch / (2 * c.th) : 0;
        // The right side runs on a mismatch only, so wrong counts them all while just the first
        // three are printed.
        if (thumb.GetPixel(tx, ty) != colour(x, y) && ++wrong <= 3) {
          ADD_FAILURE() << c.cw << "x" << c.ch << " -> " << c.tw << "x" << c.th << " at " << tx << "," << ty
                        << ": " << std::hex << thumb.GetPixel(tx, ty) << " not " << colour(x, y);
        }
      }
    }
    EXPECT_EQ(wrong, 0) << c.cw << "x" << c.ch << " -> " << c.tw << "x" << c.th;
  }
}

// Strips of the page are composited on worker threads; a thumbnail row that takes canvas rows
// from two strips gets them all, whether the strips ran side by side or one after another.
TEST(TvrRoundTrip, TheThumbnailAddsUpRowsThatStraddleTwoStrips) {
  // The threading switch outlives this test, so its value is kept here and put back at the end for
  // the tests that follow.
  const bool wasThreaded = IsMultiThread();
  for (const bool threaded : {true, false}) {
    SetMultiThread(threaded);
    // 400 x 1000: thumbnail 102 x 256, its row 32 made of canvas rows 125 to 128, and 128 is
    // the first row of the second strip.
    auto engine = tvtest::NewEngine(400, 1000);
    engine->SetCheckerBG(false);
    engine->BgColor() = 0xFFFFFFFFu;
    CMangaLayer* red = tvtest::AddLayer(*engine, CMangaLayer::k32bpp);
    CMangaLayer* blue = tvtest::AddLayer(*engine, CMangaLayer::k32bpp);
    for (int x = 0; x < 400; ++x) {
      for (int y = 125; y < 128; ++y) red->GetTile32().SetPixel(x, y, 0xFFFF0000u);
      blue->GetTile32().SetPixel(x, 128, 0xFF0000FFu);
      // Down the page, strip after strip, a band of each.
      for (int y = 600; y < 900; ++y) (y < 750 ? red : blue)->GetTile32().SetPixel(x, y, y < 750 ? 0xFFFF0000u : 0xFF0000FFu);
    }
    red->Update();
    blue->Update();
    CImage32 thumb;
    ASSERT_TRUE(thumb.Resize(102, 256));
    RenderThumbnail(*engine, thumb);
    // Red is 255 * 3 / 4 = 191.25, or 0xBF, and blue is 255 / 4 = 63.75, rounded to 0x40. A strip
    // whose share got lost would change this mix. The rows on either side must stay white, which
    // shows that no canvas row was put one row too far up or down.
    EXPECT_EQ(thumb.GetPixel(50, 32), 0xFFBF0040u) << threaded;  // three red rows and a blue one
    EXPECT_EQ(thumb.GetPixel(50, 31), 0xFFFFFFFFu) << threaded;
    EXPECT_EQ(thumb.GetPixel(50, 33), 0xFFFFFFFFu) << threaded;
    // Canvas rows 600 to 749 are red and 750 to 899 blue, and 750 * 256 / 1000 is exactly 192, so
    // the colours meet between two thumbnail rows. Rows 153 and 230 also take in white canvas rows
    // and are left out of the loops.
    for (int ty = 154; ty < 192; ++ty) EXPECT_EQ(thumb.GetPixel(3, ty), 0xFFFF0000u) << ty;
    for (int ty = 192; ty < 230; ++ty) EXPECT_EQ(thumb.GetPixel(99, ty), 0xFF0000FFu) << ty;
    EXPECT_EQ(thumb.GetPixel(50, 240), 0xFFFFFFFFu) << threaded;
  }
  SetMultiThread(wasThreaded);
}

TEST(TvrRoundTrip, TheThumbnailIsTheRenderedDocumentReadBackFromThePack) {
  auto engine = tvtest::NewEngine(1000, 333);
  engine->SetCheckerBG(false);
  engine->BgColor() = 0xFFC08040u;
  tvtest::AddLayer(*engine, CMangaLayer::k32bpp);
  SavedTvr saved(*engine);
  Description d(saved.XmlText());
  EXPECT_STREQ(d.Child("Thumb")->Attribute("width"), "256");
  EXPECT_STREQ(d.Child("Thumb")->Attribute("height"), "85");
  EXPECT_STREQ(d.Child("Thumb")->Attribute("bin"), "thumb");

  // Rendered again from the same engine as the reference; the layer is empty, so the picture is
  // the background colour.
  CImage32 expected;
  expected.Resize(256, 85);
  RenderThumbnail(*engine, expected);
  CImage32 thumb;
  int w = 0, h = 0;
  ASSERT_TRUE(ReadTvrThumbnail(thumb, saved.XmlText(), saved.Pack(), 0, w, h));
  // The size handed back is that of the page, not of the thumbnail.
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 333);
  ASSERT_EQ(thumb.Width(), 256);
  ASSERT_EQ(thumb.Height(), 85);
  // The steps of 7 and 5 take a sample of the pixels, and ASSERT stops at the first that differs.
  for (int y = 0; y < 85; y += 7) {
    for (int x = 0; x < 256; x += 5) ASSERT_EQ(thumb.GetPixel(x, y), expected.GetPixel(x, y)) << x << "," << y;
  }

  // The chunk must hold every pixel: a description claiming a larger thumbnail fails.
  d.Child("Thumb")->SetAttribute("height", "86");
  EXPECT_FALSE(ReadTvrThumbnail(thumb, d.Text(), saved.Pack(), 0, w, h));
  d.Child("Thumb")->SetAttribute("height", "-85");
  EXPECT_FALSE(ReadTvrThumbnail(thumb, d.Text(), saved.Pack(), 0, w, h));
  // With no Thumb element the call fails, yet the page width has already been read from the root,
  // as the next check shows.
  EXPECT_FALSE(ReadTvrThumbnail(thumb, "<Tovrin width=\"5\"/>", saved.Pack(), 0, w, h));
  EXPECT_EQ(w, 5);
}

TEST(TvrRoundTrip, ASixtyFourBitLayerIsStoredAsTheThirtyTwoBitLayerOfItsPixels) {
  auto engine = tvtest::NewEngine(200, 150);
  CMangaLayer* deep = tvtest::AddLayer(*engine, CMangaLayer::k64bpp);
  deep->GetTile64().Resize(200, 150);
  for (int y = 0; y < 150; ++y) {
    for (int x = 0; x < 200; ++x) {
      // Puts the value to be kept in the high byte of each 16-bit channel. The low byte of alpha
      // runs from 0 to 199 and has to vanish. The mask on x + y is needed because the sum reaches
      // 348, which would spill into the next channel.
      const std::uint64_t c = (std::uint64_t(0xFF00 + x) << 48) | (std::uint64_t(y * 256) << 32) |
                              (std::uint64_t(x * 256) << 16) | std::uint64_t(((x + y) & 0xFF) << 8);
      deep->GetTile64().SetPixel(x, y, c);
    }
  }
  deep->SetName(L"deep");
  SavedTvr saved(*engine);
  Description d(saved.XmlText());
  EXPECT_STREQ(d.Layer(0)->Attribute("type"), "32bpp");

  CTVROpenInfo info;
  auto loaded = saved.Load(info);
  ASSERT_EQ(loaded->GetLayers().Count(), 1);
  const CMangaLayer& back = *loaded->GetLayer(0);
  EXPECT_EQ(back.Type(), CMangaLayer::k32bpp);
  EXPECT_EQ(back.GetName(), L"deep");
  EXPECT_TRUE(info.missingData.empty());
  for (int y = 0; y < 150; y += 3) {
    for (int x = 0; x < 200; x += 3) {
      // Each channel is the high byte of its 16-bit value. At x 198, y 147 the sum 345 wraps to
      // 89, so the pixel is 0xFF93C659.
      const std::uint32_t expected = 0xFF000000u | std::uint32_t(y) << 16 | std::uint32_t(x) << 8 |
                                     std::uint32_t((x + y) & 0xFF);
      ASSERT_EQ(back.GetTile32().GetPixel(x, y), expected) << x << "," << y;
    }
  }
}

}  // namespace
