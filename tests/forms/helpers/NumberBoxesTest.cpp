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
#include "tests/forms/TypedKeys.h"
#include "tests/foundation/ScopedLanguage.h"

namespace {

// The message boxes shown meanwhile, answered OK.
class NumberBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    previous_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      shown_.push_back(r);
      return int(plat::kMsgOk);
    });
  }
  void TearDown() override { plat::InstallMessageBox(previous_); }
  std::vector<plat::MessageBoxRequest> shown_;
  plat::MessageBoxImpl previous_;
};

// A count box with its up-down, a size box, and OK, as the dialogs lay them out.
struct Dialog {
  TForm form{nullptr, fsNormal, bsDialog};
  TLabel* countLabel = new TLabel(&form);
  TEdit* count = new TEdit(&form);
  TUpDown* upDown = new TUpDown(&form);
  TLabel* sizeLabel = new TLabel(&form);
  TEdit* size = new TEdit(&form);
  TButton* ok = new TButton(&form);
  Dialog() {
    form.SetCaption(L"Insert Pages");
    for (TControl* c : std::initializer_list<TControl*>{countLabel, count, upDown, sizeLabel, size, ok}) c->SetParent(&form);
    countLabel->SetCaption(L"&Count:");
    count->SetBounds(8, 8, 60, 21);
    upDown->Min = 1;
    upDown->Max = 999;
    upDown->SetAssociate(count);
    upDown->SetPosition(1);
    sizeLabel->SetCaption(L"Size (cm)");
    size->SetBounds(8, 40, 60, 21);
    size->SetText(L"2.5");
    ok->SetBounds(8, 72, 75, 25);
    ok->ModalResult = mrOk;
    ok->SetDefault(true);
    RefuseNonNumbersAtOk(*ok, {{count, countLabel, TNumberKind::kClampedWhole}, {size, sizeLabel, TNumberKind::kDecimal}});
  }
};

TEST_F(NumberBoxes, OkRefusesTextThatIsNoNumberAndTheDialogStaysWithTheBoxSelected) {
  const tvtest::ScopedLanguage english(1);
  Dialog d;
  int clicks = 0;
  d.ok->OnClick = [&](TObject*) { ++clicks; };
  struct Step {
    std::wstring shownAtRefusal;
    std::wstring focusedText;
    std::wstring selected;
    TModalResult result;
  } refusedAbc, refusedEmptySize;
  QTimer::singleShot(0, [&] {
    QWidget* window = d.form.Window();
    d.count->SetFocus();
    d.count->SelectAll();
    forms_test::TypeKeys(window, QStringLiteral("abc"));
    forms_test::PressKey(window, Qt::Key_Return);
    auto* line = static_cast<QLineEdit*>(d.count->Widget());
    refusedAbc = {shown_.empty() ? L"" : shown_.back().text, d.count->Text(),
                  reru::Utf8ToWide(line->selectedText().toStdString()), d.form.ModalResult()};
    const bool countFocused = forms_test::KeyTarget(window) == d.count->Widget();
    EXPECT_TRUE(countFocused);
    // Full-width digits, as an input method types them, replace the selected text.
    forms_test::TypeKeys(window, QString::fromUtf8("３"));
    d.size->SetText(L"");
    d.ok->Click();
    refusedEmptySize = {shown_.empty() ? L"" : shown_.back().text, d.size->Text(), L"", d.form.ModalResult()};
    EXPECT_EQ(forms_test::KeyTarget(window), d.size->Widget());
    d.size->SetText(L"１．５");
    forms_test::PressKey(window, Qt::Key_Return);
    if (d.form.ModalResult() == mrNone) d.form.SetModalResult(mrAbort);
  });
  EXPECT_EQ(d.form.ShowModal(), mrOk);
  EXPECT_EQ(refusedAbc.result, mrNone);
  EXPECT_EQ(refusedAbc.shownAtRefusal, L"Please type a whole number into \"Count\" (\"abc\" is not a whole number)");
  EXPECT_EQ(refusedAbc.focusedText, L"abc");
  EXPECT_EQ(refusedAbc.selected, L"abc");
  EXPECT_EQ(refusedEmptySize.result, mrNone);
  EXPECT_EQ(refusedEmptySize.shownAtRefusal, L"Please type a number into \"Size (cm)\" (\"\" is not a number)");
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[0].caption, L"Insert Pages");
  EXPECT_EQ(shown_[0].icon, plat::MsgIcon::Warning);
  // The refused clicks reached nothing of the button; the accepted one did.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(d.upDown->Position(), 3);
}

