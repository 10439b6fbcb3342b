/*
 * Checks that everything a document holds in canvas coordinates stays consistent when the canvas
 * is grown, cropped, resampled, turned or mirrored. Most tests build a document, put marks at
 * known canvas points, run one engine operation, then read back at points worked out by hand.
 * Raster marks go through the layer's offset, so the checks hold whether an operation moves the
 * pixels or only the offset. The later tests call the static mirror and flip routines directly on
 * images, then follow overlay items through a crop, a resample and a change of layer kind.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "DocumentTestSupport.h"
#include "document/MangaEngine.h"
#include "foundation/Progress.h"
#include "tests/foundation/CountedReports.h"
#include "tests/foundation/DeadlineClock.h"
#include "tests/foundation/ShownReports.h"

using namespace reru;

namespace {

struct Doc {
    Doc(int w, int h)
    {
        engine.Reset(w, h);
        // The first number is the direction and the second the position: direction 0 holds an x
        // and direction 1 a y. Growing by 50 to the left and 25 at the top therefore takes them
        // from 10 to 60 and from 20 to 45.
        engine.GetGuides() = {{0, 10.0}, {1, 20.0}};
    }
    CMangaLayer* Add(int kind)
    {
        return dt::AddLayer(engine, engine.GetNextId(), -1, kind);
    }
    CMangaEngine engine{nullptr, nullptr};
};

// A canvas point of a raster layer, through its offset.
int CanvasInk(const CMangaLayer& layer, int x, int y)
{
    // Plane coordinate = canvas coordinate minus offset: with an offset of -128, canvas x 7 is
    // plane x 135.
    const int px = x - layer.OffsetX(), py = y - layer.OffsetY();
    switch (layer.Type()) {
    case CMangaLayer::k32bpp:
        // The scale of the result depends on the kind: alpha 0..255 here, the stored byte for 8
        // bits, but only 0 or 1 for 1 bit. Tests that run over the three kinds can therefore only
        // compare with zero.
        return int(layer.GetTile32().GetPixel(px, py) >> 24);
    case CMangaLayer::k8bpp:
        return layer.GetTile8().GetPixel(px, py);
    default:
        return layer.GetTile1().GetPixel(px, py);
    }
}

void PaintCanvas(CMangaLayer& layer, int x, int y)
{
    const int px = x - layer.OffsetX(), py = y - layer.OffsetY();
    switch (layer.Type()) {
    case CMangaLayer::k32bpp:
        // Opaque, so that CanvasInk reads 255 here just as it does for the 8-bit mark.
        layer.GetTile32().SetPixel(px, py, 0xFF808080);
        break;
    case CMangaLayer::k8bpp:
        layer.GetTile8().SetPixel(px, py, 0xFF);
        break;
    default:
        layer.GetTile1().SetPixel(px, py, 1);
        break;
    }
}

TEST(CanvasGeometry, AnchorOffsets)
{
    struct Case {
        int w, h, anchor, x, y;
    };
    // Anchors number a 3 x 3 grid row by row: 0 is top left, 2 top right, 4 the centre, 8 bottom
    // right. The offset is the new canvas's origin within the old one, so it is negative when
    // growing. At the right edge 200 - 101 = 99. At the centre an odd difference rounds up on both
    // signs: 49.5 gives 50 and -50.5 gives -50.
    const Case cases[] = {
        {101, 50, 4, 50, 25}, {101, 50, 8, 99, 50}, {101, 50, 0, 0, 0},   {101, 50, 2, 99, 0},
        {101, 50, 6, 0, 50},  {300, 150, 4, -50, -25}, {301, 151, 4, -50, -25}, {300, 150, 8, -100, -50},
    };
    Doc doc(200, 100);
    for (const Case& c : cases) {
        // Non-zero start values make the cases that expect 0 fail if an output is left unwritten.
        int x = 7, y = 7;
        doc.engine.AnchorOffset(c.w, c.h, c.anchor, x, y);
        EXPECT_EQ(x, c.x) << c.w << "x" << c.h << " anchor " << c.anchor;
        EXPECT_EQ(y, c.y) << c.w << "x" << c.h << " anchor " << c.anchor;
    }
}

TEST(CanvasGeometry, GrowingAroundTheCentreMovesGuidesAndKeepsPixelsInPlace)
{
    Doc doc(200, 100);
    CMangaLayer* layer = doc.Add(CMangaLayer::k32bpp);
    PaintCanvas(*layer, 10, 20);
    CMangaSelect* mask = doc.engine.GetSelects().Get(0);
    mask->GetImage().SetPixel(30, 40, 255);
    // The centre anchor gives the offset (-50, -25), so all content moves by (+50, +25): the pixel
    // from (10, 20) to (60, 45), the mask value from (30, 40) to (80, 65). The layer and mask
    // pointers taken before the call are used after it, so the objects must survive the change.
    ASSERT_TRUE(doc.engine.ChangeCanvasSize(300, 150, 4, true, nullptr));
    EXPECT_EQ(doc.engine.GetWidth(), 300);
    EXPECT_EQ(doc.engine.GetHeight(), 150);
    EXPECT_EQ(doc.engine.GetGuides()[0].pos, 60.0);
    EXPECT_EQ(doc.engine.GetGuides()[1].pos, 45.0);
    EXPECT_EQ(CanvasInk(*layer, 60, 45), 255);
    EXPECT_EQ(mask->GetImage().Width(), 300);
    EXPECT_EQ(mask->GetImage().GetPixel(80, 65), 255);
    EXPECT_FALSE(doc.engine.IsResizing());
}

TEST(CanvasGeometry, CropKeepsOrDiscardsOutsideContent)
{
    for (bool discard : {true, false}) {
        Doc doc(200, 100);
        CMangaLayer* layer = doc.Add(CMangaLayer::k8bpp);
        PaintCanvas(*layer, 5, 5);
        PaintCanvas(*layer, 150, 60);
        // The rectangle is x, y, width, height. Its corner (100, 50) becomes the origin, which
        // takes (150, 60) to (50, 10) and (5, 5) to (-95, -45), off the canvas. Without discard
        // that pixel must still be held by the plane and be reachable through the offset.
        ASSERT_TRUE(doc.engine.CropCanvas(NRECT(100, 50, 80, 40), discard, nullptr));
        EXPECT_EQ(doc.engine.GetGuides()[0].pos, -90.0); // a guide outside stays in the list
        EXPECT_EQ(doc.engine.GetGuides()[1].pos, -30.0);
        EXPECT_EQ(CanvasInk(*layer, 50, 10), 255);
        EXPECT_EQ(CanvasInk(*layer, -95, -45), discard ? 0 : 255) << discard;
    }
}

TEST(CanvasGeometry, BadRectanglesAreRefused)
{
    Doc doc(200, 100);
    // One bad argument for each operation: an empty width, a negative width, and a turn kind past
    // the last one, 4. The width check afterwards shows that a refusal leaves the canvas width as
    // it was.
    EXPECT_FALSE(doc.engine.CropCanvas(NRECT(0, 0, 0, 10), true, nullptr));
    EXPECT_FALSE(doc.engine.ResizeCanvas(-5, 10, nullptr));
    EXPECT_FALSE(doc.engine.RotateCanvas(5, nullptr));
    EXPECT_EQ(doc.engine.GetWidth(), 200);
}

TEST(CanvasGeometry, ResizeStretchesLayersMasksAndGuides)
{
    Doc doc(200, 100);
    CMangaLayer* layer = doc.Add(CMangaLayer::k32bpp);
    layer->GetTile32().FillRect(0, 0, 100, 50, 0xFF000000);
    doc.engine.GetSelects().Get(0)->GetImage().FillRect(0, 0, 100, 100, 255);
    // The axes scale separately, x by 400 / 200 = 2 and y by 50 / 100 = 0.5. The filled 100 x 50
    // block becomes 200 x 25, and the guides go from 10 to 20 and from 20 to 10.
    ASSERT_TRUE(doc.engine.ResizeCanvas(400, 50, nullptr));
    EXPECT_EQ(layer->Width(), 400);
    EXPECT_EQ(layer->Height(), 50);
    EXPECT_EQ(layer->GetContentRect(), NRECT(0, 0, 200, 25));
    EXPECT_EQ(doc.engine.GetSelects().Get(0)->GetImage().Width(), 400);
    EXPECT_EQ(doc.engine.GetGuides()[0].pos, 20.0);
    EXPECT_EQ(doc.engine.GetGuides()[1].pos, 10.0);

    // The same size scales by 1 and changes nothing.
    ASSERT_TRUE(doc.engine.ResizeCanvas(400, 50, nullptr));
    EXPECT_EQ(layer->GetContentRect(), NRECT(0, 0, 200, 25));
    // The last pixel of the block: a resample that softened edges at scale 1 would show here
    // first.
    EXPECT_EQ(layer->GetTile32().GetPixel(199, 24), 0xFF000000u);
    EXPECT_EQ(doc.engine.GetGuides()[0].pos, 20.0);
}

// Where a canvas point goes under each turn of a W x H canvas.
std::pair<int, int> Turned(int kind, int x, int y, int w, int h)
{
    // 0 is a quarter turn right, 1 a quarter turn left, 2 a left-right mirror, 3 a top-bottom flip
    // and the rest a half turn. The sizes are those before the turn. The -1 is there because these
    // are pixel indices: on 300 x 200, kind 0 takes (7, 3) to (196, 7).
    switch (kind) {
    case 0: return {h - 1 - y, x};
    case 1: return {y, w - 1 - x};
    case 2: return {w - 1 - x, y};
    case 3: return {x, h - 1 - y};
    default: return {w - 1 - x, h - 1 - y};
    }
}

// Turning a large document takes seconds for each of its layers: the progress window hears from
// the turn as it goes through a layer's rows of tiles (its clock runs and the user's clicks are
// handled), not only between the layers.
TEST(CanvasGeometry, ATurnTellsTheProgressWindowAsItGoesThroughALayer)
{
    // Rounds of other work are never cut by their time: only the turn's own rows tell.
    const tvtest::CTimeNeverUp once;
    for (int kind = 0; kind <= 4; ++kind) {
        Doc doc(1536, 1024);
        CMangaLayer* layer = doc.Add(CMangaLayer::k32bpp);
        // The canvas is 12 x 8 tiles of 128 pixels. The diagonal puts one painted tile in each of
        // the eight rows.
        for (int y = 0; y < 1024; y += 128)
            PaintCanvas(*layer, y, y);
        const int units = doc.engine.GetLayers().Count() + doc.engine.GetSelects().Count();
        int reports = 0;
        {
            // The counter lives only around the turn, so reports from building the document or
            // from a later pass of the loop are not counted.
            const tvtest::CCountedReports counted;
            ASSERT_TRUE(doc.engine.RotateCanvas(kind, GetProgressCallback()));
            reports = counted.Count();
        }
        // A report for each layer and mask, and one for each of the eight rows of tiles of the
        // layer and of the mask.
        EXPECT_GE(reports, units + 2 * 8) << "turn " << kind;
    }
}

// The window counts a turn with one percentage from start to end, through the rows of each layer:
// a picture of one large layer once showed "0/2" and an empty bar until it was done.
TEST(CanvasGeometry, ATurnCountsThroughTheRowsOfItsLayers)
{
    const tvtest::CTimeNeverUp once;
    for (const int layers : {1, 3}) {
        for (const int kind : {0, 3}) {
            SCOPED_TRACE(std::to_string(layers) + " layers, turn " + std::to_string(kind));
            Doc doc(1536, 1024);
            for (int l = 0; l < layers; ++l) {
                CMangaLayer* layer = doc.Add(CMangaLayer::k32bpp);
                for (int y = 0; y < 1024; y += 128)
                    for (int x = 0; x < 1536; x += 128)
                        PaintCanvas(*layer, x, y);
            }
            // Created after the painting, so that what it records comes from the turn alone.
            const tvtest::CShownReports window(false);
            ASSERT_TRUE(doc.engine.RotateCanvas(kind, GetProgressCallback()));
            // A count of layers ("0/2") is another count than the percentage.
            int counts = 0;
            for (const tvtest::CShownReports::TShown& shown : window.Shown())
                counts += shown.status.find(L'/') != std::wstring::npos ? 1 : 0;
            EXPECT_EQ(counts, 0);
            // The advances asked for below are fewer than the rows: 18 for three layers, which
            // have 24 rows of tiles between them.
            EXPECT_TRUE(window.BarNeverWentBack());
            // Eight rows of tiles a layer.
            EXPECT_GE(window.BarAdvances(), 6 * layers);
        }
    }
}

TEST(CanvasGeometry, TurnsMoveEveryRasterPixelAndMaskValue)
{
    for (int kind = 0; kind <= 4; ++kind) {
        for (int layerKind : {CMangaLayer::k32bpp, CMangaLayer::k8bpp, CMangaLayer::k1bpp}) {
            Doc doc(300, 200);
            CMangaLayer* layer = doc.Add(layerKind);
            // A plane larger than the canvas, not at the origin.
            layer->ResizePlanes(556, 456);
            // The plane now covers canvas x -128..427 and y -128..327, so (-20, 250) is stored
            // although it lies off the canvas. A turn has to carry such pixels too: kind 0 takes
            // this one to (-51, -20).
            layer->SetOffset(-128, -128);
            PaintCanvas(*layer, 7, 3);
            PaintCanvas(*layer, -20, 250);
            CMangaSelect* mask = doc.engine.GetSelects().Get(0);
            mask->GetImage().SetPixel(11, 13, 200);
            ASSERT_TRUE(doc.engine.RotateCanvas(kind, nullptr));
            // Kinds 0 and 1 are the quarter turns, which swap width and height.
            const bool quarter = kind < 2;
            EXPECT_EQ(doc.engine.GetWidth(), quarter ? 200 : 300);
            EXPECT_EQ(doc.engine.GetHeight(), quarter ? 300 : 200);
            for (auto [x, y] : {std::pair{7, 3}, std::pair{-20, 250}}) {
                const auto [tx, ty] = Turned(kind, x, y, 300, 200);
                EXPECT_NE(CanvasInk(*layer, tx, ty), 0) << "turn " << kind << " layer " << layerKind << " " << x;
            }
            const auto [mx, my] = Turned(kind, 11, 13, 300, 200);
            EXPECT_EQ(mask->GetImage().GetPixel(mx, my), 200) << kind;
            // Turns leave the guides alone, in position and direction, unlike a crop or a resize.
            EXPECT_EQ(doc.engine.GetGuides()[0].pos, 10.0);
            EXPECT_EQ(doc.engine.GetGuides()[0].dir, 0);
        }
    }
}

TEST(CanvasGeometry, MirrorTwiceRestoresEveryPixel)
{
    Doc doc(300, 200);
    // The fixed seed gives the same pixels on each run.
    std::mt19937 random(3);
    CMangaLayer* colour = doc.Add(CMangaLayer::k32bpp);
    CMangaLayer* grey = doc.Add(CMangaLayer::k8bpp);
    grey->ResizePlanes(428, 200);
    // Canvas x is plane x - 128 here, so the plane reaches 128 pixels past the left edge only.
    // Mirrored, that surplus belongs on the right, so the offset may change between snapshots.
    grey->SetOffset(-128, 0);
    std::vector<uint32_t> before;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 300; ++x) {
            const uint32_t v = random();
            colour->GetTile32().SetPixel(x, y, v);
            grey->GetTile8().SetPixel(x + 128, y, uint8_t(v));
            // Another byte of the random value, so that the mask is not a copy of the grey layer.
            doc.engine.GetSelects().Get(0)->GetImage().SetPixel(x, y, uint8_t(v >> 8));
        }
    auto snapshot = [&] {
        std::vector<uint32_t> s;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 300; ++x) {
                // The offset is read anew for each snapshot: the comparison is of what lies on the
                // canvas, not of how the planes are placed.
                s.push_back(colour->GetTile32().GetPixel(x - colour->OffsetX(), y - colour->OffsetY()));
                s.push_back(grey->GetTile8().GetPixel(x - grey->OffsetX(), y - grey->OffsetY()));
                s.push_back(doc.engine.GetSelects().Get(0)->GetImage().GetPixel(x, y));
            }
        return s;
    };
    before = snapshot();
    doc.engine.RotateCanvas(2, nullptr);
    // Without this check a mirror that did nothing would pass the test.
    EXPECT_NE(snapshot(), before);
    doc.engine.RotateCanvas(2, nullptr);
    EXPECT_EQ(snapshot(), before);
}

TEST(CanvasGeometry, QuarterTurnSwapsTheComicFrameUnlessItIsASpread)
{
    for (bool spread : {false, true}) {
        Doc doc(300, 200);
        // A reference into the engine, read again after each turn, so the turns must change this
        // object in place.
        TComicGuide& guide = doc.engine.GetComicGuide();
        guide.enabled = true;
        guide.spread = spread;
        guide.innerWidth = 18;
        guide.innerHeight = 25;
        guide.outerWidth = 21;
        guide.outerHeight = 30;
        doc.engine.RotateCanvas(1, nullptr);
        EXPECT_EQ(guide.innerWidth, spread ? 18 : 25);
        EXPECT_EQ(guide.outerHeight, spread ? 30 : 21);
        // A half turn keeps width and height, so the values from the quarter turn must stand.
        doc.engine.RotateCanvas(4, nullptr);
        EXPECT_EQ(guide.innerWidth, spread ? 18 : 25);
    }
}

TEST(CanvasGeometry, VectorLayersTurnWithTheCanvas)
{
    Doc doc(300, 200);
    CMangaLayer* layer = doc.Add(CMangaLayer::kVector);
    int index = 0;
    CMangaVector* object = layer->GetVectors().Add(index);
    object->SetEngine(&doc.engine);
    // A box turns by its edges, not by pixel indices, so the -1 of Turned does not apply: the new
    // left edge is 200 - 60 = 140 and the new top is the old left, 10. Width and height swap to 40
    // x 30.
    object->SetRect(10, 20, 30, 40);
    doc.engine.RotateCanvas(0, nullptr);
    EXPECT_EQ(layer->Width(), 200);
    EXPECT_EQ(layer->Height(), 300);
    // The box (10, 20) .. (40, 60) turned right on a 200-high canvas.
    EXPECT_EQ(object->GetBounds(), NRECT(140, 10, 40, 30));
}

TEST(CanvasGeometry, MirrorTilesSwapsTheOuterColumnsOfANarrowEdgeTile)
{
    CImageTile8 image;
    // One full tile of 128 columns and an edge tile of 2. Mirroring cannot simply swap whole
    // tiles, since a full tile of the result draws on both source tiles.
    image.Resize(130, 3);
    image.SetPixel(0, 1, 10);
    image.SetPixel(129, 2, 20);
    CMangaEngine::MirrorTiles(image, nullptr);
    EXPECT_EQ(image.GetPixel(129, 1), 10);
    EXPECT_EQ(image.GetPixel(0, 2), 20);
    // The old place takes the value of its opposite, (129, 1), which was empty, so the mark must
    // not remain there.
    EXPECT_EQ(image.GetPixel(0, 1), 0);

    CImageTile1 bits;
    // The same narrow edge tile, now along y and with one bit per pixel: row 0 goes to row 129.
    bits.Resize(3, 130);
    bits.SetPixel(1, 0, 1);
    CMangaEngine::FlipTiles(bits, nullptr);
    EXPECT_EQ(bits.GetPixel(1, 129), 1);
    EXPECT_EQ(bits.GetPixel(1, 0), 0);
}

TEST(CanvasGeometry, MirrorAndFlipImageRectangles)
{
    CImage32 image(4, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            image.SetPixel(x, y, uint32_t(10 * y + x));
    // Each value names its source as 10 * y + x. Columns 1..3 of rows 0 and 1 are reversed: row 0
    // becomes 0 3 2 1 and row 1 becomes 10 13 12 11.
    CMangaEngine::MirrorImage(image, NRECT(1, 0, 3, 2), nullptr);
    EXPECT_EQ(image.GetPixel(0, 0), 0u);
    EXPECT_EQ(image.GetPixel(1, 0), 3u);
    EXPECT_EQ(image.GetPixel(3, 1), 11u);
    EXPECT_EQ(image.GetPixel(1, 2), 21u); // outside the rectangle
    // The flip works on the result of the mirror: the untouched row 20 21 22 23 comes to the top
    // and 0 3 2 1 goes to the bottom.
    CMangaEngine::FlipImage(image, nullptr);
    EXPECT_EQ(image.GetPixel(0, 0), 20u);
    EXPECT_EQ(image.GetPixel(1, 2), 3u);
    // A rectangle reaching outside is clipped.
    CMangaEngine::MirrorImage(image, NRECT(-5, 0, 100, 1), nullptr);
    // Clipped to the whole of row 0, the mirror gives 23 22 21 20.
    EXPECT_EQ(image.GetPixel(3, 0), 20u);
}

} // namespace

namespace {

// A picture item at (cx, cy) and a rectangle frame, on a 32-bit layer.
CMangaLayer* LayerWithItems(Doc& doc, double cx, double cy)
{
    CMangaLayer* layer = doc.Add(CMangaLayer::k32bpp);
    CImage32 picture(10, 10);
    picture.Fill(0xFFCC4422);
    CMangaLayerOverlayProp place;
    place.x = cx;
    place.y = cy;
    // The order of adding matters: the tests find the picture as item 0 and the frame as item 1.
    layer->GetOverlay().AddImage(picture, place, false);
    CMangaLayerOverlayProp frame;
    frame.x0 = 20;
    frame.y0 = 20;
    frame.x1 = 80;
    frame.y1 = 60;
    frame.fw = 2;
    layer->GetOverlay().AddShape(frame, true, true);
    return layer;
}

} // namespace

TEST(CanvasGeometry, OverlayItemsFollowTheCropAndTheResample)
{
    Doc doc(100, 80);
    CMangaLayer* layer = LayerWithItems(doc, 50, 40);
    // Items move by minus the crop's corner: the picture's centre from (50, 40) to (40, 35), the
    // frame's left from 20 to 10 and its bottom from 60 to 55.
    ASSERT_TRUE(doc.engine.CropCanvas(NRECT(10, 5, 60, 50), true, nullptr));
    const CMangaLayerOverlayItems& items = layer->GetOverlay().GetItems();
    EXPECT_EQ(items.Get(0)->GetProp().x, 40.0);
    EXPECT_EQ(items.Get(0)->GetProp().y, 35.0);
    EXPECT_EQ(items.Get(1)->GetProp().x0, 10.0);
    EXPECT_EQ(items.Get(1)->GetProp().y1, 55.0);
    const CImageTile32& image = layer->GetOverlay().GetImage();
    EXPECT_EQ(image.Width(), 60);
    EXPECT_EQ(image.Height(), 50);
    // Drawn where the items now are.
    EXPECT_EQ(image.GetPixel(40, 35), 0xFFCC4422u);
    // The old centre. The picture now covers about 35..45 across, so ink here would mean the
    // overlay was not redrawn.
    EXPECT_EQ(image.GetPixel(50, 40), 0u);

    // Both axes double. The picture keeps its own pixels and takes the factor in mulx and muly,
    // while the frame's corners are scaled themselves. Its bottom, 110, lies below the 100-high
    // canvas and is not clipped.
    ASSERT_TRUE(doc.engine.ResizeCanvas(120, 100, nullptr));
    EXPECT_EQ(items.Get(0)->GetProp().x, 80.0);
    EXPECT_EQ(items.Get(0)->GetProp().mulx, 2.0);
    EXPECT_EQ(items.Get(0)->GetProp().muly, 2.0);
    EXPECT_EQ(items.Get(1)->GetProp().x0, 20.0);
    EXPECT_EQ(items.Get(1)->GetProp().y1, 110.0);
    EXPECT_EQ(image.Width(), layer->Width());
    EXPECT_EQ(image.Height(), layer->Height());
    // Twice as large: past where the unscaled picture would end, not past the scaled one.
    EXPECT_EQ(image.GetPixel(80, 70) >> 24, 0xFFu);
    // The 10-pixel picture is drawn 20 wide around x 80, about 70..90. Unscaled it would end near
    // 85, so 87 must be inked and 93 must not.
    EXPECT_EQ(image.GetPixel(87, 70) >> 24, 0xFFu);
    EXPECT_EQ(image.GetPixel(93, 70) >> 24, 0u);
}

TEST(KindConversionOverlay, PicturesTurnGreyWithTheirLayer)
{
    for (const bool toOneBit : {true, false}) {
        SCOPED_TRACE(toOneBit);
        Doc doc(100, 80);
        CMangaLayer* layer = LayerWithItems(doc, 50, 40);
        if (toOneBit)
            doc.engine.ConvertTo1bpp(layer, nullptr);
        else
            doc.engine.ConvertTo8bpp(layer, false, nullptr);
        // Read from the item's own picture, so the conversion must change the stored source and
        // not just the drawn overlay. Even on a 1-bit layer the picture becomes grey, not black
        // and white.
        const uint32_t pixel = layer->GetOverlay().GetItems().Get(0)->GetImage().GetPixel(3, 3);
        const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
        EXPECT_EQ(pixel >> 24, 0xFFu);
        EXPECT_EQ(r, g);
        EXPECT_EQ(g, b);
        // The source channels are CC, 44 and 22. A weighted mean of them lies strictly between the
        // smallest and the largest, so the bounds hold without fixing the weights.
        EXPECT_GT(r, 0x22u);
        EXPECT_LT(r, 0xCCu);
        // The overlay shows the grey picture.
        EXPECT_EQ(layer->GetOverlay().GetImage().GetPixel(50, 40), pixel);
    }
}
