// The panel division dialog through its handlers: OK for a grid of more than one panel, the
// settings' gaps at the first showing and on Initialize, the grid picture, and gaps that are
// not numbers.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/LumbraManager.h"
#include "foundation/MessageTable.h"
#include "imaging/MangaSystem.h"
#include "panels/tools/ToolWindowHost.h"
#include "project/KomaDivWin.h"
#include "tests/forms/DesignChecks.h"
#include "tests/forms/FormsTestApp.h"

namespace {

class SystemHost : public IToolWindowHost {
 public:
  reru::CMangaSystem& System() override { return system; }
  reru::CMangaSystem system;
};

class KomaDivDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    host_ = new SystemHost;
    InstallToolWindowHost(std::unique_ptr<IToolWindowHost>(host_));
    form_.reset(NewForm<TFormKomaDiv>(nullptr));
  }
  void TearDown() override {
    form_.reset();
    InstallToolWindowHost(nullptr);
    reru::SetLanguage(language_);
  }
  void Type(TEdit* edit, const wchar_t* text) {
    edit->SetText(text);
    std::uint16_t key = '0';
    if (edit->OnKeyUp) edit->OnKeyUp(edit, key, TShiftState());
  }
  void Activate() { form_->OnActivate(form_.get()); }
  bool Black(int x, int y) const { return form_->PreviewImage().GetPixel(x, y) == 0xFF000000u; }

  SystemHost* host_ = nullptr;
  std::unique_ptr<TFormKomaDiv> form_;
  int language_ = 0;
};

TEST_F(KomaDivDialog, DesignState) {
  EXPECT_EQ(form_->Caption(), L"Divide Frame");
  EXPECT_EQ(form_->Rows(), 2);
  EXPECT_EQ(form_->Columns(), 1);
  EXPECT_EQ(form_->UpDownRow->Max, 100);
  EXPECT_EQ(form_->UpDownFrameMarginX->Min, 0);
  EXPECT_EQ(form_->EditFrameMarginX->Text(), L"3");
  EXPECT_EQ(form_->EditFrameMarginY->Text(), L"3");
  ASSERT_EQ(form_->ComboBoxFrameMarginUnit->Count(), 2);
  EXPECT_EQ(form_->ComboBoxFrameMarginUnit->Item(1), L"pixel");
  EXPECT_EQ(form_->GapUnit(), 0);
  EXPECT_EQ(form_->PreviewImage().Width(), 75);
  EXPECT_EQ(form_->PreviewImage().Height(), 80);
  // Only OK and Cancel close it; the gaps are typed without the input method.
  EXPECT_FALSE(HasCloseBox(form_.get()));
  EXPECT_FALSE(TakesInputMethod(form_->EditFrameMarginX));
  EXPECT_FALSE(TakesInputMethod(form_->EditFrameMarginY));
}

TEST_F(KomaDivDialog, OkNeedsMoreThanOnePanel) {
  struct Case {
    const wchar_t* rows;
    const wchar_t* columns;
    bool ok;
  };
  const Case cases[] = {{L"1", L"1", false}, {L"1", L"2", true}, {L"2", L"1", true},
                        {L"3", L"2", true},  {L"0", L"1", false}, {L"x", L"1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::wstring(c.rows) + L" x " + c.columns);
    // The last position stands for a text that is not a number.
    form_->UpDownRow->SetPosition(2);
    Type(form_->EditRow, c.rows);
    Type(form_->EditColumn, c.columns);
    EXPECT_EQ(form_->BitBtnOk->Enabled(), c.ok);
  }
  // Showing the dialog again judges what it keeps.
  Type(form_->EditRow, L"1");
  Type(form_->EditColumn, L"1");
  form_->BitBtnOk->SetEnabled(true);
  Activate();
  EXPECT_FALSE(form_->BitBtnOk->Enabled());
}

TEST_F(KomaDivDialog, FirstShowingTakesTheSettingsGapsAndLaterOnesKeepTheUsers) {
  ASSERT_EQ(host_->system.GetFrameMarginX(), 2);
  ASSERT_EQ(host_->system.GetFrameMarginY(), 6);
  Activate();
  EXPECT_EQ(form_->EditFrameMarginX->Text(), L"2");
  EXPECT_EQ(form_->EditFrameMarginY->Text(), L"6");
  EXPECT_EQ(form_->GapX(), 2);
  EXPECT_EQ(form_->GapY(), 6);

  form_->EditFrameMarginX->SetText(L"9");
  host_->system.SetFrameMarginY(12);
  Activate();
  EXPECT_EQ(form_->EditFrameMarginX->Text(), L"9");
  EXPECT_EQ(form_->EditFrameMarginY->Text(), L"6");
}

TEST_F(KomaDivDialog, InitializeRestoresGapsAndUnitOnly) {
  Activate();
  Type(form_->EditRow, L"4");
  Type(form_->EditColumn, L"3");
  form_->EditFrameMarginX->SetText(L"50");
  form_->EditFrameMarginY->SetText(L"x");
  form_->ComboBoxFrameMarginUnit->SetItemIndex(0);
  host_->system.SetFrameMarginX(5);
  host_->system.SetFrameMarginY(7);
  host_->system.SetFrameMarginUnit(1);
  form_->ButtonInit->Click();
  EXPECT_EQ(form_->GapX(), 5);
  EXPECT_EQ(form_->GapY(), 7);
  EXPECT_EQ(form_->GapUnit(), 1);
  EXPECT_EQ(form_->Rows(), 4);
  EXPECT_EQ(form_->Columns(), 3);
}

TEST_F(KomaDivDialog, AGapThatIsNotANumberIsZero) {
  const std::pair<const wchar_t*, int> gaps[] = {{L"x", 0}, {L"", 0}, {L"12", 12}, {L" 7 ", 7}, {L"4mm", 0}};
  for (const auto& [text, gap] : gaps) {
    form_->EditFrameMarginX->SetText(text);
    form_->EditFrameMarginY->SetText(L"6");
    EXPECT_EQ(form_->GapX(), gap) << text;
    EXPECT_EQ(form_->GapY(), 6);
  }
}

TEST_F(KomaDivDialog, PreviewDrawsTheGrid) {
  // 3 rows and 2 columns: one line down the middle (75 / 2 = 37.5), two across at a third and
  // two thirds of 80 (26.7 and 53.3), each in its nearest pixel, inside a black border.
  Type(form_->EditRow, L"3");
  Type(form_->EditColumn, L"2");
  EXPECT_TRUE(Black(38, 40));
  EXPECT_FALSE(Black(37, 40));
  EXPECT_FALSE(Black(39, 40));
  EXPECT_TRUE(Black(20, 27));
  EXPECT_TRUE(Black(20, 53));
  EXPECT_FALSE(Black(20, 40));
  EXPECT_TRUE(Black(0, 40));
  EXPECT_TRUE(Black(74, 40));
  EXPECT_TRUE(Black(20, 0));
  EXPECT_TRUE(Black(20, 79));
  // Gaps are not drawn; one row and column leave only the border.
  Type(form_->EditRow, L"1");
  Type(form_->EditColumn, L"1");
  EXPECT_FALSE(Black(38, 40));
  EXPECT_FALSE(Black(20, 27));
  EXPECT_TRUE(Black(0, 40));
}

}  // namespace
