// A dialog's OK refuses a number box whose text is no number, naming the box, and stays open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>
#include <string>
#include <vector>

#include "foundation/MessageTable.h"
#include "foundation/TextConvert.h"
#include "platform/MessageBox.h"
#include "forms/helpers/NumberBoxes.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"
#include "tests/forms/FormsTestApp.h"
#include "tests/forms/DesktopMessages.h"
#include "tests/forms/TypedKeys.h"
#include "tests/foundation/ScopedLanguage.h"

namespace {

// The message boxes shown meanwhile, answered OK.
class NumberBoxes : public ::testing::Test {
 protected:
  // Every message box is answered OK at once, so a refusal cannot block a test waiting for a
  // person. The request is kept for its text, caption and icon to be checked.
  void SetUp() override {
    FormsApp();
    previous_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      shown_.push_back(r);
      return int(plat::kMsgOk);
    });
  }
  // The installed lambda holds this fixture's pointer, so it must not outlive the test.
  void TearDown() override { plat::InstallMessageBox(previous_); }
  // Requests in the order shown. Tests that check several cases clear it before each one, so that
  // a size of 1 means exactly one message for that case.
  std::vector<plat::MessageBoxRequest> shown_;
  plat::MessageBoxImpl previous_;
};

// A count box with its up-down, a size box, and OK, as the dialogs lay them out.
struct Dialog {
  // Comes first because every control below is built with its address.
  TForm form{nullptr, fsNormal, bsDialog};
  TLabel* countLabel = new TLabel(&form);
  TEdit* count = new TEdit(&form);
  TUpDown* upDown = new TUpDown(&form);
  TLabel* sizeLabel = new TLabel(&form);
  TEdit* size = new TEdit(&form);
  TButton* ok = new TButton(&form);
  Dialog() {
    form.SetCaption(L"Insert Pages");
    // The list type is spelled out because a braced list of differing pointer types cannot be
    // deduced.
    for (TControl* c : std::initializer_list<TControl*>{countLabel, count, upDown, sizeLabel, size, ok}) c->SetParent(&form);
    countLabel->SetCaption(L"&Count:");
    count->SetBounds(8, 8, 60, 21);
    upDown->Min = 1;
    upDown->Max = 999;
    // Ties the typed text to the up-down: a 3 typed into count ends up as Position() 3.
    upDown->SetAssociate(count);
    upDown->SetPosition(1);
    sizeLabel->SetCaption(L"Size (cm)");
    size->SetBounds(8, 40, 60, 21);
    size->SetText(L"2.5");
    ok->SetBounds(8, 72, 75, 25);
    // A click that is let through ends ShowModal with mrOk; a refused one must leave the form's
    // result at mrNone.
    ok->ModalResult = mrOk;
    // As the default button it is also clicked by Return pressed in a box, which is how the tests
    // below press it.
    ok->SetDefault(true);
    // The count is kClampedWhole, which takes a whole number of any length, while the size has to
    // be a decimal number. Neither has a range here, so the kind alone decides.
    RefuseNonNumbersAtOk(*ok, {{count, countLabel, TNumberKind::kClampedWhole}, {size, sizeLabel, TNumberKind::kDecimal}});
  }
};

