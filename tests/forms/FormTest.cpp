#include <gtest/gtest.h>

#include <QAction>
#include <QFont>
#include <QApplication>
#include <QTimer>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QEnterEvent>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QMenuBar>
#include <QMenu>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"
#include "tests/forms/FormsTestApp.h"
#include "tests/forms/PointerMoves.h"

namespace {

TEST(Form, ButtonsWithModalResultsEndShowModal) {
  FormsApp();
  TForm dialog(nullptr, fsNormal, bsDialog);
  auto* ok = new TButton(&dialog);
  ok->SetParent(&dialog);
  ok->ModalResult = mrOk;
  int clicks = 0;
  ok->OnClick = [&](TObject*) { ++clicks; };
  QTimer::singleShot(0, [&] { ok->Click(); });
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(dialog.Visible());

  // Closing the window of a modal form is a cancel.
  QTimer::singleShot(0, [&] { dialog.Close(); });
  EXPECT_EQ(dialog.ShowModal(), mrCancel);

  // OnCloseQuery can refuse; the form stays up until a result is set.
  bool allow = false;
  dialog.OnCloseQuery = [&](TObject*, bool& can) { can = allow; };
  QTimer::singleShot(0, [&] {
    dialog.Close();
    EXPECT_TRUE(dialog.Visible());
    allow = true;
    dialog.SetModalResult(mrYes);
  });
  EXPECT_EQ(dialog.ShowModal(), mrYes);
}

TEST(Form, ADialogBorderOffersOnlyTheCloseButton) {
  FormsApp();
  TForm dialog(nullptr, fsNormal, bsDialog);
  const Qt::WindowFlags flags = dialog.Window()->windowFlags();
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  TForm window(nullptr);
  EXPECT_FALSE(window.Window()->windowFlags() & Qt::CustomizeWindowHint);
}

TEST(Form, EnterInALineEditPressesTheDefaultButtonOnly) {
  FormsApp();
  TForm dialog(nullptr, fsNormal, bsDialog);
  auto* edit = new TEdit(&dialog);
  edit->SetParent(&dialog);
  auto* other = new TButton(&dialog);
  other->SetParent(&dialog);
  other->ModalResult = mrCancel;
  auto* ok = new TButton(&dialog);
  ok->SetParent(&dialog);
  ok->ModalResult = mrOk;
  ok->SetDefault(true);
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    TModalResult result;
  };
  // Only a plain Enter (main or keypad) is the dialog's; Shift+Enter and other keys are not.
  const Case cases[] = {{Qt::Key_Return, Qt::NoModifier, mrOk},
                        {Qt::Key_Enter, Qt::KeypadModifier, mrOk},
                        {Qt::Key_Return, Qt::ShiftModifier, mrNone},
                        {Qt::Key_A, Qt::NoModifier, mrNone}};
  for (const Case& c : cases) {
    QTimer::singleShot(0, [&] {
      QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
      QApplication::sendEvent(edit->Widget(), &press);
      if (dialog.ModalResult() == mrNone) dialog.SetModalResult(mrNone == c.result ? mrAbort : mrOk);
    });
    const TModalResult shown = dialog.ShowModal();
    EXPECT_EQ(shown, c.result == mrNone ? mrAbort : c.result) << c.key;
  }
}

