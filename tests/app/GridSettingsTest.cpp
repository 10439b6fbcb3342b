// The grid settings dialog through the frame's command: filled from the grid settings, shown
// modally (answered by a queued step once it is up) and stored back on OK.

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app/GridSetWin.h"
#include "foundation/MessageTable.h"
#include "foundation/TextConvert.h"
#include "imaging/MangaSystem.h"
#include "tests/app/MainFormFixture.h"
#include "tests/forms/DesignChecks.h"

namespace {

class GridSettingsTest : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    dialog_ = NewForm<TFormGridSet>(App());
    grid_ = &ShellHooks().system->GetGrid();
    saved_ = *grid_;
  }
  void TearDown() override {
    *grid_ = saved_;
    TObject::Free(dialog_);
    MainFormFixture::TearDown();
  }
  // Runs the command; `answer` sees the dialog as it is shown and gives its result. A dialog it
  // leaves open (an OK refused) fails the test and is cancelled: it would wait for ever.
  void Run(std::function<TModalResult(TFormGridSet&)> answer) {
    QTimer::singleShot(0, [this, answer] {
      TModalResult result = answer(*dialog_);
      if (result == mrNone) {
        ADD_FAILURE() << "the grid settings stayed open";
        result = mrCancel;
      }
      dialog_->SetModalResult(result);
    });
    form_->FindAction(L"ActionViewGridSettings")->Execute();
    Pump();
  }

  TFormGridSet* dialog_ = nullptr;
  reru::TMangaGrid* grid_ = nullptr;
  reru::TMangaGrid saved_;
};

TEST_F(GridSettingsTest, TheDialogHasItsDesignedLayoutInTheInterfaceLanguage) {
  for (const int language : {0, 1}) {
    reru::SetLanguage(language);
    TObject::Free(dialog_);
    dialog_ = NewForm<TFormGridSet>(App());
    const bool japanese = language == 0;
    EXPECT_EQ(dialog_->Caption(), japanese ? L"グリッド設定" : L"Grid Settings");
    EXPECT_EQ(dialog_->LabelWidth->Caption(), japanese ? L"幅" : L"Width");
    EXPECT_EQ(dialog_->LabelHeight2->Caption(), japanese ? L"高さ" : L"Height");
    EXPECT_EQ(dialog_->LabelZoom->Caption(), japanese ? L"拡大時の強調単位" : L"Emphasis Unit");
    EXPECT_EQ(dialog_->ButtonResetPixel->Caption(), japanese ? L"リセット" : L"Reset");
    EXPECT_EQ(dialog_->BitBtnCancel->Caption(), japanese ? L"キャンセル" : L"Cancel");
  }
  reru::SetLanguage(0);
  EXPECT_EQ(dialog_->PageControl->PageCount(), 2);
  EXPECT_EQ(dialog_->TabSheetPixel->Caption(), L"Pixel");
  EXPECT_EQ(dialog_->TabSheetCm->Caption(), L"cm");
  EXPECT_EQ(dialog_->EditWidthPixel->Text(), L"100");
  EXPECT_EQ(dialog_->EditHeightCm->Text(), L"1.0");
  EXPECT_EQ(dialog_->EditZoom->Text(), L"8");
  EXPECT_EQ(dialog_->UpDownZoom->Min, 2);
  EXPECT_EQ(dialog_->UpDownZoom->Max, 256);
  // Only OK and Cancel close it; the numbers are typed without the input method.
  EXPECT_FALSE(HasCloseBox(dialog_));
  for (TEdit* edit : {dialog_->EditWidthPixel, dialog_->EditHeightPixel, dialog_->EditWidthCm, dialog_->EditHeightCm,
                      dialog_->EditZoom}) {
    EXPECT_FALSE(TakesInputMethod(edit)) << edit->Name.c_str();
  }
  EXPECT_EQ(dialog_->PageControl->Height(), 81);
  Run([](TFormGridSet& d) {
    EXPECT_EQ(d.ClientWidth(), 226);
    EXPECT_EQ(d.ClientHeight(), 171);
    return mrCancel;
  });
}

