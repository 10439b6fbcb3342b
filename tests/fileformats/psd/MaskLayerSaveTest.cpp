// Mask layers in a layered file: each clip group's mask layers are written as the layer mask of
// the group's base (mask data and channel -2), their own records left out, and the file opens
// with a mask layer that makes the page what it was. Other programs composite the layers alike.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "document/PSDOption.h"
#include "document/RasterFastThread.h"
#include "fileformats/psd/PsdFile.h"
#include "fileformats/psd/PsdLayerMasks.h"
#include "tests/fileformats/psd/PsdTestSupport.h"

namespace {

using psdtest::Bytes;
using psdtest::Shown;
using reru::CMangaLayer;
using reru::CMangaEngine;

constexpr int kW = 6;
constexpr int kH = 4;

CMangaLayer* Add32(CMangaEngine& e, uint32_t fill)
{
    int index = 0;
    CMangaLayer* layer = e.AddLayer32(index, false);
    layer->GetTile32().Fill(fill);
    return layer;
}

// maskType 1 mask, 2 stencil.
CMangaLayer* AddMask(CMangaEngine& e, int maskType, int x, int y, int w, int h, uint8_t value)
{
    int index = 0;
    CMangaLayer* layer = e.AddLayer8(index, false, maskType);
    layer->GetTile8().FillRect(x, y, w, h, value);
    return layer;
}

// A 32-bit layer, then a folder of blend mode `mode` (0 passes through) holding a layer under an
// 8-bit mask layer; the first layer stays outside the folder, unmasked.
void MaskedLayerInFolder(CMangaEngine& e, int mode)
{
    Add32(e, 0)->GetTile32().FillRect(0, 0, kW, 2, 0xFF0000FF);
    int index = 0;
    CMangaLayer* inside = Add32(e, 0);
    inside->GetTile32().FillRect(1, 1, 4, 3, 0xFFFF0000);
    AddMask(e, 1, 0, 0, 3, kH, 200);
    CMangaLayer* folder = e.AddLayer32(index, false);
    folder->SetType(CMangaLayer::kFolder);
    folder->SetMode(mode);
    inside->SetParentId(folder->GetId());
    e.GetLayer(2)->SetParentId(folder->GetId());
}

std::unique_ptr<CMangaEngine> Reopen(const std::wstring& path)
{
    auto engine = std::make_unique<CMangaEngine>(nullptr, nullptr);
    EXPECT_TRUE(reru::LoadPsd(path, engine.get(), nullptr, nullptr));
    return engine;
}

// Pixels that differ, the colour of transparent pixels not compared.
int Differences(const reru::CImageTile32& a, const reru::CImageTile32& b, int tolerance = 0)
{
    int differ = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const uint32_t p = a.GetPixel(x, y), q = b.GetPixel(x, y);
            if ((p >> 24) == 0 && (q >> 24) == 0)
                continue;
            for (int shift = 0; shift < 32; shift += 8)
                if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > tolerance) {
                    ++differ;
                    break;
                }
        }
    return differ;
}

psdtest::Parsed SaveAndParse(CMangaEngine& engine, psdtest::TempFolder& dir)
{
    EXPECT_TRUE(reru::SavePsd(dir.W("out.psd"), &engine, nullptr, nullptr, nullptr, nullptr));
    psdtest::Parsed parsed = psdtest::Parse(psdtest::ReadAll(dir.P("out.psd")));
    EXPECT_TRUE(parsed.ok);
    return parsed;
}

// A mask plane of w x h samples of `fill`, with the rectangles (x, y, width, height) set to value.
struct Patch {
    int x, y, w, h;
    uint8_t value;
};
Bytes Plane(int w, int h, uint8_t fill, std::initializer_list<Patch> patches = {})
{
    Bytes plane(size_t(w * h), fill);
    for (const Patch& p : patches)
        for (int y = p.y; y < p.y + p.h; ++y)
            for (int x = p.x; x < p.x + p.w; ++x)
                plane[size_t(y * w + x)] = p.value;
    return plane;
}

