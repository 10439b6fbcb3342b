// The bucket fill on a real document: merged picture and layer references,
// protected lines, the selection, grow and shrink of the region, gap
// closing, materials and the commands that cannot act.

#include <gtest/gtest.h>

#include "document/MangaLayerOverlay.h"
#include "edit/BucketFill.h"
#include "platform/Keys.h"
#include "tests/edit/EditTestSupport.h"
#include "tests/edit/FillTestSupport.h"

using namespace reru;

namespace {

constexpr int kW = 200, kH = 150;
constexpr int kBoxX = 20, kBoxY = 20, kBoxW = 60, kBoxH = 40;
constexpr int kInside = (kBoxW - 4) * (kBoxH - 4);
constexpr uint32_t kRed = 0xFFFF0000;

// A document whose bottom 32-bit layer holds a black outline; the bucket
// paints on the current layer.
struct BucketFixture : et::EditFixture {
    BucketFixture() : et::EditFixture(kW, kH)
    {
        art = AddLayer(CMangaLayer::k32bpp);
        et::Outline(art->GetTile32(), kBoxX, kBoxY, kBoxW, kBoxH, 2, 0xFF000000u, gapRows);
        control.bucketTolerance = 1;
    }
    explicit BucketFixture(int gap) : et::EditFixture(kW, kH), gapRows(gap)
    {
        art = AddLayer(CMangaLayer::k32bpp);
        et::Outline(art->GetTile32(), kBoxX, kBoxY, kBoxW, kBoxH, 2, 0xFF000000u, gapRows);
        control.bucketTolerance = 1;
    }
    void Click(int x, int y, uint32_t colour = kRed) { BucketFill(&input, x, y, colour, nullptr); }

    int gapRows = 0;
    CMangaLayer* art = nullptr;
};

int CountColour(const CImageTile32& t, uint32_t colour)
{
    int n = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            n += t.GetPixel(x, y) == colour;
    return n;
}

int CountValue(const CImageTile8& t, uint8_t v)
{
    int n = 0;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            n += t.GetPixel(x, y) == v;
    return n;
}

} // namespace

TEST(BucketFill, TheMergedPictureBoundsTheRegionPaintedOnTheCurrentLayer)
{
    BucketFixture f;
    CMangaLayer* paint = f.AddLayer(CMangaLayer::k32bpp);
    f.Click(50, 40);
    EXPECT_EQ(CountColour(paint->GetTile32(), kRed), kInside);
    EXPECT_EQ(paint->GetTile32().GetPixel(kBoxX + 2, kBoxY + 2), kRed);
    EXPECT_EQ(paint->GetTile32().GetPixel(kBoxX + 1, kBoxY + 2), 0u);
    ASSERT_EQ(f.undo.GetCount(), 1);
    EXPECT_EQ(f.LastLabel(), "Fill (Bucket)");
    f.Undo();
    EXPECT_EQ(CountColour(paint->GetTile32(), kRed), 0);

    // On 8- and 1-bit layers the paste paints density and bits; colour 0
    // erases.
    CMangaLayer* grey = f.AddLayer(CMangaLayer::k8bpp);
    f.Click(50, 40, 0xFF000000);
    EXPECT_EQ(CountValue(grey->GetTile8(), 255), kInside);
    f.control.bucketProtect = 0; // the paint is black line art now
    f.Click(50, 40, 0);
    EXPECT_EQ(CountValue(grey->GetTile8(), 255), 0);
    CMangaLayer* bits = f.AddLayer(CMangaLayer::k1bpp);
    f.Click(5, 5, 0xFF000000);
    EXPECT_EQ(bits->GetTile1().GetPixel(5, 5), 1);
    EXPECT_EQ(bits->GetTile1().GetPixel(50, 40), 0);
}

