// The OK of every parameter dialog of the tool windows refuses a number box that holds no number,
// naming the box as the dialog shows it, and takes the same box typed in full-width digits.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/TextConvert.h"
#include "panels/tools/CanvasResoWin.h"
#include "panels/tools/CanvasSizeWin.h"
#include "panels/tools/DitherWin.h"
#include "panels/tools/EnvWin.h"
#include "panels/tools/HomoWin.h"
#include "panels/tools/LayerHalftoneWin.h"
#include "panels/tools/MoveWin.h"
#include "panels/tools/OffsetWin.h"
#include "panels/tools/PSDOptionWin.h"
#include "panels/tools/PalettePropWin.h"
#include "panels/tools/RasterizeOptionWin.h"
#include "panels/tools/RotWin.h"
#include "panels/tools/SelectBorderWin.h"
#include "panels/tools/SelectExtendWin.h"
#include "panels/tools/ZoomWin.h"
#include "platform/MessageBox.h"
#include "tests/panels/tools/ParameterDialogsFixture.h"
#include "tests/forms/DesktopMessages.h"

namespace {

// Drives the parameter dialogs through their own OK and checks three things: the message raised,
// the modal result and where the keyboard stays. The fixture swaps the platform's message box for
// a recorder, so a refusal becomes a string in a list instead of a window waiting for an answer.
// The first test runs a table of dialogs, setting the box and clicking OK directly. The later two
// type and press Enter through the forms_test helpers, which return what was seen for checking.
// Between rounds the boxes and the message list are reset, because a refused text stays in its
// box.
class NumberBoxDialogs : public pd::Dialogs {
 protected:
  void SetUp() override {
    pd::Dialogs::SetUp();
    // The recorder captures the fixture itself, so it must not stay installed longer than the
    // fixture lives; the implementation it replaces is kept for TearDown to put back.
    previous_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      messages_.push_back(r.text);
      // Answers as if the user had pressed OK on the message, so the dialog's click handler runs
      // on to its end.
      return int(plat::kMsgOk);
    });
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp: the message box goes back before the base fixture is
    // torn down.
    plat::InstallMessageBox(previous_);
    pd::Dialogs::TearDown();
  }
  std::vector<std::wstring> messages_;
  plat::MessageBoxImpl previous_;
};

// One number box of a dialog, with the dialog made ready for it to count.
struct Dialog {
  TForm* form;
  TControl* box;
  TButton* ok;
};

// Boxes come as plain controls because some are edits and others combo boxes. A control of neither
// kind is left unchanged without any failure here.
void SetBoxText(TControl* box, const std::wstring& text) {
  if (auto* edit = dynamic_cast<TEdit*>(box)) edit->SetText(text);
  if (auto* combo = dynamic_cast<TComboBox*>(box)) combo->SetText(text);
}

// Each case runs two rounds on one dialog, first letters, then digits, so the second also shows
// that a refusal does not stop a later OK.
TEST_F(NumberBoxDialogs, OkRefusesABoxThatHoldsNoNumberAndTakesFullWidthDigits) {
  const struct {
    const char* dialog;
    // Builds the dialog only when the loop reaches its case, after the trace with the case's name
    // is set.
    std::function<Dialog()> make;
    const wchar_t* caption;
    // Chooses the wording expected: true for "a whole number", false for "a number", as for
    // "Height" of the canvas size.
    bool whole;
  } cases[] = {
      {"image size", [&] { auto* f = Make<TFormCanvasReso>(); return Dialog{f, f->EditDpi, f->BitBtnOk}; }, L"Resolution", true},
      {"canvas size", [&] { auto* f = Make<TFormCanvasSize>(); return Dialog{f, f->EditHeight, f->BitBtnOk}; }, L"Height", false},
      {"zoom", [&] { auto* f = Make<TFormZoom>(); return Dialog{f, f->EditY, f->BitBtnOk}; }, L"Vertical", false},
      {"rotation", [&] { auto* f = Make<TFormRot>(); return Dialog{f, f->EditDeg, f->BitBtnOk}; }, L"Angle", false},
      {"move", [&] { auto* f = Make<TFormMove>(); return Dialog{f, f->EditX, f->BitBtnOk}; }, L"X", false},
      {"offset", [&] { auto* f = Make<TFormOffset>(); return Dialog{f, f->EditY, f->BitBtnOk}; }, L"Y", false},
      {"select expand", [&] { auto* f = Make<TFormSelectExtend>(); return Dialog{f, f->Edit, f->BitBtnOk}; }, L"Amount", true},
      {"select border", [&] { auto* f = Make<TFormSelectBorder>(); return Dialog{f, f->Edit, f->BitBtnOk}; }, L"Width", true},
      {"homogenise", [&] { auto* f = Make<TFormHomo>(); return Dialog{f, f->EditValue, f->BitBtnOk}; }, L"Opacity", true},
      {"palette entry", [&] { auto* f = Make<TFormPaletteProp>(); return Dialog{f, f->EditG, f->BitBtnOk}; }, L"G", true},
      {"dither",
       [&] {
         auto* f = Make<TFormDither>();
         f->ComboBoxStyle->SetItemIndex(0);
         // The change handler is called directly, so the dialog takes in the chosen style before
         // the lines box is used.
         f->ComboBoxStyleChange(f);
         return Dialog{f, f->ComboBoxHalftoneLine, f->BitBtnOk};
       },
       L"Lines", true},
      {"layer halftone",
       [&] {
         auto* f = Make<TFormLayerHalftone>();
         f->CheckBoxHalftone->SetChecked(true);
         return Dialog{f, f->ComboBoxHalftoneLine, f->BitBtnOk};
       },
       L"Lines", true},
      {"rasterize",
       [&] {
         auto* f = Make<TFormRasterizeOption>();
         f->BeginUse(TRasterizeUse::kDocument);
         f->CheckBoxResize->SetChecked(true);
         return Dialog{f, f->EditWidth, f->BitBtnOk};
       },
       L"Width", true},
      {"environment",
       [&] {
         auto* f = Make<TFormEnv>();
         f->CheckBoxThumb->SetChecked(true);
         return Dialog{f, f->ComboBoxLong, f->BitBtnOk};
       },
       L"Max Width/Height", true},
      {"psd range",
       [&] {
         auto* f = Make<TFormPSDOption>();
         f->SetRangeEnabled(true);
         return Dialog{f, f->EditTo, f->BitBtnOk};
       },
       L"Export Range", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dialog);
    const Dialog d = c.make();
    messages_.clear();
    // Starting from mrNone makes the results below the work of the clicks: still mrNone after the
    // refusal, mrOk only once the digits are taken.
    d.form->SetModalResult(mrNone);
    SetBoxText(d.box, L"ａｂｃ");
    d.ok->Click();
    EXPECT_EQ(d.form->ModalResult(), mrNone);
    const std::wstring expected = c.whole ? L"Please type a whole number into \"" + std::wstring(c.caption) +
                                                L"\" (\"ａｂｃ\" is not a whole number)"
                                          : L"Please type a number into \"" + std::wstring(c.caption) +
                                                L"\" (\"ａｂｃ\" is not a number)";
    // Comparing the whole list also proves that the message came exactly once.
    EXPECT_EQ(messages_, std::vector<std::wstring>{expected});
    messages_.clear();
    SetBoxText(d.box, L"１２");
    d.ok->Click();
    EXPECT_EQ(d.form->ModalResult(), mrOk);
    EXPECT_TRUE(messages_.empty()) << (messages_.empty() ? "" : reru::WideToUtf8(messages_[0]));
  }
}

}  // namespace