TEST_F(GridSettingsTest, PixelPitchesAreClampedAndSwitchTheGridToPixels) {
  grid_->SetCmPitch(2.5, 3.0);
  Run([](TFormGridSet& d) {
    // The centimetre grid opens its own page with two decimals.
    EXPECT_EQ(d.ActivePageIndex(), 1);
    EXPECT_EQ(d.EditWidthCm->Text(), L"2.50");
    EXPECT_EQ(d.EditHeightCm->Text(), L"3.00");
    d.SetActivePageIndex(0);
    d.EditWidthPixel->SetText(L"3");
    d.EditHeightPixel->SetText(L"2000");
    d.EditZoom->SetText(L"16");
    return mrOk;
  });
  EXPECT_EQ(grid_->GridPixelX, 5);
  EXPECT_EQ(grid_->GridPixelY, 1000);
  EXPECT_EQ(grid_->GridUnit, reru::TMangaGrid::kUnitPixel);
  EXPECT_EQ(grid_->GridZoom, 16);
  EXPECT_EQ(grid_->GridCmX, 2.5);
}

TEST_F(GridSettingsTest, TextThatIsNoNumberKeepsThePitchAndUnitButStoresTheEmphasis) {
  grid_->SetPixelPitch(40, 60);
  grid_->GridZoom = 8;
  Run([](TFormGridSet& d) {
    EXPECT_EQ(d.ActivePageIndex(), 0);
    EXPECT_EQ(d.EditWidthPixel->Text(), L"40");
    d.SetActivePageIndex(1);
    d.EditWidthCm->SetText(L"abc");
    d.EditHeightCm->SetText(L"2.0");
    d.UpDownZoom->SetPosition(32);
    return mrOk;
  });
  EXPECT_EQ(grid_->GridUnit, reru::TMangaGrid::kUnitPixel);
  EXPECT_EQ(grid_->GridCmY, 1.0);
  EXPECT_EQ(grid_->GridPixelX, 40);
  EXPECT_EQ(grid_->GridZoom, 32);
  // Centimetres are clamped to 0.1 .. 100.
  Run([](TFormGridSet& d) {
    d.SetActivePageIndex(1);
    d.EditWidthCm->SetText(L"0.01");
    d.EditHeightCm->SetText(L"250");
    return mrOk;
  });
  EXPECT_EQ(grid_->GridUnit, reru::TMangaGrid::kUnitCm);
  EXPECT_EQ(grid_->GridCmX, 0.1);
  EXPECT_EQ(grid_->GridCmY, 100.0);
}

// OK takes the pitches of the page shown: one that is no number there is refused by its name and
// the dialog stays; full-width digits and point count as ASCII ones.
TEST_F(GridSettingsTest, OkNamesAPitchThatIsNoNumberOnThePageShown) {
  grid_->SetCmPitch(2.5, 3.0);
  bool stayed = false;
  std::vector<std::wstring> said;
  Run([&](TFormGridSet& d) {
    d.EditWidthPixel->SetText(L"abc");  // another page's box does not count
    d.EditHeightCm->SetText(L"3x");
    d.BitBtnOk->Click();
    stayed = d.ModalResult() == mrNone;
    said = messages_;
    d.EditHeightCm->SetText(L"１．２５");
    d.EditZoom->SetText(L"１６");
    d.BitBtnOk->Click();
    return d.ModalResult();
  });
  EXPECT_TRUE(stayed);
  EXPECT_EQ(said, std::vector<std::wstring>{L"Please type a number into \"Height\" (\"3x\" is not a number)"});
  EXPECT_EQ(messages_.size(), 1u);
  EXPECT_EQ(grid_->GridUnit, reru::TMangaGrid::kUnitCm);
  EXPECT_EQ(grid_->GridCmY, 1.25);
  EXPECT_EQ(grid_->GridZoom, 16);
}

