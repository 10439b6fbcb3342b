/*
 * Writes vector layers as XML with their pixels in a separate pack, then reads them into a fresh
 * document and compares the two. The fixture carries the data from the source document through the
 * element and the pack into the second document, and a scripted font counts how often text is
 * drawn. Tests fill the source first, then call WriteAndRead, then compare object by object. Some
 * read the same element again with a poorer pack or with none, to show what is lost and what is
 * rebuilt.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "fileformats/objects/VectorXml.h"
#include "tests/fileformats/objects/ObjectTestSupport.h"
#include "tests/objects/text/ScriptedFont.h"

namespace {

using namespace reru;
using P = TMangaVectorProp;

// Fills a tile image with a pattern that has gaps where (x + 2y) is a multiple of 3. Row 0 skips x
// = 0, 3, 6 and row 1 skips x = 1, 4, 7, so a picture shifted by a row or a column no longer
// matches.
template <class TTile>
void Paint(TTile& tile, int width, int height) {
  tile.Resize(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if ((x + 2 * y) % 3 == 0) continue;
      // The widest picture here has 130 columns, and 129 * 7919 + 2 = 1021553 stays far below
      // 2^24, so the sum never spills into the opaque alpha byte.
      if constexpr (std::is_same_v<TTile, CImageTile32>) tile.SetPixel(x, y, 0xFF000000u | uint32_t(x * 7919 + y));
      else if constexpr (std::is_same_v<TTile, CImageTile8>) tile.SetPixel(x, y, uint8_t(x * 31 + y));
      else tile.SetPixel(x, y, 1);
    }
  }
}

template <class TTile>
bool SamePixels(const TTile& a, const TTile& b) {
  // Sizes are compared first, so the loop never asks b for a pixel outside it.
  if (a.Width() != b.Width() || a.Height() != b.Height()) return false;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) return false;
  return true;
}

// A layer written with a pack and read back into a fresh document.
class VectorPack : public ::testing::Test {
 protected:
  // Returns void because the ASSERT macros leave the function with a bare return. Without a pack,
  // both the writer and the reader get a null pointer.
  void WriteAndRead(bool withPack = true) {
    layer_ = TiXmlElement("Layer");
    ASSERT_TRUE(WriteVectorXml(source_.Layer(), &layer_, 1, withPack ? &pack_.Encode() : nullptr, "layer3vector"));
    // The decoder is asked for only after the write, when the chunks have been added.
    CPackerDecode& decode = pack_.Decode();
    ASSERT_TRUE(ReadVectorXml(read_.Layer(), &layer_, withPack ? &decode : nullptr, "layer3vector", nullptr, nullptr));
    ASSERT_EQ(read_.Count(), source_.Count());
  }
  // Walks the "S" siblings in document order and gives null when there are not more than i of
  // them.
  const TiXmlElement* Element(int i) const {
    const TiXmlElement* e = layer_.FirstChildElement("S");
    for (int k = 0; k < i && e != nullptr; ++k) e = e->NextSiblingElement("S");
    return e;
  }

  // Declared first, so the scripted font is in place before the documents are built and goes away
  // after they are destroyed.
  test::CScriptedFontScope font_;
  tvtest::VectorDocument source_;
  tvtest::VectorDocument read_;
  tvtest::PackFile pack_;
  TiXmlElement layer_{"Layer"};
};

TEST_F(VectorPack, EveryKindComesBackWithItsPropertiesAndGeometry) {
  CMangaVector& stroke = source_.Add();
  // Coordinates have at most three decimals, as many as the compact number text keeps, so the
  // points can be compared for exact equality.
  stroke.SetStroke({{1.5, 2.25, 0.125}, {100, 50, 1}}, 6, 0.3, true);
  stroke.GetProp().alpha = 128;
  // The alpha byte is FF because reading makes every colour opaque; any other value would not
  // compare equal.
  stroke.GetProp().color = 0xFF123456;
  // Characters outside ASCII must survive the change from wide text to the bytes of the element
  // and back.
  stroke.GetProp().name = L"ストローク";
  CMangaVector& rect = source_.Add();
  rect.SetRect(10, 20, 30, 40);
  rect.GetProp().round = true;
  rect.GetProp().roundRate = 0.35;
  rect.GetProp().antiAlias = true;
  source_.Add().SetEllipse(-5, -6, 7, 8);
  source_.Add().SetFrameRect(1, 2, 3, 4, 9);
  CMangaVector& poly = source_.Add();
  poly.SetPolygon({{0, 0}, {10.5, 0}, {5, 8.25}}, true, 0.6);
  poly.GetProp().oddEven = true;
  source_.Add().SetFrame({{0, 0}, {50, 0}, {50, 50}}, 3);
  source_.Add().SetLine({{1, 1}, {2, 3}}, false, 0.5, 2);
  CMangaVector& comic = source_.Add();
  comic.SetComicTemplate(L"A4");
  // Every number differs from the others, so two attributes swapped on writing or reading would
  // show.
  comic.GetProp().comic = TComicTemplate{18.2, 25.7, 21, 29.7, 0.3, true, 1.25};
  CMangaVector& hidden = source_.Add();
  hidden.SetRect(0, 0, 2, 2);
  hidden.GetProp().visible = false;
  hidden.SetRotation(-1.5);

  WriteAndRead();
  for (int i = 0; i < source_.Count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(read_.At(i).GetProp(), source_.At(i).GetProp());
    EXPECT_EQ(read_.At(i).GetRect(), source_.At(i).GetRect());
    EXPECT_EQ(read_.At(i).GetPoints(), source_.At(i).GetPoints());
    EXPECT_EQ(read_.At(i).GetStrokePoints(), source_.At(i).GetStrokePoints());
    EXPECT_EQ(read_.At(i).GetRotation(), source_.At(i).GetRotation());
    // Objects must belong to the document they were read into, not to the one they were written
    // from.
    EXPECT_EQ(read_.At(i).GetEngine(), &read_.Engine());
  }
  // Read objects are complete, thumbnail included.
  EXPECT_GT(read_.At(1).GetThumbnail().Width(), 0);
}

TEST_F(VectorPack, ImagePixelsAtEveryDepthComeBackExactly) {
  CImageTile32 colour;
  // The three pictures differ in shape, so mixed-up chunks or a swapped width and height fail in
  // SamePixels.
  Paint(colour, 130, 3);
  CImageTile8 grey;
  Paint(grey, 5, 129);
  CImageTile1 bits;
  Paint(bits, 200, 2);
  const struct {
    int bpp;
  } depths[] = {{32}, {8}, {1}};
  // The images are added in the order 32, 8, 1, so their indices 0, 1 and 2 also number the
  // chunks.
  for (const auto& d : depths) {
    CMangaVector& image = source_.Add();
    if (d.bpp == 32) image.SetImage(P::kImage, colour);
    if (d.bpp == 8) image.SetImage(P::kImage, grey);
    if (d.bpp == 1) image.SetImage(P::kImage, bits);
    // Gives x = 352, 88 and 11, a different place for each image, with a negative y.
    image.SetPosition(11 * d.bpp, -3);
    image.GetProp().dpi = 72;
    image.GetProp().zoomX = 2.5;
    image.GetProp().zoomY = 0.125;
    image.GetProp().repeatX = 3;
    image.GetProp().repeatY = 4;
    image.GetProp().name = L"picture";
  }
  WriteAndRead();
  // A chunk name is the prefix followed by the index of the object: "layer3vector" and 0.
  EXPECT_STREQ(Element(0)->Attribute("bin"), "layer3vector0");
  EXPECT_STREQ(Element(2)->Attribute("bin"), "layer3vector2");
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const CMangaVector& back = read_.At(i);
    EXPECT_EQ(back.GetType(), P::kImage);
    EXPECT_EQ(back.GetImageBpp(), source_.At(i).GetImageBpp());
    EXPECT_EQ(back.GetRect(), source_.At(i).GetRect());
    EXPECT_EQ(back.GetProp(), source_.At(i).GetProp());
  }
  EXPECT_TRUE(SamePixels(read_.At(0).GetImage32(), colour));
  EXPECT_TRUE(SamePixels(read_.At(1).GetImage8(), grey));
  EXPECT_TRUE(SamePixels(read_.At(2).GetImage1(), bits));
}

TEST_F(VectorPack, ATransparentImageComesBackEmptyAtItsSizeAndAMissingChunkLeavesKindZero) {
  CImageTile32 clear;
  // Nothing is painted after the resize, so only the size, 40 by 30, is left to carry over.
  clear.Resize(40, 30);
  CMangaVector& image = source_.Add();
  image.SetImage(P::kImage, clear);
  image.SetPosition(5, 6);
  CImageTile8 lost;
  Paint(lost, 4, 4);
  CMangaVector& other = source_.Add();
  other.SetImage(P::kImage, lost);
  other.SetPosition(5, 6);
  other.GetProp().color = 0xFF00FF00;
  WriteAndRead();
  EXPECT_EQ(read_.At(0).GetType(), P::kImage);
  EXPECT_EQ(read_.At(0).GetRect(), NRECT(5, 6, 40, 30));
  EXPECT_FALSE(read_.At(0).GetImage32().HasContent());

  // Read again against a pack that lacks the second chunk.
  tvtest::PackFile partial;
  // A chunk of zero bytes is enough for the transparent image to keep its kind, while
  // "layer3vector1" stays absent from this pack.
  ASSERT_TRUE(partial.Encode().AddChunk("", 0, "layer3vector0", kPackMethodZlib));
  tvtest::VectorDocument again;
  ASSERT_TRUE(ReadVectorXml(again.Layer(), &layer_, &partial.Decode(), "layer3vector", nullptr, nullptr));
  ASSERT_EQ(again.Count(), 2);
  EXPECT_EQ(again.At(0).GetType(), P::kImage);
  // The lost pixels cost the object its kind, but the colour beside them in the element is still
  // read.
  EXPECT_EQ(again.At(1).GetType(), 0);
  EXPECT_EQ(again.At(1).GetProp().color, 0xFF00FF00u);
  EXPECT_EQ(again.At(1).GetProp().dpi, 600);
}

TEST_F(VectorPack, WithoutAPackImagesComeBackAsKindZeroWithTheirCommonAttributes) {
  CImageTile32 picture;
  Paint(picture, 8, 8);
  CMangaVector& image = source_.Add();
  image.SetImage(P::kImage, picture);
  image.GetProp().name = L"photo";
  image.GetProp().color = 0xFF0000FF;
  image.GetProp().visible = false;
  image.GetProp().alpha = 90;
  WriteAndRead(false);
  EXPECT_EQ(Element(0)->Attribute("bin"), nullptr);
  const CMangaVector& back = read_.At(0);
  EXPECT_EQ(back.GetType(), 0);
  EXPECT_EQ(back.GetProp().name, L"photo");
  EXPECT_EQ(back.GetProp().color, 0xFF0000FFu);
  EXPECT_FALSE(back.GetProp().visible);
  EXPECT_EQ(back.GetProp().alpha, 90);
}

TEST_F(VectorPack, TextKeepsItsStoredPictureAndIsRenderedOnlyWithoutOne) {
  CMangaVector& text = source_.Add();
  text.GetProp().color = 0xFF2040F0;
  text.GetProp().antiAlias = true;
  // The second line holds markup characters, which have to be escaped in the XML and restored on
  // reading.
  const CTextBalloon balloon = tvtest::MakeText(text, {L"Ab", L"c<&>"}, 16, 30, 40);
  const CImageTile32& rendered = text.GetImage32();
  // An empty rendering would make the picture comparisons below pass without proving anything.
  ASSERT_GT(rendered.Width(), 0);

  // Taken after MakeText has drawn, so the round trip must leave this count unchanged.
  const std::size_t drawn = font_->draws.size();
  WriteAndRead();
  // The stored picture is taken as it is: nothing is drawn again.
  EXPECT_EQ(font_->draws.size(), drawn);
  const CMangaVector& back = read_.At(0);
  EXPECT_EQ(back.GetType(), P::kText);
  // The first of the two lines serves as the name, which the test never sets itself.
  EXPECT_EQ(back.GetProp().name, L"Ab");
  EXPECT_EQ(back.GetRect(), text.GetRect());
  EXPECT_EQ(back.GetTextBalloon().GetLines(), balloon.GetLines());
  EXPECT_EQ(back.GetImageBpp(), 32);
  EXPECT_TRUE(SamePixels(back.GetImage32(), rendered));
  EXPECT_STREQ(Element(0)->Attribute("ofsx"), "30");
  EXPECT_STREQ(Element(0)->Attribute("bpp"), "32");

  // Without the pack the text is drawn again from its lines, in place.
  tvtest::VectorDocument plain;
  const std::size_t before = font_->draws.size();
  // The element still carries its "bin" attribute; with no pack to look in, the reader falls back
  // to the lines.
  ASSERT_TRUE(ReadVectorXml(plain.Layer(), &layer_, nullptr, "layer3vector", nullptr, nullptr));
  EXPECT_GT(font_->draws.size(), before);
  EXPECT_EQ(plain.At(0).GetRect(), text.GetRect());
  EXPECT_TRUE(SamePixels(plain.At(0).GetImage32(), rendered));
}

TEST_F(VectorPack, AChunkThatCannotBeAddedFailsTheWriteAndNamesNothing) {
  CImageTile32 picture;
  Paint(picture, 4, 4);
  source_.Add().SetImage(P::kImage, picture);
  // Placed after the picture on purpose, to show that its failure does not stop the writer.
  source_.Add().SetRect(1, 1, 1, 1);
  TiXmlElement layer("Layer");
  // A chunk name must stay below 64 characters.
  const std::string longPrefix(70, 'v');
  // The false answer means that something was lost, not that the writer stopped.
  EXPECT_FALSE(WriteVectorXml(source_.Layer(), &layer, 1, &pack_.Encode(), longPrefix));
  const TiXmlElement* s = layer.FirstChildElement("S");
  ASSERT_NE(s, nullptr);
  // An attribute naming a chunk that is not in the pack would mislead a later reader.
  EXPECT_EQ(s->Attribute("bin"), nullptr);
  // The other objects are still written.
  ASSERT_NE(s->NextSiblingElement("S"), nullptr);
  EXPECT_STREQ(s->NextSiblingElement("S")->Attribute("type"), "rect");
}

}  // namespace
