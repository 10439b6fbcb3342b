/*
 * A dialog that asks into how many rows and columns a frame is divided and how wide the gaps
 * between them are, with a small preview of the counts. The constructor builds the controls,
 * connects their events and ends with FormCreate, which draws the first preview. Each change of a
 * count goes through CountChanged, which redraws the preview and enables or disables OK. The gaps
 * start from the margins kept in the manga system and do not affect the preview. The answers are
 * not stored: Rows, Columns, GapX, GapY and GapUnit read them from the controls when called.
 */
#include "project/KomaDivWin.h"

#include "foundation/MessageTable.h"
#include "imaging/ControlDrawing.h"
#include "imaging/MangaSystem.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/SelectExtendWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/helpers/NumberBoxes.h"

// The form constructed last; null once that one is destroyed.
TFormKomaDiv* FormKomaDiv = nullptr;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0xFF000000u;

// Text that does not parse as a number counts as a gap of 0.
int GapOf(const TEdit& edit) {
  int value = 0;
  return ParseDialogInt(edit.Text(), value) ? value : 0;
}

}  // namespace

TFormKomaDiv::TFormKomaDiv(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormKomaDiv = this;
  SetBorderIcons(TBorderIcons());
  const bool ja = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormKomaDiv", ja ? L"コマ分割" : L"Divide Frame", 258, 232);
  GroupBoxDiv = AddGroupBox(this, L"GroupBoxDiv", 8, 8, 150, 76, ja ? L"分割数" : L"Divide Num");
  LabelRow = AddLabel(GroupBoxDiv, L"LabelRow", 12, 24, ja ? L"横" : L"Row");
  EditRow = AddEdit(GroupBoxDiv, L"EditRow", 64, 20, 49, L"2");
  // Starting at 2 rows and 1 column gives a product of 2, enough for UpdateOk to enable OK.
  UpDownRow = AddUpDown(GroupBoxDiv, L"UpDownRow", EditRow, 1, kMaxCount, 2);
  LabelColumn = AddLabel(GroupBoxDiv, L"LabelColumn", 12, 48, ja ? L"縦" : L"Column");
  EditColumn = AddEdit(GroupBoxDiv, L"EditColumn", 64, 44, 49, L"1");
  UpDownColumn = AddUpDown(GroupBoxDiv, L"UpDownColumn", EditColumn, 1, kMaxCount, 1);
  GroupBoxInterval = AddGroupBox(this, L"GroupBoxInterval", 8, 92, 150, 100, ja ? L"間隔" : L"Interval");
  LabelLeftRight = AddLabel(GroupBoxInterval, L"LabelLeftRight", 12, 24, ja ? L"左右" : L"Left/Right");
  EditFrameMarginX = AddEdit(GroupBoxInterval, L"EditFrameMarginX", 72, 20, 41, std::to_wstring(kDesignGap));
  UpDownFrameMarginX = AddUpDown(GroupBoxInterval, L"UpDownFrameMarginX", EditFrameMarginX, 0, kMaxGap, kDesignGap);
  LabelUpDown = AddLabel(GroupBoxInterval, L"LabelUpDown", 12, 48, ja ? L"上下" : L"Up/Down");
  EditFrameMarginY = AddEdit(GroupBoxInterval, L"EditFrameMarginY", 72, 44, 41, std::to_wstring(kDesignGap));
  UpDownFrameMarginY = AddUpDown(GroupBoxInterval, L"UpDownFrameMarginY", EditFrameMarginY, 0, kMaxGap, kDesignGap);
  LabelUnit = AddLabel(GroupBoxInterval, L"LabelUnit", 12, 72, ja ? L"単位" : L"Unit");
  // The order matters: the item's index is the unit's number, 0 for mm and 1 for pixel, in
  // LoadMargins and GapUnit.
  ComboBoxFrameMarginUnit = AddCombo(GroupBoxInterval, L"ComboBoxFrameMarginUnit", 72, 68, 65, {L"mm", L"pixel"});
  ButtonInit = AddButton(this, L"ButtonInit", 167, 104, 75, 25, ja ? L"初期化" : L"Initialize");
  PaintBox = AddPaintBox(this, L"PaintBox", 167, 13, 75, 80, &preview_);
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 88, 170, 200, 75, 25);
  if (!ja) BitBtnCancel->SetCaption(L"Cancel");
  RefuseNonNumbersAtOk(*BitBtnOk, {{EditRow, LabelRow, TNumberKind::kClampedWhole},
                                   {EditColumn, LabelColumn, TNumberKind::kClampedWhole},
                                   {EditFrameMarginX, LabelLeftRight, TNumberKind::kWhole},
                                   {EditFrameMarginY, LabelUpDown, TNumberKind::kWhole}});

  // A count can change by position, mouse or keyboard, and one action may report more than once.
  // CountChanged works everything out again from the controls, so repeated calls do no harm.
  for (TUpDown* upDown : {UpDownRow, UpDownColumn}) {
    upDown->OnChangePosition = [this](TObject* s) { CountChanged(s); };
    upDown->OnMouseUp = [this](TObject* s, TMouseButton, TShiftState, int, int) { CountChanged(s); };
  }
  for (TEdit* edit : {EditRow, EditColumn}) {
    edit->OnKeyUp = [this](TObject* s, std::uint16_t&, TShiftState) { CountChanged(s); };
  }
  for (TEdit* edit : {EditFrameMarginX, EditFrameMarginY}) edit->SetImeMode(imDisable);
  ButtonInit->OnClick = [this](TObject* s) { ButtonInitClick(s); };
  PaintBox->OnPaint = [this](TObject* s) { FormPaint(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  // Last, because it uses the combo box and the paint box made above.
  FormCreate(this);
}

TFormKomaDiv::~TFormKomaDiv() {
  // The paint box was given a pointer to preview_, so it is detached before preview_ goes.
  PaintBox->SetPicture(nullptr);
  if (FormKomaDiv == this) FormKomaDiv = nullptr;
}

void TFormKomaDiv::FormCreate(TObject*) {
  firstActivation_ = true;
  ComboBoxFrameMarginUnit->SetItemIndex(0);
  // The picture needs its size first: ComposePreview draws nothing into an empty one.
  preview_.Resize(PaintBox->Width(), PaintBox->Height());
  ComposePreview();
}

void TFormKomaDiv::FormActivate(TObject*) {
  // Loaded at the first activation only, so that gaps the user has typed survive when the dialog
  // loses and regains the focus.
  if (firstActivation_) {
    LoadMargins();
    firstActivation_ = false;
  }
  EditRow->SetFocus();
  EditRow->SelectAll();
  UpdateOk();
}

void TFormKomaDiv::FormPaint(TObject*) { ComposePreview(); }

void TFormKomaDiv::CountChanged(TObject*) {
  DrawPreview();
  UpdateOk();
}

void TFormKomaDiv::ButtonInitClick(TObject*) { LoadMargins(); }

// One row and one column would leave the frame undivided, so 1 x 1 disables OK while 2 x 1 or 1 x
// 2 enables it.
void TFormKomaDiv::UpdateOk() { BitBtnOk->SetEnabled(Rows() * Columns() > 1); }

void TFormKomaDiv::LoadMargins() {
  const reru::CMangaSystem& system = ToolWindowHost().System();
  // The up-downs hold the values within their range and their edits show them.
  UpDownFrameMarginX->SetPosition(system.GetFrameMarginX());
  UpDownFrameMarginY->SetPosition(system.GetFrameMarginY());
  const int unit = system.GetFrameMarginUnit();
  // A stored unit other than 1 is shown as mm.
  ComboBoxFrameMarginUnit->SetItemIndex(unit == 1 ? 1 : 0);
}

void TFormKomaDiv::DrawPreview() {
  ComposePreview();
  PaintBox->Present();
}

void TFormKomaDiv::ComposePreview() {
  const int rows = Rows();
  const int columns = Columns();
  const int w = preview_.Width();
  const int h = preview_.Height();
  // Returning before the fill keeps the previous picture when there is nothing sensible to draw.
  if (rows <= 0 || columns <= 0 || w <= 0 || h <= 0) return;
  preview_.Fill(kWhite);
  reru::DrawRect(preview_, 0, 0, w, h, kBlack, 255);
  // Starts at 1 and stops before the count, as the outer border is already drawn: 3 columns give 2
  // lines. Each place is worked out from the full width, so rounding does not add up; at a width
  // of 75 they fall at 25 and 50.
  for (int i = 1; i < columns; ++i) {
    const double x = double(i) * w / columns;
    reru::DrawLine(preview_, x, 0.0, x, double(h), kBlack, 255);
  }
  for (int i = 1; i < rows; ++i) {
    const double y = double(i) * h / rows;
    reru::DrawLine(preview_, 0.0, y, double(w), y, kBlack, 255);
  }
}

int TFormKomaDiv::Rows() const { return UpDownPosition(*UpDownRow, *EditRow); }
int TFormKomaDiv::Columns() const { return UpDownPosition(*UpDownColumn, *EditColumn); }
int TFormKomaDiv::GapX() const { return GapOf(*EditFrameMarginX); }
int TFormKomaDiv::GapY() const { return GapOf(*EditFrameMarginY); }
// No selection counts as mm too.
int TFormKomaDiv::GapUnit() const { return ComboBoxFrameMarginUnit->ItemIndex() == 1 ? 1 : 0; }
