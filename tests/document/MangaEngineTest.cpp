/*
 * Checks CMangaEngine as the owner of a document: its canvas size, layer stack, selection masks,
 * working images and helper parts. Setting the canvas size resizes and empties the engine's own
 * images but leaves layers and masks alone, while a new document replaces those as well. Choosing
 * a current layer also takes a working copy of its pixels, which later drawing on the layer does
 * not touch. Several tests therefore draw first and select afterwards. Layers are addressed by
 * index or by id, and the two must not be mixed up.
 */
#include "document/MangaEngine.h"

#include <gtest/gtest.h>

#include <functional>

#include "DocumentTestSupport.h"
#include "imaging/MangaSystem.h"

using namespace reru;

namespace {

TEST(MangaEngine, CanvasSizeIsClampedAndSizesEveryCanvasImage)
{
    struct Case {
        int w, h;
        int keptW, keptH;
        int reducedW, reducedH;
    };
    // Each side is clamped to 1 .. 32760 on its own. The reduced picture is a quarter of the kept
    // size, rounded down but at least 1: 201 rows give 50, and a single row still gives 1.
    const Case cases[] = {
        {0, -5, 1, 1, 1, 1},
        {40000, 100, 32760, 100, 8190, 25},
        {300, 201, 300, 201, 75, 50},
        {32760, 32761, 32760, 32760, 8190, 8190},
    };
    for (const Case& c : cases) {
        CMangaEngine e(nullptr, nullptr);
        e.SetCanvasSize(c.w, c.h);
        EXPECT_EQ(e.GetWidth(), c.keptW) << c.w;
        EXPECT_EQ(e.GetHeight(), c.keptH) << c.h;
        EXPECT_EQ(e.GetReducedImage().Width(), c.reducedW) << c.w;
        EXPECT_EQ(e.GetReducedImage().Height(), c.reducedH) << c.h;
        EXPECT_EQ(e.GetRowCount(), c.keptH);
        EXPECT_EQ(e.GetMergedTiles().Width(), c.keptW);
        EXPECT_EQ(e.GetMerged()->GetTiles().Height(), c.keptH);
        EXPECT_EQ(e.GetDensity().work64.Width(), c.keptW);
        EXPECT_EQ(e.GetDensity().workB8.Height(), c.keptH);
        EXPECT_EQ(e.GetLayerBackup1().Width(), c.keptW);
        EXPECT_EQ(e.GetSelectBackup().Height(), c.keptH);
    }
}

TEST(MangaEngine, CanvasSizeEmptiesTheWorkImagesButLeavesLayersAndMasks)
{
    CMangaEngine e(nullptr, nullptr);
    e.NewDocument(200, 100, CMangaLayer::k32bpp);
    e.GetLayer(0)->GetTile32().SetPixel(3, 3, 0xFF00FF00);
    e.GetSelects().Get(0)->GetImage().SetPixel(3, 3, 255);
    e.GetDensity().work8.SetPixel(3, 3, 7);
    e.GetLayerBackup32().SetPixel(3, 3, 1);
    e.GetMergedTiles();
    // The layer and the mask keep their 200 by 100 pixels although the canvas is now 400 by 300,
    // so a caller that changes the canvas size has to deal with them separately.
    e.SetCanvasSize(400, 300);
    EXPECT_EQ(e.GetDensity().work8.GetPixel(3, 3), 0);
    EXPECT_EQ(e.GetLayerBackup32().GetPixel(3, 3), 0u);
    EXPECT_EQ(e.GetLayer(0)->Width(), 200);
    EXPECT_EQ(e.GetLayer(0)->GetTile32().GetPixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(e.GetSelects().Get(0)->Width(), 200);
    EXPECT_EQ(e.GetSelects().Get(0)->GetImage().GetPixel(3, 3), 255);
    // The reduced picture's scale is the navigator's to choose.
    EXPECT_EQ(e.GetReducedScale(), 0.25);
}

TEST(MangaEngine, NewDocumentHasOneCurrentLayerAndOneMask)
{
    dt::ScopedLanguage english(1);
    CMangaEngine e(nullptr, nullptr);
    ASSERT_TRUE(e.NewDocument(100, 50, CMangaLayer::k32bpp));
    ASSERT_EQ(e.GetLayers().Count(), 1);
    CMangaLayer* layer = e.GetLayer(0);
    // The bare 2 pins the number behind k32bpp; the table of pictures further down relies on 0, 1
    // and 2 in the same way.
    EXPECT_EQ(layer->Type(), 2);
    // The first layer gets id 0, so 0 is a valid id and cannot mean "no layer".
    EXPECT_EQ(layer->GetId(), 0);
    EXPECT_EQ(layer->GetName(), L"Layer1");
    EXPECT_EQ(layer->GetEngine(), &e);
    EXPECT_EQ(layer->Width(), 100);
    EXPECT_EQ(layer->Height(), 50);
    EXPECT_EQ(e.GetLayers().ActiveIndex(), 0);
    EXPECT_EQ(e.GetCurrentLayer(), layer);
    EXPECT_TRUE(e.GetLayers().IsSelected(0));

    ASSERT_EQ(e.GetSelects().Count(), 1);
    CMangaSelect* mask = e.GetSelects().ActiveItem();
    EXPECT_EQ(mask->GetEngine(), &e);
    EXPECT_EQ(mask->Width(), 100);
    EXPECT_EQ(mask->Height(), 50);
    // The mask's preview has half the size of the canvas, so (49, 24) is its last pixel.
    EXPECT_EQ(mask->GetPreview().Width(), 50);
    EXPECT_EQ(mask->GetPreview().Height(), 25);
    EXPECT_EQ(mask->GetPreview().GetPixel(49, 24), 0);
    EXPECT_EQ(mask->GetMipmap8().Level(1)->Width(), 50);

    // Fitted into the layer panel's default square of 36 pixels.
    EXPECT_EQ(layer->GetThumbnail32().Width(), 36);
    EXPECT_EQ(layer->GetThumbnail8().Height(), 18);
    EXPECT_EQ(layer->GetThumbnail32().GetPixel(0, 0), 0u);
}

TEST(MangaEngine, NewDocumentNamesTheLayerInTheInterfaceLanguage)
{
    struct Case {
        int language;
        const wchar_t* name;
    };
    for (const Case c : {Case{0, L"レイヤー1"}, Case{1, L"Layer1"}, Case{2, L"图层1"}}) {
        dt::ScopedLanguage language(c.language);
        CMangaEngine e(nullptr, nullptr);
        e.NewDocument(10, 10, CMangaLayer::k8bpp);
        EXPECT_EQ(e.GetLayer(0)->GetName(), c.name);
        EXPECT_EQ(e.GetLayer(0)->Type(), CMangaLayer::k8bpp);
    }
}

TEST(MangaEngine, NewDocumentReplacesTheWholeStack)
{
    CMangaEngine e(nullptr, nullptr);
    e.NewDocument(64, 64, CMangaLayer::k32bpp);
    dt::AddLayer(e, 5);
    int index = 0;
    // Gives the old document a second mask, so the count of 1 below shows that masks are replaced
    // along with the layers.
    e.AddSelect(index);
    e.NewDocument(80, 40, CMangaLayer::k1bpp);
    EXPECT_EQ(e.GetLayers().Count(), 1);
    EXPECT_EQ(e.GetSelects().Count(), 1);
    EXPECT_EQ(e.GetLayer(0)->Type(), CMangaLayer::k1bpp);
    EXPECT_EQ(e.GetLayer(0)->GetTile1().Width(), 80);
}

TEST(MangaEngine, AbsurdSizesAndKindsGiveAUsableDocumentOrAFailure)
{
    CMangaEngine e(nullptr, nullptr);
    // Both sides are clamped to 1, so this succeeds. Odd sizes are corrected, whereas an unknown
    // layer kind is refused.
    ASSERT_TRUE(e.NewDocument(0, -40, CMangaLayer::k32bpp));
    EXPECT_EQ(e.GetWidth(), 1);
    EXPECT_EQ(e.GetHeight(), 1);
    // Layer and mask take the canvas size, not the absurd one asked for.
    EXPECT_EQ(e.GetLayer(0)->Width(), 1);
    EXPECT_EQ(e.GetLayer(0)->Height(), 1);
    EXPECT_EQ(e.GetSelects().Get(0)->Width(), 1);

    for (int kind : {-1, 7, 100}) {
        // The refusal must come before anything is changed: the 1 by 1 document from above has to
        // survive a request for 10 by 10.
        EXPECT_FALSE(e.NewDocument(10, 10, kind)) << kind;
        EXPECT_EQ(e.GetWidth(), 1);
        EXPECT_EQ(e.GetLayers().Count(), 1);
    }
}

TEST(MangaEngine, NewFromPicturesTakeThePixelsIntoTheFirstLayer)
{
    CImageTile32 tiles32;
    tiles32.Resize(300, 140);
    tiles32.SetPixel(290, 130, 0x80FF0000);
    // Gives the whole first tile one colour without storing pixels for it; the "tiles32 fill" case
    // below depends on that.
    tiles32.FillTile(0, 0, 0xFF0000FF);
    CImageTile8 tiles8;
    tiles8.Resize(130, 20);
    tiles8.SetPixel(129, 19, 77);
    CImageTile1 tiles1;
    tiles1.Resize(20, 300);
    tiles1.SetPixel(19, 299, 1);
    CImage32 image32(7, 5);
    image32.Fill(0);
    image32.SetPixel(6, 4, 0xFF123456);
    CImage8 image8;
    image8.Resize(9, 3);
    image8.Fill(0);
    image8.SetPixel(8, 2, 200);
    CImage1 image1;
    image1.Resize(17, 2);
    image1.Fill(0);
    image1.SetPixel(16, 1, 1);

    struct Case {
        const char* what;
        std::function<bool(CMangaEngine&)> make;
        int kind, width, height;
        std::function<uint32_t(CMangaLayer&)> probe;
        uint32_t value;
    };
    // Most probes read a pixel at or near the far corner, so a picture cut short would be noticed.
    // The fill case adds 1 if the tile has stored pixels: a tile that is still a plain fill gives
    // 0xFF0000FF, an expanded one would give 0xFF000100.
    const Case cases[] = {
        {"tiles32", [&](CMangaEngine& e) { return e.NewFromTile32(tiles32); }, 2, 300, 140,
         [](CMangaLayer& l) { return l.GetTile32().GetPixel(290, 130); }, 0x80FF0000},
        {"tiles32 fill", [&](CMangaEngine& e) { return e.NewFromTile32(tiles32); }, 2, 300, 140,
         [](CMangaLayer& l) { return uint32_t(l.GetTile32().HasTileImage(0, 0) ? 1 : 0) + l.GetTile32().GetPixel(5, 5); },
         0xFF0000FF},
        {"tiles8", [&](CMangaEngine& e) { return e.NewFromTile8(tiles8); }, 1, 130, 20,
         [](CMangaLayer& l) { return uint32_t(l.GetTile8().GetPixel(129, 19)); }, 77},
        {"tiles1", [&](CMangaEngine& e) { return e.NewFromTile1(tiles1); }, 0, 20, 300,
         [](CMangaLayer& l) { return uint32_t(l.GetTile1().GetPixel(19, 299)); }, 1},
        {"image32", [&](CMangaEngine& e) { return e.NewFromImage32(image32); }, 2, 7, 5,
         [](CMangaLayer& l) { return l.GetTile32().GetPixel(6, 4); }, 0xFF123456},
        {"image8", [&](CMangaEngine& e) { return e.NewFromImage8(image8); }, 1, 9, 3,
         [](CMangaLayer& l) { return uint32_t(l.GetTile8().GetPixel(8, 2)); }, 200},
        {"image1", [&](CMangaEngine& e) { return e.NewFromImage1(image1); }, 0, 17, 2,
         [](CMangaLayer& l) { return uint32_t(l.GetTile1().GetPixel(16, 1)); }, 1},
    };
    for (const Case& c : cases) {
        // A fresh engine for each case, so no pixels or sizes of the previous picture can satisfy
        // the checks.
        CMangaEngine e(nullptr, nullptr);
        ASSERT_TRUE(c.make(e)) << c.what;
        EXPECT_EQ(e.GetWidth(), c.width) << c.what;
        EXPECT_EQ(e.GetHeight(), c.height) << c.what;
        ASSERT_EQ(e.GetLayers().Count(), 1) << c.what;
        CMangaLayer& layer = *e.GetLayer(0);
        EXPECT_EQ(layer.Type(), c.kind) << c.what;
        EXPECT_EQ(layer.Width(), c.width) << c.what;
        EXPECT_EQ(c.probe(layer), c.value) << c.what;
        EXPECT_EQ(e.GetCurrentLayer(), &layer);
        EXPECT_EQ(e.GetSelects().Get(0)->Width(), c.width) << c.what;
    }
}

TEST(MangaEngine, NewFromPictureTakesAWorkingCopyOfTheNewLayer)
{
    CImage8 image;
    image.Resize(40, 30);
    image.Fill(0);
    image.SetPixel(10, 20, 99);
    CMangaEngine e(nullptr, nullptr);
    e.NewFromImage8(image);
    // No SetCurrentLayer is called here. The engine has to take the copy after the pixels are in
    // the layer, or this would read 0.
    EXPECT_EQ(e.GetLayerBackup8().GetPixel(10, 20), 99);
    EXPECT_EQ(e.GetDensity().layer8.Width(), 40);
}

// Three canvas-sized layers, each with its own pixel at (1, 1).
class EngineWithThreeLayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        e.NewDocument(200, 150, CMangaLayer::k32bpp);
        // The first layer starts with id 0; with this the ids are 1, 2, 3 at the indices 0, 1, 2,
        // so an index used as an id finds the wrong layer.
        e.GetLayer(0)->SetId(1);
        dt::AddLayer(e, 2);
        dt::AddLayer(e, 3);
        // Layer i gets the value 0xFF000001 + i. The pixels come after the layers were added, so a
        // test has to call SetCurrentLayer before the working copy shows them.
        for (int i = 0; i < 3; ++i)
            e.GetLayer(i)->GetTile32().SetPixel(1, 1, 0xFF000000u + uint32_t(i) + 1);
    }
    CMangaEngine e{nullptr, nullptr};
};

