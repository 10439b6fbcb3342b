#include "image/ClassArray.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts the live objects so that leaks and double deletes show.
struct Item {
    Item() { ++live; }
    ~Item() { --live; }
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;
    char name = '?';
    static int live;
};
int Item::live = 0;

template <class Array> std::string Names(const Array& a)
{
    std::string s;
    for (int i = 0; i < a.Count(); ++i) {
        s += a.Get(i)->name;
    }
    return s;
}

template <class Array> void Fill(Array& a, const std::string& names)
{
    for (char c : names) {
        int index = -1;
        Item* item = a.Add(index);
        ASSERT_NE(item, nullptr);
        item->name = c;
    }
}

class ClassArray : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(Item::live, 0); }
};

TEST_F(ClassArray, AddGetAndCapacity)
{
    reru::class_array<Item, 4> a;
    EXPECT_EQ(a.ActiveIndex(), -1);
    EXPECT_EQ(a.ActiveItem(), nullptr);
    Fill(a, "ABCD");
    EXPECT_EQ(Item::live, 4);
    EXPECT_EQ(a.ActiveIndex(), 3);
    EXPECT_EQ(a.ActiveItem()->name, 'D');

    int index = 77;
    EXPECT_EQ(a.Add(index), nullptr);
    EXPECT_EQ(a.Insert(0), nullptr);
    EXPECT_EQ(index, 77);
    EXPECT_EQ(a.Count(), 4);
    EXPECT_EQ(Item::live, 4);
    EXPECT_EQ(Names(a), "ABCD");

    EXPECT_EQ(a.Get(-1), nullptr);
    EXPECT_EQ(a.Get(4), nullptr);
    a.SetActive(4);
    a.SetActive(-1);
    EXPECT_EQ(a.ActiveIndex(), 3);
    a.SetActive(1);
    EXPECT_EQ(a.ActiveItem()->name, 'B');
}

TEST_F(ClassArray, FullSizeListRefusesTheExtraEntry)
{
    reru::class_array<Item, 1024> a;
    int index = 0;
    for (int i = 0; i < 1024; ++i) {
        ASSERT_NE(a.Add(index), nullptr);
    }
    EXPECT_EQ(a.Add(index), nullptr);
    EXPECT_EQ(a.Count(), 1024);
    EXPECT_EQ(index, 1023);
}

TEST_F(ClassArray, DeleteClosesTheGapAndKeepsTheActiveIndexValid)
{
    reru::class_array<Item, 8> a;
    Fill(a, "ABCD");
    EXPECT_TRUE(a.Delete(3));  // the active last entry
    EXPECT_EQ(Names(a), "ABC");
    EXPECT_EQ(a.ActiveIndex(), 2);
    EXPECT_EQ(Item::live, 3);

    a.SetActive(1);
    EXPECT_TRUE(a.Delete(0));  // before the active one: the index now names the follower
    EXPECT_EQ(Names(a), "BC");
    EXPECT_EQ(a.ActiveItem()->name, 'C');

    EXPECT_FALSE(a.Delete(2));
    EXPECT_FALSE(a.Delete(-1));
    EXPECT_TRUE(a.Delete(0));
    EXPECT_TRUE(a.Delete(0));
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.ActiveIndex(), -1);
    EXPECT_FALSE(a.Delete(0));
    int index = -1;
    a.Add(index);
    EXPECT_EQ(a.ActiveIndex(), 0);
}

TEST_F(ClassArray, MoveKeepsTheOrderOfTheOthers)
{
    const struct {
        int to, from;
        bool done;
        const char* result;
        int active;
    } cases[] = {
        {0, 3, true, "DABC", 0},  {3, 0, true, "BCDA", 3},  {1, 2, true, "ACBD", 1},
        {2, 1, true, "ACBD", 2},  {2, 2, false, "ABCD", 3}, {4, 0, false, "ABCD", 3},
        {0, -1, false, "ABCD", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.to) + "<-" + std::to_string(c.from));
        reru::class_array<Item, 8> a;
        Fill(a, "ABCD");
        EXPECT_EQ(a.Move(c.to, c.from), c.done);
        EXPECT_EQ(Names(a), c.result);
        EXPECT_EQ(a.ActiveIndex(), c.active);
    }
    reru::class_array<Item, 8> one;
    Fill(one, "A");
    EXPECT_FALSE(one.Move(0, 0));
}

