/*
 * Drives the dialogs for image size, canvas size, offset, move, zoom and rotation as a user would,
 * without showing results on a real document. A test sets a field's text or a unit list's index,
 * calls the matching handler, and reads back the converted value. Unit index 0 stands for pixels,
 * 1 for centimetres and 2 for inches, so a resolution enters each conversion. Some dialogs link
 * their two axes by a proportion, and the canvas-size and rotation dialogs also draw previews that
 * are probed pixel by pixel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "document/MangaLayer.h"
#include "panels/tools/CanvasResoWin.h"
#include "panels/tools/CanvasSizeWin.h"
#include "panels/tools/MoveWin.h"
#include "panels/tools/OffsetWin.h"
#include "panels/tools/RotWin.h"
#include "panels/tools/ZoomWin.h"
#include "tests/panels/tools/ParameterDialogsFixture.h"

namespace {

using pd::KeyUp;

// Adds nothing to its base; it gives these tests a suite name of their own.
class SizeDialogs : public pd::Dialogs {};

// Surrounding spaces, a plus sign and full-width digits are accepted. Fractions, exponents,
// trailing letters, zero, negatives and a number too large for a 32-bit int all fall back to 600
// instead of being cut to a readable part: "300.5" gives 600, not 300.
TEST_F(SizeDialogs, ResolutionIsAWholeNumberFromOneUpOrElse600) {
  auto* form = Make<TFormCanvasReso>();
  const struct {
    const wchar_t* text;
    int dpi;
  } cases[] = {{L"300", 300}, {L" 350 ", 350}, {L"+72", 72},  {L"abc", 600}, {L"", 600},
               {L"0", 600},   {L"-300", 600},  {L"nan", 600}, {L"inf", 600}, {L"1e3", 600},
               {L"300.5", 600}, {L"99999999999", 600},
               // An input method types the digits full-width.
               {L"１２０", 120}, {L"\u3000３５０\u3000", 350}, {L"１２０ｄｐｉ", 600}};
  for (const auto& c : cases) {
    form->EditDpi->SetText(c.text);
    EXPECT_EQ(form->Resolution(), c.dpi) << std::string(c.text, c.text + std::wcslen(c.text));
  }
}

// The document has 300 dpi, at which the fields would read 4 and 2 inches; 2 and 1 show that the
// fallback of 600 is used instead. Changing the unit of X moves Y to inches as well.
TEST_F(SizeDialogs, AnUnreadableResolutionConvertsAt600) {
  reru::CMangaEngine& doc = OpenDocument(1200, 600, 300);
  auto* form = Make<TFormCanvasReso>();
  form->PrepareDocument(doc, L"Change Image Size", 1200, 600, L"abc");
  form->ComboBoxX->SetItemIndex(2);
  form->ComboBoxXChange(form);
  // 1200 pixels at 600 dpi are two inches.
  EXPECT_EQ(form->EditWidth->Text(), L"2");
  EXPECT_EQ(form->ComboBoxY->ItemIndex(), 2);
  EXPECT_EQ(form->EditHeight->Text(), L"1");
}

// 1000 pixels at 600 dpi are 1000 / 600 * 2.54 = 4.233 cm, shown as 4.23. At 300 dpi that length
// is about 500 pixels. The tolerance of one pixel leaves room for the two decimals shown: 4.23 cm
// alone would give 499.6. No key handler is called after the new resolution is set.
TEST_F(SizeDialogs, ANewResolutionKeepsCentimetresAndRescalesPixels) {
  reru::CMangaEngine& doc = OpenDocument(1000, 500, 600);
  auto* form = Make<TFormCanvasReso>();
  form->PrepareDocument(doc, L"Change Image Size", 1000, 500, L"600");
  form->ComboBoxY->SetItemIndex(1);
  form->ComboBoxYChange(form);
  ASSERT_EQ(form->ComboBoxX->ItemIndex(), 1);
  const std::wstring cmWidth = form->EditWidth->Text();
  const std::wstring cmHeight = form->EditHeight->Text();
  EXPECT_EQ(cmWidth, L"4.23");
  form->EditDpi->SetText(L"300");
  EXPECT_EQ(form->EditWidth->Text(), cmWidth);
  EXPECT_EQ(form->EditHeight->Text(), cmHeight);
  // The shown centimetres hold at half the resolution: half the pixels.
  EXPECT_NEAR(form->sizeEdit.Width(), 500, 1.0);
  EXPECT_NEAR(form->sizeEdit.Height(), 250, 1.0);
  EXPECT_EQ(form->Resolution(), 300);
}

// The document is 2 to 1, so width 400 gives height 200, and height 50 gives width 100. Which
// field leads depends on whose key handler runs.
TEST_F(SizeDialogs, TheProportionsFollowTheDocumentOrInLayerModeTheLayer) {
  reru::CMangaEngine& doc = OpenDocument(1000, 500, 600);
  auto* form = Make<TFormCanvasReso>();
  form->PrepareDocument(doc, L"", 1000, 500, L"600");
  form->EditWidth->SetText(L"400");
  KeyUp(form, &TFormCanvasReso::EditWidthKeyUp);
  EXPECT_EQ(form->EditHeight->Text(), L"200");
  EXPECT_EQ(form->ResultHeight(), 200);
  form->EditHeight->SetText(L"50");
  KeyUp(form, &TFormCanvasReso::EditHeightKeyUp);
  EXPECT_EQ(form->ResultWidth(), 100);

  // Unchecked, or while the caller fills the fields, the axes are independent.
  form->CheckBoxAspect->SetChecked(false);
  form->EditWidth->SetText(L"333");
  KeyUp(form, &TFormCanvasReso::EditWidthKeyUp);
  EXPECT_EQ(form->ResultWidth(), 333);
  EXPECT_EQ(form->ResultHeight(), 50);
  form->CheckBoxAspect->SetChecked(true);
  // With the box checked, width 800 would make the height 400; the flag keeps it at 50. It must be
  // cleared again before typing is expected to link the axes.
  form->suspendAspect = true;
  form->EditWidth->SetText(L"800");
  KeyUp(form, &TFormCanvasReso::EditWidthKeyUp);
  EXPECT_EQ(form->ResultHeight(), 50);
  form->suspendAspect = false;

  // A layer of 100 x 300 gives its own proportion.
  doc.GetCurrentLayer()->SetSize(100, 300);
  ASSERT_EQ(doc.GetCurrentLayer()->Width(), 100);
  form->PrepareLayer(doc);
  EXPECT_EQ(form->mode, 1);
  EXPECT_EQ(form->EditWidth->Text(), L"100");
  EXPECT_EQ(form->EditHeight->Text(), L"300");
  form->EditWidth->SetText(L"50");
  KeyUp(form, &TFormCanvasReso::EditWidthKeyUp);
  EXPECT_EQ(form->ResultHeight(), 150);
}

// One form serves both commands, so each preparation must set the mode and the state of the
// resolution field, whatever the previous one left there.
TEST_F(SizeDialogs, LayerModeShowsMessage8AndTheDocumentsResolutionDisabled) {
  reru::CMangaEngine& doc = OpenDocument(640, 480, 350);
  auto* form = Make<TFormCanvasReso>();
  form->PrepareLayer(doc);
  EXPECT_EQ(form->Caption(), reru::GetMessageText(8));
  EXPECT_EQ(form->Caption(), L"Scale Layer Size");
  EXPECT_FALSE(form->EditDpi->Enabled());
  EXPECT_EQ(form->EditDpi->Text(), L"350");
  // The document's own command enables it again.
  form->PrepareDocument(doc, L"Change Image Size", 640, 480, L"350");
  EXPECT_TRUE(form->EditDpi->Enabled());
  EXPECT_EQ(form->mode, 0);
}

// The sizes are set directly, past the text fields, to reach an exact half: 10.5 becomes 11, where
// rounding halves to even would give 10. The proportion is switched off first so that the two axes
// cannot affect each other.
TEST_F(SizeDialogs, TheResultRoundsHalvesAwayFromZero) {
  reru::CMangaEngine& doc = OpenDocument(100, 100, 600);
  auto* form = Make<TFormCanvasReso>();
  form->PrepareDocument(doc, L"", 100, 100, L"600");
  form->CheckBoxAspect->SetChecked(false);
  form->sizeEdit.SetPixelsX(10.5, 600);
  form->sizeEdit.SetPixelsY(10.49, 600);
  EXPECT_EQ(form->ResultWidth(), 11);
  EXPECT_EQ(form->ResultHeight(), 10);
}

// The canvas-size dialog over a 200 x 100 document asked for a 400 x 200 canvas.
class CanvasSize : public pd::Dialogs {
 protected:
  // The document and the wanted size are in place before the thumbnail is prepared, since the
  // preview tests depend on both.
  void SetUp() override {
    pd::Dialogs::SetUp();
    doc_ = &OpenDocument(200, 100, 600);
    form_ = Make<TFormCanvasSize>();
    form_->engine = doc_;
    form_->sizeEdit.Set(0, 0, 400, 200, 600);
    form_->PrepareThumbnail();
  }
  // White and grey have equal red and green and so fail the test; blue is not looked at.
  bool Reddish(std::uint32_t p) const {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF;
    return r > g + 60;
  }
  reru::CMangaEngine* doc_ = nullptr;
  TFormCanvasSize* form_ = nullptr;
};

// The 200 x 100 document is fitted to a width of 180: 180 / 200 = 0.9, and 100 * 0.9 = 90 rows.
// The scale comes from the old document, not from the 400 x 200 canvas.
TEST_F(CanvasSize, TheThumbnailFitsThePreviewKeepingProportions) {
  EXPECT_EQ(form_->thumbnail.Width(), 180);
  EXPECT_EQ(form_->thumbnail.Height(), 90);
  EXPECT_DOUBLE_EQ(form_->scaleX, 0.9);
  EXPECT_EQ(form_->ThumbLeft(), 0);
  EXPECT_EQ(form_->ThumbTop(), 55);
}

// With anchor 0 the old picture stays at the top left of the larger canvas, so both outlines start
// at the same corner. Points along the top and left edges are probed.
TEST_F(CanvasSize, AnchorZeroOutlinesFromTheThumbnailsCorner) {
  form_->PaintBoxMouseDown(form_, mbLeft, TShiftState(), 5, 5);
  EXPECT_EQ(form_->anchor, 0);
  const int left = form_->ThumbLeft(), top = form_->ThumbTop();
  EXPECT_TRUE(Reddish(form_->preview.GetPixel(left, top)));
  EXPECT_TRUE(Reddish(form_->preview.GetPixel(left + 20, top)));
  EXPECT_TRUE(Reddish(form_->preview.GetPixel(left, top + 20)));
  // The white line runs one pixel inside the red one.
  const std::uint32_t inner = form_->preview.GetPixel(left + 1, top + 1);
  EXPECT_FALSE(Reddish(inner));
  // Nothing red above the corner.
  EXPECT_FALSE(Reddish(form_->preview.GetPixel(left + 20, top - 1)));
  // The anchor picture marks the top-left cell.
  EXPECT_TRUE(Reddish(form_->anchorImage.GetPixel(0, 0)));
  EXPECT_FALSE(Reddish(form_->anchorImage.GetPixel(30, 30)));
}

// Cells are 20 pixels wide and high and numbered row by row: the point (5, 45) lies in column 0,
// row 2, so it gives 0 + 2 * 3 = 6.
TEST_F(CanvasSize, TheAnchorCellIsPickedFromTheThreeByThreeGrid) {
  const struct {
    int x, y, anchor;
  } cases[] = {{59, 59, 8}, {25, 5, 1}, {5, 45, 6}, {30, 30, 4}};
  for (const auto& c : cases) {
    form_->PaintBoxMouseDown(form_, mbLeft, TShiftState(), c.x, c.y);
    EXPECT_EQ(form_->anchor, c.anchor) << c.x << "," << c.y;
  }
  // Anchor 8 puts the old picture at the new canvas's bottom right: the outline starts up and
  // left of the thumbnail, outside the preview.
  form_->PaintBoxMouseDown(form_, mbLeft, TShiftState(), 59, 59);
  EXPECT_FALSE(Reddish(form_->preview.GetPixel(form_->ThumbLeft() + 30, form_->ThumbTop())));
}

// Here the proportion starts switched off, and the unit of Y changes without X: 200 pixels at 600
// dpi are 0.33 inches. Once the proportion is on, width 100 gives height 50 from the 2 to 1 shape,
// not from the current 300 x 200, which would give 67. Results stay in pixels whatever unit a
// field shows.
TEST_F(CanvasSize, WithoutProportionsTheAxesAreIndependentAndUnitsPerAxis) {
  EXPECT_FALSE(form_->CheckBoxAspect->Checked());
  EXPECT_TRUE(form_->CheckBoxCrop->Checked());
  form_->EditWidth->SetText(L"300");
  KeyUp(form_, &TFormCanvasSize::EditWidthKeyUp);
  EXPECT_EQ(form_->ResultWidth(), 300);
  EXPECT_EQ(form_->ResultHeight(), 200);
  form_->ComboBoxY->SetItemIndex(2);
  form_->ComboBoxYChange(form_);
  EXPECT_EQ(form_->ComboBoxX->ItemIndex(), 0);
  EXPECT_EQ(form_->EditHeight->Text(), L"0.33");
  form_->CheckBoxAspect->SetChecked(true);
  form_->EditWidth->SetText(L"100");
  KeyUp(form_, &TFormCanvasSize::EditWidthKeyUp);
  EXPECT_EQ(form_->ResultHeight(), 50);
}

// Values are cut toward zero, so 12.9 gives 12 and -12.9 gives -12, and are held to plus or minus
// the document's width or height. Unreadable text counts as 0. The form is made before the
// document opens, so it cannot take the limits when it is created.
TEST_F(SizeDialogs, OffsetsAreTruncatedAndHeldWithinTheDocument) {
  auto* form = Make<TFormOffset>();
  const struct {
    const wchar_t* x;
    const wchar_t* y;
    int ox, oy;
  } cases[] = {{L"5000", L"-5000", 1000, -800}, {L"-5000", L"5000", -1000, 800},
               {L"12.9", L"-12.9", 12, -12},    {L"abc", L"7", 0, 7}};
  OpenDocument(1000, 800, 600);
  for (const auto& c : cases) {
    // Clears the previous row, so that "abc" cannot pass or fail on a value left from the case
    // before.
    form->Reset();
    form->EditX->SetText(c.x);
    KeyUp(form, &TFormOffset::EditXKeyUp);
    form->EditY->SetText(c.y);
    KeyUp(form, &TFormOffset::EditYKeyUp);
    int x = -1, y = -1;
    form->GetOffset(x, y);
    EXPECT_EQ(x, c.ox);
    EXPECT_EQ(y, c.oy);
  }
  // Without a document nothing holds the values.
  host_->document.reset();
  form->Reset();
  form->EditX->SetText(L"5000");
  KeyUp(form, &TFormOffset::EditXKeyUp);
  int x = 0, y = 0;
  form->GetOffset(x, y);
  EXPECT_EQ(x, 5000);
}

// 1.5 inches at 300 dpi are 450 pixels, well inside the 2000 pixel limit. The untouched axis stays
// 0.
TEST_F(SizeDialogs, OffsetUnitsConvertAtTheDocumentsResolution) {
  OpenDocument(2000, 2000, 300);
  auto* form = Make<TFormOffset>();
  form->ComboBoxX->SetItemIndex(2);
  form->ComboBoxXChange(form);
  form->EditX->SetText(L"1.5");
  KeyUp(form, &TFormOffset::EditXKeyUp);
  int x = 0, y = 0;
  form->GetOffset(x, y);
  EXPECT_EQ(x, 450);
  EXPECT_EQ(y, 0);
}

// At 254 dpi one centimetre is exactly 100 pixels, so 0.5 cm gives 50. X stays in pixels and keeps
// its 2.25, where the offset dialog would cut it to 2. No document is opened: the resolution comes
// through Reset.
TEST_F(SizeDialogs, MoveKeepsFractionsAtTheCallersResolution) {
  auto* form = Make<TFormMove>();
  form->Reset(254);
  form->ComboBoxY->SetItemIndex(1);
  form->ComboBoxYChange(form);
  form->EditY->SetText(L"0.5");
  KeyUp(form, &TFormMove::EditYKeyUp);
  form->EditX->SetText(L"2.25");
  KeyUp(form, &TFormMove::EditXKeyUp);
  EXPECT_DOUBLE_EQ(form->MoveX(), 2.25);
  EXPECT_NEAR(form->MoveY(), 50.0, 1e-9);
}

// The proportion starts switched on and copies the typed text to the other field. Unreadable text
// in either field should not pass as a percentage: "nan" in Y makes the call answer false though X
// still holds 150.
TEST_F(SizeDialogs, ZoomCopiesTheTypedPercentOnlyWithProportions) {
  auto* form = Make<TFormZoom>();
  form->EditX->SetText(L"150");
  KeyUp(form, &TFormZoom::EditXKeyUp);
  EXPECT_EQ(form->EditY->Text(), L"150");
  form->CheckBoxAspect->SetChecked(false);
  form->EditY->SetText(L"20");
  KeyUp(form, &TFormZoom::EditYKeyUp);
  EXPECT_EQ(form->EditX->Text(), L"150");
  double x = 0, y = 0;
  EXPECT_TRUE(form->GetPercent(x, y));
  EXPECT_DOUBLE_EQ(x, 150);
  EXPECT_DOUBLE_EQ(y, 20);
  form->EditY->SetText(L"nan");
  EXPECT_FALSE(form->GetPercent(x, y));
}

// Clockwise turns are negative, and the clockwise box starts checked, so 30 degrees give -pi / 6.
// Unchecking it flips the sign with no key pressed, and unreadable text leaves the last angle in
// force.
TEST_F(SizeDialogs, RotationAngleFollowsTheDegreesAndTheDirection) {
  auto* form = Make<TFormRot>();
  form->EditDeg->SetText(L"30");
  KeyUp(form, &TFormRot::EditDegKeyUp);
  EXPECT_NEAR(form->angle, -std::numbers::pi / 6, 1e-12);
  form->CheckBoxClock->SetChecked(false);
  EXPECT_NEAR(form->angle, std::numbers::pi / 6, 1e-12);
  form->EditDeg->SetText(L"abc");
  KeyUp(form, &TFormRot::EditDegKeyUp);
  EXPECT_NEAR(form->angle, std::numbers::pi / 6, 1e-12);
}

// Screen y grows downward, so going from the right of the centre to below it is a clockwise
// quarter turn: the angle is negative while the field shows a positive 90.
TEST_F(SizeDialogs, DraggingTurnsTheAngleAndShowsItInDegrees) {
  auto* form = Make<TFormRot>();
  form->PaintBoxMouseDown(form, mbLeft, TShiftState() << ssLeft, 250, 150);
  // A quarter turn clockwise on screen about the centre (150, 150).
  form->PaintBoxMouseMove(form, TShiftState() << ssLeft, 150, 250);
  EXPECT_NEAR(form->angle, -std::numbers::pi / 2, 1e-12);
  EXPECT_EQ(form->EditDeg->Text(), L"90");
  form->PaintBoxMouseMove(form, TShiftState() << ssLeft, 50, 150);
  EXPECT_EQ(form->EditDeg->Text(), L"180");
  // One pixel below the centre's height at a distance of 100 is atan(1 / 100) = 0.57 degrees short
  // of the half turn, shown with one decimal as 179.4.
  form->PaintBoxMouseMove(form, TShiftState() << ssLeft, 50, 151);
  EXPECT_EQ(form->EditDeg->Text(), L"179.4");
  // Moves without the button only follow the pointer.
  const double angle = form->angle;
  // As a drag, this point would bring the angle back to a half turn; without ssLeft in the shift
  // state it must stay at about 179.4 degrees.
  form->PaintBoxMouseMove(form, TShiftState(), 50, 150);
  EXPECT_EQ(form->lastX, 50);
  EXPECT_DOUBLE_EQ(form->angle, angle);
}

// The probes at x 135 and 160 lie on either side of the centre at 150, one over each half of the
// layer. Those at (5, 5) and (20, 5) lie outside it and hit the two shades of the checkerboard.
TEST_F(SizeDialogs, TheRotatePreviewShowsTheCheckerboardThroughTransparentPixels) {
  auto* form = Make<TFormRot>();
  reru::CImage32 layer(40, 40);
  layer.Fill(0);
  for (int y = 0; y < 40; ++y)
    for (int x = 20; x < 40; ++x) layer.SetPixel(x, y, 0xFF0000FFu);
  form->Prepare(layer);
  // The left half is transparent: the checkerboard shows; the right half is blue.
  const std::uint32_t left = form->previewImage.GetPixel(135, 150);
  EXPECT_TRUE(left == 0xFFF0F0F0u || left == 0xFFE0E0E0u) << std::hex << left;
  EXPECT_EQ(form->previewImage.GetPixel(160, 150), 0xFF0000FFu);
  EXPECT_EQ(form->previewImage.GetPixel(5, 5), 0xFFF0F0F0u);
  EXPECT_EQ(form->previewImage.GetPixel(20, 5), 0xFFE0E0E0u);
  // A half turn puts the blue on the left.
  form->EditDeg->SetText(L"180");
  KeyUp(form, &TFormRot::EditDegKeyUp);
  // A half turn about the centre brings the point from about x 165, in the blue half, to 135. The
  // mask leaves the alpha out of the comparison.
  EXPECT_EQ(form->previewImage.GetPixel(135, 150) & 0xFFFFFF, 0x0000FFu);
}

}  // namespace
