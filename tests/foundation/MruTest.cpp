/*
 * Tests a list of recently used paths that keeps the newest first, holds at most the capacity
 * given to Init, and is stored in a config section under a key prefix followed by the position.
 * Init comes first and names the store; Load fills the list from it, Add and MoveToFront reorder
 * it, and Save writes it back. Each test compares the used part of the list, or the stored keys,
 * after such a sequence.
 */
#include "foundation/Mru.h"

#include "foundation/ConfigFile.h"

#include <gtest/gtest.h>

namespace {

// Entries spans the whole capacity, four places right after Init(…, 4, …), so only the first Count
// of them hold paths.
std::vector<std::wstring> InUse(const reru::CMRU& mru)
{
    return std::vector<std::wstring>(mru.Entries().begin(), mru.Entries().begin() + mru.Count());
}

TEST(Mru, AddMovesKnownPathsToTheFrontAndDropsTheOldest)
{
    // Load and Save take no store and work on the one whose address Init received, so it must live
    // as long as the list is used.
    reru::CConfigFile store;
    reru::CMRU mru;
    mru.Init(&store, 4, "Config", "MRUFiles");
    EXPECT_EQ(mru.Entries().size(), 4u);
    EXPECT_FALSE(mru.Add(L""));
    EXPECT_TRUE(mru.Add(L"/a"));
    EXPECT_TRUE(mru.Add(L"/b"));
    EXPECT_TRUE(mru.Add(L"/c"));
    EXPECT_TRUE(mru.Add(L"/d"));
    EXPECT_EQ(InUse(mru), (std::vector<std::wstring>{L"/d", L"/c", L"/b", L"/a"}));

    // False means that no new path came in: the known one only moves to the front and the others
    // keep their order.
    EXPECT_FALSE(mru.Add(L"/a"));  // at position 3
    EXPECT_EQ(InUse(mru), (std::vector<std::wstring>{L"/a", L"/d", L"/c", L"/b"}));
    EXPECT_TRUE(mru.Add(L"/A"));  // case matters

    EXPECT_EQ(InUse(mru), (std::vector<std::wstring>{L"/A", L"/a", L"/d", L"/c"}));
    EXPECT_TRUE(mru.Add(L"/e"));
    EXPECT_EQ(mru.Count(), 4);
    EXPECT_FALSE(mru.Contains(L"/c"));
    EXPECT_TRUE(mru.Contains(L"/e"));

    EXPECT_FALSE(mru.MoveToFront(-1));
    EXPECT_FALSE(mru.MoveToFront(4));
    // Position 2 of /e, /A, /a, /d is /a. Position 4 is refused above because the last valid one
    // is Count - 1.
    EXPECT_TRUE(mru.MoveToFront(2));
    EXPECT_EQ(InUse(mru), (std::vector<std::wstring>{L"/a", L"/e", L"/A", L"/d"}));
}

TEST(Mru, SeventeenthPathDropsTheOldestOfSixteen)
{
    reru::CConfigFile store;
    reru::CMRU mru;
    mru.Init(&store, 16, "Config", "MRUFiles");
    // Paths 0 to 16 go in; the last Add pushes out /file0, which leaves /file1 at position 15.
    for (int i = 0; i < 17; ++i) {
        EXPECT_TRUE(mru.Add(L"/file" + std::to_wstring(i)));
    }
    EXPECT_EQ(mru.Count(), 16);
    EXPECT_EQ(mru.Entries()[0], L"/file16");
    EXPECT_EQ(mru.Entries()[15], L"/file1");
    EXPECT_FALSE(mru.Contains(L"/file0"));
}

TEST(Mru, LoadSkipsGapsAndDuplicatesAndSaveWritesThePositions)
{
    reru::CConfigFile store;
    store.SetStr("Config", "MRUFiles0", L"/one");
    store.SetStr("Config", "MRUFiles2", L"/two \u6f22");
    store.SetStr("Config", "MRUFiles3", L"/one");
    store.SetNum("Config", "MRUFiles4", 5);         // not a text: ignored
    store.SetStr("Config", "MRUFiles9", L"/far");   // beyond the capacity
    store.SetStr("Other", "MRUFiles1", L"/elsewhere");

    reru::CMRU mru;
    mru.Init(&store, 8, "Config", "MRUFiles");
    EXPECT_TRUE(mru.Load());
    // Keys 0 and 2 close up to positions 0 and 1; key 1 is missing from this section and key 3
    // repeats /one.
    EXPECT_EQ(InUse(mru), (std::vector<std::wstring>{L"/one", L"/two \u6f22"}));

    mru.Add(L"/three");
    EXPECT_TRUE(mru.Save());
    std::wstring text;
    EXPECT_TRUE(store.GetStr("Config", "MRUFiles0", text));
    EXPECT_EQ(text, L"/three");
    EXPECT_TRUE(store.GetStr("Config", "MRUFiles1", text));
    EXPECT_EQ(text, L"/one");
    EXPECT_TRUE(store.GetStr("Config", "MRUFiles2", text));
    EXPECT_EQ(text, L"/two \u6f22");
    // Keys beyond the count are left as they were.
    EXPECT_TRUE(store.GetStr("Config", "MRUFiles3", text));
    // This leftover equals the path now stored at position 1, so another Load would skip it as a
    // duplicate.
    EXPECT_EQ(text, L"/one");
}

TEST(Mru, InitAgainEmptiesTheListAndEmptyValuesAreNoPaths)
{
    reru::CConfigFile store;
    store.SetStr("Config", "MRUFiles0", L"");
    store.SetStr("Config", "MRUFiles1", L"/a");
    store.SetStr("Config", "MRUFiles2", L"");
    store.SetStr("Config", "MRUFiles3", L"/b");

    reru::CMRU mru;
    mru.Init(&store, 4, "Config", "MRUFiles");
    EXPECT_TRUE(mru.Load());
    EXPECT_EQ(InUse(mru), (std::vector<std::wstring>{L"/a", L"/b"}));

    // A list set up again holds nothing until it loads: saving it must not blank stored paths.
    reru::CConfigFile other;
    mru.Init(&other, 4, "Config", "MRUFiles");
    EXPECT_EQ(mru.Count(), 0);
    EXPECT_TRUE(mru.Save());
    // Null means the key was not created at all, which differs from a key with an empty text.
    EXPECT_EQ(other.GetValue("Config", "MRUFiles0"), nullptr);
    mru.Init(&store, 4, "Config", "MRUFiles");
    EXPECT_TRUE(mru.Load());
    EXPECT_EQ(InUse(mru), (std::vector<std::wstring>{L"/a", L"/b"}));
}

TEST(Mru, WithoutStoreOrCapacityNothingBreaks)
{
    reru::CMRU none;
    EXPECT_EQ(none.Count(), 0);
    EXPECT_FALSE(none.Load());
    EXPECT_FALSE(none.Save());
    EXPECT_FALSE(none.Add(L"/a"));
    EXPECT_FALSE(none.Contains(L"/a"));

    reru::CConfigFile store;
    store.SetStr("Config", "K0", L"/a");
    reru::CMRU zero;
    // With capacity 0 loading still succeeds, but neither the stored path nor an added one finds a
    // place.
    zero.Init(&store, 0, "Config", "K");
    EXPECT_TRUE(zero.Load());
    EXPECT_FALSE(zero.Add(L"/b"));
    EXPECT_EQ(zero.Count(), 0);
}

} // namespace