TEST(Form, EscapePressesTheCancelButtonOfADialog) {
  FormsApp();
  enum Layout { kCancelResult, kMarkedCancel, kMarkedButDisabled, kCancelDisabled, kNoCancel };
  struct Case {
    Layout layout;
    int key;
    Qt::KeyboardModifiers modifiers;
    // What ShowModal returns; mrAbort: the key was not taken (the test ends the dialog).
    TModalResult result;
    int cancelClicks;
  };
  const Case cases[] = {
      // A button whose result is a cancel answers Escape, also the keypad's modifier.
      {kCancelResult, Qt::Key_Escape, Qt::NoModifier, mrCancel, 1},
      {kCancelResult, Qt::Key_Escape, Qt::KeypadModifier, mrCancel, 1},
      // A button marked as the cancel button wins over one with a cancel result, and runs its
      // own click (here: "No").
      {kMarkedCancel, Qt::Key_Escape, Qt::NoModifier, mrNo, 1},
      // A disabled cancel button is not pressed, and a marked one keeps the key from the others.
      {kMarkedButDisabled, Qt::Key_Escape, Qt::NoModifier, mrAbort, 0},
      {kCancelDisabled, Qt::Key_Escape, Qt::NoModifier, mrAbort, 0},
      {kNoCancel, Qt::Key_Escape, Qt::NoModifier, mrAbort, 0},
      // Shift+Escape is not the dialog's; Enter still presses the default button.
      {kCancelResult, Qt::Key_Escape, Qt::ShiftModifier, mrAbort, 0},
      {kCancelResult, Qt::Key_Return, Qt::NoModifier, mrOk, 0},
  };
  for (const Case& c : cases) {
    TForm dialog(nullptr, fsNormal, bsDialog);
    auto* edit = new TEdit(&dialog);
    edit->SetParent(&dialog);
    auto* ok = new TBitBtn(&dialog);
    ok->SetParent(&dialog);
    ok->ModalResult = mrOk;
    ok->SetDefault(true);
    int cancelClicks = 0;
    auto* cancel = new TBitBtn(&dialog);
    cancel->SetParent(&dialog);
    cancel->OnClick = [&](TObject*) { ++cancelClicks; };
    if (c.layout != kNoCancel) cancel->ModalResult = mrCancel;
    if (c.layout == kCancelDisabled) cancel->SetEnabled(false);
    if (c.layout == kMarkedCancel || c.layout == kMarkedButDisabled) {
      auto* no = new TButton(&dialog);
      no->SetParent(&dialog);
      no->SetCancel(true);
      no->ModalResult = mrNo;
      no->OnClick = [&](TObject*) { ++cancelClicks; };
      if (c.layout == kMarkedButDisabled) no->SetEnabled(false);
    }
    EXPECT_EQ(cancel->Cancel(), false);
    QTimer::singleShot(0, [&] {
      edit->SetFocus();
      QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
      QApplication::sendEvent(edit->Widget(), &press);
      if (dialog.ModalResult() == mrNone) dialog.SetModalResult(mrAbort);
    });
    EXPECT_EQ(dialog.ShowModal(), c.result) << "case " << (&c - cases);
    EXPECT_EQ(cancelClicks, c.cancelClicks) << "case " << (&c - cases);
  }
}

TEST(Form, DocumentWindowsLiveInTheFrameAndFreeThemselves) {
  FormsApp();
  auto* frame = NewForm<TForm>(nullptr, fsMDIForm);
  frame->Show();
  std::vector<std::string> events;
  auto* a = NewForm<TForm>(frame, fsMDIChild);
  a->SetCaption(L"a");
  auto* b = NewForm<TForm>(frame, fsMDIChild);
  b->SetCaption(L"b");
  EXPECT_EQ(frame->MDIChildCount(), 2);
  EXPECT_EQ(frame->MDIChildren(0), a);
  EXPECT_EQ(frame->MDIChildren(1), b);
  EXPECT_EQ(frame->ActiveMDIChild(), b);

  bool aDestroyed = false;
  a->OnDestroy = [&](TObject*) { aDestroyed = true; };
  a->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  a->Close();
  Pump();
  EXPECT_TRUE(aDestroyed);
  EXPECT_EQ(frame->MDIChildCount(), 1);
  EXPECT_EQ(frame->MDIChildren(0), b);

  // A document window that refuses to close keeps the frame open.
  b->OnCloseQuery = [](TObject*, bool& can) { can = false; };
  bool frameClosed = false;
  frame->OnClose = [&](TObject*, TCloseAction&) { frameClosed = true; };
  frame->Close();
  EXPECT_FALSE(frameClosed);
  EXPECT_TRUE(frame->Visible());
  TObject::Free(frame);
}

// The user closes the document in front for good while another window has the activation (the
// question whether to save it had it, and the desktop has not given the frame back yet). Until
// the event loop frees the window, the toolkit still names it as the frame's current one; whatever
// asks for the frame's documents meanwhile (its timers, a close of the program) must not get it.
TEST(Form, ADocumentWindowClosedForGoodIsNoneOfTheFramesDocumentsWhileItWaitsToBeFreed) {
  FormsApp();
  auto* frame = NewForm<TForm>(nullptr, fsMDIForm);
  frame->SetBounds(0, 0, 900, 700);
  frame->Show();
  frame->Window()->activateWindow();
  std::vector<TForm*> windows;
  for (const wchar_t* caption : {L"a", L"b"}) {
    windows.push_back(NewForm<TForm>(frame, fsMDIChild));
    windows.back()->SetCaption(caption);
    windows.back()->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
  }
  Pump();
  TForm* closing = windows[1];
  ASSERT_EQ(frame->ActiveMDIChild(), closing);
  QWidget question;
  question.setGeometry(950, 50, 200, 100);
  question.show();
  question.activateWindow();
  Pump();
  ASSERT_FALSE(frame->Window()->isActiveWindow());
  bool freed = false;
  closing->OnDestroy = [&](TObject*) { freed = true; };
  closing->Close();
  ASSERT_FALSE(freed);
  EXPECT_NE(frame->ActiveMDIChild(), closing);
  EXPECT_EQ(frame->MDIChildCount(), 1);
  EXPECT_EQ(frame->MDIChildren(0), windows[0]);
  EXPECT_EQ(frame->MDIChildren(1), nullptr);
  Pump();
  EXPECT_TRUE(freed);
  TObject::Free(frame);
  Pump();
}

