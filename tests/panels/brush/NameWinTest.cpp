#include <gtest/gtest.h>

#include <QTimer>
#include <string>

#include "foundation/MessageTable.h"
#include "panels/brush/NameWin.h"
#include "tests/forms/FormsTestApp.h"

namespace {

class NameDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    form_ = NewForm<TFormName>(FormsApp());
  }
  void TearDown() override {
    TObject::Free(form_);
    Pump();
    reru::SetLanguage(language_);
  }
  // Shows the dialog; while it is open the edit gets `typed` and the dialog ends with `result`.
  bool Ask(const std::wstring& caption, std::wstring& name, const std::wstring& typed, TModalResult result) {
    QTimer::singleShot(0, [this, typed, result] {
      seenText_ = form_->EditName->Text();
      seenCaption_ = form_->Caption();
      form_->EditName->SetText(typed);
      form_->SetModalResult(result);
    });
    return form_->AskName(caption, name);
  }

  TFormName* form_ = nullptr;
  int language_ = 0;
  std::wstring seenText_;
  std::wstring seenCaption_;
};

TEST_F(NameDialog, IsDesignedAsTheNamingDialog) {
  EXPECT_EQ(form_->Caption(), L"Specify Name");
  EXPECT_EQ(FormName, form_);
  EXPECT_EQ(form_->EditName->Width(), 217);
  EXPECT_EQ(form_->BitBtnOk->ModalResult, mrOk);
  EXPECT_EQ(form_->BitBtnCancel->ModalResult, mrCancel);
}

TEST_F(NameDialog, OkAnswersWhatTheUserLeftInTheEdit) {
  std::wstring name = L"Group";
  EXPECT_TRUE(Ask(L"Add Group", name, L"Inks", mrOk));
  EXPECT_EQ(seenText_, L"Group");
  EXPECT_EQ(seenCaption_, L"Add Group");
  EXPECT_EQ(name, L"Inks");
}

TEST_F(NameDialog, CancelLeavesTheNameAsItWas) {
  std::wstring name = L"Group";
  EXPECT_FALSE(Ask(L"Add Group", name, L"Inks", mrCancel));
  EXPECT_EQ(name, L"Group");
}

TEST_F(NameDialog, AnEmptyNameIsAnAnswerToo) {
  // Callers decide what an empty name means; the dialog passes it on. Without a caption of its
  // own a showing does not keep the previous caller's.
  std::wstring name = L"Group";
  EXPECT_FALSE(Ask(L"Add Group", name, L"x", mrCancel));
  EXPECT_TRUE(Ask(L"", name, L"", mrOk));
  EXPECT_EQ(name, L"");
  EXPECT_EQ(seenCaption_, L"Specify Name");
}

}  // namespace