TEST_F(EngineWithThreeLayers, CurrentLayerIsClampedIntoTheStack)
{
    struct Case {
        int asked, current;
    };
    // Indices below the stack go to the bottom layer and those above it to the top one: -3 becomes
    // 0, and 8 becomes 2.
    for (const Case c : {Case{-3, 0}, Case{1, 1}, Case{3 + 5, 2}, Case{0, 0}}) {
        e.SetCurrentLayer(c.asked);
        EXPECT_EQ(e.GetLayers().ActiveIndex(), c.current) << c.asked;
        EXPECT_EQ(e.GetLayers().SelectedCount(), 1);
        EXPECT_TRUE(e.GetLayers().IsSelected(c.current));
        // The working copy is the new current layer's.
        EXPECT_EQ(e.GetLayerBackup32().GetPixel(1, 1), 0xFF000000u + uint32_t(c.current) + 1) << c.asked;
    }
}

TEST_F(EngineWithThreeLayers, SettingTheSameLayerAgainRetakesItsCopy)
{
    e.SetCurrentLayer(1);
    e.GetLayer(1)->GetTile32().SetPixel(1, 1, 0xFFABCDEF);
    EXPECT_NE(e.GetLayerBackup32().GetPixel(1, 1), 0xFFABCDEFu);
    // The call must not return early because the index is unchanged; it is the way to refresh the
    // working copy after a layer was drawn on.
    e.SetCurrentLayer(e.GetLayers().ActiveIndex());
    EXPECT_EQ(e.GetLayerBackup32().GetPixel(1, 1), 0xFFABCDEFu);
}