// The pointer leaves a document window over its close button (out to the window manager's frame)
// and comes straight back to the same spot: the toolkit then hands the window the pointer coming in
// and no move, since the pointer stands where it last saw it. The first click there closes.
TEST(Form, ADocumentWindowsCloseButtonTakesTheFirstClickWhenThePointerComesBack) {
  FormsApp();
  // The desktop's own pointer stays off the windows. Where the offscreen desktop leaves it, near
  // its top left corner, it lies over the document window's resize border at a scale of 2: the
  // window would take it coming in for a resize about to start and miss the first move below.
  HoverAway();
  auto* frame = NewForm<TForm>(nullptr, fsMDIForm);
  frame->SetBounds(0, 0, 900, 700);
  frame->Show();
  auto* doc = NewForm<TForm>(frame, fsMDIChild);
  doc->SetCaption(L"doc");
  int asked = 0;
  doc->OnCloseQuery = [&](TObject*, bool& can) {
    ++asked;
    can = false;
  };
  Pump();
  auto* sub = qobject_cast<QMdiSubWindow*>(doc->Window()->parentWidget());
  ASSERT_NE(sub, nullptr);
  QStyleOptionTitleBar bar;
  bar.initFrom(sub);
  bar.subControls = QStyle::SC_All;
  bar.titleBarFlags = sub->windowFlags();
  bar.titleBarState = static_cast<int>(sub->windowState());
  bar.rect = QRect(0, 0, sub->width(), sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, sub));
  const QRect box = sub->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, sub);
  ASSERT_FALSE(box.isEmpty());
  const QPointF at(box.center());
  const QPointF global(sub->mapToGlobal(box.center()));
  const auto mouse = [&](QEvent::Type type, Qt::MouseButtons buttons) {
    QMouseEvent e(type, at, at, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(sub, &e);
  };
  const auto click = [&] {
    mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, Qt::NoButton);
  };
  // The pointer moved onto the button, one click: the window is asked to close.
  mouse(QEvent::MouseMove, Qt::NoButton);
  click();
  ASSERT_EQ(asked, 1);
  // Out and back, no move in between.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(sub, &leave);
  QEnterEvent enter(at, at, global);
  QApplication::sendEvent(sub, &enter);
  click();
  EXPECT_EQ(asked, 2);
  TObject::Free(frame);
  Pump();
}

// The frame keeps its windows' order of use for the window that comes up after a close, while
// Window > Next and Tile go by the order of opening, whichever window was used last.
TEST(Form, NextAndTileGoByTheOrderTheDocumentWindowsWereOpened) {
  FormsApp();
  auto* frame = NewForm<TForm>(nullptr, fsMDIForm);
  frame->SetBounds(0, 0, 900, 700);
  frame->Show();
  frame->Window()->activateWindow();
  std::vector<TForm*> windows;
  for (const wchar_t* caption : {L"a", L"b", L"c"}) {
    windows.push_back(NewForm<TForm>(frame, fsMDIChild));
    windows.back()->SetCaption(caption);
  }
  Pump();
  const auto index = [&](TForm* f) { return std::find(windows.begin(), windows.end(), f) - windows.begin(); };
  const auto geometries = [&] {
    std::vector<QRect> placed;
    for (TForm* f : windows) placed.push_back(f->Widget()->geometry());
    return placed;
  };

  windows[1]->Show();
  windows[0]->Show();
  Pump();
  ASSERT_EQ(frame->ActiveMDIChild(), windows[0]);
  for (const int expected : {1, 2, 0}) {
    frame->Next();
    Pump();
    EXPECT_EQ(index(frame->ActiveMDIChild()), expected);
  }

  frame->Tile();
  Pump();
  const std::vector<QRect> tiled = geometries();
  windows[2]->Show();
  windows[1]->Show();
  Pump();
  frame->Tile();
  Pump();
  EXPECT_EQ(geometries(), tiled);
  TObject::Free(frame);
}

