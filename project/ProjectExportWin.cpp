/*
 * Edits a project's page number settings and shows a sample of the chosen font and outline. Most
 * control handlers end in Store, which writes the controls' values into project->nombreInfo at
 * once and refreshes the current page window, so the project changes while the dialog is still
 * open. The preview is separate: it is drawn from the controls alone and needs no project. The
 * font list is filled at the first activation, and its rows must keep the order of
 * TFormProject::Fonts(), as the preview looks the face up by row.
 */
#include "project/ProjectExportWin.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "foundation/MessageTable.h"
#include "foundation/TypedNumber.h"
#include "image/DrawMode.h"
#include "image/Image32.h"
#include "objects/text/FontList.h"
#include "objects/text/TextBalloon.h"
#include "panels/brush/FormParts.h"
#include "project/DialogUpDown.h"
#include "project/ProjectWin.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/ProjectLimits.h"
#include "forms/helpers/NumberBoxes.h"

TFormProjectExport* FormProjectExport = nullptr;

namespace {

constexpr double kPreviewPoints = 6.0;
constexpr int kPreviewDpi = 600;
constexpr std::uint32_t kPreviewGrey = 0xFF808080u;
constexpr int kDrawModeNormal = 39;

// An outline width as typed, within what a project file keeps.
bool ParseEdgePixel(const std::wstring& text, int& pixels) {
  int value = 0;
  if (!ParseDialogInt(text, value) || value < 0 || value > reru::kMaxNombreEdgePixel) return false;
  pixels = value;
  return true;
}

// The outline width as OK reads it: a decimal number, its whole part taken, within what a
// project file keeps.
bool ParseEdgePixelTruncated(const std::wstring& text, int& pixels) {
  double value = 0;
  if (!reru::ReadTypedReal(text, value)) return false;
  // Truncated before the range test, so 3.7 gives 3 and -0.5 gives 0 rather than being refused.
  // The test comes before the cast because converting a double that does not fit an int is
  // undefined.
  const double whole = std::trunc(value);
  if (whole < 0 || whole > reru::kMaxNombreEdgePixel) return false;
  pixels = static_cast<int>(whole);
  return true;
}

}  // namespace

// Zero is refused as well as negative sizes, while the upper limit itself is accepted. On failure
// size keeps the value it had.
bool ParseNombreSize(const std::wstring& text, double& size) {
  double value = 0;
  if (!reru::ReadTypedReal(text, value)) return false;
  // A size the project file could not keep would make the file unreadable.
  if (value <= 0 || value > reru::kMaxNombreSize) return false;
  size = value;
  return true;
}

