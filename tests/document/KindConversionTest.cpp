/*
 * Converts single layers between bit, value and colour planes, and runs the pixel operations that
 * rewrite a plane in place. A test paints chosen pixels, calls the engine and then reads the plane
 * of the resulting kind; several also check that the old plane was emptied. Bits and 8-bit values
 * stand for ink, so high means dark, whereas colour pixels are judged by brightness over white.
 * The threshold therefore runs in opposite directions for the two sources.
 */
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "document/MangaEngine.h"
#include "image/PixelValues.h"

using namespace reru;

namespace {

// A document with one layer, of id 1 and with no parent. The engine is reset first because the
// layer is added to the canvas that Reset sets up. The layer pointer is not freed here.
struct Doc {
    explicit Doc(int kind, int w = 300, int h = 200)
    {
        engine.Reset(w, h);
        layer = dt::AddLayer(engine, 1, -1, kind);
    }
    CMangaEngine engine{nullptr, nullptr};
    CMangaLayer* layer = nullptr;
};

TEST(KindConversion, EightBitTo1bppSetsFrom128)
{
    Doc doc(CMangaLayer::k8bpp);
    // 127 and 128 stand on the two sides of the threshold: values from 128 up become a set bit.
    doc.layer->GetTile8().SetPixel(10, 10, 127);
    doc.layer->GetTile8().SetPixel(11, 10, 128);
    doc.layer->GetTile8().SetPixel(12, 10, 255);
    doc.engine.ConvertTo1bpp(doc.layer, nullptr);
    EXPECT_TRUE(doc.layer->Is1bpp());
    EXPECT_EQ(doc.layer->GetTile1().GetPixel(10, 10), 0);
    EXPECT_EQ(doc.layer->GetTile1().GetPixel(11, 10), 1);
    EXPECT_EQ(doc.layer->GetTile1().GetPixel(12, 10), 1);
    // The source plane must be emptied, or the layer would hold its content twice.
    EXPECT_FALSE(doc.layer->GetTile8().HasContent());
    EXPECT_EQ(doc.layer->GetTile1().Width(), 300);
    // The resizing state must not remain set after the conversion.
    EXPECT_FALSE(doc.engine.IsResizing());
}

TEST(KindConversion, EightBitTo1bppFollowsTheHalftoneScreen)
{
    Doc doc(CMangaLayer::k8bpp);
    doc.layer->SetHalftone(1, 60, true);
    doc.layer->GetTile8().FillRect(0, 0, 64, 64, 100);
    const CHalftoneData& screen = doc.layer->GetHalftone();
    // Counts the dots of a flat value of 100 over the 4096 pixels. With none or all set, the
    // comparison below would also pass for a conversion that ignores the screen.
    int dots = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            dots += screen.IsDot(x, y, 100);
    ASSERT_GT(dots, 0);
    ASSERT_LT(dots, 64 * 64);
    doc.engine.ConvertTo1bpp(doc.layer, nullptr);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(doc.layer->GetTile1().GetPixel(x, y), screen.IsDot(x, y, 100) ? 1 : 0) << x << "," << y;
}

TEST(KindConversion, ColourTo1bppByLuminanceOverWhite)
{
    struct Case {
        uint32_t pixel;
        int bit;
    };
    // Black at alpha 0x80 over white is 255 - 128 = 127, dark enough for a bit; at alpha 0x40 it
    // is 191 and gives none. Opaque greys 0x80 and 0x7F pin the limit between 128 and 127.
    const Case cases[] = {
        {0x80000000, 1}, // grey 127 over white
        {0x40000000, 0}, // grey 191
        {0xFF808080, 0},
        {0xFF7F7F7F, 1},
        {0x00000000, 0},
        {0x00000001, 0}, // transparent whatever its colour
    };
    Doc doc(CMangaLayer::k32bpp);
    for (int i = 0; i < int(std::size(cases)); ++i)
        doc.layer->GetTile32().SetPixel(i, 0, cases[i].pixel);
    doc.engine.ConvertTo1bpp(doc.layer, nullptr);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(doc.layer->GetTile1().GetPixel(i, 0), cases[i].bit) << std::hex << cases[i].pixel;
    EXPECT_FALSE(doc.layer->GetTile32().HasContent());
}

TEST(KindConversion, OneBitTo8bppWithAndWithoutDensity)
{
    // With density kept, the darkness of the layer colour moves into the value and the colour
    // turns black. Without it a set bit becomes 255 and the layer stays red.
    for (bool keep : {true, false}) {
        Doc doc(CMangaLayer::k1bpp);
        doc.layer->SetColor(0xFFFF0000);
        doc.layer->GetTile1().SetPixel(3, 4, 1);
        doc.engine.ConvertTo8bpp(doc.layer, keep, nullptr);
        ASSERT_TRUE(doc.layer->Is8bpp());
        const uint32_t red = 0xFFFF0000;
        // Red is neither black nor white, so its value differs from 255 and the two modes cannot
        // be confused.
        EXPECT_EQ(doc.layer->GetTile8().GetPixel(3, 4), keep ? 255 - PixelLuma(&red) : 255);
        EXPECT_EQ(doc.layer->GetTile8().GetPixel(4, 4), 0);
        EXPECT_EQ(doc.layer->GetColor(), keep ? 0xFF000000u : 0xFFFF0000u);
        EXPECT_FALSE(doc.layer->GetTile1().HasContent());
    }
}

TEST(KindConversion, ColourTo8bppWeighsDarknessByAlpha)
{
    Doc doc(CMangaLayer::k32bpp);
    doc.layer->GetTile32().SetPixel(0, 0, 0xFF000000);
    // Black has darkness 255, and alpha 128 weighs it down to about 128.
    doc.layer->GetTile32().SetPixel(1, 0, 0x80000000);
    doc.layer->GetTile32().SetPixel(2, 0, 0xFFFFFFFF); // no darkness
    doc.engine.ConvertTo8bpp(doc.layer, false, nullptr);
    EXPECT_EQ(doc.layer->GetTile8().GetPixel(0, 0), 255);
    EXPECT_NEAR(doc.layer->GetTile8().GetPixel(1, 0), 128, 1);
    EXPECT_EQ(doc.layer->GetTile8().GetPixel(2, 0), 0);
}

TEST(KindConversion, ToColourFromBitsAndValues)
{
    Doc bits(CMangaLayer::k1bpp);
    bits.layer->SetColor(0xFF0000FF);
    bits.layer->GetTile1().SetPixel(7, 8, 1);
    bits.engine.ConvertTo32bpp(bits.layer, nullptr);
    EXPECT_TRUE(bits.layer->Is32bpp());
    EXPECT_EQ(bits.layer->GetTile32().GetPixel(7, 8), 0xFF0000FFu);
    // An unset bit becomes 0 in all channels, not the layer colour with alpha 0.
    EXPECT_EQ(bits.layer->GetTile32().GetPixel(8, 8), 0u);

    Doc values(CMangaLayer::k8bpp);
    values.layer->SetColor(0xFF00FF00);
    values.layer->GetTile8().SetPixel(1, 1, 255);
    values.layer->GetTile8().SetPixel(2, 1, 128);
    values.engine.ConvertTo32bpp(values.layer, nullptr);
    EXPECT_EQ(values.layer->GetTile32().GetPixel(1, 1), 0xFF00FF00u);
    // The value goes into alpha alone. The green stays at 0xFF, so the colour is not scaled down
    // by its alpha.
    EXPECT_EQ(values.layer->GetTile32().GetPixel(2, 1) & 0x00FFFFFFu, 0x0000FF00u);
    EXPECT_NEAR(int(values.layer->GetTile32().GetPixel(2, 1) >> 24), 128, 1);
    EXPECT_FALSE(values.layer->GetTile8().HasContent());
}

TEST(KindConversion, TextLayerBecomesItsPixelsOnTheCanvas)
{
    Doc doc(CMangaLayer::kText);
    // The text plane is smaller than the canvas. Its two painted pixels are opposite corners, so
    // both the position and the extent of the copy are tested.
    doc.layer->GetTile32().Resize(20, 10);
    doc.layer->GetTile32().SetPixel(0, 0, 0xFF123456);
    doc.layer->GetTile32().SetPixel(19, 9, 0x80654321);
    doc.layer->SetTextOffset(30, 40);
    doc.engine.ConvertTo32bpp(doc.layer, nullptr);
    EXPECT_TRUE(doc.layer->Is32bpp());
    EXPECT_EQ(doc.layer->Width(), 300);
    EXPECT_EQ(doc.layer->Height(), 200);
    EXPECT_EQ(doc.layer->GetTile32().GetPixel(30, 40), 0xFF123456u);
    // Plane (19, 9) plus the text offset (30, 40) is canvas (49, 49). The half alpha comes through
    // unchanged.
    EXPECT_EQ(doc.layer->GetTile32().GetPixel(49, 49), 0x80654321u);
    // The content spans exactly the old 20 x 10 plane at its offset, although the layer now has
    // the size of the canvas.
    EXPECT_EQ(doc.layer->GetContentRect(), NRECT(30, 40, 20, 10));
}

TEST(KindConversion, SameKindOrNoPlaneDoesNothing)
{
    Doc doc(CMangaLayer::k1bpp);
    doc.layer->GetTile1().SetPixel(1, 1, 1);
    doc.engine.ConvertTo1bpp(doc.layer, nullptr);
    EXPECT_EQ(doc.layer->GetTile1().GetPixel(1, 1), 1);

    Doc folder(CMangaLayer::kFolder);
    // A folder has no pixels to convert and must remain a folder.
    folder.engine.ConvertTo1bpp(folder.layer, nullptr);
    folder.engine.ConvertTo8bpp(folder.layer, false, nullptr);
    EXPECT_TRUE(folder.layer->IsFolder());
    // A null layer is accepted and nothing happens.
    folder.engine.ConvertTo32bpp(nullptr, nullptr);
}

TEST(PixelOperations, MakeOpaqueFlattensPaintedTilesOnly)
{
    Doc doc(CMangaLayer::k32bpp);
    doc.layer->GetTile32().SetPixel(5, 5, 0x80000000);
    // Tiles are 128 pixels wide and high, so tile (1, 1) starts at (128, 128) and contains the
    // pixel read at (130, 130).
    doc.layer->GetTile32().FillTile(1, 1, 0xFF00FF00); // a uniform painted tile keeps its value
    doc.engine.MakeOpaque(nullptr);
    const CImageTile32& p = doc.layer->GetTile32();
    EXPECT_EQ(p.GetPixel(5, 5), 0xFF7F7F7Fu);
    EXPECT_EQ(p.GetPixel(6, 5), 0xFFFFFFFFu); // transparent pixels of a painted tile become white
    EXPECT_EQ(p.GetPixel(130, 130), 0xFF00FF00u);
    EXPECT_EQ(p.GetPixel(200, 10), 0u); // never painted
    // The untouched tile must not be given pixels: an opaque white tile there would cover the
    // layers below.
    EXPECT_FALSE(p.HasTileImage(1, 0));
}

TEST(PixelOperations, ExtractLineArtTurnsDarknessIntoAlpha)
{
    struct Case {
        uint32_t pixel, result;
    };
    const uint32_t c = 0xFF2040C0;
    // The result keeps the RGB of c and puts darkness times alpha into its alpha. Opaque black
    // gives (255 x 256) >> 8 = 255, the full alpha.
    const Case cases[] = {
        {0xFFFFFFFF, 0x002040C0}, // white vanishes
        {0xFF000000, 0xFF2040C0}, // black is the colour at full alpha
        {0x80000000, 0x802040C0}, // (255 x 129) >> 8 = 128
        {0x00000000, 0x002040C0},
    };
    Doc doc(CMangaLayer::k32bpp);
    for (int i = 0; i < int(std::size(cases)); ++i)
        doc.layer->GetTile32().SetPixel(i, 0, cases[i].pixel);
    doc.engine.ExtractLineArt(c, nullptr);
    for (int i = 0; i < int(std::size(cases)); ++i)
        EXPECT_EQ(doc.layer->GetTile32().GetPixel(i, 0), cases[i].result) << std::hex << cases[i].pixel;
    // This pixel lies in a tile that was never painted, so it stays 0. The transparent pixel in
    // the painted first tile did receive the RGB of c.
    EXPECT_EQ(doc.layer->GetTile32().GetPixel(200, 150), 0u);
}

TEST(PixelOperations, OnlyOnTheRightKind)
{
    Doc doc(CMangaLayer::k8bpp);
    doc.layer->GetTile8().SetPixel(0, 0, 9);
    doc.engine.MakeOpaque(nullptr);
    doc.engine.ExtractLineArt(0xFF000000, nullptr);
    EXPECT_EQ(doc.layer->GetTile8().GetPixel(0, 0), 9);
    EXPECT_TRUE(doc.layer->Is8bpp());
}

TEST(PixelOperations, FixHalftoneWritesTheDotsAsShown)
{
    // No shift, a shift of one whole tile and a shift that cuts through tiles. The dots must keep
    // their place in each case.
    for (int ofsx : {0, -128, -100}) {
        Doc doc(CMangaLayer::k8bpp, 300, 200);
        // 428 covers the canvas even at the largest shift, 300 + 128.
        doc.layer->ResizePlanes(428, 200);
        doc.layer->SetOffset(ofsx, 0);
        doc.layer->SetHalftone(1, 60, true);
        doc.layer->GetTile8().FillRect(0, 0, 300, 100, 90);
        // The screen plane is read right after this, so it has to be brought up to date first.
        doc.layer->Update();
        // The screen plane the compositor shows.
        std::vector<int> shown;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 300; ++x)
                shown.push_back(doc.layer->GetTile1().GetPixel(x, y));
        doc.engine.FixHalftone(nullptr);
        // The screen is switched off because the dots are now in the values themselves; screening
        // them again would change them. The line count of 60 is kept.
        EXPECT_EQ(doc.layer->GetHalftoneType(), 0);
        EXPECT_EQ(doc.layer->GetHalftoneLine(), 60);
        // Walks the saved dots in the same row order in which they were stored.
        size_t k = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 300; ++x, ++k)
                ASSERT_EQ(doc.layer->GetTile8().GetPixel(x, y), shown[k] ? 255 : 0) << ofsx << ": " << x << "," << y;
        // Below the filled 100 rows there was no value, so no dots may appear.
        EXPECT_EQ(doc.layer->GetTile8().GetPixel(10, 150), 0);
    }
}

} // namespace
