/*
 * Tests the document state of the manga core through CMangaEngine, and the memory and clearing of
 * the brush work images in CMangaDensity. The core tests cover defaults, dpi limits, guide access,
 * copying settings between two cores, saving and restoring the navigator pictures, and modifier
 * keys that are sampled on request. The density tests size the images first, then allocate or
 * paint tiles and read the effect through GetMemorySize or single pixels. The canvas images and
 * the layer images are sized by separate calls.
 */
#include "document/MangaCore.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "DocumentTestSupport.h"
#include "document/MangaEngine.h"

using namespace reru;

namespace {

TEST(MangaCore, NewDocumentCoreHasTheDefaults)
{
    CMangaEngine core(nullptr, nullptr);
    EXPECT_EQ(core.GetWidth(), 10);
    EXPECT_EQ(core.GetHeight(), 10);
    EXPECT_EQ(core.GetDpi(), 600);
    EXPECT_EQ(core.GetName(), L"Untitled");
    EXPECT_TRUE(core.IsTransBG());
    EXPECT_EQ(core.BgColor(), 0xFFFFFFFFu);
    EXPECT_FALSE(core.IsModified());
    EXPECT_EQ(core.GetCreateTime(), 0);
    EXPECT_EQ(core.GetRevision(), 0);
    EXPECT_EQ(core.GetReducedScale(), 0.25);
    EXPECT_TRUE(core.GetGuides().empty());

    const TComicGuide& g = core.GetComicGuide();
    EXPECT_FALSE(g.visible);
    EXPECT_FALSE(g.enabled);
    EXPECT_FALSE(g.spread);
    EXPECT_EQ(g.nuritashi, 0.3);
    EXPECT_EQ(g.innerWidth, 5.0);
    EXPECT_EQ(g.innerHeight, 5.0);
    EXPECT_EQ(g.outerWidth, 10.0);
    EXPECT_EQ(g.outerHeight, 10.0);
    EXPECT_EQ(g.spineWidth, 0.0);
}

TEST(MangaCore, DpiStaysPositive)
{
    struct Case {
        int given, kept;
    };
    // Each case gets a fresh core, which already stands at 600 dpi; 0 and -72 must end there,
    // while 1 is the smallest value that is kept.
    for (const Case c : {Case{0, 600}, Case{-72, 600}, Case{1, 1}, Case{350, 350}}) {
        CMangaEngine core(nullptr, nullptr);
        core.SetDpi(c.given);
        EXPECT_EQ(core.GetDpi(), c.kept) << c.given;
    }
}

TEST(MangaCore, GuideReadOutsideTheListThrowsTheRangeError)
{
    CMangaEngine core(nullptr, nullptr);
    // With one guide only index 0 is valid, so 1 tests the first position past the end and -1 the
    // one before the start.
    core.GetGuides().push_back({1, 12.5});
    EXPECT_EQ(core.GetGuide(0).pos, 12.5);
    for (int bad : {-1, 1, 7}) {
        try {
            core.GetGuide(bad);
            // Reached only when the read did not throw. An exception of another type leaves the
            // try block and fails the test by itself.
            ADD_FAILURE() << bad;
        } catch (const std::out_of_range& e) {
            // The message text is part of the contract checked here, so a different wording fails
            // even with the right exception type.
            EXPECT_STREQ(e.what(), "invalid vector<T> subscript");
        }
    }
}

TEST(MangaCore, RevisionAndSaveFacts)
{
    CMangaEngine core(nullptr, nullptr);
    core.IncrementRevision();
    core.IncrementRevision();
    EXPECT_EQ(core.GetRevision(), 2);
    core.SetCreateTime(1700000000);
    EXPECT_EQ(core.GetCreateTime(), 1700000000);
    core.MarkModified();
    EXPECT_TRUE(core.IsModified());
    core.ClearModified();
    EXPECT_FALSE(core.IsModified());
}

TEST(MangaCore, CopySettingsTakesSettingsButNotPixels)
{
    CMangaEngine source(nullptr, nullptr);
    source.SetCanvasSize(300, 200);
    source.SetName(L"page.tvp");
    source.SetDpi(350);
    source.SetCheckerBG(false);
    // BgColor returns a reference, so the colour is set by assigning to the call.
    source.BgColor() = 0xFF102030;
    source.SetCreateTime(42);
    source.IncrementRevision();
    source.MarkModified();
    source.GetComicGuide().enabled = true;
    source.GetComicGuide().spineWidth = 1.5;
    source.GetGuides() = {{0, 1.0}, {1, 2.0}, {0, 3.0}};

    CMangaEngine target(nullptr, nullptr);
    target.SetCanvasSize(64, 64);
    // Five guides against three in the source: the copy has to replace the list and shorten it,
    // not append or overwrite in place.
    target.GetGuides() = {{1, 9}, {1, 9}, {1, 9}, {1, 9}, {1, 9}};
    // A marked pixel in the 64 by 64 backup; it shows below that the copy neither resized nor
    // cleared this image, although the canvas size becomes 300 by 200.
    target.GetLayerBackup8().SetPixel(1, 1, 200);
    target.CopySettings(source);

    EXPECT_EQ(target.GetGuides(), source.GetGuides());
    EXPECT_EQ(target.GetComicGuide(), source.GetComicGuide());
    EXPECT_EQ(target.GetName(), L"page.tvp");
    EXPECT_EQ(target.GetWidth(), 300);
    EXPECT_EQ(target.GetHeight(), 200);
    EXPECT_EQ(target.GetDpi(), 350);
    EXPECT_FALSE(target.IsTransBG());
    EXPECT_EQ(target.BgColor(), 0xFF102030u);
    EXPECT_EQ(target.GetCreateTime(), 42);
    // The source's count of 1 is taken over as it is; the copy does not count as a further
    // revision.
    EXPECT_EQ(target.GetRevision(), 1);
    EXPECT_TRUE(target.IsModified());
    // The working copies are the engine's, sized by its canvas changes only.
    EXPECT_EQ(target.GetLayerBackup8().Width(), 64);
    EXPECT_EQ(target.GetLayerBackup8().GetPixel(1, 1), 200);
}

TEST(MangaCore, NavigatorPicturesComeBackAfterAChange)
{
    CMangaEngine core(nullptr, nullptr);
    core.GetNavigatorImage().Resize(3, 2);
    core.GetNavigatorImage().Fill(0xFF112233);
    core.GetReducedImage().Resize(5, 4);
    core.GetReducedImage().Fill(0x80445566);
    // One pixel differs from the fill, so the check after the restore covers the contents and not
    // just a uniform colour.
    core.GetReducedImage().SetPixel(4, 3, 0xFFFFFFFF);

    CImage32 navi, reduced;
    // The scale comes back as the return value beside the two pictures, because the caller has to
    // hand it in again on restore.
    const double scale = core.SaveNavigatorImages(navi, reduced);
    // The new size makes sure that the restore brings back the dimensions, 3 by 2, as well as the
    // pixels.
    core.GetNavigatorImage().Resize(9, 9);
    core.GetNavigatorImage().Fill(0);
    core.GetReducedImage().Fill(0);
    // 0.125 is passed instead of the saved 0.25 to show that the core takes the scale from this
    // argument.
    core.RestoreNavigatorImages(navi, reduced, 0.125);

    EXPECT_EQ(scale, 0.25);
    EXPECT_EQ(core.GetReducedScale(), 0.125);
    ASSERT_EQ(core.GetNavigatorImage().Width(), 3);
    ASSERT_EQ(core.GetNavigatorImage().Height(), 2);
    EXPECT_EQ(core.GetNavigatorImage().GetPixel(2, 1), 0xFF112233u);
    ASSERT_EQ(core.GetReducedImage().Width(), 5);
    EXPECT_EQ(core.GetReducedImage().GetPixel(0, 0), 0x80445566u);
    EXPECT_EQ(core.GetReducedImage().GetPixel(4, 3), 0xFFFFFFFFu);
}

TEST(MangaCore, ModifierKeysAreReadWhenAsked)
{
    CMangaEngine core(nullptr, nullptr);
    // One key is down and the other up, and both are swapped later, so mixing up the two would be
    // noticed.
    plat::SetKeyDown(plat::kVkShift, true);
    plat::SetKeyDown(plat::kVkControl, false);
    core.UpdateModifierKeys();
    EXPECT_TRUE(core.IsShiftDown());
    EXPECT_FALSE(core.IsCtrlDown());
    // Releasing the key changes nothing until the next key event asks again.
    plat::SetKeyDown(plat::kVkShift, false);
    plat::SetKeyDown(plat::kVkControl, true);
    EXPECT_TRUE(core.IsShiftDown());
    core.UpdateModifierKeys();
    EXPECT_FALSE(core.IsShiftDown());
    EXPECT_TRUE(core.IsCtrlDown());
    // The key state lives outside the core, so it is released here to keep it from reaching later
    // tests.
    plat::ReleaseAllKeys();

    // The drag flags are set directly and do not depend on the keys, which have just been
    // released.
    core.SetDragShift(true);
    core.SetDragCtrl(true);
    EXPECT_TRUE(core.IsDragShift());
    EXPECT_TRUE(core.IsDragCtrl());
}

// --- Brush work images ---------------------------------------------------------

TEST(MangaDensity, MemoryCountsTilesWithPixelsByTheirDepth)
{
    struct Case {
        const char* image;
        std::function<void(CMangaDensity&)> allocate;
        // Bytes of one tile. An 8-bit tile takes 16384, so it holds 16384 pixels; 16, 32 and 64
        // bits per pixel give two, four and eight times that, up to 131072.
        uint64_t bytes;
    };
    const Case cases[] = {
        {"work8", [](CMangaDensity& d) { d.work8.AllocTile(1, 1); }, 16384},
        {"work16", [](CMangaDensity& d) { d.work16.AllocTile(1, 1); }, 32768},
        {"work32", [](CMangaDensity& d) { d.work32.AllocTile(1, 1); }, 65536},
        {"work64", [](CMangaDensity& d) { d.work64.AllocTile(1, 1); }, 131072},
        {"workA8", [](CMangaDensity& d) { d.workA8.AllocTile(1, 1); }, 16384},
        {"workB8", [](CMangaDensity& d) { d.workB8.AllocTile(1, 1); }, 16384},
        {"layer32", [](CMangaDensity& d) { d.layer32.AllocTile(1, 1); }, 65536},
        {"layer8", [](CMangaDensity& d) { d.layer8.AllocTile(1, 1); }, 16384},
    };
    for (const Case& c : cases) {
        CMangaDensity d;
        d.ResizeCanvasImages(300, 300);
        d.ResizeLayerImages(300, 300);
        // Sizing an image must not allocate tiles. This zero also makes sure that the amount
        // checked next comes from the one tile allocated after it.
        EXPECT_EQ(d.GetMemorySize(), 0u);
        c.allocate(d);
        EXPECT_EQ(d.GetMemorySize(), c.bytes) << c.image;
    }
}

TEST(MangaDensity, FilledTilesCostNothing)
{
    CMangaDensity d;
    d.ResizeCanvasImages(256, 256);
    // A whole fill and a single tile fill both keep just a value without pixel storage, so neither
    // adds to the total.
    d.work8.Fill(255);
    d.work32.FillTile(0, 0, 0xFF000000);
    EXPECT_EQ(d.GetMemorySize(), 0u);
}

TEST(MangaDensity, EachClearEmptiesItsOwnImages)
{
    // Builds a new set with one painted pixel in each of the eight images, so every clear below
    // starts from the same full state.
    auto painted = [] {
        auto d = std::make_unique<CMangaDensity>();
        d->ResizeCanvasImages(200, 200);
        d->ResizeLayerImages(200, 200);
        d->work8.SetPixel(1, 1, 9);
        d->work16.SetPixel(1, 1, 9);
        d->work32.SetPixel(1, 1, 9);
        d->work64.SetPixel(1, 1, 9);
        d->workA8.SetPixel(1, 1, 9);
        d->workB8.SetPixel(1, 1, 9);
        d->layer32.SetPixel(1, 1, 9);
        d->layer8.SetPixel(1, 1, 9);
        return d;
    };
    auto d = painted();
    d->ClearAuxImages();
    EXPECT_EQ(d->workA8.GetPixel(1, 1), 0);
    EXPECT_EQ(d->workB8.GetPixel(1, 1), 0);
    // These two stand for the images outside the auxiliary pair, which must keep their pixels.
    EXPECT_EQ(d->work8.GetPixel(1, 1), 9);
    EXPECT_EQ(d->layer8.GetPixel(1, 1), 9);

    d = painted();
    d->ClearCanvasImages();
    EXPECT_EQ(d->work8.GetPixel(1, 1), 0);
    EXPECT_EQ(d->work16.GetPixel(1, 1), 0);
    EXPECT_EQ(d->work32.GetPixel(1, 1), 0u);
    EXPECT_EQ(d->work64.GetPixel(1, 1), 0u);
    // The canvas clear includes the auxiliary images, while the two layer images below keep
    // theirs.
    EXPECT_EQ(d->workA8.GetPixel(1, 1), 0);
    EXPECT_EQ(d->layer32.GetPixel(1, 1), 9u);
    EXPECT_EQ(d->layer8.GetPixel(1, 1), 9);

    d = painted();
    d->ClearLayerImages();
    EXPECT_EQ(d->layer32.GetPixel(1, 1), 0u);
    EXPECT_EQ(d->layer8.GetPixel(1, 1), 0);
    EXPECT_EQ(d->work8.GetPixel(1, 1), 9);
    // Six images still hold one tile each: three of 8 bits, then 16, 32 and 64 bits, together
    // 278528 bytes. The two cleared layer images must have given up their tiles, not just zeroed
    // them.
    EXPECT_EQ(d->GetMemorySize(), 16384u * 3 + 32768 + 65536 + 131072);
}

TEST(MangaCore, ClearDensityEmptiesAllEightImages)
{
    CMangaEngine core(nullptr, nullptr);
    core.SetCanvasSize(200, 200);
    CMangaDensity& d = core.GetDensity();
    // SetCanvasSize is relied on for the canvas images only, so the layer images need a size of
    // their own before a pixel is set.
    d.ResizeLayerImages(200, 200);
    // One image from each group is painted: canvas, layer and auxiliary. A total of zero
    // afterwards means that no group was left out.
    d.work64.SetPixel(5, 5, 1);
    d.layer32.SetPixel(5, 5, 1);
    d.workB8.SetPixel(5, 5, 1);
    core.ClearDensity();
    EXPECT_EQ(d.GetMemorySize(), 0u);
}

} // namespace
