#include "document/MangaEngineRaster.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CompositorSupport.h"
#include "IccTestProfiles.h"
#include "document/MangaVector.h"
#include "document/RasterFastThread.h"
#include "foundation/MultiThread.h"
#include "image/SpanKernels8.h"

using namespace reru;
using dt::TLayerSpec;

namespace {

void Scatter32(CImageTile32& t, uint32_t seed, int step = 5)
{
    std::mt19937 rng(seed);
    for (int y = 0; y < t.Height(); ++y)
        for (int x = int(rng() % 9); x < t.Width(); x += 1 + int(rng() % step)) {
            const uint32_t a = rng() % 3 == 0 ? 255 : rng() & 0xFF;
            t.SetPixel(x, y, (a << 24) | (rng() & 0xFFFFFF));
        }
}

void Scatter8(CImageTile8& t, uint32_t seed)
{
    std::mt19937 rng(seed);
    for (int y = 0; y < t.Height(); ++y)
        for (int x = int(rng() % 9); x < t.Width(); x += 1 + int(rng() % 4))
            t.SetPixel(x, y, uint8_t(rng()));
}

// A stack that uses every route and buffer: blend modes, a coloured 8-bit
// layer with and without a halftone screen, 1-bit layers, an isolated folder
// inside a pass-through one, a clipping group with a mask and a stencil, a
// clipped folder, a screened layer in a masked folder, offsets, an engine
// overlay picture.
void BuildMixedStack(CMangaEngine& e, int width, int height)
{
    e.Reset(width, height);
    uint32_t seed = 1;
    const auto colour = [&](const TLayerSpec& spec) {
        CMangaLayer* layer = dt::AddSpec(e, spec);
        Scatter32(layer->GetTile32(), seed++);
        return layer;
    };
    colour({.id = 1});
    colour({.id = 2, .mode = 2, .alpha = 230})->SetOffset(37, -20);
    CMangaLayer* grey = dt::AddSpec(e, {.id = 3, .kind = CMangaLayer::k8bpp, .mode = 7, .colour = 0xFF3060C0});
    Scatter8(grey->GetTile8(), seed++);
    CMangaLayer* screened = dt::AddSpec(e, {.id = 4, .kind = CMangaLayer::k8bpp, .alpha = 200, .colour = 0xFF102030});
    Scatter8(screened->GetTile8(), seed++);
    screened->SetHalftone(1, 60, true);
    screened->UpdateHalftone();
    CMangaLayer* bits = dt::AddSpec(e, {.id = 5, .kind = CMangaLayer::k1bpp, .mode = 3, .colour = 0xFFFF8000});
    bits->GetTile1().FillTile(0, 1, 1);
    bits->GetTile1().SetPixel(3, 3, 1);
    // Folder 20 (pass-through, 200) holds folder 21 (overlay, 180) with
    // two members, one of them clipped.
    colour({.id = 6, .parent = 21, .mode = 5});
    colour({.id = 7, .parent = 21, .alpha = 150, .clipping = true});
    dt::AddSpec(e, {.id = 21, .parent = 20, .kind = CMangaLayer::kFolder, .mode = 6, .alpha = 180});
    colour({.id = 8, .parent = 20, .mode = 14});
    dt::AddSpec(e, {.id = 20, .kind = CMangaLayer::kFolder, .mode = 0, .alpha = 200});
    // A clipping group: base, clipped layer, clipped folder, mask, stencil.
    colour({.id = 9, .mode = 8, .alpha = 240});
    colour({.id = 10, .mode = 16, .clipping = true});
    colour({.id = 11, .parent = 22});
    dt::AddSpec(e, {.id = 22, .kind = CMangaLayer::kFolder, .mode = 1, .clipping = true});
    CMangaLayer* mask = dt::AddSpec(e, {.id = 12, .kind = CMangaLayer::k8bpp, .masking = true});
    Scatter8(mask->GetTile8(), seed++);
    CMangaLayer* stencil = dt::AddSpec(e, {.id = 13, .kind = CMangaLayer::k8bpp, .alpha = 128, .masking = true});
    stencil->SetMaskingType(1);
    stencil->GetTile8().FillTile(1, 0, 255);
    colour({.id = 14, .mode = 19, .alpha = 100});
    // A folder of its own holding a screened layer, under a mask: drawn from
    // the values, the group goes in passes.
    CMangaLayer* tone = dt::AddSpec(e, {.id = 15, .parent = 23, .kind = CMangaLayer::k8bpp, .colour = 0xFF406020});
    Scatter8(tone->GetTile8(), seed++);
    tone->SetHalftone(1, 60, true);
    tone->UpdateHalftone();
    dt::AddSpec(e, {.id = 23, .kind = CMangaLayer::kFolder, .mode = 1, .alpha = 220});
    CMangaLayer* folderMask = dt::AddSpec(e, {.id = 16, .kind = CMangaLayer::k8bpp, .masking = true});
    Scatter8(folderMask->GetTile8(), seed++);
    CImage32 sticker(40, 300);
    sticker.Fill(0x80FF00FF);
    e.GetOverlayImages()->AddImage(sticker)->SetPosition(width - 30, 90);
}

bool Same(const CImageTile32& a, const CImage32& b)
{
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) {
                ADD_FAILURE() << "at " << x << "," << y;
                return false;
            }
    return true;
}

