#include "document/MangaEngineRaster.h"

#include <gtest/gtest.h>

#include <climits>

#include "CompositorSupport.h"
#include "IccTestProfiles.h"
#include "document/MangaVector.h"
#include "document/VectorDrawOption.h"

using namespace reru;
using dt::Over;
using dt::Paint;
using dt::TLayerSpec;

namespace {

constexpr uint32_t kBackground = 0xFFE0E0E0;

class CompositorLayers : public ::testing::Test {
protected:
    void SetUp() override { e_.Reset(300, 260); }

    CImage32 Render(const TRasterInfo& info = dt::WithBackground(kBackground)) { return dt::Composite(e_, info); }

    CMangaEngine e_{nullptr, nullptr};
};

TEST_F(CompositorLayers, HalftoneLayersShowTheirScreenUnlessAskedForValues)
{
    CMangaLayer* layer = dt::AddSpec(e_, {.id = 1, .kind = CMangaLayer::k8bpp, .alpha = 220, .colour = 0xFF203040});
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 300; ++x)
            layer->GetTile8().SetPixel(x, y, uint8_t((x + y) / 3));
    layer->SetHalftone(1, 30, true);
    layer->UpdateHalftone();
    ASSERT_TRUE(layer->GetTile1().HasContent());

    TRasterInfo info = dt::WithBackground(kBackground);
    for (bool values : {false, true}) {
        SCOPED_TRACE(values);
        info.noHalftone = values;
        const CImage32 out = Render(info);
        for (int y = 0; y < 260; y += 7)
            for (int x = 0; x < 300; x += 3) {
                const uint8_t cover = values ? layer->GetTile8().GetPixel(x, y)
                                             : (layer->GetTile1().GetPixel(x, y) ? 255 : 0);
                ASSERT_EQ(out.GetPixel(x, y), Paint(39, kBackground, cover, 0xFF203040, 220)) << x << "," << y;
            }
    }
}

TEST_F(CompositorLayers, DraftsTextEffectsAndOverlayItems)
{
    // A draft layer, and a layer inside a draft folder.
    dt::AddSpec(e_, {.id = 1})->GetTile32().SetPixel(1, 1, 0xFF0000FF);
    e_.GetLayer(0)->SetDraft(true);
    dt::AddSpec(e_, {.id = 2, .parent = 10})->GetTile32().SetPixel(2, 1, 0xFF00FF00);
    dt::AddSpec(e_, {.id = 10, .kind = CMangaLayer::kFolder, .mode = 0})->SetDraft(true);
    // A text layer at its offset plus its text offset.
    CMangaLayer* text = dt::AddSpec(e_, {.id = 3, .kind = CMangaLayer::kText});
    text->GetTile32().SetPixel(0, 0, 0xFFFF0000);
    text->SetOffset(10, 20);
    text->SetTextOffset(5, 7);
    // A 32-bit layer with an edge effect shows the effect's picture.
    CMangaLayer* edged = dt::AddSpec(e_, {.id = 4});
    edged->GetTile32().SetPixel(40, 40, 0xFF00FFFF);
    edged->SetEffect(1);
    edged->GetEffectTiles().Resize(300, 260);
    edged->GetEffectTiles().SetPixel(41, 40, 0xFF404040);
    // Overlay items are drawn at the canvas origin, whatever the offset.
    CMangaLayer* marked = dt::AddSpec(e_, {.id = 5, .alpha = 128});
    marked->SetOffset(100, 100);
    int item = 0;
    marked->GetOverlay().GetItems().Add(item);
    marked->GetOverlay().GetImage().SetPixel(60, 60, 0xFF000000);

    TRasterInfo info = dt::WithBackground(kBackground);
    CImage32 out(300, 260);
    out.Copy(Render(info));
    EXPECT_EQ(out.GetPixel(1, 1), kBackground);
    EXPECT_EQ(out.GetPixel(2, 1), kBackground);
    EXPECT_EQ(out.GetPixel(15, 27), 0xFFFF0000u);
    EXPECT_EQ(out.GetPixel(40, 40), kBackground);
    EXPECT_EQ(out.GetPixel(41, 40), 0xFF404040u);
    EXPECT_EQ(out.GetPixel(60, 60), Over(39, kBackground, 0xFF000000, 128));
    EXPECT_EQ(out.GetPixel(160, 160), kBackground);

    info.withDraft = true;
    info.skipText = true;
    out.Copy(Render(info));
    EXPECT_EQ(out.GetPixel(1, 1), 0xFF0000FFu);
    EXPECT_EQ(out.GetPixel(2, 1), 0xFF00FF00u);
    EXPECT_EQ(out.GetPixel(15, 27), kBackground);

    // Kinds without pixels of their own here draw nothing.
    e_.Reset(300, 260);
    dt::AddSpec(e_, {.id = 1, .kind = CMangaLayer::k64bpp})->GetTile64().Fill(~uint64_t(0));
    dt::AddSpec(e_, {.id = 2, .kind = CMangaLayer::kVector});
    EXPECT_TRUE(Render().IsAll(kBackground));
}

