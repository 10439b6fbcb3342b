#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "image/Image32.h"
#include "forms/Buttons.h"
#include "forms/CaptionFit.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/Memo.h"
#include "forms/StdCtrls.h"
#include "tests/forms/FormsTestApp.h"
#include "tests/forms/TypedKeys.h"

namespace {

// Clicks the button the way the user does, through its window.
void UserClick(TControl* c) { static_cast<QAbstractButton*>(c->Widget())->click(); }

TEST(Memo, EmptyLinesStayLinesWhereverTheyAreAdded) {
  FormsApp();
  TForm form(nullptr);
  auto* memo = new TMemo(&form);
  memo->SetParent(&form);
  // An empty first line used to vanish into the next one.
  memo->AddLine(L"");
  EXPECT_EQ(memo->Lines(), std::vector<UnicodeString>{L""});
  memo->AddLine(L"Done: 5 ms");
  memo->AddLine(L"");
  memo->AddLine(L"[16]");
  EXPECT_EQ(memo->Lines(), (std::vector<UnicodeString>{L"", L"Done: 5 ms", L"", L"[16]"}));
  memo->ClearLines();
  EXPECT_TRUE(memo->Lines().empty());
  memo->AddLine(L"first");
  EXPECT_EQ(memo->Lines(), std::vector<UnicodeString>{L"first"});
  // Emptied by the user, it starts over.
  memo->SetText(L"");
  memo->AddLine(L"again");
  EXPECT_EQ(memo->Lines(), std::vector<UnicodeString>{L"again"});
  memo->SetReadOnly(true);
  EXPECT_TRUE(memo->ReadOnly());
}

TEST(SpeedButtons, AGroupKeepsOneButtonDown) {
  FormsApp();
  TForm form(nullptr);
  TSpeedButton* b[3];
  int clicks = 0;
  for (auto*& button : b) {
    button = new TSpeedButton(&form);
    button->SetParent(&form);
    button->GroupIndex = 1;
    button->OnClick = [&](TObject*) { ++clicks; };
  }
  auto* loose = new TSpeedButton(&form);
  loose->SetParent(&form);

  UserClick(b[0]);
  EXPECT_TRUE(b[0]->Down());
  UserClick(b[2]);
  EXPECT_FALSE(b[0]->Down());
  EXPECT_TRUE(b[2]->Down());
  EXPECT_TRUE(static_cast<QToolButton*>(b[2]->Widget())->isChecked());
  EXPECT_FALSE(static_cast<QToolButton*>(b[0]->Widget())->isChecked());
  // Pressing the down button keeps it down unless the group allows all up.
  UserClick(b[2]);
  EXPECT_TRUE(b[2]->Down());
  for (auto* button : b) button->AllowAllUp = true;
  UserClick(b[2]);
  EXPECT_FALSE(b[2]->Down());
  EXPECT_EQ(clicks, 4);

  // Setting Down from code keeps the group consistent without a click.
  b[1]->SetDown(true);
  b[0]->SetDown(true);
  EXPECT_FALSE(b[1]->Down());
  EXPECT_EQ(clicks, 4);
  // A button outside any group springs back.
  UserClick(loose);
  EXPECT_FALSE(loose->Down());
  EXPECT_FALSE(static_cast<QToolButton*>(loose->Widget())->isChecked());
}

TEST(RadioGroup, ItemIndexFollowsTheButtons) {
  FormsApp();
  TForm form(nullptr);
  auto* group = new TRadioGroup(&form);
  group->SetParent(&form);
  group->SetCaption(L"&Mode");
  group->SetItems({L"Normal", L"Multiply", L"Screen"});
  std::vector<int> seen;
  group->OnClick = [&](TObject*) { seen.push_back(group->ItemIndex()); };
  EXPECT_EQ(group->ItemIndex(), -1);
  const auto buttons = group->Widget()->findChildren<QAbstractButton*>();
  ASSERT_EQ(buttons.size(), 3);
  buttons[1]->click();
  group->SetItemIndex(2);
  group->SetItemIndex(2);   // no change, no click
  group->SetItemIndex(7);   // out of range: nothing checked
  EXPECT_EQ(seen, (std::vector<int>{1, 2, -1}));
  for (QAbstractButton* b : buttons) EXPECT_FALSE(b->isChecked());
  // Replacing the items keeps a still valid index.
  group->SetItemIndex(1);
  group->SetItems({L"A", L"B"});
  EXPECT_EQ(group->ItemIndex(), 1);
  group->SetItems({L"A"});
  EXPECT_EQ(group->ItemIndex(), -1);
}

TEST(ScrollBar, RangeCountsThePage) {
  FormsApp();
  TForm form(nullptr);
  auto* bar = new TScrollBar(&form, sbVertical);
  bar->SetParent(&form);
  int changes = 0;
  bar->OnChange = [&](TObject*) { ++changes; };
  bar->SetParams(50, 0, 999, 100);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(bar->Min(), 0);
  EXPECT_EQ(bar->Max(), 999);
  EXPECT_EQ(bar->PageSize(), 100);
  EXPECT_EQ(static_cast<QScrollBar*>(bar->Widget())->maximum(), 900);
  bar->SetPosition(5000);
  EXPECT_EQ(bar->Position(), 900);
  EXPECT_EQ(changes, 1);
  // A page larger than the range is cut to it, and a reversed range to one position.
  bar->SetParams(0, 0, 9, 100);
  EXPECT_EQ(bar->PageSize(), 10);
  bar->SetParams(3, 10, 5, 1);
  EXPECT_EQ(bar->Min(), 10);
  EXPECT_EQ(bar->Position(), 10);
}

TEST(ScrollBar, OnScrollReportsOnlyTheUsersChanges) {
  FormsApp();
  TForm form(nullptr);
  auto* bar = new TScrollBar(&form, sbHorizontal);
  bar->SetParent(&form);
  bar->SetParams(0, 0, 999, 100);
  int scrolls = 0;
  int changes = 0;
  bar->OnScroll = [&](TObject*) { ++scrolls; };
  bar->OnChange = [&](TObject*) { ++changes; };
  bar->SetPosition(40);
  bar->SetParams(60, 0, 999, 100);
  EXPECT_EQ(scrolls, 0);
  EXPECT_EQ(changes, 1);
  // A page step as the user's click beside the thumb makes it.
  static_cast<QScrollBar*>(bar->Widget())->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(bar->Position(), 160);
  EXPECT_EQ(scrolls, 1);
  EXPECT_EQ(changes, 2);
}

TEST(ScrollBar, APageClickMovesByTheLargeChangeApartFromThePage) {
  FormsApp();
  TForm form(nullptr);
  auto* bar = new TScrollBar(&form, sbVertical);
  bar->SetParent(&form);
  bar->SetParams(100, 0, 999, 100);
  bar->SetLargeChange(32);
  int scrolls = 0;
  bar->OnScroll = [&](TObject*) { ++scrolls; };
  auto* q = static_cast<QScrollBar*>(bar->Widget());
  q->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(bar->Position(), 132);
  q->triggerAction(QAbstractSlider::SliderPageStepSub);
  q->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(bar->Position(), 68);
  EXPECT_EQ(scrolls, 3);
  // The page the thumb shows is untouched.
  EXPECT_EQ(bar->PageSize(), 100);
  // The ends still hold.
  bar->SetPosition(890);
  q->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(bar->Position(), 900);
  bar->SetPosition(10);
  q->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(bar->Position(), 0);
  // Without a large change of its own a page click steps by the page.
  bar->SetLargeChange(0);
  q->triggerAction(QAbstractSlider::SliderPageStepAdd);
  EXPECT_EQ(bar->Position(), 100);
}

TEST(UpDown, StepsWithinItsRangeAndShowsThePosition) {
  FormsApp();
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  auto* ud = new TUpDown(&form);
  ud->SetParent(&form);
  ud->Min = 1;
  ud->Max = 10;
  ud->Increment = 4;
  ud->SetAssociate(edit);
  EXPECT_EQ(ud->Position(), 1);
  EXPECT_EQ(edit->Text(), L"1");
  int changes = 0;
  ud->OnChangePosition = [&](TObject*) { ++changes; };
  ud->StepUp();
  ud->StepUp();
  ud->StepUp();  // 9 + 4 stops at 10
  EXPECT_EQ(ud->Position(), 10);
  ud->StepUp();  // already at the top: nothing changes
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(edit->Text(), L"10");
  ud->SetPosition(-50);
  EXPECT_EQ(ud->Position(), 1);
}

// What is typed into an up-down's edit is its position when the dialog is confirmed, whether
// by the OK button, by Enter or by OK after Tab took the focus away; the arrows then step from
// it. Text that is no number keeps the last position.
TEST(UpDown, TheTypedNumberIsThePositionHoweverTheDialogIsConfirmed) {
  FormsApp();
  enum Confirm { kButton, kEnter, kTabThenButton };
  struct Case {
    const char* typed;
    Confirm confirm;
    int position;  // what the dialog reads after OK; it opens at 5 within 1 .. 30
    int afterStepUp;
  };
  const Case cases[] = {
      {"2", kButton, 2, 3},          {"3", kEnter, 3, 4},           {"3", kTabThenButton, 3, 4},
      {"40", kButton, 30, 30},       {"40", kEnter, 30, 30},        {"40", kTabThenButton, 30, 30},
      {"0", kEnter, 1, 2},           {"-7", kButton, 1, 2},         {"99999999999", kEnter, 30, 30},
      {" 12 ", kTabThenButton, 12, 13}, {"+9", kButton, 9, 10},
      {"abc", kButton, 5, 6},        {"abc", kEnter, 5, 6},         {"", kTabThenButton, 5, 6},
      // A number followed by text that makes it none keeps the number the box showed; one
      // beyond the range does not become the position.
      {"7x", kEnter, 7, 8},          {"9z", kButton, 9, 10},        {"40x", kEnter, 4, 5},
      // An input method types full-width digits and signs: they count as ASCII ones.
      {"３", kEnter, 3, 4},          {"１２", kTabThenButton, 12, 13}, {"－７", kButton, 1, 2},
      {"\u3000２０\u3000", kButton, 20, 21},
  };
  for (const Case& c : cases) {
    TForm dialog(nullptr, fsNormal, bsDialog);
    auto* edit = new TEdit(&dialog);
    edit->SetParent(&dialog);
    auto* upDown = new TUpDown(&dialog);
    upDown->SetParent(&dialog);
    upDown->Min = 1;
    upDown->Max = 30;
    upDown->SetAssociate(edit);
    upDown->SetPosition(5);
    auto* ok = new TButton(&dialog);
    ok->SetParent(&dialog);
    ok->ModalResult = mrOk;
    ok->SetDefault(true);
    int readAtOk = -1;
    ok->OnClick = [&](TObject*) { readAtOk = upDown->Position(); };
    QTimer::singleShot(0, [&] {
      QWidget* window = dialog.Window();
      edit->SetFocus();
      edit->SelectAll();
      EXPECT_EQ(forms_test::KeyTarget(window), edit->Widget());
      if (*c.typed == '\0') forms_test::PressKey(window, Qt::Key_Backspace);
      forms_test::TypeKeys(window, QString::fromUtf8(c.typed));
      if (c.confirm == kEnter) {
        forms_test::PressKey(window, Qt::Key_Return);
      } else {
        if (c.confirm == kTabThenButton) {
          forms_test::PressKey(window, Qt::Key_Tab);
          EXPECT_NE(forms_test::KeyTarget(window), edit->Widget()) << c.typed;
        }
        ok->Click();
      }
      if (dialog.ModalResult() == mrNone) dialog.SetModalResult(mrAbort);
    });
    const std::string where = std::string("typed \"") + c.typed + "\", way " + std::to_string(c.confirm);
    EXPECT_EQ(dialog.ShowModal(), mrOk) << where;
    EXPECT_EQ(readAtOk, c.position) << where;
    EXPECT_EQ(upDown->Position(), c.position) << where;
    upDown->StepUp();
    EXPECT_EQ(upDown->Position(), c.afterStepUp) << where;
    EXPECT_EQ(edit->Text(), std::to_wstring(c.afterStepUp)) << where;
  }
}

// A Japanese or Chinese input method hands over what it composed as text, not as keys: the
// committed full-width number is the position all the same.
TEST(UpDown, ANumberAnInputMethodCommitsIsThePosition) {
  FormsApp();
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  auto* upDown = new TUpDown(&form);
  upDown->SetParent(&form);
  upDown->Min = 1;
  upDown->Max = 999;
  upDown->SetAssociate(edit);
  upDown->SetPosition(1);
  auto* line = static_cast<QLineEdit*>(edit->Widget());
  line->selectAll();
  QInputMethodEvent composing(QString::fromUtf8("３"), {});
  QApplication::sendEvent(line, &composing);
  QInputMethodEvent commit;
  commit.setCommitString(QString::fromUtf8("３０"));
  QApplication::sendEvent(line, &commit);
  EXPECT_EQ(edit->Text(), L"３０");
  EXPECT_EQ(upDown->Position(), 30);
  upDown->StepUp();
  EXPECT_EQ(upDown->Position(), 31);
}

// A range set after the number was typed still takes it (a dialog fills in its limits before
// showing, after the box got its text).
TEST(UpDown, ARangeWidenedAfterTypingTakesTheTypedNumber) {
  FormsApp();
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  auto* upDown = new TUpDown(&form);
  upDown->SetParent(&form);
  upDown->Min = 1;
  upDown->Max = 1;
  upDown->SetAssociate(edit);
  edit->SetText(L"20");
  EXPECT_EQ(upDown->Position(), 1);
  upDown->Max = 50;
  EXPECT_EQ(upDown->Position(), 20);
}

TEST(UpDown, TypedWholeNumbers) {
  struct Case {
    const wchar_t* text;
    bool number;
    int value;
  };
  const Case cases[] = {{L"42", true, 42},         {L"  -3\t", true, -3},   {L"+8", true, 8},
                        {L"2147483647", true, INT_MAX}, {L"5000000000", true, INT_MAX},
                        {L"-5000000000", true, INT_MIN}, {L"", false, 0},  {L"+", false, 0},
                        {L"-", false, 0},          {L"1.5", false, 0},     {L"1 2", false, 0},
                        {L"+-4", false, 0},        {L"0x10", false, 0},
                        // An input method's full-width digits and signs count as ASCII ones.
                        {L"\uFF13", true, 3},      {L"\uFF0D\uFF11\uFF12", true, -12},
                        {L"\u3000\uFF18\u3000", true, 8}, {L"\uFF41", false, 0}};
  for (const Case& c : cases) {
    int value = 777;
    EXPECT_EQ(ParseTypedWhole(c.text, value), c.number) << std::wstring(c.text).size();
    EXPECT_EQ(value, c.number ? c.value : 777);
  }
}

TEST(PageControl, SheetsHoldTheirControlsAndReportTheActivePage) {
  FormsApp();
  TForm form(nullptr);
  auto* pages = new TPageControl(&form);
  pages->SetParent(&form);
  auto* first = new TTabSheet(&form);
  first->SetCaption(L"&Brush");
  first->SetPageControl(pages);
  auto* second = new TTabSheet(&form);
  second->SetPageControl(pages);
  second->SetCaption(L"Eraser");
  auto* ok = new TButton(&form);
  ok->SetParent(second);
  ok->ModalResult = mrOk;
  EXPECT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(pages->Pages(1), second);
  EXPECT_EQ(pages->ActivePage(), first);
  int changes = 0;
  pages->OnChange = [&](TObject*) { ++changes; };
  pages->SetActivePageIndex(1);
  pages->SetActivePageIndex(5);
  EXPECT_EQ(pages->ActivePage(), second);
  EXPECT_EQ(changes, 0);
  // A button on a sheet still finds its form and ends the modal loop.
  EXPECT_EQ(ok->ParentForm(), &form);
  QTimer::singleShot(0, [&] { UserClick(ok); });
  EXPECT_EQ(form.ShowModal(), mrOk);
}

// A page control's end takes its sheets away one by one; the page changes that causes are no
// user's choice and reach no handler (which would run on a control already half gone).
TEST(PageControl, ItsEndRunsNoChangeHandler) {
  FormsApp();
  TForm form(nullptr);
  auto* pages = new TPageControl(&form);
  pages->SetParent(&form);
  for (int i = 0; i < 3; ++i) new TTabSheet(pages);
  for (int i = 0; i < pages->ComponentCount(); ++i) static_cast<TTabSheet*>(pages->Components(i))->SetPageControl(pages);
  ASSERT_EQ(pages->PageCount(), 3);
  pages->SetActivePageIndex(2);
  int changes = 0;
  pages->OnChange = [&](TObject*) { ++changes; };
  TObject::Free(pages);
  EXPECT_EQ(changes, 0);
}

TEST(ComboBox, EditableTextAndTheUsersChoices) {
  FormsApp();
  TForm form(nullptr);
  auto* box = new TComboBox(&form);
  box->SetParent(&form);
  box->SetEditable(true);
  for (const wchar_t* item : {L"1200", L"600", L"350"}) box->AddItem(item);
  int changes = 0, selects = 0;
  box->OnChange = [&](TObject*) { ++changes; };
  box->OnSelect = [&](TObject*) { ++selects; };
  box->SetText(L"72");
  EXPECT_EQ(box->Text(), L"72");
  box->SetItemIndex(1);
  EXPECT_EQ(box->Text(), L"600");
  EXPECT_EQ(changes + selects, 0);
  // The user picks an item, also the one already shown: each pick is a selection.
  auto* q = static_cast<QComboBox*>(box->Widget());
  emit q->activated(1);
  emit q->activated(1);
  EXPECT_EQ(selects, 2);
  // Typing keeps the text as typed: no completion from the items, no item added.
  q->lineEdit()->clear();
  q->lineEdit()->insert(QStringLiteral("3"));
  EXPECT_EQ(box->Text(), L"3");
  EXPECT_EQ(box->Count(), 3);

  auto* fixed = new TComboBox(&form);
  fixed->SetParent(&form);
  for (const wchar_t* item : {L"pixel", L"cm"}) fixed->AddItem(item);
  fixed->SetText(L"cm");
  EXPECT_EQ(fixed->ItemIndex(), 1);
  fixed->SetText(L"inch");
  EXPECT_EQ(fixed->ItemIndex(), -1);
}

// The width a closed drop-down list needs for its longest item, in any script: given it, the box's
// field holds the item whole (a pixel in from each side), a pixel less cuts it.
TEST(ComboBox, ItsItemsWidthShowsTheLongestItemWhole) {
  FormsApp();
  TForm form(nullptr);
  const std::vector<std::vector<const wchar_t*>> lists = {
      {L"Nearest neighbor", L"Bilinear (Smooth)", L"Bicubic (Sharp)"},
      {L"ニアレストネイバー", L"バイリニア (滑らか)", L"バイキュービック (シャープ)"},
      {L"最邻近", L"两次线性 (平滑)", L"两次立方 (锐利)"},
      {L"x"}};
  for (const auto& items : lists) {
    auto* box = new TComboBox(&form);
    box->SetParent(&form);
    box->SetBounds(10, 10, 60, 22);
    for (const wchar_t* item : items) box->AddItem(item);
    auto* q = static_cast<QComboBox*>(box->Widget());
    int widest = 0;
    for (int i = 0; i < q->count(); ++i) widest = std::max(widest, QFontMetrics(q->font()).horizontalAdvance(q->itemText(i)));
    const auto field = [&] {
      QStyleOptionComboBox option;
      option.initFrom(q);
      option.rect = q->rect();
      option.frame = true;
      return q->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, q).width() - 2;
    };
    const int needed = ComboBoxItemsWidth(*box);
    SCOPED_TRACE(q->itemText(0).toStdString() + " needs " + std::to_string(needed));
    box->SetWidth(needed);
    EXPECT_EQ(field(), widest);
    box->SetWidth(needed - 1);
    EXPECT_LT(field(), widest);
    // The same from a box already wider.
    box->SetWidth(needed + 40);
    EXPECT_EQ(ComboBoxItemsWidth(*box), needed);
  }
}

