// The shortcut table on the main window's actions, the shortcut settings dialog with its key
// capture dialog, and the Tab-key hide dialog: through their handlers, the frame's commands and
// synthetic key events as a US keyboard layout sends them (offscreen).

#include <gtest/gtest.h>

// Before any Qt header: the brush headers it pulls in use the word "slots".
#include "tests/app/ChildFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "app/MenuHooks.h"
#include "app/ShortcutInputWin.h"
#include "app/ShortcutWin.h"
#include "app/TabWin.h"
#include "foundation/MessageTable.h"
#include "imaging/MangaSystem.h"
#include "i18n/shortcuts/ShortcutCommands.h"
#include "i18n/shortcuts/TovrinShortcut.h"
#include "platform/TextToShortCut.h"
#include "tests/app/AppTestEnvironment.h"

namespace {

struct KeyStep {
  QEvent::Type type;
  int key;
  Qt::KeyboardModifiers modifiers;
  quint32 scanCode;
};

// X keycodes of the keys a PC keyboard sends for these tests.
enum : quint32 {
  kScanCtrl = 37, kScanShift = 50, kScanAlt = 64,
  kScan1 = 10, kScan2 = 11, kScan3 = 12, kScan4 = 13, kScan5 = 14,
  kScanN = 57, kScanS = 39, kScanMinus = 20, kScanSemicolon = 47, kScanF1 = 67,
  kScanRightOfP = 34,  // "[" on a US layout, "@" on a Japanese one
};

// The keys of one press as the keyboard sends them: the modifiers go down first (each already in
// the modifier state), the key goes down and up with the character it types on the layout, the
// modifiers come up last.
std::vector<KeyStep> Press(int key, Qt::KeyboardModifiers modifiers, quint32 scanCode) {
  std::vector<KeyStep> steps;
  Qt::KeyboardModifiers held;
  const std::tuple<Qt::KeyboardModifier, int, quint32> order[] = {{Qt::ControlModifier, Qt::Key_Control, kScanCtrl},
                                                                  {Qt::ShiftModifier, Qt::Key_Shift, kScanShift},
                                                                  {Qt::AltModifier, Qt::Key_Alt, kScanAlt}};
  for (const auto& [flag, modifierKey, scan] : order) {
    if (!(modifiers & flag)) continue;
    held |= flag;
    steps.push_back({QEvent::KeyPress, modifierKey, held, scan});
  }
  steps.push_back({QEvent::KeyPress, key, modifiers, scanCode});
  steps.push_back({QEvent::KeyRelease, key, modifiers, scanCode});
  for (auto it = std::rbegin(order); it != std::rend(order); ++it) {
    const auto& [flag, modifierKey, scan] = *it;
    if (!(modifiers & flag)) continue;
    held &= ~flag;
    steps.push_back({QEvent::KeyRelease, modifierKey, held, scan});
  }
  return steps;
}

// Sends the steps to the widget that has the keyboard in the form's window (the window itself
// when nothing has).
void SendKeys(TForm& form, const std::vector<KeyStep>& steps) {
  for (const KeyStep& s : steps) {
    QWidget* target = form.Window()->focusWidget();
    if (target == nullptr) target = form.ClientWidget();
    QKeyEvent event(s.type, s.key, s.modifiers, s.scanCode, 0, 0);
    QApplication::sendEvent(target, &event);
  }
}

// The row of a command in its category's list.
int RowOf(const std::wstring& id) {
  const int category = reru::ShortcutCategoryOf(id);
  const auto commands = reru::ShortcutCategoryCommands(category);
  for (std::size_t i = 0; i < commands.size(); ++i) {
    if (id == commands[i].id) return static_cast<int>(i);
  }
  return -1;
}

class ShortcutDialogsTest : public ChildFixture {
 protected:
  void SetUp() override {
    // Another test's shut-down may have left its keys in the process's settings folder.
    std::filesystem::remove(ShortcutFile());
    ChildFixture::SetUp();
    // The main window takes its language from the settings file, which another test of this
    // process may have left in another language.
    reru::SetLanguage(1);
    table_ = MainShortcutTable();
    ASSERT_NE(table_, nullptr);
    table_->InitDefaultShortcuts();
    ApplyShortcuts(*form_, *table_);
    shortcut_ = NewForm<TFormShortcut>(App());
    input_ = NewForm<TFormShortcutInput>(App());
  }
  void TearDown() override {
    TObject::Free(input_);
    TObject::Free(shortcut_);
    if (table_ != nullptr) table_->InitDefaultShortcuts();
    std::filesystem::remove(ShortcutFile());
    ChildFixture::TearDown();
    reru::SetLanguage(0);
  }
  std::wstring ShortcutFile() const { return TestSettingsFolder() + L"shortcut.xml"; }

  // Counts the runs of an action instead of its command.
  int* Count(const wchar_t* action) {
    counts_.push_back(std::make_unique<int>(0));
    int* count = counts_.back().get();
    form_->FindAction(action)->OnExecute = [count](TObject*) { ++*count; };
    return count;
  }