TFormProjectExport::TFormProjectExport(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormProjectExport = this;
  const bool japanese = reru::GetLanguage() == 0;
  const auto text = [japanese](const wchar_t* ja, const wchar_t* en) { return japanese ? ja : en; };
  SetUpDialog(this, L"FormProjectExport", text(L"ノンブル設定 (プロジェクト)", L"Nombre Settings (Project)"),
              297, 305);
  GroupBoxNom = AddGroupBox(this, L"GroupBoxNom", 8, 8, 281, 177, text(L"ノンブル設定", L"Nombre Settings"));
  TControl* box = GroupBoxNom;
  LabelLocation = AddLabel(box, L"LabelLocation", 12, 24, text(L"配置", L"Location"));
  ComboBoxAlign = AddCombo(box, L"ComboBoxAlign", 96, 20, 120, {});
  LabelFont = AddLabel(box, L"LabelFont", 12, 50, text(L"フォント", L"Font"));
  ComboBoxFont = AddCombo(box, L"ComboBoxFont", 96, 46, 172, {});
  LabelSize = AddLabel(box, L"LabelSize", 12, 76, text(L"フォントサイズ", L"Font Size"));
  ComboBoxPt = AddCombo(box, L"ComboBoxPt", 96, 72, 64, {L"8", L"10", L"12", L"14", L"18", L"22"}, true);
  ComboBoxPt->SetText(L"10");
  LabelPt = AddLabel(box, L"LabelPt", 166, 76, L"pts");
  CheckBoxEdge = AddCheckBox(box, L"CheckBoxEdge", 12, 100, 76, text(L"白ふち", L"Edge"), false);
  LabelEdge = AddLabel(box, L"LabelEdge", 96, 102, text(L"ふち幅", L"Width"));
  // Clear of its label's longest text ("描边宽度").
  ComboBoxEdge = AddCombo(box, L"ComboBoxEdge", 148, 98, 48, {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8"}, true);
  ComboBoxEdge->SetText(L"3");
  LabelPixel = AddLabel(box, L"LabelPixel", 202, 102, L"px");
  EditInsideMm = AddEdit(box, L"EditInsideMm", 12, 124, 57, L"0");
  UpDownInside = AddUpDown(box, L"UpDownInside", EditInsideMm, -reru::kMaxNombreAdjust, reru::kMaxNombreAdjust, 0);
  LabelInside = AddLabel(box, L"LabelInside", 96, 128, text(L"mm 内側に調整して配置", L"mm locate inside"));
  EditUpperMm = AddEdit(box, L"EditUpperMm", 12, 150, 57, L"0");
  UpDownUpper = AddUpDown(box, L"UpDownUpper", EditUpperMm, -reru::kMaxNombreAdjust, reru::kMaxNombreAdjust, 0);
  LabelUpper = AddLabel(box, L"LabelUpper", 96, 154, text(L"mm 上側に調整して配置", L"mm locate upper"));
  // Sized before the paint box is given its address, so that the box has a picture of its own size
  // from the start.
  preview.Resize(kPreviewWidth, kPreviewHeight);
  PaintBox = AddPaintBox(this, L"PaintBox", kPreviewLeft, kPreviewTop, kPreviewWidth, kPreviewHeight, &preview);
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 120, 206, 270, 80, 25);
  // Size and outline width are checked as decimals, which fits the way ApplyOnOk reads the width;
  // the two adjustments are whole numbers held in the arrows' range.
  RefuseNonNumbersAtOk(*BitBtnOk, {{ComboBoxPt, LabelSize, TNumberKind::kDecimal},
                                   {ComboBoxEdge, LabelEdge, TNumberKind::kDecimal},
                                   {EditInsideMm, LabelInside, TNumberKind::kClampedWhole},
                                   {EditUpperMm, LabelUpper, TNumberKind::kClampedWhole}});

  // FormCreate: the four positions in the interface language, the first chosen.
  ComboBoxAlign->Clear();
  // The row number is what Store writes as nombrePos, so the order of these four messages is part
  // of the project's data and must not change.
  for (int row = 0; row < 4; ++row) ComboBoxAlign->AddItem(MessageTextU(row));
  ComboBoxAlign->SetItemIndex(0);

  OnActivate = [this](TObject* s) { FormActivate(s); };
  // The paint copies what its handler drew: presenting from inside it would paint again.
  PaintBox->OnPaint = [this](TObject*) { RenderPreview(); };
  ComboBoxFont->OnSelect = [this](TObject* s) { ComboBoxFontSelect(s); };
  ComboBoxEdge->OnSelect = [this](TObject* s) { ComboBoxEdgeSelect(s); };
  ComboBoxEdge->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { ComboBoxEdgeKeyUp(s, k, sh); };
  CheckBoxEdge->OnClick = [this](TObject* s) { CheckBoxEdgeClick(s); };
  CheckBoxEdge->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    CheckBoxEdgeMouseUp(s, b, sh, x, y);
  };
  ComboBoxAlign->OnSelect = [this](TObject* s) { ComboBoxAlignSelect(s); };
  ComboBoxPt->OnSelect = [this](TObject* s) { ComboBoxPtSelect(s); };
  ComboBoxPt->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { ComboBoxPtKeyUp(s, k, sh); };
  EditInsideMm->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditInsideMmKeyUp(s, k, sh); };
  EditUpperMm->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { EditUpperMmKeyUp(s, k, sh); };
  UpDownInside->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    UpDownInsideMouseUp(s, b, sh, x, y);
  };
  UpDownUpper->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    UpDownUpperMouseUp(s, b, sh, x, y);
  };
  // A step of the arrows is stored from here, in addition to the mouse release above.
  UpDownInside->OnChangePosition = [this](TObject*) { ApplyToProject(); };
  UpDownUpper->OnChangePosition = [this](TObject*) { ApplyToProject(); };
}