TEST(Images, PicturesAreCopiedIntoTheControl) {
  FormsApp();
  TForm form(nullptr);
  auto* image = new TImage(&form);
  image->SetParent(&form);
  reru::CImage32 picture(3, 2);
  picture.Fill(0xFF102030u);
  picture.SetPixel(2, 1, 0x80FFFFFFu);
  image->SetPicture(picture);
  picture.Fill(0);  // the control keeps its own copy
  const QImage shown = static_cast<QLabel*>(image->Widget())->pixmap().toImage().convertToFormat(
      QImage::Format_ARGB32);
  ASSERT_EQ(shown.size(), QSize(3, 2));
  EXPECT_EQ(shown.pixel(0, 0), 0xFF102030u);
  EXPECT_EQ(qAlpha(shown.pixel(2, 1)), 0x80);

  // And read back as it is shown, alpha and all; an image without a picture gives none.
  reru::CImage32 back;
  ASSERT_TRUE(image->GetPicture(back));
  ASSERT_EQ(back.Width(), 3);
  ASSERT_EQ(back.Height(), 2);
  EXPECT_EQ(back.GetPixel(0, 0), 0xFF102030u);
  EXPECT_EQ(back.GetPixel(2, 1) >> 24, 0x80u);
  auto* empty = new TImage(&form);
  reru::CImage32 untouched(1, 1);
  untouched.SetPixel(0, 0, 0x12345678u);
  EXPECT_FALSE(empty->GetPicture(untouched));
  EXPECT_EQ(untouched.GetPixel(0, 0), 0x12345678u);

  auto* glyphButton = new TBitBtn(&form);
  glyphButton->SetParent(&form);
  glyphButton->SetGlyph(picture);
  EXPECT_FALSE(static_cast<QAbstractButton*>(glyphButton->Widget())->icon().isNull());
}

}  // namespace

