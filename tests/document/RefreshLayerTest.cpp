#include <gtest/gtest.h>

#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "imaging/MangaSystem.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/RecordingView.h"

using namespace reru;

TEST(RefreshLayer, ARectangleRefreshFollowsTheCurrentLayersPixels)
{
    CMangaSystem system;
    CMangaEngine engine(nullptr, &system);
    engine.Reset(400, 300);
    CMangaLayer* below = dt::AddLayer(engine, 1);
    CMangaLayer* current = dt::AddLayer(engine, 2);
    current->SetOffset(100, 50);
    engine.ClearModified();
    engine.GetMerged()->GetDirtyRect().Clear();
    dt::RecordingView view;

    current->GetTile32().SetPixel(10, 10, 0xFF010203);
    RefreshLayerRect(&view, current, NRECT(0, 0, 20, 20));
    EXPECT_EQ(engine.GetLayerBackup32().GetPixel(10, 10), 0xFF010203u);
    EXPECT_TRUE(engine.IsModified());
    EXPECT_TRUE(current->IsModified());
    EXPECT_EQ(view.Count("ClearCache"), 1);
    // The merged picture is out of date where the layer lies on the canvas.
    EXPECT_TRUE(engine.GetMerged()->GetDirtyRect().ContainsRect(NRECT(100, 50, 20, 20)));

    // Another layer's pixels never go into the working copy.
    below->GetTile32().SetPixel(10, 10, 0xFFFFFFFF);
    RefreshLayerRect(&view, below, NRECT(0, 0, 20, 20));
    EXPECT_EQ(engine.GetLayerBackup32().GetPixel(10, 10), 0xFF010203u);
    EXPECT_TRUE(below->IsModified());

    // The whole-layer refresh retakes the copy only when asked to.
    current->GetTile32().SetPixel(300, 200, 0xFF00FF00);
    RefreshLayer(&view, current, false);
    EXPECT_EQ(engine.GetLayerBackup32().GetPixel(300, 200), 0u);
    RefreshLayer(nullptr, current);
    EXPECT_EQ(engine.GetLayerBackup32().GetPixel(300, 200), 0xFF00FF00u);
    EXPECT_EQ(view.Count("ClearCache"), 3);
    // Nothing to refresh: no layer, an empty rectangle.
    RefreshLayer(&view, nullptr);
    RefreshLayerRect(&view, current, 5, 5, 0, 10);
    EXPECT_EQ(view.Count("ClearCache"), 3);
}
