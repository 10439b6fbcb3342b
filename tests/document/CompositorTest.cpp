#include "document/MangaEngineRaster.h"

#include <gtest/gtest.h>

#include "CompositorSupport.h"
#include "image/DrawMode.h"

using namespace reru;
using dt::Over;
using dt::Paint;
using dt::TLayerSpec;

namespace {

constexpr uint32_t kBackground = 0xFF336699;
// Three pixels of each layer: opaque, half covered, and empty or opaque.
constexpr uint32_t kBottom[3] = {0xFF808080, 0x80C04020, 0x00000000};
constexpr uint32_t kTop[3] = {0xFF2080F0, 0xC0F0F020, 0xFF102030};
constexpr uint8_t kMask[3] = {255, 128, 0};

class Compositor : public ::testing::Test {
protected:
    void SetUp() override { e_.Reset(3, 1); }

    CMangaLayer* Layer(const TLayerSpec& spec, const uint32_t* pixels)
    {
        CMangaLayer* layer = dt::AddSpec(e_, spec);
        for (int x = 0; x < 3 && pixels; ++x)
            layer->GetTile32().SetPixel(x, 0, pixels[x]);
        return layer;
    }

    CImage32 Render(const TRasterInfo& info = dt::WithBackground(kBackground)) { return dt::Composite(e_, info); }

