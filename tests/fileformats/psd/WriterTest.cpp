// The layered and single-image writer: which files it chooses, the record order of folders, the
// bytes of records and channels, and that the document is the same afterwards.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "document/MangaEngine.h"
#include "document/PSDOption.h"
#include "fileformats/psd/PsdFile.h"
#include "fileformats/psd/PsdWriter.h"
#include "tests/fileformats/psd/PsdTestSupport.h"

namespace {

using psdtest::Bytes;
using reru::CMangaLayer;

// Layers bottom first: kind and the index of the folder holding it (-1 at top level).
struct LayerSpec {
    int kind;
    int parent;
};

std::unique_ptr<reru::CMangaEngine> Document(const std::vector<LayerSpec>& specs, int w = 8, int h = 4)
{
    auto engine = psdtest::NewEngine(w, h);
    // Layers are made first and linked in a second pass, because a parent index points to a folder
    // that does not exist yet when its children are added. Each one starts as a 32-bit layer and
    // then takes its kind through SetType.
    for (const LayerSpec& s : specs) {
        int index = 0;
        engine->AddLayer32(index, false)->SetType(s.kind);
    }
    for (size_t i = 0; i < specs.size(); ++i)
        if (specs[i].parent >= 0)
            engine->GetLayer(int(i))->SetParentId(engine->GetLayer(specs[i].parent)->GetId());
    return engine;
}

constexpr int F = CMangaLayer::kFolder;
constexpr int L = CMangaLayer::k32bpp;

// An expected order lists layer indices bottom first, with -1 for the divider a folder needs below
// its contents; an empty folder gets one too. In the nested case folder 3 holds layer 0 and folder
// 2, and folder 2 holds layer 1: outer divider, 0, inner divider, 1, then the folders 2 and 3
// themselves. With no layer between the starts of two folders, two dividers follow each other.
TEST(PsdWriter, RecordOrderPutsDividersBelowGroupContents)
{
    struct Case {
        const char* what;
        std::vector<LayerSpec> layers;
        std::vector<int> order;
    };
    const Case cases[] = {
        {"plain layers", {{L, -1}, {L, -1}}, {0, 1}},
        {"folder of two", {{L, 2}, {L, 2}, {F, -1}}, {-1, 0, 1, 2}},
        {"empty folder", {{F, -1}}, {-1, 0}},
        {"empty folder over a layer", {{L, -1}, {F, -1}}, {0, -1, 1}},
        {"layer over a folder", {{L, 1}, {F, -1}, {L, -1}}, {-1, 0, 1, 2}},
        {"layer under a folder", {{L, -1}, {L, 2}, {F, -1}}, {0, -1, 1, 2}},
        {"nested", {{L, 3}, {L, 2}, {F, 3}, {F, -1}}, {-1, 0, -1, 1, 2, 3}},
        {"nested at the bottom", {{L, 1}, {F, 2}, {F, -1}}, {-1, -1, 0, 1, 2}},
        {"empty nested folder under a layer", {{L, -1}, {F, 2}, {F, -1}}, {0, -1, -1, 1, 2}},
    };
    for (const Case& c : cases) {
        auto engine = Document(c.layers);
        EXPECT_EQ(reru::PsdRecordOrder(*engine), c.order) << c.what;
    }
}

struct Saved {
    Bytes bytes;
    psdtest::Parsed parsed;
};

// Writes the document, reads the file into memory while the temporary folder is in scope, and
// parses it. GoogleTest's ASSERT macros cannot be used in a function that returns a value, so a
// failed save is only recorded and the caller still gets a result.
Saved Save(reru::CMangaEngine& engine, const reru::TPSDSaveOption* option = nullptr)
{
    psdtest::TempFolder dir;
    Saved s;
    EXPECT_TRUE(reru::SavePsd(dir.W("out.psd"), &engine, option, nullptr, nullptr, nullptr));
    s.bytes = psdtest::ReadAll(dir.P("out.psd"));
    s.parsed = psdtest::Parse(s.bytes);
    EXPECT_TRUE(s.parsed.ok);
    return s;
}

TEST(PsdWriter, FolderRecordsCarryTheirSectionTypes)
{
    auto engine = Document({{L, 2}, {L, 2}, {F, -1}});
    Saved open = Save(*engine);
    ASSERT_EQ(open.parsed.records.size(), 4u);
    // The record order is divider, two layers, folder. Section 3 marks the divider, -1 a record
    // without a section block, 1 an open folder, and 2 the same folder once closed.
    EXPECT_EQ(open.parsed.records[0].section, 3);
    EXPECT_EQ(open.parsed.records[1].section, -1);
    EXPECT_EQ(open.parsed.records[2].section, -1);
    EXPECT_EQ(open.parsed.records[3].section, 1);
    engine->GetLayer(2)->SetFolderOpen(false);
    EXPECT_EQ(Save(*engine).parsed.records[3].section, 2);
}

// The record that closes a group is named "</Layer group>", as other writers name it, in both the
// Pascal name (padded to 16 bytes) and the Unicode block; the rest of it stays as it was.
TEST(PsdWriter, DividersAreNamedAsOtherWritersNameThem)
{
    // The record order is -1, 0, -1, 1, 2, 3, so the dividers are records 0 and 2.
    auto engine = Document({{L, 3}, {L, 2}, {F, 3}, {F, -1}});
    Saved s = Save(*engine);
    ASSERT_EQ(s.parsed.records.size(), 6u);
    for (size_t i : {size_t(0), size_t(2)}) {
        const auto& divider = s.parsed.records[i];
        EXPECT_EQ(divider.section, 3);
        EXPECT_EQ(divider.nameBlock, (Bytes{14, '<', '/', 'L', 'a', 'y', 'e', 'r', ' ', 'g', 'r', 'o', 'u', 'p', '>', 0}));
        EXPECT_EQ(divider.unicode, u"</Layer group>");
        // 84 bytes: 8 for the mask and blending range lengths, 16 for the padded name, 16 for the
        // section block (12 of header, 4 of type), then the Unicode name with 2 bytes for each of
        // 14 characters and 16 of header and count.
        EXPECT_EQ(divider.extra, 8u + 16u + 16u + 2u * 14u + 16u);
        EXPECT_EQ(divider.key, "norm");
        EXPECT_EQ(divider.flags, 0x08);
        EXPECT_EQ(std::make_tuple(divider.top, divider.left, divider.bottom, divider.right), std::make_tuple(0, 0, 1, 1));
    }
    // The name does not reach the folders read back: dividers make no layer.
    auto back = psdtest::NewEngine(1, 1);
    psdtest::TempFolder dir;
    psdtest::WriteAll(dir.P("back.psd"), s.bytes);
    ASSERT_TRUE(reru::LoadPsd(dir.W("back.psd"), back.get(), nullptr, nullptr));
    ASSERT_EQ(back->GetLayers().Count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(back->GetLayer(i)->GetName(), L"</Layer group>");
}

// A folder's section block is the 12-byte form (type, "8BIM", its blend key), since other readers
// take a group's mode from there alone; a divider's block keeps the 4-byte form. The record's
// extra length counts the block.
TEST(PsdWriter, FolderSectionBlocksCarryTheBlendKey)
{
    struct Case {
        int mode;
        bool open;
        const char* key;
    };
    const Case cases[] = {{2, true, "mul "}, {0, false, "pass"}, {4, true, "norm"}, {14, false, "sLit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto engine = Document({{L, 1}, {F, -1}});
        CMangaLayer* folder = engine->GetLayer(1);
        folder->SetName(L"f");
        folder->SetMode(c.mode);
        folder->SetFolderOpen(c.open);
        Saved s = Save(*engine);
        ASSERT_EQ(s.parsed.records.size(), 3u);
        const auto& divider = s.parsed.records[0];
        EXPECT_EQ(divider.sectionBlock, (Bytes{0, 0, 0, 3}));
        EXPECT_EQ(divider.extra, 8u + 16u + 44u + 16u);
        const auto& record = s.parsed.records[2];
        // The type is a 4-byte big-endian number, 1 for open and 2 for closed. Exactly four key
        // characters follow the signature, without the string's closing zero; the space in "mul "
        // is part of the key.
        Bytes block{0, 0, 0, uint8_t(c.open ? 1 : 2), '8', 'B', 'I', 'M'};
        block.insert(block.end(), c.key, c.key + 4);
        EXPECT_EQ(record.sectionBlock, block);
        EXPECT_EQ(record.key, c.key);
        // 54 bytes: 8 of length fields, 4 for the name (length, f, two zeros), 18 for the
        // one-character Unicode block (16 + 2) and 24 for the section block (12 of header + 12).
        EXPECT_EQ(record.extra, 8u + 4u + 18u + 24u);
        EXPECT_EQ(s.parsed.records[1].sectionBlock, Bytes{});
    }
}

TEST(PsdWriter, OpaqueColourLayerBecomesASingleImage)
{
    auto engine = Document({{L, -1}}, 3, 2);
    CMangaLayer* layer = engine->GetLayer(0);
    layer->GetTile32().Fill(0xFF102030);
    layer->GetTile32().SetPixel(2, 1, 0xFFA0B0C0);
    // Two of the four combinations are run: four compressed channels, and three raw ones.
    // ImagePlanes gives the same plain bytes for both, so the expectations are shared.
    for (bool noAlpha : {false, true}) {
        reru::TPSDSaveOption option;
        option.noAlpha = noAlpha;
        option.compress = !noAlpha;
        Saved s = Save(*engine, &option);
        EXPECT_EQ(s.parsed.mode, 3);
        EXPECT_EQ(s.parsed.depth, 8);
        EXPECT_EQ(s.parsed.channels, noAlpha ? 3 : 4);
        EXPECT_EQ(s.parsed.sectionLength, 0u);
        EXPECT_EQ(s.parsed.compression, noAlpha ? 0 : 1);
        const auto planes = psdtest::ImagePlanes(s.bytes, s.parsed.imageAt, s.parsed.channels, 3, 2);
        EXPECT_EQ(planes[0], (Bytes{0x10, 0x10, 0x10, 0x10, 0x10, 0xA0}));
        EXPECT_EQ(planes[1], (Bytes{0x20, 0x20, 0x20, 0x20, 0x20, 0xB0}));
        EXPECT_EQ(planes[2], (Bytes{0x30, 0x30, 0x30, 0x30, 0x30, 0xC0}));
        if (!noAlpha) {
            EXPECT_EQ(planes[3], Bytes(6, 0xFF));
        }
    }
}

// Black ink on an opaque white page is what a grey or bitmap file shows.
TEST(PsdWriter, InkLayersBecomeGreyAndBitmapImages)
{
    auto grey = Document({{CMangaLayer::k8bpp, -1}}, 3, 1);
    grey->SetCheckerBG(false);
    grey->GetLayer(0)->GetTile8().SetPixel(0, 0, 0);
    grey->GetLayer(0)->GetTile8().SetPixel(1, 0, 200);
    grey->GetLayer(0)->GetTile8().SetPixel(2, 0, 255);
    Saved g = Save(*grey);
    EXPECT_EQ(g.parsed.mode, 1);
    EXPECT_EQ(g.parsed.channels, 1);
    // Ink is stored as darkness and the file as brightness: 255 - 0 = 255, 255 - 200 = 55, 255 -
    // 255 = 0.
    EXPECT_EQ(psdtest::ImagePlanes(g.bytes, g.parsed.imageAt, 1, 3, 1)[0], (Bytes{255, 55, 0}));

    auto bits = Document({{CMangaLayer::k1bpp, -1}}, 10, 2);
    bits->SetCheckerBG(false);
    for (int x : {0, 3, 9})
        bits->GetLayer(0)->GetTile1().SetPixel(x, 1, 1);
    Saved b = Save(*bits);
    EXPECT_EQ(b.parsed.mode, 0);
    EXPECT_EQ(b.parsed.depth, 1);
    EXPECT_EQ(b.parsed.channels, 1);
    // Ten pixels take two bytes a row, so ImagePlanes is given a width of 2 bytes, not 10 pixels.
    // Row 0 is empty. In row 1, x 0 and 3 set 1001 0000 (0x90) and x 9 sets the second bit of the
    // next byte (0x40), a set bit being ink.
    EXPECT_EQ(psdtest::ImagePlanes(b.bytes, b.parsed.imageAt, 1, 2, 2)[0], (Bytes{0x00, 0x00, 0x90, 0x40}));
}

TEST(PsdWriter, AnythingElseIsLayered)
{
    struct Case {
        const char* what;
        void (*change)(reru::CMangaEngine&);
    };
    const Case cases[] = {
        {"transparent pixel", [](reru::CMangaEngine& e) { e.GetLayer(0)->GetTile32().SetPixel(1, 1, 0x80FFFFFF); }},
        {"offset", [](reru::CMangaEngine& e) { e.GetLayer(0)->SetOffset(1, 0); }},
        {"two layers", [](reru::CMangaEngine& e) { int i = 0; e.AddLayer32(i, false)->GetTile32().Fill(0xFF000000); }},
        {"vector layer", [](reru::CMangaEngine& e) { e.GetLayer(0)->SetType(CMangaLayer::kVector); }},
        {"opaque background", [](reru::CMangaEngine& e) { e.SetCheckerBG(false); }},
    };
    for (const Case& c : cases) {
        auto engine = Document({{L, -1}}, 4, 4);
        engine->GetLayer(0)->GetTile32().Fill(0xFF000000);
        // Every case starts from an opaque colour layer that fits a single image and makes one
        // change. Checking before the change proves that the change alone tips the answer.
        ASSERT_FALSE(reru::PsdNeedsLayers(*engine));
        c.change(*engine);
        EXPECT_TRUE(reru::PsdNeedsLayers(*engine)) << c.what;
    }
}

// A grey or bitmap file shows black ink on opaque white; any other ink, page or way of showing the
// layer makes a layered file, whose record keeps the layer's colour and transparency.
TEST(PsdWriter, GreyAndBitmapFilesOnlyWhereTheyLoseNothing)
{
    struct Case {
        const char* what;
        int kind;
        void (*change)(reru::CMangaEngine&, reru::TPSDSaveOption&);
        bool layered;
    };
    const auto none = [](reru::CMangaEngine&, reru::TPSDSaveOption&) {};
    // Forcing happens before the ink is judged: dark blue counts as black and fits a grey file,
    // while light ink becomes white and does not. The colour-layer cases turn the checker
    // background back on, because an opaque page alone already asks for layers.
    const Case cases[] = {
        {"8-bit black ink on white", CMangaLayer::k8bpp, none, false},
        {"1-bit black ink on white", CMangaLayer::k1bpp, none, false},
        {"8-bit blue ink", CMangaLayer::k8bpp, [](reru::CMangaEngine& e, reru::TPSDSaveOption&) {
             e.GetLayer(0)->SetColor(0xFF0000FF); }, true},
        {"1-bit red ink", CMangaLayer::k1bpp, [](reru::CMangaEngine& e, reru::TPSDSaveOption&) {
             e.GetLayer(0)->SetColor(0xFFFF0000); }, true},
        {"dark blue forced to black", CMangaLayer::k8bpp, [](reru::CMangaEngine& e, reru::TPSDSaveOption& o) {
             e.GetLayer(0)->SetColor(0xFF000040);
             o.forceBlackWhite = true; }, false},
        {"light ink forced to white", CMangaLayer::k8bpp, [](reru::CMangaEngine& e, reru::TPSDSaveOption& o) {
             e.GetLayer(0)->SetColor(0xFFE0E0E0);
             o.forceBlackWhite = true; }, true},
        {"transparent page", CMangaLayer::k8bpp, [](reru::CMangaEngine& e, reru::TPSDSaveOption&) {
             e.SetCheckerBG(true); }, true},
        {"yellow paper", CMangaLayer::k1bpp, [](reru::CMangaEngine& e, reru::TPSDSaveOption&) {
             e.BgColor() = 0xFFFFFF00; }, true},
        {"screened ink", CMangaLayer::k8bpp, [](reru::CMangaEngine& e, reru::TPSDSaveOption&) {
             e.GetLayer(0)->GetProp().halftoneType = 1; }, true},
        {"screened ink written from its values", CMangaLayer::k8bpp, [](reru::CMangaEngine& e, reru::TPSDSaveOption& o) {
             e.GetLayer(0)->GetProp().halftoneType = 1;
             o.ignoreHalftone = true; }, false},
        {"hidden ink", CMangaLayer::k8bpp, [](reru::CMangaEngine& e, reru::TPSDSaveOption&) {
             e.GetLayer(0)->SetVisible(false); }, true},
        {"ink at half opacity", CMangaLayer::k1bpp, [](reru::CMangaEngine& e, reru::TPSDSaveOption&) {
             e.GetLayer(0)->SetAlpha(128); }, true},
        {"ink in multiply mode", CMangaLayer::k8bpp, [](reru::CMangaEngine& e, reru::TPSDSaveOption&) {
             e.GetLayer(0)->SetMode(2); }, true},
        {"a lone mask layer", CMangaLayer::k8bpp, [](reru::CMangaEngine& e, reru::TPSDSaveOption&) {
             e.GetLayer(0)->SetMasking(true); }, true},
        {"a hidden colour layer", CMangaLayer::k32bpp, [](reru::CMangaEngine& e, reru::TPSDSaveOption&) {
             e.SetCheckerBG(true);
             e.GetLayer(0)->SetVisible(false); }, true},
        {"a colour layer at opacity 200", CMangaLayer::k32bpp, [](reru::CMangaEngine& e, reru::TPSDSaveOption&) {
             e.SetCheckerBG(true);
             e.GetLayer(0)->SetAlpha(200); }, true},
        {"an opaque colour layer on transparency", CMangaLayer::k32bpp, [](reru::CMangaEngine& e, reru::TPSDSaveOption&) {
             e.SetCheckerBG(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto engine = Document({{c.kind, -1}}, 8, 2);
        engine->SetCheckerBG(false);
        CMangaLayer& layer = *engine->GetLayer(0);
        if (c.kind == CMangaLayer::k8bpp)
            layer.GetTile8().FillRect(1, 0, 3, 2, 200);
        else if (c.kind == CMangaLayer::k1bpp)
            layer.GetTile1().FillRect(1, 0, 3, 2, 1);
        else
            layer.GetTile32().Fill(0xFF336699);
        reru::TPSDSaveOption option;
        c.change(*engine, option);
        EXPECT_EQ(reru::PsdNeedsLayers(*engine, &option), c.layered);
        // The same option goes to the question and to the save, so the written file must agree
        // with PsdNeedsLayers: records exist exactly when it asked for layers.
        Saved s = Save(*engine, &option);
        EXPECT_EQ(s.parsed.records.empty(), !c.layered);
        // Of the ink cases only the transparent page gets here. Its record is cropped to the
        // filled 3 x 2 rectangle, which leaves six transparency bytes of 200.
        if (c.layered && c.kind != CMangaLayer::k32bpp && engine->IsTransBG()) {
            // The ink's own record: its colour on every pixel, its values as transparency.
            ASSERT_FALSE(s.parsed.records.empty());
            const auto& r = s.parsed.records.back();
            EXPECT_EQ(psdtest::ChannelPlane(r, 3), (Bytes{200, 200, 200, 200, 200, 200}));
        }
    }
}

// The page of a new document with a blue stroke on an 8-bit layer: the file keeps the blue and the
// transparency, and opens showing what the page showed.
TEST(PsdWriter, ABlueInkLayerOnTransparencyOpensAsItWasShown)
{
    for (int kind : {int(CMangaLayer::k8bpp), int(CMangaLayer::k1bpp)}) {
        SCOPED_TRACE(kind);
        auto engine = Document({{kind, -1}}, 8, 4);
        CMangaLayer& ink = *engine->GetLayer(0);
        ink.SetColor(0xFF0000FF);
        // The stroke steps down one row every two pixels. For the 8-bit kind its values run from
        // 64 to 64 + 24 * 7 = 232, so they stay within a byte and each pixel has a different
        // opacity.
        for (int x = 0; x < 8; ++x) {
            if (kind == CMangaLayer::k8bpp)
                ink.GetTile8().SetPixel(x, x / 2, uint8_t(64 + 24 * x));
            else
                ink.GetTile1().SetPixel(x, x / 2, 1);
        }
        psdtest::TempFolder dir;
        ASSERT_TRUE(reru::SavePsd(dir.W("out.psd"), engine.get(), nullptr, nullptr, nullptr, nullptr));
        auto again = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
        ASSERT_TRUE(reru::LoadPsd(dir.W("out.psd"), again.get(), nullptr, nullptr));
        // What is compared is the picture shown, not the layers: the ink may come back as another
        // kind of layer as long as it looks the same.
        const auto before = psdtest::Shown(*engine);
        const auto after = psdtest::Shown(*again);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(after->GetPixel(x, y), before->GetPixel(x, y)) << x << "," << y;
        // (7, 3) is the end of the stroke, checked for pure blue with its opacity masked off; (0,
        // 3) lies off the stroke and must be wholly empty.
        EXPECT_EQ(after->GetPixel(7, 3) & 0xFFFFFF, 0x0000FFu);
        EXPECT_EQ(after->GetPixel(0, 3), 0u);
    }
}

TEST(PsdWriter, OpaqueBackgroundAddsABottomRecordAndLeavesTheDocument)
{
    auto engine = Document({{L, -1}, {L, -1}, {L, -1}});
    engine->SetCheckerBG(false);
    engine->BgColor() = 0xFF336699;
    engine->SetCurrentLayer(1);
    const int id = engine->GetLayer(1)->GetId();
    Saved s = Save(*engine);
    ASSERT_EQ(s.parsed.records.size(), 4u);
    const auto& bg = s.parsed.records[0];
    EXPECT_EQ(bg.nameBlock, (Bytes{2, 'B', 'G', 0}));
    EXPECT_EQ(bg.right - bg.left, 8);
    EXPECT_EQ(bg.bottom - bg.top, 4);
    EXPECT_EQ(psdtest::ChannelPlane(bg, 0), Bytes(32, 0x33));
    EXPECT_EQ(psdtest::ChannelPlane(bg, 2), Bytes(32, 0x99));
    EXPECT_EQ(psdtest::ChannelPlane(bg, 3), Bytes(32, 0xFF));
    const Bytes* target = s.parsed.Resource(1024);
    ASSERT_NE(target, nullptr);
    // The active layer is index 1 in the document, but the background record below it moves it to
    // 2. The number is 2 bytes, high byte first.
    EXPECT_EQ(*target, (Bytes{0, 2}));
    // The BG record must exist only in the file: the count, the active index and the id at index 1
    // are as before the save.
    EXPECT_EQ(engine->GetLayers().Count(), 3);
    EXPECT_EQ(engine->GetLayers().ActiveIndex(), 1);
    EXPECT_EQ(engine->GetLayer(1)->GetId(), id);
    // The merged picture is opaque in the background colour, and the count says no more.
    const auto planes = psdtest::ImagePlanes(s.bytes, s.parsed.imageAt, 4, 8, 4);
    EXPECT_EQ(planes[0], Bytes(32, 0x33));
    EXPECT_EQ(planes[3], Bytes(32, 0xFF));
    // Positive, since the merged picture has no transparency to announce; a single layer on a
    // transparent page gives -1 instead.
    EXPECT_EQ(s.parsed.layerCount, 4);
}

// Readers that show the merged picture take it as lying on white, with its transparency in the
// fourth channel (which a negative layer count announces); the layers keep their plain colours.
TEST(PsdWriter, TheMergedPictureIsMattedOnWhiteBesideStraightLayers)
{
    auto engine = Document({{L, -1}}, 4, 1);
    // Opaque, half, quarter and fully transparent. The last one still holds a colour, and the
    // record has to span all four columns and keep its 0x12 in the red plane, so the bounds cannot
    // be taken from alpha alone.
    const uint32_t pixels[4] = {0xFF102030, 0x80FF0000, 0x40000000, 0x00123456};
    for (int x = 0; x < 4; ++x)
        engine->GetLayer(0)->GetTile32().SetPixel(x, 0, pixels[x]);
    Saved s = Save(*engine);
    EXPECT_EQ(s.parsed.layerCount, -1);
    ASSERT_EQ(s.parsed.records.size(), 1u);
    const auto& layer = s.parsed.records[0];
    ASSERT_EQ(layer.right - layer.left, 4);
    EXPECT_EQ(psdtest::ChannelPlane(layer, 0), (Bytes{0x10, 0xFF, 0x00, 0x12}));
    EXPECT_EQ(psdtest::ChannelPlane(layer, 3), (Bytes{0xFF, 0x80, 0x40, 0x00}));
    // Half red over white: red stays full, green and blue keep the white's half (127); a quarter
    // of black leaves three quarters of white (191); nothing is white.
    const auto merged = psdtest::ImagePlanes(s.bytes, s.parsed.imageAt, 4, 4, 1);
    EXPECT_EQ(merged[0], (Bytes{0x10, 255, 191, 255}));
    EXPECT_EQ(merged[1], (Bytes{0x20, 127, 191, 255}));
    EXPECT_EQ(merged[2], (Bytes{0x30, 127, 191, 255}));
    EXPECT_EQ(merged[3], (Bytes{0xFF, 0x80, 0x40, 0x00}));
}

TEST(PsdWriter, RecordFieldsAndNames)
{
    auto engine = Document({{L, -1}, {L, -1}});
    CMangaLayer* a = engine->GetLayer(0);
    a->SetName(L"c");
    a->SetMode(2);
    a->SetAlpha(128);
    a->SetProtectAlpha(true);
    // A single pixel at (2, 1), so the record's rectangle is top 1, left 2, bottom 2, right 3,
    // with bottom and right exclusive.
    a->GetTile32().SetPixel(2, 1, 0xFF0000FF);
    CMangaLayer* b = engine->GetLayer(1);
    // 301 characters: too long for the Pascal name, whose length byte stops at 255, while the
    // Unicode block has to keep them all, the last one included.
    b->SetName(std::wstring(300, L'x') + L"\u3042");
    b->SetVisible(false);
    b->SetClipping(true);
    b->SetMode(4);
    Saved s = Save(*engine);
    ASSERT_EQ(s.parsed.records.size(), 2u);
    const auto& ra = s.parsed.records[0];
    EXPECT_EQ(ra.nameBlock, (Bytes{1, 'c', 0, 0}));
    EXPECT_EQ(ra.unicode, u"c");
    EXPECT_EQ(ra.key, "mul ");
    EXPECT_EQ(ra.opacity, 128);
    EXPECT_EQ(ra.clipping, 0);
    // 0x08 is present on both records. Protected alpha adds 0x01 here, and the hidden layer below
    // adds 0x02 to give 0x0A.
    EXPECT_EQ(ra.flags, 0x09);
    EXPECT_EQ(ra.extra, 8u + 4u + 18u);
    EXPECT_EQ((std::vector<int32_t>{ra.top, ra.left, ra.bottom, ra.right}), (std::vector<int32_t>{1, 2, 2, 3}));
    ASSERT_EQ(ra.channels.size(), 4u);
    const int16_t ids[] = {0, 1, 2, -1};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(ra.channels[k].first, ids[k]);
        // The declared length counts the 2-byte compression word ahead of the data. Readers step
        // from channel to channel by it, so being off by 2 would shift everything after.
        EXPECT_EQ(ra.channels[k].second, ra.data[k].size() + 2);
    }
    EXPECT_EQ(psdtest::ChannelPlane(ra, 2), Bytes{0xFF});

    const auto& rb = s.parsed.records[1];
    ASSERT_EQ(rb.nameBlock.size(), 256u);
    EXPECT_EQ(rb.nameBlock[0], 255);
    EXPECT_EQ(rb.unicode.size(), 301u);
    EXPECT_EQ(rb.unicode.back(), u'\u3042');
    EXPECT_EQ(rb.key, "norm");
    EXPECT_EQ(rb.clipping, 1);
    EXPECT_EQ(rb.flags, 0x0A);
    // An empty layer is one transparent pixel at its offset.
    EXPECT_EQ((std::vector<int32_t>{rb.top, rb.left, rb.bottom, rb.right}), (std::vector<int32_t>{0, 0, 1, 1}));
    EXPECT_EQ(psdtest::ChannelPlane(rb, 3), Bytes{0});
}

TEST(PsdWriter, InkLayerChannelsCarryTheLayerColour)
{
    auto engine = Document({{CMangaLayer::k8bpp, -1}, {CMangaLayer::k1bpp, -1}}, 260, 2);
    CMangaLayer* ink = engine->GetLayer(0);
    ink->SetColor(0xFF808080);
    ink->GetTile8().FillRect(0, 0, 250, 1, 90);
    CMangaLayer* bits = engine->GetLayer(1);
    bits->SetColor(0xFF7F7F7F);
    bits->GetTile1().SetPixel(5, 1, 1);
    Saved plain = Save(*engine);
    const auto& r8 = plain.parsed.records[0];
    // The record is cropped to the 250 filled pixels of the 260 wide page. In the bytes below,
    // 0x0006 is the packed length of the row, and each run header is 257 less the run length: 257
    // - 120 = 137 (0x89), 257 - 10 = 247 (0xF7).
    ASSERT_EQ(r8.right - r8.left, 250);
    // Red: one row of PackBits runs of 120, 120 and 10.
    EXPECT_EQ(r8.data[0], (Bytes{0x00, 0x06, 0x89, 0x80, 0x89, 0x80, 0xF7, 0x80}));
    // The colour is flat over the record and the ink value 90 goes into the transparency channel.
    // A set 1-bit pixel counts as 0xFF there.
    EXPECT_EQ(psdtest::ChannelPlane(r8, 3), Bytes(250, 90));
    const auto& r1 = plain.parsed.records[1];
    EXPECT_EQ(psdtest::ChannelPlane(r1, 1), Bytes{0x7F});
    EXPECT_EQ(psdtest::ChannelPlane(r1, 3), Bytes{0xFF});

    reru::TPSDSaveOption option;
    // The two greys lie on either side of the threshold: when forced, 0x80 becomes white and 0x7F
    // becomes black.
    option.forceBlackWhite = true;
    Saved forced = Save(*engine, &option);
    EXPECT_EQ(psdtest::ChannelPlane(forced.parsed.records[0], 0), Bytes(250, 0xFF));
    EXPECT_EQ(psdtest::ChannelPlane(forced.parsed.records[1], 0), Bytes{0x00});
}

TEST(PsdWriter, RawChannelsWhenNotCompressed)
{
    auto engine = Document({{L, -1}, {L, -1}}, 4, 2);
    engine->GetLayer(0)->GetTile32().FillRect(0, 0, 2, 2, 0x80112233);
    reru::TPSDSaveOption option;
    option.compress = false;
    Saved s = Save(*engine, &option);
    const auto& r = s.parsed.records[0];
    EXPECT_EQ(r.compression, (std::vector<uint16_t>{0, 0, 0, 0}));
    EXPECT_EQ(r.data[0], Bytes(4, 0x11));
    EXPECT_EQ(r.data[3], Bytes(4, 0x80));
    EXPECT_EQ(s.parsed.compression, 0);
}

TEST(PsdWriter, SixtyFourBitLayerIsWrittenAsEightBitChannels)
{
    auto engine = Document({{L, -1}, {CMangaLayer::k64bpp, -1}}, 4, 2);
    CMangaLayer* deep = engine->GetLayer(1);
    // Document only changes the type of a layer made as 32-bit, so the 64-bit tile is given its
    // size here before a pixel is set.
    deep->GetTile64().Resize(4, 2);
    // Sixteen bits each for alpha, red, green and blue. The file gets the high byte, so 0x1234 is
    // written as 0x12, 0x5678 as 0x56 and 0x9ABC as 0x9A.
    deep->GetTile64().SetPixel(1, 0, 0xFFFF'1234'5678'9ABCull);
    Saved s = Save(*engine);
    const auto& r = s.parsed.records[1];
    EXPECT_EQ((std::vector<int32_t>{r.top, r.left, r.bottom, r.right}), (std::vector<int32_t>{0, 1, 1, 2}));
    EXPECT_EQ(psdtest::ChannelPlane(r, 0), Bytes{0x12});
    EXPECT_EQ(psdtest::ChannelPlane(r, 1), Bytes{0x56});
    EXPECT_EQ(psdtest::ChannelPlane(r, 2), Bytes{0x9A});
    EXPECT_EQ(psdtest::ChannelPlane(r, 3), Bytes{0xFF});
}

TEST(PsdWriter, FailureKeepsTheOldFile)
{
    psdtest::TempFolder dir;
    psdtest::WriteAll(dir.P("old.psd"), {'o', 'l', 'd'});
    auto empty = psdtest::NewEngine(4, 4);
    // A document without layers cannot be saved, and that refusal must leave the file already
    // there untouched.
    EXPECT_FALSE(reru::SavePsd(dir.W("old.psd"), empty.get(), nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(psdtest::ReadAll(dir.P("old.psd")), (Bytes{'o', 'l', 'd'}));
    auto engine = Document({{L, -1}});
    EXPECT_FALSE(reru::SavePsd(dir.W("missing/new.psd"), engine.get(), nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(std::filesystem::exists(dir.P("missing")));
    // Only old.psd may be in the folder at the end; a temporary file left behind there by either
    // failed save would raise the count.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

} // namespace