TFormProjectExport::~TFormProjectExport() {
  // The paint box points at preview, which is destroyed before the form's base class, so the
  // pointer is dropped first.
  if (PaintBox != nullptr) PaintBox->SetPicture(nullptr);
  if (FormProjectExport == this) FormProjectExport = nullptr;
}

// Does its work once; later activations return at once, so the rows are not added a second time
// and the user's choice of font stays.
void TFormProjectExport::FillFontList() {
  if (!firstActivation) return;
  if (const reru::CFontList* fonts = &TFormProject::Fonts()) {
    for (int i = 0; i < fonts->Count(); ++i) ComboBoxFont->AddItem(fonts->GetName(i));
  }
  // With fewer fonts than the default index no row is chosen here.
  if (defaultFontIndex < ComboBoxFont->Count()) ComboBoxFont->SetItemIndex(defaultFontIndex);
  firstActivation = false;
  DrawPreview();
}

// Two independent rules: the outline width can be edited only while the outline is ticked, and the
// adjustments only while the position is not the hidden one. Disabled values keep their numbers
// and Store still writes them.
void TFormProjectExport::UpdateEnabled() {
  const bool edge = CheckBoxEdge->Checked();
  for (TControl* c : {static_cast<TControl*>(LabelEdge), static_cast<TControl*>(ComboBoxEdge),
                      static_cast<TControl*>(LabelPixel)}) {
    c->SetEnabled(edge);
  }
  const bool adjustable = ComboBoxAlign->ItemIndex() != kHidden;
  for (TControl* c : {static_cast<TControl*>(EditInsideMm), static_cast<TControl*>(EditUpperMm),
                      static_cast<TControl*>(UpDownInside), static_cast<TControl*>(UpDownUpper),
                      static_cast<TControl*>(LabelInside), static_cast<TControl*>(LabelUpper)}) {
    c->SetEnabled(adjustable);
  }
}

// The lenient reading is left to OK. While typing, a text ParseEdgePixel refuses simply leaves the
// stored width as it was.
void TFormProjectExport::ApplyToProject() { Store(ParseEdgePixel); }

void TFormProjectExport::ApplyOnOk() { Store(ParseEdgePixelTruncated); }

// Writes what can be read and keeps the old value for the rest. The parser is a parameter because
// it is the only difference between storing during editing and storing on OK.
void TFormProjectExport::Store(bool (*parseEdge)(const std::wstring&, int&)) {
  if (project == nullptr) return;
  reru::CMangaNombreInfo& info = project->nombreInfo;
  info.nombreFont = ComboBoxFont->Text();
  // Brings the arrows up to the typed text first, since the adjustments are read from their
  // positions just below.
  FollowEdit(*UpDownInside, *EditInsideMm);
  FollowEdit(*UpDownUpper, *EditUpperMm);
  info.nombreAdjustX = UpDownInside->Position();
  info.nombreAdjustY = UpDownUpper->Position();
  // With no row selected the index is negative, which is not a position; the old one stays.
  if (ComboBoxAlign->ItemIndex() >= 0) info.nombrePos = ComboBoxAlign->ItemIndex();
  info.nombreEdgeEnabled = CheckBoxEdge->Checked();
  double size = 0;
  // The outline width is read only once the size has been accepted, so a size that cannot be read
  // leaves both as they were. The values above have been stored by then.
  if (ParseNombreSize(ComboBoxPt->Text(), size)) {
    info.nombreSize = size;
    int edge = 0;
    if (parseEdge(ComboBoxEdge->Text(), edge)) info.nombreEdgePixel = edge;
  }
  if (FormProject != nullptr) {
    // Either the project window or a current page window may be absent; the settings are stored
    // all the same.
    if (TForm* window = FormProject->FindCurrentPageWindow()) FormProject->RefreshNombre(*window);
  }
}

// For the control handlers, which need the new picture on the screen at once. The paint handler
// calls RenderPreview alone.
void TFormProjectExport::DrawPreview() {
  RenderPreview();
  PaintBox->Present();
}

