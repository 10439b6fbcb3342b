#include <gtest/gtest.h>

#include <vector>

#include "edit/LayerMerge.h"
#include "image/Image32.h"
#include "tests/edit/LayerTestSupport.h"

using namespace reru;
using et::LayerFixture;

namespace {

constexpr int k1 = CMangaLayer::k1bpp;
constexpr int k8 = CMangaLayer::k8bpp;
constexpr int k32 = CMangaLayer::k32bpp;
constexpr int k64 = CMangaLayer::k64bpp;
constexpr int kVec = CMangaLayer::kVector;
constexpr int kText = CMangaLayer::kText;
constexpr int kDir = CMangaLayer::kFolder;

} // namespace

TEST(MergeDown, OnlyPairsOfFittingKindsAreMergedAndOthersRecordNothing)
{
    const struct {
        int upper, lower;
        bool merges;
    } cases[] = {
        {k1, k1, true},    {k1, k8, true},     {k1, k32, true},   {k8, k8, true},     {k8, k32, true},
        {k32, k32, true},  {k8, k1, false},    {k32, k8, false},  {k32, k1, false},   {k64, k64, false},
        {k64, k32, false}, {k32, k64, false},  {kVec, k32, false}, {k32, kVec, false}, {kText, k32, false},
        {k32, kText, false}, {kDir, k32, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.upper << " onto " << c.lower);
        LayerFixture f;
        f.Layer(k32, L"a");
        f.Layer(c.lower, L"lower");
        f.Layer(c.upper, L"upper");
        MergeDown(&f.input);
        if (c.merges) {
            EXPECT_EQ(f.Stack(), "a lower");
            EXPECT_EQ(f.CurrentName(), "lower");
            EXPECT_EQ(f.LastLabel(), "Merge Down");
            EXPECT_EQ(f.LastKind(), 50);
            EXPECT_EQ(f.Undo(), 50);
            EXPECT_EQ(f.Stack(), "a lower upper");
            EXPECT_EQ(f.engine.GetLayer(2)->Type(), c.upper);
        } else {
            EXPECT_EQ(f.Stack(), "a lower upper");
            EXPECT_EQ(f.undo.GetCount(), 0);
        }
    }
}

TEST(MergeDown, LockedLayersFoldersAndBlendModesAreChecked)
{
    auto refused = [](auto setUp) {
        LayerFixture f;
        f.Layer(k32, L"a");
        CMangaLayer* lower = f.Layer(k8, L"lower");
        CMangaLayer* upper = f.Layer(k8, L"upper");
        setUp(f, *lower, *upper);
        MergeDown(&f.input);
        return f.engine.GetLayers().Count() == 3 && f.undo.GetCount() == 0;
    };
    EXPECT_TRUE(refused([](LayerFixture&, CMangaLayer&, CMangaLayer& u) { u.SetLocked(true); }));
    EXPECT_TRUE(refused([](LayerFixture&, CMangaLayer& l, CMangaLayer&) { l.SetLocked(true); }));
    // Onto a layer that is not 32-bit, the blend modes must be equal.
    EXPECT_TRUE(refused([](LayerFixture&, CMangaLayer&, CMangaLayer& u) { u.SetMode(3); }));
    // Not in the same folder.
    EXPECT_TRUE(refused([](LayerFixture& f, CMangaLayer&, CMangaLayer& u) {
        f.Named(L"a")->SetType(kDir);
        u.SetParentId(f.Named(L"a")->GetId());
    }));
    // A clipping 8-bit layer merges only onto a 32-bit one.
    EXPECT_TRUE(refused([](LayerFixture&, CMangaLayer&, CMangaLayer& u) { u.SetClipping(true); }));
    EXPECT_FALSE(refused([](LayerFixture&, CMangaLayer&, CMangaLayer&) {}));

    // Onto a 32-bit layer other modes are fine; the bottom layer has nothing below.
    LayerFixture f;
    f.Layer(k32, L"lower");
    f.Layer(k8, L"upper")->SetMode(3);
    MergeDown(&f.input);
    EXPECT_EQ(f.Stack(), "lower");
    MergeDown(&f.input);
    EXPECT_EQ(f.Stack(), "lower");
    EXPECT_EQ(f.undo.GetCount(), 1);
}