TEST_F(EngineWithThreeLayers, SelectionOfSeveralLayersCollapsesToTheCurrentOne)
{
    // The flags are set directly, past the engine, so several layers are selected at once and the
    // call below has something to collapse.
    e.GetLayers().Flags().Set(0, true);
    e.GetLayers().Flags().Set(2, true);
    e.SetCurrentLayer(1);
    EXPECT_EQ(e.GetLayers().SelectedCount(), 1);
    EXPECT_TRUE(e.GetLayers().IsSelected(1));
}

TEST_F(EngineWithThreeLayers, CurrentLayerById)
{
    // Layers 1 and 2 now both have id 2. The search runs from the bottom and takes the first
    // match, index 1.
    e.GetLayer(2)->SetId(2);
    e.SetCurrentLayerById(2);
    EXPECT_EQ(e.GetLayers().ActiveIndex(), 1);
    e.SetCurrentLayerById(1);
    EXPECT_EQ(e.GetLayers().ActiveIndex(), 0);
    // An id that no layer has changes nothing; unlike an index it is not clamped.
    e.SetCurrentLayerById(44);
    EXPECT_EQ(e.GetLayers().ActiveIndex(), 0);
}

TEST_F(EngineWithThreeLayers, AnEmptyStackHasNoCurrentLayerAndEmptyCopies)
{
    e.GetLayers().Clear();
    // With no layers there is nothing to clamp to, so the active index becomes -1. The working
    // copy has to be emptied too, or it would keep showing pixels of a deleted layer.
    e.SetCurrentLayer(0);
    EXPECT_EQ(e.GetLayers().ActiveIndex(), -1);
    EXPECT_EQ(e.GetCurrentLayer(), nullptr);
    EXPECT_EQ(e.GetLayerBackup32().GetPixel(1, 1), 0u);
    // Marks the document even though there is no layer to stamp. This call and the clearing of the
    // layer flags below have to cope with the missing layer.
    e.SetModified();
    EXPECT_TRUE(e.IsModified());
    e.ClearLayerModifiedFlags();
}