TEST_F(NumberBoxes, OkRefusesTextThatIsNoNumberAndTheDialogStaysWithTheBoxSelected) {
  const tvtest::ScopedLanguage english(1);
  Dialog d;
  int clicks = 0;
  // Assigned after the refusal was set up in the constructor, and still a refused click must not
  // reach it.
  d.ok->OnClick = [&](TObject*) { ++clicks; };
  // What the dialog looked like right after a refusal, copied while it is open, since later steps
  // change the boxes and the result.
  struct Step {
    std::wstring shownAtRefusal;
    std::wstring focusedText;
    std::wstring selected;
    TModalResult result;
  } refusedAbc, refusedEmptySize;
  // ShowModal does not return until the dialog closes, so the steps are queued beforehand and run
  // inside its event loop.
  QTimer::singleShot(0, [&] {
    QWidget* window = d.form.Window();
    d.count->SetFocus();
    d.count->SelectAll();
    forms_test::TypeKeys(window, QStringLiteral("abc"));
    forms_test::PressKey(window, Qt::Key_Return);
    auto* line = static_cast<QLineEdit*>(d.count->Widget());
    // With no message shown, back() on the empty vector would be undefined, so an empty text is
    // recorded and the comparison below fails cleanly.
    refusedAbc = {shown_.empty() ? L"" : shown_.back().text, d.count->Text(),
                  reru::Utf8ToWide(line->selectedText().toStdString()), d.form.ModalResult()};
    // The box must have kept the keyboard, or the digit typed next would go elsewhere.
    const bool countFocused = forms_test::KeyTarget(window) == d.count->Widget();
    EXPECT_TRUE(countFocused);
    // Full-width digits, as an input method types them, replace the selected text.
    forms_test::TypeKeys(window, QString::fromUtf8("３"));
    // The count now holds a valid number, so the refusal can only come from the emptied size box.
    d.size->SetText(L"");
    d.ok->Click();
    refusedEmptySize = {shown_.empty() ? L"" : shown_.back().text, d.size->Text(), L"", d.form.ModalResult()};
    EXPECT_EQ(forms_test::KeyTarget(window), d.size->Widget());
    d.size->SetText(L"１．５");
    forms_test::PressKey(window, Qt::Key_Return);
    // If the last Return were refused too, the modal loop would not end; mrAbort turns a hang into
    // a failed expectation.
    if (d.form.ModalResult() == mrNone) d.form.SetModalResult(mrAbort);
  });
  EXPECT_EQ(d.form.ShowModal(), mrOk);
  EXPECT_EQ(refusedAbc.result, mrNone);
  EXPECT_EQ(refusedAbc.shownAtRefusal, L"Please type a whole number into \"Count\" (\"abc\" is not a whole number)");
  EXPECT_EQ(refusedAbc.focusedText, L"abc");
  EXPECT_EQ(refusedAbc.selected, L"abc");
  EXPECT_EQ(refusedEmptySize.result, mrNone);
  EXPECT_EQ(refusedEmptySize.shownAtRefusal, L"Please type a number into \"Size (cm)\" (\"\" is not a number)");
  // Three attempts, two messages: the accepted one shows none.
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].caption, L"Insert Pages");
  EXPECT_EQ(shown_[0].icon, plat::MsgIcon::Warning);
  // The refused clicks reached nothing of the button; the accepted one did.
  EXPECT_EQ(clicks, 1);
  // The full-width 3 replaced "abc" rather than joining it, because the refusal had left that text
  // selected.
  EXPECT_EQ(d.upDown->Position(), 3);
}

// Runs each text through an edit box and a combo box, which must agree, and expects one message
// for a refused text and none for a taken one.
TEST_F(NumberBoxes, WhatEachKindOfBoxTakes) {
  // Full-width digits, signs and points count like their ASCII forms, and surrounding spaces, the
  // ideographic one included, are ignored. 99999999999 does not fit a 32-bit int, so kWhole
  // refuses it, while kClampedWhole takes it.
  const struct {
    TNumberKind kind;
    const wchar_t* text;
    bool taken;
  } cases[] = {
      {TNumberKind::kWhole, L"300", true},           {TNumberKind::kWhole, L"３００", true},
      {TNumberKind::kWhole, L"\u3000－２\u3000", true}, {TNumberKind::kWhole, L"1.5", false},
      {TNumberKind::kWhole, L"abc", false},          {TNumberKind::kWhole, L"", false},
      {TNumberKind::kWhole, L"99999999999", false},  {TNumberKind::kClampedWhole, L"99999999999", true},
      {TNumberKind::kClampedWhole, L"１２", true},   {TNumberKind::kClampedWhole, L"1x", false},
      {TNumberKind::kDecimal, L"１．５", true},      {TNumberKind::kDecimal, L"-0.25", true},
      {TNumberKind::kDecimal, L"ａｂｃ", false},     {TNumberKind::kDecimal, L" ", false},
      // The size boxes take a comma as the point, the other decimal boxes do not.
      {TNumberKind::kDecimal, L"1,5", false},        {TNumberKind::kSize, L"1,5", true},
      {TNumberKind::kSize, L"１，５", true},         {TNumberKind::kSize, L"1.5cm", false},
  };
  TForm form(nullptr);
  auto* edit = new TEdit(&form);
  edit->SetParent(&form);
  auto* combo = new TComboBox(&form);
  combo->SetParent(&form);
  // Editable, so that it can be typed into like the edit box; it has no items to pick from.
  combo->SetEditable(true);
  for (const auto& c : cases) {
    for (TControl* box : std::initializer_list<TControl*>{edit, combo}) {
      if (box == edit) edit->SetText(c.text);
      else combo->SetText(c.text);
      shown_.clear();
      // No label and no range are given: the label matters only for the message, and without a
      // range any number of the kind will do.
      EXPECT_EQ(NumberBoxesHold({{box, nullptr, c.kind}}), c.taken) << reru::WideToUtf8(c.text);
      EXPECT_EQ(shown_.size(), c.taken ? 0u : 1u) << reru::WideToUtf8(c.text);
    }
  }
}

