/*
 * Walks two documents from the top down: the document check compares canvas and counts, then
 * passes each pair of layers, and each pair of selection masks, to the smaller checks below it.
 * The text in `what` grows on the way, so a failure names the layer, plane, level, tile and pixel.
 * An ASSERT leaves only the helper it stands in; the caller goes on, so one bad plane does not
 * hide differences in the next layer. Nothing is changed in either document.
 */
#pragma once
// Two documents compared as a user and the program see them: canvas, the layer list and each
// layer's properties, its pixels (which tiles hold pixels, which only a fill value, and every
// pixel), its reduced levels, screen, previews and histogram, and the selection masks.

#include <gtest/gtest.h>

#include <string>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"

namespace doctest {

// Same size, same tiles with pixels, same fill values and the same pixels.
template <class TTile>
void ExpectSameTiles(const TTile& a, const TTile& b, const std::string& what) {
  // The loops below use the indices of `a` for both images, so sizes must agree before any tile of
  // `b` is asked for.
  ASSERT_EQ(a.Width(), b.Width()) << what;
  ASSERT_EQ(a.Height(), b.Height()) << what;
  // Counted over the whole image, not per tile: after three reported pixels the rest are compared
  // silently.
  int wrong = 0;
  for (int row = 0; row < a.TileCountY(); ++row) {
    for (int col = 0; col < a.TileCountX(); ++col) {
      typename TTile::Pixel fa{}, fb{};
      const auto* ta = a.GetTileOrFill(col, row, fa);
      const auto* tb = b.GetTileOrFill(col, row, fb);
      const std::string at = what + " tile " + std::to_string(col) + "," + std::to_string(row);
      // A tile whose pixels all equal a fill value still differs from a fill-only tile here. It is
      // an ASSERT because the pixel loop reads through both pointers.
      ASSERT_EQ(ta != nullptr, tb != nullptr) << at;
      if (ta == nullptr) {
        EXPECT_EQ(fa, fb) << at;
        continue;
      }
      for (int y = 0; y < ta->Height(); ++y)
        for (int x = 0; x < ta->Width(); ++x)
          if (ta->GetPixel(x, y) != tb->GetPixel(x, y) && ++wrong <= 3) ADD_FAILURE() << at << " pixel " << x << "," << y;
    }
  }
}

template <class TImage>
void ExpectSameImage(const TImage& a, const TImage& b, const std::string& what) {
  ASSERT_EQ(a.Width(), b.Width()) << what;
  ASSERT_EQ(a.Height(), b.Height()) << what;
  int wrong = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y) && ++wrong <= 3) ADD_FAILURE() << what << " pixel " << x << "," << y;
}

template <class TMipmap>
void ExpectSameLevels(const TMipmap& a, const TMipmap& b, const std::string& what) {
  // Levels run from 1 up to and including kLevels.
  for (int k = 1; k <= TMipmap::kLevels; ++k) {
    // A level absent on both sides counts as equal; only one made on a single side is an error.
    if ((a.Level(k) == nullptr) != (b.Level(k) == nullptr)) {
      ADD_FAILURE() << what << " level " << k << " made on one side only";
    } else if (a.Level(k) != nullptr) {
      ExpectSameTiles(*a.Level(k), *b.Level(k), what + " level " + std::to_string(k));
    }
  }
}