TEST_F(EngineWithThreeLayers, ModifiedStampsTheCurrentLayerOnly)
{
    // Fixes the time at 123456, so the stamp of the changed layer can be compared exactly.
    dt::ManualClock clock(123456);
    e.SetCurrentLayer(1);
    e.SetModified();
    EXPECT_TRUE(e.IsModified());
    EXPECT_TRUE(e.GetLayer(1)->IsModified());
    EXPECT_EQ(e.GetLayer(1)->GetChangeTime(), 123456u);
    EXPECT_TRUE(e.GetLayer(1)->IsHistogramStale());
    EXPECT_FALSE(e.GetLayer(0)->IsModified());

    // Flags a layer that is not the current one, so the clearing has to go through the whole stack
    // to pass.
    e.GetLayer(2)->SetModified();
    e.ClearLayerModifiedFlags();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(e.GetLayer(i)->IsModified()) << i;
    // Only a save clears the document's own flag.
    EXPECT_TRUE(e.IsModified());
}

TEST(MangaEngine, FullStackRefusesAddAndDuplicateAndStaysAsItWas)
{
    CMangaEngine e(nullptr, nullptr);
    e.NewDocument(16, 16, CMangaLayer::k32bpp);
    // The first layer has id 0 and each new one takes the count as its id, so index and id are
    // equal throughout. The last loop uses this to detect any layer that was moved, replaced or
    // lost.
    while (e.GetLayers().Count() < CMangaEngine::kMaxLayers)
        ASSERT_NE(dt::AddLayer(e, e.GetLayers().Count()), nullptr);
    e.SetCurrentLayer(500);
    CMangaLayer* current = e.GetCurrentLayer();

    int index = -7;
    // Adding, inserting, copying and duplicating must each check the limit before touching the
    // stack. The current layer and its index stay as they were.
    EXPECT_EQ(e.GetLayers().Add(index), nullptr);
    EXPECT_EQ(e.GetLayers().Insert(3), nullptr);
    EXPECT_EQ(e.InsertLayerCopy(3, *current), nullptr);
    EXPECT_EQ(e.DuplicateLayer(index), nullptr);
    EXPECT_EQ(e.GetLayers().Count(), 1024);
    EXPECT_EQ(e.GetCurrentLayer(), current);
    EXPECT_EQ(e.GetLayers().ActiveIndex(), 500);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ(e.GetLayer(i)->GetId(), i);
}

