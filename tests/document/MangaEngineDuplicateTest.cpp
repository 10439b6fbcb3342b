/*
 * Checks how CMangaEngine duplicates the current layer and how it inserts a copy of a given layer.
 * Index 0 is the bottom of the stack and a folder stands above the layers it holds, so its copies
 * form a block of their own above it. A plain layer or an empty folder gives one renamed copy,
 * which is returned and becomes current. A folder with members returns null even on success, keeps
 * all names and stays current. Where structure matters, the tests compare the whole stack as pairs
 * of id and parent id.
 */
#include "document/MangaEngine.h"

#include <gtest/gtest.h>

#include <vector>

#include "DocumentTestSupport.h"

using namespace reru;

namespace {

struct Entry {
    int id, parentId;
    friend bool operator==(const Entry&, const Entry&) = default;
};

std::vector<Entry> Stack(const CMangaEngine& e)
{
    std::vector<Entry> out;
    for (int i = 0; i < e.GetLayers().Count(); ++i)
        out.push_back({e.GetLayer(i)->GetId(), e.GetLayer(i)->GetParentId()});
    return out;
}

// GoogleTest finds this through argument-dependent lookup, so it must stay in the namespace of
// Entry; a failed comparison then prints pairs such as {4, 9} instead of raw bytes.
void PrintTo(const Entry& entry, std::ostream* os) { *os << "{" << entry.id << ", " << entry.parentId << "}"; }

TEST(DuplicateLayer, CopyGoesAboveTheSourceWithTheNextIdAndBecomesCurrent)
{
    dt::ScopedLanguage english(1);
    CMangaEngine e(nullptr, nullptr);
    e.NewDocument(300, 200, CMangaLayer::k32bpp);
    // From the bottom the ids are 3, 8, 5, 1, so the 9 expected below can only be the largest id
    // plus one, not the source's id or the layer count plus one.
    e.GetLayer(0)->SetId(3);
    dt::AddLayer(e, 8);
    CMangaLayer* source = dt::AddLayer(e, 5, -1, CMangaLayer::k8bpp);
    source->SetName(L"Ink");
    source->SetColor(0xFF0000FF);
    source->GetTile8().SetPixel(250, 150, 201);
    dt::AddLayer(e, 1);
    e.SetCurrentLayer(2);

    int index = -1;
    CMangaLayer* copy = e.DuplicateLayer(index);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(index, 3);
    EXPECT_EQ(e.GetLayer(3), copy);
    EXPECT_EQ(e.GetLayer(2), source);
    EXPECT_EQ(copy->GetId(), 9);
    EXPECT_EQ(copy->GetName(), L"Copy of Ink");
    EXPECT_EQ(copy->Type(), CMangaLayer::k8bpp);
    EXPECT_EQ(copy->GetColor(), 0xFF0000FFu);
    EXPECT_EQ(copy->GetTile8().GetPixel(250, 150), 201);
    EXPECT_EQ(copy->GetEngine(), &e);
    EXPECT_EQ(e.GetCurrentLayer(), copy);
    EXPECT_EQ(e.GetLayers().SelectedCount(), 1);
    EXPECT_EQ(e.GetLayerBackup8().GetPixel(250, 150), 201);
    EXPECT_EQ(source->GetName(), L"Ink");
    EXPECT_EQ(e.GetLayers().Count(), 5);
}

TEST(DuplicateLayer, CopyNames)
{
    struct Case {
        int language;
        const wchar_t* name;
        const wchar_t* copy;
    };
    // A name that already contains the language's copy text, at any place, is kept, so repeated
    // duplication does not pile up prefixes. Language 1 puts its text in front, even of an empty
    // name; 0 and 2 append theirs.
    const Case cases[] = {
        {1, L"Ink", L"Copy of Ink"},
        {1, L"Copy of Ink", L"Copy of Ink"},
        {1, L"Copy of Copy of Ink", L"Copy of Copy of Ink"},
        {1, L"Sky Copy of 2", L"Sky Copy of 2"},
        {1, L"", L"Copy of "},
        // What the user typed is never read as a placeholder.
        {1, L"50%1 grey %2", L"Copy of 50%1 grey %2"},
        {0, L"線画", L"線画のコピー"},
        {0, L"線画のコピー", L"線画のコピー"},
        {2, L"线稿", L"线稿 副本"},
    };
    for (const Case& c : cases) {
        dt::ScopedLanguage language(c.language);
        // With both arguments filled, a layer name that went through placeholder replacement would
        // come out with <one> in place of its %1.
        SetMessageArg(1, L"<one>");
        SetMessageArg(2, L"<two>");
        CMangaEngine e(nullptr, nullptr);
        e.NewDocument(10, 10, CMangaLayer::k32bpp);
        e.GetLayer(0)->SetName(c.name);
        int index = 0;
        CMangaLayer* copy = e.DuplicateLayer(index);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetName(), c.copy);
    }
}

// The folder (id 9, top level) holds layers 4 and 7; the largest id in the
// document is 12.
class FolderDuplicate : public ::testing::Test {
protected:
    void SetUp() override
    {
        e.NewDocument(300, 200, CMangaLayer::k32bpp);
        e.GetLayer(0)->SetId(12);
        dt::AddLayer(e, 4, 9)->GetTile32().SetPixel(5, 5, 0xFF444444);
        dt::AddLayer(e, 7, 9)->SetName(L"member");
        dt::AddLayer(e, 9, -1, CMangaLayer::kFolder)->SetName(L"Folder");
        dt::AddLayer(e, 2);
        e.SetCurrentLayer(3);
    }
    CMangaEngine e{nullptr, nullptr};
};

