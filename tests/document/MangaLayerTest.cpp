/*
 * Exercises a single layer: its settings, its kind, its pixel planes with their reduced levels,
 * the strip buffers used by workers, the thumbnails and the copy functions. A layer holds planes
 * of several depths at once, and its kind decides which of them gives the size and which one a
 * copy takes. CopyProperties brings over settings, text and vector objects, and CopyFrom adds
 * pixels, levels and overlay items. An engine is optional: without one the layer still works, but
 * it has no drag state, and the thumbnail size comes from the system the engine was given.
 */
#include "document/MangaLayer.h"

#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "document/MangaEngine.h"
#include "imaging/MangaSystem.h"

using namespace reru;

namespace {

TEST(MangaLayer, NewLayerDefaults)
{
    CMangaLayer layer;
    EXPECT_EQ(layer.GetEngine(), nullptr);
    // Kinds are numbered 0 to 6, and 2 is the 32-bit raster kind, so a new layer is ready to take
    // colour pixels.
    EXPECT_EQ(layer.Type(), 2);
    EXPECT_EQ(layer.GetMode(), 1);
    EXPECT_TRUE(layer.Visible());
    EXPECT_EQ(layer.GetAlpha(), 255);
    EXPECT_EQ(layer.GetColor(), 0xFF000000u);
    EXPECT_FALSE(layer.IsDraft() || layer.Locked() || layer.IsClipping() || layer.ProtectAlpha() ||
                 layer.IsMasking());
    EXPECT_EQ(layer.GetMaskingType(), 0);
    EXPECT_EQ(layer.GetEffect(), 0);
    EXPECT_FALSE(layer.HasEdgeEffect());
    EXPECT_EQ(layer.GetEdgeWidth(), 3);
    EXPECT_EQ(layer.GetEdgeAlpha(), 255);
    EXPECT_EQ(layer.GetHalftoneType(), 0);
    EXPECT_EQ(layer.GetHalftoneLine(), 60);
    EXPECT_EQ(layer.GetProp().halftoneDensityType, 0);
    EXPECT_EQ(layer.GetProp().halftoneDensityValue, 10);
    EXPECT_EQ(layer.GetAA(), 0);
    EXPECT_EQ(layer.GetName(), L"");
    EXPECT_EQ(layer.OffsetX(), 0);
    EXPECT_EQ(layer.MoveX(), 0.0);
    EXPECT_EQ(layer.GetId(), 0);
    EXPECT_EQ(layer.GetGroup(), -1);
    EXPECT_EQ(layer.GetParentId(), -1);
    EXPECT_TRUE(layer.IsFolderOpen());
    EXPECT_EQ(layer.GetVectorSerial(), 0);
    EXPECT_FALSE(layer.IsModified());
    EXPECT_EQ(layer.GetChangeTime(), 0u);
    EXPECT_FALSE(layer.IsHistogramStale());
    // Kind 2 reads its size from the 32-bit plane; the size members are 1 x 1.
    EXPECT_EQ(layer.Width(), 0);
    layer.SetType(CMangaLayer::kFolder);
    EXPECT_EQ(layer.Width(), 1);
    EXPECT_EQ(layer.Height(), 1);
    EXPECT_EQ(layer.GetTile32().Width(), 0);
    EXPECT_EQ(layer.GetTile64().Height(), 0);
    EXPECT_EQ(layer.GetThumbnail32().Width(), 1);
    // One entry for each value of an 8-bit channel.
    EXPECT_EQ(layer.GetHistogramAll().size(), 256u);
    EXPECT_EQ(layer.GetHistogram(2).size(), 256u);
    EXPECT_EQ(layer.GetVectors().Count(), 0);
    EXPECT_FALSE(layer.GetOverlay().HasItems());
    // The reduced levels follow their planes from the start.
    EXPECT_EQ(layer.GetMipmap32().Level(0), &layer.GetTile32());
    EXPECT_EQ(layer.GetMipmap1().Source(), &layer.GetTile1());
    EXPECT_EQ(layer.GetEffectMipmap().Level(0), &layer.GetEffectTiles());
}

TEST(MangaLayer, KindPredicates)
{
    struct Case {
        int kind;
        bool raster, colorTiles;
    };
    // A 64-bit layer counts neither as raster nor as having colour tiles. Text is the opposite of
    // a plain raster case: not raster, but with colour tiles, because its picture is kept in the
    // 32-bit plane.
    const Case cases[] = {{0, true, false}, {1, true, false}, {2, true, true}, {3, false, false},
                          {4, false, false}, {5, false, true}, {6, false, false}};
    for (const Case& c : cases) {
        CMangaLayer layer;
        layer.SetType(c.kind);
        EXPECT_EQ(layer.IsRaster(), c.raster) << c.kind;
        EXPECT_EQ(layer.HasColorTiles(), c.colorTiles) << c.kind;
        const bool is[] = {layer.Is1bpp(), layer.Is8bpp(), layer.Is32bpp(), layer.Is64bpp(),
                           layer.IsVector(), layer.IsText(), layer.IsFolder()};
        // Exactly one predicate may hold for a kind; the array order follows the kind numbers, so
        // k == c.kind picks that one.
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(is[k], k == c.kind) << c.kind << " " << k;
    }
}

TEST(MangaLayer, EdgeWidthStaysWithinOneToTen)
{
    struct Case {
        int given, kept;
    };
    // Values outside the range are pulled to the nearer end and not rejected: 25 becomes 10, and
    // both 0 and -4 become 1.
    for (const Case c : {Case{0, 1}, Case{25, 10}, Case{-4, 1}, Case{1, 1}, Case{10, 10}, Case{6, 6}}) {
        CMangaLayer layer;
        layer.SetEdgeWidth(c.given);
        EXPECT_EQ(layer.GetEdgeWidth(), c.kept) << c.given;
    }
}

TEST(MangaLayer, EdgeEffectKinds)
{
    CMangaLayer layer;
    // Only effects 1 and 2 draw an edge; 3 is a valid setting without one, so a test for non-zero
    // would be wrong.
    for (int effect : {0, 1, 2, 3}) {
        layer.SetEffect(effect);
        EXPECT_EQ(layer.HasEdgeEffect(), effect == 1 || effect == 2) << effect;
    }
}

// With shift held, the axis with the smaller absolute move reads as 0: (3, -7) gives (0, -7) and
// (-9, 2) gives (-9, 0). On a tie both axes stay, as (-4, 4) shows.
TEST(MangaLayer, ShiftAtTheStartOfADragKeepsTheDominantAxis)
{
    struct Case {
        bool shift;
        double dx, dy;
        double x, y;
    };
    const Case cases[] = {
        {true, 3, -7, 0, -7},  {true, 5, 5, 5, 5},   {true, -9, 2, -9, 0},
        {false, 3, -7, 3, -7}, {true, 0, 0, 0, 0},   {true, -4, 4, -4, 4},
    };
    for (const Case& c : cases) {
        CMangaEngine engine(nullptr, nullptr);
        CMangaLayer layer;
        layer.SetEngine(&engine);
        engine.SetDragShift(c.shift);
        // The move is built in two steps that add up to the case, for example 2 + 1 = 3. For (5,
        // 5) the first step is (4, 5), so its smaller part must not be lost before the second step
        // makes a tie.
        layer.SetMove(c.dx - 1, c.dy);
        layer.AddMove(1, 0);
        EXPECT_EQ(layer.MoveX(), c.x) << c.dx << "," << c.dy;
        EXPECT_EQ(layer.MoveY(), c.y) << c.dx << "," << c.dy;
    }
    // Without a document there is no drag state.
    CMangaLayer alone;
    // No engine is set, so shift cannot be looked up and the move must be kept as given, without a
    // null access.
    alone.SetMove(3, -7);
    EXPECT_EQ(alone.MoveX(), 3);
}

TEST(MangaLayer, WhichLayersCanCarryAClippingGroup)
{
    struct Case {
        int kind, mode;
        bool clipping, masking;
        bool base;
    };
    // A pass-through folder, that is a folder with mode 0, is a base whatever its flags say. Any
    // other layer is a base only when it is neither clipped nor masked, and mode 0 on a raster
    // layer makes no difference.
    const Case cases[] = {
        {CMangaLayer::kFolder, 0, true, false, true},   // pass-through folder, even clipped
        {CMangaLayer::kFolder, 0, false, true, true},
        {CMangaLayer::kFolder, 1, true, false, false},  // normal folder, clipped
        {CMangaLayer::kFolder, 1, false, false, true},
        {CMangaLayer::k32bpp, 1, false, false, true},
        {CMangaLayer::k32bpp, 0, true, false, false},   // only folders pass through
        {CMangaLayer::k8bpp, 3, false, true, false},
        {CMangaLayer::k1bpp, 8, false, false, true},
    };
    for (const Case& c : cases) {
        CMangaLayer layer;
        layer.SetType(c.kind);
        layer.SetMode(c.mode);
        layer.SetClipping(c.clipping);
        layer.SetMasking(c.masking);
        EXPECT_EQ(layer.IsClippingBase(), c.base) << c.kind << " " << c.mode << " " << c.clipping << c.masking;
        // This answer depends on the two flags alone, so it is also true for the pass-through
        // folders that count as a base above.
        EXPECT_EQ(layer.IsClipOrMask(), c.clipping || c.masking);
    }
}

TEST(MangaLayer, StripBuffersByWorkerSlot)
{
    CMangaLayer layer;
    // There are 12 slots, 0 to 11. A negative slot falls back to slot 0, but one past the end
    // gives null, so callers must check for it.
    EXPECT_EQ(layer.StripGroupImage(-3), layer.StripGroupImage(0));
    EXPECT_EQ(layer.StripGroupImage(12), nullptr);
    EXPECT_NE(layer.StripGroupImage(11), nullptr);
    EXPECT_NE(layer.StripGroupImage(11), layer.StripGroupImage(10));
    EXPECT_EQ(layer.StripClipImage(-1), layer.StripClipImage(0));
    EXPECT_EQ(layer.StripClipImage(99), nullptr);
    // The group and clip buffers of one slot are separate images; sharing them would let one pass
    // overwrite the other.
    EXPECT_NE(layer.StripClipImage(0), layer.StripGroupImage(0));
    EXPECT_EQ(layer.StripClipRect(-5), layer.StripClipRect(0));
    EXPECT_EQ(layer.StripClipRect(12), nullptr);
    EXPECT_TRUE(layer.StripClipRect(3)->IsZero());
    // The buffers start 1 pixel wide and have to be sized before a strip is drawn into them.
    EXPECT_EQ(layer.StripGroupImage(5)->Width(), 1);

    // The reset flags differ from the buffers: a slot that is too high also falls back to slot 0.
    // Setting 40 therefore marks slot 0, and asking for 0, 40 or -2 reads that same flag.
    layer.SetStripReset(true, 40);
    EXPECT_TRUE(layer.IsStripReset(0));
    EXPECT_TRUE(layer.IsStripReset(40));
    EXPECT_TRUE(layer.IsStripReset(-2));
    layer.SetStripReset(true, 11);
    // Clears slot 0, which also answers for 40, while slot 11 keeps its own flag.
    layer.SetStripReset(false, 0);
    EXPECT_TRUE(layer.IsStripReset(11));
    EXPECT_FALSE(layer.IsStripReset(40));
    EXPECT_FALSE(layer.IsStripReset(5));
}

TEST(MangaLayer, SizeDependsOnTheKind)
{
    CMangaLayer layer;
    // Every plane gets a different size, so the result shows which one was read.
    layer.GetTile1().Resize(10, 11);
    layer.GetTile8().Resize(20, 21);
    layer.GetTile32().Resize(30, 31);
    layer.GetTile64().Resize(40, 41);
    struct Case {
        int kind, w, h;
    };
    // 64-bit, vector and folder layers give 1 x 1: they read the size members, which resizing a
    // plane directly does not change. That holds for kind 3 even though its plane is 40 x 41. Text
    // reads the 32-bit plane.
    const Case cases[] = {{0, 10, 11}, {1, 20, 21}, {2, 30, 31}, {3, 1, 1}, {4, 1, 1}, {5, 30, 31}, {6, 1, 1}};
    for (const Case& c : cases) {
        layer.SetType(c.kind);
        EXPECT_EQ(layer.Width(), c.w) << c.kind;
        EXPECT_EQ(layer.Height(), c.h) << c.kind;
    }
    layer.ResizePlanes(300, 100);
    // Swaps only the size members. A vector layer then reports 100 x 300, while the 32-bit plane,
    // and with it a raster layer, stays 300 wide.
    layer.SwapSize();
    layer.SetType(CMangaLayer::kVector);
    EXPECT_EQ(layer.Width(), 100);
    EXPECT_EQ(layer.Height(), 300);
    layer.SetType(CMangaLayer::k32bpp);
    EXPECT_EQ(layer.Width(), 300);
}

TEST(MangaLayer, TileAlignmentOfTheOffset)
{
    struct Case {
        int x, y;
        bool aligned;
    };
    // Both offsets have to be multiples of the tile size 128, and negative ones count too. (128,
    // 64) fails on y alone.
    for (const Case c : {Case{0, 0, true}, Case{-128, 256, true}, Case{-10, 0, false}, Case{128, 64, false}}) {
        CMangaLayer layer;
        layer.SetOffset(c.x, c.y);
        EXPECT_EQ(layer.OffsetX(), c.x);
        EXPECT_EQ(layer.IsTileAligned(), c.aligned) << c.x << "," << c.y;
    }
}

TEST(MangaLayer, ModifiedMarksTheTimeAndTheHistograms)
{
    // Replaces the running clock for this test, so the change time can be compared with an exact
    // number.
    dt::ManualClock clock(777);
    CMangaLayer layer;
    layer.SetModified();
    EXPECT_TRUE(layer.IsModified());
    EXPECT_EQ(layer.GetChangeTime(), 777u);
    EXPECT_TRUE(layer.IsHistogramStale());
    // Clears only the modified flag, as after a save. The histograms still have to be rebuilt, so
    // their stale mark must survive.
    layer.SetModifiedFlag(false);
    EXPECT_FALSE(layer.IsModified());
    EXPECT_TRUE(layer.IsHistogramStale());
    // The serial is raised before it is returned, so the first one handed out is 1 and
    // GetVectorSerial gives the last one used.
    EXPECT_EQ(layer.NextVectorSerial(), 1);
    EXPECT_EQ(layer.NextVectorSerial(), 2);
    EXPECT_EQ(layer.GetVectorSerial(), 2);
}

TEST(MangaLayer, SetSizeGivesEveryPlaneAndLevelTheSizeEmpty)
{
    CMangaLayer layer;
    layer.GetTile32().Resize(50, 50);
    // An old pixel that must be gone afterwards: SetSize empties the planes and does not carry
    // their content over.
    layer.GetTile32().SetPixel(1, 1, 5);
    layer.SetSize(600, 260);
    // The edge, effect and overlay images are in the list because drawing steps pair them pixel by
    // pixel with the layer's planes.
    for (const CImageBase* plane :
         std::initializer_list<const CImageBase*>{&layer.GetTile1(), &layer.GetTile8(), &layer.GetTile32(),
                                                  &layer.GetTile64(), &layer.GetEdgeMask(), &layer.GetEdgeWork(),
                                                  &layer.GetEffectTiles(), &layer.GetOverlay().GetImage()}) {
        EXPECT_EQ(plane->Width(), 600);
        EXPECT_EQ(plane->Height(), 260);
    }
    EXPECT_EQ(layer.GetTile32().GetPixel(1, 1), 0u);
    EXPECT_EQ(layer.GetMipmap32().Level(1)->Width(), 300);
    EXPECT_EQ(layer.GetMipmap8().Level(1)->Height(), 130);
    EXPECT_EQ(layer.GetMipmap1().Level(1)->Width(), 300);
    // Level 2 is a quarter of the size: 600 / 4 = 150.
    EXPECT_EQ(layer.GetEffectMipmap().Level(2)->Width(), 150);
    layer.SetType(CMangaLayer::kFolder);
    EXPECT_EQ(layer.Width(), 600);

    // ResizePlanes leaves the overlay alone.
    layer.ResizePlanes(100, 100);
    EXPECT_EQ(layer.GetOverlay().GetImage().Width(), 600);
    // The effect tiles do follow ResizePlanes, unlike the overlay, so after this call the two
    // sizes differ until the overlay is resized as well.
    EXPECT_EQ(layer.GetEffectTiles().Width(), 100);
}

// The longer side becomes 40 and the other keeps the proportion: 300 x 100 gives 40 x 13. A small
// layer is enlarged, 30 x 30 to 40 x 40, and a very flat one keeps at least 1 pixel, since 10 * 40
// / 1000 = 0.4.
TEST(MangaLayer, ThumbnailsFitTheLayerPanelSquare)
{
    CMangaSystem system;
    system.SetLayerThumbSize(40);
    CMangaEngine engine(nullptr, &system);
    struct Case {
        int kind, w, h;
        int thumbW, thumbH;
    };
    const Case cases[] = {
        {CMangaLayer::k32bpp, 200, 100, 40, 20}, {CMangaLayer::k1bpp, 100, 400, 10, 40},
        {CMangaLayer::k8bpp, 30, 30, 40, 40},    {CMangaLayer::k64bpp, 1000, 10, 40, 1},
        {CMangaLayer::kFolder, 300, 100, 40, 13},
    };
    for (const Case& c : cases) {
        CMangaLayer layer;
        // ResizeThumbnails finds the panel size through the engine and its system, so the engine
        // has to be set first.
        layer.SetEngine(&engine);
        layer.SetType(c.kind);
        layer.SetSize(c.w, c.h);
        layer.ResizeThumbnails();
        EXPECT_EQ(layer.GetThumbnail32().Width(), c.thumbW) << c.kind;
        EXPECT_EQ(layer.GetThumbnail32().Height(), c.thumbH) << c.kind;
        EXPECT_EQ(layer.GetThumbnail8().Width(), c.thumbW) << c.kind;
        EXPECT_EQ(layer.GetThumbnail8().Height(), c.thumbH) << c.kind;
    }
    CMangaLayer layer;
    // This layer has no engine; clearing works on the thumbnails it starts with and needs no panel
    // size.
    layer.GetThumbnail32().Fill(0xFFFFFFFF);
    layer.GetThumbnail8().Fill(255);
    layer.ClearThumbnails();
    EXPECT_EQ(layer.GetThumbnail32().GetPixel(0, 0), 0u);
    EXPECT_EQ(layer.GetThumbnail8().GetPixel(0, 0), 0);
}

// A source layer with settings, identity and thumbnails.
void Decorate(CMangaLayer& layer, int kind)
{
    layer.SetType(kind);
    layer.SetName(L"source");
    layer.SetMode(7);
    layer.SetAlpha(99);
    layer.SetColor(0xFF00FF00);
    layer.SetOffset(-128, 0);
    layer.SetId(14);
    layer.SetGroup(2);
    layer.SetParentId(3);
    layer.SetFolderOpen(false);
    layer.SetObjectListScroll(8);
    layer.GetProp().halftoneType = 1;
    layer.GetProp().halftoneLine = 85;
    // The two thumbnails get different sizes, 4 x 2 and 3 x 3, so a copy that mixed them up would
    // show.
    layer.GetThumbnail32().Resize(4, 2);
    layer.GetThumbnail32().Fill(0xFF123456);
    layer.GetThumbnail8().Resize(3, 3);
    layer.GetThumbnail8().Fill(77);
}

TEST(MangaLayer, CopyPropertiesTakesSettingsButNoPixels)
{
    CMangaEngine engine(nullptr, nullptr);
    CMangaLayer source;
    source.SetSize(300, 200);
    Decorate(source, CMangaLayer::k32bpp);
    source.GetTile32().SetPixel(10, 10, 0xFFFFFFFF);

    CMangaLayer copy;
    // The engine is the one passed in, not the source's, which has none here. This lets a layer be
    // copied into another document.
    copy.CopyProperties(source, &engine);
    EXPECT_EQ(copy.GetEngine(), &engine);
    EXPECT_EQ(copy.GetProp(), source.GetProp());
    EXPECT_EQ(copy.Type(), CMangaLayer::k32bpp);
    EXPECT_EQ(copy.GetId(), 14);
    EXPECT_EQ(copy.GetGroup(), 2);
    EXPECT_EQ(copy.GetParentId(), 3);
    EXPECT_FALSE(copy.IsFolderOpen());
    EXPECT_EQ(copy.GetObjectListScroll(), 8);
    // The plane keeps its initial size of 0, so pixels have to come from CopyFrom or be allocated
    // by the caller.
    EXPECT_EQ(copy.GetTile32().Width(), 0);
    EXPECT_EQ(copy.GetThumbnail32().Width(), 4);
    EXPECT_EQ(copy.GetThumbnail32().GetPixel(3, 1), 0xFF123456u);
    EXPECT_EQ(copy.GetThumbnail8().GetPixel(2, 2), 77);
    // The size members take the source's size, so a folder copy has it too.
    copy.SetType(CMangaLayer::kFolder);
    EXPECT_EQ(copy.Width(), 300);
    EXPECT_EQ(copy.Height(), 200);
}

TEST(MangaLayer, CopyFromTakesThePixelsAndLevelsOfTheKind)
{
    struct Case {
        int kind;
    };
    for (int kind : {CMangaLayer::k32bpp, CMangaLayer::k8bpp, CMangaLayer::k1bpp}) {
        CMangaLayer source;
        source.SetSize(300, 200);
        Decorate(source, kind);
        // All three planes hold a pixel, so a copy that took planes not belonging to the kind
        // would be caught in the switch below.
        source.GetTile32().SetPixel(250, 150, 0xFF0000FF);
        source.GetTile8().SetPixel(250, 150, 33);
        source.GetTile1().SetPixel(250, 150, 1);
        source.GetMipmap32().Level(1)->SetPixel(125, 75, 0xFF0000FF);
        // The level is marked directly with 44, although the plane holds 33 at the same place: 250
        // / 8 = 31 and 150 / 8 = 18. Rebuilding the levels from the plane would lose that value,
        // so they have to be copied.
        source.GetMipmap8().Level(3)->SetPixel(31, 18, 44);
        source.GetMipmap1().Level(2)->SetPixel(62, 37, 192);

        CMangaEngine engine(nullptr, nullptr);
        CMangaLayer copy;
        // The target has another size beforehand, so the copy must resize its planes, including
        // the edge mask and the overlay image checked below.
        copy.SetSize(10, 10);
        copy.CopyFrom(source, &engine);
        EXPECT_EQ(copy.Width(), 300) << kind;
        EXPECT_EQ(copy.Height(), 200) << kind;
        EXPECT_EQ(copy.GetEdgeMask().Width(), 300) << kind;
        EXPECT_EQ(copy.GetOverlay().GetImage().Width(), 300) << kind;
        EXPECT_EQ(copy.GetId(), 14);
        EXPECT_EQ(copy.GetEngine(), &engine);
        switch (kind) {
        case CMangaLayer::k32bpp:
            EXPECT_EQ(copy.GetTile32().GetPixel(250, 150), 0xFF0000FFu);
            EXPECT_EQ(copy.GetMipmap32().Level(1)->GetPixel(125, 75), 0xFF0000FFu);
            // Planes of the other kinds are resized but stay empty, although the source has a
            // pixel there.
            EXPECT_EQ(copy.GetTile8().GetPixel(250, 150), 0);
            break;
        case CMangaLayer::k8bpp:
            EXPECT_EQ(copy.GetTile8().GetPixel(250, 150), 33);
            EXPECT_EQ(copy.GetMipmap8().Level(3)->GetPixel(31, 18), 44);
            EXPECT_EQ(copy.GetTile32().GetPixel(250, 150), 0u);
            break;
        default:
            EXPECT_EQ(copy.GetTile1().GetPixel(250, 150), 1);
            EXPECT_EQ(copy.GetMipmap1().Level(2)->GetPixel(62, 37), 192);
            EXPECT_EQ(copy.GetTile8().GetPixel(250, 150), 0);
            break;
        }
        // The source is left as it was.
        EXPECT_EQ(source.GetTile8().GetPixel(250, 150), 33);
    }
}

TEST(MangaLayer, CopyFromOfAWideLayerCopiesAllOfIt)
{
    CMangaLayer source;
    source.SetSize(700, 130);
    source.SetOffset(-256, 0);
    // The far corner: 699 / 128 = 5 and 129 / 128 = 1 put it in tile (5, 1), the last one. The
    // offset of -256 must not shorten what is copied.
    source.GetTile32().SetPixel(699, 129, 0xFF00FF00);
    CMangaLayer copy;
    copy.CopyFrom(source, nullptr);
    EXPECT_EQ(copy.GetTile32().Width(), 700);
    EXPECT_EQ(copy.GetTile32().GetPixel(699, 129), 0xFF00FF00u);
    EXPECT_EQ(copy.OffsetX(), -256);
}

TEST(MangaLayer, CopyFromOfA64BitLayerCopiesSettingsOnly)
{
    CMangaLayer source;
    source.SetSize(200, 200);
    Decorate(source, CMangaLayer::k64bpp);
    source.GetTile64().SetPixel(5, 5, 0xFFFF000000000000ull);
    CMangaLayer copy;
    copy.CopyFrom(source, nullptr);
    EXPECT_EQ(copy.Type(), CMangaLayer::k64bpp);
    EXPECT_EQ(copy.GetName(), L"source");
    // No plane is sized for this kind, so the copy keeps an empty one and the caller has to bring
    // the pixels itself.
    EXPECT_EQ(copy.GetTile64().Width(), 0);
    // Reading outside a plane without any size gives 0 and does not fail.
    EXPECT_EQ(copy.GetTile64().GetPixel(5, 5), 0u);
}

TEST(MangaLayer, CopyOfATextLayerTakesTheTextAndItsPicture)
{
    CMangaLayer source;
    source.SetSize(300, 300);
    source.SetType(CMangaLayer::kText);
    CTextBalloon text;
    text.SetFontName(L"IPAGothic");
    text.SetLines({L"one", L"two"});
    source.GetTextBalloon() = text;
    // A text layer keeps its drawn text in the 32-bit plane, so the copy needs both the balloon
    // and this plane.
    source.GetTile32().SetPixel(299, 10, 0xFF000000);
    CMangaLayer copy;
    copy.CopyFrom(source, nullptr);
    EXPECT_EQ(copy.GetTextBalloon(), text);
    EXPECT_EQ(copy.GetTile32().GetPixel(299, 10), 0xFF000000u);
    EXPECT_EQ(copy.Width(), 300);

    // Other kinds do not take the text.
    CMangaLayer raster;
    // Only the kind changes; the source still holds the balloon. The empty font name below shows
    // that the kind decides whether text is taken.
    source.SetType(CMangaLayer::k32bpp);
    raster.CopyProperties(source, nullptr);
    EXPECT_EQ(raster.GetTextBalloon().GetFontName(), L"");
}

TEST(MangaLayer, CopyOfAVectorLayerTakesItsObjectsAndTheirSelection)
{
    CMangaEngine engine(nullptr, nullptr);
    CMangaLayer source;
    source.SetType(CMangaLayer::kVector);
    for (int i = 0; i < 3; ++i) {
        int index = 0;
        CMangaVector* object = source.GetVectors().Add(index);
        object->SetRect(10.0 * i, 5, 20, 20);
        object->GetProp().name = L"v" + std::to_wstring(i);
    }
    // Puts the selection in a known state after the adds. Objects 0 and 2 are then chosen with a
    // gap between them, so flags shifted by one would show.
    source.GetVectors().ClearSelection();
    source.GetVectors().Flags().Set(0, true);
    source.GetVectors().Flags().Set(2, true);

    CMangaLayer copy;
    int index = 0;
    // An object from before the copy, which must be replaced and not kept in front of the new
    // ones.
    copy.GetVectors().Add(index)->GetProp().name = L"old";
    // CopyProperties alone is enough here, because a vector layer's objects come with its settings
    // and not with its pixels.
    copy.CopyProperties(source, &engine);
    ASSERT_EQ(copy.GetVectors().Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy.GetVectors().Get(i)->GetProp().name, L"v" + std::to_wstring(i));
        EXPECT_EQ(copy.GetVectors().Get(i)->GetRect().x, 10 * i);
        // Copied objects must point to the new engine. The source's objects belong to a layer
        // without one.
        EXPECT_EQ(copy.GetVectors().Get(i)->GetEngine(), &engine);
        // The objects are separate, so editing or deleting one in the copy leaves the source
        // alone.
        EXPECT_NE(copy.GetVectors().Get(i), source.GetVectors().Get(i));
    }
    EXPECT_TRUE(copy.GetVectors().IsSelected(0));
    EXPECT_FALSE(copy.GetVectors().IsSelected(1));
    EXPECT_TRUE(copy.GetVectors().IsSelected(2));
}

