/*
 * Checks the shortcut table in memory: its fixed row order, the default bindings, changes by id,
 * searches by binding, backup and restore, and the action name that belongs to a command. Rows are
 * reached either by position in the public vector or by id, so the order of the rows is part of
 * the contract. Ids that are not in the table are ignored by the setters and give empty texts in
 * lookups.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "i18n/shortcuts/ShortcutCommands.h"
#include "i18n/shortcuts/TovrinShortcut.h"
#include "platform/TextToShortCut.h"

namespace {

// The key alone decides. A command with modifiers but no key counts as unbound.
int BoundCount(const CTovrinShortcut& table) {
  int bound = 0;
  for (const CShortcutPattern& c : table.commands) bound += c.key.empty() ? 0 : 1;
  return bound;
}

TEST(ShortcutTable, HoldsTheCommandsOfEachCategoryInOrder) {
  const CTovrinShortcut table;
  ASSERT_EQ(table.commands.size(), 141u);
  // The counts add up to 141, and their running sum gives the first row of a category: the seven
  // before Tool hold 92, hence ToolBrush at row 92.
  const int counts[] = {11, 18, 10, 20, 14, 14, 5, 26, 19, 4};
  std::size_t at = 0;
  for (int category = 0; category < reru::kShortcutCategoryCount; ++category) {
    const std::wstring prefix = reru::ShortcutCategoryPrefix(category);
    // The row index runs on across categories, so one missing or misplaced command shifts the
    // later rows and breaks their prefix checks.
    for (int i = 0; i < counts[category]; ++i, ++at) {
      const CShortcutPattern& c = table.commands[at];
      EXPECT_TRUE(c.id.starts_with(prefix)) << category << " " << i;
      EXPECT_EQ(reru::ShortcutCategoryOf(c.id), category);
      // Until names are set, a command carries its id as its name and has no category text.
      EXPECT_EQ(c.name, c.id);
      EXPECT_EQ(c.category, L"");
    }
    EXPECT_EQ(reru::ShortcutCategoryCommands(category).size(),
              static_cast<std::size_t>(counts[category]));
  }
  EXPECT_EQ(table.commands.front().id, L"FileNew");
  EXPECT_EQ(table.commands[39].id, L"FilterLast");
  EXPECT_EQ(table.commands[92].id, L"ToolBrush");
  EXPECT_EQ(table.commands.back().id, L"BrushSizeSmall");
  std::set<std::wstring> ids;
  for (const CShortcutPattern& c : table.commands) ids.insert(c.id);
  // The set drops repeats, so its size proves the ids unique, which setting and finding a binding
  // by id rely on.
  EXPECT_EQ(ids.size(), 141u);
  // Categories are numbered from 0 to 9, so 10 is the first index past the end.
  EXPECT_EQ(reru::ShortcutCategoryPrefix(10), L"");
  EXPECT_EQ(reru::ShortcutCategoryOf(L"Nothing"), -1);
}

TEST(ShortcutTable, DefaultsBindExactlySeventyFourDistinctKeys) {
  CTovrinShortcut table;
  EXPECT_EQ(BoundCount(table), 74);
  // Bindings made before are dropped by the reset.
  table.SetBinding(CShortcutPattern(L"FileNewProject", true, true, true, L"P"));
  table.ClearBindingOf(L"FileNew");
  table.InitDefaultShortcuts();
  EXPECT_EQ(BoundCount(table), 74);
  EXPECT_EQ(table.ShortcutText(L"FileNewProject"), L"");
  EXPECT_EQ(table.ShortcutText(L"FileNew"), L"Ctrl+N");

  // Every default is a shortcut the platform understands, and no two share one.
  std::set<std::uint16_t> values;
  for (const CShortcutPattern& c : table.commands) {
    if (c.key.empty()) continue;
    // Numbers are compared rather than texts, so two spellings of the same key would also be found
    // out. A value of 0 means that the text is no shortcut.
    const std::uint16_t value = plat::TextToShortCut(table.ShortcutText(c.id));
    EXPECT_NE(value, 0) << c.id;
    values.insert(value);
  }
  EXPECT_EQ(values.size(), 74u);
}

TEST(ShortcutTable, ShortcutTextJoinsCtrlShiftAltAndKey) {
  CTovrinShortcut table;
  // With an empty key the modifiers are still joined, which leaves a text ending in "+".
  table.SetBinding(CShortcutPattern(L"FileNewProject", true, false, false, L""));
  table.SetBinding(CShortcutPattern(L"LayerLock", false, true, true, L"F5"));
  table.SetBinding(CShortcutPattern(L"LayerDup", true, true, true, L"Del"));
  struct Case {
    const wchar_t* id;
    const wchar_t* text;
  } cases[] = {
      {L"FileSaveAs", L"Ctrl+Shift+S"},   {L"EditClear", L"Del"},
      {L"EditResize", L"Ctrl+Alt+C"},     {L"EditFillPat", L"Shift+Ins"},
      {L"ViewZoomIn", L"Ctrl+;"},         {L"ViewZoomOut", L"Ctrl+-"},
      {L"BrushSizeLarge", L"@"},          {L"BrushSizeSmall", L":"},
      {L"FileNewProject", L"Ctrl+"},      {L"LayerLock", L"Shift+Alt+F5"},
      {L"LayerDup", L"Ctrl+Shift+Alt+Del"}, {L"FileRasterNew", L""},
      {L"NoSuchCommand", L""},            {L"filenew", L""},
  };
  // Ids are matched with their case, so "filenew" gives an empty text just like an unknown
  // command.
  for (const Case& c : cases) EXPECT_EQ(table.ShortcutText(c.id), c.text) << c.id;
  // A text that ends in "+" is no shortcut.
  EXPECT_EQ(plat::TextToShortCut(table.ShortcutText(L"FileNewProject")), 0);
}

TEST(ShortcutTable, BindingsChangeOnlyTheCommandNamed) {
  CTovrinShortcut table;
  // A copy of the rows, so that the table can be compared with its state before the calls with an
  // unknown id.
  const std::vector<CShortcutPattern> before = table.commands;
  table.SetBinding(CShortcutPattern(L"Unknown", true, false, false, L"Q"));
  table.ClearBindingOf(L"Unknown");
  table.SetNames(L"Unknown", L"x", L"y");
  ASSERT_EQ(table.commands.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_TRUE(table.commands[i].SameBinding(before[i]));
    EXPECT_EQ(table.commands[i].name, before[i].name);
  }

  CShortcutPattern named(L"FileSave");
  named.name = L"Other name";
  named.key = L"F9";
  table.SetBinding(named);
  // The whole binding is replaced: the pattern has no flags set, so the default Ctrl is gone and
  // only "F9" is left.
  EXPECT_EQ(table.ShortcutText(L"FileSave"), L"F9");
  EXPECT_EQ(table.commands[4].name, L"FileSave");  // names are not copied with a binding

  table.SetNames(L"FileSave", L"Save", L"File");
  EXPECT_EQ(table.commands[4].name, L"Save");
  EXPECT_EQ(table.commands[4].category, L"File");
  table.ClearBindingOf(L"FileSave");
  // Clearing removes the key and flags but leaves the name and category set just before.
  EXPECT_EQ(table.ShortcutText(L"FileSave"), L"");
  EXPECT_EQ(table.commands[4].name, L"Save");
}

TEST(ShortcutTable, PatternOperationsTouchOnlyTheBinding) {
  CShortcutPattern a(L"EditCut", true, false, true, L"X");
  a.name = L"Cut";
  a.category = L"Edit";
  CShortcutPattern b(L"EditCopy");
  EXPECT_EQ(b.name, L"EditCopy");
  EXPECT_FALSE(b.SameBinding(a));
  // Takes over the flags and the key. The id, name and category of the target stay, so a binding
  // can be moved between commands.
  b.CopyBinding(a);
  EXPECT_TRUE(b.SameBinding(a));
  EXPECT_EQ(b.id, L"EditCopy");
  EXPECT_EQ(b.name, L"EditCopy");
  EXPECT_EQ(b.category, L"");
  // Keys compare exactly.
  CShortcutPattern lower = a;
  lower.key = L"x";
  EXPECT_FALSE(lower.SameBinding(a));
  a.ClearBinding();
  EXPECT_EQ(a.key, L"");
  EXPECT_FALSE(a.ctrl || a.shift || a.alt);
  EXPECT_EQ(a.name, L"Cut");
  const CShortcutPattern empty;
  EXPECT_EQ(empty.id, L"");
  // A cleared pattern equals an empty one although their names differ, because only flags and key
  // are compared.
  EXPECT_TRUE(empty.SameBinding(a));
}

TEST(ShortcutTable, CommandsOfCategoryAppendsByPrefix) {
  const CTovrinShortcut table;
  std::vector<CShortcutPattern> list;
  table.CommandsOfCategory(L"File", list);
  // Filter commands are not caught by "File", since the prefixes part at the fourth letter.
  ASSERT_EQ(list.size(), 11u);
  EXPECT_EQ(list.front().id, L"FileNew");
  EXPECT_EQ(list.back().id, L"FileEnv");
  table.CommandsOfCategory(L"Brush", list);  // appended, not replacing
  // The 11 File commands stay in front and the 4 Brush commands follow, so row 11 is the first of
  // Brush.
  EXPECT_EQ(list.size(), 15u);
  EXPECT_EQ(list[11].id, L"BrushPrev");
  std::vector<CShortcutPattern> none;
  // An empty prefix finds nothing, although every id formally starts with it. The lower-case
  // prefix below finds nothing either.
  table.CommandsOfCategory(L"", none);
  table.CommandsOfCategory(L"file", none);
  EXPECT_TRUE(none.empty());
  std::vector<CShortcutPattern> filters;
  table.CommandsOfCategory(L"Filter", filters);
  EXPECT_EQ(filters.size(), 20u);
  EXPECT_EQ(filters.front().id, L"FilterLast");
}

TEST(ShortcutTable, FindBindingReportsTheFirstHolderInTableOrder) {
  CTovrinShortcut table;
  CShortcutPattern found(L"Untouched");
  // Only flags and key are searched for. The id ToolBrush in the pattern plays no part, and the
  // result is overwritten with the command that holds Ctrl+S.
  EXPECT_TRUE(table.FindBinding(CShortcutPattern(L"ToolBrush", true, false, false, L"S"), found));
  EXPECT_EQ(found.id, L"FileSave");
  EXPECT_EQ(found.key, L"S");

  // Two holders of one binding (as a file may give): the earlier one is reported.
  table.SetBinding(CShortcutPattern(L"LayerLock", true, false, false, L"N"));
  EXPECT_TRUE(table.FindBinding(CShortcutPattern(L"", true, false, false, L"N"), found));
  EXPECT_EQ(found.id, L"FileNew");
  // With the first holder unbound, the same search reaches the later one.
  table.ClearBindingOf(L"FileNew");
  EXPECT_TRUE(table.FindBinding(CShortcutPattern(L"", true, false, false, L"N"), found));
  EXPECT_EQ(found.id, L"LayerLock");

  CShortcutPattern kept(L"Kept", false, false, false, L"K");
  // Without a match the output keeps its old content, so a caller has to look at the return value
  // before using it.
  EXPECT_FALSE(table.FindBinding(CShortcutPattern(L"", true, true, true, L"Q"), kept));
  EXPECT_EQ(kept.id, L"Kept");
  EXPECT_EQ(kept.key, L"K");
}

TEST(ShortcutTable, RestoreReturnsToTheBackup) {
  CTovrinShortcut table;
  table.Backup();
  table.InitShortcutCommands();  // every command unbound
  EXPECT_EQ(BoundCount(table), 0);
  table.Restore();
  EXPECT_EQ(BoundCount(table), 74);
  EXPECT_EQ(table.ShortcutText(L"FileSaveAs"), L"Ctrl+Shift+S");

  // With no backup taken, the table is kept rather than emptied.
  CTovrinShortcut fresh;
  // Copying back a backup that was never taken would leave no rows at all, so the call has to do
  // nothing here.
  fresh.Restore();
  EXPECT_EQ(fresh.commands.size(), 141u);
  EXPECT_EQ(CTovrinShortcut::BoolText(true), L"true");
  EXPECT_EQ(CTovrinShortcut::BoolText(false), L"false");
}

TEST(ShortcutActions, EachCommandHasItsOwnAction) {
  struct Case {
    const wchar_t* id;
    const wchar_t* action;
  } cases[] = {
      {L"FileNew", L"ActionFileNew"},
      {L"FileNewProject", L"ActionFileProject"},
      {L"ToolWand", L"ActionToolSelectMagic"},
      {L"LayerMergeDown", L"ActionLayerMergeDown"},
      {L"ViewZoomAdjust", L"ActionViewFit"},
      {L"BrushSizeSmall", L"ActionBrushSmall"},
      {L"ColorForeBG", L"ActionColorForeBg"},
      {L"Nothing", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(reru::ShortcutActionName(c.id), c.action) << c.id;

  std::set<std::wstring> actions;
  int named = 0;
  for (const reru::ShortcutCommand& c : reru::ShortcutCommands()) {
    actions.insert(c.action);
    // Counts the actions that are simply "Action" followed by the id. That holds for 98 of 141, so
    // the other 43, such as ActionFileProject for FileNewProject, need the lookup.
    named += std::wstring(c.action) == L"Action" + std::wstring(c.id) ? 1 : 0;
  }
  // As many different actions as commands means that no two commands share one.
  EXPECT_EQ(actions.size(), 141u);
  EXPECT_EQ(named, 98);
}

}  // namespace