bool Same(const CImageTile8& a, const CImageTile8& b)
{
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) {
                ADD_FAILURE() << "at " << x << "," << y;
                return false;
            }
    return true;
}

// Progress reports as the compositor sends them; each report moves the
// clock on so that the next one is not held back.
std::vector<std::pair<int, int>> g_reports;
dt::ManualClock* g_clock = nullptr;
bool Record(TProgressInfo info)
{
    g_reports.emplace_back(info.current, info.total);
    g_clock->Advance(1000);
    return g_reports.size() < 100;
}

class CompositorOutputs : public ::testing::Test {
protected:
    CMangaEngine e_{nullptr, nullptr};
};

TEST_F(CompositorOutputs, StripsTilesAndWholePictures)
{
    BuildMixedStack(e_, 300, 256);
    const TRasterInfo info = dt::WithBackground(0xFF204060);
    dt::ManualClock clock;
    g_clock = &clock;
    g_reports.clear();
    CImage32 whole(300, 256);
    EXPECT_TRUE(e_.GetRaster()->RenderImage(whole, info, &Record));
    // Strip 2 lies below the canvas and is rendered all the same.
    EXPECT_EQ(g_reports, (std::vector<std::pair<int, int>>{{0, 2}, {1, 2}, {2, 2}}));

    // A tile is its part of the whole picture; an image of another size is
    // left alone.
    CImage32 tile(128, 128);
    e_.GetRaster()->RenderTile(tile, info, 2, 1);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 300 - 256; ++x)
            ASSERT_EQ(tile.GetPixel(x, y), whole.GetPixel(256 + x, 128 + y)) << x << "," << y;
    for (const auto& [w, h] : {std::pair{128, 127}, std::pair{129, 128}, std::pair{64, 64}}) {
        CImage32 other(w, h);
        other.Fill(0x12345678);
        e_.GetRaster()->RenderTile(other, info, 0, 0);
        EXPECT_TRUE(other.IsAll(0x12345678)) << w << "x" << h;
    }

    CImageTile32 tiled;
    ASSERT_TRUE(tiled.Resize(300, 256));
    e_.GetRaster()->RenderTiles(tiled, info);
    EXPECT_TRUE(Same(tiled, whole));

    // One strip on its own: canvas width x 128.
    CImageTile32 strip;
    EXPECT_TRUE(e_.GetRaster()->RenderStripTile(strip, 1, info));
    ASSERT_EQ(strip.Width(), 300);
    ASSERT_EQ(strip.Height(), 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 300; ++x)
            ASSERT_EQ(strip.GetPixel(x, y), whole.GetPixel(x, 128 + y));
    EXPECT_TRUE(e_.GetRaster()->RenderStripTile(strip, 2, info)); // starts at the canvas end
    EXPECT_FALSE(e_.GetRaster()->RenderStripTile(strip, 3, info));
}

