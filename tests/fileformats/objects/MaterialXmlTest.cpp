/*
 * Checks how the overlay items of a raster layer become "Material" elements and come back.
 * Pictures keep their placement in attributes and their pixels in a pack chunk named by "bin",
 * while frames live in attributes alone. Some tests compare the exact text, some go through a real
 * pack file and look at the rendered overlay, and others feed hand-written or oversized input to
 * fix the defaults and limits. A pack has to be completely written before it is read, since asking
 * for its reading side closes the writing side.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "document/MangaLayerOverlay.h"
#include "fileformats/objects/MaterialXml.h"
#include "image/Image32.h"
#include "tests/fileformats/objects/ObjectTestSupport.h"

namespace {

using namespace reru;
using Points = std::vector<CVector2<double>>;

// A 200 x 100 32-bit layer of its own.
struct RasterLayer {
  RasterLayer() { layer.SetSize(200, 100); }
  CMangaLayerOverlay& Overlay() { return layer.GetOverlay(); }
  CMangaLayerOverlayData& Item(int i) { return *layer.GetOverlay().GetItems().Get(i); }
  int Count() { return layer.GetOverlay().GetItems().Count(); }
  CMangaLayer layer;
};

CImage32 Picture(int width, int height) {
  CImage32 picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture.SetPixel(x, y, 0xFF000000u | uint32_t(x * 40 + y * 3));
  return picture;
}

CMangaLayerOverlayProp Placement(double x, double y, double mulx, double muly, double rot) {
  CMangaLayerOverlayProp p;
  p.x = x;
  p.y = y;
  p.mulx = mulx;
  p.muly = muly;
  p.rot = rot;
  return p;
}

// Writes the layer's items under a scratch element and returns each child as text, in document
// order. The result of the write is checked against "expected" on the way.
std::vector<std::string> Written(RasterLayer& raster, CPackerEncode* pack, bool expected = true) {
  TiXmlElement layer("Layer");
  EXPECT_EQ(WriteMaterialXml(raster.layer, &layer, pack, "layer2overlay"), expected);
  std::vector<std::string> elements;
  for (const TiXmlElement* m = layer.FirstChildElement(); m; m = m->NextSiblingElement()) {
    elements.push_back(tvtest::Print(*m));
  }
  return elements;
}

// Parses the text and reads it into the layer. With no pack given, pictures arrive without pixels.
void ReadText(RasterLayer& raster, const std::string& text, CPackerDecode* pack = nullptr) {
  const TiXmlElement layer = tvtest::Parse(text);
  ReadMaterialXml(raster.layer, &layer, pack, "layer2overlay");
}

TEST(MaterialXml, ItemsAreWrittenInOrderWithFullPositions) {
  RasterLayer raster;
  raster.Overlay().AddImage(Picture(3, 2), Placement(10.7, 20.25, 0.5, 2, 0.75), false);
  CMangaLayerOverlayProp rect;
  rect.x0 = 1.5;
  rect.y0 = 2;
  rect.x1 = 30;
  rect.y1 = 40;
  rect.fw = 3;
  rect.colour = 0xFF102030;
  raster.Overlay().AddShape(rect, true, false);
  CMangaLayerOverlayProp poly;
  poly.points = {{1, 2}, {3.5, 4}};
  poly.fw = 5;
  raster.Overlay().AddShape(poly, false, false);
  // A shape with nothing set: it must still be written, as a polygon of no points.
  raster.Overlay().AddShape(CMangaLayerOverlayProp(), false, false);

  tvtest::PackFile pack;
  const std::vector<std::string> elements = Written(raster, &pack.Encode());
  ASSERT_EQ(elements.size(), 4u);
  // Positions as stream numbers: a picture keeps its fraction of a pixel.
  EXPECT_EQ(elements[0],
            "<Material type=\"bitmap\" width=\"3\" height=\"2\" bpp=\"32\" x=\"10.7\" y=\"20.25\" mulx=\"0.5\" "
            "muly=\"2\" rot=\"0.75\" bin=\"layer2overlay0\" />");
  // The colour 0xFF102030 is split into decimal channels, 0x10 = 16, 0x20 = 32 and 0x30 = 48; its
  // alpha is not written.
  EXPECT_EQ(elements[1],
            "<Material type=\"frameRect\" x0=\"1.5\" y0=\"2\" x1=\"30\" y1=\"40\" fw=\"3\" red=\"16\" green=\"32\" "
            "blue=\"48\" />");
  EXPECT_EQ(elements[2],
            "<Material type=\"framePoly\" num=\"2\" x0=\"1\" y0=\"2\" x1=\"3.5\" y1=\"4\" fw=\"5\" red=\"0\" "
            "green=\"0\" blue=\"0\" />");
  // An untouched item has a width of 1, yet a missing "fw" reads as 4 in the defaults test, so
  // leaving the attribute out would change the frame.
  EXPECT_EQ(elements[3],
            "<Material type=\"framePoly\" num=\"0\" fw=\"1\" red=\"0\" green=\"0\" blue=\"0\" />");

  TPackerHeader header;
  // Chunk names are the prefix plus the item's index. Item 0 is the picture; item 1 is a frame and
  // has no chunk. Calling Decode closes the pack for writing, so this has to follow the write.
  EXPECT_TRUE(pack.Decode().FindHeader("layer2overlay0", header));
  EXPECT_EQ(header.method, kPackMethodZlib);
  EXPECT_FALSE(pack.Decode().FindHeader("layer2overlay1", header));
}

TEST(MaterialXml, ItemsComeBackThroughThePackAndTheOverlayIsRendered) {
  RasterLayer raster;
  const CImage32 picture = Picture(41, 20);
  raster.Overlay().AddImage(picture, Placement(100.6, 50.2, 1, 1, 0), false);
  raster.Overlay().AddImage(Picture(8, 8), Placement(20, 20, 0.5, 0.25, 1.25), false);
  CMangaLayerOverlayProp poly;
  poly.points = {{150, 10}, {190, 10}, {190, 90}, {150, 90}};
  poly.fw = 2;
  poly.colour = 0xFF00FF00;
  raster.Overlay().AddShape(poly, false, false);

  tvtest::PackFile pack;
  TiXmlElement layer("Layer");
  ASSERT_TRUE(WriteMaterialXml(raster.layer, &layer, &pack.Encode(), "layer2overlay"));
  RasterLayer read;
  ReadMaterialXml(read.layer, &layer, &pack.Decode(), "layer2overlay");
  ASSERT_EQ(read.Count(), 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read.Item(i).GetKind(), raster.Item(i).GetKind());
    const CMangaLayerOverlayProp& a = raster.Item(i).GetProp();
    const CMangaLayerOverlayProp& b = read.Item(i).GetProp();
    // Each kind is compared by the fields its element carries: placement for a picture, points,
    // width and colour for a polygon.
    if (read.Item(i).IsBitmap()) {
      EXPECT_EQ(b.x, a.x);
      EXPECT_EQ(b.y, a.y);
      EXPECT_EQ(b.mulx, a.mulx);
      EXPECT_EQ(b.muly, a.muly);
      EXPECT_EQ(b.rot, a.rot);
    } else {
      EXPECT_EQ(b.points, a.points);
      EXPECT_EQ(b.fw, a.fw);
      EXPECT_EQ(b.colour, a.colour);
    }
  }
  const CImageTile32& back = read.Item(0).GetImage();
  ASSERT_EQ(back.Width(), 41);
  ASSERT_EQ(back.Height(), 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 41; ++x) ASSERT_EQ(back.GetPixel(x, y), picture.GetPixel(x, y)) << x << "," << y;
  // Rendered once after reading: the first picture's corner lies at (80, 40), the frame on the right.
  const CImageTile32& image = read.Overlay().GetImage();
  // The position is the picture's centre: 100.6 - 41 / 2 = 80.1 and 50.2 - 20 / 2 = 40.2, so the
  // corner falls on pixel (80, 40) and its left neighbour stays transparent.
  EXPECT_EQ(image.GetPixel(80, 40), picture.GetPixel(0, 0));
  EXPECT_EQ(image.GetPixel(79, 40) >> 24, 0u);
  EXPECT_EQ(image.GetPixel(151, 50), 0xFF00FF00u);
  // Inside the frame nothing is filled; only the line, 2 wide around x = 150, has colour.
  EXPECT_EQ(image.GetPixel(170, 50), 0u);
}

TEST(MaterialXml, MissingAttributesTakeTheirDefaults) {
  RasterLayer raster;
  ReadText(raster,
           "<Layer>"
           "<Material type=\"frameRect\"/>"
           "<Material type=\"framePoly\" num=\"3\" x0=\"7\" y0=\"8\"/>"
           "<Material type=\"bitmap\" width=\"5\" height=\"4\"/>"
           "<Material type=\"frameRect\" x0=\"left\" x1=\"\" fw=\"thick\" red=\"300\" green=\"-1\" blue=\"x\"/>"
           "<Material type=\"framePoly\" num=\"2147483647\" x1=\"1\" y1=\"2\" x01=\"9\" x9=\"9\"/>"
           "<Material type=\"star\"/><Material/>"
           "<Material type=\"bitmap\" x=\"12\" y=\"-3\"/>"
           "</Layer>");
  // Eight elements give six items: the unknown type "star" and the element without a type are
  // skipped and leave no gap in the numbering.
  ASSERT_EQ(raster.Count(), 6);
  const CMangaLayerOverlayProp& rect = raster.Item(0).GetProp();
  EXPECT_TRUE(raster.Item(0).IsFrameRect());
  EXPECT_EQ(rect.x0, 0.0);
  EXPECT_EQ(rect.y0, 0.0);
  EXPECT_EQ(rect.x1, 100.0);
  EXPECT_EQ(rect.y1, 100.0);
  EXPECT_EQ(rect.fw, 4);
  EXPECT_EQ(rect.colour, 0xFF000000u);

  // "num" decides the count, and points without coordinates become (0, 0).
  EXPECT_EQ(raster.Item(1).GetProp().points, (Points{{7, 8}, {0, 0}, {0, 0}}));

  // Without a pack a picture has no pixels; its placement is the default.
  EXPECT_TRUE(raster.Item(2).IsBitmap());
  EXPECT_EQ(raster.Item(2).GetImage().Width(), 0);
  EXPECT_EQ(raster.Item(2).GetProp().mulx, 1.0);

  // Damaged numbers cost only themselves.
  const CMangaLayerOverlayProp& damaged = raster.Item(3).GetProp();
  EXPECT_EQ(damaged.x0, 0.0);
  EXPECT_EQ(damaged.x1, 100.0);
  EXPECT_EQ(damaged.fw, 4);
  // Channels keep their low eight bits: 300 - 256 = 44 = 0x2C for red and -1 gives 0xFF for green.
  // The unreadable blue falls back to 0.
  EXPECT_EQ(damaged.colour, 0xFF2CFF00u);

  // "num" cannot claim more points than the element has attributes.
  const Points& points = raster.Item(4).GetProp().points;
  // The element has six attributes, so the huge "num" is cut to six. "x01" does not count as point
  // 1, and "x9" lies beyond the last point.
  EXPECT_EQ(points.size(), 6u);
  EXPECT_EQ(points[1], (CVector2<double>{1, 2}));
  EXPECT_EQ(points[0], (CVector2<double>{0, 0}));

  EXPECT_EQ(raster.Item(5).GetProp().x, 12.0);
  EXPECT_EQ(raster.Item(5).GetProp().y, -3.0);
}

TEST(MaterialXml, ATransparentPictureComesBackEmptyAtItsSize) {
  RasterLayer raster;
  raster.Overlay().AddImage(CImage32(30, 12), Placement(50, 50, 1, 1, 0), false);
  // Clears the stored item itself, so the picture that gets written has no visible pixel.
  raster.Overlay().GetItems().Get(0)->GetImage().Fill(0);
  tvtest::PackFile pack;
  TiXmlElement layer("Layer");
  ASSERT_TRUE(WriteMaterialXml(raster.layer, &layer, &pack.Encode(), "layer2overlay"));
  RasterLayer read;
  ReadMaterialXml(read.layer, &layer, &pack.Decode(), "layer2overlay");
  ASSERT_EQ(read.Count(), 1);
  EXPECT_EQ(read.Item(0).GetImage().Width(), 30);
  EXPECT_EQ(read.Item(0).GetImage().Height(), 12);
  EXPECT_FALSE(read.Item(0).GetImage().HasContent());
  // It can still be picked by its outline.
  int index = -1;
  // The point is the picture's centre, so the hit depends on the size having survived without any
  // pixels.
  EXPECT_TRUE(read.Overlay().HitTestShape(50, 50, index));
  EXPECT_EQ(index, 0);
}

TEST(MaterialXml, TheOverlayTakesNoMoreThan1024Items) {
  std::string text = "<Layer>";
  // Each frame's width equals its position in the text, which lets the check below tell which
  // items were kept.
  for (int i = 0; i < 1030; ++i) text += "<Material type=\"frameRect\" fw=\"" + std::to_string(i) + "\"/>";
  text += "</Layer>";
  RasterLayer raster;
  ReadText(raster, text);
  ASSERT_EQ(raster.Count(), 1024);
  // The first 1024 are kept in order and the last six dropped; had the newest won, this width
  // would be 1029.
  EXPECT_EQ(raster.Item(1023).GetProp().fw, 1023);
}

TEST(MaterialXml, APictureChunkThatCannotBeAddedFailsTheWrite) {
  RasterLayer raster;
  raster.Overlay().AddImage(Picture(2, 2), Placement(5, 5, 1, 1, 0), false);
  raster.Overlay().AddShape(CMangaLayerOverlayProp(), true, false);
  tvtest::PackFile pack;
  TiXmlElement layer("Layer");
  // A prefix of 70 letters makes a chunk name that the pack refuses, which is how the failure is
  // provoked.
  EXPECT_FALSE(WriteMaterialXml(raster.layer, &layer, &pack.Encode(), std::string(70, 'm')));
  ASSERT_NE(layer.FirstChildElement("Material"), nullptr);
  // The picture's element stays but names no chunk, so a reader is not sent after data that was
  // never stored.
  EXPECT_EQ(layer.FirstChildElement("Material")->Attribute("bin"), nullptr);
  // The failure does not end the loop: the frame after the picture is still written.
  EXPECT_NE(layer.FirstChildElement("Material")->NextSiblingElement("Material"), nullptr);
}

}  // namespace