TEST_F(CompositorLayers, EngineOverlayPicturesOnionSkinAndColourManagement)
{
    CMangaLayer* a = dt::AddSpec(e_, {.id = 1});
    a->GetTile32().Fill(0xFF0000FF);
    CMangaLayer* b = dt::AddSpec(e_, {.id = 2});
    b->GetTile32().FillTile(0, 0, 0xFF00FF00);
    CImage32 picture(20, 20);
    picture.Fill(0xFFFF0000);
    e_.GetOverlayImages()->AddImage(picture)->SetPosition(-500, 0);
    e_.GetOverlayImages()->AddImage(picture)->SetPosition(200, 130);

    CImage32 out(300, 260);
    out.Copy(Render());
    EXPECT_EQ(out.GetPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(out.GetPixel(210, 140), 0xFFFF0000u); // across the strip edge at 128
    EXPECT_EQ(out.GetPixel(210, 128), 0xFF0000FFu);
    for (int y = 0; y < 20; ++y)
        EXPECT_EQ(out.GetPixel(5, y), 0xFF00FF00u);

    // In onion-skin mode only the current frame is drawn.
    e_.GetAnimation()->SetEnabled(true);
    e_.GetAnimation()->SetCurrentFrame(0);
    out.Copy(Render());
    EXPECT_EQ(out.GetPixel(0, 0), 0xFF0000FFu);
    e_.GetAnimation()->SetCurrentFrame(1);
    out.Copy(Render());
    EXPECT_EQ(out.GetPixel(0, 0), 0xFF00FF00u);
    EXPECT_EQ(out.GetPixel(200, 0), kBackground);
    e_.GetAnimation()->SetEnabled(false);

    // Colour management passes the finished picture through the display
    // transform.
    CMangaEngineCMS& cms = *e_.GetCMS();
    const std::vector<uint8_t> rgb = dt::SrgbProfile(), display = dt::DisplayProfile();
    ASSERT_TRUE(cms.LoadProfile(CMangaEngineCMS::kRgb, rgb.data(), rgb.size()));
    ASSERT_TRUE(cms.LoadProfile(CMangaEngineCMS::kMonitor, display.data(), display.size()));
    cms.RebuildTransforms();
    cms.SetEnabled(true);
    TRasterInfo info = dt::WithBackground(kBackground);
    CImage32 plain(300, 260);
    plain.Copy(Render(info));
    cms.TransformImage(plain);
    info.colorManage = true;
    out.Copy(Render(info));
    for (int y = 0; y < 260; y += 13)
        for (int x = 0; x < 300; x += 11)
            ASSERT_EQ(out.GetPixel(x, y), plain.GetPixel(x, y)) << x << "," << y;
    EXPECT_NE(out.GetPixel(0, 0), 0xFF00FF00u);
}

// A vector layer's visible objects, drawn in canvas places whatever the
// layer offset, under the layer's anti-aliasing, then composited in the
// layer's mode and opacity; page guides only with the marks option.
TEST_F(CompositorLayers, VectorLayersDrawTheirObjectsAcrossStrips)
{
    e_.SetDpi(300);
    CMangaLayer* layer = dt::AddSpec(e_, {.id = 1, .kind = CMangaLayer::kVector, .mode = 2, .alpha = 180});
    layer->SetOffset(40, 17);
    layer->SetAA(1);
    const auto add = [&] {
        int index = 0;
        CMangaVector* object = layer->GetVectors().Add(index);
        object->SetEngine(&e_);
        return object;
    };
    add()->SetEllipse(10.5, 20, 150, 200); // across the strip edge at 128
    CMangaVector* turned = add();
    turned->SetRect(100, 30, 120, 90);
    turned->SetRotation(0.3);
    turned->GetProp().color = 0xFF2040C0;
    turned->GetProp().alpha = 200;
    CMangaVector* hidden = add();
    hidden->SetRect(250, 200, 40, 40);
    hidden->GetProp().visible = false;
    CMangaVector* page = add();
    page->GetProp().comic = TComicTemplate{1.5, 1.2, 2.0, 1.6, 0.2, true, 0.1};
    page->SetComicTemplate(L"page");

    CImage32 withGuides, withoutGuides;
    for (bool marks : {false, true}) {
        SCOPED_TRACE(marks);
        // The objects on their own, the whole canvas in one piece.
        CImage32 objects(300, 260);
        objects.Fill(0);
        TVectorDrawOption option;
        option.aaMode = 1;
        option.hideGuides = !marks;
        for (int k = 0; k < layer->GetVectors().Count(); ++k)
            if (layer->GetVectors().Get(k)->IsVisible())
                layer->GetVectors().Get(k)->Render(objects, option);
        EXPECT_EQ(objects.GetPixel(260, 210), 0u); // the hidden object
        (marks ? withGuides : withoutGuides).Copy(objects);

        TRasterInfo info = dt::WithBackground(kBackground);
        info.displayMarks = marks;
        const CImage32 out = Render(info);
        for (int y = 0; y < 260; ++y)
            for (int x = 0; x < 300; ++x)
                ASSERT_EQ(out.GetPixel(x, y), Over(40, kBackground, objects.GetPixel(x, y), 180)) << x << "," << y;
    }
    // The page guides show only with the marks.
    int guidePixels = 0;
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 300; ++x)
            guidePixels += withGuides.GetPixel(x, y) != withoutGuides.GetPixel(x, y);
    EXPECT_GT(guidePixels, 100);

    // A text object's picture is left out with skipText.
    CMangaVector* words = add();
    CImage32 letters(20, 20);
    letters.Fill(0xFF000000);
    words->SetImage(TMangaVectorProp::kText, letters);
    words->SetPosition(240, 140);
    for (bool skip : {false, true}) {
        TRasterInfo info = dt::WithBackground(kBackground);
        info.skipText = skip;
        EXPECT_EQ(Render(info).GetPixel(250, 150), skip ? kBackground : Over(40, kBackground, 0xFF000000, 180))
            << skip;
    }
    words->GetProp().visible = false;

    // With anti-aliasing off the ellipse's edge has no partial pixels.
    layer->SetAA(2);
    page->GetProp().visible = false;
    turned->GetProp().visible = false;
    const CImage32 hard = Render(dt::WithBackground(0));
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 300; ++x) {
            const uint32_t alpha = hard.GetPixel(x, y) >> 24;
            ASSERT_TRUE(alpha == 0 || alpha == 180) << x << "," << y << " " << alpha;
        }
}