TEST(BucketFill, ProtectedLinesRefuseAClickOnBlackUnlessCtrlIsHeld)
{
    BucketFixture f;
    CMangaLayer* paint = f.AddLayer(CMangaLayer::k32bpp);
    f.control.bucketProtect = 1;
    f.Click(kBoxX, 40);
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_EQ(CountColour(paint->GetTile32(), kRed), 0);
    // An 8-bit layer's ink reads black too.
    CMangaLayer* grey = f.AddLayer(CMangaLayer::k8bpp);
    grey->GetTile8().FillRect(150, 100, 10, 10, 255);
    f.Click(155, 105);
    EXPECT_EQ(f.undo.GetCount(), 0);

    plat::SetKeyDown(plat::kVkControl, true);
    f.engine.SetCurrentLayer(f.engine.GetIndexById(paint->GetId()));
    f.Click(kBoxX, 40);
    plat::SetKeyDown(plat::kVkControl, false);
    EXPECT_EQ(f.undo.GetCount(), 1);
    EXPECT_EQ(CountColour(paint->GetTile32(), kRed), kBoxW * kBoxH - kInside);

    // Off, black fills like any colour.
    f.control.bucketProtect = 0;
    f.Click(kBoxX + 1, 40, 0xFF0000FF);
    EXPECT_EQ(f.undo.GetCount(), 2);
}

TEST(BucketFill, ProtectionReadsTheLinesOverWhitePaper)
{
    // The protected colour is read from the picture composed over white paper: a line of
    // see-through black shows grey there and is no protected line, so the click fills exactly as
    // it would with the protection off. Opaque black on any layer kind is protected.
    struct Case {
        uint32_t ink;
        bool refused;
    };
    for (const Case& c : {Case{0xFF000000u, true}, Case{0x80000000u, false}, Case{0x10000000u, false}}) {
        int filled[2] = {};
        for (const int protect : {0, 1}) {
            et::EditFixture f(kW, kH);
            CMangaLayer* art = f.AddLayer(CMangaLayer::k32bpp);
            et::Outline(art->GetTile32(), kBoxX, kBoxY, kBoxW, kBoxH, 2, c.ink, 0);
            art->Update();
            CMangaLayer* paint = f.AddLayer(CMangaLayer::k32bpp);
            f.control.bucketTolerance = 1;
            f.control.bucketProtect = protect;
            BucketFill(&f.input, kBoxX, 40, kRed, nullptr);
            filled[protect] = CountColour(paint->GetTile32(), kRed);
            EXPECT_EQ(f.undo.GetCount(), filled[protect] > 0 ? 1 : 0) << std::hex << c.ink;
        }
        if (c.refused) {
            EXPECT_EQ(filled[1], 0) << std::hex << c.ink;
        } else {
            EXPECT_EQ(filled[1], filled[0]) << std::hex << c.ink;
        }
    }
}

TEST(BucketFill, TheSelectionGatesTheClickAndClipsThePaint)
{
    BucketFixture f;
    CMangaLayer* paint = f.AddLayer(CMangaLayer::k8bpp);
    // Selected: the left part of the box's inside, half strength at its
    // right end.
    f.Selection().FillRect(10, 10, 40, 60, 255);
    f.Selection().FillRect(45, 10, 5, 60, 128);
    f.Click(60, 40, 0xFF000000); // inside the box, outside the selection
    EXPECT_EQ(f.undo.GetCount(), 0);
    f.Click(30, 40, 0xFF000000);
    ASSERT_EQ(f.undo.GetCount(), 1);
    const CImageTile8& t = paint->GetTile8();
    EXPECT_EQ(t.GetPixel(30, 40), 255);
    EXPECT_EQ(t.GetPixel(47, 40), 128);
    EXPECT_EQ(t.GetPixel(55, 40), 0);
    EXPECT_EQ(t.GetPixel(kBoxX + 1, 40), 0);
    EXPECT_EQ(t.ContentBounds(), NRECT(kBoxX + 2, kBoxY + 2, 50 - kBoxX - 2, kBoxH - 4));
}