// The mask record as written: the layer gains channel -2 after its four, 20 bytes of mask data
// (the rectangle of the layer's pixels and of the samples that differ from the value outside,
// that value, flags, two zeros), and the mask layer has no record of its own.
TEST(PsdMaskLayerSave, TheMaskRecordOfAMaskedLayer)
{
    struct Case {
        const char* what;
        std::function<void(CMangaEngine&)> page;
        Bytes maskData;
        Bytes plane;  // the mask's samples, rows of the rectangle
        uint32_t maskLength;
        int layerWidth = kW;  // the masked layer's pixels, from the origin
    };
    // The masked layers below cover the canvas, so the mask's rectangle does too: 6 x 4.
    const Bytes whole = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 6};
    const auto data = [](const Bytes& rect, uint8_t outside, uint8_t flags) {
        Bytes d = rect;
        d.insert(d.end(), {outside, flags, 0, 0});
        return d;
    };
    const Case cases[] = {
        {"mask at 128 over an opaque layer: its complement",
         [](CMangaEngine& e) {
             Add32(e, 0xFFFF0000);
             AddMask(e, 1, 1, 1, 3, 2, 128);
         },
         data(whole, 255, 0), Plane(kW, kH, 255, {{1, 1, 3, 2, 127}}),
         // Four row counts; rows: a run of six; a literal of two, runs of two and two (twice); a run.
         2 + 8 + 2 + 7 + 7 + 2},
        {"hidden mask: switched off",
         [](CMangaEngine& e) {
             Add32(e, 0xFFFF0000);
             AddMask(e, 1, 1, 1, 3, 2, 128)->SetVisible(false);
         },
         data(whole, 255, 2), Plane(kW, kH, 255, {{1, 1, 3, 2, 127}}), 28},
        {"stencil: the painted part shows, nothing beyond",
         [](CMangaEngine& e) {
             Add32(e, 0xFFFF0000);
             AddMask(e, 2, 2, 0, 2, 1, 200);
         },
         data(whole, 0, 0), Plane(kW, kH, 0, {{2, 0, 2, 1, 200}}), 22},
        {"mask at half opacity: half its cover",
         [](CMangaEngine& e) {
             Add32(e, 0xFFFF0000);
             AddMask(e, 1, 0, 3, 1, 1, 255)->SetAlpha(128);
         },
         data(whole, 255, 0), Plane(kW, kH, 255, {{0, 3, 1, 1, 127}}), 21},
        {"two masks add their cover",
         [](CMangaEngine& e) {
             Add32(e, 0xFFFF0000);
             AddMask(e, 1, 0, 0, 2, 1, 100);
             AddMask(e, 1, 1, 0, 2, 1, 50);
         },
         data(whole, 255, 0), Plane(kW, kH, 255, {{0, 0, 1, 1, 155}, {1, 0, 1, 1, 105}, {2, 0, 1, 1, 205}}), 23},
        {"half-transparent layer: the share of its alpha that remains",
         [](CMangaEngine& e) {
             Add32(e, 0x80FF0000);
             AddMask(e, 1, 0, 0, 1, 1, 64);
         },
         // The page shows 128 - 64 = 64 of 128.
         data(whole, 255, 0), Plane(kW, kH, 255, {{0, 0, 1, 1, 128}}), 21},
        {"a mask reaching past its layer: both in the rectangle",
         [](CMangaEngine& e) {
             Add32(e, 0)->GetTile32().FillRect(0, 0, 3, kH, 0xFFFF0000);
             AddMask(e, 1, 2, 0, 3, 2, 128);
         },
         // Beyond the layer, what the mask leaves of full cover.
         data({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 5}, 255, 0), Plane(5, kH, 255, {{2, 0, 3, 2, 127}}), 22,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto engine = psdtest::NewEngine(kW, kH);
        c.page(*engine);
        psdtest::TempFolder dir;
        const psdtest::Parsed p = SaveAndParse(*engine, dir);
        ASSERT_EQ(p.records.size(), 1u);
        const psdtest::ParsedRecord& r = p.records[0];
        ASSERT_EQ(r.channels.size(), 5u);
        EXPECT_EQ(r.channels[3].first, -1);
        EXPECT_EQ(r.channels[4].first, -2);
        EXPECT_EQ(r.channels[4].second, c.maskLength);
        EXPECT_EQ(r.maskData, c.maskData);
        EXPECT_EQ(r.flags, 0x08);
        const auto rect = psdtest::MaskRectangle(r);
        EXPECT_EQ(psdtest::ChannelPlane(r, 4, rect[3] - rect[1], rect[2] - rect[0]), c.plane);
        // The layer's own channels are its pixels as they are.
        EXPECT_EQ(r.right - r.left, c.layerWidth);
        EXPECT_EQ(psdtest::ChannelPlane(r, 0), Bytes(size_t(c.layerWidth * kH), 0xFF));
    }
}