TEST_F(CompositorOutputs, FlattenRendersOnlyTheStripsTouchingTheRows)
{
    BuildMixedStack(e_, 200, 400);
    TRasterInfo info = dt::WithBackground(0xFF808080);
    CImage32 whole(200, 400);
    e_.GetRaster()->RenderImage(whole, info, nullptr);

    struct Case {
        int y, h;
        std::vector<bool> rendered; // strips 0 .. 3
    };
    const Case cases[] = {
        {130, 10, {false, true, false, false}},
        // A strip whose last row is the row before y counts as touching.
        {128, 1, {true, true, false, false}},
        {0, 400, {true, true, true, true}},
        {390, 100, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "+" << c.h);
        CImageTile32 out;
        ASSERT_TRUE(out.Resize(200, 400));
        out.Fill(0x11223344);
        EXPECT_TRUE(e_.GetRaster()->Flatten32(out, info, c.y, c.h, nullptr));
        CImageTile8 ink;
        ASSERT_TRUE(ink.Resize(200, 400));
        ink.Fill(7);
        EXPECT_TRUE(e_.GetRaster()->Flatten8(ink, info, c.y, c.h, nullptr));
        for (int s = 0; s < 4; ++s) {
            const int y = s * 128 + 5;
            if (y >= 400)
                continue;
            EXPECT_EQ(out.GetPixel(11, y), c.rendered[size_t(s)] ? whole.GetPixel(11, y) : 0x11223344u) << s;
            uint8_t expected = 7;
            if (c.rendered[size_t(s)]) {
                const uint32_t pixel = whole.GetPixel(11, y);
                TDrawMode8 m;
                m.mode = 28;
                BltLine32To8(m, &pixel, 0, &expected, 0, 1);
            }
            EXPECT_EQ(ink.GetPixel(11, y), expected) << s;
        }
    }

    // Ink is alpha times darkness, and flat bands keep no tile pixels.
    e_.Reset(300, 300);
    e_.GetOverlayImages()->Clear();
    dt::AddSpec(e_, {.id = 1})->GetTile32().Fill(0xFF000000);
    CImageTile8 ink;
    ASSERT_TRUE(ink.Resize(300, 300));
    info.background = 0;
    EXPECT_TRUE(e_.GetRaster()->Flatten8(ink, info, 0, 300, nullptr));
    EXPECT_EQ(ink.GetPixel(299, 299), 255);
    for (int r = 0; r < ink.TileCountY(); ++r)
        for (int c = 0; c < ink.TileCountX(); ++c)
            EXPECT_FALSE(ink.HasTileImage(c, r)) << c << "," << r;

    // A cancelled flatten stops and says so.
    dt::ManualClock clock;
    g_clock = &clock;
    g_reports.assign(99, {0, 0});
    EXPECT_FALSE(e_.GetRaster()->Flatten8(ink, info, 0, 300, &Record));
    EXPECT_EQ(g_reports.size(), 100u);
}