TEST(Form, AlignedControlsShareTheClientArea) {
  FormsApp();
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* top = new TPanel(&form);
  top->SetHeight(30);
  top->SetParent(&form);
  top->SetAlign(alTop);
  auto* left = new TPanel(&form);
  left->SetWidth(50);
  left->SetParent(&form);
  left->SetAlign(alLeft);
  auto* bar = new TStatusBar(&form);
  bar->SetParent(&form);
  bar->SetHeight(20);
  auto* client = new TPanel(&form);
  client->SetParent(&form);
  client->SetAlign(alClient);
  form.Show();
  Pump();
  const int cw = form.ClientWidth();
  const int ch = form.ClientHeight();
  EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, cw, 30}));
  EXPECT_EQ(bar->BoundsRect(), (TRect{0, ch - 20, cw, ch}));
  EXPECT_EQ(left->BoundsRect(), (TRect{0, 30, 50, ch - 20}));
  EXPECT_EQ(client->BoundsRect(), (TRect{50, 30, cw, ch - 20}));
}

TEST(Form, KeyHandlersGetVirtualKeysAndCanSwallowThem) {
  FormsApp();
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  std::vector<std::uint16_t> keys;
  edit->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState shift) {
    keys.push_back(key);
    if (key == 'Q' && shift.Contains(ssCtrl)) key = 0;
  };
  form.Show();
  edit->SetFocus();
  QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
  QApplication::sendEvent(edit->Widget(), &f5);
  QKeyEvent ctrlQ(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier, "q");
  QApplication::sendEvent(edit->Widget(), &ctrlQ);
  QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
  QApplication::sendEvent(edit->Widget(), &x);
  EXPECT_EQ(keys, (std::vector<std::uint16_t>{0x74, 'Q', 'X'}));
  // The swallowed key never reached the edit; the others did.
  EXPECT_EQ(edit->Text(), L"x");
}

TEST(Menus, ItemsShowCaptionsShortCutsAndActions) {
  FormsApp();
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  auto* file = new TMenuItem(&form);
  file->SetCaption(L"&File");
  auto* save = new TMenuItem(&form);
  save->SetCaption(L"&Save");
  save->SetShortCut(ShortCut('S', TShiftState(ssCtrl)));
  int saves = 0;
  save->OnClick = [&](TObject*) { ++saves; };
  auto* line = new TMenuItem(&form);
  line->SetCaption(L"-");
  auto* list = new TActionList(&form);
  TAction* undo = list->Add(L"ActionUndo");
  undo->SetCaption(L"&Undo");
  int undos = 0;
  bool canUndo = false;
  undo->OnExecute = [&](TObject*) { ++undos; };
  undo->OnUpdate = [&](TObject* s) { static_cast<TAction*>(s)->SetEnabled(canUndo); };
  auto* undoItem = new TMenuItem(&form);
  undoItem->SetAction(undo);
  file->Add(save);
  file->Add(line);
  file->Add(undoItem);
  menu->Items()->Add(file);
  form.SetMenu(menu);

  EXPECT_EQ(save->QtAction()->shortcut().toString(), "Ctrl+S");
  EXPECT_EQ(save->QtAction()->text(), "&Save");
  EXPECT_EQ(ShortCutToText(ShortCut(0x2E, TShiftState(ssShift))), L"Shift+Del");
  ASSERT_NE(file->QtMenu(), nullptr);
  EXPECT_EQ(file->QtMenu()->actions().size(), 3);
  EXPECT_TRUE(file->QtMenu()->actions()[1]->isSeparator());

  save->QtAction()->trigger();
  EXPECT_EQ(saves, 1);

  // A top-level entry added after the menu went up appears in the bar.
  auto* help = new TMenuItem(&form);
  help->SetCaption(L"&Help");
  menu->Items()->Add(help);
  const auto barActions = form.Window()->menuBar()->actions();
  ASSERT_EQ(barActions.size(), 2);
  EXPECT_EQ(barActions[1]->text(), "&Help");

  // The action's OnUpdate decides whether it runs; the item follows its state.
  undoItem->QtAction()->trigger();
  EXPECT_EQ(undos, 0);
  EXPECT_FALSE(undoItem->QtAction()->isEnabled());
  EXPECT_EQ(undoItem->QtAction()->text(), "&Undo");
  canUndo = true;
  list->UpdateActions();
  EXPECT_TRUE(undoItem->QtAction()->isEnabled());
  undoItem->QtAction()->trigger();
  EXPECT_EQ(undos, 1);
}