TEST(MangaEngine, AtMostSixteenSelectionMasks)
{
    CMangaEngine e(nullptr, nullptr);
    for (int i = 0; i < CMangaEngine::kMaxSelects; ++i) {
        int index = -1;
        CMangaSelect* mask = e.AddSelect(index);
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(index, i);
        EXPECT_EQ(mask->GetEngine(), &e);
        EXPECT_EQ(e.GetSelects().ActiveItem(), mask);
    }
    int index = -1;
    EXPECT_EQ(e.AddSelect(index), nullptr);
    // On refusal the index argument is left untouched, so the caller has to test the returned
    // pointer.
    EXPECT_EQ(index, -1);
    EXPECT_EQ(e.GetSelects().Count(), 16);
}

TEST(MangaEngine, BusyIsOneFlagForAllDocuments)
{
    CMangaEngine a(nullptr, nullptr), b(nullptr, nullptr);
    EXPECT_FALSE(a.IsBusy());
    a.SetBusy(true);
    EXPECT_TRUE(b.IsBusy());
    // The flag is shared by all engines and outlives a and b. Leaving it set would make later
    // tests in the same process start busy.
    CMangaEngine::SetBusy(false);
    EXPECT_FALSE(a.IsBusy());

    a.SetResizing(true);
    EXPECT_TRUE(a.IsResizing());
    EXPECT_FALSE(b.IsResizing());
}

