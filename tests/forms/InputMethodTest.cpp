#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodQueryEvent>
#include <QLineEdit>
#include <QTest>

#include "forms/Form.h"
#include "forms/StdCtrls.h"
#include "tests/forms/FormsTestApp.h"
#include "tests/forms/PointerMoves.h"

namespace {

// What the desktop's input method asks the widget that has the keyboard before it composes text.
bool TakesComposedText() {
  QObject* focus = QGuiApplication::focusObject();
  if (focus == nullptr) return false;
  QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
  QCoreApplication::sendEvent(focus, &query);
  return query.value(Qt::ImEnabled).toBool();
}

class InputMethod : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    form_ = new TForm(nullptr);
    form_->SetBounds(0, 0, 300, 120);
    text_ = new TEdit(form_);
    text_->SetParent(form_);
    text_->SetBounds(8, 8, 120, 21);
    number_ = new TEdit(form_);
    number_->SetParent(form_);
    number_->SetBounds(8, 36, 60, 21);
    combo_ = new TComboBox(form_);
    combo_->SetParent(form_);
    combo_->SetBounds(8, 64, 80, 21);
    ShowApart(form_);
    QApplication::setActiveWindow(form_->Widget()->window());
  }
  void TearDown() override { delete form_; }
  // Gives the control the keyboard and asks the input method's question.
  bool Asks(TControl* c) {
    c->SetFocus();
    QCoreApplication::processEvents();
    return TakesComposedText();
  }
  TForm* form_ = nullptr;
  TEdit* text_ = nullptr;
  TEdit* number_ = nullptr;
  TComboBox* combo_ = nullptr;
};

TEST_F(InputMethod, ANumberBoxTurnsTheInputMethodAwayWhateverItsStateAndATextBoxKeepsIt) {
  number_->SetImeMode(imDisable);
  EXPECT_TRUE(Asks(text_));
  EXPECT_FALSE(Asks(number_));
  EXPECT_FALSE(number_->Widget()->testAttribute(Qt::WA_InputMethodEnabled));
  // A line edit switches its input method back on when it becomes writable again.
  number_->SetReadOnly(true);
  number_->SetReadOnly(false);
  EXPECT_FALSE(Asks(number_));
  EXPECT_FALSE(number_->Widget()->testAttribute(Qt::WA_InputMethodEnabled));
  // Digits still arrive as keys.
  number_->SetText(L"");
  QTest::keyClicks(number_->Widget(), "42");
  EXPECT_EQ(number_->Text(), L"42");
  number_->SetImeMode(imDontCare);
  EXPECT_TRUE(Asks(number_));
}

TEST_F(InputMethod, AnEditableComboKeepsItOffThroughItsNewLineEdit) {
  combo_->SetImeMode(imDisable);
  combo_->SetEditable(true);
  EXPECT_FALSE(Asks(combo_));
  auto* box = static_cast<QComboBox*>(combo_->Widget());
  EXPECT_FALSE(box->testAttribute(Qt::WA_InputMethodEnabled));
  EXPECT_FALSE(box->lineEdit()->testAttribute(Qt::WA_InputMethodEnabled));
  // Made editable first and switched off afterwards: the same.
  auto* other = new TComboBox(form_);
  other->SetParent(form_);
  other->SetEditable(true);
  EXPECT_TRUE(Asks(other));
  other->SetImeMode(imDisable);
  EXPECT_FALSE(Asks(other));
}

}  // namespace