TEST(BucketFill, ExtendGrowsOrShrinksTheRegionBySquares)
{
    // A single pixel region: value 0 in a layer of 100s.
    et::EditFixture f(64, 48);
    CMangaLayer* grey = f.AddLayer(CMangaLayer::k8bpp);
    grey->GetTile8().FillRect(0, 0, 64, 48, 100);
    grey->GetTile8().SetPixel(30, 20, 0);
    f.control.bucketType = 1;
    f.control.bucketProtect = 0;
    f.control.bucketExtend = 3;
    BucketFill(&f.input, 30, 20, 0xFF000000, nullptr);
    EXPECT_EQ(CountValue(grey->GetTile8(), 255), 7 * 7);
    EXPECT_EQ(grey->GetTile8().GetPixel(27, 17), 255);
    EXPECT_EQ(grey->GetTile8().GetPixel(33, 23), 255);
    EXPECT_EQ(grey->GetTile8().GetPixel(34, 23), 100);

    // Beyond 32 the extend is clamped.
    f.Undo();
    f.control.bucketExtend = 40;
    BucketFill(&f.input, 30, 20, 0xFF000000, nullptr);
    EXPECT_EQ(grey->GetTile8().GetPixel(62, 20), 255);
    EXPECT_EQ(grey->GetTile8().GetPixel(63, 20), 100);
    EXPECT_EQ(grey->GetTile8().GetPixel(30, 0), 255);

    // Below -32 as well: 40 squares in would leave 20 x 10 pixels, 32 leave 36 x 26.
    {
        et::EditFixture h(100, 90);
        CMangaLayer* plain = h.AddLayer(CMangaLayer::k8bpp);
        h.control.bucketType = 1;
        h.control.bucketProtect = 0;
        h.control.bucketExtend = -40;
        BucketFill(&h.input, 50, 45, 0xFF000000, nullptr);
        EXPECT_EQ(CountValue(plain->GetTile8(), 255), (100 - 64) * (90 - 64));
        EXPECT_EQ(plain->GetTile8().GetPixel(32, 32), 255);
        EXPECT_EQ(plain->GetTile8().GetPixel(31, 45), 0);
    }

    // Shrinking erodes from the canvas border too.
    et::EditFixture g(64, 48);
    CMangaLayer* plain = g.AddLayer(CMangaLayer::k8bpp);
    g.control.bucketType = 1;
    g.control.bucketProtect = 0;
    g.control.bucketExtend = -3;
    BucketFill(&g.input, 10, 10, 0xFF000000, nullptr);
    EXPECT_EQ(CountValue(plain->GetTile8(), 255), (64 - 6) * (48 - 6));
    EXPECT_EQ(plain->GetTile8().GetPixel(2, 20), 0);
    EXPECT_EQ(plain->GetTile8().GetPixel(3, 3), 255);
}

TEST(BucketFill, AntiAliasingSoftensTheRegionsEdge)
{
    et::EditFixture f(64, 48);
    CMangaLayer* grey = f.AddLayer(CMangaLayer::k8bpp);
    // A region whose right edge steps: columns below the diagonal.
    for (int y = 0; y < 48; ++y)
        grey->GetTile8().FillRect(20 + y / 4, y, 64, 1, 50);
    f.control.bucketType = 1;
    f.control.bucketProtect = 0;
    f.control.bucketAntiAlias = 1;
    BucketFill(&f.input, 0, 0, 0xFF000000, nullptr);
    int soft = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint8_t v = grey->GetTile8().GetPixel(x, y);
            soft += v != 0 && v != 50 && v != 255;
        }
    EXPECT_GT(soft, 10);
    EXPECT_EQ(grey->GetTile8().GetPixel(5, 5), 255);
}