TEST(MangaEngine, PartsAreMadeWithTheEngine)
{
    // Declared before the engine, and so destroyed after it, because the engine keeps the pointer
    // it is given.
    CMangaSystem system;
    CMangaEngine e(nullptr, &system);
    EXPECT_EQ(e.GetSystem(), &system);
    EXPECT_EQ(e.GetAlign(), nullptr);
    ASSERT_NE(e.GetRaster(), nullptr);
    EXPECT_EQ(e.GetRaster()->GetEngine(), &e);
    ASSERT_NE(e.GetMerged(), nullptr);
    EXPECT_FALSE(e.GetMerged()->IsEnabled());
    ASSERT_NE(e.GetAnimation(), nullptr);
    EXPECT_FALSE(e.GetAnimation()->IsEnabled());
    EXPECT_TRUE(e.GetAnimation()->ShowNeighbours());
    ASSERT_NE(e.GetOverlayImages(), nullptr);
    EXPECT_EQ(e.GetOverlayImages()->Count(), 0);
    ASSERT_NE(e.GetCMS(), nullptr);
    EXPECT_FALSE(e.GetCMS()->IsEnabled());
    EXPECT_TRUE(e.GetCMS()->GetBlackPoint());
    EXPECT_EQ(e.GetCMS()->GetIntent(), 0);
    EXPECT_TRUE(e.GetSnaps().empty());
    EXPECT_EQ(e.GetLayers().Count(), 0);
    EXPECT_EQ(e.GetSelects().Count(), 0);
    // Until the first canvas size there is no row cache.
    EXPECT_EQ(e.GetRowCount(), 0);
}

TEST(MangaEngine, RenderOptionsStartAtTheirDefaults)
{
    // A const object without an initializer compiles only if the type provides its own defaults,
    // so these values come from the type and not from the test.
    const TRasterInfo info;
    EXPECT_EQ(info.background, 0xFFFFFFFFu);
    EXPECT_FALSE(info.monoColor || info.noHalftone || info.blackColor || info.withDraft || info.displayMarks ||
                 info.skipText || info.colorManage || info.rasterOnly);
    EXPECT_EQ(info.tolerance, 1u);
    EXPECT_EQ(info.onlyId, -1);
}

TEST(MangaEngine, CopyStructureGivesEmptyLayersAndMasksForASnapshot)
{
    CMangaEngine source(nullptr, nullptr);
    source.NewDocument(300, 200, CMangaLayer::k8bpp);
    dt::AddLayer(source, 4);
    dt::AddLayer(source, 9, 4);
    int index = 0;
    source.AddSelect(index);
    source.SetName(L"snap.tvp");
    source.SetDpi(72);

    CMangaEngine target(nullptr, nullptr);
    target.NewDocument(50, 50, CMangaLayer::k32bpp);
    // Gives the target old content of its own, which the copied structure has to replace rather
    // than extend.
    target.GetLayer(0)->GetTile32().SetPixel(1, 1, 5);
    target.CopyStructure(source);

    EXPECT_EQ(target.GetWidth(), 300);
    EXPECT_EQ(target.GetHeight(), 200);
    EXPECT_EQ(target.GetDpi(), 72);
    EXPECT_EQ(target.GetName(), L"snap.tvp");
    EXPECT_EQ(target.GetDensity().work8.Width(), 300);
    ASSERT_EQ(target.GetLayers().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        const CMangaLayer* layer = target.GetLayer(i);
        EXPECT_EQ(layer->GetEngine(), &target);
        // The source's first layer is 8-bit, yet the copy is 32-bit, with id 0, no parent and no
        // pixels. Only the number of layers is taken over, and whoever fills the snapshot must set
        // kind, id, parent and size for each.
        EXPECT_EQ(layer->Type(), CMangaLayer::k32bpp);
        EXPECT_EQ(layer->GetId(), 0);
        EXPECT_EQ(layer->GetParentId(), -1);
        EXPECT_EQ(layer->GetTile32().Width(), 0);
    }
    ASSERT_EQ(target.GetSelects().Count(), 2);
    EXPECT_EQ(target.GetSelects().Get(1)->GetEngine(), &target);

    // A document can take its own structure.
    target.CopyStructure(target);
    EXPECT_EQ(target.GetLayers().Count(), 3);
    EXPECT_EQ(target.GetSelects().Count(), 2);
}

