// The filter dialogs' OK refuses a number box that holds no number, naming it, and takes the box
// typed in full-width digits.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filters/FilterConcentWin.h"
#include "filters/FilterMosaicWin.h"
#include "filters/FilterPosterWin.h"
#include "filters/FilterRyusenWin.h"
#include "platform/MessageBox.h"
#include "tests/filters/FilterDialogFixture.h"

namespace {

// Presses OK twice in each of four filter dialogs: first with "x2" in a number box, which must
// leave the dialog open with one message, then with a full-width digit, which must close it with
// mrOk. The fixture swaps the platform's message box for a lambda that records the text and
// answers kMsgOk, so no press waits for a user. The loop clears messages_ before each press, so
// each check sees that press alone.
class FilterNumberBoxes : public fd::FilterDialogs {
 protected:
  void SetUp() override {
    fd::FilterDialogs::SetUp();
    previous_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      messages_.push_back(r.text);
      return int(plat::kMsgOk);
    });
  }
  void TearDown() override {
    // The installed lambda captures this, so the earlier box must be back before the fixture is
    // destroyed.
    plat::InstallMessageBox(previous_);
    fd::FilterDialogs::TearDown();
  }
  std::vector<std::wstring> messages_;
  plat::MessageBoxImpl previous_;
};

// The cast that does not match the control's type yields null, so one helper serves both edits and
// combo boxes.
void SetBoxText(TControl* box, const std::wstring& text) {
  if (auto* edit = dynamic_cast<TEdit*>(box)) edit->SetText(text);
  if (auto* combo = dynamic_cast<TComboBox*>(box)) combo->SetText(text);
}

TEST_F(FilterNumberBoxes, OkRefusesABoxThatHoldsNoNumberAndTakesFullWidthDigits) {
  struct Dialog {
    TFormFilter* form;
    TControl* box;
  };
  const struct {
    const char* dialog;
    std::function<Dialog()> make;
    const wchar_t* caption;
  } cases[] = {
      {"mosaic", [&] { auto* f = Make<TFormFilterMosaic>(); return Dialog{f, f->EditX}; }, L"Width"},
      {"posterise", [&] { auto* f = Make<TFormFilterPoster>(); return Dialog{f, f->EditStep}; }, L"Steps"},
      {"concentration lines", [&] { auto* f = Make<TFormFilterConcent>(); return Dialog{f, f->EditWaveNum}; }, L"Waves"},
      {"speed lines", [&] { auto* f = Make<TFormFilterRyusen>(); return Dialog{f, f->ComboBoxRad}; }, L"Angle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    const Dialog d = c.make();
    messages_.clear();
    // Starting from mrNone lets the check after the click tell a refusal from a result set
    // earlier.
    d.form->SetModalResult(mrNone);
    SetBoxText(d.box, L"x2");
    d.form->BitBtnOk->Click();
    EXPECT_EQ(d.form->ModalResult(), mrNone);
    EXPECT_EQ(messages_, std::vector<std::wstring>{L"Please type a whole number into \"" + std::wstring(c.caption) +
                                                   L"\" (\"x2\" is not a whole number)"});
    messages_.clear();
    // U+3000 is the ideographic space, so the box must accept the padding as well as the
    // full-width digit.
    SetBoxText(d.box, L"\u3000４\u3000");
    d.form->BitBtnOk->Click();
    EXPECT_EQ(d.form->ModalResult(), mrOk);
    EXPECT_TRUE(messages_.empty());
  }
}

}  // namespace
