#include "document/MangaEngineAnimation.h"

#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "document/MangaEngine.h"

using namespace reru;

namespace {

// Layer 0 at top level, a folder (id 10) at 3 holding 1 and 2, a layer at 4.
void FolderStack(CMangaEngine& e)
{
    e.Reset(64, 64);
    dt::AddLayer(e, 1);
    dt::AddLayer(e, 2, 10);
    dt::AddLayer(e, 3, 10);
    dt::AddLayer(e, 10, -1, CMangaLayer::kFolder);
    dt::AddLayer(e, 5);
}

TEST(OnionSkin, FramesAreTopLevelEntriesCountedFromTheBottom)
{
    CMangaEngine e(nullptr, nullptr);
    FolderStack(e);
    CMangaEngineAnimation& a = *e.GetAnimation();
    const int frameOf[] = {0, 1, 1, 1, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.FrameOfLayer(i), frameOf[i]) << i;
    EXPECT_EQ(a.FrameOfLayer(5), -1);
    EXPECT_EQ(a.FrameOfLayer(-1), -1);
    const int layerOf[] = {0, 3, 4, -1, -1};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(a.LayerOfFrame(n), layerOf[n]) << n;
    EXPECT_EQ(a.LayerOfFrame(-1), -1);
    EXPECT_EQ(a.GetFrameLayers(), (std::vector<int>{0, 3, 4}));
}

TEST(OnionSkin, NestedFoldersAndMissingFolders)
{
    CMangaEngine e(nullptr, nullptr);
    e.Reset(32, 32);
    dt::AddLayer(e, 1, 21);                          // 0 in folder 21
    dt::AddLayer(e, 21, 20, CMangaLayer::kFolder);   // 1 folder inside 20
    dt::AddLayer(e, 20, -1, CMangaLayer::kFolder);   // 2 top level
    dt::AddLayer(e, 4, 99);                          // 3 its folder is missing
    dt::AddLayer(e, 5);                              // 4 top level
    CMangaEngineAnimation& a = *e.GetAnimation();
    EXPECT_EQ(a.GetFrameLayers(), (std::vector<int>{2, 4}));
    EXPECT_EQ(a.FrameOfLayer(3), 1);

    a.SetEnabled(true);
    e.SetCurrentLayer(0); // follows folder 20 at index 2: frame 0
    EXPECT_EQ(a.GetCurrentFrame(), 0);
    EXPECT_TRUE(a.IsLayerShown(1));
    EXPECT_FALSE(a.IsLayerShown(4));
    e.SetCurrentLayer(3); // stands for itself
    EXPECT_EQ(a.GetCurrentFrame(), 1);
    EXPECT_TRUE(a.IsLayerShown(3));
    EXPECT_TRUE(a.IsLayerShown(4)); // the next top-level entry counts the same layers below it
    EXPECT_FALSE(a.IsLayerShown(2));
    // The compositor asks for the whole stack in one pass.
    for (int frame : {0, 1, 2}) {
        a.SetCurrentFrame(frame);
        const std::vector<bool> shown = a.ShownLayers();
        ASSERT_EQ(shown.size(), 5u);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(shown[size_t(i)], a.IsLayerShown(i)) << frame << " " << i;
    }
}

// A folder frame shows its members composited, then the folder in its own
// mode and opacity; a hidden member stays out of it.
TEST(OnionSkin, FolderFramesShowTheirMembers)
{
    struct Case {
        int mode;
        uint8_t alpha;
        uint8_t inside; // darkness of the square
    };
    for (const Case& c : {Case{1, 255, 255}, Case{1, 128, 128}, Case{0, 128, 128}, Case{0, 255, 255}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << int(c.alpha));
        CMangaEngine e(nullptr, nullptr);
        e.Reset(200, 150);
        dt::AddLayer(e, 1);
        dt::AddLayer(e, 2, 10)->GetTile32().FillRect(140, 130, 10, 10, 0xFF000000);
        CMangaLayer* hidden = dt::AddLayer(e, 3, 10);
        hidden->GetTile32().FillRect(0, 0, 10, 10, 0xFF000000);
        hidden->SetVisible(false);
        CMangaLayer* folder = dt::AddLayer(e, 10, -1, CMangaLayer::kFolder);
        folder->SetMode(c.mode);
        folder->SetAlpha(c.alpha);
        CMangaEngineAnimation& a = *e.GetAnimation();
        a.SetEnabled(true);
        e.SetCurrentLayer(0);
        const CImageTile8& next = a.GetNextMask();
        EXPECT_NEAR(next.GetPixel(145, 135), c.inside, 1);
        EXPECT_EQ(next.GetPixel(139, 135), 0);
        EXPECT_EQ(next.GetPixel(5, 5), 0);
        EXPECT_NEAR(a.GetNextMipmap().Level(1)->GetPixel(72, 67), c.inside, 1);
    }
}

// A (0), B (1), C (2) at top level: A a black square, B grey, C an 8-bit
// layer of two values at an offset.
class OnionSkinMasks : public ::testing::Test {
protected:
    void SetUp() override
    {
        e_.Reset(300, 200);
        dt::AddLayer(e_, 1)->GetTile32().FillRect(10, 10, 20, 20, 0xFF000000);
        dt::AddLayer(e_, 2)->GetTile32().FillRect(0, 0, 300, 200, 0x80808080);
        CMangaLayer* c = dt::AddLayer(e_, 3, -1, CMangaLayer::k8bpp);
        c->GetTile8().FillRect(0, 0, 10, 10, 200);
        c->GetTile8().SetPixel(20, 0, 255);
        c->SetOffset(150, 130);
    }