TEST(Menus, ItemsWithTheirOwnStateTakeOnlyCaptionAndKeyFromTheirAction) {
  FormsApp();
  TForm form(nullptr);
  TMenuItem root(&form);
  auto* parent = new TMenuItem(&form);
  parent->SetCaption(L"&Edit");
  auto* item = new TMenuItem(&form);
  item->OwnState = true;
  TAction action(&form);
  action.SetCaption(L"&Undo");
  action.SetShortCut(ShortCut('Z', TShiftState(ssCtrl)));
  item->SetAction(&action);
  parent->Add(item);
  int opened = 0;
  parent->OnClick = [&](TObject*) {
    ++opened;
    item->SetEnabled(false);
  };
  // The key is shown, never held by Qt: the program dispatches its keys itself.
  EXPECT_EQ(item->QtAction()->text(), "&Undo\tCtrl+Z");
  EXPECT_TRUE(item->QtAction()->shortcut().isEmpty());
  // The action's state does not reach the item, and the item's does not reach the action.
  action.SetEnabled(false);
  EXPECT_TRUE(item->Enabled());
  action.SetEnabled(true);
  action.SetCaption(L"&Undo Stroke");
  EXPECT_EQ(item->Caption(), L"&Undo Stroke");
  // A parent's OnClick runs as its drop-down opens, so it can refresh its items.
  emit parent->QtMenu()->aboutToShow();
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(item->Enabled());
  EXPECT_TRUE(action.Enabled());
  // An item's own key wins over its action's, and a caption of its own stays.
  item->SetShortCut(0x70);  // F1
  EXPECT_EQ(item->ShownShortCut(), 0x70);
  item->OwnCaption = true;
  item->SetCaption(L"Mine");
  action.SetCaption(L"Theirs");
  EXPECT_EQ(item->Caption(), L"Mine");
}

TEST(Menus, RadioItemsAndGroupedActionsExcludeEachOther) {
  FormsApp();
  TPopupMenu popup(nullptr);
  TMenuItem* items[3];
  for (auto*& item : items) {
    item = new TMenuItem(&popup);
    item->RadioItem = true;
    item->GroupIndex = 1;
    popup.Items()->Add(item);
  }
  items[0]->SetChecked(true);
  items[2]->SetChecked(true);
  EXPECT_FALSE(items[0]->Checked());
  EXPECT_TRUE(items[2]->Checked());
  EXPECT_TRUE(items[2]->QtAction()->isChecked());
  EXPECT_FALSE(items[0]->QtAction()->isChecked());

  TActionList list(nullptr);
  TAction* zoom1 = list.Add(L"Zoom1");
  TAction* zoom2 = list.Add(L"Zoom2");
  zoom1->GroupIndex = zoom2->GroupIndex = 3;
  zoom2->AutoCheck = true;
  zoom1->SetChecked(true);
  EXPECT_TRUE(zoom2->Execute());
  EXPECT_TRUE(zoom2->Checked());
  EXPECT_FALSE(zoom1->Checked());
}

TEST(Controls, OwnersFreeWhatTheyOwnAndTimersRun) {
  FormsApp();
  int destroyed = 0;
  {
    auto* form = NewForm<TForm>(nullptr);
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    auto* inner = new TCheckBox(form);
    inner->SetParent(panel);
    inner->SetCaption(L"&Pressure");
    int clicks = 0;
    inner->OnClick = [&](TObject*) { ++clicks; };
    inner->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(inner->Checked());
    form->OnDestroy = [&](TObject*) { ++destroyed; };
    auto* timer = new TTimer(form);
    int ticks = 0;
    timer->SetInterval(5);
    timer->SetOnTimer([&](TObject*) { ++ticks; });
    Pump(60);
    EXPECT_GT(ticks, 0);
    timer->SetEnabled(false);
    const int stopped = ticks;
    Pump(30);
    EXPECT_EQ(ticks, stopped);
    TObject::Free(form);
  }
  EXPECT_EQ(destroyed, 1);
}

}  // namespace

namespace {

TEST(Form, KeyPreviewShowsTheFormTheKeysOfItsControlsFirst) {
  FormsApp();
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  auto* edit = new TEdit(&form);
  edit->SetParent(panel);
  std::vector<std::string> order;
  form.OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
    order.push_back("form " + std::to_string(key));
    if (key == 0x20) key = 0;
  };
  edit->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
    order.push_back("edit " + std::to_string(key));
  };
  form.Show();
  edit->SetFocus();
  auto press = [&](int qtKey, const QString& text) {
    QKeyEvent e(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
    QApplication::sendEvent(edit->Widget(), &e);
  };
  press(Qt::Key_A, "a");
  EXPECT_EQ(order, (std::vector<std::string>{"edit 65"}));  // no preview yet
  form.KeyPreview = true;
  order.clear();
  press(Qt::Key_A, "a");
  press(Qt::Key_Space, " ");
  // F1 is not taken by the edit and travels up to the panel and form; the form sees it once.
  press(Qt::Key_F1, "");
  EXPECT_EQ(order, (std::vector<std::string>{"form 65", "edit 65", "form 32", "form 112",
                                             "edit 112"}));
  EXPECT_EQ(edit->Text(), L"aa");
}