TEST(MangaLayer, CopyFromTakesOverlayItemsOnlyWhenThereAreAny)
{
    CMangaLayer source;
    source.SetSize(100, 100);
    int index = 0;
    CMangaLayerOverlayData* item = source.GetOverlay().GetItems().Add(index);
    item->SetKind(CMangaLayerOverlayData::kFrameRect);
    item->GetProp().fw = 6;

    CMangaLayer copy;
    copy.CopyFrom(source, nullptr);
    ASSERT_TRUE(copy.GetOverlay().HasItems());
    EXPECT_EQ(copy.GetOverlay().GetItems().Get(0)->GetProp().fw, 6);
    EXPECT_TRUE(copy.GetOverlay().GetItems().Get(0)->IsFrameRect());

    // A copy from a layer without items keeps an empty overlay.
    CMangaLayer plain;
    plain.SetSize(100, 100);
    // The items from the first copy are removed by hand, so the next call starts from an empty
    // overlay and only has to leave it that way.
    copy.GetOverlay().Clear();
    copy.CopyFrom(plain, nullptr);
    EXPECT_FALSE(copy.GetOverlay().HasItems());
}

TEST(MangaLayer, SetPropTakesTheWholeRecordNameIncluded)
{
    // The fields set below differ from a new layer's defaults, so one that SetProp skipped would
    // break the comparison of the whole record.
    TMangaLayerProp prop;
    prop.name = L"edited";
    prop.mode = 11;
    prop.visible = false;
    prop.protectAlpha = true;
    prop.wcEdgeAlpha = 12;
    prop.maskingType = 1;
    prop.moveX = 2.5;
    CMangaLayer layer;
    layer.SetProp(prop);
    EXPECT_EQ(layer.GetProp(), prop);
    EXPECT_EQ(layer.GetName(), L"edited");
    EXPECT_FALSE(layer.Visible());
    EXPECT_TRUE(layer.ProtectAlpha());
}

} // namespace