// Checks are made in list order and stop at the first bad box, but a disabled box is passed over,
// as the user could not mend it.
TEST_F(NumberBoxes, OnlyABoxThatCanBeTypedIntoCountsAndTheFirstBadOneIsNamed) {
  const tvtest::ScopedLanguage english(1);
  Dialog d;
  d.count->SetText(L"x");
  d.size->SetText(L"y");
  // Count comes first in the list and holds "x", yet the message below names the size.
  d.count->SetEnabled(false);
  EXPECT_FALSE(NumberBoxesHold({{d.count, d.countLabel, TNumberKind::kWhole}, {d.size, d.sizeLabel, TNumberKind::kDecimal}}));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, L"Please type a number into \"Size (cm)\" (\"y\" is not a number)");
  d.size->SetEnabled(false);
  // Both texts are still bad, but with both boxes disabled nothing is left to refuse, and the
  // message count stays at 1.
  EXPECT_TRUE(NumberBoxesHold({{d.count, d.countLabel, TNumberKind::kWhole}, {d.size, d.sizeLabel, TNumberKind::kDecimal}}));
  EXPECT_EQ(shown_.size(), 1u);
}

// A box on a page of tabs that is not shown is brought to the front to be mended; the boxes a
// dialog takes can follow its state.
TEST_F(NumberBoxes, TheRefusedBoxOnAHiddenPageComesToTheFront) {
  const tvtest::ScopedLanguage english(1);
  TForm form(nullptr, fsNormal, bsDialog);
  form.SetBounds(0, 0, 300, 200);
  auto* pages = new TPageControl(&form);
  pages->SetParent(&form);
  pages->SetBounds(0, 0, 300, 150);
  TEdit* boxes[2] = {};
  TLabel* labels[2] = {};
  for (int i = 0; i < 2; ++i) {
    auto* sheet = new TTabSheet(&form);
    sheet->SetCaption(i == 0 ? L"First" : L"Second");
    sheet->SetPageControl(pages);
    labels[i] = new TLabel(&form);
    labels[i]->SetParent(sheet);
    labels[i]->SetCaption(i == 0 ? L"Width" : L"Steps");
    boxes[i] = new TEdit(&form);
    boxes[i]->SetParent(sheet);
    boxes[i]->SetText(L"1");
  }
  // Leaves the second box on the page that is not shown.
  pages->SetActivePageIndex(0);
  bool stepsCount = false;
  auto* ok = new TButton(&form);
  ok->SetParent(&form);
  ok->ModalResult = mrOk;
  // Given a function in place of a fixed list, the button asks for the boxes at each click. That
  // is why setting stepsCount later is enough to bring the second box in without registering
  // again.
  RefuseNonNumbersAtOk(*ok, [&] {
    std::vector<TNumberBox> list = {{boxes[0], labels[0], TNumberKind::kDecimal}};
    if (stepsCount) list.push_back({boxes[1], labels[1], TNumberKind::kWhole});
    return list;
  });
  // Bad from the start, yet the first click goes through, because the list does not name this box
  // yet.
  boxes[1]->SetText(L"many");
  form.Show();
  ok->Click();
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(form.ModalResult(), mrOk);
  // The first click left mrOk on the form; unless it is cleared, the mrNone expected after the
  // second click could not show a refusal.
  form.SetModalResult(mrNone);
  stepsCount = true;
  ok->Click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, L"Please type a whole number into \"Steps\" (\"many\" is not a whole number)");
  EXPECT_EQ(form.ModalResult(), mrNone);
  // The refusal itself turned to the second page; nothing in the test did.
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_TRUE(boxes[1]->Visible());
}

