// The paste settings dialog: its settings and strips, the offset drag, which edits ask for a
// canvas preview (and how fast), and the source it loads and shows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "foundation/MessageTable.h"
#include "imaging/MangaSystem.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/TexturePropertyWin.h"
#include "tests/fileformats/pictures/PictureFiles.h"
#include "tests/forms/DesignChecks.h"
#include "tests/forms/FormsTestApp.h"

namespace {

using namespace pictest;

// A host with or without a document, at a view zoom of its choosing.
class PasteHost : public IBrushWindowHost {
 public:
  PasteHost() : engine(nullptr, &system) {}
  reru::CMangaEngine* Document() override { return document ? &engine : nullptr; }
  double ViewZoom() override { return zoom; }
  reru::CMangaSystem system;
  reru::CMangaEngine engine;
  bool document = false;
  double zoom = 1.0;
};

class TextureProperty : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    auto host = std::make_unique<PasteHost>();
    host_ = host.get();
    InstallBrushWindowHost(std::move(host));
    // The program's one source, back at its default pattern.
    reru::PatternPasteSource().Reset();
    dialog_ = NewForm<TFormTextureProperty>(FormsApp());
    dialog_->OnPreview = [this](bool fast) { previews_.push_back(fast ? "fast" : "full"); };
  }
  void TearDown() override {
    TObject::Free(dialog_);
    InstallBrushWindowHost(nullptr);
    reru::SetLanguage(language_);
  }
  std::vector<std::string> TakePreviews() {
    std::vector<std::string> out;
    out.swap(previews_);
    return out;
  }

  PasteHost* host_ = nullptr;
  TFormTextureProperty* dialog_ = nullptr;
  std::vector<std::string> previews_;
  int language_ = 0;
};

using Previews = std::vector<std::string>;

TEST_F(TextureProperty, TheAngleAndDensityBoxesKeepTheInputMethodAway) {
  EXPECT_FALSE(TakesInputMethod(dialog_->EditDeg));
  EXPECT_FALSE(TakesInputMethod(dialog_->EditFillAlpha));
}

TEST_F(TextureProperty, StartsAtTheDefaultsWithTheCaptionsOfThePaste) {
  EXPECT_EQ(dialog_->Caption(), L"Paste Pattern");
  EXPECT_EQ(dialog_->BitBtnOk->Caption(), L"Paste");
  EXPECT_EQ(dialog_->Density(), 100.0);
  EXPECT_EQ(dialog_->Density255(), 255);
  EXPECT_EQ(dialog_->Hue(), 0.0);
  EXPECT_EQ(dialog_->zoom, 100);
  EXPECT_EQ(dialog_->ComboBoxZoom->Text(), L"100");
  EXPECT_TRUE(dialog_->CheckBoxSelect->Checked());
  EXPECT_EQ(dialog_->LabelDeg->Caption(), L"deg");
  EXPECT_EQ(dialog_->StatusText(), L"32 * 32 pixel (32bpp)");
  // The default pattern shows in the picture: white at (0, 0), black at (16, 0).
  EXPECT_EQ(dialog_->previewImage.GetPixel(1, 1), 0xFFFFFFFFu);
  EXPECT_EQ(dialog_->previewImage.GetPixel(17, 1), 0xFF000000u);
}

