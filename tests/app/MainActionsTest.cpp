/*
 * Checks the static tables that link actions, handlers and menu items, then a live main form built
 * from them. The first tests only walk the tables, matching rows by name, so a misspelt name shows
 * up without a window. The MainMenuTest cases use the fixture's form: several swap an action's
 * OnExecute for a counter, then send keys through DispatchShortCut or as Qt events and see which
 * commands ran. Key events need the form shown and the focus set first, because the widget in
 * focus decides whether a key is typed text or a command.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <map>
#include <set>
#include <cstring>
#include <functional>
#include <string>

#include "app/MainActionTable.h"
#include "app/MainHandlers.h"
#include "app/MainMenuTable.h"
#include "app/childwin.h"
#include "app/main.h"
#include "project/NewWin.h"
#include "tests/app/MainFormFixture.h"

namespace {

// Widens byte by byte, which is right only for ASCII text such as the handler names compared here;
// a multi-byte UTF-8 character would come out as several wrong characters.
std::wstring W(const char* s) { return std::wstring(s, s + std::strlen(s)); }

TEST(MainActionTable, TenListsOf223ActionsWithSeventeenSubMenuCaptions) {
  // Indexed by the numeric value of a row's list, so the order of the numbers is the order of that
  // enumeration. They add up to the 223 names checked below.
  const int expected[kMainActionListCount] = {28, 20, 16, 30, 30, 16, 8, 29, 13, 33};
  int counts[kMainActionListCount] = {};
  int captionOnly = 0;
  std::set<std::wstring> names;
  for (const TMainActionRow& row : MainActionTable()) {
    ++counts[static_cast<int>(row.list)];
    EXPECT_TRUE(names.insert(row.name).second) << "twice: " << QString::fromWCharArray(row.name).toStdString();
    EXPECT_EQ(std::wstring(row.name).rfind(L"Action", 0), 0u);
    // A null handler marks a row that only captions a sub-menu. Every other row's handler name is
    // the action name plus "Execute", so ActionFileNew must name ActionFileNewExecute.
    if (row.handler == nullptr) {
      ++captionOnly;
    } else {
      EXPECT_EQ(W(row.handler), std::wstring(row.name) + L"Execute");
    }
  }
  EXPECT_EQ(names.size(), 223u);
  for (int i = 0; i < kMainActionListCount; ++i) EXPECT_EQ(counts[i], expected[i]) << i;
  EXPECT_EQ(captionOnly, 17);
  const std::set<std::wstring> subMenus = {
      L"ActionFileRecentFile", L"ActionFileRecentFolder", L"ActionFileRasterize",
      L"ActionFileTablet",     L"ActionEditRotate",       L"ActionFilterColor",
      L"ActionFilterSharp",    L"ActionFilterBlur",       L"ActionFilterPixel",
      L"ActionFilterDraw",     L"ActionViewConst",        L"ActionSnapBrush",
      L"ActionSnapShape",      L"ActionToolBrushGroup",   L"ActionToolShapeGroup",
      L"ActionToolSelectGroup", L"ActionHelpDev"};
  // The comparison works both ways: a listed row with a handler fails, and so does an unlisted row
  // without one. Since names are unique and 17 rows have no handler, it also proves that each of
  // the 17 names in the set is in the table.
  for (const TMainActionRow& row : MainActionTable()) {
    EXPECT_EQ(row.handler == nullptr, subMenus.count(row.name) == 1) << QString::fromWCharArray(row.name).toStdString();
  }
}

TEST(MainActionTable, CaptionsAndBindingsAsTheLayoutHasThem) {
  std::map<std::wstring, const TMainActionRow*> byName;
  // The map holds pointers to the table's own rows, not copies, so they are good only as long as
  // the table's storage lives.
  for (const TMainActionRow& row : MainActionTable()) byName[row.name] = &row;
  struct Case {
    const wchar_t* action;
    const wchar_t* caption;
    const wchar_t* english;
    const wchar_t* item;
  };
  const Case cases[] = {
      {L"ActionFileNew", L"新規作成(&N)...", L"&New...", L"FileNewItem"},
      {L"ActionFileTabletInit", L"タブレットの初期化(&I) ", L"Initialize", L"FileTabletInitItem"},
      {L"ActionFileTabletStd", L"マッピング・標準(&S)", L"Mapping -> Normal", L"FileTabletMode0Item"},
      {L"ActionEditCopyMerged", L"コピー / 統合状態(&B)", L"Copy Merged", L"EditCopyCombinedItem"},
      {L"ActionFilterColorChannelOp", L"チャンネル操作(&O)...", L"Channel Operation...", L"FilterColorARGBItem"},
      {L"ActionViewConst100", L"100%", nullptr, L"ViewZoom100Item"},
      {L"ActionViewTransBG", L"透明背景(&T)", L"Transparent Background", L"ViewCheckerItem"},
      {L"ActionSnapSave", L"ブラシスナップの保存(&S)...", L"Save...", L"SnapAddItem"},
      {L"ActionColorTrans", L"透明色 (ブラシのみ)", L"Transparent (Brush/Shape)", L"ColorTransItem"},
      {L"ActionToolLine", L"ライン描画", nullptr, L"ToolFillLineItem"},
      {L"ActionWindowLayerInfo", L"レイヤー情報の表示(&O)", L"LayerInfo/Object", L"WindowObjectItem"},
      {L"ActionHelpMT", L"マルチスレッド処理による高速化(&M)", L"&Multi Threading", L"HelpMultiThreadItem"},
      {L"ActionLayerProtectAlpha", L"ActionLayerProtectAlpha", nullptr, nullptr},
      {L"ActionBrushNext", L"次のブラシを選択", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    // Has to stop the test here: operator[] on a missing name would insert a null pointer, and the
    // next line would dereference it.
    ASSERT_TRUE(byName.count(c.action)) << QString::fromWCharArray(c.action).toStdString();
    const TMainActionRow& row = *byName[c.action];
    EXPECT_EQ(std::wstring(row.caption), c.caption);
    // Whether the text is there at all is compared first, because building a std::wstring from a
    // null pointer is undefined. ActionViewConst100, for example, expects no English caption.
    EXPECT_EQ(row.english == nullptr, c.english == nullptr);
    if (row.english != nullptr && c.english != nullptr) {
      EXPECT_EQ(std::wstring(row.english), c.english);
    }
    EXPECT_EQ(row.item == nullptr, c.item == nullptr);
    if (row.item != nullptr && c.item != nullptr) {
      EXPECT_EQ(std::wstring(row.item), c.item);
    }
  }
  EXPECT_EQ(byName[L"ActionWindowTab"]->shortCut, 9);
}

// Cross-checks three tables by name. The action and handler names are gathered first, then one
// pass over the menu rows checks each row's links and adds its click handler to the known names.
TEST(MainMenuTable, TenMenusWhoseItemsBindExistingActionsAndHandlers) {
  std::set<std::wstring> actions;
  std::map<std::wstring, std::wstring> boundItem;
  for (const TMainActionRow& row : MainActionTable()) {
    actions.insert(row.name);
    if (row.item != nullptr) boundItem[row.name] = row.item;
  }
  std::set<std::string> handlers;
  for (const TMainHandlerBinding& b : MainHandlerBindings()) handlers.insert(b.name);
  // Collects the handler names from both the action rows and the menu rows' onClick. The check of
  // the bound handlers must come after both loops, or one named only by a menu row would be
  // reported as misspelt.
  std::set<std::string> named;
  for (const TMainActionRow& row : MainActionTable()) {
    if (row.handler != nullptr) named.insert(row.handler);
  }
  std::set<std::wstring> seen;
  std::vector<std::wstring> tops;
  for (const TMainMenuRow& row : MainMenuTable()) {
    const std::string name = QString::fromWCharArray(row.name).toStdString();
    EXPECT_TRUE(seen.insert(row.name).second) << name;
    if (row.parent == nullptr) {
      tops.push_back(row.caption);
    } else {
      // The set is filled in row order, so this demands that a parent's row stands before its
      // children's, not merely that it exists.
      EXPECT_TRUE(seen.count(row.parent)) << name << " comes before its parent";
    }
    if (row.action != nullptr) {
      EXPECT_TRUE(actions.count(row.action)) << name;
    }
    if (row.onClick != nullptr) named.insert(row.onClick);
  }
  EXPECT_EQ(tops, (std::vector<std::wstring>{L"ファイル(&F)", L"編集(&E)", L"選択範囲(&S)",
                                              L"フィルタ(&L)", L"表示(&V)", L"スナップ(&N)",
                                              L"カラー(&C)", L"ツール(&T)", L"ウィンドウ(&W)",
                                              L"&Help"}));
  // Every bound handler is one the tables name, so none is bound under a misspelt name.
  for (const std::string& h : handlers) EXPECT_TRUE(named.count(h)) << h;
  // Every action the table says is shown by an item is bound to that item.
  for (const auto& [action, item] : boundItem) {
    // One row must match both the action and the item name. Looking up the action alone is not
    // enough, since several items can share one: ViewZoom100bItem also shows ActionViewConst100,
    // whose table row names ViewZoom100Item.
    bool found = false;
    for (const TMainMenuRow& row : MainMenuTable()) {
      found = found || (row.action != nullptr && action == row.action && item == row.name);
    }
    EXPECT_TRUE(found) << QString::fromStdWString(action).toStdString();
  }
  EXPECT_EQ(boundItem.size(), 197u);  // the 26 layer and brush actions have no menu item
}

class MainMenuTest : public MainFormFixture {};

// Repeats the table's counts on the built form, so a row lost or put into another list while
// building shows up here.
TEST_F(MainMenuTest, TheFrameBuildsTheListsAndTheIndexedItemGroups) {
  int total = 0;
  const int expected[kMainActionListCount] = {28, 20, 16, 30, 30, 16, 8, 29, 13, 33};
  for (int i = 0; i < kMainActionListCount; ++i) {
    EXPECT_EQ(form_->ActionLists[i]->Name, kMainActionListNames[i]);
    EXPECT_EQ(form_->ActionLists[i]->ActionCount(), expected[i]);
    total += form_->ActionLists[i]->ActionCount();
  }
  EXPECT_EQ(total, 223);
  EXPECT_EQ(form_->MainMenu->Items()->Count(), 10);
  // ASSERT rather than EXPECT, so that a gap in the array ends the test before an item is
  // dereferenced below.
  for (TMenuItem* item : form_->FReOpenItems) ASSERT_NE(item, nullptr);
  for (TMenuItem* item : form_->FSnapItems) ASSERT_NE(item, nullptr);
  for (TMenuItem* item : form_->FMDIChildItems) ASSERT_NE(item, nullptr);
  EXPECT_EQ(form_->FReOpenItems[15]->Name, L"ReOpenItem15");
  EXPECT_EQ(form_->FReSaveFolderItems[7]->Parent(), form_->FindMenuItem(L"FileSaveAsFolderItem"));
  // This is the second item on the action; both must resolve to the same action object, not to a
  // copy.
  EXPECT_EQ(form_->FindMenuItem(L"ViewZoom100bItem")->Action(), form_->FindAction(L"ActionViewConst100"));
  // An item with a caption of its own keeps it.
  EXPECT_EQ(form_->FindMenuItem(L"ColorTransItem")->Caption(), L"透明色 (ブラシ・図形)");
  // Key codes run on from 112 for F1, as the next test shows, so 114 is F3.
  EXPECT_EQ(form_->FindMenuItem(L"SnapShapeMmItem")->ShortCut(), 114);
}

// Counters replace the real commands, so a dispatched key can be seen without its effects. They
// are captured by reference and live only as long as the test body, so nothing may run these
// actions later.
TEST_F(MainMenuTest, ItemsOnlyShowTheirKeysAndADisabledItemNeverHoldsOneBack) {
  int tabs = 0;
  int grids = 0;
  form_->FindAction(L"ActionWindowTab")->OnExecute = [&](TObject*) { ++tabs; };
  form_->FindAction(L"ActionSnapShapeGrid")->OnExecute = [&](TObject*) { ++grids; };
  TMenuItem* tabItem = form_->FindMenuItem(L"WindowTabItem");
  // The key is shown in the menu's key column, and Qt holds no short-cut of its own for it.
  EXPECT_TRUE(tabItem->QtAction()->text().endsWith("\tTab")) << tabItem->QtAction()->text().toStdString();
  // Qt ignores the short-cut of a disabled QAction. If the item held the key itself, disabling the
  // item would silence the key as well.
  EXPECT_TRUE(tabItem->QtAction()->shortcut().isEmpty());
  EXPECT_TRUE(form_->FindMenuItem(L"SnapShapeGridItem")->QtAction()->text().endsWith("\tF1"));

  // Only the items are disabled, not their actions. Both keys must still be handled and each
  // counter end at exactly 1, while a combination bound to nothing has to return false.
  tabItem->SetEnabled(false);
  form_->FindMenuItem(L"SnapShapeGridItem")->SetEnabled(false);
  EXPECT_TRUE(form_->DispatchShortCut(9));
  EXPECT_TRUE(form_->DispatchShortCut(112));
  EXPECT_FALSE(form_->DispatchShortCut(ShortCut('Q', TShiftState(ssCtrl) << ssShift)));
  EXPECT_EQ(tabs, 1);
  EXPECT_EQ(grids, 1);
}

TEST_F(MainMenuTest, TheShortcutTableGivesTheActionsTheirKeys) {
  const TShortCut ctrlN = ShortCut('N', TShiftState(ssCtrl));
  EXPECT_EQ(form_->FindAction(L"ActionFileNew")->ShortCut(), ctrlN);
  EXPECT_TRUE(form_->FindMenuItem(L"FileNewItem")->QtAction()->text().endsWith("\tCtrl+N"));
  // The layout's own key stays where the table has no command.
  EXPECT_EQ(form_->FindAction(L"ActionWindowTab")->ShortCut(), 9);
  form_->Show();
  form_->FReady = true;
  // Ctrl+N shows the new-image dialog; its OK makes the page.
  SetNewFormSettings({});
  TFormNew* dialog = NewForm<TFormNew>(App());
  // A zero timer fires when an event loop next runs, so the OK is given while the dialog is open.
  // It has to be queued before the dispatch, which does not come back until the dialog is
  // answered.
  QTimer::singleShot(0, [dialog] { dialog->SetModalResult(mrOk); });
  EXPECT_TRUE(form_->DispatchShortCut(ctrlN));
  Pump();
  // Freed only after the events are pumped, because the queued lambda holds the plain pointer.
  TObject::Free(dialog);
  EXPECT_EQ(form_->MDIChildCount(), 1);
}

TEST_F(MainMenuTest, RealKeysReachTheActionsFromTheFrameButNotFromTextFields) {
  int tabs = 0;
  form_->FindAction(L"ActionWindowTab")->OnExecute = [&](TObject*) { ++tabs; };
  form_->Show();
  Pump();
  // Sends only the key press, straight to the given widget and synchronously, so the counter can
  // be read as soon as it returns.
  auto press = [](QWidget* target) {
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
  };
  QWidget* frame = form_->Window();
  frame->activateWindow();
  frame->setFocus();
  // The window system may not have granted the focus yet, in which case focusWidget() is null; the
  // frame then takes the event, as sendEvent needs a receiver.
  press(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : frame);
  EXPECT_EQ(tabs, 1);
  // A text field keeps its keys.
  auto* edit = new QLineEdit(form_->ClientWidget());
  edit->show();
  edit->setFocus();
  Pump();
  // The count must stay at 1, the value left by the press on the frame; 2 would mean the action
  // took the field's key.
  press(edit);
  EXPECT_EQ(tabs, 1);
}

// A number typed into a tool window's number box is the box's: its digits neither run the command
// bound to them nor go missing from the box. Any other control there hands the same key to the
// command.
TEST_F(MainMenuTest, DigitsTypedIntoANumberBoxOfAToolWindowStayInTheBox) {
  int runs = 0;
  // The radial brush snap, which the default keys put on 5.
  TAction* action = form_->FindAction(L"ActionSnapBrushRadial");
  action->OnExecute = [&](TObject*) { ++runs; };
  // Set here explicitly, so the test does not depend on which keys the short-cut table hands out.
  action->SetShortCut('5');
  form_->Show();
  TForm* tool = NewForm<TForm>(App(), fsStayOnTop, bsToolWindow);
  auto* whole = new QSpinBox(tool->ClientWidget());
  auto* fraction = new QDoubleSpinBox(tool->ClientWidget());
  fraction->setDecimals(1);
  auto* button = new QPushButton(tool->ClientWidget());
  tool->Show();
  Pump();
  // Qt's window types share bits, so the type is masked out and compared as a whole. The case is
  // only worth testing if this really is a separate tool window.
  ASSERT_EQ(tool->Window()->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
  const struct {
    const char* what;
    QWidget* focus;
    bool typing;
    std::function<std::string()> shown;
  } cases[] = {
      {"spin box", whole, true, [whole] { return whole->text().toStdString(); }},
      {"double spin box", fraction, true, [fraction] { return fraction->cleanText().toStdString(); }},
      {"button", button, false, [] { return std::string(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.focus->setFocus(Qt::OtherFocusReason);
    // Asks the window for its focus widget rather than the application, so the check holds even if
    // the window was never activated.
    ASSERT_EQ(tool->Window()->focusWidget(), c.focus);
    // Selecting the old value makes the typed 5 replace it; otherwise the digit would be added to
    // the 0 already there and the text would not be "5".
    if (auto* box = qobject_cast<QAbstractSpinBox*>(c.focus)) box->selectAll();
    // The counter runs on through the cases, so each one looks at the difference: 0 for the boxes,
    // 1 for the button.
    const int before = runs;
    QTest::keyClick(c.focus, Qt::Key_5);
    EXPECT_EQ(runs - before, c.typing ? 0 : 1);
    if (c.typing) {
      EXPECT_EQ(c.shown(), "5");
    }
  }
  TObject::Free(tool);
}

// First calls the refresh directly through the File menu's click handler, then proves that opening
// the menu triggers it without that call.
TEST_F(MainMenuTest, OpeningAMenuEnablesExactlyWhatWouldRun) {
  TMenuItem* file = form_->FindMenuItem(L"FileItem");
  form_->FileItemClick(file);
  EXPECT_TRUE(form_->FindMenuItem(L"FileNewItem")->Enabled());
  EXPECT_TRUE(form_->FindMenuItem(L"FileQuitItem")->Enabled());
  EXPECT_FALSE(form_->FindMenuItem(L"FileSaveItem")->Enabled());
  // A sub-menu none of whose items can run is off too.
  EXPECT_FALSE(form_->FindMenuItem(L"FileRecentFileItem")->Enabled());

  // The menu refreshes itself as it opens.
  TMenuItem* newItem = form_->FindMenuItem(L"FileNewItem");
  // Switched off by hand because the direct call above had already enabled it; being enabled again
  // can then only come from aboutToShow.
  newItem->SetEnabled(false);
  emit file->QtMenu()->aboutToShow();
  EXPECT_TRUE(newItem->Enabled());
}

}  // namespace