TEST(Form, AWindowPutBackWhereItWasStaysThereAndItsFontReachesItsControls) {
  FormsApp();
  TForm tool(nullptr, fsNormal, bsToolWindow);
  tool.SetClientSize(120, 80);
  tool.Show();
  Pump();
  // Left and Top are where the frame is: putting a window at the place it reports leaves it
  // there, however wide the frame the desktop gives it.
  tool.SetBounds(300, 200, tool.Width(), tool.Height());
  Pump();
  EXPECT_EQ(tool.Left(), 300);
  EXPECT_EQ(tool.Top(), 200);
  tool.SetBounds(tool.Left(), tool.Top(), tool.Width(), tool.Height());
  Pump();
  EXPECT_EQ(tool.Left(), 300);
  EXPECT_EQ(tool.Top(), 200);

  auto* label = new TLabel(&tool);
  label->SetParent(&tool);
  tool.SetFont(L"DejaVu Sans", 7);
  EXPECT_EQ(label->Widget()->font().pointSize(), 7);
  tool.SetFont(L"DejaVu Sans", 0);  // no size: nothing changes
  EXPECT_EQ(label->Widget()->font().pointSize(), 7);
}

TEST(Form, ToolWindowsBelongToTheMainFormAndStayAboveIt) {
  FormsApp();
  TForm* main = nullptr;
  const bool haveMain = Application->MainForm() != nullptr;
  if (!haveMain) Application->CreateForm(main);
  TForm tool(nullptr, fsNormal, bsToolWindow);
  TForm onTop(nullptr, fsStayOnTop);
  EXPECT_TRUE(tool.Window()->windowFlags().testFlag(Qt::Tool));
  EXPECT_EQ(tool.Window()->parentWidget(), Application->MainForm()->Window());
  EXPECT_TRUE(onTop.Window()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  if (main != nullptr) TObject::Free(main);
}

// A tool window that floats above the main window stands on its own before the desktop, with no
// transient parent: a desktop minimises a window together with the window it is transient for and
// that window's other transients, so minimising it would take the main window and other tool
// windows along. It still belongs to the main window and floats. So it is however it comes on the
// screen: shown the first time, hidden and shown again, or made anew by a change of its border
// while shown. A tool window that does not float keeps the main window as its transient parent,
// which keeps it above the main window.
TEST(Form, FloatingToolWindowsStandApartFromTheMainWindowBeforeTheDesktop) {
  FormsApp();
  TForm* main = nullptr;
  if (Application->MainForm() == nullptr) Application->CreateForm(main);
  QMainWindow* frame = Application->MainForm()->Window();
  frame->show();
  Pump();
  ASSERT_NE(frame->windowHandle(), nullptr);
  const struct {
    const char* what;
    TFormStyle style;
    TFormBorderStyle border;
    void (*show)(TForm&);
    bool apart;
  } cases[] = {
      {"shown", fsStayOnTop, bsToolWindow, [](TForm& f) { f.Show(); }, true},
      {"shown again", fsStayOnTop, bsSizeToolWin,
       [](TForm& f) {
         f.Show();
         Pump();
         f.Hide();
         f.Show();
       },
       true},
      {"made anew", fsStayOnTop, bsSizeToolWin,
       [](TForm& f) {
         f.Show();
         Pump();
         f.SetBorderIcons(TBorderIcons());
       },
       true},
      {"not floating", fsNormal, bsToolWindow, [](TForm& f) { f.Show(); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TForm tool(nullptr, c.style, c.border);
    c.show(tool);
    Pump();
    ASSERT_TRUE(tool.Visible());
    const QWindow* handle = tool.Window()->windowHandle();
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->transientParent(), c.apart ? nullptr : frame->windowHandle());
    EXPECT_TRUE(tool.Window()->windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(tool.Window()->parentWidget(), frame);
  }
  frame->hide();
  if (main != nullptr) TObject::Free(main);
}

// A window the user minimised comes back when the program shows it (the Window menu, the key that
// hides and shows the tool windows): hidden and shown, or shown while it is still minimised.
TEST(Form, AMinimisedWindowComesBackWhenTheProgramShowsIt) {
  FormsApp();
  for (const bool hidden : {true, false}) {
    SCOPED_TRACE(hidden ? "hidden first" : "still minimised");
    TForm tool(nullptr, fsStayOnTop, bsSizeToolWin);
    tool.Show();
    Pump();
    tool.SetWindowState(wsMinimized);
    Pump();
    ASSERT_EQ(tool.WindowState(), wsMinimized);
    if (hidden) tool.Hide();
    tool.Show();
    Pump();
    EXPECT_TRUE(tool.Visible());
    EXPECT_EQ(tool.WindowState(), wsNormal);
  }
}

}  // namespace

#include <QCursor>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>
#include <QUrl>
#include <QWindow>

#include "forms/Screen.h"

namespace {

TEST(Screen, CursorsMadeFromPicturesFillTheirSlots) {
  FormsApp();
  std::vector<std::uint32_t> pixels(16 * 16, 0x00000000u);
  pixels[5 * 16 + 7] = 0xFF112233u;
  ASSERT_TRUE(Screen->SetCursorPicture(5, 16, 16, pixels.data(), 7, 5));
  EXPECT_TRUE(Screen->HasCursor(5));
  // As large in interface pixels on a scaled desktop as on another, its hot spot (which the
  // desktop takes in screen pixels) on the hot pixel.
  const QCursor c = TScreen::QtCursor(5);
  const qreal ratio = qApp->devicePixelRatio();
  EXPECT_EQ(c.pixmap().deviceIndependentSize(), QSizeF(16, 16));
  EXPECT_EQ(c.pixmap().width(), qRound(16 * ratio));
  EXPECT_EQ(static_cast<int>((c.hotSpot().x() + 0.5) / ratio), 7);
  EXPECT_EQ(static_cast<int>((c.hotSpot().y() + 0.5) / ratio), 5);
  // A scale of 1.5 smooths the lone pixel into its neighbours.
  const QRgb hot = c.pixmap().toImage().convertToFormat(QImage::Format_ARGB32).pixel(c.hotSpot());
  EXPECT_NEAR(qRed(hot), 0x11, 2);
  EXPECT_NEAR(qGreen(hot), 0x22, 2);
  EXPECT_NEAR(qBlue(hot), 0x33, 2);
  EXPECT_GT(qAlpha(hot), 128);

  struct Bad {
    int slot, w, h;
  } bad[] = {{0, 16, 16}, {-3, 16, 16}, {6, 0, 16}, {6, 16, -1}, {6, 100000, 16}};
  for (const Bad& b : bad) {
    EXPECT_FALSE(Screen->SetCursorPicture(b.slot, b.w, b.h, pixels.data(), 0, 0)) << b.slot;
  }
  EXPECT_FALSE(Screen->SetCursorPicture(6, 16, 16, nullptr, 0, 0));
  EXPECT_FALSE(Screen->LoadCursorFile(6, "/no/such/cursor.png", 0, 0));
  EXPECT_FALSE(Screen->HasCursor(6));
  // An empty slot shows the arrow rather than nothing.
  EXPECT_EQ(TScreen::QtCursor(6).shape(), Qt::ArrowCursor);

  Screen->SetCursor(crHourGlass);
  EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(Form, DroppedFilesArriveInTheirOrder) {
  FormsApp();
  TForm form(nullptr);
  std::vector<UnicodeString> got;
  form.SetAcceptFiles(true);
  form.OnDropFiles = [&](TObject*, const std::vector<UnicodeString>& files, TPoint) {
    got = files;
  };
  form.Show();
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/a/one.png"), QUrl("https://example.org/x.png"),
                QUrl::fromLocalFile("/b/two three.tvp")});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.ClientWidget(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form.ClientWidget(), &drop);
  // Only files on this machine can be opened; other addresses are left out.
  EXPECT_EQ(got, (std::vector<UnicodeString>{L"/a/one.png", L"/b/two three.tvp"}));
}

// The window system's drag messages can reach the program in a batch after a long command; the
// toolkit then hands a window its drop after it took the drag's enter back with a leave, or
// without any enter. The control under the drop still gets it, as a drop in order would reach
// it, and a control that takes no files still refuses it.
TEST(Form, ADropAfterTheDragLeftOrWithoutItsEnterStillReachesTheControlUnderIt) {
  FormsApp();
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 150);
  auto* box = new TPaintBox(&form);
  box->SetParent(&form);
  box->SetBounds(100, 10, 50, 40);
  box->SetAcceptFiles(true);
  std::vector<std::string> got;
  box->OnDropFiles = [&](TObject*, const std::vector<UnicodeString>& files, TPoint at) {
    got.push_back(std::to_string(files.size()) + " at " + std::to_string(at.X) + "," + std::to_string(at.Y));
  };
  form.Show();
  QWindow* window = form.Window()->windowHandle();
  ASSERT_NE(window, nullptr);
  const QPoint overBox = box->ClientWidget()->mapTo(form.Window(), QPoint(7, 9));
  const QPoint beside = box->ClientWidget()->mapTo(form.Window(), QPoint(-60, 9));
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile("/a/one.png")});
  const auto drop = [&](QPoint at) {
    QDropEvent e(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &e);
    return e.isAccepted();
  };
  const auto enterAndMove = [&](QPoint at) {
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
  };

  enterAndMove(overBox);
  QDragLeaveEvent leave;
  QApplication::sendEvent(window, &leave);
  EXPECT_TRUE(drop(overBox));
  EXPECT_TRUE(drop(overBox));
  EXPECT_EQ(got, (std::vector<std::string>{"1 at 7,9", "1 at 7,9"}));
  // Beside the box nothing takes files.
  EXPECT_FALSE(drop(beside));
  enterAndMove(overBox);
  EXPECT_TRUE(drop(overBox));
  EXPECT_EQ(got.size(), 3u);
}

}  // namespace