#include <QLabel>

#include "forms/Dialogs.h"
#include "forms/Menus.h"

namespace {

TEST(Sizes, ClientSizeLeavesRoomForTheMenuAndLabelsFitTheirText) {
  FormsApp();
  TForm form(nullptr);
  auto* menu = new TMainMenu(&form);
  auto* item = new TMenuItem(&form);
  item->SetCaption(L"&File");
  menu->Items()->Add(item);
  form.SetMenu(menu);
  form.Show();
  form.SetClientSize(320, 240);
  Pump();
  EXPECT_EQ(form.ClientWidth(), 320);
  EXPECT_EQ(form.ClientHeight(), 240);

  auto* label = new TLabel(&form);
  label->SetParent(&form);
  label->SetCaption(L"Size && &Opacity");
  EXPECT_EQ(static_cast<QLabel*>(label->Widget())->text(), "Size & Opacity");
  const int shortWidth = label->Width();
  label->SetCaption(L"A much longer caption than before");
  EXPECT_GT(label->Width(), shortWidth);
}

TEST(FontDialog, ScriptedChoice) {
  FormsApp();
  SetFontDialogScript([](TFontChoice& f) {
    if (f.Size == 1) return false;
    f.Name = L"IPAGothic";
    f.Size = 12;
    f.Bold = true;
    return true;
  });
  TFontDialog dialog(nullptr);
  ASSERT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.Font.Name, L"IPAGothic");
  EXPECT_EQ(dialog.Font.Size, 12);
  EXPECT_TRUE(dialog.Font.Bold);
  dialog.Font.Size = 1;
  EXPECT_FALSE(dialog.Execute());
  SetFontDialogScript(nullptr);
}

}  // namespace