    CMangaEngine e_{nullptr, nullptr};
};

// Each of the twenty blend modes through the four ways a layer reaches the
// picture: straight onto it, clipped to a base, as the base of a group, and
// a group cut by a mask or a stencil.
TEST_F(Compositor, EveryBlendModeThroughEachRoute)
{
    for (int mode = 0; mode < 20; ++mode) {
        SCOPED_TRACE(mode);
        const int alphaMode = GetDrawModeAlpha(mode), opaqueMode = GetDrawModeOpaque(mode);

        e_.Reset(3, 1);
        Layer({.id = 1}, kBottom);
        Layer({.id = 2, .mode = mode, .alpha = 200}, kTop);
        CImage32 out = Render();
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(out.GetPixel(x, 0), Over(alphaMode, Over(39, kBackground, kBottom[x], 255), kTop[x], 200))
                << "normal " << x;

        // Clipped: the layer's opaque-destination form inside the base's
        // group, which then goes on in the base's normal mode at full opacity.
        e_.Reset(3, 1);
        Layer({.id = 1, .alpha = 180}, kBottom);
        Layer({.id = 2, .mode = mode, .alpha = 200, .clipping = true}, kTop);
        out.Copy(Render());
        for (int x = 0; x < 3; ++x) {
            const uint32_t group = Over(opaqueMode, Over(39, 0, kBottom[x], 180), kTop[x], 200);
            EXPECT_EQ(out.GetPixel(x, 0), Over(39, kBackground, group, 255)) << "clipped " << x;
        }

        // A base in this mode: its group composites in the mode, once.
        e_.Reset(3, 1);
        Layer({.id = 1, .mode = mode, .alpha = 180}, kBottom);
        Layer({.id = 2, .alpha = 200, .clipping = true}, kTop);
        out.Copy(Render());
        for (int x = 0; x < 3; ++x) {
            const uint32_t group = Over(6, Over(39, 0, kBottom[x], 180), kTop[x], 200);
            EXPECT_EQ(out.GetPixel(x, 0), Over(alphaMode, kBackground, group, 255)) << "base " << x;
        }

        for (int maskingType : {0, 1}) {
            e_.Reset(3, 1);
            Layer({.id = 1, .mode = mode}, kBottom);
            CMangaLayer* mask = dt::AddSpec(
                e_, {.id = 2, .kind = CMangaLayer::k8bpp, .alpha = 200, .masking = true, .maskingType = maskingType});
            for (int x = 0; x < 3; ++x)
                mask->GetTile8().SetPixel(x, 0, kMask[x]);
            out.Copy(Render());
            for (int x = 0; x < 3; ++x) {
                const uint32_t group = Paint(maskingType ? 31 : 30, Over(39, 0, kBottom[x], 255), kMask[x], 0, 200);
                EXPECT_EQ(out.GetPixel(x, 0), Over(alphaMode, kBackground, group, 255))
                    << "mask " << maskingType << " " << x;
            }
        }
    }
}

// 1- and 8-bit layers paint their colour through their coverage; monoColor
// turns a colour of luminance 128 or more white, blackColor any colour black.
TEST_F(Compositor, CoverageLayersPaintTheirColour)
{
    CMangaLayer* grey = dt::AddSpec(e_, {.id = 1, .kind = CMangaLayer::k8bpp, .alpha = 250, .colour = 0xFF808080});
    grey->GetTile8().SetPixel(0, 0, 255);
    grey->GetTile8().SetPixel(1, 0, 100);
    CMangaLayer* bits = dt::AddSpec(e_, {.id = 2, .kind = CMangaLayer::k1bpp, .mode = 2, .colour = 0xFF7F7F7F});
    bits->GetTile1().SetPixel(2, 0, 1);

    struct Case {
        bool mono, black;
        uint32_t grey, bits;
    };
    const Case cases[] = {
        {false, false, 0xFF808080, 0xFF7F7F7F},
        {true, false, 0xFFFFFFFF, 0xFF000000}, // luminance 128 is white, 127 black
        {false, true, 0xFF000000, 0xFF000000},
        {true, true, 0xFF000000, 0xFF000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mono << c.black);
        TRasterInfo info;
        info.background = 0;
        info.monoColor = c.mono;
        info.blackColor = c.black;
        const CImage32 out = Render(info);
        EXPECT_EQ(out.GetPixel(0, 0), Paint(39, 0, 255, c.grey, 250));
        EXPECT_EQ(out.GetPixel(1, 0), Paint(39, 0, 100, c.grey, 250));
        EXPECT_EQ(out.GetPixel(2, 0), Paint(40, 0, 255, c.bits, 255));
    }
    // The pinned values: opaque white and black at full coverage.
    TRasterInfo mono;
    mono.background = 0;
    mono.monoColor = true;
    grey->SetAlpha(255);
    EXPECT_EQ(Render(mono).GetPixel(0, 0), 0xFFFFFFFFu);
    mono.blackColor = true;
    EXPECT_EQ(Render(mono).GetPixel(0, 0), 0xFF000000u);
}

TEST_F(Compositor, PassThroughFoldersMultiplyOpacityAndVisibility)
{
    // Folder 10 (pass-through, 128) holds folder 11 (pass-through, 128),
    // which holds an opaque layer: drawn at 255 x 128 / 255 x 128 / 255 = 64.
    Layer({.id = 1, .parent = 11}, kTop);
    dt::AddSpec(e_, {.id = 11, .parent = 10, .kind = CMangaLayer::kFolder, .mode = 0, .alpha = 128});
    dt::AddSpec(e_, {.id = 10, .kind = CMangaLayer::kFolder, .mode = 0, .alpha = 128});
    CImage32 out = Render();
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(out.GetPixel(x, 0), Over(39, kBackground, kTop[x], 64)) << x;
    EXPECT_EQ(out.GetPixel(0, 0), 0xFF2E6CAEu);

    int opacity = 255;
    bool visible = true;
    EXPECT_EQ(e_.FindTargetFolder(0, opacity, visible), -1);
    EXPECT_EQ(opacity, 64);
    EXPECT_TRUE(visible);

    // A hidden pass-through folder hides what it holds.
    e_.GetLayer(1)->SetVisible(false);
    out.Copy(Render());
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(out.GetPixel(x, 0), kBackground);
}

TEST_F(Compositor, IsolatedFoldersCollectTheirMembersFirst)
{
    // A multiply folder at 128 holding two normal layers: the members are
    // composited onto transparent, then the result in the folder's mode.
    Layer({.id = 1, .parent = 10}, kBottom);
    Layer({.id = 2, .parent = 10, .alpha = 200}, kTop);
    CMangaLayer* folder = dt::AddSpec(e_, {.id = 10, .kind = CMangaLayer::kFolder, .mode = 2, .alpha = 128});
    CImage32 out = Render();
    for (int x = 0; x < 3; ++x) {
        const uint32_t inside = Over(39, Over(39, 0, kBottom[x], 255), kTop[x], 200);
        EXPECT_EQ(out.GetPixel(x, 0), Over(40, kBackground, inside, 128)) << x;
    }
    int opacity = 255;
    bool visible = true;
    EXPECT_EQ(e_.FindTargetFolder(0, opacity, visible), 2);
    EXPECT_EQ(opacity, 255);

    // Hidden, at opacity 0 or empty, the folder shows nothing.
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        folder->SetVisible(variant != 0);
        folder->SetAlpha(variant == 1 ? 0 : 128);
        if (variant == 2) {
            e_.GetLayer(0)->SetVisible(false);
            e_.GetLayer(1)->SetVisible(false);
        }
        out.Copy(Render());
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(out.GetPixel(x, 0), kBackground) << x;
    }
}

