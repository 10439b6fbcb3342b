/*
 * Drives the small option dialogs through their controls and handlers, then checks captions,
 * enabled states, results and stored settings. The fixture gives each test its own host, whose
 * settings a form may read while it is made, so stored values have to be in place before Make.
 * OpenDocument puts a picture behind the dialogs where size, resolution or layers matter. Typing
 * is imitated by setting an edit's text and then calling its key handler through KeyUp.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/MangaLayer.h"
#include "foundation/ConfigFile.h"
#include "imaging/MangaSystem.h"
#include "image/Dither.h"
#include "panels/tools/DitherWin.h"
#include "panels/tools/EnvWin.h"
#include "panels/tools/ExportWin.h"
#include "panels/tools/PSDOptionWin.h"
#include "panels/tools/RasterizeOptionWin.h"
#include "panels/tools/SelectBorderWin.h"
#include "panels/tools/SelectExtendWin.h"
#include "panels/tools/SelectModeWin.h"
#include "forms/Dialogs.h"
#include "tests/panels/tools/ParameterDialogsFixture.h"

namespace {

using pd::KeyUp;

class OptionDialogs : public pd::Dialogs {};

TEST_F(OptionDialogs, TheMillimetreLabelFollowsTheAmountAtTheDocumentsResolution) {
  auto* border = Make<TFormSelectBorder>();
  auto* extend = Make<TFormSelectExtend>();
  // Without a document the label keeps its text.
  border->UpdateMm();
  EXPECT_EQ(border->LabelMm->Caption(), L"( xx mm )");
  OpenDocument(100, 100, 600);
  border->UpdateMm();
  // The label is pixels * 25.4 / dpi with at most two decimals. The border dialog starts at 2
  // pixels: 2 * 25.4 / 600 = 0.0847, shown as 0.08.
  EXPECT_EQ(border->LabelMm->Caption(), L"( 0.08 mm )");
  extend->Edit->SetText(L"60");
  KeyUp(extend, &TFormSelectExtend::EditKeyUp);
  EXPECT_EQ(extend->LabelMm->Caption(), L"( 2.54 mm )");
  // 25.4 / 254 is exactly 0.1 and gets no trailing zero, while 100 * 25.4 / 600 = 4.233 is shown
  // as 4.23.
  EXPECT_EQ(MillimetreLabel(1, 254), L"( 0.1 mm )");
  EXPECT_EQ(MillimetreLabel(100, 600), L"( 4.23 mm )");
}

TEST_F(OptionDialogs, TheExpandAmountIsHeldTo100WhileTheBorderWidthIsOnlyReadSo) {
  OpenDocument(100, 100, 600);
  auto* extend = Make<TFormSelectExtend>();
  extend->Edit->SetText(L"250");
  KeyUp(extend, &TFormSelectExtend::EditKeyUp);
  // The key handler writes the held value back into the edit, so the text and Pixels() agree.
  EXPECT_EQ(extend->Edit->Text(), L"100");
  EXPECT_EQ(extend->Pixels(), 100);
  // The up-down steps on from what was typed.
  extend->Edit->SetText(L"7");
  KeyUp(extend, &TFormSelectExtend::EditKeyUp);
  extend->UpDownPixel->StepUp();
  EXPECT_EQ(extend->Pixels(), 8);

  auto* border = Make<TFormSelectBorder>();
  EXPECT_EQ(border->ComboBox->ItemIndex(), 2);
  EXPECT_EQ(border->ComboBox->Item(0), L"Inside");
  EXPECT_EQ(border->ComboBox->Item(2), L"Boundary Line");
  border->Edit->SetText(L"250");
  KeyUp(border, &TFormSelectBorder::EditKeyUp);
  // This dialog's handler leaves the text as typed. The limit is applied only when Pixels() reads
  // it, so 250 stays visible while 100 is returned.
  EXPECT_EQ(border->Edit->Text(), L"250");
  EXPECT_EQ(border->Pixels(), 100);
  border->Edit->SetText(L"abc");
  // No key release is needed here, because Pixels() reads the edit on the call itself. Text that
  // is no number gives 2.
  EXPECT_EQ(border->Pixels(), 2);
}

TEST_F(OptionDialogs, TheDisplayColourDialogShowsAndReturnsItsBarsAndColours) {
  auto* form = Make<TFormSelectMode>();
  // The arguments are the emphasis colour and its alpha, then the quick mask colour and its alpha.
  // The colours are laid out as 0xAARRGGBB.
  form->SetState(0xFF102030u, 255, 0xFF405060u, 0);
  EXPECT_EQ(form->LabelAlpha->Caption(), L"255");
  EXPECT_EQ(form->LabelAlpha2->Caption(), L"0");
  EXPECT_EQ(form->swatch.GetPixel(3, 3), 0xFF102030u);
  // A press on the first bar's left end drags its thumb to 0.
  const int x = form->PaintBoxAlpha->Left(), y = form->PaintBoxAlpha->Top() + 5;
  form->FormMouseDown(form, mbLeft, TShiftState() << ssLeft, x, y);
  form->FormMouseUp(form, mbLeft, TShiftState(), x, y);
  // The bar started at 255. The check allows a few units, as the press need not land exactly on
  // the zero position.
  EXPECT_LT(form->EmphasisAlpha(), 10);
  // The second bar was already at 0, so this shows that dragging the first one did not raise it.
  EXPECT_DOUBLE_EQ(form->QuickMaskAlpha(), 0);
  // A colour chosen in the system dialog comes back opaque; a cancel keeps the old one.
  SetColorDialogScript([](TColor& c) {
    // A TColor holds blue in its high byte and red in its low one: 0x00332211 is red 11, green 22,
    // blue 33, which becomes 0xFF112233 in the form's own order.
    c = 0x00332211;
    return true;
  });
  form->PaintBoxClick(form);
  EXPECT_EQ(form->emphasisColor, 0xFF112233u);
  SetColorDialogScript([](TColor&) { return false; });
  form->PaintBox2Click(form);
  EXPECT_EQ(form->quickMaskColor, 0xFF405060u);
  // The script is set outside the form and would outlast it, so an empty one replaces the lambda
  // before the test ends.
  SetColorDialogScript({});
}

TEST_F(OptionDialogs, TheJpegLabelIsRedBelowQuality80) {
  auto* form = Make<TFormExport>();
  // 79 and 80 lie on either side of the limit. The red values come first, so the normal colour has
  // to be set back and not merely left alone.
  for (int quality : {79, 5, 80, 95}) {
    form->TrackBarJpeg->SetPosition(quality);
    form->TrackBarJpegChange(form);
    EXPECT_EQ(form->LabelJpegValue->Caption(), std::to_wstring(quality) + L"%");
    EXPECT_EQ(form->LabelJpegValue->FontColor(), quality < 80 ? clRed : clWindowText) << quality;
  }
  OpenDocument(640, 480, 600);
  form->ShowStatus();
  // With no output size set, the document's own size is shown. Once outputWidth and outputHeight
  // are filled in, they take its place.
  EXPECT_EQ(form->StatusBar->SimpleText(), L"640 * 480 (32bpp)");
  form->outputWidth = 10;
  form->outputHeight = 20;
  form->ShowStatus();
  EXPECT_EQ(form->StatusBar->SimpleText(), L"10 * 20 (32bpp)");
}

TEST_F(OptionDialogs, PsdOptionsFollowTheMergeChoiceAndTheDocument) {
  reru::CMangaEngine& doc = OpenDocument(100, 100, 600);
  auto* form = Make<TFormPSDOption>();
  EXPECT_TRUE(form->CheckBoxCombine->Checked());
  EXPECT_EQ(form->ComboBoxBpp->Item(1), L"8 bpp (Grayscale)");
  form->UpdateControls();
  EXPECT_TRUE(form->ComboBoxBpp->Enabled());
  EXPECT_EQ(form->ComboBoxBpp->ItemIndex(), 0);
  // No layer has a halftone yet, so there is nothing for this option to act on, even though
  // merging is on.
  EXPECT_FALSE(form->CheckBoxHalftone->Enabled());

  // Changing the check box is enough to update the controls that depend on it; UpdateControls is
  // not called again.
  form->CheckBoxCombine->SetChecked(false);
  EXPECT_FALSE(form->LabelDepth->Enabled());
  EXPECT_FALSE(form->ComboBoxBpp->Enabled());
  EXPECT_FALSE(form->CheckBoxIgnoreText->Enabled());

  // A visible black 8-bit layer with a halftone, the colour layer hidden: 8 bits suggested.
  int index = 0;
  reru::CMangaLayer* grey = doc.AddLayer8(index, false, 0);
  ASSERT_NE(grey, nullptr);
  grey->SetHalftone(1, 60, false);
  doc.GetLayers().Get(0)->SetVisible(false);
  // Checking the box again makes the dialog look at the document afresh, so the layer changes made
  // above take effect here.
  form->CheckBoxCombine->SetChecked(true);
  EXPECT_TRUE(form->CheckBoxHalftone->Enabled());
  // The expected item comes from the document's own answer: depth 32 selects item 0, and a lower
  // one selects item 1, the 8 bpp entry.
  EXPECT_EQ(form->ComboBoxBpp->ItemIndex(), doc.RequiredDepth() == 32 ? 0 : 1);

  form->SetRangeEnabled(true);
  EXPECT_TRUE(form->EditBegin->Enabled());
  form->SetRangeEnabled(false);
  for (TControl* c : std::initializer_list<TControl*>{form->GroupBoxRange, form->EditBegin, form->UpDownBegin,
                                                      form->LabelKara, form->EditTo, form->UpDownTo})
    EXPECT_FALSE(c->Enabled()) << std::string(c->Name.begin(), c->Name.end());

  form->CheckBoxCombine->SetChecked(false);
  form->SaveSettings();
  // Starts as true so that the false checked below can only have come from the settings.
  bool stored = true;
  ASSERT_TRUE(host_->config.GetBool("PSDOptionWindow", "LayerCombine", stored));
  EXPECT_FALSE(stored);
  // A new form reads the stored choice while it is made; without one the box starts checked, as
  // seen at the top of this test.
  auto* again = Make<TFormPSDOption>();
  EXPECT_FALSE(again->CheckBoxCombine->Checked());
}

// What a layered file would not keep is said while the layers are not merged, the buttons below
// it; merged, nothing is lost and nothing is said.
TEST_F(OptionDialogs, PsdOptionsSayWhatALayeredFileDoesNotKeep) {
  OpenDocument(100, 100, 600);
  auto* form = Make<TFormPSDOption>();
  // BeginUse drops the text of an earlier use, so it has to come before SetUnkept.
  form->BeginUse(TPSDOptionUse::kDocumentSave);
  form->CheckBoxCombine->SetChecked(false);
  form->SetUnkept(L"Not kept:\nMask 1: masks no layer");
  form->UpdateControls();
  EXPECT_TRUE(form->LabelUnkept->Visible());
  EXPECT_EQ(form->LabelUnkept->Caption(), L"Not kept:\nMask 1: masks no layer");
  EXPECT_GE(form->BitBtnOk->Top(), form->LabelUnkept->Top() + form->LabelUnkept->Height());
  form->CheckBoxCombine->SetChecked(true);
  EXPECT_FALSE(form->LabelUnkept->Visible());
  // 228 is where the button stands when there is no text above it, so the move down has been
  // undone completely.
  EXPECT_EQ(form->BitBtnOk->Top(), 228);
  // Merging only hid the text. Turning it off shows the same text without another SetUnkept.
  form->CheckBoxCombine->SetChecked(false);
  EXPECT_TRUE(form->LabelUnkept->Visible());
  // Another use starts without it.
  form->BeginUse(TPSDOptionUse::kProjectExport);
  form->CheckBoxCombine->SetChecked(false);
  form->UpdateControls();
  EXPECT_FALSE(form->LabelUnkept->Visible());
}

TEST_F(OptionDialogs, RasterizeSizesAreKeptOnlyWhenTheyAreWholeNumbers) {
  // Both values must be stored before Make, since the form fills its edits from them while it is
  // created.
  host_->config.SetNum("RasterizeOption", "Width", 800);
  host_->config.SetNum("RasterizeOption", "Height", 0);
  auto* form = Make<TFormRasterizeOption>();
  EXPECT_EQ(form->EditWidth->Text(), L"800");
  // A stored size no picture can have keeps the designed one.
  EXPECT_EQ(form->EditHeight->Text(), L"512");
  EXPECT_FALSE(form->EditWidth->Enabled());
  form->CheckBoxResize->SetChecked(true);
  EXPECT_TRUE(form->GroupBox->Enabled());
  EXPECT_TRUE(form->EditHeight->Enabled());

  form->EditWidth->SetText(L"abc");
  form->EditHeight->SetText(L"300");
  // The two sizes are saved together or not at all: "abc" is no width, so the good height of 300
  // is not stored either, and 800 and 0 stay in the settings.
  form->SaveSizes();
  std::int32_t width = 0, height = 0;
  ASSERT_TRUE(host_->config.GetNum("RasterizeOption", "Width", width));
  ASSERT_TRUE(host_->config.GetNum("RasterizeOption", "Height", height));
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 0);
  form->EditWidth->SetText(L"640");
  form->SaveSizes();
  host_->config.GetNum("RasterizeOption", "Width", width);
  host_->config.GetNum("RasterizeOption", "Height", height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 300);

  // Both ends of the range, 1 and 32760, are themselves valid.
  for (int v : {1, 32760}) EXPECT_TRUE(RasterizeSizeValid(v)) << v;
  for (int v : {0, -1, 32761}) EXPECT_FALSE(RasterizeSizeValid(v)) << v;
}

TEST_F(OptionDialogs, EnvironmentFolderNames) {
  // A name fails when it is empty, when it holds a colon, slash, backslash, asterisk, question
  // mark, angle bracket or bar, or when it is exactly one or two dots. Three dots are an ordinary
  // name.
  const struct {
    const wchar_t* name;
    bool valid;
  } cases[] = {{L"_thumb_", true}, {L"a\"b", true}, {L"a b", true}, {L"", false},   {L"a:b", false},
               {L"a\\b", false},   {L"a/b", false}, {L"*", false},  {L"?", false},  {L"<", false},
               {L">", false},      {L"|", false},   {L".", false},  {L"..", false}, {L"...", true}};
  for (const auto& c : cases)
    EXPECT_EQ(ValidFolderName(c.name), c.valid) << std::string(c.name, c.name + std::wcslen(c.name));
}

TEST_F(OptionDialogs, EnvironmentRefusesABadThumbnailFolderWithMessage0) {
  auto* form = Make<TFormEnv>();
  form->CheckBoxThumb->SetChecked(true);
  // The name is only judged while this option is on, so the rest of the test depends on it being
  // on from the start.
  ASSERT_TRUE(form->CheckBoxThumbFolder->Checked());
  EXPECT_TRUE(form->EditFolderThumb->Enabled());
  form->EditFolderThumb->SetText(L"a:b");
  KeyUp(form, &TFormEnv::EditFolderKeyUp);
  EXPECT_FALSE(form->BitBtnOk->Enabled());
  EXPECT_EQ(form->StatusBar->SimpleText(), L"The folder name is inappropriate.");
  form->EditFolderThumb->SetText(L"a\"b");
  KeyUp(form, &TFormEnv::EditFolderKeyUp);
  EXPECT_TRUE(form->BitBtnOk->Enabled());
  EXPECT_EQ(form->StatusBar->SimpleText(), L"");

  // With the folder option off the name does not matter, and a click says where files go.
  form->EditFolderThumb->SetText(L"..");
  form->CheckBoxThumbFolder->SetChecked(false);
  EXPECT_TRUE(form->BitBtnOk->Enabled());
  EXPECT_FALSE(form->EditFolderThumb->Enabled());
  EXPECT_EQ(form->StatusBar->SimpleText(), L"Save a file as filename_t.png.");
  form->CheckBoxThumbFolder->SetChecked(true);
  // Turning the option on checks the waiting ".." at once and disables OK, but the status line
  // tells where files go, not what is wrong with the name.
  EXPECT_FALSE(form->BitBtnOk->Enabled());
  EXPECT_EQ(form->StatusBar->SimpleText(), L"Create a folder to save a file.");
}

TEST_F(OptionDialogs, EnvironmentChecksTheBackupFolderToo) {
  auto* form = Make<TFormEnv>();
  EXPECT_FALSE(form->EditFolderBackup->Enabled());
  // With both thumbnail options off, only the backup name can disable OK.
  form->CheckBoxThumb->SetChecked(false);
  form->CheckBoxThumbFolder->SetChecked(false);
  form->CheckBoxBackup->SetChecked(true);
  EXPECT_TRUE(form->EditFolderBackup->Enabled());
  form->EditFolderBackup->SetText(L"x|y");
  KeyUp(form, &TFormEnv::EditFolderKeyUp);
  EXPECT_FALSE(form->BitBtnOk->Enabled());
  // Both bad: the status line names the thumbnail folder's fault only once.
  form->CheckBoxThumbFolder->SetChecked(true);
  form->EditFolderThumb->SetText(L"");
  KeyUp(form, &TFormEnv::EditFolderKeyUp);
  EXPECT_FALSE(form->BitBtnOk->Enabled());
  EXPECT_EQ(form->StatusBar->SimpleText(), L"The folder name is inappropriate.");
  // The edit still holds "x|y", but with backups off it no longer counts, so a good thumbnail name
  // is enough.
  form->CheckBoxBackup->SetChecked(false);
  form->EditFolderThumb->SetText(L"ok");
  KeyUp(form, &TFormEnv::EditFolderKeyUp);
  EXPECT_TRUE(form->BitBtnOk->Enabled());
}

TEST_F(OptionDialogs, EnvironmentListsAndPaletteNames) {
  auto* form = Make<TFormEnv>();
  EXPECT_EQ(form->ComboBoxTail->Item(0), L"Eraser (Use current brush setting)");
  EXPECT_EQ(form->ComboBoxDragDir->Item(1), L"Left/Right Drag");
  EXPECT_EQ(form->ComboBoxLong->Text(), L"256");
  EXPECT_EQ(form->FrameMarginX(), 2);
  EXPECT_EQ(form->FrameMarginY(), 6);
  // Every label is overwritten first, so the button has to restore all six.
  for (TEdit* e : form->EditPalette) e->SetText(L"x");
  form->ButtonLabelInitClick(form);
  const wchar_t* names[] = {L"--", L"A", L"B", L"C", L"D", L"E"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(form->EditPalette[i]->Text(), names[i]);
}

TEST_F(OptionDialogs, DitherRebuildsOnlyWhenStyleOrResolutionChanged) {
  reru::CMangaEngine& doc = OpenDocument(100, 100, 600);
  auto* form = Make<TFormDither>();
  reru::CDither& dither = host_->system.GetDither();
  // The dither already matches the form's style and the document's resolution, so the unforced
  // Apply below has nothing to do and returns false.
  ASSERT_EQ(dither.Mode(), 0);
  ASSERT_EQ(dither.Resolution(), 600);
  EXPECT_FALSE(form->Apply(doc, false));
  // The second argument forces a rebuild even when nothing changed.
  EXPECT_TRUE(form->Apply(doc, true));

  doc.SetDpi(350);
  EXPECT_TRUE(form->Apply(doc, false));
  EXPECT_EQ(dither.Resolution(), 350);
  // The previous call took over 350, so the same request now finds no difference.
  EXPECT_FALSE(form->Apply(doc, false));

  // The handler is called by hand after the selection. Style 2 turns the line count controls off,
  // and its difference from mode 0 makes the next unforced Apply rebuild.
  form->ComboBoxStyle->SetItemIndex(2);
  form->ComboBoxStyleChange(form);
  EXPECT_FALSE(form->ComboBoxHalftoneLine->Enabled());
  EXPECT_FALSE(form->LabelLine->Enabled());
  EXPECT_TRUE(form->Apply(doc, false));
  EXPECT_EQ(dither.Mode(), 2);
}

TEST_F(OptionDialogs, DitherTakesTheTypedLineCountWithinReason) {
  reru::CMangaEngine& doc = OpenDocument(100, 100, 400);
  auto* form = Make<TFormDither>();
  reru::CDither& dither = host_->system.GetDither();
  form->LoadFromRecord();
  EXPECT_EQ(form->ComboBoxHalftoneLine->Text(), std::to_wstring(dither.Ruling()));
  // Text that is no number, zero, a negative count and one far too large all end as 60.
  for (const wchar_t* bad : {L"abc", L"0", L"-10", L"100000"}) {
    form->ComboBoxHalftoneLine->SetText(bad);
    form->TakeLineCount(doc);
    EXPECT_EQ(dither.Ruling(), 60);
  }
  form->ComboBoxHalftoneLine->SetText(L"85");
  // TakeLineCount sets the ruling from the box; the Apply after it keeps the 85 and takes the
  // resolution, 400, from the document.
  form->TakeLineCount(doc);
  EXPECT_TRUE(form->Apply(doc, true));
  EXPECT_EQ(dither.Ruling(), 85);
  EXPECT_EQ(dither.Resolution(), 400);
}

}  // namespace