TEST_F(CompositorLayers, FarOffsetsDrawNothingAndNothingBreaks)
{
    for (int offset : {INT_MAX, INT_MIN, 1 << 30, -(1 << 30)}) {
        SCOPED_TRACE(offset);
        e_.Reset(300, 260);
        CMangaLayer* layer = dt::AddSpec(e_, {.id = 1});
        layer->GetTile32().Fill(0xFF000000);
        layer->SetOffset(offset, offset);
        CMangaLayer* text = dt::AddSpec(e_, {.id = 2, .kind = CMangaLayer::kText});
        text->GetTile32().Fill(0xFF000000);
        text->SetOffset(offset, 0);
        text->SetTextOffset(offset, 0);
        EXPECT_TRUE(Render().IsAll(kBackground));
    }
}

// A folder rendered alone: its members, then the folder in its own mode and
// opacity onto transparent, as if it stood at the top of the tree.
TEST_F(CompositorLayers, FolderRenderedAlone)
{
    constexpr uint32_t kRed = 0xC0FF0000, kBlue = 0xFF0000FF;
    // Folder 20 (hidden, pass-through at 100) holds folder 10 (multiply,
    // 200, clipped, hidden, draft) with two members, and a layer beside it.
    dt::AddSpec(e_, {.id = 1})->GetTile32().Fill(0xFF00FF00);
    dt::AddSpec(e_, {.id = 2, .parent = 10})->GetTile32().SetPixel(3, 3, kRed);
    CMangaLayer* top = dt::AddSpec(e_, {.id = 3, .parent = 10, .alpha = 128});
    top->GetTile32().SetPixel(3, 3, kBlue);
    top->GetTile32().SetPixel(4, 3, kBlue);
    CMangaLayer* folder = dt::AddSpec(
        e_, {.id = 10, .parent = 20, .kind = CMangaLayer::kFolder, .mode = 2, .alpha = 200, .clipping = true});
    folder->SetVisible(false);
    folder->SetDraft(true);
    dt::AddSpec(e_, {.id = 4, .parent = 20})->GetTile32().Fill(0xFFFFFFFF);
    CMangaLayer* outer = dt::AddSpec(e_, {.id = 20, .kind = CMangaLayer::kFolder, .mode = 0, .alpha = 100});
    outer->SetVisible(false);

    CImageTile32 picture;
    e_.GetRaster()->RenderLayer(picture, *folder);
    ASSERT_EQ(picture.Width(), 300);
    const uint32_t members = Over(39, Over(39, 0, kRed, 255), kBlue, 128);
    EXPECT_EQ(picture.GetPixel(3, 3), Over(40, 0, members, 200));
    EXPECT_EQ(picture.GetPixel(4, 3), Over(40, 0, Over(39, 0, kBlue, 128), 200));
    EXPECT_EQ(picture.GetPixel(5, 3), 0u);
    EXPECT_EQ(picture.GetPixel(100, 100), 0u);
    EXPECT_TRUE(folder->IsClipping());
    EXPECT_FALSE(folder->IsMasking());

    // The same through the strip options, and with the raster-only choice a
    // draft member is drawn while a text member is not.
    top->SetDraft(true);
    CMangaLayer* words = dt::AddSpec(e_, {.id = 5, .parent = 10, .kind = CMangaLayer::kText});
    e_.GetLayers().Move(3, 6);
    ASSERT_EQ(e_.GetLayer(3), words);
    words->GetTile32().SetPixel(9, 9, 0xFF000000);
    e_.GetRaster()->RenderLayer(picture, *folder);
    EXPECT_EQ(picture.GetPixel(3, 3), Over(40, 0, Over(39, 0, kRed, 255), 200));
    EXPECT_NE(picture.GetPixel(9, 9), 0u);
    e_.GetRaster()->RenderFolderRaster(picture, *folder);
    EXPECT_EQ(picture.GetPixel(3, 3), Over(40, 0, members, 200));
    EXPECT_EQ(picture.GetPixel(9, 9), 0u);

    // A non-folder renders nothing as a folder.
    picture.Fill(0x01010101);
    e_.GetRaster()->RenderFolderRaster(picture, *top);
    EXPECT_EQ(picture.GetPixel(0, 0), 0x01010101u);
}