// The threaded strip jobs give exactly the bytes of the serial render, also
// past one batch of twelve strips, with colour management on and with the
// screened layers drawn from their values.
TEST_F(CompositorOutputs, ThreadedStripsEqualTheSerialRender)
{
    SetMultiThread(true);
    BuildMixedStack(e_, 260, 13 * 128 + 50);
    const int w = e_.GetWidth(), h = e_.GetHeight();
    for (int run = 0; run < 3; ++run) {
        const bool manage = run == 1;
        SCOPED_TRACE(run);
        TRasterInfo info = dt::WithBackground(0xFFF0E0D0);
        info.noHalftone = run == 2;
        if (manage) {
            CMangaEngineCMS& cms = *e_.GetCMS();
            ASSERT_TRUE(cms.LoadProfile(CMangaEngineCMS::kRgb, dt::SrgbProfile().data(), dt::SrgbProfile().size()));
            const std::vector<uint8_t> display = dt::DisplayProfile();
            ASSERT_TRUE(cms.LoadProfile(CMangaEngineCMS::kMonitor, display.data(), display.size()));
            cms.RebuildTransforms();
            cms.SetEnabled(true);
            info.colorManage = true;
        }
        CImage32 serial(w, h);
        e_.GetRaster()->RenderImage(serial, info, nullptr);
        CImageTile8 serialInk;
        ASSERT_TRUE(serialInk.Resize(w, h));
        e_.GetRaster()->Flatten8(serialInk, info, 0, h, nullptr);

        CImageTile32 out32;
        CImageTile8 out8;
        ASSERT_TRUE(out32.Resize(w, h));
        ASSERT_TRUE(out8.Resize(w, h));
        CRasterFastThread::Run(&out32, &out8, &e_, info, nullptr);
        EXPECT_TRUE(Same(out32, serial));
        EXPECT_TRUE(Same(out8, serialInk));

        // The bucket fill's mask: the key colour is the background.
        TRasterInfo keyInfo = info;
        keyInfo.tolerance = 20;
        CImageTile8 keySerial, keyThreaded;
        ASSERT_TRUE(keySerial.Resize(w, h));
        ASSERT_TRUE(keyThreaded.Resize(w, h));
        e_.GetRaster()->RenderKeyMask(keySerial, nullptr, keyInfo, serial.GetPixel(0, 0));
        CRasterBucketFastThread::Run(keyThreaded, &e_, keyInfo, serial.GetPixel(0, 0), nullptr, nullptr);
        EXPECT_TRUE(Same(keyThreaded, keySerial));
        EXPECT_EQ(keySerial.GetPixel(0, 0), 0);
    }
}

// Vector objects are drawn by each strip's worker with an outline cache of
// its own and the worker's rows of the pictures: the bytes stay those of
// the serial render.
TEST_F(CompositorOutputs, VectorLayersOnWorkersGiveTheSerialBytes)
{
    SetMultiThread(true);
    BuildMixedStack(e_, 260, 13 * 128 + 50);
    const int w = e_.GetWidth(), h = e_.GetHeight();
    CMangaLayer* layer = dt::AddSpec(e_, {.id = 15, .kind = CMangaLayer::kVector, .mode = 4, .alpha = 220});
    const auto add = [&] {
        int index = 0;
        CMangaVector* object = layer->GetVectors().Add(index);
        object->SetEngine(&e_);
        return object;
    };
    CMangaVector* ellipse = add();
    ellipse->SetEllipse(10.5, 20, w * 0.6, h * 0.7);
    ellipse->GetProp().antiAlias = true;
    CMangaVector* turned = add();
    turned->SetRect(100, 300, 120, 900);
    turned->SetRotation(0.3);
    turned->GetProp().color = 0xFF2040C0;
    // Pictures scaled by their resolution, one repeated down the page.
    CImageTile32 colour;
    ASSERT_TRUE(colour.Resize(w, 140));
    Scatter32(colour, 77, 3);
    CMangaVector* picture = add();
    picture->SetImage(TMangaVectorProp::kImage, colour);
    picture->SetPosition(40, 60);
    picture->GetProp().dpi = 500;
    picture->GetProp().repeatY = 5;
    CImageTile8 grey;
    ASSERT_TRUE(grey.Resize(90, 400));
    Scatter8(grey, 78);
    CMangaVector* mask = add();
    mask->SetImage(TMangaVectorProp::kImage, grey);
    mask->SetPosition(150, 700);
    mask->GetProp().dpi = 450;
    mask->GetProp().color = 0xFF806040;

    const TRasterInfo info = dt::WithBackground(0xFFF0E0D0);
    CImage32 serial(w, h);
    e_.GetRaster()->RenderImage(serial, info, nullptr);
    CImageTile32 threaded;
    ASSERT_TRUE(threaded.Resize(w, h));
    CRasterFastThread::Run(&threaded, nullptr, &e_, info, nullptr);
    EXPECT_TRUE(Same(threaded, serial));
    // Something of every object is there to compare.
    layer->SetVisible(false);
    CImage32 without(w, h);
    e_.GetRaster()->RenderImage(without, info, nullptr);
    for (const auto& [x, y] : {std::pair{60, 620}, std::pair{150, 600}, std::pair{100, 100}, std::pair{160, 710}})
        EXPECT_NE(serial.GetPixel(x, y), without.GetPixel(x, y)) << x << "," << y;
    layer->SetVisible(true);

    // The bucket fill's strips, on workers and one after another.
    CImageTile8 keySerial, keyThreaded;
    ASSERT_TRUE(keySerial.Resize(w, h));
    ASSERT_TRUE(keyThreaded.Resize(w, h));
    SetMultiThread(false);
    CRasterBucketFastThread::Run(keySerial, &e_, info, serial.GetPixel(0, 0), nullptr, nullptr);
    SetMultiThread(true);
    CRasterBucketFastThread::Run(keyThreaded, &e_, info, serial.GetPixel(0, 0), nullptr, nullptr);
    EXPECT_TRUE(Same(keyThreaded, keySerial));
}