#include <QContextMenuEvent>

#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"

namespace {

TEST(PopupMenu, RightClickShowsTheControlsMenuAndRunsTheChosenItem) {
  FormsApp();
  TForm form(nullptr);
  auto* panel = new TPanel(&form);
  panel->SetParent(&form);
  auto* popup = new TPopupMenu(&form);
  auto* copy = new TMenuItem(&form);
  copy->SetCaption(L"&Copy");
  int copies = 0;
  copy->OnClick = [&](TObject*) { ++copies; };
  popup->Items()->Add(copy);
  panel->PopupMenu = popup;
  int opened = 0;
  popup->OnPopup = [&](TObject*) { ++opened; };
  TPoint where{};
  SetPopupMenuScript([&](TPopupMenu* m, int x, int y) -> TMenuItem* {
    where = {x, y};
    return m->Items()->Items(0);
  });
  form.Show();
  QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(3, 4), panel->Widget()->mapToGlobal(QPoint(3, 4)));
  QApplication::sendEvent(panel->Widget(), &e);
  SetPopupMenuScript(nullptr);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(copies, 1);
  const QPoint g = panel->Widget()->mapToGlobal(QPoint(3, 4));
  EXPECT_EQ(where, (TPoint{g.x(), g.y()}));
}

TEST(StatusAndTrackBars, TextsPositionsAndRanges) {
  FormsApp();
  TForm form(nullptr);
  auto* bar = new TStatusBar(&form);
  bar->SetParent(&form);
  bar->AddPanel(250);
  bar->AddPanel(200);
  bar->SetPanelText(0, L"Pen tablet not found");
  bar->SetPanelText(5, L"ignored");
  bar->SetPanelWidth(-1, 10);
  EXPECT_EQ(bar->Panel(0).Text, L"Pen tablet not found");
  EXPECT_EQ(bar->PanelCount(), 2);
  EXPECT_EQ(bar->Align(), alBottom);

  // A panel's text that does not fit is shortened visibly; one that fits is drawn as it is.
  bar->SetPanelText(0, std::wstring(200, L'8'));
  const std::wstring shown = bar->ShownText(0);
  EXPECT_LT(shown.size(), 200u);
  EXPECT_EQ(shown.back(), L'\u2026');
  EXPECT_LE(bar->TextWidth(shown), bar->TextRoom(0));
  bar->SetPanelText(0, L"Pen tablet not found");
  EXPECT_EQ(bar->ShownText(0), L"Pen tablet not found");

  auto* track = new TTrackBar(&form);
  track->SetParent(&form);
  std::vector<int> seen;
  track->OnChange = [&](TObject*) { seen.push_back(track->Position()); };
  track->SetRange(1, 100);
  track->SetPosition(50);
  track->SetPosition(500);
  track->SetRange(10, 5);  // a reversed range holds one position
  EXPECT_EQ(track->Min(), 10);
  EXPECT_EQ(track->Max(), 10);
  EXPECT_EQ(seen, (std::vector<int>{1, 50, 100, 10}));
}