TEST_F(ClassArray, MoveBlockKeepsTheOrderOfTheRunAndTheOthers)
{
    const struct {
        int to, from, n;
        bool done;
        const char* result;
        int active;
    } cases[] = {
        {0, 2, 2, true, "CDABEF", 1},   {4, 0, 2, true, "CDABEF", 3},   {6, 1, 2, true, "ADEFBC", 5},
        {1, 3, 3, true, "ADEFBC", 3},   {5, 1, 1, true, "ACDEBF", 4},   {6, 5, 1, true, "ABCDEF", 5},
        {3, 3, 1, false, "ABCDEF", 5},  {7, 0, 1, false, "ABCDEF", 5},  {-1, 2, 1, false, "ABCDEF", 5},
        {0, 6, 1, false, "ABCDEF", 5},
        // A run that reaches past the end, an empty run and a target inside the run
        // would read or write outside the table; they are refused.
        {0, 4, 3, false, "ABCDEF", 5},  {0, 2, 0, false, "ABCDEF", 5},  {2, 1, 3, false, "ABCDEF", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.to) + "<-" + std::to_string(c.from) + "x" + std::to_string(c.n));
        reru::class_array<Item, 8> a;
        Fill(a, "ABCDEF");
        EXPECT_EQ(a.MoveBlock(c.to, c.from, c.n), c.done);
        EXPECT_EQ(Names(a), c.result);
        EXPECT_EQ(a.ActiveIndex(), c.active);
    }
}

TEST_F(ClassArray, InsertPutsTheNewObjectInPlace)
{
    reru::class_array<Item, 8> a;
    Fill(a, "AB");
    a.Insert(0)->name = 'n';
    EXPECT_EQ(Names(a), "nAB");
    EXPECT_EQ(a.ActiveIndex(), 0);
    a.Insert(3)->name = 'e';  // one past the end appends
    EXPECT_EQ(Names(a), "nABe");
    EXPECT_EQ(a.ActiveIndex(), 3);
}

TEST_F(ClassArray, ReplaceHandsBackTheOldObjectAndKeepsSelection)
{
    reru::class_array_sel<Item, 4> a;
    Fill(a, "ABC");
    a.Flags().Set(0, true);
    auto* other = new Item;
    other->name = 'x';
    Item* old = a.Replace(1, other);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->name, 'B');
    delete old;
    EXPECT_EQ(Names(a), "AxC");
    EXPECT_TRUE(a.IsSelected(0));
    EXPECT_EQ(a.ActiveIndex(), 2);
    // Outside the array or without an object nothing changes.
    auto* spare = new Item;
    EXPECT_EQ(a.Replace(3, spare), nullptr);
    EXPECT_EQ(a.Replace(-1, spare), nullptr);
    EXPECT_EQ(a.Replace(0, nullptr), nullptr);
    delete spare;
    EXPECT_EQ(Names(a), "AxC");
}

TEST_F(ClassArray, ClearDeletesEverythingButKeepsTheActiveIndex)
{
    reru::class_array<Item, 8> a;
    Fill(a, "ABC");
    a.SetActive(1);
    a.Clear();
    EXPECT_EQ(Item::live, 0);
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.ActiveItem(), nullptr);
    EXPECT_EQ(a.ActiveIndex(), -1);
    Fill(a, "D");
    EXPECT_EQ(a.ActiveIndex(), 0);
}

TEST_F(ClassArray, FlagArraySet)
{
    reru::class_array<bool, 4> flags;
    int index = 0;
    *flags.Add(index) = false;
    flags.Set(0, true);
    flags.Set(1, true);  // outside: ignored
    EXPECT_TRUE(*flags.Get(0));
    EXPECT_EQ(flags.Count(), 1);
}