// What a clipping group needs below it: a base in the same folder.
TEST_F(Compositor, ClippingLayersWithoutAVisibleBaseShowNothing)
{
    struct Case {
        const char* name;
        std::vector<TLayerSpec> stack;
        int clipped; // index of the clipped layer
    };
    const Case cases[] = {
        {"at index 0", {{.id = 1, .clipping = true}}, 0},
        {"lowest in its folder",
         {{.id = 1}, {.id = 2, .parent = 10, .clipping = true}, {.id = 10, .kind = CMangaLayer::kFolder, .mode = 1}},
         1},
        {"mask lowest in its folder",
         {{.id = 1},
          {.id = 2, .parent = 10, .masking = true, .maskingType = 1},
          {.id = 10, .kind = CMangaLayer::kFolder, .mode = 0}},
         1},
        {"base hidden", {{.id = 1, .visible = false}, {.id = 2, .clipping = true}}, 1},
        {"base a pass-through folder",
         {{.id = 1, .parent = 10, .visible = false},
          {.id = 10, .kind = CMangaLayer::kFolder, .mode = 0},
          {.id = 2, .clipping = true}},
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e_.Reset(3, 1);
        dt::Build(e_, c.stack);
        for (int x = 0; x < 3; ++x)
            e_.GetLayer(c.clipped)->GetTile32().SetPixel(x, 0, kTop[x]);
        const CImage32 out = Render();
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(out.GetPixel(x, 0), kBackground) << x;
    }
}

TEST_F(Compositor, AGroupOfTwoClippedLayersAndAMaskCompositesOnceAfterTheLast)
{
    // A multiply base at 180 with two clipped layers and a mask above it,
    // then a normal layer that is not part of the group.
    Layer({.id = 1, .mode = 2, .alpha = 180}, kBottom);
    Layer({.id = 2, .mode = 7, .alpha = 200, .clipping = true}, kTop);
    constexpr uint32_t kSecond[3] = {0x40FF0000, 0xFF00FF00, 0x80000080};
    Layer({.id = 3, .alpha = 90, .clipping = true}, kSecond);
    CMangaLayer* mask = dt::AddSpec(e_, {.id = 4, .kind = CMangaLayer::k8bpp, .masking = true});
    for (int x = 0; x < 3; ++x)
        mask->GetTile8().SetPixel(x, 0, kMask[2 - x]);
    constexpr uint32_t kAfter[3] = {0x20FFFFFF, 0, 0x80102030};
    Layer({.id = 5, .alpha = 255}, kAfter);

    const CImage32 out = Render();
    for (int x = 0; x < 3; ++x) {
        uint32_t group = Over(39, 0, kBottom[x], 180);
        group = Over(GetDrawModeOpaque(7), group, kTop[x], 200);
        group = Over(6, group, kSecond[x], 90);
        group = Paint(30, group, kMask[2 - x], 0, 255);
        const uint32_t picture = Over(40, kBackground, group, 255);
        EXPECT_EQ(out.GetPixel(x, 0), Over(39, picture, kAfter[x], 255)) << x;
    }
    EXPECT_TRUE(e_.StartsClipGroup(0));
    EXPECT_EQ(e_.ClipGroupEnd(1), -1);
    EXPECT_EQ(e_.ClipGroupEnd(2), -1);
    EXPECT_EQ(e_.ClipGroupEnd(3), 0);
    EXPECT_EQ(e_.ClipGroupEnd(4), -1);
}

// A clipped pass-through folder collects what is clipped above it in a
// group of its own (which shows nothing, as the folder draws nothing into
// it); the group below it still reaches the picture.
TEST_F(Compositor, AClippedPassThroughFolderClosesTheGroupBelowIt)
{
    Layer({.id = 1, .alpha = 200}, kBottom);
    Layer({.id = 2, .clipping = true}, kTop);
    Layer({.id = 3, .parent = 8}, kTop);
    dt::AddSpec(e_, {.id = 8, .kind = CMangaLayer::kFolder, .mode = 0, .clipping = true});
    constexpr uint32_t kLast[3] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    Layer({.id = 4, .clipping = true}, kLast);
    const CImage32 out = Render();
    for (int x = 0; x < 3; ++x) {
        const uint32_t group = Over(6, Over(39, 0, kBottom[x], 200), kTop[x], 255);
        // The folder's member goes straight onto the picture.
        EXPECT_EQ(out.GetPixel(x, 0), Over(39, Over(39, kBackground, group, 255), kTop[x], 255)) << x;
    }
}

// The per-layer steps the view follows too, over stacks with folders,
// clipped folders and broken links.
TEST(CompositionSteps, ClipBuffersGroupsAndTargets)
{
    using K = CMangaLayer;
    struct Expect {
        int owner, starts, end, target;
    };
    struct Case {
        const char* name;
        std::vector<TLayerSpec> stack;
        std::vector<Expect> steps;
    };
    const Case cases[] = {
        {"plain group then a second base",
         {{.id = 1}, {.id = 2, .clipping = true}, {.id = 3, .masking = true}, {.id = 4}, {.id = 5, .clipping = true}},
         {{0, 1, -1, -1}, {0, 0, -1, -1}, {0, 0, 0, -1}, {3, 1, -1, -1}, {3, 0, 3, -1}}},
        {"members of a normal folder clip among themselves",
         {{.id = 1, .parent = 9}, {.id = 2, .parent = 9, .clipping = true}, {.id = 9, .kind = K::kFolder, .mode = 3},
          {.id = 3, .clipping = true}},
         {{0, 1, -1, 2}, {0, 0, 0, 2}, {2, 1, -1, -1}, {2, 0, 2, -1}}},
        {"a clipped normal folder is a member, a clipped pass-through folder a base",
         {{.id = 1}, {.id = 9, .kind = K::kFolder, .mode = 1, .clipping = true},
          {.id = 8, .kind = K::kFolder, .mode = 0, .clipping = true}, {.id = 3, .clipping = true}},
         // The pass-through folder closes the group of layer 0 at the
         // folder below it and opens one of its own.
         {{0, 1, -1, -1}, {0, 0, 0, -1}, {2, 1, -1, -1}, {2, 0, 0, -1}}},
        {"a clipped pass-through folder last in its folder ends nothing it did not open",
         {{.id = 1}, {.id = 2, .clipping = true}, {.id = 8, .kind = K::kFolder, .mode = 0, .clipping = true}},
         {{0, 1, -1, -1}, {0, 0, 0, -1}, {2, 0, -1, -1}}},
        {"a missing parent counts as the top level",
         {{.id = 1, .parent = 77}, {.id = 2, .parent = 77, .clipping = true}},
         {{0, 1, -1, -1}, {0, 0, 0, -1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMangaEngine e(nullptr, nullptr);
        e.Reset(4, 4);
        dt::Build(e, c.stack);
        for (int i = 0; i < int(c.steps.size()); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(e.FindClipBufferOwner(i), c.steps[size_t(i)].owner);
            EXPECT_EQ(e.StartsClipGroup(i), c.steps[size_t(i)].starts != 0);
            EXPECT_EQ(e.ClipGroupEnd(i), c.steps[size_t(i)].end);
            int opacity = 255;
            bool visible = true;
            EXPECT_EQ(e.FindTargetFolder(i, opacity, visible), c.steps[size_t(i)].target);
        }
        NRECT* rect = nullptr;
        int owner = -5;
        EXPECT_EQ(e.GetClipBuffer(1, 3, &rect, &owner), e.GetLayer(0)->StripClipImage(3));
        EXPECT_EQ(rect, e.GetLayer(0)->StripClipRect(3));
        EXPECT_EQ(owner, 0);
    }
    CMangaEngine e(nullptr, nullptr);
    e.Reset(4, 4);
    dt::Build(e, {{.id = 1, .clipping = true}});
    NRECT* rect = nullptr;
    int owner = 0;
    EXPECT_EQ(e.GetClipBuffer(0, 0, &rect, &owner), nullptr);
    EXPECT_EQ(rect, nullptr);
    EXPECT_EQ(owner, -1);
    EXPECT_EQ(e.GetClipBuffer(7, 0), nullptr);

    e.GetLayer(0)->SetStripReset(false, 4);
    e.ResetSlotFlags(4);
    EXPECT_TRUE(e.GetLayer(0)->IsStripReset(4));
}

} // namespace