  // Presses keys in the frame, as the user would with the frame active.
  void PressInFrame(const std::vector<KeyStep>& steps) {
    form_->Show();
    QWidget* frame = form_->Window();
    frame->activateWindow();
    frame->setFocus();
    Pump();
    SendKeys(*form_, steps);
  }

  // Runs File > Shortcut Settings; `steps` works in the dialog while it is up and closes it.
  void RunShortcutCommand(std::function<void(TFormShortcut&)> steps) {
    QTimer::singleShot(0, [this, steps] { steps(*shortcut_); });
    form_->FindAction(L"ActionFileShortcut")->Execute();
    Pump();
  }

  // Shows the category of a command and selects its row, as the user's clicks do.
  void Choose(TFormShortcut& dialog, const std::wstring& id) {
    dialog.ListBoxMenu->SetItemIndex(reru::ShortcutCategoryOf(id));
    dialog.ListBoxMenuClick(dialog.ListBoxMenu);
    dialog.ListView->SetItemIndex(RowOf(id));
    dialog.ListViewClick(dialog.ListView);
  }

  // Clicks Edit; `capture` works in the key capture dialog while it is up and closes it.
  void Edit(TFormShortcut& dialog, std::function<void(TFormShortcutInput&)> capture) {
    QTimer::singleShot(0, [this, capture] { capture(*input_); });
    dialog.ButtonEdit->Click();
  }

