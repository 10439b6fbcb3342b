/*
 * Saves vector layers to files in a temporary folder, reads them back, and checks both the exact
 * text on disk and the objects that return. Each test gets its own folder and document from the
 * fixture, fills the document, saves it, and usually loads into a second document that already
 * holds an ellipse, so that appending shows. The helpers move whole files as bytes, for comparing
 * output and for planting damaged input. The remaining tests cover refused files, progress answers
 * and failed saves.
 */
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <string>

#include "fileformats/objects/VectorFile.h"
#include "tests/fileformats/native/NativeTestSupport.h"
#include "tests/fileformats/objects/ObjectTestSupport.h"
#include "tests/foundation/AnsweredReports.h"
#include "tests/objects/text/ScriptedFont.h"

namespace {

using namespace reru;
using P = TMangaVectorProp;

std::string TextOf(const std::filesystem::path& path) {
  const tvtest::Bytes bytes = tvtest::ReadAll(path);
  return std::string(bytes.begin(), bytes.end());
}

// Copying by range keeps embedded zero bytes, which the binary case below starts with.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  tvtest::WriteAll(path, tvtest::Bytes(text.begin(), text.end()));
}

class VectorFile : public ::testing::Test {
 protected:
  tvtest::TempFolder dir_;
  tvtest::VectorDocument doc_;
};

TEST_F(VectorFile, TheFileIsTheDeclarationAndTheVLRootIndentedByFour) {
  ASSERT_TRUE(SaveVectorFile(400, 300, doc_.Layer(), dir_.W("empty.rvl")));
  EXPECT_EQ(TextOf(dir_.P("empty.rvl")), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<VL w=\"400\" h=\"300\" />\n");

  doc_.Add().SetRect(1, 2, 3, 4);
  // The trailing 7 leaves no trace in the expected text; only 10 and 20 reach the root.
  ASSERT_TRUE(SaveVectorFile(10, 20, doc_.Layer(), dir_.W("one.rvl"), 7));
  EXPECT_EQ(TextOf(dir_.P("one.rvl")),
            "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<VL w=\"10\" h=\"20\">\n"
            "    <S aa=\"false\" name=\"\" visible=\"true\" alpha=\"255\" type=\"rect\" x=\"1\" y=\"2\" w=\"3\" "
            "h=\"4\" />\n</VL>\n");
}

TEST_F(VectorFile, ObjectsComeBackButImagesLoseTheirPixelsAndTextIsDrawnAgain) {
  test::CScriptedFontScope font;
  CImageTile32 picture;
  picture.Resize(6, 6);
  picture.SetPixel(1, 1, 0xFFFF0000);
  CMangaVector& image = doc_.Add();
  image.SetImage(P::kImage, picture);
  image.SetPosition(20, 30);
  image.GetProp().name = L"photo";
  image.GetProp().color = 0xFF00FF00;
  image.GetProp().visible = false;
  image.GetProp().alpha = 77;

  CMangaVector& text = doc_.Add();
  tvtest::MakeText(text, {L"Hi"}, 12, 50, 60);

  CMangaVector& frame = doc_.Add();
  frame.SetFrame({{0, 0}, {10, 0}, {10, 10}}, 3);
  ASSERT_TRUE(SaveVectorFile(400, 300, doc_.Layer(), dir_.W("layer.rvl")));
  // Without a "bin" attribute nothing points to stored pixels, which is why the image returns as
  // kind 0 below.
  EXPECT_EQ(TextOf(dir_.P("layer.rvl")).find("bin="), std::string::npos);

  // Appended after what the layer already holds; "w" and "h" change nothing.
  tvtest::VectorDocument other;
  other.Add().SetEllipse(0, 0, 5, 5);
  // Counted after MakeText has done its own drawing, so any growth comes from the load alone.
  const std::size_t drawn = font->draws.size();
  ASSERT_TRUE(LoadVectorFile(other.Layer(), dir_.W("layer.rvl"), nullptr));
  // The ellipse keeps index 0 and the image, text and frame follow as 1, 2 and 3.
  ASSERT_EQ(other.Count(), 4);
  EXPECT_EQ(other.Engine().GetWidth(), 400);
  const CMangaVector& photo = other.At(1);
  EXPECT_EQ(photo.GetType(), 0);
  EXPECT_EQ(photo.GetProp().name, L"photo");
  EXPECT_EQ(photo.GetProp().color, 0xFF00FF00u);
  EXPECT_FALSE(photo.GetProp().visible);
  EXPECT_EQ(photo.GetProp().alpha, 77);

  const CMangaVector& hi = other.At(2);
  EXPECT_EQ(hi.GetType(), P::kText);
  EXPECT_EQ(hi.GetProp().name, L"Hi");
  EXPECT_EQ(hi.GetRect(), text.GetRect());
  EXPECT_GT(font->draws.size(), drawn);
  // Whole-number points lose nothing in the number text, so they can be compared exactly.
  EXPECT_EQ(other.At(3).GetPoints(), frame.GetPoints());
  EXPECT_EQ(other.At(3).GetProp().lineWidth, 3);
}

