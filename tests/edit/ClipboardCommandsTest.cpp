// Cut, merged copy and paste through a clipboard of the test's own: what the
// clipboard and the layer keep of a half-selected pixel, where a paste lands,
// the opacity question, and the pictures a paste must refuse.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "document/ImageSizeClamp.h"
#include "document/MangaVector.h"
#include "edit/ClipboardCommands.h"
#include "imaging/ClipboardImage.h"
#include "imaging/MangaSystem.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "platform/ClipboardData.h"
#include "platform/MessageBox.h"
#include "tests/edit/LayerTestSupport.h"

using namespace reru;

namespace {

// A clipboard that takes nothing.
class RefusingClipboard : public plat::MemoryClipboard {
public:
    // Both calls report failure and store nothing, so a cut through this clipboard fails at the
    // point where its pixels would be handed over.
    bool Replace(const std::vector<plat::ClipItem>&) override { return false; }
    bool Add(const plat::ClipItem&) override { return false; }
};

// The install calls hand back what was installed before, and the destructor puts it back, so a
// test that ends early on an ASSERT still leaves the earlier clipboard and message box to the next
// one. The message box callback holds this fixture's address, so the fixture must stay where it
// was built while the callback is installed.
struct ClipFixture : et::LayerFixture {
    explicit ClipFixture(std::unique_ptr<plat::ClipboardStore> store = std::make_unique<plat::MemoryClipboard>())
        : LayerFixture(300, 200)
    {
        previous = plat::InstallClipboard(std::move(store));
        // The callback reads answer when the question comes, not when it is installed, so a test
        // may set answer after construction. Each text is kept so that a test can check both that
        // a question was asked and that none was.
        previousBox = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
            questions.push_back(r.text);
            return answer;
        });
    }
    ~ClipFixture()
    {
        plat::InstallClipboard(std::move(previous));
        plat::InstallMessageBox(previousBox);
    }

    // The clipboard's picture: its depth, 0 for none.
    int Read()
    {
        // The depth tells which of image32, image8 and image1 to look at, so callers assert it
        // before they read a pixel.
        int depth = 0;
        return PasteClipboardImage(&image32, &image8, &image1, depth) ? depth : 0;
    }

    // The origin is asked for under this document's id: the recorded position goes to the document
    // recorded as the source, and a different document gets 0, 0.
    void Origin(int& x, int& y) const { system.GetCopyOrigin(engine.GetDocumentId(), x, y); }

    std::unique_ptr<plat::ClipboardStore> previous;
    plat::MessageBoxImpl previousBox;
    int answer = plat::kMsgNo;
    std::vector<std::wstring> questions;
    CImage32 image32;
    CImage8 image8;
    CImage1 image1;
};

// A second document on the same settings: its own view, history and input.
struct OtherDocument {
    // The engine is built on the caller's system, so both documents share one copy record while
    // their ids differ. The system must outlive this object, which holds when it is declared after
    // the ClipFixture.
    explicit OtherDocument(CMangaSystem& system) : engine(nullptr, &system)
    {
        engine.Reset(300, 200);
        view.SetEngine(&engine);
        input.view = &view;
        input.control = &control;
        input.undo = &undo;
        int index = 0;
        CMangaLayer* layer = engine.GetLayers().Add(index);
        layer->SetEngine(&engine);
        layer->SetSize(300, 200);
        layer->SetType(CMangaLayer::k32bpp);
        layer->SetId(engine.GetNextId());
        engine.SetCurrentLayer(index);
    }
    CMangaEngine engine;
    CMangaView view;
    CMangaControl control;
    CMangaUndo undo;
    et::TestInput input;
};

// Only the bitmap is replaced; the copy source and origin kept in CMangaSystem are not touched. In
// a new fixture no document is recorded as the source, so such a picture lands at 0, 0.
void PutForeignPicture(const CImageTile32& picture)
{
    plat::Clipboard().Replace({{plat::ClipFormat::Dib, MakeDib32(picture)}});
}

} // namespace