    CMangaEngine e_{nullptr, nullptr};
};

TEST_F(OnionSkinMasks, NeighboursOfTheCurrentFrameAsDarknessCoverage)
{
    CMangaEngineAnimation& a = *e_.GetAnimation();
    a.SetEnabled(true);
    e_.SetCurrentLayer(1);
    EXPECT_EQ(a.GetCurrentFrame(), 1);
    EXPECT_FALSE(a.IsLayerShown(0));
    EXPECT_TRUE(a.IsLayerShown(1));
    EXPECT_FALSE(a.IsLayerShown(2));

    const CImageTile8& prev = a.GetPrevMask();
    ASSERT_EQ(prev.Width(), 300);
    EXPECT_EQ(prev.GetPixel(10, 10), 255);
    EXPECT_EQ(prev.GetPixel(29, 29), 255);
    EXPECT_EQ(prev.GetPixel(30, 29), 0);
    // An 8-bit frame is black through its values, at its offset.
    const CImageTile8& next = a.GetNextMask();
    EXPECT_EQ(next.GetPixel(150, 130), 200);
    EXPECT_EQ(next.GetPixel(159, 139), 200);
    EXPECT_EQ(next.GetPixel(170, 130), 255);
    EXPECT_EQ(next.GetPixel(149, 130), 0);
    // The reduced levels follow the masks.
    EXPECT_EQ(a.GetPrevMipmap().Level(1)->GetPixel(7, 7), 255);
    EXPECT_EQ(a.GetNextMipmap().Level(1)->GetPixel(77, 67), 200);
    EXPECT_EQ(a.GetPrevTint(), 0xFFFF0000u);
    EXPECT_EQ(a.GetNextTint(), 0xFF00FF00u);
    EXPECT_EQ(a.GetTintAlpha(), 64);
    EXPECT_TRUE(a.ShowNeighbours());

    // With A current there is no previous frame; B is the next one, its grey
    // at half opacity giving half its darkness.
    e_.SetCurrentLayer(0);
    EXPECT_FALSE(a.GetPrevMask().HasContent());
    EXPECT_FALSE(a.GetPrevMipmap().Level(1)->HasContent());
    const uint8_t v = a.GetNextMask().GetPixel(100, 100);
    EXPECT_GE(v, 62);
    EXPECT_LE(v, 65);
    EXPECT_EQ(a.GetNextMask().GetPixel(299, 199), v);

    e_.SetCurrentLayer(2);
    EXPECT_FALSE(a.GetNextMask().HasContent());
    EXPECT_EQ(a.GetPrevMask().GetPixel(100, 100), v);
}

TEST_F(OnionSkinMasks, OffTheModeLeavesFrameAndMasksAlone)
{
    CMangaEngineAnimation& a = *e_.GetAnimation();
    e_.SetCurrentLayer(2);
    EXPECT_EQ(a.GetCurrentFrame(), 0);
    EXPECT_FALSE(a.GetPrevMask().HasContent());

    a.SetEnabled(true);
    e_.SetCurrentLayer(1);
    a.SetEnabled(false);
    e_.SetCurrentLayer(2);
    EXPECT_EQ(a.GetCurrentFrame(), 1);
    EXPECT_EQ(a.GetPrevMask().GetPixel(10, 10), 255);
}

} // namespace