TEST_F(CompositorOutputs, KeyMasksFollowTheArea)
{
    e_.Reset(600, 600);
    CMangaLayer* layer = dt::AddSpec(e_, {.id = 1});
    layer->GetTile32().Fill(0xFF0000FF);
    const TRasterInfo info = dt::WithBackground(0xFFFFFFFF);

    // Tiles within one tile of an area tile with content.
    CImageTile8 area;
    ASSERT_TRUE(area.Resize(600, 600));
    area.SetPixel(10, 10, 255);
    CImageTile8 out;
    ASSERT_TRUE(out.Resize(600, 600));
    e_.GetRaster()->RenderKeyMask(out, &area, info, 0xFFFFFFFF);
    for (int r = 0; r < out.TileCountY(); ++r)
        for (int c = 0; c < out.TileCountX(); ++c)
            EXPECT_EQ(out.GetPixel(c * 128, r * 128), c <= 1 && r <= 1 ? 255 : 0) << c << "," << r;

    // The bucket jobs take the strips that touch the area's rows.
    CImageTile8 strips;
    ASSERT_TRUE(strips.Resize(600, 600));
    const NRECT rows(0, 300, 10, 20);
    CRasterBucketFastThread::Run(strips, &e_, info, 0xFFFFFFFF, &rows, nullptr);
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(strips.GetPixel(5, s * 128), s == 2 ? 255 : 0) << s;
}