  CTovrinShortcut* table_ = nullptr;
  TFormShortcut* shortcut_ = nullptr;
  TFormShortcutInput* input_ = nullptr;
  std::vector<std::unique_ptr<int>> counts_;
};

// --- The bindings on the actions ---------------------------------------------------------------

TEST_F(ShortcutDialogsTest, TheDefaultTableGivesTheActionsTheirKeysAndTheFrameRunsThem) {
  EXPECT_EQ(form_->FindAction(L"ActionFileNew")->ShortCut(), scCtrl | 'N');
  EXPECT_EQ(form_->FindAction(L"ActionFileProject")->ShortCut(), 0);
  EXPECT_EQ(form_->FindAction(L"ActionViewZoomOut")->ShortCut(), scCtrl | 0xBD);
  EXPECT_EQ(form_->FindAction(L"ActionEditFillPat")->ShortCut(), scShift | 0x2D);
  EXPECT_EQ(form_->FindAction(L"ActionBrushLarge")->ShortCut(), 0xC0);
  EXPECT_EQ(form_->FindAction(L"ActionWindowTab")->ShortCut(), 9);
  // Every command of the table has its own action.
  for (const reru::ShortcutCommand& command : reru::ShortcutCommands()) {
    EXPECT_NE(form_->FindAction(command.action), nullptr) << QString::fromWCharArray(command.action).toStdString();
  }

  int* fileNew = Count(L"ActionFileNew");
  int* zoomOut = Count(L"ActionViewZoomOut");
  int* tab = Count(L"ActionWindowTab");
  PressInFrame(Press(Qt::Key_N, Qt::ControlModifier, kScanN));
  EXPECT_EQ(*fileNew, 1);
  // The minus key that the capture dialog cannot take still works from the defaults (zooming
  // needs a document).
  OpenDocument();
  PressInFrame(Press(Qt::Key_Minus, Qt::ControlModifier, kScanMinus));
  EXPECT_EQ(*zoomOut, 1);
  // Applying the table again (the main window's, with its actions) puts back what an action
  // lost and leaves the Tab key where the layout put it.
  form_->FindAction(L"ActionFileNew")->SetShortCut(0);
  form_->FindAction(L"ActionWindowTab")->SetShortCut(9);
  ApplyShortcuts();
  EXPECT_EQ(form_->FindAction(L"ActionFileNew")->ShortCut(), scCtrl | 'N');
  EXPECT_EQ(form_->FindAction(L"ActionWindowTab")->ShortCut(), 9);
  TAction* save = form_->FindAction(L"ActionFileSave");
  table_->SetBinding(CShortcutPattern(L"FileSave", false, false, false, L"F12"));
  TFormShortcut::ApplyActionShortcut(save, L"FileSave");
  EXPECT_EQ(save->ShortCut(), 0x7B);
  table_->SetBinding(CShortcutPattern(L"FileSave", true, false, false, L""));
  TFormShortcut::ApplyActionShortcut(save, L"FileSave");
  EXPECT_EQ(save->ShortCut(), 0);
  form_->FReady = true;
  form_->DispatchShortCut(9);
  EXPECT_EQ(*tab, 1);
}

TEST_F(ShortcutDialogsTest, AKeyNameFromTheFileThatNamesNoKeyLeavesTheActionWithoutOne) {
  {
    std::ofstream file(std::filesystem::path(ShortcutFile()), std::ios::binary);
    file << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Shortcut>\n"
            "<Action id=\"FileSave\" key=\"Sve\" ctrl=\"true\" shift=\"false\" alt=\"false\" />\n"
            "<Action id=\"FileNew\" key=\"N\" ctrl=\"true\" shift=\"false\" alt=\"false\" />\n"
            "<Action id=\"EditCopy\" key=\"\" ctrl=\"true\" shift=\"false\" alt=\"false\" />\n"
            "</Shortcut>\n";
  }
  // The start-up step: the file, then the actions.
  form_->LoadWindowConfig();
  EXPECT_EQ(table_->ShortcutText(L"FileSave"), L"Ctrl+Sve");
  EXPECT_EQ(form_->FindAction(L"ActionFileSave")->ShortCut(), 0);
  EXPECT_EQ(form_->FindAction(L"ActionFileNew")->ShortCut(), scCtrl | 'N');
  EXPECT_EQ(form_->FindAction(L"ActionEditCopy")->ShortCut(), 0);
  // Bound by default, absent from the file: no key any more.
  EXPECT_EQ(form_->FindAction(L"ActionFileOpen")->ShortCut(), 0);
  EXPECT_EQ(form_->FindAction(L"ActionWindowTab")->ShortCut(), 9);
  // The dialog lists the text as the file has it.
  shortcut_->ListBoxMenu->SetItemIndex(0);
  shortcut_->FillList();
  EXPECT_EQ(shortcut_->ListView->SubItem(RowOf(L"FileSave"), 0), L"Ctrl+Sve");
  EXPECT_EQ(shortcut_->ListView->SubItem(RowOf(L"FileOpen"), 0), L"");
}

// Two commands may end up with one key (from the file): the first in the table's order runs,
// and only it, whatever the menu's or the action lists' order.
TEST_F(ShortcutDialogsTest, OfTwoCommandsSharingAKeyOnlyTheFirstInTheTableRuns) {
  struct Case {
    const wchar_t* first;
    const wchar_t* firstAction;
    const wchar_t* second;
    const wchar_t* secondAction;
    CShortcutPattern binding;
  };
  const Case cases[] = {
      // The snap menu's grid item has F1 as its own key too.
      {L"FileNewProject", L"ActionFileProject", L"SnapGrid", L"ActionSnapShapeGrid",
       CShortcutPattern(L"", false, false, false, L"F1")},
      // The action lists hold the lock before the duplicate.
      {L"LayerDup", L"ActionLayerDup", L"LayerLock", L"ActionLayerLock",
       CShortcutPattern(L"", true, false, true, L"Q")},
  };
  for (const Case& c : cases) {
    table_->InitDefaultShortcuts();
    CShortcutPattern first(c.first);
    first.CopyBinding(c.binding);
    CShortcutPattern second(c.second);
    second.CopyBinding(c.binding);
    table_->SetBinding(second);
    table_->SetBinding(first);
    ApplyShortcuts(*form_, *table_);
    const TShortCut key = TextToShortCut(table_->ShortcutText(c.first));
    ASSERT_NE(key, 0);
    EXPECT_EQ(form_->FindAction(c.secondAction)->ShortCut(), key);
    int* firstRuns = Count(c.firstAction);
    int* secondRuns = Count(c.secondAction);
    EXPECT_TRUE(form_->DispatchShortCut(key));
    EXPECT_EQ(*firstRuns, 1) << QString::fromWCharArray(c.first).toStdString();
    EXPECT_EQ(*secondRuns, 0) << QString::fromWCharArray(c.second).toStdString();
  }
}

// --- The shortcut dialog -----------------------------------------------------------------------

TEST_F(ShortcutDialogsTest, TheDialogListsTheCategoriesAndCommandsInEnglish) {
  EXPECT_EQ(shortcut_->Caption(), L"Shortcut Settings");
  const wchar_t* expected[] = {L"File", L"Edit", L"Select", L"Filter", L"View",
                               L"Snap", L"Color", L"Tool", L"Layer", L"Brush"};
  ASSERT_EQ(shortcut_->ListBoxMenu->Count(), 10);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(shortcut_->ListBoxMenu->Item(i), expected[i]);
  EXPECT_EQ(shortcut_->ListBoxMenu->ItemIndex(), 0);
  // Every command carries its category's word and a name of its own.
  for (const CShortcutPattern& entry : table_->commands) {
    EXPECT_EQ(entry.category, expected[reru::ShortcutCategoryOf(entry.id)]);
    EXPECT_FALSE(entry.name.empty());
  }
  EXPECT_EQ(shortcut_->ListView->ColumnCount(), 2);
  EXPECT_EQ(shortcut_->ListView->ColumnCaption(0), L"Action");
  EXPECT_EQ(shortcut_->ListView->ColumnCaption(1), L"Shortcut");

  RunShortcutCommand([this](TFormShortcut& d) {
    EXPECT_EQ(d.ClientWidth(), 585);
    EXPECT_EQ(d.ClientHeight(), 272);
    d.FormActivate(&d);
    EXPECT_EQ(d.ListView->ColumnWidth(0), 195);
    EXPECT_EQ(d.ListView->ColumnWidth(1), 130);
    // Each refill leaves no row chosen, so Edit and Clear wait for a click.
    const struct {
      int category;
      int row;
      const wchar_t* name;
      const wchar_t* keys;
    } rows[] = {
        {0, 0, L"New", L"Ctrl+N"},           {0, 1, L"New Project", L""},
        {1, 6, L"Fill Pattern", L"Shift+Ins"}, {3, 0, L"Last Filter", L"Ctrl+F"},
        {4, 1, L"Zoom Out", L"Ctrl+-"},       {7, 0, L"Brush", L"B"},
        {7, 22, L"Eyedropper", L"I"},         {9, 3, L"Samll Size", L":"},
    };
    for (const auto& r : rows) {
      d.ListBoxMenu->SetItemIndex(r.category);
      d.ListBoxMenuClick(d.ListBoxMenu);
      EXPECT_EQ(d.ListView->ItemIndex(), -1);
      EXPECT_FALSE(d.ButtonEdit->Enabled());
      EXPECT_FALSE(d.ButtonClear->Enabled());
      EXPECT_EQ(d.ListView->ItemCaption(r.row), r.name);
      EXPECT_EQ(d.ListView->SubItem(r.row, 0), r.keys);
      d.ListView->SetItemIndex(r.row);
      d.ListViewClick(d.ListView);
      EXPECT_TRUE(d.ButtonEdit->Enabled());
      EXPECT_TRUE(d.ButtonClear->Enabled());
    }
    EXPECT_EQ(d.ListView->Count(), 4);
    // Clearing refills the list too.
    d.ButtonClearClick(d.ButtonClear);
    EXPECT_EQ(d.ListView->ItemIndex(), -1);
    EXPECT_FALSE(d.ButtonEdit->Enabled());
    d.SetModalResult(mrCancel);
  });
}

TEST_F(ShortcutDialogsTest, InitializeRestoresEveryCategoryAndTheCloseBoxUndoesTheDialog) {
  RunShortcutCommand([this](TFormShortcut& d) {
    Choose(d, L"FileNew");
    d.ButtonClearClick(d.ButtonClear);
    Choose(d, L"FileSave");
    d.ButtonClearClick(d.ButtonClear);
    EXPECT_EQ(table_->ShortcutText(L"FileNew"), L"");
    // No keeps everything as it is.
    answer_ = static_cast<int>(plat::kMsgNo);
    Choose(d, L"ToolBrush");
    d.ButtonInitClick(d.ButtonInit);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], L"Are you sure you want to initialize?");
    EXPECT_EQ(table_->ShortcutText(L"FileNew"), L"");
    // Yes while the Tool commands are shown restores the File commands too.
    answer_ = static_cast<int>(plat::kMsgYes);
    d.ButtonInitClick(d.ButtonInit);
    EXPECT_EQ(table_->ShortcutText(L"FileNew"), L"Ctrl+N");
    EXPECT_EQ(table_->ShortcutText(L"FileSave"), L"Ctrl+S");
    EXPECT_EQ(d.ListView->SubItem(0, 0), L"B");
    EXPECT_EQ(d.ListView->ItemIndex(), -1);
    // Then the user unbinds Save again and closes the window by its close box.
    Choose(d, L"FileSave");
    d.ButtonClearClick(d.ButtonClear);
    d.Close();
  });
  EXPECT_EQ(table_->ShortcutText(L"FileSave"), L"Ctrl+S");
  EXPECT_EQ(form_->FindAction(L"ActionFileSave")->ShortCut(), scCtrl | 'S');

  // Cleared and closed with OK: the action loses its key.
  RunShortcutCommand([this](TFormShortcut& d) {
    Choose(d, L"FileSave");
    d.ButtonClearClick(d.ButtonClear);
    d.BitBtnOk->Click();
  });
  EXPECT_EQ(table_->ShortcutText(L"FileSave"), L"");
  EXPECT_EQ(form_->FindAction(L"ActionFileSave")->ShortCut(), 0);
}