// Pages of mask layers that a layer mask holds, and where the reopened file has its mask layer.
struct MaskedPage {
    const char* what;
    std::function<void(CMangaEngine&)> page;
    int maskIndex;  // where the reopened mask layer lies
    bool maskShown;
    int layers;  // in the reopened document
};

std::vector<MaskedPage> MaskedPages()
{
    return {
        {"red under mid grey", [](CMangaEngine& e) { Add32(e, 0xFFFF0000); AddMask(e, 1, 0, 0, kW, kH, 128); }, 1,
         true, 2},
        {"soft layer, partial mask",
         [](CMangaEngine& e) {
             CMangaLayer* soft = Add32(e, 0);
             for (int y = 0; y < kH; ++y)
                 for (int x = 0; x < kW; ++x)
                     soft->GetTile32().SetPixel(x, y, uint32_t(40 * x + 10 * y + 5) << 24 | 0x2040C0u);
             AddMask(e, 1, 1, 0, 4, 3, 90);
         },
         1, true, 2},
        {"layer at opacity 150",
         [](CMangaEngine& e) {
             Add32(e, 0xC000FF00)->SetAlpha(150);
             AddMask(e, 1, 0, 1, 5, 2, 77);
         },
         1, true, 2},
        {"mask and stencil",
         [](CMangaEngine& e) {
             Add32(e, 0xFF0000FF);
             AddMask(e, 1, 0, 0, 3, 4, 60);
             AddMask(e, 2, 1, 0, 5, 3, 230)->SetAlpha(200);
         },
         1, true, 2},
        {"clipped layer above the masked one",
         [](CMangaEngine& e) {
             Add32(e, 0xFFFF0000)->GetTile32().FillRect(0, 0, 2, kH, 0);
             AddMask(e, 1, 2, 0, 2, kH, 170);
             Add32(e, 0xFF00FF00)->SetClipping(true);
         },
         1, true, 3},
        {"screened mask: its dots",
         [](CMangaEngine& e) {
             Add32(e, 0xFFFF0000);
             CMangaLayer* mask = AddMask(e, 1, 0, 0, kW, kH, 100);
             mask->SetHalftone(1, 150, true);
             mask->UpdateHalftone();
         },
         1, true, 2},
        {"hidden mask", [](CMangaEngine& e) { Add32(e, 0xFFFF0000); AddMask(e, 1, 0, 0, 3, 3, 255)->SetVisible(false); },
         1, false, 2},
        {"1-bit mask",
         [](CMangaEngine& e) {
             Add32(e, 0xFFFF0000);
             int index = 0;
             CMangaLayer* mask = e.AddLayer1(index, false);
             mask->GetTile1().FillRect(1, 1, 3, 2, 1);
             mask->SetMasking(true);
             mask->SetMaskingType(0);
         },
         1, true, 2},
        {"colour pixels as a mask: their alpha",
         [](CMangaEngine& e) {
             Add32(e, 0xFF00FF00);
             CMangaLayer* mask = Add32(e, 0);
             mask->GetTile32().FillRect(0, 0, 4, 2, 0x600000FF);
             mask->GetTile32().FillRect(3, 2, 3, 2, 0xFFFFFFFF);
             mask->SetMasking(true);
         },
         1, true, 2},
        {"mask over a clip group of three layers",
         [](CMangaEngine& e) {
             CMangaLayer* base = Add32(e, 0);
             base->GetTile32().FillRect(0, 0, 5, 4, 0xFFFF0000);
             Add32(e, 0)->GetTile32().FillRect(2, 0, 4, 2, 0xFF00FF00);
             e.GetLayer(1)->SetClipping(true);
             Add32(e, 0)->GetTile32().FillRect(0, 2, 3, 2, 0xA00000FF);
             e.GetLayer(2)->SetClipping(true);
             AddMask(e, 1, 1, 1, 4, 3, 150);
         },
         // The mask opens right above the base, under the clipped layers it lowered with it.
         1, true, 4},
        {"mask of a layer in a folder, beside a layer it does not mask",
         [](CMangaEngine& e) { MaskedLayerInFolder(e, 1); },
         2, true, 4},
        {"mask of a layer in a pass-through folder",
         [](CMangaEngine& e) { MaskedLayerInFolder(e, 0); },
         2, true, 4},
        {"masked folder",
         [](CMangaEngine& e) {
             Add32(e, 0xFF808080);
             int index = 0;
             CMangaLayer* a = Add32(e, 0);
             a->GetTile32().FillRect(0, 0, 4, 2, 0xFF0000FF);
             CMangaLayer* b = Add32(e, 0);
             b->GetTile32().FillRect(2, 1, 4, 3, 0x80FFFF00);
             CMangaLayer* folder = e.AddLayer32(index, false);
             folder->SetType(CMangaLayer::kFolder);
             folder->SetMode(1);
             a->SetParentId(folder->GetId());
             b->SetParentId(folder->GetId());
             AddMask(e, 1, 1, 0, 4, kH, 140);
         },
         4, true, 5},
        {"soft layer under a mask and a stencil",
         [](CMangaEngine& e) {
             Add32(e, 0xFFFF0000)->GetTile32().FillRect(0, 3, kW, 1, 0x80FF0000);
             AddMask(e, 1, 1, 0, 4, kH, 128);
             AddMask(e, 2, 0, 0, 5, kH, 255);
         },
         1, true, 2},
    };
}

