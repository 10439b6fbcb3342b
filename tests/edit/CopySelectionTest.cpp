/*
 * Runs CopySelection on layers of different kinds and reads the result back from a clipboard that
 * each fixture installs for itself. A copy leaves two things behind, the picture on the clipboard
 * and a record of source document, origin and resolution in the shared CMangaSystem, and the tests
 * check them together because a paste needs both. Expected pixels follow from three coordinate
 * systems: canvas, layer (canvas minus the layer's offset) and picture (canvas minus the recorded
 * origin). The last test looks at the separate picture meant for other programs and compares it
 * with what the raster draws.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "document/MangaEngineRaster.h"
#include "document/MangaVector.h"
#include "edit/ClipboardCommands.h"
#include "edit/CopySelection.h"
#include "imaging/ClipboardImage.h"
#include "imaging/MangaSystem.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "platform/ClipboardData.h"
#include "tests/edit/LayerTestSupport.h"

using namespace reru;

namespace {

// A document on a clipboard of its own.
struct CopyFixture : et::LayerFixture {
    // The resolution is set so that a copy has a recognisable value to record, and the clipboard
    // in place before is put back by the destructor.
    CopyFixture(int w = 300, int h = 300) : LayerFixture(w, h)
    {
        previous = plat::InstallClipboard(std::make_unique<plat::MemoryClipboard>());
        engine.SetDpi(350);
    }
    ~CopyFixture() { plat::InstallClipboard(std::move(previous)); }

    // The clipboard's picture: its depth, 0 for none.
    int Read()
    {
        int depth = 0;
        return PasteClipboardImage(&image32, &image8, &image1, depth) ? depth : 0;
    }

    void Origin(int& x, int& y) const { system.GetCopyOrigin(engine.GetDocumentId(), x, y); }

    std::unique_ptr<plat::ClipboardStore> previous;
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
};

} // namespace

TEST(CopySelection, AnEightBitLayerLosesTheUnselectedShareOfEachValue)
{
    CopyFixture f;
    CMangaLayer* layer = f.Layer(CMangaLayer::k8bpp, L"a");
    // At a selection of 128 the unselected share is 255 - 128 = 127, which is taken off each value
    // and stops at 0: 255 gives 128, 200 gives 73, 128 gives 1, and 127 or less gives 0.
    const int values[] = {255, 200, 128, 127, 100, 0};
    for (int i = 0; i < 6; ++i) {
        layer->GetTile8().SetPixel(140 + i, 150, uint8_t(values[i]));
        f.Selection().SetPixel(140 + i, 150, 128);
    }
    // This pixel adds a second row to the selection. The picture's size comes from the selection
    // and not from what is left in it: it is 6 wide although its last three values become 0.
    f.Selection().SetPixel(140, 151, 255);
    CopySelection(&f.input);
    ASSERT_EQ(f.Read(), 8);
    ASSERT_EQ(f.image8.Width(), 6);
    ASSERT_EQ(f.image8.Height(), 2);
    const int kept[] = {128, 73, 1, 0, 0, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(f.image8.GetPixel(i, 0), kept[i]) << values[i];
    int x = -1, y = -1;
    f.Origin(x, y);
    EXPECT_EQ(x, 140);
    EXPECT_EQ(y, 150);
    EXPECT_EQ(f.system.GetCopySource(), f.engine.GetDocumentId());
    EXPECT_EQ(f.system.GetCopyResolution(), 350);
    // A copy is not an edit, so it makes no undo record.
    EXPECT_EQ(f.undo.GetCount(), 0);
    // The layer keeps its pixels.
    EXPECT_EQ(layer->GetTile8().GetPixel(141, 150), 200);
}

TEST(CopySelection, ThirtyTwoBitsGiveExactlyTheSelectionsBoundsWithUnselectedPixelsCleared)
{
    CopyFixture f;
    CMangaLayer* layer = f.Layer(CMangaLayer::k32bpp, L"a");
    // The offset is different in each direction, so a wrong sign or swapped axes would fetch other
    // pixels. Each pixel's colour carries its own layer coordinates, which makes such a shift
    // visible.
    layer->SetOffset(-10, 5);
    layer->GetTile32().Resize(320, 300);
    // The layer is filled; the selection is two squares two tile rows apart,
    // so the rows between them hold no selection tile.
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 320; ++x)
            layer->GetTile32().SetPixel(x, y, 0xC0000000u | uint32_t(x << 8) | uint32_t(y & 0xFF));
    // The squares cover 20 to 29 by 10 to 19 and 220 to 229 by 270 to 279, so the bounds are 210 x
    // 270 from 20, 10.
    for (int y = 10; y < 20; ++y)
        for (int x = 20; x < 30; ++x) {
            f.Selection().SetPixel(x, y, 255);
            f.Selection().SetPixel(x + 200, y + 260, 255);
        }
    CopySelection(&f.input);
    ASSERT_EQ(f.Read(), 32);
    ASSERT_EQ(f.image32.Width(), 210);
    ASSERT_EQ(f.image32.Height(), 270);
    // Canvas (20, 10) is layer (30, 5).
    EXPECT_EQ(f.image32.GetPixel(0, 0), 0xC0000000u | (30u << 8) | 5u);
    // The last pixel is canvas 229, 279, which is layer 239, 274. The row was stored in 8 bits, so
    // 274 reads as 18.
    EXPECT_EQ(f.image32.GetPixel(209, 269), 0xC0000000u | (239u << 8) | (274u & 0xFF));
    // Canvas 30, 10 lies just right of the first square: inside the bounds but not selected, so it
    // is cleared although the layer has colour there.
    EXPECT_EQ(f.image32.GetPixel(10, 0), 0u);
    EXPECT_EQ(f.image32.GetPixel(100, 135), 0u);  // between the two squares
    int x = -1, y = -1;
    f.Origin(x, y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 10);
}

TEST(CopySelection, OneBitClearsBelowHalfSelectionAndWholeLayersGoWithoutOne)
{
    CopyFixture f;
    CMangaLayer* layer = f.Layer(CMangaLayer::k1bpp, L"a");
    for (int x = 0; x < 4; ++x)
        layer->GetTile1().SetPixel(50 + x, 60, 1);
    // A 1-bit pixel cannot be reduced, so it is kept from 128 upwards and cleared from 127 down.
    const uint8_t selected[] = {255, 128, 127, 0};
    for (int x = 0; x < 4; ++x)
        f.Selection().SetPixel(50 + x, 60, selected[x]);
    // A selection value of 1 is too weak to keep a pixel but still counts for the bounds, which
    // makes the picture 5 wide and not 3.
    f.Selection().SetPixel(54, 60, 1);
    CopySelection(&f.input);
    ASSERT_EQ(f.Read(), 1);
    ASSERT_EQ(f.image1.Width(), 5);
    EXPECT_EQ(f.image1.GetPixel(0, 0), 1);
    EXPECT_EQ(f.image1.GetPixel(1, 0), 1);
    EXPECT_EQ(f.image1.GetPixel(2, 0), 0);

    // Without a selection: the whole plane, from the canvas origin.
    f.Selection().Clear();
    CopySelection(&f.input);
    ASSERT_EQ(f.Read(), 1);
    EXPECT_EQ(f.image1.Width(), 300);
    // The selection value here was 0 before, so this pixel shows both that the whole plane is
    // copied and that the first copy left the layer intact.
    EXPECT_EQ(f.image1.GetPixel(53, 60), 1);
    int x = -1, y = -1;
    f.Origin(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// The two pixels are at canvas -20, 40 and 90, 10, so the content starts at layer column 30 and
// row 10. From there to the end of the plane it is 150 - 30 = 120 columns and 100 - 10 = 90 rows.
// Starting at the canvas edge would lose the first pixel.
TEST(CopySelection, ALayerLeftOfTheCanvasIsCopiedFromWhereItsContentStarts)
{
    CopyFixture f(100, 100);
    CMangaLayer* layer = f.Layer(CMangaLayer::k8bpp, L"a");
    layer->GetTile8().Resize(150, 100);
    layer->SetOffset(-50, 0);
    layer->GetTile8().SetPixel(30, 40, 90);
    layer->GetTile8().SetPixel(140, 10, 60);
    CopySelection(&f.input);
    ASSERT_EQ(f.Read(), 8);
    EXPECT_EQ(f.image8.Width(), 120);
    EXPECT_EQ(f.image8.Height(), 90);
    EXPECT_EQ(f.image8.GetPixel(0, 30), 90);
    EXPECT_EQ(f.image8.GetPixel(110, 0), 60);
}

TEST(CopySelection, FoldersAreCompositedAndTextLayersCopiedAsTheirPicture)
{
    CopyFixture f(200, 200);
    f.Layer(CMangaLayer::k32bpp, L"m")->GetTile32().SetPixel(70, 80, 0xFF0000FFu);
    f.Layer(CMangaLayer::kFolder, L"F");
    f.Into(L"F", {L"m"});
    for (int y = 70; y < 90; ++y)
        for (int x = 60; x < 80; ++x)
            f.Selection().SetPixel(x, y, 255);
    CopySelection(&f.input);
    ASSERT_EQ(f.Read(), 32);
    EXPECT_EQ(f.image32.Width(), 20);
    // Pixel 70, 80 of the layer inside the folder, less the origin 60, 70.
    EXPECT_EQ(f.image32.GetPixel(10, 10), 0xFF0000FFu);
    int x = -1, y = -1;
    f.Origin(x, y);
    EXPECT_EQ(x, 60);
    EXPECT_EQ(y, 70);

    CMangaLayer* text = f.Layer(CMangaLayer::kText, L"t");
    text->GetTile32().Resize(200, 200);
    text->GetTile32().SetPixel(5, 6, 0xFF00FF00u);
    // The 20 x 20 selection is still in place, yet the text layer goes out whole: the picture is
    // 200 wide, holds a pixel from outside the selection and has its origin at 0, 0.
    CopySelection(&f.input);
    ASSERT_EQ(f.Read(), 32);
    EXPECT_EQ(f.image32.Width(), 200);
    EXPECT_EQ(f.image32.GetPixel(5, 6), 0xFF00FF00u);
    f.Origin(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(CopySelection, AVectorLayerCopiesNothingAndLeavesTheSourceRecordAlone)
{
    CopyFixture f;
    CMangaEngine other(nullptr, &f.system);
    // The record is filled in for another document, with a resolution other than the fixture's
    // 350, so any write by the two copies below would show.
    f.system.SetCopySource(other.GetDocumentId());
    f.system.SetCopyOrigin(7, 8);
    f.system.SetCopyResolution(72);
    f.Layer(CMangaLayer::kVector, L"v");
    CopySelection(&f.input);
    f.Layer(CMangaLayer::k64bpp, L"w");
    CopySelection(&f.input);
    EXPECT_EQ(f.Read(), 0);
    EXPECT_EQ(f.system.GetCopySource(), other.GetDocumentId());
    EXPECT_EQ(f.system.GetCopyResolution(), 72);
    int x = 0, y = 0;
    f.system.GetCopyOrigin(other.GetDocumentId(), x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
}

namespace {

// Reads four bytes with the lowest first, as bitmap headers and colour tables store them on
// Windows.
uint32_t Get32(const std::vector<uint8_t>& v, size_t at)
{
    return uint32_t(v[at]) | (uint32_t(v[at + 1]) << 8) | (uint32_t(v[at + 2]) << 16) | (uint32_t(v[at + 3]) << 24);
}

// The colour a packed 1- or 8-bit bitmap with an alpha table shows at (x, y), as A, R, G, B.
uint32_t TableColourAt(const std::vector<uint8_t>& dib, int x, int y)
{
    const int width = int(Get32(dib, 4));
    const int height = int(Get32(dib, 8));
    const int bits = dib[14];
    // Rows are padded to whole groups of 4 bytes: 80 pixels of 1 bit take (80 + 31) / 32 = 3
    // groups, or 12 bytes.
    const size_t stride = ((size_t(width) * size_t(bits) + 31) / 32) * 4;
    // The pixels follow the 40-byte header and the colour table, whose entry count is read from
    // offset 32 and has to be filled in. Rows are stored bottom up, hence height - 1 - y.
    const size_t row = 40 + 4 * size_t(Get32(dib, 32)) + size_t(height - 1 - y) * stride;
    // In 1-bit rows the leftmost pixel is the highest bit of its byte, so x = 0 shifts by 7 and x
    // = 7 by 0.
    const int index = bits == 8 ? dib[row + size_t(x)] : (dib[row + size_t(x) / 8] >> (7 - x % 8)) & 1;
    return Get32(dib, 40 + 4 * size_t(index));
}

} // namespace

// What other programs are shown of a copied or cut layer is what the page shows of it: each
// pixel of the picture beside the program's own bitmap is what the compositor draws of that
// layer alone onto a transparent page, for line art and tones in their colour and a screened
// tone's dots, whole or through a selection.
TEST(CopySelection, OtherProgramsAreShownWhatThePageShowsOfTheLayer)
{
    struct Case {
        const char* what;
        int kind;
        uint32_t colour;
        bool screened;
        bool selected;
        bool cut;
    };
    const Case cases[] = {
        {"blue line art", CMangaLayer::k1bpp, 0xFF1040C0u, false, false, false},
        {"blue line art, selected", CMangaLayer::k1bpp, 0xFF1040C0u, false, true, false},
        {"line art cut", CMangaLayer::k1bpp, 0xFF000000u, false, true, true},
        {"red tone", CMangaLayer::k8bpp, 0xFFE02010u, false, false, false},
        {"red tone cut", CMangaLayer::k8bpp, 0xFFE02010u, false, true, true},
        {"screened green tone", CMangaLayer::k8bpp, 0xFF20A040u, true, false, false},
        {"screened tone cut", CMangaLayer::k8bpp, 0xFF20A040u, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CopyFixture f(200, 150);
        CMangaLayer* layer = f.Layer(c.kind, L"a");
        layer->SetColor(c.colour);
        for (int y = 10; y < 140; ++y)
            for (int x = 20; x < 180; ++x) {
                if (c.kind == CMangaLayer::k1bpp)
                    layer->GetTile1().SetPixel(x, y, (x * x + y) % 7 < 3 ? 1 : 0);
                else
                    layer->GetTile8().SetPixel(x, y, uint8_t((x * 3 + y * 5) % 256));
            }
        if (c.screened) {
            // The dots of a screened tone are kept in the layer's 1-bit plane, beside its 8-bit
            // values. The check below makes sure they exist, since without them the case would
            // test a plain tone.
            layer->SetHalftone(1, 30, true);
            layer->UpdateHalftone();
            ASSERT_TRUE(layer->GetTile1().HasContent());
        }
        if (c.selected)
            for (int y = 30; y < 100; ++y)
                for (int x = 40; x < 120; ++x)
                    f.Selection().SetPixel(x, y, 255);
        TRasterInfo info;
        // A background of 0 keeps the page transparent, so the alpha of the layer itself can be
        // compared.
        info.background = 0;
        CImageTile32 page;
        ASSERT_TRUE(page.Resize(200, 150));
        // The page has to be drawn before the copy, because a cut takes the selected pixels out of
        // the layer.
        f.engine.GetRaster()->Flatten32(page, info, 0, 150, nullptr);

        if (c.cut)
            ASSERT_NE(CutSelection(&f.input), 0u);
        else
            CopySelection(&f.input);
        // The program's own bitmap keeps the layer's depth, so a screened tone is still 8 bits
        // here; its colour and dots are looked for in the separate picture read next.
        ASSERT_EQ(f.Read(), c.kind == CMangaLayer::k1bpp ? 1 : 8);
        const auto picture = plat::Clipboard().Read(plat::ClipFormat::Picture);
        ASSERT_TRUE(picture);
        ASSERT_GE(picture->size(), 40u);
        const int width = int(Get32(*picture, 4));
        const int height = int(Get32(*picture, 8));
        EXPECT_EQ(width, c.selected ? 80 : 200);
        EXPECT_EQ(height, c.selected ? 70 : 150);
        // The origin turns picture coordinates into page coordinates, so a wrong origin also shows
        // up as wrong pixels.
        int ox = -1, oy = -1;
        f.Origin(ox, oy);
        int inked = 0, wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const uint32_t shown = TableColourAt(*picture, x, y);
                const uint32_t want = page.GetPixel(ox + x, oy + y);
                inked += (want >> 24) != 0;
                // The colour of a transparent pixel is none.
                const bool same = (shown >> 24) == (want >> 24) && ((want >> 24) == 0 || shown == want);
                // The count goes up for each wrong pixel, but only the first is reported in
                // detail, which keeps a failing case readable.
                if (!same && wrong++ == 0)
                    ADD_FAILURE() << "at " << x << "," << y << " shown " << std::hex << shown << " where the page has "
                                  << want;
            }
        EXPECT_EQ(wrong, 0);
        // Two empty pictures would agree everywhere, so more than a tenth of the pixels must be
        // drawn: over 560 of the 80 x 70 in a selected case.
        EXPECT_GT(inked, width * height / 10);
    }
}
