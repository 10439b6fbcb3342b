/*
 * Builds the dialog for a star-shaped polygon and keeps a small preview in step with its controls.
 * The diameter lives in sizeEdit, which typing and unit changes update, while the corner ratio and
 * the point count are read from their controls on demand. GetParams joins the three, and both the
 * preview and the check on OK go through it. OK closes the dialog only after the texts have been
 * checked and the diameter taken over again.
 */
#include "objects/ObjectAddPolygonWin.h"

#include <vector>

#include "edit/PolygonNonZero.h"
#include "foundation/MessageTable.h"
#include "image/PolygonFill.h"
#include "image/Shape.h"
#include "input/state/MangaControl.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/ControlBuilder.h"
#include "forms/helpers/NumberBoxes.h"

TFormObjectAddPolygon* FormObjectAddPolygon = nullptr;

namespace {

// The preview's star: centre and outer radius in the 100 x 100 picture, whatever the diameter.
constexpr double kPreviewCentre = 50;
constexpr double kPreviewRadius = 45;
constexpr int kCheckerSquare = 5;

}  // namespace

TFormObjectAddPolygon::TFormObjectAddPolygon(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormObjectAddPolygon = this;
  const bool ja = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormObjectAddPolygon", ja ? L"多角形" : L"Polygon", 333, 176);

  PageControl = MakeControl<TPageControl>(*this, this, L"PageControl", 8, 8, 317, 126);
  TabSheetGear = new TTabSheet(this);
  TabSheetGear->Name = L"TabSheetGear";
  TabSheetGear->SetCaption(ja ? L"歯車" : L"Gear");
  TabSheetGear->SetPageControl(PageControl);
  PageControl->SetActivePageIndex(0);

  LabelDia = AddLabel(TabSheetGear, L"LabelDia", 8, 12, ja ? L"直径" : L"Diameter");
  EditR = AddEdit(TabSheetGear, L"EditR", 76, 8, 57, L"100");
  ComboBox = AddCombo(TabSheetGear, L"ComboBox", 136, 8, 60, {L"pixel", L"cm", L"inch"});
  LabelRound = AddLabel(TabSheetGear, L"LabelRound", 8, 42, ja ? L"丸み" : L"Round");
  TrackBar = MakeControl<TTrackBar>(*this, TabSheetGear, L"TrackBar", 72, 36, 88, 25);
  TrackBar->SetRange(1, 100);
  TrackBar->SetPosition(50);
  LabelPer = AddLabel(TabSheetGear, L"LabelPer", 164, 42, L"50%");
  LabelVertex = AddLabel(TabSheetGear, L"LabelVertex", 8, 72, ja ? L"角数" : L"Vertex");
  EditNum = AddEdit(TabSheetGear, L"EditNum", 76, 68, 49, L"5");
  UpDown = AddUpDown(TabSheetGear, L"UpDown", EditNum, kMinPoints, kMaxPoints, 5);
  PaintBox = AddPaintBox(TabSheetGear, L"PaintBox", 204, 4, kPreviewSize, kPreviewSize, &preview);
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 140, 232, 144, 89, 25);
  // OK decides itself whether the dialog may close.
  BitBtnOk->ModalResult = mrNone;

  sizeEdit.Attach(EditR, ComboBox, nullptr, nullptr);
  sizeEdit.SetX(CUnitSizeEdit::kPixel, 100, resolution);

  TrackBar->OnChange = [this](TObject* s) { TrackBarChange(s); };
  TrackBar->SetTickStyle(tsAuto);
  TrackBar->SetFrequency(10);
  EditR->OnKeyUp = [this](TObject*, std::uint16_t&, TShiftState) { EditRKeyUp(); };
  EditNum->OnKeyUp = [this](TObject*, std::uint16_t&, TShiftState) { EditNumKeyUp(); };
  UpDown->OnChangePosition = [this](TObject*) { DrawPreview(); };
  ComboBox->OnChange = [this](TObject* s) { ComboBoxChange(s); };
  // The paint copies the picture itself; drawing only fills it.
  PaintBox->OnPaint = [this](TObject*) { RenderPreview(); };
  BitBtnOk->OnClick = [this](TObject* s) { BitBtnOkClick(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormObjectAddPolygon::~TFormObjectAddPolygon() {
  // preview is a member and is destroyed before the base form, so PaintBox must let go of its
  // picture while both still exist.
  PaintBox->SetPicture(nullptr);
  if (FormObjectAddPolygon == this) FormObjectAddPolygon = nullptr;
}

// The fallback to 600 keeps zero and negative values out of the unit conversion; Refresh then
// shows the held diameter in the new resolution.
void TFormObjectAddPolygon::SetResolution(int dpi) {
  resolution = dpi > 0 ? dpi : 600;
  sizeEdit.Refresh(resolution);
}

// The outputs are written only after the count has passed, so a false return leaves the caller's
// values alone. With a diameter of 100 pixels, the bar at 50 and 5 points it gives radius 50,
// ratio 0.5 and count 5.
bool TFormObjectAddPolygon::GetParams(double& radius, double& ratio, int& count) const {
  int n = 0;
  if (!ParseDialogInt(EditNum->Text(), n) || n < kMinPoints || n > kMaxPoints) return false;
  radius = sizeEdit.Width() * 0.5;
  ratio = TrackBar->Position() * 0.01;
  count = n;
  return true;
}

// Reads the diameter from the text itself, since sizeEdit gives a width whatever the box holds.
// The negated comparison also turns down NaN, which a test for diameter <= 0 would let through.
TEdit* TFormObjectAddPolygon::InvalidField() const {
  double diameter = 0;
  if (!ParseEditNumber(EditR->Text(), diameter) || !(diameter > 0)) return EditR;
  double radius = 0, ratio = 0;
  int count = 0;
  if (!GetParams(radius, ratio, count)) return EditNum;
  return nullptr;
}

void TFormObjectAddPolygon::DrawPreview() {
  RenderPreview();
  PaintBox->Present();
}

void TFormObjectAddPolygon::RenderPreview() {
  preview.FillChecker(0xFFFFFFFFu, 0xFFE8E8E8u, kCheckerSquare);
  double radius = 0, ratio = 0;
  int count = 0;
  // With an unusable count the bare checkerboard stays, so no old star is left standing.
  if (GetParams(radius, ratio, count)) {
    const reru::CMangaControl& control = ToolWindowHost().Control();
    reru::CShape star;
    // The radius from GetParams is not used: the star keeps its fixed outer radius, and a ratio of
    // 0.5 puts the inner corners 22.5 pixels from the centre.
    star.SetStar(kPreviewCentre, kPreviewCentre, kPreviewRadius, ratio, count);
    reru::CFillPolygonInfo info = reru::ToolFillOptions(control.fillAntiAlias != 0);
    reru::FillPolygon32(preview, star.GetPoints(), control.GetForeColor(), 255, info);
  }
}

void TFormObjectAddPolygon::FormActivate(TObject*) {
  if (!translated_) {
    translated_ = true;
    ToolWindowHost().TranslateCaptions(*this);
  }
  DrawPreview();
}

void TFormObjectAddPolygon::TrackBarChange(TObject*) {
  const std::wstring text = std::to_wstring(TrackBar->Position()) + L"%";
  if (LabelPer->Caption() != text) LabelPer->SetCaption(text);
  DrawPreview();
}

void TFormObjectAddPolygon::EditRKeyUp() {
  sizeEdit.EditXChanged(resolution);
  DrawPreview();
}

void TFormObjectAddPolygon::EditNumKeyUp() {
  int n = 0;
  if (ParseDialogInt(EditNum->Text(), n) && n >= kMinPoints && n <= kMaxPoints) {
    // The arrows go on from the typed count; the text stays as typed.
    const std::wstring typed = EditNum->Text();
    UpDown->SetPosition(n);
    EditNum->SetText(typed);
  }
  DrawPreview();
}

// Needs no redraw, as the preview looks the same for any diameter.
void TFormObjectAddPolygon::ComboBoxChange(TObject*) { sizeEdit.UnitXChanged(resolution); }

void TFormObjectAddPolygon::BitBtnOkClick(TObject*) {
  // A false result leaves the dialog open, because BitBtnOk carries mrNone. InvalidField then adds
  // this dialog's own limits: a diameter above 0 and 3 to 200 points.
  if (!NumberBoxesHold({{EditR, LabelDia, TNumberKind::kSize}, {EditNum, LabelVertex, TNumberKind::kWhole}})) {
    return;
  }
  if (TEdit* bad = InvalidField()) {
    bad->SetFocus();
    bad->SelectAll();
    return;
  }
  // What was typed counts, also where no key release followed.
  sizeEdit.EditXChanged(resolution);
  SetModalResult(mrOk);
}
