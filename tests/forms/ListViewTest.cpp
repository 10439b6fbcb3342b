/*
 * Takes one list view through columns, rows, selection, emptying and new columns in a single test.
 * The steps share the view and the running click count, so reordering them changes what later
 * expectations see.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTreeWidget>

#include "forms/Form.h"
#include "forms/ListView.h"
#include "tests/forms/FormsTestApp.h"

namespace {

TEST(ListView, RowsUnderColumnsWithOneWholeRowChosenByTheUser) {
  FormsApp();
  TForm form(nullptr);
  auto* view = new TListView(&form);
  view->SetParent(&form);
  view->SetBounds(0, 0, 325, 200);
  view->AddColumn(L"Action", 120);
  view->AddColumn(L"Shortcut", 80);
  ASSERT_EQ(view->ColumnCount(), 2);
  EXPECT_EQ(view->ColumnCaption(1), L"Shortcut");
  EXPECT_EQ(view->ColumnWidth(0), 120);
  view->SetColumnWidth(0, 195);
  view->SetColumnWidth(1, 130);
  EXPECT_EQ(view->ColumnWidth(0), 195);
  EXPECT_EQ(view->ColumnWidth(1), 130);
  // Two columns exist, so index 2 is one past the last and reads as width 0.
  EXPECT_EQ(view->ColumnWidth(2), 0);

  int clicks = 0;
  view->OnClick = [&](TObject*) { ++clicks; };
  EXPECT_EQ(view->AddItem(L"New", {L"Ctrl+N"}), 0);
  EXPECT_EQ(view->AddItem(L"New Project", {L""}), 1);
  EXPECT_EQ(view->AddItem(L"Open"), 2);
  EXPECT_EQ(view->Count(), 3);
  EXPECT_EQ(view->ItemCaption(1), L"New Project");
  EXPECT_EQ(view->SubItem(0, 0), L"Ctrl+N");
  // An empty sub-item, a row added without any, and a row that does not exist (7 of 3) all read as
  // empty text.
  EXPECT_EQ(view->SubItem(1, 0), L"");
  EXPECT_EQ(view->SubItem(2, 0), L"");
  EXPECT_EQ(view->SubItem(7, 0), L"");
  EXPECT_EQ(view->ItemIndex(), -1);

  // From code: no click.
  view->SetItemIndex(1);
  EXPECT_EQ(view->ItemIndex(), 1);
  EXPECT_EQ(clicks, 0);
  // The user's choice: a click, the whole row selected, nothing editable.
  auto* tree = static_cast<QTreeWidget*>(view->Widget());
  // Goes through the Qt widget, bypassing SetItemIndex, so the count rises from 0 to 1.
  tree->setCurrentItem(tree->topLevelItem(2));
  EXPECT_EQ(view->ItemIndex(), 2);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(tree->selectionBehavior(), QAbstractItemView::SelectRows);
  EXPECT_EQ(tree->editTriggers(), QAbstractItemView::NoEditTriggers);
  // Emptying leaves nothing chosen and asks for no click.
  view->Clear();
  EXPECT_EQ(view->Count(), 0);
  EXPECT_EQ(view->ItemIndex(), -1);
  EXPECT_EQ(clicks, 1);
  // No rows remain, so index 5 leaves the selection at -1.
  view->SetItemIndex(5);
  EXPECT_EQ(view->ItemIndex(), -1);
  // New columns replace the old ones.
  view->ClearColumns();
  view->AddColumn(L"A", 10);
  EXPECT_EQ(view->ColumnCount(), 1);
  EXPECT_EQ(view->ColumnCaption(0), L"A");
}

}  // namespace