TEST_F(TextureProperty, StripsSetZoomAndAngleAndTheComboTakesAnyWholeNumber) {
  host_->document = true;
  struct Zoom {
    int x, zoom;
  };
  for (const Zoom& c : {Zoom{45, 50}, Zoom{90, 100}, Zoom{135, 250}, Zoom{0, 5}}) {
    dialog_->PaintBoxZoomMouseDown(nullptr, mbLeft, {}, c.x, 5);
    dialog_->PaintBoxZoomMouseUp(nullptr, mbLeft, {}, c.x, 5);
    EXPECT_EQ(dialog_->zoom, c.zoom) << c.x;
    EXPECT_EQ(dialog_->ComboBoxZoom->Text(), std::to_wstring(c.zoom)) << c.x;
  }
  EXPECT_EQ(TakePreviews(), (Previews{"fast", "full", "fast", "full", "fast", "full", "fast", "full"}));

  struct Angle {
    int x, angle;
  };
  for (const Angle& c : {Angle{0, -180}, Angle{45, -90}, Angle{179, 178}}) {
    dialog_->PaintBoxDegMouseDown(nullptr, mbLeft, {}, c.x, 5);
    dialog_->PaintBoxDegMouseUp(nullptr, mbLeft, {}, c.x, 5);
    EXPECT_EQ(dialog_->angle, c.angle) << c.x;
    EXPECT_EQ(dialog_->UpDownDeg->Position(), c.angle) << c.x;
  }

  // Typed: "1000" is taken whole and the scale keeps it to 100; words leave the zoom.
  std::uint16_t key = 0;
  dialog_->ComboBoxZoom->SetText(L"1000");
  dialog_->ComboBoxZoomKeyUp(nullptr, key, {});
  EXPECT_EQ(dialog_->zoom, 1000);
  EXPECT_DOUBLE_EQ(dialog_->Scale(), 10.0);
  dialog_->ComboBoxZoom->SetText(L"big");
  dialog_->ComboBoxZoomKeyUp(nullptr, key, {});
  EXPECT_EQ(dialog_->zoom, 1000);
  // A typed angle is taken unlimited; the up-down keeps its range.
  dialog_->EditDeg->SetText(L"270");
  dialog_->EditDegKeyUp(nullptr, key, {});
  EXPECT_EQ(dialog_->angle, 270);
  EXPECT_EQ(dialog_->UpDownDeg->Position(), 180);
}

TEST_F(TextureProperty, DensityRoundsHalfAwayAndTheResetsKeepWhatTheyShould) {
  std::uint16_t key = 0;
  dialog_->EditFillAlpha->SetText(L"50");
  dialog_->EditFillAlphaKeyUp(nullptr, key, {});
  EXPECT_EQ(dialog_->Density255(), 128);
  dialog_->SetDensity(0);
  EXPECT_EQ(dialog_->Density255(), 0);
  dialog_->SetHue(200);
  dialog_->zoom = 300;
  dialog_->angle = 30;
  dialog_->offsetX = 12.5;
  dialog_->offsetY = -3;
  dialog_->UpdateLabels();
  EXPECT_EQ(dialog_->LabelX->Caption(), L"X : -12");
  EXPECT_EQ(dialog_->LabelY->Caption(), L"Y : 3");
  EXPECT_EQ(dialog_->LabelColor->Caption(), L"200");

  // A new pattern resets density, hue and zoom; offset and angle stay.
  dialog_->ResetSettings();
  EXPECT_EQ(dialog_->Density255(), 255);
  EXPECT_EQ(dialog_->Hue(), 0.0);
  EXPECT_EQ(dialog_->zoom, 100);
  EXPECT_EQ(dialog_->angle, 30);
  EXPECT_EQ(dialog_->offsetX, 12.5);
  // The button resets everything.
  dialog_->ButtonResetClick(nullptr);
  EXPECT_EQ(dialog_->angle, 0);
  EXPECT_EQ(dialog_->offsetX, 0.0);
  EXPECT_EQ(dialog_->offsetY, 0.0);
  EXPECT_EQ(dialog_->LabelX->Caption(), L"X : 0");
  // Without a document nothing asked for a preview.
  EXPECT_TRUE(TakePreviews().empty());
}

TEST_F(TextureProperty, TheOffsetDragFollowsTheViewZoomAndThePatternScale) {
  struct Case {
    bool document;
    double viewZoom;
    int zoom;
    double moved;
  } cases[] = {
      {true, 0.5, 200, 100.0},  // 100 screen pixels at half view zoom and double pattern scale
      {true, 1.0, 100, 100.0},
      {true, 2.0, 100, 50.0},
      {false, 2.0, 200, 100.0},  // without a document the screen pixels move it unchanged
  };
  for (const Case& c : cases) {
    host_->document = c.document;
    host_->zoom = c.viewZoom;
    dialog_->zoom = c.zoom;
    dialog_->offsetX = dialog_->offsetY = 0;
    TakePreviews();
    dialog_->PaintBoxMouseDown(nullptr, mbLeft, {}, 200, 150);
    dialog_->PaintBoxMouseMove(nullptr, {}, 150, 150);
    dialog_->PaintBoxMouseMove(nullptr, {}, 100, 140);
    dialog_->PaintBoxMouseUp(nullptr, mbLeft, {}, 100, 140);
    // Dragged left and up: the pattern's offset grows the other way.
    EXPECT_DOUBLE_EQ(dialog_->offsetX, c.moved) << c.viewZoom << " " << c.zoom;
    EXPECT_DOUBLE_EQ(dialog_->offsetY, c.moved / 10) << c.viewZoom << " " << c.zoom;
    const Previews expected = c.document ? Previews{"fast", "fast", "full"} : Previews{};
    EXPECT_EQ(TakePreviews(), expected);
  }
  // A move without a press does nothing.
  dialog_->PaintBoxMouseMove(nullptr, {}, 0, 0);
  EXPECT_DOUBLE_EQ(dialog_->offsetX, 100.0);
}