void TFormProjectExport::RenderPreview() {
  const reru::CFontList& fonts = TFormProject::Fonts();
  const std::wstring face = fonts.GetName(ComboBoxFont->ItemIndex());
  int edge = 0;
  // An unreadable width is shown as no outline, although the project still holds the last readable
  // one.
  if (!ParseEdgePixel(ComboBoxEdge->Text(), edge)) edge = 0;
  reru::CTextBalloon text;
  text.SetFont(face, fonts.GetCharSet(face));
  text.SetUnit(reru::CTextBalloon::kUnitPoint);
  // The sample has a fixed size, whatever the size box says: 6 points at 600 dpi are 6 / 72 * 600
  // = 50 pixels. That is why the size handlers store without redrawing.
  text.SetCharSize(kPreviewPoints);
  text.AddLine(L"0123456789");
  if (CheckBoxEdge->Checked()) {
    text.SetEdgePixel(edge);
    // The outline is white, so it shows only because the background filled below is grey.
    text.SetEdgeColor(0xFFFFFFFFu);
  }
  text.SetAntiAlias(false);
  reru::CImage32 rendered;
  text.Render(rendered, kPreviewDpi);
  // At 6 points the digits of a wide face run past the preview's edge: such a face is shown a
  // little smaller, all ten digits whole. Glyph advances round per size, hence a few tries.
  for (int tries = 0; tries < 4 && (rendered.Width() > kPreviewWidth || rendered.Height() > kPreviewHeight); ++tries) {
    const double scale = std::min(double(kPreviewWidth) / rendered.Width(), double(kPreviewHeight) / rendered.Height());
    // The extra 0.98 leaves some room for rounding. If the sample must shrink to 0.8, 6 points
    // become 6 * 0.8 * 0.98 = 4.704. The outline width is not scaled along, which is another
    // reason one step may not be enough; after four tries the last result is used as it is.
    text.SetCharSize(text.GetCharSize() * scale * 0.98);
    text.Render(rendered, kPreviewDpi);
  }
  // Covers the previous sample, which may have been wider than the new one.
  preview.Fill(kPreviewGrey);
  reru::TDrawMode mode;
  mode.mode = kDrawModeNormal;
  mode.opacity = 255;
  preview.BltEx(mode, 0, 0, rendered);
}

void TFormProjectExport::FormActivate(TObject*) { FillFontList(); }

void TFormProjectExport::ComboBoxFontSelect(TObject*) {
  DrawPreview();
  ApplyToProject();
}

void TFormProjectExport::ComboBoxEdgeSelect(TObject*) {
  DrawPreview();
  ApplyToProject();
}

void TFormProjectExport::ComboBoxEdgeKeyUp(TObject*, std::uint16_t&, TShiftState) {
  DrawPreview();
  ApplyToProject();
}

// Redraws and updates the enabled state but does not store; CheckBoxEdgeMouseUp does that, as does
// any later call of Store.
void TFormProjectExport::CheckBoxEdgeClick(TObject*) {
  DrawPreview();
  UpdateEnabled();
}

void TFormProjectExport::CheckBoxEdgeMouseUp(TObject*, TMouseButton, TShiftState, int, int) { ApplyToProject(); }

void TFormProjectExport::ComboBoxAlignSelect(TObject*) {
  UpdateEnabled();
  ApplyToProject();
}

// From here on the handlers only store: size, adjustments and position have no part in the sample.
void TFormProjectExport::ComboBoxPtSelect(TObject*) { ApplyToProject(); }
void TFormProjectExport::ComboBoxPtKeyUp(TObject*, std::uint16_t&, TShiftState) { ApplyToProject(); }
void TFormProjectExport::EditInsideMmKeyUp(TObject*, std::uint16_t&, TShiftState) { ApplyToProject(); }
void TFormProjectExport::EditUpperMmKeyUp(TObject*, std::uint16_t&, TShiftState) { ApplyToProject(); }
void TFormProjectExport::UpDownInsideMouseUp(TObject*, TMouseButton, TShiftState, int, int) { ApplyToProject(); }
void TFormProjectExport::UpDownUpperMouseUp(TObject*, TMouseButton, TShiftState, int, int) { ApplyToProject(); }