#include <QMouseEvent>

namespace {

TEST(Form, MouseInputBelongsToTheControlUnderThePointer) {
  FormsApp();
  TForm form(nullptr);
  form.SetBounds(0, 0, 200, 150);
  auto* box = new TPaintBox(&form);
  box->SetParent(&form);
  box->SetBounds(10, 10, 50, 40);
  std::vector<std::string> seen;
  form.OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    seen.push_back("form " + std::to_string(x) + "," + std::to_string(y));
  };
  form.OnClick = [&](TObject*) { seen.push_back("form click"); };
  box->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
    seen.push_back("box " + std::to_string(x) + "," + std::to_string(y) +
                   (b == mbLeft && s.Contains(ssLeft) ? " left" : ""));
  };
  box->OnClick = [&](TObject*) { seen.push_back("box click"); };
  form.Show();
  auto send = [](QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  send(box->Widget(), QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton);
  send(box->Widget(), QEvent::MouseButtonRelease, {5, 6}, Qt::NoButton);
  // A press that leaves the control before the release is no click.
  send(box->Widget(), QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton);
  send(box->Widget(), QEvent::MouseButtonRelease, {80, 6}, Qt::NoButton);
  send(form.ClientWidget(), QEvent::MouseButtonPress, {150, 100}, Qt::LeftButton);
  send(form.ClientWidget(), QEvent::MouseButtonRelease, {150, 100}, Qt::NoButton);
  EXPECT_EQ(seen, (std::vector<std::string>{"box 5,6 left", "box click", "box 5,6 left",
                                            "form 150,100", "form click"}));
}

}  // namespace

