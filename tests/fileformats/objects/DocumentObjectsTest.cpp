/*
 * Takes documents through a full save to .tvp and a load into a second engine, then compares the
 * opened document with the one still in memory. The fixture plugs the object element hooks in
 * before each test and empties them afterwards, because the layer steps reach the elements through
 * those hooks. The tests cover vector objects of several types, overlay items on raster layers,
 * and repeated saving, where small position errors would add up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/MangaLayerOverlay.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/native/TvrObjectHooks.h"
#include "fileformats/objects/ObjectFileHooks.h"
#include "objects/scene3d/Objects3DList.h"
#include "tests/fileformats/objects/ObjectTestSupport.h"
#include "tests/objects/text/ScriptedFont.h"

namespace {

using namespace reru;
using P = TMangaVectorProp;

// Documents saved as .tvp and opened again, with the object elements plugged into the layer steps
// as start-up plugs them.
class DocumentObjects : public ::testing::Test {
 protected:
  void SetUp() override { InstallObjectFileHooks(); }
  // Installs an empty set of hooks, so that tests outside this fixture do not run with the object
  // elements still plugged in.
  void TearDown() override { InstallTvrObjectHooks({}); }

  // Each call writes the same page.tvp in the fixture's folder and returns a new engine, leaving
  // the given one untouched for comparison. The checks are EXPECT, since ASSERT needs a function
  // that returns void. An empty missingData means that the load reported no part of the document
  // as lost.
  std::unique_ptr<CMangaEngine> SaveAndOpen(CMangaEngine& engine) {
    EXPECT_TRUE(SaveTvp(engine, dir_.W("page.tvp"), {}));
    auto opened = std::make_unique<CMangaEngine>(nullptr, nullptr);
    CTVROpenInfo info;
    EXPECT_TRUE(LoadTvpFile(*opened, dir_.W("page.tvp"), nullptr, info, nullptr));
    EXPECT_TRUE(info.missingData.empty());
    return opened;
  }

  // MakeText draws with the scripted font and expects the caller to have installed it, so the
  // scope lives as long as the test.
  test::CScriptedFontScope font_;
  tvtest::TempFolder dir_;
};

TEST_F(DocumentObjects, AVectorLayerKeepsItsObjectsPicturesAndScenes) {
  tvtest::VectorDocument doc;
  doc.Layer().SetName(L"objects");
  CMangaVector& comic = doc.Add();
  comic.GetProp().name = L"B5";
  comic.SetComicTemplate(L"B5");
  comic.GetProp().comic = TComicTemplate{18, 25.7, 21, 29.7, 0.3, false, 0};
  CMangaVector& rect = doc.Add();
  rect.SetRect(10, 20, 100, 50);
  rect.GetProp().color = 0xFFAA5500;
  CImageTile8 grey;
  grey.Resize(70, 140);
  // Covers x 3 to 22 and y 4 to 133. The checks below probe the first and last pixel inside, (3,
  // 4) and (22, 133), and the first one to the right, (23, 4).
  grey.FillRect(3, 4, 20, 130, 200);
  CMangaVector& image = doc.Add();
  image.SetImage(P::kImage, grey);
  image.SetPosition(150, 60);
  CMangaVector& text = doc.Add();
  const CTextBalloon balloon = tvtest::MakeText(text, {L"page 1"}, 20, 5, 250);
  CMangaVector& guide = doc.Add();
  guide.GetProp().name = L"street";
  guide.Set3D(L"street");
  guide.GetObjects3D()->Add()->SetBox(100, 200, 300);
  guide.GetObjects3D()->SetCounter(1, 1);
  // Differs from the five objects added, so a serial worked out from the count on loading would be
  // noticed.
  doc.Layer().SetVectorSerial(9);

  const std::unique_ptr<CMangaEngine> opened = SaveAndOpen(doc.Engine());
  CMangaLayer* layer = nullptr;
  for (int i = 0; i < opened->GetLayers().Count(); ++i)
    if (opened->GetLayer(i)->GetName() == L"objects") layer = opened->GetLayer(i);
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->Type(), CMangaLayer::kVector);
  EXPECT_EQ(layer->GetVectorSerial(), 9);
  const CMangaVectors& objects = layer->GetVectors();
  ASSERT_EQ(objects.Count(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(objects.Get(i)->GetProp(), doc.At(i).GetProp());
    EXPECT_EQ(objects.Get(i)->GetRect(), doc.At(i).GetRect());
    // The objects must belong to the engine that loaded them, not to the one they were saved from.
    EXPECT_EQ(objects.Get(i)->GetEngine(), opened.get());
  }
  const CImageTile8& back = objects.Get(2)->GetImage8();
  ASSERT_EQ(back.Width(), 70);
  EXPECT_EQ(back.GetPixel(3, 4), 200);
  EXPECT_EQ(back.GetPixel(22, 133), 200);
  EXPECT_EQ(back.GetPixel(23, 4), 0);
  EXPECT_EQ(objects.Get(3)->GetImageBpp(), text.GetImageBpp());
  EXPECT_EQ(objects.Get(3)->GetTextBalloon().GetLines(), balloon.GetLines());
  const CObjects3DList* list = objects.Get(4)->GetObjects3D();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Get(0)->GetBoxParams(), (TBoxParams{100, 200, 300}));
  EXPECT_EQ(list->GetCounter(1), 1);
}

TEST_F(DocumentObjects, MaterialsOfRasterLayersComeBack) {
  tvtest::VectorDocument doc;
  CMangaLayer* ink = AddLayerAbove(doc.Engine(), CMangaLayer::k32bpp);
  ink->SetName(L"ink");
  CImage32 picture(16, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) picture.SetPixel(x, y, 0xFF000000u | uint32_t(x << 16 | y << 8));
  CMangaLayerOverlayProp place;
  // The fractions used here are exact in binary, so the comparisons after loading can ask for
  // equality.
  place.x = 60.5;
  place.y = 40.25;
  place.mulx = 2;
  place.muly = 2;
  place.rot = 0.5;
  ink->GetOverlay().AddImage(picture, place, false);
  CMangaLayerOverlayProp frame;
  frame.x0 = 100;
  frame.y0 = 100;
  frame.x1 = 300;
  frame.y1 = 200;
  frame.fw = 6;
  frame.colour = 0xFF0000FF;
  ink->GetOverlay().AddShape(frame, true, true);

  const std::unique_ptr<CMangaEngine> opened = SaveAndOpen(doc.Engine());
  CMangaLayer* layer = nullptr;
  for (int i = 0; i < opened->GetLayers().Count(); ++i)
    if (opened->GetLayer(i)->GetName() == L"ink") layer = opened->GetLayer(i);
  ASSERT_NE(layer, nullptr);
  const CMangaLayerOverlayItems& items = layer->GetOverlay().GetItems();
  ASSERT_EQ(items.Count(), 2);
  ASSERT_TRUE(items.Get(0)->IsBitmap());
  EXPECT_EQ(items.Get(0)->GetProp().x, 60.5);
  EXPECT_EQ(items.Get(0)->GetProp().y, 40.25);
  EXPECT_EQ(items.Get(0)->GetProp().rot, 0.5);
  EXPECT_EQ(items.Get(0)->GetImage().GetPixel(15, 7), picture.GetPixel(15, 7));
  EXPECT_TRUE(items.Get(1)->IsFrameRect());
  EXPECT_EQ(items.Get(1)->GetProp().fw, 6);
  EXPECT_EQ(items.Get(1)->GetProp().colour, 0xFF0000FFu);
  // Rendered like the original.
  const CImageTile32& want = ink->GetOverlay().GetImage();
  const CImageTile32& got = layer->GetOverlay().GetImage();
  // In order: on the frame's left edge, in its hollow middle, at the picture's position, and below
  // the frame, whose bottom is at 200.
  for (const auto& [x, y] : {std::pair{101, 150}, std::pair{200, 150}, std::pair{60, 40}, std::pair{300, 250}}) {
    EXPECT_EQ(got.GetPixel(x, y), want.GetPixel(x, y)) << x << "," << y;
  }
  // A fixed colour as well, because two overlays that were both blank would agree at all four
  // points.
  EXPECT_EQ(got.GetPixel(101, 150), 0xFF0000FFu);
}

TEST_F(DocumentObjects, SavingTwiceKeepsAPictureWhereItWas) {
  tvtest::VectorDocument doc;
  CMangaLayer* ink = AddLayerAbove(doc.Engine(), CMangaLayer::k32bpp);
  CMangaLayerOverlayProp place;
  place.x = 10.75;
  place.y = 20.5;
  ink->GetOverlay().AddImage(CImage32(4, 4), place, true);
  std::unique_ptr<CMangaEngine> opened = SaveAndOpen(doc.Engine());
  // With the save above this makes four round trips, so an error as small as a rounded half pixel
  // would have moved the picture by now. The argument is used before the assignment destroys the
  // engine it refers to.
  for (int round = 0; round < 3; ++round) opened = SaveAndOpen(*opened);
  // The layer has no name to look for; it was added above the others and is therefore the last.
  const CMangaLayer* layer = opened->GetLayer(opened->GetLayers().Count() - 1);
  ASSERT_EQ(layer->GetOverlay().GetItems().Count(), 1);
  EXPECT_EQ(layer->GetOverlay().GetItems().Get(0)->GetProp().x, 10.75);
  EXPECT_EQ(layer->GetOverlay().GetItems().Get(0)->GetProp().y, 20.5);
}

}  // namespace