TEST(BucketFill, OffsetLayersAndMaterialsAreReadAsTheyShow)
{
    // The layer reference: an 8-bit layer moved by (30, 10) and smaller
    // than the canvas holds the outline in its own coordinates.
    et::EditFixture f(kW, kH);
    CMangaLayer* layer = et::OffsetOutlineLayer(f);
    f.control.bucketType = 1;
    f.control.bucketProtect = 0;
    BucketFill(&f.input, 30 + 20, 10 + 20, 0xFF000000, nullptr);
    EXPECT_EQ(CountValue(layer->GetTile8(), 255), 40 * 30);
    EXPECT_EQ(layer->GetTile8().GetPixel(12, 12), 255);
    EXPECT_EQ(layer->GetTile8().GetPixel(52, 12), 0);

    // A frame material of a 32-bit layer walls the region in.
    et::EditFixture g(kW, kH);
    CMangaLayer* framed = g.AddLayer(CMangaLayer::k32bpp);
    framed->GetOverlay().Resize(kW, kH);
    CMangaLayerOverlayProp rect;
    rect.x0 = 20;
    rect.y0 = 20;
    rect.x1 = 80;
    rect.y1 = 60;
    rect.fw = 3;
    framed->GetOverlay().AddShape(rect, true, true);
    g.control.bucketType = 1;
    g.control.bucketProtect = 0;
    BucketFill(&g.input, 50, 40, kRed, nullptr);
    const int inside = CountColour(framed->GetTile32(), kRed);
    EXPECT_GT(inside, 40 * 20);
    EXPECT_LT(inside, 60 * 40);
    EXPECT_EQ(framed->GetTile32().GetPixel(5, 5), 0u);
}

TEST(BucketFill, GapClosingStopsAtTheOpeningAndPaintsIt)
{
    for (int type : {0, 1}) {
        BucketFixture f(3);
        if (type == 1)
            f.control.bucketType = 1;
        else
            f.AddLayer(CMangaLayer::k32bpp);
        CMangaLayer* paint = f.engine.GetCurrentLayer();
        // Without gap closing the paint leaks out through the opening.
        f.control.bucketProtect = 0;
        f.Click(50, 40);
        EXPECT_EQ(paint->GetTile32().GetPixel(5, 5), kRed) << type;
        f.Undo();
        f.control.SetBucketLeak(true, 0);
        ASSERT_EQ(f.control.bucketLeak, 2);
        f.Click(50, 40);
        ASSERT_EQ(f.undo.GetCount(), 1) << type;
        const CImageTile32& t = paint->GetTile32();
        EXPECT_EQ(t.GetPixel(5, 5), 0u) << type;
        const int top = et::OpeningTop(kBoxY, kBoxH, 3);
        EXPECT_EQ(t.GetPixel(kBoxX + kBoxW - 2, top), kRed) << type;
        EXPECT_EQ(t.GetPixel(kBoxX + kBoxW - 1, top + 2), kRed) << type;
        EXPECT_EQ(t.GetPixel(kBoxX + kBoxW, top + 1), 0u) << type;
        EXPECT_EQ(CountColour(t, kRed), kInside + 6) << type;
    }
}

TEST(BucketFill, CommandsThatCannotActChangeAndRecordNothing)
{
    BucketFixture f;
    CMangaLayer* paint = f.AddLayer(CMangaLayer::k32bpp);
    paint->SetLocked(true);
    f.Click(50, 40);
    paint->SetLocked(false);
    paint->SetVisible(false);
    f.Click(50, 40);
    paint->SetVisible(true);
    CMangaEngine::SetBusy(true);
    f.Click(50, 40);
    CMangaEngine::SetBusy(false);
    f.control.bucketProtect = 0;
    f.Click(-1, 40);
    f.Click(50, kH);
    f.control.bucketLeak = 2;
    f.Click(kW + 5, 40);
    f.AddLayer(CMangaLayer::kVector);
    f.Click(50, 40);
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_EQ(CountColour(paint->GetTile32(), kRed), 0);
    EXPECT_FALSE(CMangaEngine::IsBusy());
}
