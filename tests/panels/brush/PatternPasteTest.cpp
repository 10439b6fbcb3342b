#include <gtest/gtest.h>

#include <vector>

#include "edit/TextureFill.h"
#include "filters/engine/FilterTextureInfo.h"
#include "panels/brush/PatternPaste.h"
#include "tests/edit/EditTestSupport.h"

namespace {

using reru::CImageTile1;
using reru::CImageTile32;
using reru::CImageTile8;
using reru::CMangaLayer;
using reru::NRECT;
using reru::TFilterTextureInfo;

// Paints the area green for 32-bit patterns and notes what each call got.
class Workers : public reru::ITextureFillWorkers {
 public:
  // The info is held by value, so it can still be read after the fill has returned.
  struct Call {
    int depth;
    double width, height;
    TFilterTextureInfo info;
  };
  void FillTextureTiles32(CImageTile32* dst32, CImageTile8*, CImageTile1*, const CImageTile8*, const CImageTile32&,
                          const NRECT& rect, double width, double height, const reru::CDither&,
                          const TFilterTextureInfo& info) override {
    calls.push_back({32, width, height, info});
    // The call is noted before this check, so a fill without a 32-bit target still counts.
    if (dst32 == nullptr) return;
    // The whole rectangle is painted, ignoring selection and pattern; a green pixel proves only
    // that the worker's output reached the layer.
    for (int y = rect.y; y < rect.y + rect.height; ++y)
      for (int x = rect.x; x < rect.x + rect.width; ++x) dst32->SetPixel(x, y, 0xFF00FF00u);
  }
  void FillTextureTiles8(CImageTile32*, CImageTile8*, CImageTile1*, const CImageTile8*, const CImageTile8&,
                         const NRECT&, double width, double height, const reru::CDither&,
                         const TFilterTextureInfo& info) override {
    calls.push_back({8, width, height, info});
  }
  void FillTextureTiles1(CImageTile32*, CImageTile8*, CImageTile1*, const CImageTile8*, const CImageTile1&,
                         const NRECT&, double width, double height, const reru::CDither&,
                         const TFilterTextureInfo& info) override {
    calls.push_back({1, width, height, info});
  }
  std::vector<Call> calls;
};

// Swaps the recording workers in for the length of a scope. The destructor body runs before the
// members are destroyed, so the previous workers are back before this object's own disappear.
// Declare it ahead of the first fill.
struct Installed {
  Installed() { previous = reru::InstallTextureFillWorkers(&workers); }
  ~Installed() { reru::InstallTextureFillWorkers(previous); }
  Workers workers;
  reru::ITextureFillWorkers* previous = nullptr;
};

TEST(PatternPaste, TargetMustBeAVisibleUnlockedPixelLayer) {
  using reru::TPatternPasteRefusal;
  EXPECT_FALSE(reru::PasteTargetUsable(nullptr));
  EXPECT_EQ(reru::PatternPasteRefusal(nullptr), TPatternPasteRefusal::kNoLayer);
  // The rows with several faults fix the order of reasons: missing pixels come before locked, and
  // locked before hidden. A hidden, locked vector layer therefore reports kNoPixels, and an 8-bit
  // one kLocked.
  struct Case {
    int kind;
    bool hidden, locked, usable;
    TPatternPasteRefusal refusal;  // the first reason, the one the dialog gives
  } cases[] = {
      {CMangaLayer::k32bpp, false, false, true, TPatternPasteRefusal::kNone},
      {CMangaLayer::k8bpp, false, false, true, TPatternPasteRefusal::kNone},
      {CMangaLayer::k1bpp, false, false, true, TPatternPasteRefusal::kNone},
      {CMangaLayer::kVector, false, false, false, TPatternPasteRefusal::kNoPixels},
      {CMangaLayer::kFolder, false, false, false, TPatternPasteRefusal::kNoPixels},
      {CMangaLayer::k32bpp, true, false, false, TPatternPasteRefusal::kHidden},
      {CMangaLayer::k32bpp, false, true, false, TPatternPasteRefusal::kLocked},
      {CMangaLayer::kVector, true, true, false, TPatternPasteRefusal::kNoPixels},
      {CMangaLayer::k8bpp, true, true, false, TPatternPasteRefusal::kLocked},
  };
  for (const Case& c : cases) {
    // A fresh fixture per case keeps the flags and layers of one case out of the next.
    et::EditFixture f(64, 64);
    CMangaLayer* layer = f.AddLayer(c.kind);
    layer->SetVisible(!c.hidden);
    layer->SetLocked(c.locked);
    EXPECT_EQ(reru::PasteTargetUsable(&f.engine), c.usable) << c.kind << c.hidden << c.locked;
    EXPECT_EQ(reru::PatternPasteRefusal(&f.engine), c.refusal) << c.kind << c.hidden << c.locked;
  }
}

TEST(PatternPaste, FillReadsTheLevelOfTheScaleAndRecordsOneStep) {
  Installed installed;
  et::EditFixture f(256, 256);
  CMangaLayer* layer = f.AddLayer(CMangaLayer::k32bpp);
  reru::CPatternPasteSource source;  // the default 32 x 32 pattern, tiled to 256 x 256
  reru::TPasteSettings settings;
  // 30 percent is a scale of 0.3, which reads level 1 at half size and leaves 0.6 for the worker;
  // the tiled 256 pixels become 128.
  settings.zoom = 30;
  reru::FillWithPattern(&f.input, source, settings, 5, 6, nullptr);
  // This has to stop the test on failure, since the next line indexes the first call.
  ASSERT_EQ(installed.workers.calls.size(), 1u);
  const Workers::Call& c = installed.workers.calls[0];
  EXPECT_EQ(c.depth, 32);
  EXPECT_EQ(c.width, 128.0);  // level 1
  EXPECT_NEAR(c.info.scale, 0.6, 1e-12);
  EXPECT_TRUE(c.info.bilinear);
  EXPECT_EQ(c.info.posX, 5);
  EXPECT_EQ(c.info.posY, 6);
  EXPECT_EQ(f.LastLabel(), "Fill (Texture)");
  EXPECT_EQ(layer->GetTile32().GetPixel(10, 10), 0xFF00FF00u);
  // One undo restores the pixel and leaves no label, so the fill made a single step.
  f.Undo();
  EXPECT_NE(layer->GetTile32().GetPixel(10, 10), 0xFF00FF00u);
  EXPECT_EQ(f.LastLabel(), "");

  // A locked layer takes nothing and records nothing.
  layer->SetLocked(true);
  reru::FillWithPattern(&f.input, source, settings, 0, 0, nullptr);
  // The count is still the one from the first fill: the refusal comes before the workers are
  // reached.
  EXPECT_EQ(installed.workers.calls.size(), 1u);
}

}  // namespace