TEST_F(ShortcutDialogsTest, CancelInTheCaptureLeavesTheBinding) {
  RunShortcutCommand([this](TFormShortcut& d) {
    Choose(d, L"FileSave");
    Edit(d, [](TFormShortcutInput& in) {
      // The capture starts with the command's entry and shows nothing yet.
      EXPECT_EQ(in.ClientWidth(), 349);
      EXPECT_EQ(in.ClientHeight(), 172);
      EXPECT_EQ(in.pattern.id, L"FileSave");
      EXPECT_EQ(in.pattern.name, L"Save");
      EXPECT_EQ(in.Label1->Caption(), L"");
      EXPECT_FALSE(in.BitBtnOk->Enabled());
      EXPECT_FALSE(in.ButtonOver->Visible());
      SendKeys(in, Press(Qt::Key_F7, Qt::AltModifier, 73));
      EXPECT_EQ(in.Label1->Caption(), L"Alt + F7");
      EXPECT_TRUE(in.BitBtnOk->Enabled());
      in.BitBtnCancel->Click();
    });
    EXPECT_EQ(table_->ShortcutText(L"FileSave"), L"Ctrl+S");
    EXPECT_EQ(d.ListView->SubItem(RowOf(L"FileSave"), 0), L"Ctrl+S");
    d.BitBtnOk->Click();
  });
  EXPECT_EQ(form_->FindAction(L"ActionFileSave")->ShortCut(), scCtrl | 'S');
}