TEST(MergeDown, TheUpperPixelsGoIntoTheLowerLayerAndUndoRestoresBoth)
{
    LayerFixture f;
    CMangaLayer* lower = f.Layer(k8, L"lower");
    CMangaLayer* upper = f.Layer(k8, L"upper");
    lower->GetTile8().SetPixel(1, 1, 50);
    upper->GetTile8().SetPixel(2, 1, 200);
    upper->SetOffset(3, 0);  // lands at (5, 1) of the lower layer
    MergeDown(&f.input);
    const CImageTile8& merged = f.engine.GetLayer(0)->GetTile8();
    EXPECT_EQ(merged.GetPixel(1, 1), 50);
    EXPECT_EQ(merged.GetPixel(5, 1), 200);
    EXPECT_EQ(merged.GetPixel(2, 1), 0);
    f.Undo();
    EXPECT_EQ(f.Named(L"lower")->GetTile8().GetPixel(5, 1), 0);
    EXPECT_EQ(f.Named(L"upper")->GetTile8().GetPixel(2, 1), 200);
    f.Redo();
    EXPECT_EQ(f.Stack(), "lower");
    EXPECT_EQ(f.engine.GetLayer(0)->GetTile8().GetPixel(5, 1), 200);
}

TEST(MergeFolder, AThroughFolderBecomesANormalLayerHoldingItsPicture)
{
    LayerFixture f;
    f.Layer(k32, L"a");
    f.Layer(k32, L"b")->GetTile32().SetPixel(4, 4, 0xFF00FF00u);
    f.Layer(k8, L"c")->GetTile8().SetPixel(6, 6, 255);
    CMangaLayer* folder = f.Layer(kDir, L"F");
    folder->SetMode(0);
    folder->SetClipping(true);
    f.Into(L"F", {L"b", L"c"});
    f.Layer(k32, L"d");
    f.engine.SetCurrentLayer(f.IndexOf(L"F"));

    MergeFolder(&f.input);
    EXPECT_EQ(f.Stack(), "a F d");
    const CMangaLayer* merged = f.Named(L"F");
    EXPECT_EQ(merged->Type(), k32);
    EXPECT_EQ(merged->GetMode(), 1);
    EXPECT_TRUE(merged->IsClipping());
    EXPECT_EQ(f.CurrentName(), "F");
    EXPECT_EQ(merged->GetTile32().GetPixel(4, 4), 0xFF00FF00u);
    EXPECT_EQ(merged->GetTile32().GetPixel(6, 6) >> 24, 255u);
    EXPECT_EQ(f.LastLabel(), "Merge Folder");
    EXPECT_EQ(f.LastKind(), 0);
    f.Undo();
    EXPECT_EQ(f.Stack(), "a b[F] c[F] F d");

    // A plain layer and an empty folder are not merged.
    f.engine.SetCurrentLayer(0);
    MergeFolder(&f.input);
    f.Layer(kDir, L"E");
    MergeFolder(&f.input);
    EXPECT_EQ(f.undo.GetCount(), 1);
}

TEST(CombineInFolder, SelectedLayersOfDifferentFoldersGoIntoOneNewFolder)
{
    LayerFixture f;
    f.Layer(k32, L"a");
    f.Layer(k32, L"x");
    f.Layer(kDir, L"A");
    f.Into(L"A", {L"x"});
    f.Layer(k32, L"b");
    f.Layer(k32, L"y");
    f.Layer(kDir, L"B");
    f.Into(L"B", {L"y"});
    f.Layer(k32, L"c");
    f.Select({L"y", L"x"});
    CombineInFolder(&f.input);
    f.engine.GetCurrentLayer()->SetName(L"N");
    EXPECT_EQ(f.Stack(), "a A b x[N] y[N] N[B] B c");
    EXPECT_EQ(f.CurrentName(), "N");
    EXPECT_EQ(f.LastLabel(), "Combine In Folder");
    EXPECT_EQ(f.LastKind(), 0);
    f.Undo();
    EXPECT_EQ(f.Stack(), "a x[A] A b y[B] B c");
}

TEST(CombineInFolder, TheMembersOfASelectedFolderStayInIt)
{
    LayerFixture f;
    f.Layer(k32, L"m");
    f.Layer(k32, L"n");
    f.Layer(kDir, L"F");
    f.Into(L"F", {L"m", L"n"});
    f.Layer(k32, L"p");
    f.Layer(k32, L"q");
    f.Select({L"q", L"F"});
    CombineInFolder(&f.input);
    f.engine.GetCurrentLayer()->SetName(L"N");
    // The gathered layers keep their order in one run below the new folder.
    EXPECT_EQ(f.Stack(), "p m[F] n[F] F[N] q[N] N");
    EXPECT_EQ(f.SelectedFlags(), "000001");
}

