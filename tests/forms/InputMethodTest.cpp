#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <string>
#include <vector>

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

// A full-width digit comes either as a key without a code of its own (a layout, or a tool that
// types text, sends it so) or composed by an input method, without key releases. Either way the
// handlers that follow a box's text by its key releases hear of it once the box holds it.
TEST_F(InputMethod, TextWithoutKeyCodesReachesTheKeyReleaseHandlers) {
  struct Heard {
    std::uint16_t key;
    std::wstring text;
  };
  std::vector<Heard> heard;
  for (TControl* box : std::initializer_list<TControl*>{text_, combo_}) {
    box->OnKeyUp = [this, &heard, box](TObject*, std::uint16_t& key, TShiftState) {
      heard.push_back({key, box == text_ ? text_->Text() : combo_->Text()});
    };
  }
  combo_->SetEditable(true);
  const auto typeWithoutCode = [](TControl* box, const char* utf8) {
    box->SetFocus();
    QCoreApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent key(type, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(utf8));
      QApplication::sendEvent(focus, &key);
    }
  };
  const auto compose = [](TControl* box, const char* utf8) {
    box->SetFocus();
    QCoreApplication::processEvents();
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8(utf8));
    QApplication::sendEvent(QApplication::focusWidget(), &commit);
  };
  typeWithoutCode(text_, "３");
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].key, 0xE5);
  EXPECT_EQ(heard[0].text, L"３");
  compose(text_, "４５");
  EXPECT_EQ(heard.size(), 1u);  // heard once the box has taken the text, not before
  QCoreApplication::processEvents();
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].key, 0xE5);
  EXPECT_EQ(heard[1].text, L"３４５");
  typeWithoutCode(combo_, "６");
  compose(combo_, "７");
  QCoreApplication::processEvents();
  ASSERT_EQ(heard.size(), 4u);
  EXPECT_EQ(heard[2].text, L"６");
  EXPECT_EQ(heard[3].text, L"６７");
  // A tool that types text maps a key for the press alone: the release comes without its key
  // and text, and counts as the release of the key pressed.
  text_->SetText(L"");
  text_->SetFocus();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_3, Qt::NoModifier, QString::fromUtf8("３"));
  QApplication::sendEvent(text_->Widget(), &press);
  QKeyEvent bare(QEvent::KeyRelease, 0, Qt::NoModifier);
  QApplication::sendEvent(text_->Widget(), &bare);
  ASSERT_EQ(heard.size(), 5u);
  EXPECT_EQ(heard[4].key, '3');
  EXPECT_EQ(heard[4].text, L"３");
  heard.pop_back();
  // A key without a code that types nothing is no typing step.
  text_->SetFocus();
  QKeyEvent silent(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier);
  QApplication::sendEvent(text_->Widget(), &silent);
  EXPECT_EQ(heard.size(), 4u);
}

}  // namespace