TEST(CutSelection, AHalfSelectedPixelIsSplitBetweenClipboardAndLayerOnEveryDepth)
{
    struct Case {
        int kind;
        int depth;
        uint32_t value;
        uint32_t onClipboard;
        uint32_t left;
    };
    // 32 bits: alpha 200 under 128 gives 200 - 127 to the clipboard and keeps
    // 200 - 128; 8 bits the same with values; 1 bit: 128 counts as selected.
    const Case cases[] = {
        {CMangaLayer::k32bpp, 32, 0xC8102030u, 0x49102030u, 0x48102030u},
        {CMangaLayer::k8bpp, 8, 200, 73, 72},
        {CMangaLayer::k1bpp, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        ClipFixture f;
        CMangaLayer* layer = f.Layer(c.kind, L"a");
        // With the offset at 0, 0 the layer's coordinates equal the canvas's, so the same numbers
        // serve the layer, the selection and the expected origin.
        layer->SetOffset(0, 0);
        auto put = [&](int x, int y, uint32_t v) {
            if (c.kind == CMangaLayer::k32bpp)
                layer->GetTile32().SetPixel(x, y, v);
            else if (c.kind == CMangaLayer::k8bpp)
                layer->GetTile8().SetPixel(x, y, uint8_t(v));
            else
                layer->GetTile1().SetPixel(x, y, uint8_t(v));
        };
        auto get = [&](int x, int y) -> uint32_t {
            if (c.kind == CMangaLayer::k32bpp)
                return layer->GetTile32().GetPixel(x, y);
            if (c.kind == CMangaLayer::k8bpp)
                return layer->GetTile8().GetPixel(x, y);
            return layer->GetTile1().GetPixel(x, y);
        };
        put(120, 80, c.value);
        f.Selection().SetPixel(120, 80, 128);
        // This second pixel is empty in the layer and only stretches the selection to 2 x 2. The
        // corner at 120, 80 comes from the half-selected pixel alone, so the origin check below
        // also shows that a value of 128 counts towards the bounds.
        f.Selection().SetPixel(121, 81, 255);

        // A cut that changed the layer returns 0x121; the tests below get 0 when nothing was cut.
        EXPECT_EQ(CutSelection(&f.input), 0x121u) << c.depth;
        EXPECT_EQ(f.LastLabel(), "Cut");
        // The record's kind follows the layer's depth, while the label is the same for all three.
        EXPECT_EQ(f.LastKind(), c.depth == 32 ? 10 : c.depth == 8 ? 11 : 12);
        EXPECT_EQ(get(120, 80), c.left) << c.depth;
        ASSERT_EQ(f.Read(), c.depth);
        const uint32_t clipped = c.depth == 32  ? f.image32.GetPixel(0, 0)
                                 : c.depth == 8 ? f.image8.GetPixel(0, 0)
                                                : f.image1.GetPixel(0, 0);
        EXPECT_EQ(clipped, c.onClipboard) << c.depth;
        int x = 0, y = 0;
        f.Origin(x, y);
        EXPECT_EQ(x, 120);
        EXPECT_EQ(y, 80);
        // Undo has to bring back the stored pixel itself. It could not be rebuilt from the two
        // parts: 73 on the clipboard and 72 in the layer make 145, not 200.
        f.Undo();
        EXPECT_EQ(get(120, 80), c.value);
    }
}

// Without a selection a cut does nothing, unlike CopySelection and CopyMerged, which then take
// everything. The pixel in the layer is there so that a cut of the whole layer would show up on
// the clipboard and in the history.
TEST(CutSelection, AnEmptySelectionChangesNothingAndLeavesTheSourceRecordAlone)
{
    ClipFixture f;
    OtherDocument other(f.system);
    // The record is filled in for another document beforehand, so a cut that wrote its source or
    // origin too early would overwrite values that can be told apart from the defaults.
    f.system.SetCopySource(other.engine.GetDocumentId());
    f.system.SetCopyOrigin(7, 8);
    CMangaLayer* layer = f.Layer(CMangaLayer::k32bpp, L"a");
    layer->GetTile32().SetPixel(5, 5, 0xFFFFFFFFu);
    EXPECT_EQ(CutSelection(&f.input), 0u);
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_EQ(f.Read(), 0);
    EXPECT_EQ(f.system.GetCopySource(), other.engine.GetDocumentId());
    int x = 0, y = 0;
    // The origin must be asked for with the other document's id, since the fixture's own document
    // is not the source and would get 0 whatever the record holds.
    f.system.GetCopyOrigin(other.engine.GetDocumentId(), x, y);
    EXPECT_EQ(x, 7);
}

// The clipboard has to accept the pixels before the layer loses them. If the layer were cleared
// first, a refusal would destroy the selected pixels, and with no undo record nothing could bring
// them back.
TEST(CutSelection, PixelsTheClipboardRefusedStayInTheLayerUnrecorded)
{
    ClipFixture f(std::make_unique<RefusingClipboard>());
    CMangaLayer* layer = f.Layer(CMangaLayer::k32bpp, L"a");
    layer->GetTile32().SetPixel(5, 5, 0xFFFFFFFFu);
    f.Selection().FillRect(0, 0, 10, 10, 255);
    EXPECT_EQ(CutSelection(&f.input), 0u);
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_EQ(layer->GetTile32().GetPixel(5, 5), 0xFFFFFFFFu);
    // The source is still 0, so later pastes do not take this document for the origin of a picture
    // that never reached the clipboard.
    EXPECT_EQ(f.system.GetCopySource(), 0u);
}

TEST(PasteClipboard, ACutPictureComesBackInPlaceHereAndAtTheOriginElsewhere)
{
    ClipFixture f;
    CMangaLayer* layer = f.Layer(CMangaLayer::k32bpp, L"a");
    layer->GetTile32().FillRect(150, 60, 20, 10, 0xFF0000FFu);
    f.Selection().FillRect(150, 60, 20, 10, 255);
    ASSERT_EQ(CutSelection(&f.input), 0x121u);

    // The document is the recorded source, so the paste uses the origin the cut left, 150, 60. The
    // picture is 20 x 10, which puts its last pixel at 169, 69; checking both corners catches a
    // shift as well as a lost edge.
    EXPECT_EQ(PasteClipboard(&f.input, nullptr), 0x9A0u);
    EXPECT_EQ(f.LastLabel(), "Paste (32bpp)");
    EXPECT_EQ(f.LastKind(), 40);
    EXPECT_TRUE(f.questions.empty());
    const CMangaLayer* pasted = f.engine.GetCurrentLayer();
    ASSERT_NE(pasted, layer);
    EXPECT_EQ(pasted->GetTile32().GetPixel(150, 60), 0xFF0000FFu);
    EXPECT_EQ(pasted->GetTile32().GetPixel(169, 69), 0xFF0000FFu);

    OtherDocument other(f.system);
    // The clipboard is unchanged, but this document's id is not the recorded one, so the same
    // picture starts at 0, 0 and covers only columns 0 to 19 and rows 0 to 9. That leaves 150, 60
    // empty.
    EXPECT_EQ(PasteClipboard(&other.input, nullptr), 0x9A0u);
    const CMangaLayer* there = other.engine.GetCurrentLayer();
    EXPECT_EQ(there->GetTile32().GetPixel(0, 0), 0xFF0000FFu);
    EXPECT_EQ(there->GetTile32().GetPixel(150, 60), 0u);
}

// The copy record has to name its document by id. An optional builds its value in its own storage,
// so the second document takes the address of the first, and a comparison of addresses would
// wrongly paste at 100, 50.
TEST(PasteClipboard, ALaterDocumentAtTheSameAddressIsNotTheSource)
{
    ClipFixture f;
    std::optional<OtherDocument> doc;
    doc.emplace(f.system);
    const CMangaEngine* first = &doc->engine;
    doc->engine.GetCurrentLayer()->GetTile32().SetPixel(100, 50, 0xFFFFFFFFu);
    doc->engine.GetSelects().ActiveItem()->GetImage().FillRect(100, 50, 1, 1, 255);
    ASSERT_EQ(CutSelection(&doc->input), 0x121u);
    const uint64_t firstId = doc->engine.GetDocumentId();
    EXPECT_NE(firstId, 0u);
    EXPECT_EQ(f.system.GetCopySource(), firstId);
    doc.reset();
    doc.emplace(f.system);
    // This is the condition the test rests on: at a different address the rest would pass even if
    // documents were told apart by pointer.
    ASSERT_EQ(&doc->engine, first);
    EXPECT_NE(doc->engine.GetDocumentId(), firstId);
    // Starting from -1 shows that GetCopyOrigin writes 0, 0 for a document that is not the source,
    // and does not just leave the arguments as they were.
    int x = -1, y = -1;
    f.system.GetCopyOrigin(doc->engine.GetDocumentId(), x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    PasteClipboard(&doc->input, nullptr);
    EXPECT_EQ(doc->engine.GetCurrentLayer()->GetTile32().GetPixel(0, 0), 0xFFFFFFFFu);
}

TEST(PasteClipboard, AForeignPictureWithTransparencyAsksWhetherToKeepIt)
{
    CImageTile32 picture;
    picture.Resize(4, 2);
    picture.SetPixel(0, 0, 0x80FF0000u);
    picture.SetPixel(1, 0, 0xFF00FF00u);
    // Only kMsgYes keeps the alpha. A message box that failed counts as a no, and under each
    // answer the paste still goes ahead and returns 0x9A0.
    for (const int answer : {plat::kMsgNo, plat::kMsgYes, plat::kMsgFailed}) {
        ClipFixture f;
        f.Layer(CMangaLayer::k32bpp, L"a");
        f.answer = answer;
        PutForeignPicture(picture);
        EXPECT_EQ(PasteClipboard(&f.input, nullptr), 0x9A0u);
        ASSERT_EQ(f.questions.size(), 1u);
        EXPECT_EQ(f.questions[0], L"Keep the opacity?");
        const uint32_t kept = f.engine.GetCurrentLayer()->GetTile32().GetPixel(0, 0);
        // Without the opacity the colour stays and the alpha alone is raised: 0x80FF0000 becomes
        // 0xFFFF0000.
        EXPECT_EQ(kept, answer == plat::kMsgYes ? 0x80FF0000u : 0xFFFF0000u) << answer;
    }

    // An opaque picture has nothing to keep: no question.
    ClipFixture f;
    f.Layer(CMangaLayer::k32bpp, L"a");
    CImageTile32 opaque;
    opaque.Resize(2, 2);
    opaque.Fill(0xFF336699u);
    PutForeignPicture(opaque);
    EXPECT_EQ(PasteClipboard(&f.input, nullptr), 0x9A0u);
    EXPECT_TRUE(f.questions.empty());
}

TEST(PasteClipboard, OnAVectorLayerThePictureBecomesAnImageObjectNamedPaste)
{
    ClipFixture f;
    // The value is set so that the object's dpi can be checked: the image object takes the
    // document's resolution.
    f.engine.SetDpi(350);
    CMangaLayer* layer = f.Layer(CMangaLayer::kVector, L"v");
    CImageTile8 picture;
    picture.Resize(6, 3);
    picture.SetPixel(1, 1, 200);
    ASSERT_TRUE(CopyTile8ToClipboard(picture));
    EXPECT_EQ(PasteClipboard(&f.input, nullptr), 0x9A0u);
    // The picture goes into the current vector layer, so no layer is added. The record is
    // therefore of kind 81 and not 40, and undoing it removes the object while the layer stays.
    EXPECT_EQ(f.engine.GetLayers().Count(), 1);
    ASSERT_EQ(layer->GetVectors().Count(), 1);
    const CMangaVector* object = layer->GetVectors().Get(0);
    EXPECT_EQ(object->GetType(), TMangaVectorProp::kImage);
    EXPECT_EQ(object->GetProp().name, L"Paste");
    EXPECT_EQ(object->GetProp().dpi, 350);
    EXPECT_EQ(object->GetRect().width, 6);
    EXPECT_EQ(f.LastKind(), 81);
    EXPECT_EQ(f.LastLabel(), "Paste (8bpp)");
    f.Undo();
    EXPECT_EQ(layer->GetVectors().Count(), 0);
}

TEST(PasteClipboard, PicturesOfAnotherDepthDamagedOrTooLargeAreRefusedUnrecorded)
{
    ClipFixture f;
    f.Layer(CMangaLayer::k32bpp, L"a");
    CImageTile32 small;
    small.Resize(2, 2);
    small.Fill(0xFF000000u);
    std::vector<uint8_t> fourBit = MakeDib32(small);
    // Byte 14 of the bitmap header holds the low byte of the bit count. The pixels behind it
    // remain 32-bit data, so it is the header alone that makes the picture unacceptable.
    fourBit[14] = 4;  // bits per pixel
    std::vector<uint8_t> damaged = MakeDib32(small);
    // The header still promises 2 x 2 pixels of 4 bytes, 16 in all, but the last 5 are gone.
    damaged.resize(damaged.size() - 5);
    CImageTile32 wide;
    // One column over the limit is enough for a refusal, and a height of 1 keeps the test picture
    // small.
    wide.Resize(kMaxImageSize + 1, 1);
    wide.Fill(0xFF000000u);
    for (const std::vector<uint8_t>& dib : {fourBit, damaged, MakeDib32(wide)}) {
        plat::Clipboard().Replace({{plat::ClipFormat::Dib, dib}});
        EXPECT_EQ(PasteClipboard(&f.input, nullptr), 0u);
    }
    CImage32 picture(100, 10);
    // The picture is small, but its place makes the layer too wide: kMaxImageSize - 50 + 100 is 50
    // over the limit. The size to check is origin plus picture, not the picture alone. The two
    // checks below cover this call and the three refused bitmaps together.
    PasteImage32AsLayer(&f.input, picture, kMaxImageSize - 50, 0, "Paste (32bpp)");
    EXPECT_EQ(f.undo.GetCount(), 0);
    EXPECT_EQ(f.engine.GetLayers().Count(), 1);
}

TEST(PasteImageAsLayer, AWidePictureWidensItsLayerAndOneBitPicturesMakeOneBitLayers)
{
    ClipFixture f;
    f.Layer(CMangaLayer::k8bpp, L"a");
    CImage1 picture;
    ASSERT_TRUE(picture.Resize(400, 5));
    picture.Fill(0);
    picture.SetPixel(399, 4, 1);
    // Here 0 goes with a layer that was added, whereas PasteClipboard returns 0 when it pasted
    // nothing. The layer needs 10 + 400 columns on a canvas of 300, and pixel 399, 4 arrives at
    // 409, 24.
    EXPECT_EQ(PasteImage1AsLayer(&f.input, picture, 10, 20, "Add 1bpp Image"), 0u);
    const CMangaLayer* layer = f.engine.GetCurrentLayer();
    EXPECT_EQ(layer->Type(), CMangaLayer::k1bpp);
    EXPECT_EQ(layer->GetTile1().Width(), 410);
    EXPECT_EQ(layer->GetTile1().GetPixel(409, 24), 1);
    EXPECT_EQ(f.LastLabel(), "Add 1bpp Image");
}

// A picture read into tiles, with a flat tile, tiles of pixels and edges inside tiles, moves
// into its new layer at the clipboard's origin, whole tiles where the origin is on the tile
// grid and pixel by pixel elsewhere; nothing beyond the picture comes along and the picture is
// left empty.
template <class TTile>
void ExpectTiledPictureLands(int depth, typename TTile::Pixel flat, typename TTile::Pixel (*value)(int x, int y))
{
    // With tiles of 128 this gives two full tile columns and 44 columns more, and one full tile
    // row and 12 rows more, so the picture ends inside tiles on both sides.
    const int w = 300, h = 140;
    // The first two origins are multiples of 128, the others are not. At 128, 256 the picture lies
    // wholly below the canvas and the plane grows to 428 x 396; at 130, 41 only the width grows,
    // to 430, because 41 + 140 stays under 200.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{128, 256}, std::pair{130, 41}, std::pair{290, 195}}) {
        ClipFixture f;
        f.Layer(CMangaLayer::k32bpp, L"a");
        f.system.SetCopyOrigin(x, y);
        // The origin above takes effect only because this document is also named as the source.
        f.system.SetCopySource(f.engine.GetDocumentId());
        TTile picture;
        ASSERT_TRUE(picture.Resize(w, h));
        for (int py = 0; py < h; ++py)
            for (int px = 128; px < w; ++px)
                picture.SetPixel(px, py, value(px, py));
        // The pixel loops before and after leave out exactly this tile, so it stays a flat one.
        // Writing its pixels one by one could turn it into an ordinary tile and lose the case.
        picture.FillTile(0, 0, flat);
        for (int py = 128; py < h; ++py)
            for (int px = 0; px < 128; ++px)
                picture.SetPixel(px, py, value(px, py));
        // Takes coordinates within the picture. Everything outside it must read 0, which is how
        // stray pixels from the unused part of an edge tile would be found.
        auto expected = [&](int px, int py) -> typename TTile::Pixel {
            if (px < 0 || py < 0 || px >= w || py >= h)
                return 0;
            return px < 128 && py < 128 ? flat : value(px, py);
        };
        // The start value differs from the expected 0, so a tile type that matches none of the
        // branches fails the check.
        uint32_t r = 1;
        if constexpr (std::is_same_v<TTile, CImageTile32>) r = PasteImage32(&f.input, picture, "Add 32bpp Image");
        if constexpr (std::is_same_v<TTile, CImageTile8>) r = PasteImage8(&f.input, picture, "Add 8bpp Image");
        if constexpr (std::is_same_v<TTile, CImageTile1>) r = PasteImage1(&f.input, picture, "Add 1bpp Image");
        EXPECT_EQ(r, 0u);
        // The paste takes the tiles out of the picture, so the expected pixels are computed from
        // flat and value and not read back from it.
        EXPECT_EQ(picture.Width(), 0);
        const CMangaLayer* layer = f.engine.GetCurrentLayer();
        ASSERT_EQ(f.engine.GetLayers().Count(), 2);
        const TTile* plane = nullptr;
        if constexpr (std::is_same_v<TTile, CImageTile32>) plane = &layer->GetTile32();
        if constexpr (std::is_same_v<TTile, CImageTile8>) plane = &layer->GetTile8();
        if constexpr (std::is_same_v<TTile, CImageTile1>) plane = &layer->GetTile1();
        EXPECT_EQ(plane->Width(), std::max(300, x + w)) << x << "," << y;
        EXPECT_EQ(plane->Height(), std::max(200, y + h)) << x << "," << y;
        // The whole plane is compared, including the part beyond the picture. A failed ASSERT
        // leaves only this helper, so the remaining origins are skipped but the test goes on with
        // the next depth.
        for (int py = 0; py < plane->Height(); ++py)
            for (int px = 0; px < plane->Width(); ++px)
                ASSERT_EQ(plane->GetPixel(px, py), expected(px - x, py - y))
                    << depth << " bits at " << x << "," << y << ": " << px << "," << py;
        EXPECT_EQ(f.LastLabel(), depth == 32 ? "Add 32bpp Image" : depth == 8 ? "Add 8bpp Image" : "Add 1bpp Image");
        EXPECT_EQ(f.LastKind(), 40);
        f.Undo();
        EXPECT_EQ(f.engine.GetLayers().Count(), 1);
    }
}

TEST(PasteImage, ATiledPictureMovesInAtTheClipOriginWholeTilesOnTheGridPixelsElsewhere)
{
    // The largest value, 299 * 7 + 139 = 2232, stays far below the alpha byte, so each pixel is
    // opaque.
    ExpectTiledPictureLands<CImageTile32>(32, 0xFF112233u, [](int x, int y) { return 0xFF000000u | uint32_t(x * 7 + y); });
    // The values run from 1 to 250 and are never 0, so a lost pixel cannot pass for an empty one.
    ExpectTiledPictureLands<CImageTile8>(8, 200, [](int x, int y) { return uint8_t(1 + (x + 3 * y) % 250); });
    ExpectTiledPictureLands<CImageTile1>(1, 1, [](int x, int y) { return uint8_t((x + y) % 3 == 0); });
}

TEST(CopyMerged, TheSelectedAreaOfTheMergedPictureGoesOutTransparentWhereNothingIsDrawn)
{
    ClipFixture f;
    f.engine.SetDpi(72);
    CMangaLayer* below = f.Layer(CMangaLayer::k32bpp, L"a");
    below->GetTile32().FillRect(10, 10, 5, 5, 0xFFFF0000u);
    CMangaLayer* above = f.Layer(CMangaLayer::k32bpp, L"b");
    above->GetTile32().FillRect(12, 12, 1, 1, 0xFF0000FFu);
    f.Selection().FillRect(10, 10, 6, 6, 255);
    // The current layer holds only the blue pixel, so the red at 0, 0 shows that the other layer
    // is included. Picture pixel 2, 2 is canvas 12, 12, where the upper layer covers the lower; 5,
    // 5 is canvas 15, 15, where neither has drawn.
    CopyMerged(&f.input);
    ASSERT_EQ(f.Read(), 32);
    EXPECT_EQ(f.image32.Width(), 6);
    EXPECT_EQ(f.image32.GetPixel(0, 0), 0xFFFF0000u);
    EXPECT_EQ(f.image32.GetPixel(2, 2), 0xFF0000FFu);
    EXPECT_EQ(f.image32.GetPixel(5, 5) >> 24, 0u);
    int x = 0, y = 0;
    f.Origin(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(f.system.GetCopyResolution(), 72);
    EXPECT_EQ(f.undo.GetCount(), 0);

    // With no selection the whole canvas goes out, and the origin has to be written again: a
    // leftover 10, 10 would shift the next paste.
    f.Selection().Clear();
    CopyMerged(&f.input);
    ASSERT_EQ(f.Read(), 32);
    EXPECT_EQ(f.image32.Width(), 300);
    f.Origin(x, y);
    EXPECT_EQ(x, 0);
}