TEST_F(FolderDuplicate, CopiesStandAboveTheFolderWithShiftedIds)
{
    int index = -1;
    EXPECT_EQ(e.DuplicateLayer(index), nullptr);
    // All copied ids move by one common amount, here 9: the smallest, 4, lands on 13, the first id
    // after 12, and 7 and 9 become 16 and 18. Parent links within the block move too, but the
    // folder's own -1 stays.
    const std::vector<Entry> expected = {{12, -1}, {4, 9}, {7, 9}, {9, -1}, {13, 18}, {16, 18}, {18, -1}, {2, -1}};
    EXPECT_EQ(Stack(e), expected);
    // Names stay, pixels come along, the folder stays current.
    EXPECT_EQ(e.GetLayer(5)->GetName(), L"member");
    EXPECT_EQ(e.GetLayer(6)->GetName(), L"Folder");
    EXPECT_EQ(e.GetLayer(4)->GetTile32().GetPixel(5, 5), 0xFF444444u);
    EXPECT_EQ(e.GetLayers().ActiveIndex(), 3);
    EXPECT_EQ(e.GetCurrentLayer()->GetId(), 9);
    EXPECT_EQ(e.GetLayers().SelectedCount(), 1);
}

TEST(DuplicateLayer, NestedFoldersKeepTheirShape)
{
    // Folder 1 holds folder 2 (which holds layer 3) and layer 6.
    CMangaEngine e(nullptr, nullptr);
    e.NewDocument(64, 64, CMangaLayer::k32bpp);
    e.GetLayer(0)->SetId(50);
    dt::AddLayer(e, 3, 2);
    dt::AddLayer(e, 2, 1, CMangaLayer::kFolder);
    dt::AddLayer(e, 6, 1);
    dt::AddLayer(e, 1, -1, CMangaLayer::kFolder);
    int index = 0;
    EXPECT_EQ(e.DuplicateLayer(index), nullptr);
    // The largest id is 50 and the smallest copied one is 1, so the shift is 50. Indirect members
    // come along: layer 3 in folder 2 becomes 53 in 52, and 52 hangs in the copied folder 51.
    const std::vector<Entry> expected = {{50, -1}, {3, 2},   {2, 1},   {6, 1},  {1, -1},
                                         {53, 52}, {52, 51}, {56, 51}, {51, -1}};
    EXPECT_EQ(Stack(e), expected);
    EXPECT_EQ(e.GetLayers().ActiveIndex(), 4);
}

TEST_F(FolderDuplicate, AnEmptyFolderIsDuplicatedAsOneLayer)
{
    dt::ScopedLanguage english(1);
    // The added folder is current at once, at index 5, which is why its copy is expected at 6.
    dt::AddLayer(e, 40, -1, CMangaLayer::kFolder)->SetName(L"Empty");
    int index = 0;
    CMangaLayer* copy = e.DuplicateLayer(index);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(index, 6);
    EXPECT_TRUE(copy->IsFolder());
    EXPECT_EQ(copy->GetId(), 41);
    EXPECT_EQ(copy->GetName(), L"Copy of Empty");
    EXPECT_EQ(e.GetCurrentLayer(), copy);
}

TEST_F(FolderDuplicate, AFolderThatDoesNotFitIsNotCopiedAtAll)
{
    // Three copies are needed: with 1022 layers nothing is copied, with 1021
    // everything is.
    while (e.GetLayers().Count() < 1022)
        dt::AddLayer(e, 100 + e.GetLayers().Count());
    e.SetCurrentLayer(3);
    // 1022 + 3 would pass the limit of 1024 layers. A check made layer by layer would leave two
    // members without their folder.
    const std::vector<Entry> before = Stack(e);
    int index = 0;
    EXPECT_EQ(e.DuplicateLayer(index), nullptr);
    EXPECT_EQ(Stack(e), before);
    EXPECT_EQ(e.GetLayers().ActiveIndex(), 3);

    e.GetLayers().Delete(1021);
    e.SetCurrentLayer(3);
    e.DuplicateLayer(index);
    EXPECT_EQ(e.GetLayers().Count(), 1024);
    EXPECT_EQ(e.GetLayer(6)->GetParentId(), -1);
    EXPECT_EQ(e.GetLayer(4)->GetParentId(), e.GetLayer(6)->GetId());
}

TEST(InsertLayerCopy, PutsACopyAboveTheIndex)
{
    CMangaEngine e(nullptr, nullptr);
    e.NewDocument(100, 100, CMangaLayer::k32bpp);
    CMangaLayer* top = dt::AddLayer(e, 1, -1, CMangaLayer::k1bpp);
    top->GetTile1().SetPixel(3, 3, 1);
    CMangaLayer* copy = e.InsertLayerCopy(0, *top);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(e.GetLayer(1), copy);
    // The id is copied as it is, so two layers now share id 1. The insertion moves the source to
    // index 2, yet its pointer stays valid and is used again below.
    EXPECT_EQ(copy->GetId(), 1);
    EXPECT_EQ(copy->GetTile1().GetPixel(3, 3), 1);
    // At the top of the stack the copy is appended.
    CMangaLayer* last = e.InsertLayerCopy(2, *top);
    EXPECT_EQ(e.GetLayers().Count(), 4);
    EXPECT_EQ(e.GetLayer(3), last);
}

} // namespace