TEST_F(TextureProperty, AHueChangePreviewsOnlyColourSources) {
  host_->document = true;
  TempFolder dir;
  BmpSpec bmp;
  bmp.width = 16;
  bmp.height = 2;
  bmp.bitCount = 1;
  bmp.palette = {0xFFFFFF, 0};
  bmp.rows = {Bytes{0xF0, 0x0F}, Bytes{0x00, 0x00}};
  const std::wstring one = dir.Write("one.bmp", MakeBmp(bmp));

  for (int depth : {32, 1}) {
    if (depth == 1) {
      ASSERT_TRUE(dialog_->PreparePasteSource(one));
    }
    ASSERT_EQ(dialog_->Source().depth, depth);
    TakePreviews();
    const int x = static_cast<int>(dialog_->hueBar.ValueToPixel(90));
    dialog_->PaintBoxColorMouseDown(nullptr, mbLeft, {}, x, 10);
    dialog_->PaintBoxColorMouseUp(nullptr, mbLeft, {}, x, 10);
    EXPECT_NE(dialog_->LabelColor->Caption(), L"0") << depth;
    const Previews expected = depth == 32 ? Previews{"fast", "full"} : Previews{};
    EXPECT_EQ(TakePreviews(), expected) << depth;
    dialog_->SetHue(0);
  }
}

TEST_F(TextureProperty, ANewSourceIsShownAndResetsTheSettingsOnce) {
  TempFolder dir;
  BmpSpec bmp;
  bmp.width = 16;
  bmp.height = 2;
  bmp.bitCount = 1;
  bmp.palette = {0xFFFFFF, 0};
  // Bottom row 0xF0 0x0F: ink at x 0..3 and 12..15 of row 1.
  bmp.rows = {Bytes{0xF0, 0x0F}, Bytes{0x00, 0x00}};
  const std::wstring one = dir.Write("one.bmp", MakeBmp(bmp));

  dialog_->zoom = 300;
  ASSERT_TRUE(dialog_->PreparePasteSource(one));
  EXPECT_EQ(dialog_->zoom, 100);
  EXPECT_EQ(dialog_->StatusText(), L"16 * 2 pixel (1bpp)");
  // Repeated over the picture: ink black, the rest white.
  EXPECT_EQ(dialog_->previewImage.GetPixel(0, 1), 0xFF000000u);
  EXPECT_EQ(dialog_->previewImage.GetPixel(4, 1), 0xFFFFFFFFu);
  EXPECT_EQ(dialog_->previewImage.GetPixel(16 + 12, 3), 0xFF000000u);

  // The same pattern again: not read, settings kept.
  const int read = dialog_->Source().filesRead;
  dialog_->zoom = 300;
  ASSERT_TRUE(dialog_->PreparePasteSource(one));
  EXPECT_EQ(dialog_->Source().filesRead, read);
  EXPECT_EQ(dialog_->zoom, 300);

  // A damaged colour file keeps the source in use.
  const std::wstring broken = dir.Write("broken.png", Bytes{0x89, 'P', 'N', 'G', 0, 0});
  EXPECT_FALSE(dialog_->PreparePasteSource(broken));
  EXPECT_EQ(dialog_->Source().depth, 1);
  EXPECT_EQ(dialog_->StatusText(), L"16 * 2 pixel (1bpp)");
}

}  // namespace