namespace {

// A size the picture or layer cannot have, typed into the size boxes of the rasterize options and
// the layer's scaling, is refused at Enter with the range message File > New gives, naming the
// size; the dialog stays with the box keeping the keyboard and its text selected.
TEST_F(NumberBoxDialogs, ASizeNoPictureCanHaveIsRefusedWithTheBoxKeepingTheKeyboard) {
  // The 4:3 shape gives the layer sizes expected below: width -5 makes the height -3.75, shown as
  // -4, and 99999 makes 74999.25, shown as 74999.
  reru::CMangaEngine& doc = OpenDocument(400, 300, 600);
  auto* rasterize = Make<TFormRasterizeOption>();
  rasterize->BeginUse(TRasterizeUse::kDocument);
  rasterize->CheckBoxResize->SetChecked(true);
  auto* scale = Make<TFormCanvasReso>();
  const struct {
    const char* what;
    TForm* dialog;
    TEdit* box;
    const char* typed;
    const wchar_t* size;
  } cases[] = {
      {"fit width negative", rasterize, rasterize->EditWidth, "-5", L"-5 * 512"},
      {"fit width 0", rasterize, rasterize->EditWidth, "0", L"0 * 512"},
      {"fit height too large", rasterize, rasterize->EditHeight, "32761", L"512 * 32761"},
      {"fit width full-width minus", rasterize, rasterize->EditWidth, "－５", L"-5 * 512"},
      {"layer width negative", scale, scale->EditWidth, "-5", L"-5 * -4"},
      {"layer height 0", scale, scale->EditHeight, "０", L"0 * 0"},
      {"layer width too large", scale, scale->EditWidth, "99999", L"99999 * 74999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The dialogs are shared by the cases, so both boxes start again from 512. Otherwise the width
    // 0 of the second case would still be there in the third, which expects "512 * 32761".
    for (TEdit* e : {rasterize->EditWidth, rasterize->EditHeight}) e->SetText(L"512");
    // Refills the layer's size boxes for the same reason, clearing what the case before typed.
    scale->PrepareLayer(doc);
    // Used twice: as the keys typed and as the text the box must still hold, so a full-width minus
    // has to stay as typed although the message shows "-5".
    const QString typed = QString::fromUtf8(c.typed);
    forms_test::ExpectRefusedKeepingTheBox(forms_test::TypeAndPressEnter(*c.dialog, *c.box, typed),
                                           forms_test::ImageSizeRefusal(c.size), typed);
  }
  // A size within the range is taken.
  const forms_test::TypedAtOk taken = forms_test::TypeAndPressEnter(*rasterize, *rasterize->EditWidth, "32760");
  EXPECT_TRUE(taken.messages.empty());
  EXPECT_EQ(rasterize->ModalResult(), mrOk);
}

// OK of the PSD export options refuses a range end that is no number; the desktop activates the
// dialog again once the message has gone, and the refused box, not OK, has the keyboard.
TEST_F(NumberBoxDialogs, ThePsdExportRangeBoxRefusedKeepsTheKeyboard) {
  auto* psd = Make<TFormPSDOption>();
  psd->SetRangeEnabled(true);
  for (TEdit* box : {psd->EditBegin, psd->EditTo}) {
    // Both boxes are refused under the one caption "Export Range", so the control's name tells
    // which round failed.
    SCOPED_TRACE(reru::WideToUtf8(box->Name));
    // Without this the second round would find the letters still in the first box, and a refusal
    // of that one would give the same message as the box under test.
    psd->EditBegin->SetText(L"1");
    psd->EditTo->SetText(L"1");
    forms_test::ExpectRefusedKeepingTheBox(
        forms_test::TypeAndPressEnter(*psd, *box, "ａｂｃ"),
        L"Please type a whole number into \"Export Range\" (\"ａｂｃ\" is not a whole number)", "ａｂｃ");
  }
}

}  // namespace