// A key captured in the dialog and kept with OK runs the command when it is pressed again in
// the frame, with the keys a US layout sends ("@" is Shift+2 there) and the "@" key of a
// Japanese layout, which binds through its sign.
TEST_F(ShortcutDialogsTest, ACapturedKeyRunsItsCommandWhenPressedAgain) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    quint32 scanCode;
    const wchar_t* shown;
    bool taken;  // another command holds it by default: Overwrite
    const wchar_t* stored;
  };
  const Case cases[] = {
      {Qt::Key_S, Qt::ControlModifier, kScanS, L"Ctrl + S", true, L"Ctrl+S"},
      {Qt::Key_At, Qt::ShiftModifier, kScan2, L"Shift + 2", false, L"Shift+2"},
      {Qt::Key_At, Qt::NoModifier, kScanRightOfP, L"@", true, L"@"},
      {Qt::Key_Semicolon, Qt::NoModifier, kScanSemicolon, L";", false, L";"},
      {Qt::Key_F1, Qt::NoModifier, kScanF1, L"F1", true, L"F1"},
  };
  for (const Case& c : cases) {
    table_->InitDefaultShortcuts();
    ApplyShortcuts(*form_, *table_);
    int* project = Count(L"ActionFileProject");
    RunShortcutCommand([&](TFormShortcut& d) {
      Choose(d, L"FileNewProject");
      Edit(d, [&](TFormShortcutInput& in) {
        SendKeys(in, Press(c.key, c.modifiers, c.scanCode));
        EXPECT_EQ(in.Label1->Caption(), c.shown);
        EXPECT_EQ(in.ButtonOver->Visible(), c.taken);
        EXPECT_EQ(in.BitBtnOk->Enabled(), !c.taken);
        if (c.taken) {
          in.ButtonOver->Click();
        } else {
          EXPECT_EQ(in.Label2->Caption(), L"OK");
          in.BitBtnOk->Click();
        }
      });
      EXPECT_EQ(d.ListView->SubItem(RowOf(L"FileNewProject"), 0), c.stored);
      d.BitBtnOk->Click();
    });
    EXPECT_EQ(table_->ShortcutText(L"FileNewProject"), c.stored);
    PressInFrame(Press(c.key, c.modifiers, c.scanCode));
    EXPECT_EQ(*project, 1) << QString::fromWCharArray(c.stored).toStdString();
  }
}

// Ctrl+Shift with a digit adds layers on a US layout, where Shift makes the digits type signs:
// the frame runs the command and the capture names the digit.
TEST_F(ShortcutDialogsTest, CtrlShiftDigitsOfAUsLayoutAreTheirDigits) {
  struct Case {
    int key;  // what Shift+digit types on a US layout
    quint32 scanCode;
    const wchar_t* action;
    const wchar_t* shown;
    const wchar_t* holder;
  };
  const Case cases[] = {
      {Qt::Key_Exclam, kScan1, L"ActionLayerAdd1", L"Ctrl + Shift + 1", L"Layer -> Add (1bpp)"},
      {Qt::Key_At, kScan2, L"ActionLayerAdd8", L"Ctrl + Shift + 2", L"Layer -> Add (8bpp)"},
      {Qt::Key_NumberSign, kScan3, L"ActionLayerAdd32", L"Ctrl + Shift + 3", L"Layer -> Add (32bpp)"},
      {Qt::Key_Dollar, kScan4, L"ActionLayerAddVector", L"Ctrl + Shift + 4", L"Layer -> Add (Vector)"},
      {Qt::Key_Percent, kScan5, L"ActionLayerAddFolder", L"Ctrl + Shift + 5", L"Layer -> Add (Folder)"},
  };
  OpenDocument();
  const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
  for (const Case& c : cases) {
    const std::string what = QString::fromWCharArray(c.action).toStdString();
    int* runs = Count(c.action);
    PressInFrame(Press(c.key, ctrlShift, c.scanCode));
    EXPECT_EQ(*runs, 1) << what;

    input_->pattern = table_->commands[1];
    input_->FormShow(input_);
    SendKeys(*input_, Press(c.key, ctrlShift, c.scanCode));
    EXPECT_EQ(input_->Label1->Caption(), c.shown) << what;
    EXPECT_EQ(input_->Label3->Caption(), c.holder) << what;
    EXPECT_TRUE(input_->ButtonOver->Visible()) << what;
  }
}

