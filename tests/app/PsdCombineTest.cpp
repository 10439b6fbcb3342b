// The PSD step of the document save with its options dialog answered by the test: the
// document's own layers, or one merged layer of 32 or 8 bits.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "app/SaveHooks.h"
#include "fileformats/psd/PsdFile.h"
#include "tests/app/CommandFixture.h"
#include "tests/foundation/TempFolder.h"

namespace {

using reru::CMangaLayer;

class TPsdOptionsAnswer : public ISaveServices {
 public:
  std::function<bool(TPsdOptionsState&)> answer;
  TPsdOptionsState seen;
  bool PsdOptions(TPsdOptionsState& state) override {
    seen = state;
    return answer ? answer(state) : false;
  }
};

class PsdCombineTest : public CommandFixture {
 protected:
  void SetUp() override {
    CommandFixture::SetUp();
    auto save = std::make_unique<TPsdOptionsAnswer>();
    options_ = save.get();
    ShellHooks().save = std::move(save);
  }
  // A 64 x 32 page: a red pixel on the 32-bit layer, ink on an 8-bit layer above it.
  TMDIChild* Page() {
    TMDIChild* child = OpenDocument(64, 32);
    reru::CMangaEngine& document = *child->Document();
    document.GetLayer(0)->GetTile32().SetPixel(3, 3, 0xFFFF0000u);
    int index = 0;
    document.AddLayer8(index, false, 0)->GetTile8().SetPixel(5, 5, 255);
    return child;
  }
  bool Save(TMDIChild* child, const std::string& name, bool& cancelled) {
    return ShellHooks().save->SavePsd(*child, folder_.W(name), cancelled);
  }
  // The channel count of the file's header.
  int Channels(const std::string& name) {
    std::ifstream in(folder_.P(name), std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes.size() > 13 ? bytes[12] * 256 + bytes[13] : -1;
  }

  TPsdOptionsAnswer* options_ = nullptr;
  tvtest::TempFolder folder_;
};

TEST_F(PsdCombineTest, TheDialogIsPreparedFromTheDocumentAndCancelWritesNothing) {
  TMDIChild* child = Page();
  bool cancelled = false;
  EXPECT_FALSE(Save(child, "x.psd", cancelled));
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(std::filesystem::exists(folder_.P("x.psd")));
  EXPECT_TRUE(options_->seen.compress);
  EXPECT_TRUE(options_->seen.combineEnabled);  // more than one layer
  EXPECT_FALSE(options_->seen.combine);
  EXPECT_FALSE(options_->seen.colorEnabled);
  EXPECT_FALSE(options_->seen.halftoneEnabled);
  EXPECT_EQ(options_->seen.bppIndex, 0);

  // White ink does not count as a colour to force; red does. One layer cannot be merged.
  reru::CMangaEngine& document = *child->Document();
  document.GetLayer(1)->SetColor(0xFFFFFFFFu);
  Save(child, "x.psd", cancelled);
  EXPECT_FALSE(options_->seen.colorEnabled);
  document.GetLayer(1)->SetColor(0xFFFF0000u);
  Save(child, "x.psd", cancelled);
  EXPECT_TRUE(options_->seen.colorEnabled);
  TMDIChild* single = OpenDocument(10, 10);
  Save(single, "y.psd", cancelled);
  EXPECT_FALSE(options_->seen.combineEnabled);
}

// The dialog is told which mask layers a layered file does not keep as masks, by name and why;
// a page whose masks all fold into layer masks hears nothing.
TEST_F(PsdCombineTest, TheDialogHearsWhatTheLayeredFileDoesNotKeep) {
  TMDIChild* child = Page();
  reru::CMangaEngine& document = *child->Document();
  bool cancelled = false;
  int index = 0;
  CMangaLayer* mask = document.AddLayer8(index, false, 1);
  mask->SetName(L"Shade");
  Save(child, "x.psd", cancelled);
  EXPECT_EQ(options_->seen.unkept, L"");
  CMangaLayer* hidden = document.AddLayer8(index, false, 1);
  hidden->SetName(L"Spare");
  hidden->SetVisible(false);
  CMangaLayer* second = document.AddLayer8(index, false, 2);
  second->SetName(L"Cut");
  Save(child, "x.psd", cancelled);
  EXPECT_EQ(options_->seen.unkept,
            L"Saved without merging, these mask layers are not kept as they are:\n"
            L"Spare: hidden beside shown mask layers of the same layer; saved as a hidden layer\n"
            L"Cut: saved with the mask layers below it as one layer mask");
}

// The layer-colour box writes the ink colour of 1- and 8-bit layers as black or white, and is
// offered exactly when ticking it changes the file: for black or white ink it would change
// nothing, which only the offer itself shows.
TEST_F(PsdCombineTest, TheLayerColourBoxIsOfferedExactlyWhenTickingItChangesTheFile) {
  TMDIChild* child = Page();
  CMangaLayer* ink = child->Document()->GetLayer(1);
  bool cancelled = false;
  const auto save = [&](const std::string& name, bool tick) {
    options_->answer = [tick](TPsdOptionsState& s) {
      s.color = tick;
      return true;
    };
    EXPECT_TRUE(Save(child, name, cancelled));
    std::ifstream in(folder_.P(name), std::ios::binary);
    return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const struct {
    std::uint32_t colour;
    std::uint32_t forced;
  } inks[] = {{0xFF000000u, 0xFF000000u},
              {0xFFFFFFFFu, 0xFFFFFFFFu},
              {0xFFFF0000u, 0xFF000000u},
              {0xFFF0F0F0u, 0xFFFFFFFFu}};
  for (const auto& c : inks) {
    ink->SetColor(c.colour);
    const std::vector<char> ticked = save("ticked.psd", true);
    const bool offered = options_->seen.colorEnabled;
    const std::vector<char> unticked = save("unticked.psd", false);
    ASSERT_FALSE(unticked.empty());
    EXPECT_EQ(offered, ticked != unticked) << std::hex << c.colour;
    reru::CMangaEngine loaded(nullptr, nullptr);
    ASSERT_TRUE(reru::LoadPsd(folder_.W("ticked.psd"), &loaded, nullptr, nullptr));
    ASSERT_EQ(loaded.GetLayers().Count(), 2);
    // The ink is written into the layer's colour pixels.
    EXPECT_EQ(loaded.GetLayer(1)->GetTile32().GetPixel(5, 5), c.forced) << std::hex << c.colour;
  }
}

TEST_F(PsdCombineTest, MergedFilesHoldOneLayerOfTheChosenDepth) {
  TMDIChild* child = Page();
  bool cancelled = false;
  options_->answer = [](TPsdOptionsState&) { return true; };
  ASSERT_TRUE(Save(child, "layers.psd", cancelled));
  reru::CMangaEngine layered(nullptr, nullptr);
  ASSERT_TRUE(reru::LoadPsd(folder_.W("layers.psd"), &layered, nullptr, nullptr));
  EXPECT_EQ(layered.GetLayers().Count(), 2);

  options_->answer = [](TPsdOptionsState& s) {
    s.combine = true;
    s.bppIndex = 0;
    return true;
  };
  ASSERT_TRUE(Save(child, "merged32.psd", cancelled));
  reru::CMangaEngine merged(nullptr, nullptr);
  ASSERT_TRUE(reru::LoadPsd(folder_.W("merged32.psd"), &merged, nullptr, nullptr));
  ASSERT_EQ(merged.GetLayers().Count(), 1);
  EXPECT_EQ(merged.GetLayer(0)->GetTile32().GetPixel(3, 3), 0xFFFF0000u);
  EXPECT_EQ(merged.GetLayer(0)->GetTile32().GetPixel(5, 5), 0xFF000000u);
  EXPECT_EQ(merged.GetDpi(), 600);
  // Transparent pixels keep the transparency channel.
  EXPECT_EQ(Channels("merged32.psd"), 4);
  // The document itself is left as it was.
  EXPECT_EQ(child->Document()->GetLayers().Count(), 2);

  // Over an opaque background the merged picture needs no transparency channel.
  child->Document()->SetCheckerBG(false);
  child->Document()->BgColor() = 0xFFFFFFFFu;
  ASSERT_TRUE(Save(child, "opaque.psd", cancelled));
  EXPECT_EQ(Channels("opaque.psd"), 3);

  options_->answer = [](TPsdOptionsState& s) {
    s.combine = true;
    s.bppIndex = 1;
    return true;
  };
  ASSERT_TRUE(Save(child, "merged8.psd", cancelled));
  reru::CMangaEngine grey(nullptr, nullptr);
  ASSERT_TRUE(reru::LoadPsd(folder_.W("merged8.psd"), &grey, nullptr, nullptr));
  ASSERT_EQ(grey.GetLayers().Count(), 1);
  EXPECT_TRUE(grey.GetLayer(0)->Is8bpp());
  EXPECT_EQ(Channels("merged8.psd"), 1);
}

}  // namespace