TEST_F(VectorFile, FilesThatAreNotVectorLayersLoadNothing) {
  const struct {
    const char* name;
    // A std::string built with an explicit length, because the binary case starts with a zero byte
    // that would end a C string: 4 raw bytes plus the 5 of "<VL/>" make 9.
    std::string text;
  } cases[] = {
      {"other-root.rvl", "<?xml version=\"1.0\" ?><Tovrin><S type=\"rect\" w=\"1\" h=\"1\"/></Tovrin>"},
      {"cut.rvl", "<?xml version=\"1.0\" ?><VL w=\"1\" h=\"1\"><S type=\"rect\" w=\"1"},
      {"empty.rvl", ""},
      {"binary.rvl", std::string("\x00\x01\xff\xfe<VL/>", 9)},
  };
  // All cases load into the same document, so an object left by a half-read file such as cut.rvl
  // would show in the count of 0 at the end.
  for (const auto& c : cases) {
    WriteText(dir_.P(c.name), c.text);
    EXPECT_FALSE(LoadVectorFile(doc_.Layer(), dir_.W(c.name), nullptr)) << c.name;
  }
  EXPECT_FALSE(LoadVectorFile(doc_.Layer(), dir_.W("missing.rvl"), nullptr));
  EXPECT_EQ(doc_.Count(), 0);

  // The root need not be first after the declaration, but it must be "VL".
  WriteText(dir_.P("comment.rvl"), "<!-- objects --><VL><S type=\"ellipse\" w=\"2\" h=\"2\"/></VL>");
  EXPECT_TRUE(LoadVectorFile(doc_.Layer(), dir_.W("comment.rvl"), nullptr));
  EXPECT_EQ(doc_.Count(), 1);
}

// A progress function that answers false (the user clicked Cancel) does not cut the read short:
// every object is still reported and appended after those the layer had, and the answer is true.
TEST_F(VectorFile, AProgressThatAnswersFalseStillReadsEveryObject) {
  // Each rectangle sits at (i, i), so a lost or reordered object is told apart from its
  // neighbours.
  for (int i = 0; i < 5; ++i) doc_.Add().SetRect(i, i, 3, 4);
  ASSERT_TRUE(SaveVectorFile(400, 300, doc_.Layer(), dir_.W("five.rvl")));
  // 0, 2 and 4 are the first, middle and last indices among five reports.
  for (const int cancelAt : {0, 2, 4}) {
    tvtest::VectorDocument other;
    other.Add().SetEllipse(0, 0, 5, 5);
    {
      const tvtest::CAnsweredReports cancel(cancelAt);
      EXPECT_TRUE(LoadVectorFile(other.Layer(), dir_.W("five.rvl"), nullptr, cancel.Func())) << cancelAt;
      EXPECT_EQ(cancel.Count(), 5) << cancelAt;
    }
    // One ellipse plus five rectangles, so loaded object i is found at i + 1.
    ASSERT_EQ(other.Count(), 6) << cancelAt;
    EXPECT_EQ(other.At(0).GetType(), P::kEllipse) << cancelAt;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(other.At(i + 1).GetType(), P::kRect) << cancelAt << " " << i;
      EXPECT_EQ(other.At(i + 1).GetRect(), doc_.At(i).GetRect()) << cancelAt << " " << i;
    }
  }
}

TEST_F(VectorFile, AFailedSaveReportsFalseAndLeavesWhatWasThere) {
  doc_.Add().SetRect(1, 2, 3, 4);
  EXPECT_FALSE(SaveVectorFile(10, 10, doc_.Layer(), dir_.W("no-such-folder/layer.rvl")));
  EXPECT_FALSE(std::filesystem::exists(dir_.P("no-such-folder")));
  // A folder where the file should go cannot be replaced.
  std::filesystem::create_directory(dir_.P("taken.rvl"));
  // The inner folder makes taken.rvl non-empty, so neither a plain remove nor a rename over it can
  // succeed, and its survival is checked afterwards.
  std::filesystem::create_directory(dir_.P("taken.rvl") / "inside");
  EXPECT_FALSE(SaveVectorFile(10, 10, doc_.Layer(), dir_.W("taken.rvl")));
  EXPECT_TRUE(std::filesystem::is_directory(dir_.P("taken.rvl") / "inside"));
  // Nothing was left behind beside it.
  int entries = 0;
  // The iterator does not descend, so "inside" is not counted and the one entry is taken.rvl; a
  // leftover working file would make it two.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.P())) ++entries;
  EXPECT_EQ(entries, 1);
}

}  // namespace
