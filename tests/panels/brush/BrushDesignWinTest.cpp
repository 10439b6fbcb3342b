/*
 * Drives the brush design dialog through its controls and handlers and checks three places against
 * each other: the widgets, the working copy behind them, and the brush that StoreBrush writes.
 * Except for the input method check, the tests begin with LoadBrush, which fills both the controls
 * and the working copy. They then set texts, click, or call a handler directly with a null sender.
 * The fixture supplies the form, the bitmap and script folders on disk, and the list of message
 * boxes that were raised, so a refusal can be read back as data.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "brush/BrushKinds.h"
#include "foundation/TextConvert.h"
#include "tests/panels/brush/BrushCommandsFixture.h"
#include "tests/forms/DesignChecks.h"

namespace {

using Design = bw::BrushCommands;

// Only the kind and the name are chosen here; the other fields keep what a fresh CBrushInfo and
// SetKind leave in them. Tests that need other values set them on the returned copy before
// LoadBrush.
reru::CBrushInfo BrushOf(int kind, const wchar_t* name) {
  reru::CBrushInfo b;
  b.SetKind(kind);
  b.name = name;
  return b;
}

TEST_F(Design, TheSizeBoxKeepsTheInputMethodAway) { EXPECT_FALSE(TakesInputMethod(design_->ComboBoxWidth)); }

// The width of a step depends on the starting value: 9 goes down by 0.5, 10 by 1, 30 by 2, 100 by
// 5 and 200 by 10. The result also lands on a multiple of that step, so 31 goes up to 32 and not
// 33, and 12.5 to 13. The ends hold: 2000 stays at 2000, and 0.5 goes down to 0.1 instead of 0.
TEST_F(Design, SizeStepsFollowTheirBands) {
  const struct {
    const wchar_t* from;
    int direction;
    const wchar_t* shown;
  } steps[] = {
      {L"9.5", 1, L"10"},  {L"10", 1, L"11"},    {L"30", 1, L"32"},     {L"31", 1, L"32"},   {L"99", 1, L"100"},
      {L"100", 1, L"105"}, {L"199", 1, L"200"},  {L"200", 1, L"210"},   {L"1995", 1, L"2000"},
      {L"2000", 1, L"2000"}, {L"10", -1, L"9"},  {L"9", -1, L"8.5"},    {L"0.5", -1, L"0.1"},
      {L"30", -1, L"28"},  {L"100", -1, L"95"},  {L"200", -1, L"190"},  {L"12.5", 1, L"13"},
  };
  // One load serves all rows, because each step starts from the text in the box and not from the
  // size the previous row left.
  design_->LoadBrush(BrushOf(reru::BrushPen, L"Pen"));
  for (const auto& s : steps) {
    SCOPED_TRACE(std::wstring(s.from) + L" " + std::to_wstring(s.direction));
    design_->ComboBoxWidth->SetText(s.from);
    design_->StepSize(s.direction);
    EXPECT_EQ(design_->ComboBoxWidth->Text(), s.shown);
    // The comparison is exact: the stored size must be the very number the shown text parses to,
    // such as 0.1 or 8.5, with no rounding error from adding steps.
    EXPECT_EQ(design_->working.size, std::stod(s.shown));
    EXPECT_EQ(design_->working.savedSize, std::stod(s.shown));
  }
  // A text that is no number skips the step and keeps the size.
  design_->ComboBoxWidth->SetText(L"12");
  // This valid step turns 12 into 13, so the 13 expected at the end is the last good size, still
  // there after the failed step on "big".
  design_->StepSize(1);
  design_->ComboBoxWidth->SetText(L"big");
  design_->StepSize(1);
  EXPECT_EQ(design_->ComboBoxWidth->Text(), L"big");
  EXPECT_EQ(design_->working.size, 13);
}

// OK refuses a size no brush can have, naming the box and the range; the ends are taken.
TEST_F(Design, OkRefusesASizeBeyondTheBrushRange) {
  // The full-width ２０００ is taken just like 2000, so digits typed with an input method count as
  // numbers. 0.09 and 2001 lie just outside the two ends.
  const struct {
    const wchar_t* text;
    bool taken;
  } cases[] = {{L"-5", false}, {L"0", false}, {L"0.09", false}, {L"2001", false}, {L"－５", false},
               {L"0.1", true}, {L"2000", true}, {L"２０００", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(reru::WideToUtf8(c.text));
    design_->LoadBrush(BrushOf(reru::BrushPen, L"Pen"));
    // The form is shared by the rows. Without this reset, the mrOk left by the 0.1 row would let
    // the 2000 row pass even if the click did nothing.
    design_->SetModalResult(mrNone);
    design_->ComboBoxWidth->SetText(c.text);
    boxes.clear();
    design_->BitBtnOk->Click();
    EXPECT_EQ(design_->ModalResult(), c.taken ? mrOk : mrNone);
    if (c.taken) {
      EXPECT_TRUE(boxes.empty());
    } else {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, L"Please type a number from 0.1 to 2000 into \"Size\"");
    }
  }
}

// The control works as a pair of buttons: its position goes back to the rest value after a step,
// so the next press has room in both directions. From 32 the two steps down pass through 30 and
// end at 28.
TEST_F(Design, TheUpDownStepsAndReturnsToItsRest) {
  design_->LoadBrush(BrushOf(reru::BrushPen, L"Pen"));
  design_->ComboBoxWidth->SetText(L"31");
  design_->UpDownSize->StepUp();
  EXPECT_EQ(design_->ComboBoxWidth->Text(), L"32");
  EXPECT_EQ(design_->UpDownSize->Position(), TFormBrushDesign::kUpDownRest);
  design_->UpDownSize->StepDown();
  design_->UpDownSize->StepDown();
  EXPECT_EQ(design_->ComboBoxWidth->Text(), L"28");
  EXPECT_EQ(design_->UpDownSize->Position(), TFormBrushDesign::kUpDownRest);
}

TEST_F(Design, LoadingShowsTheBrushAndClampsTheCorrection) {
  reru::CBrushInfo b = BrushOf(reru::BrushPen, L"Ink");
  b.size = 12.5;
  // Fractions are shown as whole percents with halves going up: 0.255 is 25.5 and shows as 26,
  // 0.805 is 80.5 and shows as 81.
  b.minR = 0.255;
  b.alpha = 0.805;
  b.correction = 45;
  design_->LoadBrush(b);
  EXPECT_EQ(design_->EditName->Text(), L"Ink");
  EXPECT_EQ(design_->ComboBoxWidth->Text(), L"12.5");
  EXPECT_EQ(design_->minBar.GetValue(0), 26);
  EXPECT_EQ(design_->alphaBar.GetValue(0), 81);
  EXPECT_EQ(design_->LabelAlphaValue->Caption(), L"81 %");
  EXPECT_EQ(design_->ComboBoxStabi->Item(design_->ComboBoxStabi->ItemIndex()), L"40");
  // The count fits one "----" entry plus the values 0 to 40. A correction of 45 is therefore held
  // at the last value, and a negative one such as -7 falls back to "----".
  EXPECT_EQ(design_->ComboBoxStabi->Count(), 42);
  b.correction = -7;
  design_->LoadBrush(b);
  EXPECT_EQ(design_->ComboBoxStabi->Item(design_->ComboBoxStabi->ItemIndex()), L"----");
  b.correction = 5;
  design_->LoadBrush(b);
  EXPECT_EQ(design_->ComboBoxStabi->Item(design_->ComboBoxStabi->ItemIndex()), L"5");
}

// The kinds are split into three classes, and the list is refilled with the class of the loaded
// brush. The lists hold 9, 1 and 6 entries, together the 16 kinds that the loop at the end walks
// through.
TEST_F(Design, TheStyleListOffersOnlyTheBrushsClass) {
  design_->LoadBrush(BrushOf(reru::BrushEdge2, L"E"));
  ASSERT_EQ(design_->ComboBoxType->Count(), 9);
  EXPECT_EQ(design_->ComboBoxType->Item(5), L"Edge Pen2");
  EXPECT_EQ(design_->ComboBoxType->Item(8), L"Mix");
  EXPECT_EQ(design_->ComboBoxType->ItemIndex(), 5);
  design_->LoadBrush(BrushOf(reru::BrushEraser, L"E"));
  EXPECT_EQ(design_->ComboBoxType->ItemIndex(), 1);

  design_->LoadBrush(BrushOf(reru::BrushScript, L"S"));
  ASSERT_EQ(design_->ComboBoxType->Count(), 1);
  EXPECT_EQ(design_->ComboBoxType->Item(0), L"Brush Script");
  EXPECT_FALSE(design_->CheckBoxPressTrans->Enabled());

  design_->LoadBrush(BrushOf(reru::BrushScatter, L"I"));
  ASSERT_EQ(design_->ComboBoxType->Count(), 6);
  EXPECT_EQ(design_->ComboBoxType->Item(1), L"Bitmap Watercolor");
  EXPECT_EQ(design_->ComboBoxType->Item(5), L"Roller (Ribbon)");
  EXPECT_EQ(design_->ComboBoxType->ItemIndex(), 2);
  EXPECT_TRUE(design_->CheckBoxPressTrans->Enabled());

  // A list index alone does not name a kind: 5 is "Edge Pen2" in one class and "Roller (Ribbon)"
  // in another. The way back therefore needs the class as well, and this round trip fails if the
  // two tables disagree on any kind.
  for (int kind = 0; kind <= 15; ++kind) {
    const int cls = TFormBrushDesign::KindClass(kind);
    EXPECT_EQ(TFormBrushDesign::KindOfStyle(cls, TFormBrushDesign::StyleIndexOfKind(kind)), kind) << kind;
  }
}

TEST_F(Design, ChoosingAStyleSetsItsKindAndDefaults) {
  const struct {
    int from;
    int index;
    int kind;
    const wchar_t* size;
    double minPercent;
    double alphaPercent;
    const wchar_t* stabiliser;
    bool pressTrans;
  } rows[] = {
      {reru::BrushPen, 1, reru::BrushEraser, L"10", 0, 100, L"----", false},
      {reru::BrushPen, 5, reru::BrushEdge2, L"50", 0, 100, L"----", false},
      {reru::BrushPen, 8, reru::BrushMix, L"50", 70, 30, L"----", true},
      {reru::BrushPen, 6, reru::BrushBlur, L"50", 50, 100, L"----", false},
      {reru::BrushBitmap, 5, reru::BrushRoller, L"50", 80, 100, L"5", false},
      {reru::BrushBitmap, 2, reru::BrushScatter, L"50", 50, 100, L"----", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.kind);
    // The starting values 12, 0.33, 0.4 and 77 match no expected result in the table, so whatever
    // is found afterwards must come from the defaults of the chosen style.
    reru::CBrushInfo b = BrushOf(r.from, L"B");
    b.correction = 12;
    b.minR = 0.33;
    b.alpha = 0.4;
    b.size = 77;
    design_->LoadBrush(b);
    // The index has to be set before the handler runs, since the handler derives the new kind from
    // it and from the class of the loaded brush.
    design_->ComboBoxType->SetItemIndex(r.index);
    design_->ComboBoxTypeSelect(nullptr);
    EXPECT_EQ(design_->working.Type(), r.kind);
    EXPECT_EQ(design_->ComboBoxWidth->Text(), r.size);
    EXPECT_EQ(design_->working.size, std::stod(r.size));
    EXPECT_EQ(design_->minBar.GetValue(0), r.minPercent);
    // The bar holds percents and the working copy fractions: 70 on the bar is 0.7 in minR.
    EXPECT_DOUBLE_EQ(design_->working.minR, r.minPercent * 0.01);
    EXPECT_EQ(design_->alphaBar.GetValue(0), r.alphaPercent);
    EXPECT_EQ(design_->ComboBoxStabi->Item(design_->ComboBoxStabi->ItemIndex()), r.stabiliser);
    EXPECT_EQ(design_->CheckBoxPressTrans->Checked(), r.pressTrans);
    EXPECT_EQ(design_->CheckBoxSoft->Enabled(), design_->working.AllowsSoftEdge());
  }
}

TEST_F(Design, TheCurveAreaSetsThePressureExponent) {
  design_->LoadBrush(BrushOf(reru::BrushPen, L"Pen"));
  const int left = design_->PaintBoxPress->Left();
  const int top = design_->PaintBoxPress->Top();
  // A left drag: x relative to the area, half its width (40) giving 1.0.
  design_->FormMouseDown(nullptr, mbLeft, TShiftState(), left + 20, top + 10);
  EXPECT_DOUBLE_EQ(design_->working.control, 0.5);
  design_->FormMouseMove(nullptr, TShiftState(), left + 60, top + 10);
  // The right half climbs three times as fast as the left: x = 60 is halfway from 40 to 80 and
  // gives 1 + 0.5 * 3 = 2.5, while x = 20 on the left gives 20 / 40 = 0.5.
  EXPECT_DOUBLE_EQ(design_->working.control, 2.5);
  design_->FormMouseMove(nullptr, TShiftState(), left + 0, top + 10);
  // The left edge would give 0; the exponent is held at 0.01 so that it stays above zero.
  EXPECT_DOUBLE_EQ(design_->working.control, 0.01);
  // Outside the area the drag keeps the last value.
  design_->FormMouseMove(nullptr, TShiftState(), left - 5, top + 10);
  EXPECT_DOUBLE_EQ(design_->working.control, 0.01);
  design_->FormMouseUp(nullptr, mbLeft, TShiftState(), left, top + 10);
  EXPECT_FALSE(design_->curveDrag);
  // This point is inside the area and would give 3.925 during a drag, so the unchanged 0.01 shows
  // that the release ended it.
  design_->FormMouseMove(nullptr, TShiftState(), left + 79, top + 10);
  EXPECT_DOUBLE_EQ(design_->working.control, 0.01);

  // A right click anywhere inside resets it; outside it does nothing.
  design_->FormMouseDown(nullptr, mbRight, TShiftState(), left - 1, top + 10);
  EXPECT_DOUBLE_EQ(design_->working.control, 0.01);
  design_->FormMouseDown(nullptr, mbRight, TShiftState(), left + 70, top + 70);
  EXPECT_DOUBLE_EQ(design_->working.control, 1.0);
  design_->FormMouseUp(nullptr, mbRight, TShiftState(), left + 70, top + 70);

  EXPECT_DOUBLE_EQ(TFormBrushDesign::CurveExponentAt(40, 80), 1.0);
  EXPECT_NEAR(TFormBrushDesign::CurveExponentAt(79, 80), 3.925, 1e-12);
}

TEST_F(Design, StoringWritesTheDialogIntoTheTarget) {
  reru::CBrushInfo b = BrushOf(reru::BrushPattern, L"Wash");
  b.iriNuki = true;
  b.softEdge = true;
  b.correction = 3;
  b.control = 1.7;
  design_->LoadBrush(b);
  // The pattern brush allows a soft edge but no taper: the taper box is disabled and kept.
  EXPECT_FALSE(design_->CheckBoxIrinuki->Enabled());
  EXPECT_TRUE(design_->CheckBoxSoft->Enabled());
  design_->EditName->SetText(L"Wash 2");
  design_->CheckBoxSoft->SetChecked(false);
  design_->CheckBoxIrinuki->SetChecked(false);
  // StoreBrush is called directly, without the range check of the OK button, and brings 5000 down
  // to 2000 itself.
  design_->ComboBoxWidth->SetText(L"5000");
  // Entry 0 is "----", which is stored as -1.
  design_->ComboBoxStabi->SetItemIndex(0);
  // The target starts as a copy of the loaded brush, with the taper on. It must still be on
  // afterwards although its disabled box was unchecked, while the enabled soft edge box is
  // written.
  reru::CBrushInfo target = b;
  design_->StoreBrush(target);
  EXPECT_EQ(target.name, L"Wash 2");
  EXPECT_FALSE(target.softEdge);
  EXPECT_TRUE(target.iriNuki);
  EXPECT_EQ(target.correction, -1);
  EXPECT_EQ(target.size, 2000);
  EXPECT_EQ(target.savedSize, 2000);
  EXPECT_DOUBLE_EQ(target.control, 1.7);
  EXPECT_EQ(target.Type(), reru::BrushPattern);

  // A size that is no number keeps the target's sizes; the rest is stored.
  design_->ComboBoxWidth->SetText(L"wide");
  design_->EditName->SetText(L"Wash 3");
  design_->StoreBrush(target);
  EXPECT_EQ(target.name, L"Wash 3");
  EXPECT_EQ(target.size, 2000);
}

TEST_F(Design, AnEmptyNameDisablesOk) {
  // The button must follow each change of the text at once; no refresh is called between the
  // edits.
  design_->LoadBrush(BrushOf(reru::BrushPen, L"Pen"));
  EXPECT_TRUE(design_->BitBtnOk->Enabled());
  design_->EditName->SetText(L"");
  EXPECT_FALSE(design_->BitBtnOk->Enabled());
  design_->EditName->SetText(L"P");
  EXPECT_TRUE(design_->BitBtnOk->Enabled());
}

TEST_F(Design, AMissingFileIsShownAndForgotten) {
  reru::CBrushInfo image = BrushOf(reru::BrushBitmap, L"Stamp");
  image.imageFile = L"gone.png";
  design_->LoadBrush(image);
  EXPECT_EQ(design_->StatusBar->SimpleText(), L"File not found [gone.png]");
  EXPECT_EQ(design_->working.imageFile, L"");
  // The target still carries "gone.png", so the empty name found after storing was written by
  // StoreBrush and not merely left alone.
  reru::CBrushInfo target = image;
  design_->StoreBrush(target);
  EXPECT_EQ(target.imageFile, L"");

  // The content is no picture, yet the name is kept: loading the brush only asks whether the file
  // is there.
  WriteText(Bitmaps() / "here.png", "x");
  image.imageFile = L"here.png";
  design_->LoadBrush(image);
  EXPECT_EQ(design_->StatusBar->SimpleText(), L"here.png");
  EXPECT_EQ(design_->working.imageFile, L"here.png");

  // A name that climbs out of the folder is not looked up there.
  WriteText(Folder() / "outside.png", "x");
  // The parent folder exists on disk, so a bare existence test on ".." would succeed; the name
  // itself has to be turned down.
  image.imageFile = L"..";
  design_->LoadBrush(image);
  EXPECT_EQ(design_->working.imageFile, L"");

  reru::CBrushInfo script = BrushOf(reru::BrushScript, L"S");
  script.scriptFile = L"thorn.bs";
  design_->LoadBrush(script);
  EXPECT_EQ(design_->StatusBar->SimpleText(), L"thorn.bs");
  script.scriptFile = L"nothing.bs";
  design_->LoadBrush(script);
  EXPECT_EQ(design_->StatusBar->SimpleText(), L"File not found [nothing.bs]");
}

TEST_F(Design, AScriptChosenFromDiskIsCopiedIntoTheScriptFolder) {
  const std::filesystem::path outside = Folder() / "mine";
  std::filesystem::create_directories(outside);
  WriteText(outside / "thorn.bs", "function main(x, y, p) end\n");
  reru::CBrushInfo script = BrushOf(reru::BrushScript, L"S");
  // A full path marks a script from elsewhere. Storing copies it and keeps only the bare name of
  // the copy, numbered if that name is taken; the source stays where it was.
  script.scriptFile = (outside / "thorn.bs").wstring();
  design_->LoadBrush(script);
  reru::CBrushInfo target;
  target.SetKind(reru::BrushScript);
  design_->StoreBrush(target);
  // The default set holds a thorn.bs already.
  EXPECT_EQ(target.scriptFile, L"thorn_2.bs");
  EXPECT_TRUE(std::filesystem::exists(Scripts() / "thorn_2.bs"));
  EXPECT_TRUE(std::filesystem::exists(outside / "thorn.bs"));

  // A copy that fails names no script.
  script.scriptFile = (outside / "vanished.bs").wstring();
  design_->LoadBrush(script);
  // The path is put back after the load so that StoreBrush has something to copy. The empty name
  // in the target then comes from the failed copy and not from the load.
  design_->working.scriptFile = script.scriptFile;
  reru::CBrushInfo failed;
  failed.SetKind(reru::BrushScript);
  design_->StoreBrush(failed);
  EXPECT_EQ(failed.scriptFile, L"");
  EXPECT_FALSE(std::filesystem::exists(Scripts() / "vanished.bs"));
}

TEST_F(Design, TheCurveAndPreviewAreDrawn) {
  reru::CBrushInfo b = BrushOf(reru::BrushPen, L"Pen");
  b.size = 20;
  design_->LoadBrush(b);
  design_->UpdatePreview();
  design_->DrawAll();
  // The curve with exponent 1 is the diagonal: its middle is dark, a corner away from it white.
  const reru::CImage32& curve = design_->curveImage;
  // With y growing downwards, (60, 20) lies on the line from bottom left to top right of the 80
  // pixel area, as 60 + 20 = 80. The bound of 0x80 leaves room for smoothed edges.
  EXPECT_LT(curve.GetPixel(60, 20) & 0xFF, 0x80u);
  EXPECT_EQ(curve.GetPixel(70, 70), 0xFFFFFFFFu);
  // The preview has its grey outline and a stroke somewhere inside.
  const reru::CImage32& preview = design_->previewImage;
  EXPECT_EQ(preview.GetPixel(0, 0) & 0xFFFFFF, 0x7F7F7Fu);
  bool dark = false;
  // The scan leaves out the border and asks for a value under 0x40, well below the 0x7F of the
  // outline, so the outline cannot pass for the stroke.
  for (int y = 1; y < preview.Height() - 1 && !dark; ++y) {
    for (int x = 1; x < preview.Width() - 1 && !dark; ++x) dark = (preview.GetPixel(x, y) & 0xFF) < 0x40;
  }
  EXPECT_TRUE(dark);
}

}  // namespace
