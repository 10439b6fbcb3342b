// A document's strip as it prints: composed over white paper, whatever the strip held, and the
// rows of it that lie on the page.

#include <gtest/gtest.h>

#include <memory>

#include "document/LumbraManager.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "image/Image32.h"
#include "project/engine/PagePrint.h"

using namespace reru;

namespace {

TEST(RenderPaperStrip, ComposesEachStripOverWhitePaperAndCountsTheRowsOnThePage) {
  constexpr int kStrip = CMangaEngineRaster::kStripHeight;
  std::unique_ptr<CMangaEngine> document = LumbraManager::GetInstance()->CreateEngine();
  document->NewDocument(20, 2 * kStrip + 44, CMangaLayer::k32bpp);
  CImageTile32& ink = document->GetCurrentLayer()->GetTile32();
  ink.SetPixel(3, kStrip + 2, 0xFF102030u);
  ink.SetPixel(19, 2 * kStrip + 43, 0xFF000000u);
  CImage32 strip;
  ASSERT_TRUE(strip.Resize(20, kStrip));
  // What an earlier use left in the strip must not show through.
  strip.Fill(0x80FF0000u);

  struct Case {
    int index, rows;
    int x, y;  // the one pixel of ink in the strip, -1 for none
    std::uint32_t colour;
  } cases[] = {
      {0, kStrip, -1, -1, 0},
      {1, kStrip, 3, 2, 0xFF102030u},
      {2, 44, 19, 43, 0xFF000000u},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RenderPaperStrip(*document, strip, c.index), c.rows) << c.index;
    for (int y = 0; y < c.rows; ++y)
      for (int x = 0; x < 20; ++x)
        ASSERT_EQ(strip.GetPixel(x, y), x == c.x && y == c.y ? c.colour : 0xFFFFFFFFu)
            << "strip " << c.index << " at " << x << "," << y;
  }
}

}  // namespace
