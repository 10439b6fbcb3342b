// Documents written and read back: layers, folders, settings and pixels come back as they were;
// the CMYK export writes inverted ink planes the reader opens again.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "document/MangaEngine.h"
#include "document/MangaLayerOverlay.h"
#include "document/PSDOption.h"
#include "document/RasterFastThread.h"
#include "fileformats/psd/PsdFile.h"
#include "tests/document/IccTestProfiles.h"
#include "tests/fileformats/psd/PsdTestSupport.h"

namespace {

using psdtest::Bytes;
using reru::CMangaLayer;

// A page with a painted colour layer, an offset layer, a folder of two and an ink layer.
std::unique_ptr<reru::CMangaEngine> Page()
{
    auto engine = psdtest::NewEngine(300, 170);
    int index = 0;
    CMangaLayer* paint = engine->AddLayer32(index, false);
    paint->SetName(L"paint \u7d75");
    // About eight pixels in eleven are painted and the rest stay empty. Alpha follows x + y and
    // wraps at 256, so (255, 1) holds 0x00FF0140: a colour under zero alpha, which must come back
    // exactly because whole 32-bit values are compared.
    for (int y = 0; y < 170; ++y)
        for (int x = 0; x < 300; ++x)
            if ((x * 7 + y * 3) % 11 < 8)
                paint->GetTile32().SetPixel(x, y, uint32_t(((x + y) % 256) << 24) | uint32_t(x % 256) << 16 |
                                                       uint32_t(y % 256) << 8 | 0x40);
    CMangaLayer* moved = engine->AddLayer32(index, false);
    moved->SetName(L"moved");
    moved->GetTile32().FillRect(10, 20, 50, 30, 0xFF00FF00);
    // The rectangle covers tile x 10 to 59 and y 20 to 49, so this offset puts it at canvas x -118
    // to -69 and y 148 to 177: wholly left of the page and partly below its 170 rows. Pixels off
    // the page have to survive the file too.
    moved->SetOffset(-128, 128);
    moved->SetMode(7);
    moved->SetAlpha(200);
    CMangaLayer* inside = engine->AddLayer32(index, false);
    inside->SetName(L"inside");
    inside->GetTile32().FillRect(100, 100, 3, 3, 0x80123456);
    inside->SetClipping(true);
    CMangaLayer* hidden = engine->AddLayer32(index, false);
    hidden->SetName(L"hidden");
    hidden->SetVisible(false);
    hidden->SetProtectAlpha(true);
    hidden->GetTile32().SetPixel(299, 169, 0xFFFFFFFF);
    CMangaLayer* folder = engine->AddLayer32(index, false);
    folder->SetType(CMangaLayer::kFolder);
    folder->SetName(L"folder");
    folder->SetMode(0);
    folder->SetFolderOpen(false);
    inside->SetParentId(folder->GetId());
    hidden->SetParentId(folder->GetId());
    engine->SetDpi(350);
    // The first position is fractional. PSD files keep guides in steps of 1/32 pixel, so 12.5 is
    // stored exactly (400 steps) and can be compared for equality.
    engine->GetGuides() = {{0, 12.5}, {1, 100.0}};
    engine->SetCurrentLayer(1);
    return engine;
}

// Reads a layer by canvas position: canvas (-118, 148) on a layer offset by (-128, 128) is tile
// pixel (10, 20). Two layers whose tiles are cropped or offset differently still compare equal
// when they put the same pixels on the canvas.
uint32_t CanvasPixel(const CMangaLayer& layer, int x, int y)
{
    return layer.GetTile32().GetPixel(x - layer.OffsetX(), y - layer.OffsetY());
}

TEST(PsdRoundTrip, LayersFoldersAndSettingsComeBack)
{
    auto page = Page();
    for (bool compress : {true, false}) {
        psdtest::TempFolder dir;
        reru::TPSDSaveOption option;
        option.compress = compress;
        ASSERT_TRUE(reru::SavePsd(dir.W("page.psd"), page.get(), &option, nullptr, nullptr, nullptr));
        auto back = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
        ASSERT_TRUE(reru::LoadPsd(dir.W("page.psd"), back.get(), nullptr, nullptr));
        // Fatal, because the loop below takes its bound from the page and would index layers that
        // back does not have.
        ASSERT_EQ(back->GetLayers().Count(), page->GetLayers().Count());
        EXPECT_EQ(back->GetWidth(), 300);
        EXPECT_EQ(back->GetHeight(), 170);
        EXPECT_EQ(back->GetDpi(), 350);
        EXPECT_EQ(back->GetGuides(), page->GetGuides());
        EXPECT_EQ(back->GetLayers().ActiveIndex(), 1);
        for (int i = 0; i < page->GetLayers().Count(); ++i) {
            const CMangaLayer& a = *page->GetLayer(i);
            const CMangaLayer& b = *back->GetLayer(i);
            EXPECT_EQ(b.GetName(), a.GetName()) << i;
            EXPECT_EQ(b.Type(), a.Type()) << i;
            EXPECT_EQ(b.GetMode(), a.GetMode()) << i;
            EXPECT_EQ(b.GetAlpha(), a.GetAlpha()) << i;
            EXPECT_EQ(b.Visible(), a.Visible()) << i;
            EXPECT_EQ(b.IsClipping(), a.IsClipping()) << i;
            EXPECT_EQ(b.ProtectAlpha(), a.ProtectAlpha()) << i;
            EXPECT_EQ(b.IsFolderOpen(), a.IsFolderOpen()) << i;
            const int parent = page->GetParentIndex(i);
            EXPECT_EQ(back->GetParentIndex(i), parent) << i;
            if (a.IsFolder())
                continue;
            // Mismatches are counted and reported once per layer. The area is 450 by 190 pixels,
            // larger than the page on every side, so it takes in the whole rectangle of the moved
            // layer.
            int differ = 0;
            for (int y = -10; y < 180; y += 1)
                for (int x = -140; x < 310; x += 1)
                    differ += CanvasPixel(a, x, y) != CanvasPixel(b, x, y);
            EXPECT_EQ(differ, 0) << "layer " << i;
        }
    }
}

TEST(PsdRoundTrip, InkLayersComeBackAsTheirKindWhenReduced)
{
    auto engine = psdtest::NewEngine(40, 30);
    int index = 0;
    CMangaLayer* ink = engine->AddLayer8(index, false, 0);
    ink->GetTile8().FillRect(3, 4, 10, 5, 180);
    CMangaLayer* bits = engine->AddLayer1(index, false);
    bits->GetTile1().FillRect(20, 2, 4, 4, 1);
    psdtest::TempFolder dir;
    ASSERT_TRUE(reru::SavePsd(dir.W("ink.psd"), engine.get(), nullptr, nullptr, nullptr, nullptr));
    // With the variable set, the file just written is also copied into that folder under a fixed
    // name, replacing an earlier copy. The folder must exist: this form of copy_file throws on
    // failure and does not create directories.
    if (const char* dump = std::getenv("TV_WRITE_PSD_CORPUS"))
        std::filesystem::copy_file(dir.P("ink.psd"), std::filesystem::path(dump) / "ok-written.psd",
                                   std::filesystem::copy_options::overwrite_existing);
    reru::TPSDLoadOption option;
    // The records hold ordinary colour channels, so the 8-bit and 1-bit kinds expected below
    // depend on this option asking the loader to reduce them.
    option.reduceKinds = true;
    auto back = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    ASSERT_TRUE(reru::LoadPsd(dir.W("ink.psd"), back.get(), &option, nullptr));
    ASSERT_EQ(back->GetLayers().Count(), 2);
    EXPECT_TRUE(back->GetLayer(0)->Is8bpp());
    EXPECT_TRUE(back->GetLayer(1)->Is1bpp());
    // Pixels are read straight from the tile without the layer offset, so the loader must also put
    // them back at page coordinates. (3, 4) is the corner of the filled rectangle and (2, 4) lies
    // just outside.
    EXPECT_EQ(back->GetLayer(0)->GetTile8().GetPixel(3, 4), 180);
    EXPECT_EQ(back->GetLayer(0)->GetTile8().GetPixel(2, 4), 0);
    EXPECT_EQ(back->GetLayer(1)->GetTile1().GetPixel(23, 5), 1);
    EXPECT_EQ(back->GetLayer(1)->GetTile1().GetPixel(24, 5), 0);
}

// Colour management as the CMYK export needs it: sRGB working and display profiles, a CMYK
// profile, the CMYK view on.
void ManageColour(reru::CMangaEngine& engine)
{
    // The assertions in this helper return only from the helper. A caller goes on after a failure
    // here, with the test already marked as failed.
    reru::CMangaEngineCMS& cms = *engine.GetCMS();
    const Bytes srgb = dt::SrgbProfile();
    const Bytes cmyk = dt::CmykProfile();
    ASSERT_TRUE(cms.SetMonitorProfile(srgb.data(), srgb.size()));
    ASSERT_TRUE(cms.SetRgbProfile(srgb.data(), srgb.size()));
    ASSERT_TRUE(cms.SetCmykProfile(cmyk.data(), cmyk.size()));
    cms.SetEnabled(true);
    cms.SetCmykView(true);
    cms.RebuildTransforms();
    ASSERT_TRUE(cms.HasCmykTransforms());
}

TEST(PsdCmykExport, InvertedInkPlanesWithoutLayers)
{
    auto engine = psdtest::NewEngine(5, 3);
    ManageColour(*engine);
    int index = 0;
    engine->AddLayer32(index, false)->GetTile32().SetPixel(1, 2, 0xFFFF0000);
    engine->GetGuides() = {{1, 2.0}};
    psdtest::TempFolder dir;
    ASSERT_TRUE(reru::SavePsdCmyk(dir.W("cmyk.psd"), engine.get(), nullptr, nullptr, nullptr, nullptr));
    const Bytes file = psdtest::ReadAll(dir.P("cmyk.psd"));
    const psdtest::Parsed p = psdtest::Parse(file);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(p.channels, 4);
    EXPECT_EQ(p.mode, 4);
    EXPECT_EQ(p.depth, 8);
    EXPECT_EQ(p.sectionLength, 0u);
    EXPECT_EQ(p.compression, 0);
    ASSERT_EQ(p.resources.size(), 3u);
    EXPECT_EQ(p.resources[0].first, 1005);
    EXPECT_EQ(p.resources[1].first, 1032);
    EXPECT_EQ(p.resources[2].first, 1039);
    EXPECT_EQ(p.resources[2].second, engine->GetCMS()->GetCmykProfileData());
    EXPECT_EQ(p.Resource(1024), nullptr);
    // A 2-byte compression word and four raw planes of 5 x 3 = 15 bytes end the file, 62 bytes in
    // all. The exact size is checked first because the planes are then read through plain
    // pointers.
    ASSERT_EQ(file.size(), p.imageAt + 2 + 4 * 15);
    // Transparent areas are white: no ink. The red pixel is the colour engine's inks, inverted.
    uint8_t rgb[3] = {255, 0, 0};
    uint16_t ink[4] = {};
    ASSERT_TRUE(engine->GetCMS()->TransformToCmyk(rgb, ink, 1));
    for (int c = 0; c < 4; ++c) {
        const uint8_t* plane = file.data() + p.imageAt + 2 + 15 * c;
        EXPECT_EQ(plane[0], 255) << c;
        EXPECT_EQ(plane[4], 255) << c;
        // Row 2, column 1 is byte 11 of a plane. The transform gives 16-bit inks, so the high byte
        // is taken and inverted: full ink 0xFFFF becomes 0 in the file, no ink becomes 255.
        EXPECT_EQ(plane[2 * 5 + 1], 255 - (ink[c] >> 8)) << c;
    }
    EXPECT_LT(file[p.imageAt + 2 + 15 + 11], 128);  // red is magenta ink

    // The file opens through the flattened path.
    auto back = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    ASSERT_TRUE(reru::LoadPsd(dir.W("cmyk.psd"), back.get(), nullptr, nullptr));
    EXPECT_EQ(back->GetLayers().Count(), 1);
    const uint32_t red = back->GetLayer(0)->GetTile32().GetPixel(1, 2);
    EXPECT_GT((red >> 16) & 0xFF, 0xC0u);
    EXPECT_LT(red & 0xFF, 0x40u);
}

TEST(PsdCmykExport, RefusedWithoutConversionAndKeepsTheOldFile)
{
    auto engine = psdtest::NewEngine(5, 3);
    int index = 0;
    engine->AddLayer32(index, false);
    psdtest::TempFolder dir;
    psdtest::WriteAll(dir.P("old.psd"), {'o', 'l', 'd'});
    // No profiles have been set at this point, so there is nothing to convert with. The refusal
    // must leave the bytes of the existing target as they are.
    EXPECT_FALSE(reru::SavePsdCmyk(dir.W("old.psd"), engine.get(), nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(psdtest::ReadAll(dir.P("old.psd")), (Bytes{'o', 'l', 'd'}));
    ManageColour(*engine);
    // The transforms have been built by now, yet the export still has to refuse because the CMYK
    // view is off.
    engine->GetCMS()->SetCmykView(false);
    EXPECT_FALSE(reru::SavePsdCmyk(dir.W("old.psd"), engine.get(), nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(psdtest::ReadAll(dir.P("old.psd")), (Bytes{'o', 'l', 'd'}));
}

} // namespace

namespace {

TEST(PsdRoundTrip, OverlayItemsAreDrawnOverTheirLayer)
{
    auto engine = psdtest::NewEngine(120, 80);
    int index = 0;
    CMangaLayer* layer = engine->AddLayer32(index, false);
    layer->GetTile32().FillRect(0, 0, 120, 80, 0xFFFFFFFF);
    layer->GetOverlay().Resize(120, 80);
    reru::CMangaLayerOverlayProp frame;
    frame.x0 = 10;
    frame.y0 = 10;
    frame.x1 = 110;
    frame.y1 = 70;
    // Column 11, probed below, is in the left band whether the width of 4 is laid inward (10 to
    // 13) or centred on the edge (8 to 11), and (60, 40) is far from every side.
    frame.fw = 4;
    frame.colour = 0xFF0000FF;
    layer->GetOverlay().AddShape(frame, true, true);
    psdtest::TempFolder dir;
    reru::TPSDSaveOption option;
    ASSERT_TRUE(reru::SavePsd(dir.W("frame.psd"), engine.get(), &option, nullptr, nullptr, nullptr));
    auto back = std::make_unique<reru::CMangaEngine>(nullptr, nullptr);
    ASSERT_TRUE(reru::LoadPsd(dir.W("frame.psd"), back.get(), nullptr, nullptr));
    const CMangaLayer* read = back->GetLayers().Get(back->GetLayers().Count() - 1);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(CanvasPixel(*read, 11, 40), 0xFF0000FFu);  // in the band
    EXPECT_EQ(CanvasPixel(*read, 60, 40), 0xFFFFFFFFu);  // inside the frame: the layer's own
}

} // namespace