// A text wider than its panel widens it into the room the last panel's text leaves free at the
// bar's end, moving the panels after it to the right; only where that room ends is it shortened.
TEST(StatusAndTrackBars, ALongTextTakesTheRoomTheBarLeavesFree) {
  FormsApp();
  TForm form(nullptr);
  form.SetBounds(0, 0, 900, 200);
  auto* bar = new TStatusBar(&form);
  bar->SetParent(&form);
  for (int width : {150, 120, 100}) bar->AddPanel(width);
  form.Show();
  Pump();
  const int barWidth = bar->Widget()->width();
  const int m = 2 * TStatusBar::kTextMargin;
  // About 300 pixels: more than the first panel, less than the bar leaves beside the others.
  std::wstring pick = L"Select a layer [ * Layer 1] ";
  while (bar->TextWidth(pick) < 300) pick += L"[ Layer " + std::to_wstring(pick.size()) + L"] ";
  std::wstring wide = L"Draw a straight line with Shift";
  while (bar->TextWidth(wide) < barWidth - 270 - m - bar->TextWidth(pick) / 2) wide += L", and more";
  ASSERT_GT(barWidth, 270 + bar->TextWidth(pick) + m + 100);
  const struct {
    std::wstring second, last;
    bool whole;  // the first panel's text
  } cases[] = {
      {L"", L"", true},
      {L"help", L"", true},
      {L"", L"66%", true},
      {L"help", L"Shift draws a straight line", true},
      // The last panel's text whole leaves too little room: the first one is shortened.
      {L"help", wide, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second + L"|" + c.last);
    bar->SetPanelText(0, pick);
    bar->SetPanelText(1, c.second);
    bar->SetPanelText(2, c.last);
    const std::vector<int> widths = bar->PanelWidths();
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_EQ(widths[0] + widths[1] + widths[2], barWidth);
    EXPECT_EQ(widths[1], 120) << "a panel whose text fits keeps its width";
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(bar->TextRoom(i), widths[static_cast<std::size_t>(i)] - m) << i;
      EXPECT_LE(bar->TextWidth(bar->ShownText(i)), bar->TextRoom(i)) << i;
    }
    EXPECT_EQ(bar->ShownText(1), c.second);
    EXPECT_EQ(bar->ShownText(2), c.last) << "the last panel's text keeps its room";
    if (c.whole) {
      EXPECT_EQ(bar->ShownText(0), pick);
      EXPECT_GE(widths[0], bar->TextWidth(pick) + m);
      EXPECT_LE(widths[0], bar->TextWidth(pick) + m + 1);
    } else {
      EXPECT_EQ(bar->ShownText(0).back(), L'\u2026');
      EXPECT_GT(widths[0], 150);
    }
  }
  // A short text leaves its panel as it was designed.
  bar->SetPanelText(0, L"( 12, 34 )");
  EXPECT_EQ(bar->PanelWidths()[0], 150);
}