namespace {

TEST(Form, KeysReachTheActiveDocumentWindowAndFormsWithoutControls) {
  FormsApp();
  auto* frame = NewForm<TForm>(nullptr, fsMDIForm);
  frame->Show();
  QApplication::setActiveWindow(frame->Window());
  auto* child = NewForm<TForm>(frame, fsMDIChild);
  std::vector<std::uint16_t> childKeys;
  std::vector<std::uint16_t> frameKeys;
  child->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) { childKeys.push_back(key); };
  frame->OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) { frameKeys.push_back(key); };
  Pump();
  // Keys go where the keyboard focus is; the activated document window holds it.
  QWidget* target = QApplication::focusWidget();
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target, child->ClientWidget());
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
  QApplication::sendEvent(target, &space);
  EXPECT_EQ(childKeys, (std::vector<std::uint16_t>{0x20}));
  EXPECT_TRUE(frameKeys.empty());
  TObject::Free(frame);

  // A form with nothing focusable receives the keys at its window.
  TForm plain(nullptr);
  std::vector<std::uint16_t> plainKeys;
  plain.OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) { plainKeys.push_back(key); };
  plain.Show();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(plain.Window(), &esc);
  EXPECT_EQ(plainKeys, (std::vector<std::uint16_t>{0x1B}));
}

}  // namespace

// What a window does at its first activation must be done before it is seen: a tool window,
// which the platform may show without activating it, counts its first showing as that
// activation; other windows wait for a real one.
TEST(Form, AToolWindowsFirstShowingCountsAsItsFirstActivation) {
  FormsApp();
  struct Case {
    TFormBorderStyle border;
    int activationsAfterShowing;
  } cases[] = {{bsSizeToolWin, 1}, {bsToolWindow, 1}, {bsSizeable, 0}, {bsDialog, 0}};
  for (const Case& c : cases) {
    TForm form(nullptr, fsNormal, c.border);
    int activations = 0;
    form.OnActivate = [&](TObject*) { ++activations; };
    // Before any event is processed, so before the platform could activate it.
    form.Show();
    EXPECT_EQ(activations, c.activationsAfterShowing) << c.border;
    form.Hide();
    QApplication::processEvents();
    // A later showing is not a first activation again.
    const int before = activations;
    form.Show();
    EXPECT_EQ(activations, before) << c.border;
    form.Hide();
  }
}