using List = reru::class_array_sel<Item, 8>;

std::string Selection(const List& list)
{
    std::string s;
    for (int i = 0; i < list.Count(); ++i) {
        s += list.IsSelected(i) ? '1' : '0';
    }
    return s;
}

TEST_F(ClassArray, SelectionListAddAndInsertSelectOnlyTheNewObject)
{
    List list;
    Fill(list, "AB");
    EXPECT_EQ(Selection(list), "01");
    EXPECT_EQ(list.ActiveIndex(), 1);
    list.Insert(0)->name = 'n';
    EXPECT_EQ(Names(list), "nAB");
    EXPECT_EQ(Selection(list), "100");
    EXPECT_EQ(list.ActiveIndex(), 0);
    EXPECT_EQ(list.SelectedCount(), 1);
    EXPECT_FALSE(list.IsSelected(3));
    EXPECT_FALSE(list.IsSelected(-1));
}

TEST_F(ClassArray, SelectionListAtCapacityOnlyRevalidates)
{
    reru::class_array_sel<Item, 3> list;
    Fill(list, "ABC");
    list.Flags().Set(0, true);
    list.Flags().Set(2, false);
    list.SetActive(1);
    int index = 9;
    EXPECT_EQ(list.Add(index), nullptr);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Flags().Count(), 3);
    EXPECT_EQ(list.ActiveIndex(), 1);
    std::string s;
    for (int i = 0; i < 3; ++i) {
        s += list.IsSelected(i) ? '1' : '0';
    }
    EXPECT_EQ(s, "010");
}

TEST_F(ClassArray, DeletingTheActiveSelectedObjectActivatesTheLastSelected)
{
    List list;
    Fill(list, "ABCDEFG");
    list.SelectSingle(2);
    list.Flags().Set(5, true);
    EXPECT_EQ(Selection(list), "0010010");
    EXPECT_TRUE(list.Delete(2));
    EXPECT_EQ(Names(list), "ABDEFG");
    EXPECT_EQ(Selection(list), "000010");  // the flag moved with its object
    EXPECT_EQ(list.ActiveIndex(), 4);
    EXPECT_EQ(list.ActiveItem()->name, 'F');
    EXPECT_EQ(list.Flags().ActiveIndex(), 4);

    // The deleted object's flag does not live on: deleting the only selected
    // object leaves exactly the new active one selected.
    EXPECT_TRUE(list.Delete(4));
    EXPECT_EQ(Selection(list), "00001");
    EXPECT_EQ(list.ActiveIndex(), 4);
    EXPECT_FALSE(list.Delete(9));
}

TEST_F(ClassArray, SelectionFollowsMovesAndBlockMoves)
{
    List list;
    Fill(list, "ABCDEF");
    list.SelectSingle(1);
    list.Flags().Set(2, true);
    EXPECT_EQ(Selection(list), "011000");

    EXPECT_TRUE(list.MoveBlock(6, 1, 2));
    EXPECT_EQ(Names(list), "ADEFBC");
    EXPECT_EQ(Selection(list), "000011");
    EXPECT_EQ(list.ActiveIndex(), 5);

    EXPECT_TRUE(list.MoveActive(0));
    EXPECT_EQ(Names(list), "CADEFB");
    EXPECT_EQ(Selection(list), "100001");
    EXPECT_EQ(list.ActiveIndex(), 0);

    EXPECT_FALSE(list.Move(0, 0));
    EXPECT_FALSE(list.MoveBlock(2, 0, 3));
    EXPECT_EQ(Selection(list), "100001");
    EXPECT_EQ(list.Flags().Count(), list.Count());
}