// Written and read back, the page is what it was, pixel for pixel, and the mask is a mask layer
// again (one per group, in the base's folder, hidden when it was switched off).
TEST(PsdMaskLayerSave, ReopenedFilesShowThePage)
{
    for (const MaskedPage& c : MaskedPages()) {
        SCOPED_TRACE(c.what);
        auto engine = psdtest::NewEngine(kW, kH);
        c.page(*engine);
        psdtest::TempFolder dir;
        ASSERT_TRUE(reru::SavePsd(dir.W("out.psd"), engine.get(), nullptr, nullptr, nullptr, nullptr));
        auto again = Reopen(dir.W("out.psd"));
        ASSERT_EQ(again->GetLayers().Count(), c.layers);
        const CMangaLayer* mask = again->GetLayer(c.maskIndex);
        ASSERT_NE(mask, nullptr);
        EXPECT_TRUE(mask->IsMasking());
        EXPECT_EQ(mask->Visible(), c.maskShown);
        const int base = again->FindClipBufferOwner(c.maskIndex);
        EXPECT_EQ(base, c.maskIndex - 1);
        EXPECT_EQ(Differences(*Shown(*engine), *Shown(*again)), 0);
        if (!c.maskShown) {
            // Switched on, it masks as it did before the save.
            engine->GetLayer(1)->SetVisible(true);
            again->GetLayer(c.maskIndex)->SetVisible(true);
            EXPECT_EQ(Differences(*Shown(*engine), *Shown(*again)), 0);
        }
    }
}