TEST(MangaEngine, ClearMergedCacheEmptiesTheMergedTiles)
{
    CMangaEngine e(nullptr, nullptr);
    e.SetCanvasSize(256, 256);
    // The accessor is read-only, so the cast plants a pixel without rendering. (200, 200) lies in
    // tile (1, 1), because 200 / 128 is 1.
    const_cast<CImageTile32&>(e.GetMergedTiles()).SetPixel(200, 200, 0xFF00FF00);
    e.ClearMergedCache();
    // The tile's pixels are dropped but the size stays, so the cache can be filled again without a
    // new canvas size.
    EXPECT_FALSE(e.GetMergedTiles().HasTileImage(1, 1));
    EXPECT_EQ(e.GetMergedTiles().Width(), 256);
}

TEST(MangaEngine, TreeLookups)
{
    CMangaEngine e(nullptr, nullptr);
    e.NewDocument(16, 16, CMangaLayer::k32bpp);
    // From the bottom this gives layer 12, the layers 4 and 7 in folder 3, folder 3 itself in
    // folder 9, then folder 9, and the empty folder 20 at index 5.
    e.GetLayer(0)->SetId(12);
    dt::AddLayer(e, 4, 3);
    dt::AddLayer(e, 7, 3);
    dt::AddLayer(e, 3, 9, CMangaLayer::kFolder);
    dt::AddLayer(e, 9, -1, CMangaLayer::kFolder);
    dt::AddLayer(e, 20, -1, CMangaLayer::kFolder);

    EXPECT_EQ(e.GetMaxId(), 20);
    EXPECT_EQ(e.GetNextId(), 21);
    EXPECT_EQ(e.GetLayerById(7), e.GetLayer(2));
    EXPECT_EQ(e.GetLayerById(-1), nullptr);
    EXPECT_EQ(e.GetLayerById(55), nullptr);
    EXPECT_EQ(e.GetLayer(-1), nullptr);
    EXPECT_EQ(e.GetLayer(6), nullptr);

    // The first argument is a stack index, the second a folder id. Layer 4 at index 1 is in folder
    // 3 directly and in folder 9 through it, while folder 3 at index 3 does not count as inside
    // itself.
    EXPECT_TRUE(e.IsInside(1, 3));
    EXPECT_TRUE(e.IsInside(1, 9));
    EXPECT_FALSE(e.IsInside(3, 3));
    EXPECT_FALSE(e.IsInside(0, 9));
    int first = -1, last = -1;
    // Takes the folder's index, not its id. The range starts at the lowest member, including those
    // of inner folders, and ends at the folder itself: 1 to 4 for folder 9.
    EXPECT_TRUE(e.GetFolderRange(4, first, last));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 4);
    EXPECT_TRUE(e.GetFolderRange(3, first, last));
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(e.GetFolderRange(5, first, last)); // an empty folder
    EXPECT_FALSE(e.GetFolderRange(0, first, last)); // not a folder

    // A parent loop ends the walk instead of running forever.
    e.GetLayer(4)->SetParentId(3);
    EXPECT_FALSE(e.IsInside(1, 77));
}

TEST(MangaEngine, NextIdOfAnEmptyStackIsOne)
{
    CMangaEngine e(nullptr, nullptr);
    // An empty stack counts as having the largest id 0, so the next id is 1 and not 0.
    EXPECT_EQ(e.GetMaxId(), 0);
    EXPECT_EQ(e.GetNextId(), 1);
}

} // namespace