TEST(StatusAndTrackBars, ATrackBarShowsTicksOnlyWhereAFormAsksOnTheSideItNames) {
  FormsApp();
  TForm form(nullptr);
  auto* track = new TTrackBar(&form);
  track->SetParent(&form);
  track->SetRange(0, 200);
  auto* slider = static_cast<QSlider*>(track->Widget());
  EXPECT_EQ(slider->tickPosition(), QSlider::NoTicks);
  track->SetFrequency(20);
  EXPECT_EQ(slider->tickPosition(), QSlider::NoTicks);
  track->SetTickStyle(tsAuto);
  EXPECT_EQ(slider->tickPosition(), QSlider::TicksBelow);
  EXPECT_EQ(slider->tickInterval(), 20);
  EXPECT_EQ(track->Frequency(), 20);
  const struct {
    TTickMark marks;
    QSlider::TickPosition shown;
  } sides[] = {{tmTopLeft, QSlider::TicksAbove},
               {tmBoth, QSlider::TicksBothSides},
               {tmBottomRight, QSlider::TicksBelow}};
  for (const auto& side : sides) {
    track->SetTickMarks(side.marks);
    EXPECT_EQ(slider->tickPosition(), side.shown) << side.marks;
  }
  // A frequency below 1 would leave Qt to choose its own spacing.
  track->SetFrequency(0);
  EXPECT_EQ(track->Frequency(), 1);
  track->SetTickStyle(tsNone);
  EXPECT_EQ(slider->tickPosition(), QSlider::NoTicks);
  // Vertical bars put "bottom right" on the right.
  auto* vertical = new TTrackBar(&form, true);
  vertical->SetParent(&form);
  vertical->SetTickStyle(tsAuto);
  EXPECT_EQ(static_cast<QSlider*>(vertical->Widget())->tickPosition(), QSlider::TicksRight);
}