TEST_F(ClassArray, ValidateSelectionKeepsSomethingSelected)
{
    List list;
    list.ValidateSelection();  // empty: nothing to do
    Fill(list, "ABCD");
    list.ClearSelection();
    list.SetActive(2);
    list.ValidateSelection();
    EXPECT_EQ(Selection(list), "0010");

    // An unselected active object gives way to the last selected one.
    list.Flags().Set(0, true);
    list.Flags().Set(1, true);
    list.Flags().Set(2, false);
    list.ValidateSelection();
    EXPECT_EQ(list.ActiveIndex(), 1);

    list.SelectSingle(3);
    EXPECT_EQ(Selection(list), "0001");
    list.SelectSingle(7);
    EXPECT_EQ(Selection(list), "0001");

    list.SetActive(0);  // moves the active index only
    EXPECT_EQ(list.ActiveIndex(), 0);
    EXPECT_EQ(Selection(list), "0001");
}

TEST_F(ClassArray, InsertBeyondTheEndAppendsAndValidationPrefersTheTopmostSelected)
{
    List list;
    Fill(list, "ABCDE");
    list.Flags().Set(1, true);  // more selected than the new object
    list.Insert(7)->name = 'n';
    EXPECT_EQ(Names(list), "ABCDEn");
    EXPECT_EQ(list.ActiveIndex(), 5);
    EXPECT_EQ(Selection(list), "000001");
    list.Insert(2)->name = 'm';
    EXPECT_EQ(Names(list), "ABmCDEn");
    EXPECT_EQ(list.ActiveIndex(), 2);
    EXPECT_EQ(Selection(list), "0010000");

    // Items 1 and 3 selected, the active item 0 not: the topmost becomes active.
    list.ClearSelection();
    list.Flags().Set(1, true);
    list.Flags().Set(3, true);
    list.SetActive(0);
    list.ValidateSelection();
    EXPECT_EQ(list.ActiveIndex(), 3);
    EXPECT_EQ(list.GetSelected()->name, 'C');
    EXPECT_EQ(Selection(list), "0101000");
}

TEST_F(ClassArray, SelectItemSetsOrTogglesAndDeleteActiveRevalidates)
{
    List list;
    Fill(list, "ABCD");  // D active and selected
    list.SelectItem(1, true);
    EXPECT_EQ(Selection(list), "0101");
    EXPECT_EQ(list.ActiveIndex(), 1);
    // Toggling the active object off hands the active index to the topmost selected one.
    list.SelectItem(1, false);
    EXPECT_EQ(Selection(list), "0001");
    EXPECT_EQ(list.ActiveIndex(), 3);
    // The last selected object cannot be toggled away: validation selects it again.
    list.SelectItem(3, false);
    EXPECT_EQ(Selection(list), "0001");
    list.SelectItem(4, true);
    list.SelectItem(-1, false);
    EXPECT_EQ(Selection(list), "0001");

    // Deleting the last object while it is active: the one below takes over.
    EXPECT_TRUE(list.DeleteActive());
    EXPECT_EQ(Names(list), "ABC");
    EXPECT_EQ(list.ActiveIndex(), 2);
    EXPECT_EQ(Selection(list), "001");
    EXPECT_TRUE(list.DeleteActive());
    EXPECT_TRUE(list.DeleteActive());
    EXPECT_TRUE(list.DeleteActive());
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ActiveIndex(), -1);
    EXPECT_EQ(list.GetSelected(), nullptr);
    EXPECT_FALSE(list.DeleteActive());
    EXPECT_NE(list.Append(), nullptr);
    EXPECT_EQ(list.ActiveIndex(), 0);
    EXPECT_EQ(Selection(list), "1");
}

} // namespace

TEST_F(ClassArray, SelectionListClearDeletesObjectsAndFlags)
{
    reru::class_array_sel<Item, 4> a;
    Fill(a, "ABC");
    a.Flags().Set(0, true);
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Flags().Count(), 0);
    EXPECT_EQ(a.ActiveIndex(), -1);
    EXPECT_EQ(a.ActiveItem(), nullptr);
    EXPECT_EQ(a.SelectedCount(), 0);
    EXPECT_EQ(Item::live, 0);
    // It fills up again from the start, to full capacity.
    Fill(a, "WXYZ");
    EXPECT_EQ(Names(a), "WXYZ");
    EXPECT_EQ(a.ActiveIndex(), 3);
    EXPECT_EQ(a.SelectedCount(), 1);
    EXPECT_TRUE(a.IsSelected(3));
}

