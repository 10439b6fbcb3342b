/*
 * Drives the developer test window through its buttons and judges it by the pixels and the caption
 * it leaves behind. The fixture gives a test a new window; the test clicks a button, without
 * showing the window except in the layout test, and then reads the picture through Pixel.
 * Positions mostly come from constants shared with the drawing code, while colours are written out
 * or recomputed. The memory count is tested both directly and through its two buttons, with a
 * scripted allocator, so the figures do not depend on the machine. The stroke test also changes
 * the global multithreading switch and puts it back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "devtools/DevTestPictures.h"
#include "devtools/DevTestWin.h"
#include "devtools/LeakProbe.h"
#include "devtools/SystemBenchRuns.h"
#include "foundation/MultiThread.h"
#include "foundation/TextConvert.h"
#include "tests/devtools/BenchTestSupport.h"
#include "tests/forms/FormsTestApp.h"

namespace {

class DevTestWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // FormsApp() is called before the form is built. The form is rebuilt for the next test, so no
    // picture, caption or StrokeSide carries over.
    FormsApp();
    form_.reset(NewForm<TFormDevTest>(nullptr));
  }
  void TearDown() override { form_.reset(); }

  // The pointer is dereferenced unchecked, so x and y must lie inside the picture.
  std::uint32_t Pixel(int x, int y) { return *form_->View().PixelAt(x, y); }
  // Runs of pixels other than the background along a row.
  int RunsAlong(int y, std::uint32_t background) {
    int runs = 0;
    // Starting outside means that a run touching x = 0 is counted too. A run is counted at its
    // first pixel, so two images that touch would count as one.
    bool inside = false;
    for (int x = 0; x < form_->View().Width(); ++x) {
      const bool other = Pixel(x, y) != background;
      if (other && !inside) ++runs;
      inside = other;
    }
    return runs;
  }

  std::unique_ptr<TFormDevTest> form_;
};

TEST_F(DevTestWindow, ItsPictureIsTheClientAreaShownBelowTheButtons) {
  form_->Show();
  Pump();
  EXPECT_EQ(form_->Caption(), L"Dev Test");
  EXPECT_EQ(form_->ClientWidth(), 800);
  EXPECT_EQ(form_->ClientHeight(), 800);
  EXPECT_EQ(form_->View().Width(), 800);
  EXPECT_EQ(form_->View().Height(), 800);
  EXPECT_EQ(form_->PaintBoxView->Left(), form_->ButtonLine->Left());
  EXPECT_EQ(form_->PaintBoxView->Top(), form_->ButtonRot->Top() + form_->ButtonRot->Height() + 5);
  EXPECT_EQ(form_->PaintBoxView->Left(), 8);
  EXPECT_EQ(form_->PaintBoxView->Top(), 100);
  // The picture has to follow the client area after the window is already shown, not just when it
  // is created.
  form_->SetClientSize(600, 500);
  Pump();
  EXPECT_EQ(form_->View().Width(), 600);
  EXPECT_EQ(form_->View().Height(), 500);
  form_->Hide();
}

TEST_F(DevTestWindow, MipmapDrawsEightLevelsInEachOfItsThreeRows) {
  form_->ButtonMipmap->Click();
  // Eight runs also prove that the levels are separated by background; two levels drawn edge to
  // edge would give seven.
  for (int row : reru::kMipmapRows) EXPECT_EQ(RunsAlong(row, reru::kMipmapBackground), 8) << "row " << row;
  // The first image of each row is the base, 31 pixels wide, starting at x 10.
  EXPECT_EQ(Pixel(reru::kMipmapLeft - 1, reru::kMipmapRows[0]), reru::kMipmapBackground);
  // With the base at x 10 to 40, these checks pin both edges: 9 is background, 10 the first
  // column, 40 the last and 41 background again. They are spread over the three rows, so a shifted
  // row shows up.
  EXPECT_EQ(Pixel(reru::kMipmapLeft, reru::kMipmapRows[0]), 0xFF00FF00u);
  EXPECT_EQ(Pixel(reru::kMipmapLeft + 30, reru::kMipmapRows[1]), 0xFF64B726u);
  EXPECT_EQ(Pixel(reru::kMipmapLeft + 31, reru::kMipmapRows[2]), reru::kMipmapBackground);
}

TEST_F(DevTestWindow, TexmapShowsASharpABilinearAndABicubicQuadInEachGroup) {
  form_->ButtonTexmap->Click();
  reru::CImage32 texture;
  reru::MakeGradientTexture(texture, 8);
  const int top = reru::kTexmapTop;
  const int size = reru::kTexmapSize;
  // Mode 0 is the sharp quad, 1 the bilinear and 2 the bicubic one; x and y count from the quad's
  // own corner.
  auto quadPixel = [&](int mode, int x, int y) { return Pixel(reru::kTexmapLeft + mode * reru::kTexmapStep + x, top + y); };
  // The nearest quad is the texture in blocks of 3 x 3 pixels.
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) EXPECT_EQ(quadPixel(0, x, y), *texture.PixelAt(x / 3, y / 3)) << x << "," << y;
  // The filtered ones blend between texels, and the two filters differ from each other.
  int bilinearDiffers = 0, bicubicDiffers = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The comparison adds 0 or 1, so the sums are numbers of differing pixels.
      bilinearDiffers += quadPixel(1, x, y) != quadPixel(0, x, y);
      bicubicDiffers += quadPixel(2, x, y) != quadPixel(1, x, y);
    }
  // A quarter is a loose bound: filtered pixels may agree with the sharp quad, for instance at the
  // middle of a texel, so full difference cannot be demanded.
  EXPECT_GT(bilinearDiffers, size * size / 4);
  EXPECT_GT(bicubicDiffers, 0);
  // The groups at 1 : 1 stand three in a row, 10 pixels apart: four of 8 x 8 at y 1, two of 7 x 7
  // at y 20.
  auto startsAlong = [&](int y, int width) {
    // A start is a coloured pixel with white to its left; testing x == 0 first keeps Pixel from
    // being asked for x = -1. The width is checked at each start: the last column must be coloured
    // and the next one white. A pure white pixel inside a quad would split it and add a false
    // start.
    std::vector<int> starts;
    for (int x = 0; x < 200; ++x)
      if (Pixel(x, y) != 0xFFFFFFFFu && (x == 0 || Pixel(x - 1, y) == 0xFFFFFFFFu)) {
        starts.push_back(x);
        EXPECT_NE(Pixel(x + width - 1, y), 0xFFFFFFFFu) << x;
        EXPECT_EQ(Pixel(x + width, y), 0xFFFFFFFFu) << x;
      }
    return starts;
  };
  // Groups begin at 1, 40, 80 and 120. An 8 wide quad starting at 1 covers 1 to 8, and 9 and 10
  // stay white before the next at 11. Row 4 cuts quads that begin at y 1, row 23 those that begin
  // at y 20.
  EXPECT_EQ(startsAlong(4, 8), (std::vector<int>{1, 11, 21, 40, 50, 60, 80, 90, 100, 120, 130, 140}));
  EXPECT_EQ(startsAlong(23, 7), (std::vector<int>{1, 11, 21, 40, 50, 60}));
  // Nothing spills into the gaps between the quads.
  EXPECT_EQ(Pixel(reru::kTexmapLeft + size + 2, top + size / 2), 0xFFFFFFFFu);
}

TEST_F(DevTestWindow, StrokeTimesOnAPrivatePageAndLeavesMultithreadingOn) {
  const bool saved = reru::IsMultiThread();
  // Switched off first, so that finding it on after the click shows that the run did it.
  reru::SetMultiThread(false);
  form_->StrokeSide = 600;
  form_->View().Fill(0xFF123456u);
  form_->ButtonStroke->Click();
  // The time is real here, so just the form of the caption is fixed; regex_match has to match the
  // whole text.
  EXPECT_TRUE(std::regex_match(reru::WideToUtf8(form_->Caption()), std::regex("[0-9]+ ms")))
      << reru::WideToUtf8(form_->Caption());
  EXPECT_TRUE(reru::IsMultiThread());
  // The page was drawn into the window's picture.
  EXPECT_NE(Pixel(375, 375), 0xFF123456u);
  // Restored by hand. The checks above are EXPECTs, which do not leave the test, so a failing one
  // still gets here.
  reru::SetMultiThread(saved);
}

TEST(LeakProbe, CountsWhatCanBeHeldThenFreesItAll) {
  constexpr std::uint64_t kMargin = reru::kProbeMarginBytes;
  struct Case {
    const char* what;
    int limit;
    std::uint64_t available;
    bool smallToo;
    int megabytes;
  };
  // The megabytes follow from blocks of 10 million bytes, then of 1 million where small ones are
  // allowed. With 35000000 to spare, three large blocks give 30 and five small ones raise it to
  // 35. A limit of 4 blocks ends at 40 in both modes, as no small block is granted after that.
  // Half the margin leaves nothing to take.
  const Case cases[] = {
      // Linux rarely refuses: the count stops short of the physical memory left.
      {"rough, memory runs out", 1000000, kMargin + 35000000, false, 30},
      {"possible, small blocks fill up", 1000000, kMargin + 35000000, true, 35},
      {"rough, allocator refuses", 4, 1ull << 40, false, 40},
      {"possible, allocator refuses", 4, 1ull << 40, true, 40},
      {"possible, small blocks only", 3, kMargin + 3000000, true, 3},
      {"nothing to spare", 1000000, kMargin / 2, true, 0},
  };
  for (const Case& c : cases) {
    bt::ScriptedAllocator allocator(c.limit, c.available);
    EXPECT_EQ(reru::CountAllocatableMB(allocator, c.smallToo), c.megabytes) << c.what;
    EXPECT_EQ(allocator.held, 0) << c.what;
    // As many commits as allocations: a block that was merely reserved would not show what memory
    // can really be held.
    EXPECT_EQ(allocator.commits, allocator.allocations) << c.what;
  }
}

TEST_F(DevTestWindow, TheMemoryTestsShowTheCountAndGiveEverythingBack) {
  // Of the 25500000 bytes to spare, the rough count takes two large blocks, 20 MB, and the other
  // adds five small ones, 25 MB. The last 500000 bytes are too few for a block and are not rounded
  // up.
  bt::ScriptedAllocator allocator(1000000, reru::kProbeMarginBytes + 25500000);
  form_->Allocator = &allocator;
  form_->ButtonLeakRough->Click();
  EXPECT_EQ(form_->Caption(), L"20 MB");
  EXPECT_EQ(allocator.held, 0);
  form_->ButtonLeakPossible->Click();
  EXPECT_EQ(form_->Caption(), L"25 MB");
  EXPECT_EQ(allocator.held, 0);
}

TEST_F(DevTestWindow, EveryPictureTestDrawsSomething) {
  struct Case {
    const char* what;
    TButton* button;
  };
  const Case cases[] = {
      {"Line", form_->ButtonLine},   {"Circle", form_->ButtonCircle}, {"Line 2", form_->ButtonLine2},
      {"Texmap2", form_->ButtonTexmap2}, {"Rot", form_->ButtonRot},   {"Curve", form_->ButtonCurve},
      {"BltRot32", form_->ButtonBltRot32},
  };
  for (const Case& c : cases) {
    // Refilled before each click, so that what the previous button drew cannot pass for this one's
    // picture.
    form_->View().Fill(0xFF010203u);
    c.button->Click();
    int changed = 0;
    // Sampling every third pixel of every third row keeps this to 234 x 234 reads per button.
    for (int y = 0; y < 700; y += 3)
      for (int x = 0; x < 700; x += 3) changed += Pixel(x, y) != 0xFF010203u;
    EXPECT_GT(changed, 0) << c.what;
  }
  // "Line": a half-covered span darkens the checkerboard, which shows elsewhere.
  form_->ButtonLine->Click();
  // The two shades of the checkerboard; a pixel of any other colour has been drawn over.
  auto checker = [](std::uint32_t p) { return p == 0xFFF8F8F8u || p == 0xFFF0F0F0u; };
  EXPECT_TRUE(checker(Pixel(700, 700)));
  EXPECT_FALSE(checker(Pixel(60, 10)));
  // "Curve": the straight line passes (100, 612) and (612, 100).
  form_->ButtonCurve->Click();
  EXPECT_NE(Pixel(100, 612), 0x0FFFFFFFu);
  EXPECT_NE(Pixel(612, 100), 0x0FFFFFFFu);
}

}  // namespace