// OK refuses a pitch beyond what the grid draws, naming the box and the range, and the dialog
// stays with the box focused; the grid keeps its pitch. The ends of the ranges are taken.
TEST_F(GridSettingsTest, OkRefusesAPitchBeyondItsRangeOnThePageShown) {
  const struct {
    int page;
    const wchar_t* width;
    const wchar_t* height;
    const wchar_t* message;  // null: taken
  } cases[] = {
      {0, L"-5", L"100", L"Please type a number from 5 to 1000 into \"Width\""},
      {0, L"100", L"4", L"Please type a number from 5 to 1000 into \"Height\""},
      {0, L"１００１", L"100", L"Please type a number from 5 to 1000 into \"Width\""},
      {1, L"0", L"1", L"Please type a number from 0.1 to 100 into \"Width\""},
      {1, L"1", L"－２", L"Please type a number from 0.1 to 100 into \"Height\""},
      {1, L"1", L"100.5", L"Please type a number from 0.1 to 100 into \"Height\""},
      {0, L"5", L"1000", nullptr},
      {1, L"0.1", L"100", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(reru::WideToUtf8(c.width) + " " + reru::WideToUtf8(c.height));
    grid_->SetPixelPitch(40, 60);
    grid_->SetCmPitch(2.5, 3.0);
    messages_.clear();
    TModalResult refused = mrOk;
    bool focused = false;
    Run([&](TFormGridSet& d) {
      d.SetActivePageIndex(c.page);
      TEdit* width = c.page == 0 ? d.EditWidthPixel : d.EditWidthCm;
      TEdit* height = c.page == 0 ? d.EditHeightPixel : d.EditHeightCm;
      width->SetText(c.width);
      height->SetText(c.height);
      d.BitBtnOk->Click();
      refused = d.ModalResult();
      TEdit* named = c.message != nullptr && std::wstring(c.message).find(L"Height") != std::wstring::npos ? height : width;
      focused = d.Window()->focusWidget() == named->Widget();
      return c.message != nullptr ? mrCancel : d.ModalResult();
    });
    if (c.message == nullptr) {
      EXPECT_TRUE(messages_.empty());
      EXPECT_EQ(refused, mrOk);
      continue;
    }
    EXPECT_EQ(messages_, std::vector<std::wstring>{c.message});
    EXPECT_EQ(refused, mrNone);
    EXPECT_TRUE(focused);
    EXPECT_EQ(grid_->GridUnit, reru::TMangaGrid::kUnitCm);
    EXPECT_EQ(grid_->GridPixelX, 40);
    EXPECT_EQ(grid_->GridCmY, 3.0);
  }
}

TEST_F(GridSettingsTest, ResetThenCancelChangesNothing) {
  grid_->SetPixelPitch(40, 60);
  Run([](TFormGridSet& d) {
    d.ButtonResetPixelClick(d.ButtonResetPixel);
    d.ButtonResetCmClick(d.ButtonResetCm);
    EXPECT_EQ(d.EditWidthPixel->Text(), L"100");
    EXPECT_EQ(d.EditWidthCm->Text(), L"1.0");
    return mrCancel;
  });
  EXPECT_EQ(grid_->GridPixelX, 40);
  EXPECT_EQ(grid_->GridPixelY, 60);
  EXPECT_EQ(grid_->GridUnit, reru::TMangaGrid::kUnitPixel);
}

TEST_F(GridSettingsTest, AnUnknownUnitOpensNoPageOrThePixelPage) {
  grid_->SetPixelPitch(40, 60);
  grid_->GridUnit = 2;
  Run([](TFormGridSet& d) {
    EXPECT_EQ(d.ActivePageIndex(), -1);
    EXPECT_FALSE(d.EditWidthPixel->Visible());
    d.EditWidthPixel->SetText(L"70");
    d.EditZoom->SetText(L"4");
    return mrOk;
  });
  EXPECT_EQ(grid_->GridUnit, 2);
  EXPECT_EQ(grid_->GridPixelX, 40);
  EXPECT_EQ(grid_->GridZoom, 4);
  grid_->GridUnit = 3;
  Run([](TFormGridSet& d) {
    EXPECT_EQ(d.ActivePageIndex(), 0);
    EXPECT_TRUE(d.EditWidthPixel->Visible());
    d.EditWidthPixel->SetText(L"70");
    return mrOk;
  });
  EXPECT_EQ(grid_->GridUnit, reru::TMangaGrid::kUnitPixel);
  EXPECT_EQ(grid_->GridPixelX, 70);
}

// The program's end frees the dialog as it was last left. Left on no page, its controls go one
// by one, and the tab change their going causes must not show the pages again over controls
// already freed (a sanitizer build reports the use after free; a plain one may crash).
TEST_F(GridSettingsTest, ADialogLeftOnNoPageIsFreedWithoutTouchingItsFreedControls) {
  grid_->GridUnit = 2;
  Run([](TFormGridSet& d) {
    EXPECT_EQ(d.ActivePageIndex(), -1);
    return mrOk;
  });
  TObject::Free(dialog_);
  dialog_ = nullptr;
  EXPECT_EQ(FormGridSet, nullptr);
}

}  // namespace