TEST_F(ShortcutDialogsTest, TheDialogsSpeakTheInterfaceLanguage) {
  struct Case {
    int language;
    const wchar_t* shortcut;
    const wchar_t* column;
    const wchar_t* edit;
    const wchar_t* input;
    const wchar_t* over;
    const wchar_t* tab;
    const wchar_t* object;
    const wchar_t* fileCategory;
  };
  const Case cases[] = {
      {0, L"ショートカット設定", L"アクション", L"編集", L"ショートカットキー設定", L"上書き", L"Tabキー設定",
       L"オブジェクト/レイヤー情報", L"ファイル"},
      {1, L"Shortcut Settings", L"Action", L"Edit", L"Shortcut Key Settings", L"Overwrite",
       L"Hide Window Settings", L"Layer Info", L"File"},
      {2, L"快捷键设置", L"动作", L"Edit", L"快捷键设置", L"覆盖", L"设置隐藏面板", L"对象/图层信息", L"文件"},
  };
  for (const Case& c : cases) {
    reru::SetLanguage(c.language);
    auto* shortcut = NewForm<TFormShortcut>(App());
    auto* input = NewForm<TFormShortcutInput>(App());
    auto* tab = NewForm<TFormTab>(App());
    EXPECT_EQ(shortcut->Caption(), c.shortcut);
    EXPECT_EQ(shortcut->ListView->ColumnCaption(0), c.column);
    EXPECT_EQ(shortcut->ButtonEdit->Caption(), c.edit);
    EXPECT_EQ(shortcut->ListBoxMenu->Item(0), c.fileCategory);
    EXPECT_EQ(table_->commands[0].category, c.fileCategory);
    EXPECT_EQ(input->Caption(), c.input);
    EXPECT_EQ(input->ButtonOver->Caption(), c.over);
    EXPECT_EQ(tab->Caption(), c.tab);
    EXPECT_EQ(tab->CheckBoxObject->Caption(), c.object);
    TObject::Free(tab);
    TObject::Free(input);
    TObject::Free(shortcut);
  }
  // Names as the dialog gives them in each language (Japanese, then Chinese).
  reru::SetLanguage(0);
  TObject::Free(NewForm<TFormShortcut>(App()));
  EXPECT_EQ(table_->commands[0].name, L"新規作成");
  reru::SetLanguage(1);
}

// --- The key capture dialog --------------------------------------------------------------------

class KeyCaptureTest : public ShortcutDialogsTest {
 protected:
  void SetUp() override {
    ShortcutDialogsTest::SetUp();
    input_->pattern = table_->commands[1];  // FileNewProject, unbound
    input_->FormShow(input_);
  }
  void Down(std::uint16_t key, TShiftState shift) { input_->FormKeyDown(input_, key, shift); }
  void Up(std::uint16_t key) { input_->FormKeyUp(input_, key, TShiftState()); }
};

TEST_F(KeyCaptureTest, CtrlAloneThenSFindsSaveAndOverwriteTakesItsKey) {
  EXPECT_EQ(input_->Caption(), L"Shortcut Key Settings");
  EXPECT_EQ(input_->LabelInput->Caption(), L"Input Shortcut Key");
  EXPECT_EQ(input_->ButtonOver->Caption(), L"Overwrite");
  Down(0x11, TShiftState(ssCtrl));
  EXPECT_EQ(input_->Label1->Caption(), L"Ctrl + ");
  EXPECT_FALSE(input_->BitBtnOk->Enabled());
  EXPECT_FALSE(input_->ButtonOver->Visible());
  EXPECT_EQ(input_->Label2->Caption(), L"");
  Down('S', TShiftState(ssCtrl));
  EXPECT_EQ(input_->Label1->Caption(), L"Ctrl + S");
  EXPECT_EQ(input_->Label2->Caption(), L"Key is duplicated.");
  EXPECT_EQ(input_->Label3->Caption(), L"File -> Save");
  EXPECT_FALSE(input_->BitBtnOk->Enabled());
  EXPECT_TRUE(input_->ButtonOver->Visible());

  input_->ButtonOverClick(input_->ButtonOver);
  EXPECT_EQ(input_->ModalResult(), mrOk);
  EXPECT_EQ(table_->ShortcutText(L"FileSave"), L"");
  EXPECT_EQ(table_->ShortcutText(L"FileNewProject"), L"Ctrl+S");
  // Nobody else lost anything.
  int bound = 0;
  for (const CShortcutPattern& entry : table_->commands) bound += entry.key.empty() ? 0 : 1;
  EXPECT_EQ(bound, 74);
}

