/*
 * Asks for the position, width and corner rounding of a line along the selection, and shows the
 * width in millimetres beside the pixels. The edit and the up-down share one number: a key release
 * synchronises them, then UpdateMm reads the width through Pixels and converts it with the active
 * document's resolution.
 */
#include "panels/tools/SelectBorderWin.h"

#include "document/MangaEngine.h"
#include "foundation/MessageTable.h"
#include "i18n/messages/MessageTables.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/PixelAmountEvents.h"
#include "panels/tools/SelectExtendWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/helpers/NumberBoxes.h"

TFormSelectBorder* FormSelectBorder = nullptr;

TFormSelectBorder::TFormSelectBorder(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormSelectBorder = this;
  SetBorderIcons(TBorderIcons());
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormSelectBorder", japanese ? L"選択範囲の境界線を描画" : L"Draw Selection Outline", 196, 142);

  LabelPosition = AddLabel(this, L"LabelPosition", 12, 15, japanese ? L"位置" : L"Position");
  ComboBox = AddCombo(this, L"ComboBox", 64, 12, 121, {});
  for (int i = 0; i < 3; ++i) ComboBox->AddItem(SelectBorderMessageText(i));
  // Preselects the third and last of the entries added above.
  ComboBox->SetItemIndex(2);
  LabelWidth = AddLabel(this, L"LabelWidth", 12, 43, japanese ? L"幅" : L"Width");
  Edit = AddEdit(this, L"Edit", 64, 40, 49, L"2");
  // The start value of 2 matches the edit's text, so both agree before any input.
  UpDownPixel = AddUpDown(this, L"UpDownPixel", Edit, 1, 100, 2);
  LabelUnit = AddLabel(this, L"LabelUnit", 134, 43, L"pixel");
  LabelMm = AddLabel(this, L"LabelMm", 64, 66, L"( xx mm )");
  CheckBoxRound = AddCheckBox(this, L"CheckBoxRound", 12, 86, 176, japanese ? L"角を丸める" : L"Round Corner", true);
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 12, 100, 110, 81, 25);
  RefuseNonNumbersAtOk(*BitBtnOk, {{Edit, LabelWidth, TNumberKind::kClampedWhole}});

  Edit->SetImeMode(imDisable);
  // Comes after the controls are created, since the form is handed over whole for its events to be
  // connected.
  RoutePixelAmountEvents(this);
}

TFormSelectBorder::~TFormSelectBorder() {
  if (FormSelectBorder == this) FormSelectBorder = nullptr;
}

int TFormSelectBorder::Pixels() const { return UpDownPosition(*UpDownPixel, *Edit); }

void TFormSelectBorder::UpdateMm() {
  const reru::CMangaEngine* document = ToolWindowHost().Document();
  // Without a document or a positive resolution there is nothing to convert with, and the label
  // keeps its last text.
  if (document == nullptr || document->GetDpi() <= 0) return;
  LabelMm->SetCaption(MillimetreLabel(Pixels(), document->GetDpi()));
}

void TFormSelectBorder::FormActivate(TObject*) {
  Edit->SetFocus();
  Edit->SelectAll();
}

void TFormSelectBorder::EditKeyUp(TObject*, std::uint16_t&, TShiftState) {
  // Has to come before UpdateMm, which takes the width from Pixels and would otherwise work with
  // an up-down not yet matched to the typed text.
  SyncUpDown(*UpDownPixel, *Edit);
  UpdateMm();
}

void TFormSelectBorder::UpDownPixelMouseDown(TObject*, TMouseButton, TShiftState, int, int) { UpdateMm(); }