TEST_F(NumberBoxes, TheMessageNamesTheBoxInEachLanguage) {
  Dialog d;
  // The message drops the accelerator's & and the closing full-width colon but keeps the brackets:
  // "枚数(&N)：" is shown as "枚数(N)".
  d.countLabel->SetCaption(L"枚数(&N)：");
  const struct {
    const wchar_t* text;
    TNumberBox box;
    // Indexed by language: 0 Japanese, 1 English, 2 Chinese. The typed text is quoted as it was
    // typed, full-width letters included, and the range message does not quote it at all.
    std::wstring expected[3];
  } cases[] = {
      {L"ａｂｃ",
       {d.count, d.countLabel, TNumberKind::kClampedWhole},
       {L"「枚数(N)」には整数を入力してください (「ａｂｃ」は整数ではありません)",
        L"Please type a whole number into \"枚数(N)\" (\"ａｂｃ\" is not a whole number)",
        L"请在“枚数(N)”中输入整数(“ａｂｃ”不是整数)"}},
      // A number beyond the box's range.
      {L"0",
       {d.count, d.countLabel, TNumberKind::kWhole, 1, 999},
       {L"「枚数(N)」には 1 ～ 999 の数値を入力してください", L"Please type a number from 1 to 999 into \"枚数(N)\"",
        L"请在“枚数(N)”中输入 1 到 999 之间的数字"}},
  };
  for (const auto& c : cases) {
    d.count->SetText(c.text);
    for (int language = 0; language < 3; ++language) {
      // Changed while the same dialog lives on, so the message has to be worded at the moment of
      // refusal.
      const tvtest::ScopedLanguage scoped(language);
      shown_.clear();
      EXPECT_FALSE(NumberBoxesHold({c.box}));
      ASSERT_EQ(shown_.size(), 1u);
      EXPECT_EQ(shown_[0].text, c.expected[language]) << language;
    }
  }
  // Without a label the dialog's caption names the box; a long text is cut short.
  const tvtest::ScopedLanguage english(1);
  // Of the 100 letters the message quotes 40, followed by an ellipsis.
  d.count->SetText(std::wstring(100, L'x'));
  shown_.clear();
  EXPECT_FALSE(NumberBoxesHold({{d.count, nullptr, TNumberKind::kWhole}}));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, L"Please type a whole number into \"Insert Pages\" (\"" + std::wstring(40, L'x') +
                                L"…\" is not a whole number)");
}

}  // namespace