TEST_F(KeyCaptureTest, KeysWithoutANameShowOnlyThePrefixAndKeepThePressesState) {
  struct Case {
    std::uint16_t key;
    const char* what;
  };
  for (const Case& c : {Case{0x20, "space"}, Case{0xBD, "minus"}, Case{0x0D, "enter"}, Case{0x60, "keypad 0"}}) {
    input_->FormShow(input_);
    Down(0x11, TShiftState(ssCtrl));
    Down('S', TShiftState(ssCtrl));
    ASSERT_TRUE(input_->ButtonOver->Visible());
    // Still in the same press.
    Down(c.key, TShiftState(ssCtrl));
    EXPECT_EQ(input_->Label1->Caption(), L"Ctrl + ") << c.what;
    EXPECT_EQ(input_->pattern.key, L"") << c.what;
    EXPECT_TRUE(input_->ButtonOver->Visible()) << c.what;
    EXPECT_EQ(input_->Label2->Caption(), L"Key is duplicated.") << c.what;
    // A new press of that key alone: nothing to confirm.
    Up(c.key);
    Down(c.key, TShiftState());
    EXPECT_EQ(input_->Label1->Caption(), L"") << c.what;
    EXPECT_FALSE(input_->BitBtnOk->Enabled()) << c.what;
    EXPECT_FALSE(input_->ButtonOver->Visible()) << c.what;
  }
}

// Overwrite still shows after a key without a name; it must not take "no key" for the command.
TEST_F(KeyCaptureTest, OverwriteWithNothingCapturedChangesNothing) {
  input_->pattern = table_->commands[4];  // FileSave
  input_->FormShow(input_);
  input_->SetModalResult(mrNone);
  Down(0x11, TShiftState(ssCtrl));
  Down('S', TShiftState(ssCtrl));
  Down(0x20, TShiftState(ssCtrl));
  ASSERT_TRUE(input_->ButtonOver->Visible());
  input_->ButtonOverClick(input_->ButtonOver);
  EXPECT_EQ(input_->ModalResult(), mrNone);
  EXPECT_EQ(table_->ShortcutText(L"FileSave"), L"Ctrl+S");
  // Without modifiers the empty binding would have matched the first unbound command.
  input_->FormShow(input_);
  Down('S', TShiftState());
  EXPECT_EQ(input_->Label3->Caption(), L"Tool -> Select Pen");
  Down(0xBD, TShiftState());
  ASSERT_TRUE(input_->ButtonOver->Visible());
  input_->ButtonOverClick(input_->ButtonOver);
  EXPECT_EQ(table_->ShortcutText(L"FileSave"), L"Ctrl+S");
  int bound = 0;
  for (const CShortcutPattern& entry : table_->commands) bound += entry.key.empty() ? 0 : 1;
  EXPECT_EQ(bound, 74);
}

TEST_F(KeyCaptureTest, EachReleaseStartsANewPressFromACleanBinding) {
  // Ctrl and Shift held, S tapped; Shift let go, S tapped again with Ctrl still held.
  Down(0x11, TShiftState(ssCtrl));
  Down(0x10, TShiftState(ssCtrl) << ssShift);
  Down('S', TShiftState(ssCtrl) << ssShift);
  EXPECT_EQ(input_->Label1->Caption(), L"Ctrl + Shift + S");
  EXPECT_EQ(input_->Label3->Caption(), L"File -> Save As");
  Up('S');
  Up(0x10);
  EXPECT_EQ(input_->keyDownCount, 0);
  Down('S', TShiftState(ssCtrl));
  EXPECT_EQ(input_->keyDownCount, 1);
  EXPECT_EQ(input_->Label1->Caption(), L"Ctrl + S");
  EXPECT_TRUE(input_->pattern.ctrl);
  EXPECT_FALSE(input_->pattern.shift);
  EXPECT_EQ(input_->Label3->Caption(), L"File -> Save");

  // The same with real key events: Ctrl held while S is tapped twice makes two presses.
  input_->FormShow(input_);
  std::vector<KeyStep> steps = {
      {QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, kScanCtrl},
      {QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier, kScanShift},
      {QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, kScanS},
      {QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, kScanS},
      {QEvent::KeyRelease, Qt::Key_Shift, Qt::ControlModifier, kScanShift},
      {QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, kScanS},
  };
  SendKeys(*input_, steps);
  EXPECT_EQ(input_->Label1->Caption(), L"Ctrl + S");
  EXPECT_FALSE(input_->pattern.shift);
  // Within one press the modifiers only gather: Shift let go before the key keeps its flag.
  input_->FormShow(input_);
  Down(0x10, TShiftState(ssShift));
  Down('B', TShiftState());
  EXPECT_TRUE(input_->pattern.shift);
  EXPECT_EQ(input_->Label1->Caption(), L"B");
  EXPECT_EQ(input_->Label3->Caption(), L"Tool -> Dot");
}