inline void ExpectSameLayer(const reru::CMangaLayer& a, const reru::CMangaLayer& b, const std::string& what) {
  using reru::CMangaLayer;
  // Types must match first, because the switch below picks the planes of both layers by the type
  // of `a`. The properties after it use EXPECT, so one run lists every one that differs.
  ASSERT_EQ(a.Type(), b.Type()) << what;
  EXPECT_EQ(a.Width(), b.Width()) << what;
  EXPECT_EQ(a.Height(), b.Height()) << what;
  EXPECT_EQ(a.GetName(), b.GetName()) << what;
  EXPECT_EQ(a.GetId(), b.GetId()) << what;
  EXPECT_EQ(a.GetParentId(), b.GetParentId()) << what;
  EXPECT_EQ(a.GetGroup(), b.GetGroup()) << what;
  EXPECT_EQ(a.OffsetX(), b.OffsetX()) << what;
  EXPECT_EQ(a.OffsetY(), b.OffsetY()) << what;
  EXPECT_EQ(a.GetMode(), b.GetMode()) << what;
  EXPECT_EQ(a.GetAlpha(), b.GetAlpha()) << what;
  EXPECT_EQ(a.GetColor(), b.GetColor()) << what;
  EXPECT_EQ(a.Visible(), b.Visible()) << what;
  EXPECT_EQ(a.Locked(), b.Locked()) << what;
  EXPECT_EQ(a.ProtectAlpha(), b.ProtectAlpha()) << what;
  EXPECT_EQ(a.IsClipping(), b.IsClipping()) << what;
  EXPECT_EQ(a.IsMasking(), b.IsMasking()) << what;
  EXPECT_EQ(a.GetMaskingType(), b.GetMaskingType()) << what;
  EXPECT_EQ(a.IsDraft(), b.IsDraft()) << what;
  EXPECT_EQ(a.GetEffect(), b.GetEffect()) << what;
  EXPECT_EQ(a.GetHalftoneType(), b.GetHalftoneType()) << what;
  EXPECT_EQ(a.GetHalftoneLine(), b.GetHalftoneLine()) << what;
  EXPECT_EQ(a.GetHistogramAll(), b.GetHistogramAll()) << what;
  switch (a.Type()) {
    case CMangaLayer::k32bpp:
    case CMangaLayer::kText:
      ExpectSameTiles(a.GetTile32(), b.GetTile32(), what + " pixels");
      ExpectSameLevels(a.GetMipmap32(), b.GetMipmap32(), what + " reduced");
      ExpectSameTiles(a.GetEffectTiles(), b.GetEffectTiles(), what + " edge effect");
      break;
    case CMangaLayer::k8bpp:
      ExpectSameTiles(a.GetTile8(), b.GetTile8(), what + " pixels");
      ExpectSameLevels(a.GetMipmap8(), b.GetMipmap8(), what + " reduced");
      // The screen of a tone layer is its one-bit plane.
      ExpectSameTiles(a.GetTile1(), b.GetTile1(), what + " screen");
      ExpectSameLevels(a.GetMipmap1(), b.GetMipmap1(), what + " screen reduced");
      break;
    case CMangaLayer::k1bpp:
      ExpectSameTiles(a.GetTile1(), b.GetTile1(), what + " pixels");
      ExpectSameLevels(a.GetMipmap1(), b.GetMipmap1(), what + " reduced");
      break;
    // Layers of other types have no pixel planes compared, only the properties above and the
    // previews below.
    default:
      break;
  }
  ExpectSameImage(a.GetThumbnail32(), b.GetThumbnail32(), what + " preview");
  ExpectSameImage(a.GetThumbnail8(), b.GetThumbnail8(), what + " grey preview");
}

inline void ExpectSameDocument(const reru::CMangaEngine& a, const reru::CMangaEngine& b, const std::string& what) {
  ASSERT_EQ(a.GetWidth(), b.GetWidth()) << what;
  ASSERT_EQ(a.GetHeight(), b.GetHeight()) << what;
  EXPECT_EQ(a.GetDpi(), b.GetDpi()) << what;
  // Layers are paired by position, so a different count ends the comparison before `b` is read
  // with an index it may not have.
  ASSERT_EQ(a.GetLayers().Count(), b.GetLayers().Count()) << what;
  EXPECT_EQ(a.GetLayers().ActiveIndex(), b.GetLayers().ActiveIndex()) << what;
  for (int i = 0; i < a.GetLayers().Count(); ++i) {
    ExpectSameLayer(*a.GetLayers().Get(i), *b.GetLayers().Get(i), what + " layer " + std::to_string(i));
  }
  // Masks are paired by index like the layers; the counts must agree first.
  ASSERT_EQ(a.GetSelects().Count(), b.GetSelects().Count()) << what;
  for (int i = 0; i < a.GetSelects().Count(); ++i) {
    ExpectSameTiles(a.GetSelects().Get(i)->GetImage(), b.GetSelects().Get(i)->GetImage(),
                    what + " selection " + std::to_string(i));
  }
}

}  // namespace doctest