TEST_F(NumberBoxes, WhatEachKindOfBoxTakes) {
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
  combo->SetEditable(true);
  for (const auto& c : cases) {
    for (TControl* box : std::initializer_list<TControl*>{edit, combo}) {
      if (box == edit) edit->SetText(c.text);
      else combo->SetText(c.text);
      shown_.clear();
      EXPECT_EQ(NumberBoxesHold({{box, nullptr, c.kind}}), c.taken) << reru::WideToUtf8(c.text);
      EXPECT_EQ(shown_.size(), c.taken ? 0u : 1u) << reru::WideToUtf8(c.text);
    }
  }
}

TEST_F(NumberBoxes, OnlyABoxThatCanBeTypedIntoCountsAndTheFirstBadOneIsNamed) {
  const tvtest::ScopedLanguage english(1);
  Dialog d;
  d.count->SetText(L"x");
  d.size->SetText(L"y");
  d.count->SetEnabled(false);
  EXPECT_FALSE(NumberBoxesHold({{d.count, d.countLabel, TNumberKind::kWhole}, {d.size, d.sizeLabel, TNumberKind::kDecimal}}));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, L"Please type a number into \"Size (cm)\" (\"y\" is not a number)");
  d.size->SetEnabled(false);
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
  pages->SetActivePageIndex(0);
  bool stepsCount = false;
  auto* ok = new TButton(&form);
  ok->SetParent(&form);
  ok->ModalResult = mrOk;
  RefuseNonNumbersAtOk(*ok, [&] {
    std::vector<TNumberBox> list = {{boxes[0], labels[0], TNumberKind::kDecimal}};
    if (stepsCount) list.push_back({boxes[1], labels[1], TNumberKind::kWhole});
    return list;
  });
  boxes[1]->SetText(L"many");
  form.Show();
  ok->Click();
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(form.ModalResult(), mrOk);
  form.SetModalResult(mrNone);
  stepsCount = true;
  ok->Click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, L"Please type a whole number into \"Steps\" (\"many\" is not a whole number)");
  EXPECT_EQ(form.ModalResult(), mrNone);
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_TRUE(boxes[1]->Visible());
}

TEST_F(NumberBoxes, TheMessageNamesTheBoxInEachLanguage) {
  Dialog d;
  d.count->SetText(L"ａｂｃ");
  d.countLabel->SetCaption(L"枚数(&N)：");
  const std::wstring expected[3] = {
      L"「枚数(N)」には整数を入力してください (「ａｂｃ」は整数ではありません)",
      L"Please type a whole number into \"枚数(N)\" (\"ａｂｃ\" is not a whole number)",
      L"请在“枚数(N)”中输入整数(“ａｂｃ”不是整数)",
  };
  for (int language = 0; language < 3; ++language) {
    const tvtest::ScopedLanguage scoped(language);
    shown_.clear();
    EXPECT_FALSE(NumberBoxesHold({{d.count, d.countLabel, TNumberKind::kClampedWhole}}));
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].text, expected[language]) << language;
  }
  // Without a label the dialog's caption names the box; a long text is cut short.
  const tvtest::ScopedLanguage english(1);
  d.count->SetText(std::wstring(100, L'x'));
  shown_.clear();
  EXPECT_FALSE(NumberBoxesHold({{d.count, nullptr, TNumberKind::kWhole}}));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].text, L"Please type a whole number into \"Insert Pages\" (\"" + std::wstring(40, L'x') +
                                L"…\" is not a whole number)");
}

}  // namespace