TEST_F(KeyCaptureTest, FreeKeysOwnKeysAndKeysCompareExactly) {
  // A free binding: "OK", and OK may close the dialog.
  Down(0x11, TShiftState(ssCtrl));
  Down('Q', TShiftState(ssCtrl));
  EXPECT_EQ(input_->Label2->Caption(), L"OK");
  EXPECT_EQ(input_->Label3->Caption(), L"");
  EXPECT_TRUE(input_->BitBtnOk->Enabled());
  EXPECT_FALSE(input_->ButtonOver->Visible());
  // The command's own key reads as taken by itself; Overwrite keeps it where it is.
  input_->pattern = table_->commands[4];  // FileSave
  input_->FormShow(input_);
  Down('S', TShiftState(ssCtrl));
  EXPECT_EQ(input_->Label3->Caption(), L"File -> Save");
  input_->ButtonOverClick(input_->ButtonOver);
  EXPECT_EQ(table_->ShortcutText(L"FileSave"), L"Ctrl+S");
  // A key name in other letters (from the file) is another binding.
  table_->SetBinding(CShortcutPattern(L"FileSave", true, false, false, L"s"));
  input_->FormShow(input_);
  Down('S', TShiftState(ssCtrl));
  EXPECT_EQ(input_->Label2->Caption(), L"OK");
  // The sign keys carry the names stored files use.
  input_->FormShow(input_);
  Down(0xBA, TShiftState());
  EXPECT_EQ(input_->Label1->Caption(), L":");
  EXPECT_EQ(input_->Label3->Caption(), L"Brush -> Samll Size");
}

// --- The Tab-key dialog ------------------------------------------------------------------------

TEST_F(ShortcutDialogsTest, TheTabDialogShowsTheSettingsAndStoresThemOnlyOnOk) {
  TFormTab* dialog = NewForm<TFormTab>(App());
  EXPECT_EQ(dialog->Caption(), L"Hide Window Settings");
  EXPECT_EQ(dialog->GroupBox->Caption(), L"Hide Window");
  EXPECT_EQ(dialog->CheckBoxObject->Caption(), L"Layer Info");
  EXPECT_EQ(dialog->CheckBoxControl->Caption(), L"Tool Option");
  CMainConfig& config = form_->FConfig;
  // Without a settings file every window hides.
  const CMainConfig fresh;
  const bool defaults[] = {fresh.TabNavi,   fresh.TabLayer,   fresh.TabObject,  fresh.TabBrush,
                           fresh.TabBrushControl, fresh.TabColor, fresh.TabPalette, fresh.TabToolbar,
                           fresh.TabControl, fresh.TabAlign,  fresh.TabProject, fresh.TabUndo};
  for (bool d : defaults) EXPECT_TRUE(d);
  bool* settings[] = {&config.TabNavi,   &config.TabLayer,   &config.TabObject,  &config.TabBrush,
                      &config.TabBrushControl, &config.TabColor, &config.TabPalette, &config.TabToolbar,
                      &config.TabControl, &config.TabAlign,  &config.TabProject, &config.TabUndo};
  for (bool* s : settings) *s = true;

  auto run = [&](std::function<void(TFormTab&)> steps) {
    QTimer::singleShot(0, [dialog, steps] { steps(*dialog); });
    form_->FindAction(L"ActionWindowTabSettings")->Execute();
    Pump();
  };
  run([](TFormTab& d) {
    EXPECT_EQ(d.ClientWidth(), 352);
    EXPECT_EQ(d.ClientHeight(), 204);
    for (TCheckBox* box : d.CheckBoxes()) EXPECT_TRUE(box->Checked());
    d.CheckBoxPalette->SetChecked(false);
    d.BitBtnCancel->Click();
  });
  EXPECT_TRUE(config.TabPalette);
  run([](TFormTab& d) {
    // The boxes come from the settings again, not from the last showing.
    EXPECT_TRUE(d.CheckBoxPalette->Checked());
    d.CheckBoxPalette->SetChecked(false);
    d.BitBtnOk->Click();
  });
  EXPECT_FALSE(config.TabPalette);
  for (bool* s : settings) EXPECT_EQ(*s, s != &config.TabPalette);
  // Written with the other settings at shut-down.
  config.Save(*ShellHooks().system);
  bool written = true;
  ASSERT_TRUE(config.ConfigFile.GetBool(CMainConfig::kSection, "TabPalette", written));
  EXPECT_FALSE(written);

  // The Tab key now hides the navigator but leaves the palette in sight.
  class TwoWindows : public IMenuWindows {
   public:
    TForm* navi = nullptr;
    TForm* palette = nullptr;
    bool remembered = true;
    TForm* ToolWindow(TToolWindowId id) override {
      return id == TToolWindowId::Navi ? navi : id == TToolWindowId::Palette ? palette : nullptr;
    }
    bool* RememberedVisible(TToolWindowId id) override { return ToolWindow(id) != nullptr ? &remembered : nullptr; }
  };
  auto windows = std::make_unique<TwoWindows>();
  TwoWindows* two = windows.get();
  two->navi = NewForm<TForm>(App());
  two->palette = NewForm<TForm>(App());
  two->navi->Show();
  two->palette->Show();
  InstallMenuWindows(std::move(windows));
  form_->FReady = true;
  EXPECT_TRUE(form_->DispatchShortCut(9));
  EXPECT_FALSE(two->navi->Visible());
  EXPECT_TRUE(two->palette->Visible());
  TObject::Free(two->navi);
  TObject::Free(two->palette);
  InstallMenuWindows(nullptr);
  config.TabPalette = true;
  TObject::Free(dialog);
}

}  // namespace