namespace {

// The merged picture of the fixture's 64 x 64 canvas (one tile).
std::vector<uint32_t> Picture(LayerFixture& f)
{
    CImage32 tile(128, 128);
    EXPECT_TRUE(f.engine.RenderMergedTile(0, 0, tile));
    std::vector<uint32_t> pixels;
    for (int y = 0; y < f.engine.GetHeight(); ++y)
        for (int x = 0; x < f.engine.GetWidth(); ++x)
            pixels.push_back(tile.GetPixel(x, y));
    return pixels;
}

// A painted 32-bit layer with, when `attached` is given, an 8-bit layer of that role above it
// painted across part of it: 'm' a mask, 's' a stencil, 'c' a clipping layer.
void PaintedLayer(LayerFixture& f, const std::wstring& name, int x, const char* attached)
{
    f.Layer(k32, name)->GetTile32().FillRect(x, 8, 24, 40, 0xFF2050E0u);
    for (const char* role = attached; *role; ++role) {
        CMangaLayer* layer = f.Layer(k8, name + L"." + wchar_t(*role));
        layer->GetTile8().FillRect(x + 8 * int(role - attached), 16, 12, 40, 255);
        layer->SetColor(0xFFE02020u);
        if (*role == 'c') {
            layer->SetClipping(true);
        } else {
            layer->SetMasking(true);
            layer->SetMaskingType(*role == 's' ? 1 : 0);
        }
    }
}

} // namespace

// Gathering layers into a folder must leave the picture as it was: the layers clipping or masking
// a gathered layer go into the folder with it, above it in their order, and undo gives the old
// list back.
TEST(CombineInFolder, TheLayersAttachedToAGatheredLayerGoWithItAndThePictureStays)
{
    const struct {
        const char* attachedA;
        const char* attachedB;  // nullptr: no second layer
        std::initializer_list<const wchar_t*> selected;
        const char* before;
        const char* after;
    } cases[] = {
        {"m", nullptr, {L"a"}, "bg a a.m top", "bg a[N] a.m[N] N top"},
        {"s", nullptr, {L"a"}, "bg a a.s top", "bg a[N] a.s[N] N top"},
        {"c", nullptr, {L"a"}, "bg a a.c top", "bg a[N] a.c[N] N top"},
        {"cm", nullptr, {L"a"}, "bg a a.c a.m top", "bg a[N] a.c[N] a.m[N] N top"},
        {"m", "m", {L"b", L"a"}, "bg a a.m b b.m top", "bg a[N] a.m[N] b[N] b.m[N] N top"},
        {"m", "sc", {L"a", L"b"}, "bg a a.m b b.s b.c top", "bg a[N] a.m[N] b[N] b.s[N] b.c[N] N top"},
        // Selected with its layer, a mask is gathered once.
        {"m", nullptr, {L"a", L"a.m"}, "bg a a.m top", "bg a[N] a.m[N] N top"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.attachedA << " " << (c.attachedB ? c.attachedB : "-"));
        LayerFixture f;
        f.Layer(k32, L"bg")->GetTile32().FillRect(0, 0, 64, 64, 0xFFF0F0F0u);
        PaintedLayer(f, L"a", 4, c.attachedA);
        if (c.attachedB)
            PaintedLayer(f, L"b", 30, c.attachedB);
        f.Layer(k32, L"top")->GetTile32().FillRect(60, 60, 4, 4, 0xFF00A000u);
        ASSERT_EQ(f.Stack(), c.before);
        const std::vector<uint32_t> picture = Picture(f);
        // The attached layers do change the picture, so a folder drawn without them shows.
        f.Named(L"a." + std::wstring(1, wchar_t(c.attachedA[0])))->SetVisible(false);
        ASSERT_NE(Picture(f), picture);
        f.Named(L"a." + std::wstring(1, wchar_t(c.attachedA[0])))->SetVisible(true);

        f.Select(c.selected);
        CombineInFolder(&f.input);
        f.engine.GetCurrentLayer()->SetName(L"N");
        EXPECT_EQ(f.Stack(), c.after);
        EXPECT_EQ(f.CurrentName(), "N");
        EXPECT_TRUE(Picture(f) == picture);

        EXPECT_EQ(f.Undo(), 0);
        EXPECT_EQ(f.Stack(), c.before);
        EXPECT_TRUE(Picture(f) == picture);
    }
}