namespace {

// A box that takes the numbers of a range refuses one beyond it with a message that names the box
// and the range; the ends are taken.
TEST_F(NumberBoxes, ABoxRefusesANumberBeyondItsRange) {
  Dialog d;
  d.sizeLabel->SetCaption(L"&Width:");
  // The numbers are read before they are compared: "1e3" is 1000 and so beyond 100, full-width
  // "１００１" is 1001, and U+2212 before "0,5" is a minus sign that makes it -0.5. All of these get
  // the range message, not the one for text that is no number.
  const struct {
    TNumberKind kind;
    double min;
    double max;
    const wchar_t* text;
    bool taken;
  } cases[] = {
      {TNumberKind::kWhole, 5, 1000, L"5", true},         {TNumberKind::kWhole, 5, 1000, L"1000", true},
      {TNumberKind::kWhole, 5, 1000, L"4", false},        {TNumberKind::kWhole, 5, 1000, L"-5", false},
      {TNumberKind::kWhole, 5, 1000, L"－５", false},     {TNumberKind::kWhole, 5, 1000, L"１００１", false},
      {TNumberKind::kDecimal, 0.1, 100, L"0.1", true},    {TNumberKind::kDecimal, 0.1, 100, L"0.09", false},
      {TNumberKind::kDecimal, 0.1, 100, L"1e3", false},   {TNumberKind::kSize, 0.1, 100, L"０，５", true},
      {TNumberKind::kSize, 0.1, 100, L"\u22120,5", false},
  };
  for (const auto& c : cases) {
    const tvtest::ScopedLanguage english(1);
    d.size->SetText(c.text);
    shown_.clear();
    const TNumberBox box{d.size, d.sizeLabel, c.kind, c.min, c.max};
    // Gives its answer silently: after this call and the next there is still just one message, the
    // one from NumberBoxesHold.
    EXPECT_EQ(HoldsNumberInRange(box), c.taken) << reru::WideToUtf8(c.text);
    EXPECT_EQ(NumberBoxesHold({box}), c.taken) << reru::WideToUtf8(c.text);
    if (c.taken) {
      EXPECT_TRUE(shown_.empty()) << reru::WideToUtf8(c.text);
      continue;
    }
    ASSERT_EQ(shown_.size(), 1u) << reru::WideToUtf8(c.text);
    // The limits are doubles but are written as a person would, "5" and "0.1", without trailing
    // zeros.
    const std::wstring range = c.kind == TNumberKind::kWhole ? L"from 5 to 1000" : L"from 0.1 to 100";
    EXPECT_EQ(shown_[0].text, L"Please type a number " + range + L" into \"Width\"") << reru::WideToUtf8(c.text);
    EXPECT_EQ(shown_[0].caption, L"Insert Pages");
    EXPECT_EQ(shown_[0].icon, plat::MsgIcon::Warning);
  }
  // A text that is no number is named as such, before its range counts.
  d.size->SetText(L"abc");
  shown_.clear();
  const tvtest::ScopedLanguage english(1);
  // "abc" fails both as a number and for the range; the message is about the number.
  EXPECT_FALSE(NumberBoxesHold({{d.size, d.sizeLabel, TNumberKind::kWhole, 5, 1000}}));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, L"Please type a whole number into \"Width\" (\"abc\" is not a whole number)");
}

// A pair of size boxes takes a size an image can have; otherwise the range message File > New gives
// names the size, in each language, and the box to mend keeps the keyboard with its text selected.
TEST_F(NumberBoxes, ASizeNoImageCanHaveIsRefusedNamingIt) {
  TForm form(nullptr, fsNormal, bsDialog);
  form.SetCaption(L"Change Canvas Size");
  auto* width = new TEdit(&form);
  auto* height = new TEdit(&form);
  for (TEdit* e : {width, height}) {
    e->SetParent(&form);
    // ImageSizeHolds gets the sizes as arguments, so this text need not be a number; it is there
    // to show that the refused box has its text selected.
    e->SetText(L"text");
  }
  height->SetTop(30);
  form.Show();
  // Both 1 and 32760 are still taken. Where both sides are bad, as in -5 by -4, the width is
  // expected because it has the keyboard. The last row is the lowest int, which must also be
  // printed correctly in the message.
  const struct {
    int width;
    int height;
    TEdit* refused;  // null: taken
  } cases[] = {
      {1, 1, nullptr},       {32760, 32760, nullptr}, {0, 300, width},      {-5, 300, width},
      {400, -5, height},     {400, 32761, height},    {-5, -4, width},      {32761, 0, width},
      {-2147483647 - 1, 1, width},
  };
  const tvtest::ScopedLanguage english(1);
  for (const auto& c : cases) {
    shown_.clear();
    // Starting from the width each time means that a refused height has to take the keyboard over.
    width->SetFocus();
    EXPECT_EQ(ImageSizeHolds(*width, c.width, *height, c.height), c.refused == nullptr) << c.width << " " << c.height;
    if (c.refused == nullptr) {
      EXPECT_TRUE(shown_.empty());
      continue;
    }
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, L"Width and height of the new image must be between 1 and 32760 pixels\n\n" +
                                  std::to_wstring(c.width) + L" * " + std::to_wstring(c.height) + L" pixel");
    EXPECT_EQ(shown_[0].caption, L"Change Canvas Size");
    EXPECT_EQ(forms_test::KeyTarget(form.Window()), c.refused->Widget()) << c.width << " " << c.height;
    EXPECT_EQ(static_cast<QLineEdit*>(c.refused->Widget())->selectedText(), QStringLiteral("text"));
  }
  // Both sides out of range, the height having the keyboard: the height is the one to mend.
  ASSERT_TRUE(forms_test::ActivateWindow(form.Window()));
  height->SetFocus();
  ASSERT_TRUE(height->Focused());
  EXPECT_FALSE(ImageSizeHolds(*width, -7, *height, -5));
  EXPECT_EQ(forms_test::KeyTarget(form.Window()), height->Widget());
  // The same two numbers now select the width, so the choice follows the keyboard and not a fixed
  // order.
  width->SetFocus();
  EXPECT_FALSE(ImageSizeHolds(*width, -7, *height, -5));
  EXPECT_EQ(forms_test::KeyTarget(form.Window()), width->Widget());
  const std::wstring expected[3] = {L"画像サイズは幅・高さとも 1 ～ 32760 pixel の範囲で指定してください",
                                    L"Width and height of the new image must be between 1 and 32760 pixels",
                                    L"新图像的宽度和高度必须在 1 到 32760 像素之间"};
  for (int language = 0; language < 3; ++language) {
    const tvtest::ScopedLanguage scoped(language);
    shown_.clear();
    EXPECT_FALSE(ImageSizeHolds(*width, 0, *height, 1));
    ASSERT_EQ(shown_.size(), 1u);
    // Only the first line is translated; the size below it reads the same in all three languages.
    EXPECT_EQ(shown_[0].text, expected[language] + L"\n\n0 * 1 pixel");
  }
}