// Mask layers that a layer mask cannot hold are named before saving, and are written as hidden
// plain layers: one without a base, one over a pass-through folder (which it leaves as it is),
// hidden masks beside shown ones, a folder as a mask; a group's second mask layer joins the first.
TEST(PsdMaskLayerSave, ArrangementsALayerMaskCannotHoldAreNamed)
{
    using R = reru::TPsdUnkeptMask;
    auto engine = psdtest::NewEngine(kW, kH);
    AddMask(*engine, 1, 0, 0, 2, 2, 255);                          // 0: nothing below it
    Add32(*engine, 0xFFFF0000);                                    // 1
    AddMask(*engine, 1, 0, 0, 2, 2, 255);                          // 2: shown
    AddMask(*engine, 1, 0, 0, 2, 2, 255)->SetVisible(false);       // 3: hidden beside it
    AddMask(*engine, 2, 0, 0, 2, 2, 255);                          // 4: joins 2
    Add32(*engine, 0xFF00FF00);                                    // 5
    int index = 0;
    CMangaLayer* through = engine->AddLayer32(index, false);       // 6: pass-through folder
    through->SetType(CMangaLayer::kFolder);
    through->SetMode(0);
    engine->GetLayer(5)->SetParentId(through->GetId());
    AddMask(*engine, 1, 0, 0, 2, 2, 255);                          // 7: over it
    CMangaLayer* folderMask = engine->AddLayer32(index, false);    // 8: a folder as a mask
    folderMask->SetType(CMangaLayer::kFolder);
    folderMask->SetMode(1);
    folderMask->SetMasking(true);
    const auto unkept = reru::PsdUnkeptMasks(*engine);
    std::vector<std::pair<int, R::Reason>> got;
    for (const R& u : unkept)
        got.emplace_back(u.index, u.reason);
    EXPECT_EQ(got, (std::vector<std::pair<int, R::Reason>>{{0, R::kNoBase},
                                                           {3, R::kHiddenBesideShown},
                                                           {4, R::kJoined},
                                                           {7, R::kThroughBase},
                                                           {8, R::kFolderMask}}));
    // The page is kept all the same, and the layers the file cannot hold as masks are hidden
    // plain layers in it.
    psdtest::TempFolder dir;
    ASSERT_TRUE(reru::SavePsd(dir.W("out.psd"), engine.get(), nullptr, nullptr, nullptr, nullptr));
    auto again = Reopen(dir.W("out.psd"));
    EXPECT_EQ(Differences(*Shown(*engine), *Shown(*again)), 0);
    const psdtest::Parsed p = psdtest::Parse(psdtest::ReadAll(dir.P("out.psd")));
    // Records bottom first: 0, 1 (masked), 3, divider, 5, 6, 7, 8's divider and 8.
    ASSERT_EQ(p.records.size(), 9u);
    EXPECT_EQ(p.records[0].flags & 0x02, 0x02);
    EXPECT_EQ(p.records[1].channels.size(), 5u);
    EXPECT_EQ(p.records[2].flags & 0x02, 0x02);
    EXPECT_EQ(p.records[6].flags & 0x02, 0x02);
}

