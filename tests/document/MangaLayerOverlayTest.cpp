#include "document/MangaLayerOverlay.h"

#include <gtest/gtest.h>

using namespace reru;

namespace {

TEST(MangaLayerOverlay, NewOverlayAndItemDefaults)
{
    CMangaLayerOverlay overlay;
    EXPECT_FALSE(overlay.HasItems());
    EXPECT_EQ(overlay.GetItems().ActiveIndex(), -1);
    EXPECT_EQ(overlay.GetMipmap().Level(0), &overlay.GetImage());

    CMangaLayerOverlayData item;
    EXPECT_TRUE(item.IsBitmap());
    const CMangaLayerOverlayProp& p = item.GetProp();
    EXPECT_EQ(p.x, 0.0);
    EXPECT_EQ(p.y, 0.0);
    EXPECT_EQ(p.mulx, 1.0);
    EXPECT_EQ(p.muly, 1.0);
    EXPECT_EQ(p.rot, 0.0);
    EXPECT_EQ(p.x0, 0.0);
    EXPECT_EQ(p.y0, 0.0);
    EXPECT_EQ(p.x1, 100.0);
    EXPECT_EQ(p.y1, 100.0);
    EXPECT_TRUE(p.points.empty());
    EXPECT_EQ(p.colour, 0xFF000000u);
    EXPECT_EQ(p.fw, 1);
}

TEST(MangaLayerOverlay, ResizeEmptiesTheImageAndSizesItsLevels)
{
    CMangaLayerOverlay overlay;
    overlay.Resize(300, 100);
    overlay.GetImage().SetPixel(5, 5, 0xFF000000);
    overlay.Resize(300, 100);
    EXPECT_EQ(overlay.GetImage().GetPixel(5, 5), 0u);
    EXPECT_EQ(overlay.GetMipmap().Level(1)->Width(), 150);
    EXPECT_EQ(overlay.GetMipmap().Level(1)->Height(), 50);
}

TEST(MangaLayerOverlay, CopyTakesEveryItemInOrderAndTheSize)
{
    CMangaLayerOverlay source;
    source.Resize(400, 300);
    int index = 0;
    CMangaLayerOverlayData* picture = source.GetItems().Add(index);
    picture->GetImage().Resize(130, 20);
    picture->GetImage().FillRect(0, 0, 130, 20, 0xFF00FF00);
    picture->GetProp().x = 100.6;
    picture->GetProp().mulx = 0.3;
    CMangaLayerOverlayData* frame = source.GetItems().Add(index);
    frame->SetKind(CMangaLayerOverlayData::kFramePoly);
    frame->GetProp().points = {{0, 0}, {10, 0}, {5, 8}};
    frame->GetProp().colour = 0xFFFF0000;
    frame->GetProp().fw = 4;

    CMangaLayerOverlay copy;
    copy.Resize(10, 10);
    copy.GetItems().Add(index);
    copy.GetItems().Add(index);
    copy.GetItems().Add(index);
    copy.Copy(source);

    ASSERT_EQ(copy.GetItems().Count(), 2);
    EXPECT_EQ(copy.GetImage().Width(), 400);
    EXPECT_EQ(copy.GetImage().Height(), 300);
    const CMangaLayerOverlayData* p = copy.GetItems().Get(0);
    EXPECT_TRUE(p->IsBitmap());
    EXPECT_NE(p, picture);
    EXPECT_EQ(p->GetProp().x, 100.6);
    EXPECT_EQ(p->GetProp().mulx, 0.3);
    EXPECT_EQ(p->GetImage().GetPixel(129, 19), 0xFF00FF00u);
    EXPECT_EQ(copy.GetItems().Get(0)->GetImage().Width(), 130);
    EXPECT_EQ(const_cast<CMangaLayerOverlayData*>(p)->GetMipmap().Level(1)->GetPixel(64, 9), 0xFF00FF00u);
    const CMangaLayerOverlayData* f = copy.GetItems().Get(1);
    EXPECT_TRUE(f->IsFramePoly());
    EXPECT_EQ(f->GetProp().points.size(), 3u);
    EXPECT_EQ(f->GetProp().colour, 0xFFFF0000u);
    EXPECT_EQ(f->GetProp().fw, 4);
    // The source keeps its own items.
    EXPECT_EQ(source.GetItems().Get(0), picture);
}

TEST(MangaLayerOverlay, ClearDeletesEveryItemAndEmptiesTheImage)
{
    CMangaLayerOverlay overlay;
    overlay.Resize(200, 200);
    int index = 0;
    overlay.GetItems().Add(index);
    overlay.GetImage().SetPixel(150, 150, 0xFF000000);
    overlay.Clear();
    EXPECT_FALSE(overlay.HasItems());
    EXPECT_EQ(overlay.GetImage().GetPixel(150, 150), 0u);
    EXPECT_EQ(overlay.GetImage().Width(), 200);
}

} // namespace