// The merged cache keeps a composite tile with its outline and reduced
// level; an empty composite keeps no tile.
TEST_F(CompositorLayers, MergedCacheTilesComeFromTheCompositor)
{
    e_.Reset(300, 200);
    CMangaEngineMerged& merged = *e_.GetMerged();
    merged.SetEnabled(true);
    merged.InvalidateAll();
    CMangaLayer* layer = dt::AddSpec(e_, {.id = 1});
    layer->GetTile32().FillTile(1, 0, 0xFF0000FF);
    layer->SetDraft(true); // the cache shows drafts
    merged.RenderAll();
    EXPECT_TRUE(merged.IsComplete());
    const CImageTile32& tiles = merged.GetTiles();
    EXPECT_FALSE(tiles.HasTileImage(0, 0));
    ASSERT_TRUE(tiles.HasTileImage(1, 0));
    CImage32 edge(1, 1);
    edge.Fill(0xFF0000FF);
    edge.DrawHLine(0, 0, 0, CMangaEngineMerged::kOutlineColour, CMangaEngineMerged::kOutlineOpacity);
    const uint32_t outline = edge.GetPixel(0, 0);
    EXPECT_NE(outline, 0xFF0000FFu);
    EXPECT_EQ(tiles.GetPixel(128, 0), outline);
    EXPECT_EQ(tiles.GetPixel(255, 64), outline);
    EXPECT_EQ(tiles.GetPixel(140, 64), 0xFF0000FFu);
    EXPECT_EQ(merged.GetMipmap().Level(1)->GetPixel(100, 32), 0xFF0000FFu);
}

} // namespace