TEST(StatusAndTrackBars, AStatusBarTakesAFaceInWhichItsPanelsTextsFitAndKeepsTheirWidths) {
  FormsApp();
  TForm form(nullptr);
  form.SetBounds(0, 0, 600, 200);
  auto* bar = new TStatusBar(&form);
  bar->SetParent(&form);
  const int widths[] = {80, 110, 110, 60, 50};
  for (int width : widths) bar->AddPanel(width);
  const double start = bar->FontPointSize();
  // Each panel's longest texts; the zoom and size texts are wider than their panels in the
  // application's face.
  const std::vector<std::wstring> texts[] = {
      {L"6400% (Invert)", L"6400% (\u53cd\u8ee2)", L"6400% (\u7ffb\u8f6c)"},
      {L"32760 * 32760 pixel", L"1240 * 1759 pixel"},
      {L"832.20 * 832.20 cm"},
      {L"8888dpi"}};
  EXPECT_GT(bar->TextWidth(texts[0][0]) + 2 * TStatusBar::kTextMargin, widths[0]);
  for (int i = 0; i < 4; ++i) bar->SetPanelFitTexts(i, texts[i]);
  EXPECT_LT(bar->FontPointSize(), start);
  EXPECT_GE(bar->FontPointSize(), TStatusBar::kSmallestPointSize);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(bar->Panel(i).Width, widths[i]);
  for (int i = 0; i < 4; ++i) {
    for (const std::wstring& text : texts[i]) {
      bar->SetPanelText(i, text);
      EXPECT_EQ(bar->ShownText(i), text) << "panel " << i;
      EXPECT_LE(bar->TextWidth(text), bar->TextRoom(i)) << "panel " << i;
    }
  }
  // A text that fits at no readable size leaves the face at the smallest one; it is shortened.
  const std::wstring huge[] = {std::wstring(120, L'8')};
  bar->SetPanelFitTexts(0, huge);
  EXPECT_DOUBLE_EQ(bar->FontPointSize(), TStatusBar::kSmallestPointSize);
  bar->SetPanelText(0, huge[0]);
  EXPECT_EQ(bar->ShownText(0).back(), L'\u2026');
  EXPECT_EQ(bar->Panel(0).Width, widths[0]);
  // Forgetting the texts gives the bar its first face back.
  bar->SetPanelFitTexts(0, {});
  for (int i = 1; i < 4; ++i) bar->SetPanelFitTexts(i, {});
  EXPECT_DOUBLE_EQ(bar->FontPointSize(), start);
}

}  // namespace