// The desktop activates the dialog again once the message has gone, and the dialog's OnActivate
// gives the keyboard to its first box: the refused box keeps it, its text selected, for the
// correction.
TEST_F(NumberBoxes, TheRefusedBoxKeepsTheKeyboardWhenTheDialogIsActivatedAgain) {
  const tvtest::ScopedLanguage english(1);
  Dialog d;
  // This handler works against the refusal: run after the message has gone, it would leave the
  // user in count although size is the box to mend.
  d.form.OnActivate = [&d](TObject*) {
    d.count->SetFocus();
    d.count->SelectAll();
  };
  // The message texts are read from this object here, not from shown_.
  forms_test::DesktopMessages desktop(d.form);
  // The flags start out false, so steps that never ran cannot pass for a dialog that came back.
  struct {
    bool back = false;
    bool sizeHasKeyboard = false;
    QString selected;
    TModalResult result = mrNone;
  } refused, later;
  QTimer::singleShot(0, [&] {
    QWidget* window = d.form.Window();
    forms_test::ActivateWindow(window);
    d.size->SetFocus();
    d.size->SelectAll();
    forms_test::TypeKeys(window, QStringLiteral("x"));
    forms_test::PressKey(window, Qt::Key_Return);
    // Taken before the keyboard is looked at, since where it is means little until the dialog is
    // active again.
    refused.back = desktop.DialogBack();
    refused.sizeHasKeyboard = forms_test::KeyTarget(window) == d.size->Widget();
    refused.selected = static_cast<QLineEdit*>(d.size->Widget())->selectedText();
    refused.result = d.form.ModalResult();
    // Once given back, the keyboard is the dialog's own affair again: another activation runs
    // its OnActivate alone.
    forms_test::ActivateWindow(window);
    {
      // Another window has to become active first, or activating the dialog would change nothing
      // and OnActivate would not run. The block destroys it before the dialog is activated again.
      QWidget other;
      other.show();
      other.activateWindow();
      forms_test::HandleEventsUntil([&other] { return other.isActiveWindow(); });
    }
    later.back = forms_test::ActivateWindow(window);
    later.sizeHasKeyboard = forms_test::KeyTarget(window) == d.size->Widget();
    // Size still holds "x", so OK would be refused; the modal loop is ended by setting the result
    // directly.
    d.form.SetModalResult(mrCancel);
  });
  d.form.ShowModal();
  EXPECT_EQ(desktop.texts, std::vector<std::wstring>{L"Please type a number into \"Size (cm)\" (\"x\" is not a number)"});
  EXPECT_TRUE(refused.back);
  EXPECT_EQ(refused.result, mrNone);
  EXPECT_TRUE(refused.sizeHasKeyboard);
  EXPECT_EQ(refused.selected, QStringLiteral("x"));
  EXPECT_TRUE(later.back);
  // The refusal holds the keyboard for one return only: this time OnActivate's move to count
  // stands.
  EXPECT_FALSE(later.sizeHasKeyboard);
}

}  // namespace