// psd-tools composites the file from its layers (not its merged picture), the layer mask
// multiplying the masked layer's alpha: it shows the page, whatever the arrangement of masks.
TEST(PsdMaskLayerSave, PsdToolsCompositesThePageFromTheLayers)
{
    const std::string python = psdtest::PsdToolsPython();
    if (python.empty())
        GTEST_SKIP() << "psd-tools is not installed";
    const std::string script = "import sys\n"
                               "from psd_tools import PSDImage\n"
                               "psd = PSDImage.open(sys.argv[1])\n"
                               "im = psd.composite(force=True).convert('RGBA')\n"
                               "print(im.width, im.height)\n"
                               "for p in im.getdata():\n"
                               "    print(*p)\n";
    for (const MaskedPage& c : MaskedPages()) {
        SCOPED_TRACE(c.what);
        auto engine = psdtest::NewEngine(kW, kH);
        c.page(*engine);
        psdtest::TempFolder dir;
        ASSERT_TRUE(reru::SavePsd(dir.W("out.psd"), engine.get(), nullptr, nullptr, nullptr, nullptr));
        std::istringstream out(
            psdtest::Output(python + " -c \"" + script + "\" '" + dir.P("out.psd").string() + "' 2>&1"));
        int width = 0, height = 0;
        out >> width >> height;
        ASSERT_EQ(width, kW) << out.str();
        ASSERT_EQ(height, kH);
        const auto page = Shown(*engine);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                int r = 0, g = 0, b = 0, a = 0;
                ASSERT_TRUE(out >> r >> g >> b >> a);
                const uint32_t ours = page->GetPixel(x, y);
                // psd-tools blends in floating point: a level apart at most.
                EXPECT_NEAR(a, int(ours >> 24), 1) << x << "," << y;
                if (a > 0 && (ours >> 24) > 0) {
                    EXPECT_NEAR(r, int((ours >> 16) & 0xFF), 1) << x << "," << y;
                    EXPECT_NEAR(g, int((ours >> 8) & 0xFF), 1) << x << "," << y;
                    EXPECT_NEAR(b, int(ours & 0xFF), 1) << x << "," << y;
                }
            }
    }
}

// ImageMagick takes the layers with their layer masks applied; flattened, they show the page.
// (It knows neither clipping nor groups, drawing every layer alone: pages of those are left out.)
TEST(PsdMaskLayerSave, ImageMagickFlattensTheLayersToThePage)
{
    if (std::system("/usr/bin/convert -version >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "ImageMagick is not installed";
    int compared = 0;
    for (const MaskedPage& c : MaskedPages()) {
        SCOPED_TRACE(c.what);
        auto engine = psdtest::NewEngine(kW, kH);
        c.page(*engine);
        bool plain = true;
        for (int i = 0; i < engine->GetLayers().Count(); ++i)
            plain = plain && !engine->GetLayer(i)->IsClipping() && !engine->GetLayer(i)->IsFolder();
        if (!plain)
            continue;
        ++compared;
        psdtest::TempFolder dir;
        ASSERT_TRUE(reru::SavePsd(dir.W("out.psd"), engine.get(), nullptr, nullptr, nullptr, nullptr));
        // The file's first frame is the merged picture, the others are the layers: they go onto a
        // transparent canvas of the page's size.
        const std::string rgba = psdtest::Output("/usr/bin/convert -size " + std::to_string(kW) + "x" +
                                                 std::to_string(kH) + " xc:none '" + dir.P("out.psd").string() +
                                                 "' -delete 1 -background none -flatten -depth 8 rgba:- 2>/dev/null");
        ASSERT_EQ(rgba.size(), size_t(kW * kH * 4));
        const auto page = Shown(*engine);
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const auto* q = reinterpret_cast<const uint8_t*>(rgba.data()) + (y * kW + x) * 4;
                const uint32_t ours = page->GetPixel(x, y);
                EXPECT_NEAR(q[3], int(ours >> 24), 1) << x << "," << y;
                if (q[3] > 0 && (ours >> 24) > 0) {
                    EXPECT_NEAR(q[0], int((ours >> 16) & 0xFF), 1) << x << "," << y;
                    EXPECT_NEAR(q[1], int((ours >> 8) & 0xFF), 1) << x << "," << y;
                    EXPECT_NEAR(q[2], int(ours & 0xFF), 1) << x << "," << y;
                }
            }
    }
    EXPECT_EQ(compared, 9);
}

} // namespace