TEST_F(ClassArray, MoveSetGathersTheListedEntriesIntoOneRun)
{
    const struct {
        int to;
        std::vector<int> set;
        bool done;
        const char* result;
    } cases[] = {
        // Target below the set: the run starts at the target.
        {0, {2, 4}, true, "CEABDF"},
        {1, {3}, true, "ADBCEF"},
        // Target above the set: the run ends just below the entry at the target.
        {5, {0, 2}, true, "BDEACF"},
        {6, {1, 2}, true, "ADEFBC"},
        {9, {0}, true, "BCDEFA"},   // clamped to the count
        {-3, {5}, true, "FABCDE"},  // clamped to 0
        // Target among the set: the run starts at the target less the set's size.
        {3, {1, 4}, true, "ABECDF"},
        {2, {2, 3}, true, "CDABEF"},
        // Refused: nothing changes.
        {2, {}, false, "ABCDEF"},
        {2, {3, 1}, false, "ABCDEF"},
        {2, {1, 1}, false, "ABCDEF"},
        {2, {1, 6}, false, "ABCDEF"},
        {2, {-1, 2}, false, "ABCDEF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.to << ", " << c.set.size() << " listed");
        reru::class_array<Item, 8> a;
        Fill(a, "ABCDEF");
        a.SetActive(2);
        EXPECT_EQ(a.MoveSet(c.to, c.set), c.done);
        EXPECT_EQ(Names(a), c.result);
        EXPECT_EQ(a.ActiveIndex(), 2);  // the index, not the entry
    }

    reru::class_array<Item, 8> one;
    Fill(one, "A");
    EXPECT_FALSE(one.MoveSet(0, {0}));
}

TEST_F(ClassArray, MoveSetAndSetSelectedKeepTheFlagsWithTheirObjects)
{
    List list;
    Fill(list, "ABCDEF");
    list.SelectSingle(0);
    list.SetSelected(3, true);
    EXPECT_EQ(Selection(list), "100100");
    EXPECT_TRUE(list.MoveSet(6, {0, 3}));
    EXPECT_EQ(Names(list), "BCEFAD");
    EXPECT_EQ(Selection(list), "000011");
    EXPECT_EQ(list.Flags().Count(), list.Count());

    // The active index did not move, so it now names an unselected object;
    // the next validation (here through SetSelected) moves it to the topmost
    // selected one.
    list.SetSelected(9, true);  // outside: no flag, only the validation
    EXPECT_EQ(list.ActiveIndex(), 5);
    list.SetSelected(5, false);
    EXPECT_EQ(Selection(list), "000010");
    EXPECT_EQ(list.ActiveIndex(), 4);
    // Clearing the last selected flag selects the active object again.
    list.SetSelected(4, false);
    EXPECT_EQ(Selection(list), "000010");
}

TEST_F(ClassArray, SelectRangeAndToggleSelectedLeaveTheActiveObjectSelected)
{
    List list;
    Fill(list, "ABCDEF");
    list.SelectSingle(4);
    list.SetSelected(0, true);
    // Downwards and upwards from the active object, both ends included; other flags stay.
    list.SelectRange(2);
    EXPECT_EQ(Selection(list), "101110");
    list.SelectSingle(1);
    list.SelectRange(3);
    EXPECT_EQ(Selection(list), "011100");
    list.SelectRange(9);
    list.SelectRange(-1);
    EXPECT_EQ(Selection(list), "011100");
    EXPECT_EQ(list.ActiveIndex(), 1);

    list.ToggleSelected(2);
    list.ToggleSelected(5);
    EXPECT_EQ(Selection(list), "010101");
    // The active object's flag never flips this way; indices outside are ignored.
    list.ToggleSelected(1);
    list.ToggleSelected(6);
    list.ToggleSelected(-1);
    EXPECT_EQ(Selection(list), "010101");
}