// The tiled flattenings render their strips side by side on the worker slots
// and give the bytes of the serial run, over one batch of strips and more, for
// a range of rows, with colour management on, and a cancel still stops them.
TEST_F(CompositorOutputs, TiledFlatteningsOnWorkersGiveTheSerialBytes)
{
    BuildMixedStack(e_, 260, 13 * 128 + 50);
    const int w = e_.GetWidth(), h = e_.GetHeight();
    CMangaEngineCMS& cms = *e_.GetCMS();
    ASSERT_TRUE(cms.LoadProfile(CMangaEngineCMS::kRgb, dt::SrgbProfile().data(), dt::SrgbProfile().size()));
    const std::vector<uint8_t> display = dt::DisplayProfile();
    ASSERT_TRUE(cms.LoadProfile(CMangaEngineCMS::kMonitor, display.data(), display.size()));
    cms.RebuildTransforms();
    cms.SetEnabled(true);
    struct Case {
        bool manage;
        int y, h;
    };
    for (const Case c : {Case{false, 0, h}, Case{true, 0, h}, Case{false, 700, 300}}) {
        SCOPED_TRACE(testing::Message() << c.manage << " " << c.y << "+" << c.h);
        TRasterInfo info = dt::WithBackground(0xFFF0E0D0);
        info.colorManage = c.manage;
        CImageTile32 serial32, threaded32;
        CImageTile8 serial8, threaded8;
        for (CImageTile32* t : {&serial32, &threaded32}) {
            ASSERT_TRUE(t->Resize(w, h));
            t->Fill(0x11223344);
        }
        for (CImageTile8* t : {&serial8, &threaded8}) {
            ASSERT_TRUE(t->Resize(w, h));
            t->Fill(7);
        }
        SetMultiThread(false);
        ASSERT_TRUE(e_.GetRaster()->Flatten32(serial32, info, c.y, c.h, nullptr));
        ASSERT_TRUE(e_.GetRaster()->Flatten8(serial8, info, c.y, c.h, nullptr));
        SetMultiThread(true);
        ASSERT_TRUE(e_.GetRaster()->Flatten32(threaded32, info, c.y, c.h, nullptr));
        ASSERT_TRUE(e_.GetRaster()->Flatten8(threaded8, info, c.y, c.h, nullptr));
        CImage32 plain(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                plain.SetPixel(x, y, serial32.GetPixel(x, y));
        EXPECT_TRUE(Same(threaded32, plain));
        EXPECT_TRUE(Same(threaded8, serial8));
        // Flat bands keep no tile pixels either way.
        for (int r = 0; r < threaded8.TileCountY(); ++r)
            for (int col = 0; col < threaded8.TileCountX(); ++col)
                EXPECT_EQ(threaded8.HasTileImage(col, r), serial8.HasTileImage(col, r)) << col << "," << r;
    }

    // Cancelled in the second batch: the strips reported before it are the
    // only ones rendered. (The clock starts apart from the other tests'.)
    dt::ManualClock clock(7000000);
    g_clock = &clock;
    g_reports.assign(90, {0, 0});
    CImageTile8 ink;
    ASSERT_TRUE(ink.Resize(w, h));
    ink.Fill(7);
    EXPECT_FALSE(e_.GetRaster()->Flatten8(ink, dt::WithBackground(0xFFFFFFFF), 0, h, &Record));
    EXPECT_EQ(g_reports.size(), 100u);
    EXPECT_EQ(ink.GetPixel(5, h - 1), 7);
    SetMultiThread(true);
}

// A folder rendered alone runs its strips on the calling thread: only the
// buffers of slot 0 are ever used.
TEST_F(CompositorOutputs, FolderRendersStaySerial)
{
    SetMultiThread(true);
    e_.Reset(100, 4 * 128);
    dt::AddSpec(e_, {.id = 1, .parent = 10})->GetTile32().Fill(0xFF00FF00);
    CMangaLayer* folder = dt::AddSpec(e_, {.id = 10, .kind = CMangaLayer::kFolder, .mode = 1, .clipping = true});
    TRasterInfo info = dt::WithBackground(0);
    info.onlyId = 10;
    CImageTile32 out;
    ASSERT_TRUE(out.Resize(100, 4 * 128));
    CRasterFastThread::Run(&out, nullptr, &e_, info, nullptr);
    EXPECT_EQ(out.GetPixel(50, 400), 0xFF00FF00u);
    EXPECT_EQ(folder->StripGroupImage(0)->Width(), 100);
    for (int slot = 1; slot < CMangaLayer::kStrips; ++slot)
        EXPECT_EQ(folder->StripGroupImage(slot)->Width(), 1) << slot;
    EXPECT_TRUE(folder->IsClipping());

    // So does its flattening into a tiled picture.
    CMangaLayer* other = dt::AddSpec(e_, {.id = 11, .kind = CMangaLayer::kFolder});
    info.onlyId = 11;
    ASSERT_TRUE(e_.GetRaster()->Flatten32(out, info, 0, out.Height(), nullptr));
    for (int slot = 1; slot < CMangaLayer::kStrips; ++slot)
        EXPECT_EQ(other->StripGroupImage(slot)->Width(), 1) << slot;

    // The whole stack uses the slots of the runner.
    info.onlyId = -1;
    CRasterFastThread::Run(&out, nullptr, &e_, info, nullptr);
    EXPECT_EQ(folder->StripGroupImage(3)->Width(), 100);
}

} // namespace
