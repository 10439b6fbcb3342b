/*
 * Checks the icon pictures held by the hidden resource window and the functions that turn them
 * into drawable images. A stored picture keeps its opacity in red and its grey level in green;
 * decoding spreads these over alpha and all three colours, and tinting then replaces the colour
 * but not the alpha. The first two tests feed hand-made pixels to those functions. The others read
 * the fixture's window: its table of pictures, the fixed sizes, and the loader that cuts or fills
 * a picture to a wanted size before decoding.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <cwchar>
#include <string>

#include "image/Image32.h"
#include "panels/tools/ResourceWin.h"
#include "tests/panels/tools/ToolWindowsFixture.h"

namespace {

// Each part must be at most 255: nothing is masked, so a larger value would spill into the part
// above it.
std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// In the first case red 0x40 becomes the alpha and green 0xC0 becomes all three colours, giving
// 0x40C0C0C0.
TEST(IconEncoding, DecodeTakesOpacityFromRedAndGreyFromGreen) {
  struct Case {
    std::uint32_t stored;
    std::uint32_t decoded;
  };
  const Case cases[] = {
      {Argb(255, 0x40, 0xC0, 0x10), Argb(0x40, 0xC0, 0xC0, 0xC0)},
      // The stored alpha and blue carry nothing.
      {Argb(0x00, 0xFF, 0x28, 0xEE), Argb(0xFF, 0x28, 0x28, 0x28)},
      {Argb(0x7F, 0x00, 0xFF, 0x00), Argb(0x00, 0xFF, 0xFF, 0xFF)},
      {Argb(0xFF, 0x80, 0x00, 0x80), Argb(0x80, 0x00, 0x00, 0x00)},
  };
  // The width 4 and both loop bounds equal the number of cases, so a new case needs all three
  // changed.
  reru::CImage32 image(4, 1);
  for (int i = 0; i < 4; ++i) image.SetPixel(i, 0, cases[i].stored);
  DecodeIconImage(image);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(image.GetPixel(i, 0), cases[i].decoded) << i;
}

// The pixel with alpha 0 is coloured too, so the result depends on the old alpha alone and not on
// the old colour.
TEST(IconEncoding, TintGivesEveryPixelTheColourAndKeepsItsAlpha) {
  reru::CImage32 image(3, 1);
  image.SetPixel(0, 0, Argb(0x00, 0x11, 0x22, 0x33));
  image.SetPixel(1, 0, Argb(0x80, 0xC0, 0xC0, 0xC0));
  image.SetPixel(2, 0, Argb(0xFF, 0x00, 0x00, 0x00));
  TintIconImage(image, 0x12, 0x34, 0x56);
  EXPECT_EQ(image.GetPixel(0, 0), Argb(0x00, 0x12, 0x34, 0x56));
  EXPECT_EQ(image.GetPixel(1, 0), Argb(0x80, 0x12, 0x34, 0x56));
  EXPECT_EQ(image.GetPixel(2, 0), Argb(0xFF, 0x12, 0x34, 0x56));
}

using IconForm = tw::ToolWindows;

TEST_F(IconForm, HoldsEveryPictureAtItsSizeInTheIconEncoding) {
  EXPECT_EQ(resource_->Caption(), L"FormResource");
  // Never shown, so its frame never comes around the client area.
  EXPECT_EQ(resource_->Width(), 448);
  EXPECT_EQ(resource_->Height(), 264);
  EXPECT_FALSE(resource_->Visible());
  const auto& pictures = ResourcePictures();
  // A picture added or removed changes this count, the window's image count and the count of
  // distinct names below, which also shows that no name occurs twice.
  ASSERT_EQ(pictures.size(), 53u);
  ASSERT_EQ(resource_->Images().size(), 53u);
  std::set<std::wstring> names;
  for (const TResourcePicture& p : pictures) {
    SCOPED_TRACE(std::string(p.name, p.name + std::wcslen(p.name)));
    names.insert(p.name);
    // The table holds a pointer to member for each picture, which ties its name to the window's
    // own field; the lookup by name must lead to that same object.
    TImage* image = resource_->*p.member;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Name, p.name);
    EXPECT_EQ(resource_->FindImage(p.name), image);
    EXPECT_FALSE(image->Visible());
    reru::CImage32 stored;
    ASSERT_TRUE(image->GetPicture(stored));
    EXPECT_EQ(stored.Width(), p.width);
    EXPECT_EQ(stored.Height(), p.height);
    // Opaque, blue unused, and something drawn.
    int drawn = 0;
    for (int y = 0; y < stored.Height(); ++y) {
      for (int x = 0; x < stored.Width(); ++x) {
        const std::uint32_t px = stored.GetPixel(x, y);
        EXPECT_EQ(px >> 24, 0xFFu);
        EXPECT_EQ(px & 0xFF, 0u);
        // Red is the opacity, so a picture with red 0 everywhere would decode to nothing visible.
        drawn += ((px >> 16) & 0xFF) != 0 ? 1 : 0;
      }
    }
    EXPECT_GT(drawn, 0);
  }
  EXPECT_EQ(names.size(), 53u);
  EXPECT_EQ(resource_->FindImage(L"ImageNoSuch"), nullptr);
}

// The sizes are written out here because the test above compares pictures with the table itself,
// and would still pass if table and picture changed together.
TEST_F(IconForm, SizesByTheTableThatOtherWindowsRelyOn) {
  const struct {
    TImage* image;
    int width, height;
  } cases[] = {
      {resource_->ImageBrushBrush, 24, 24},   {resource_->ImageViewRot, 24, 24},
      {resource_->ImageViewZoomOut, 24, 24},  {resource_->ImageNone, 24, 22},
      {resource_->ImageAlignShapeMm, 18, 18}, {resource_->ImageCurveMirror, 20, 20},
      {resource_->ImageMaterialProp, 30, 30}, {resource_->ImageGear10, 10, 10},
      {resource_->ImageGear12, 12, 12},       {resource_->ImageGear18, 18, 18},
  };
  for (const auto& c : cases) {
    reru::CImage32 stored;
    ASSERT_TRUE(c.image->GetPicture(stored));
    EXPECT_EQ(stored.Width(), c.width) << std::string(c.image->Name.begin(), c.image->Name.end());
    EXPECT_EQ(stored.Height(), c.height);
  }
}

TEST_F(IconForm, LoadIconPictureCropsOrPadsToTheAskedSizeWithFullAlpha) {
  reru::CImage32 stored;
  ASSERT_TRUE(resource_->ImageGear18->GetPicture(stored));
  reru::CImage32 padded;
  ASSERT_TRUE(LoadIconPicture(*resource_->ImageGear18, padded, 20, 16));
  ASSERT_EQ(padded.Width(), 20);
  ASSERT_EQ(padded.Height(), 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 20; ++x) {
      // From 18 x 18 to 20 x 16, columns 18 and 19 are filled with opaque black and rows 16 and 17
      // are dropped. Testing x first keeps the read inside the stored picture.
      const std::uint32_t want = x < 18 ? stored.GetPixel(x, y) | 0xFF000000u : 0xFF000000u;
      ASSERT_EQ(padded.GetPixel(x, y), want) << x << "," << y;
    }
  }
  // Decoded, the padding is transparent and the gear is not.
  DecodeIconImage(padded);
  EXPECT_EQ(padded.GetPixel(19, 0) >> 24, 0u);
  EXPECT_EQ(padded.GetPixel(9, 4) >> 24, 0xFFu);

  // An image without a picture makes the loader answer false, yet the target still gets the asked
  // size and the opaque black filling.
  auto* empty = new TImage(resource_);
  reru::CImage32 none;
  EXPECT_FALSE(LoadIconPicture(*empty, none, 4, 4));
  EXPECT_EQ(none.Width(), 4);
  EXPECT_EQ(none.GetPixel(3, 3), 0xFF000000u);
}

}  // namespace
