/*
 * Edits a layer's halftone live. Ask() loads the controls from the caller's choice, runs the
 * dialog modally and hands the controls back on OK. In between, a change in a control goes through
 * ApplyToLayer(), which writes the settings to the layer and redraws the page, and then
 * DrawPreview(), which draws the strip from that same layer. The order matters, because the strip
 * reads the layer and not the controls. Both find their layer through Layer(), which depends on
 * layerIndex.
 */
#include "panels/tools/LayerHalftoneWin.h"

#include <algorithm>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "foundation/MessageTable.h"
#include "foundation/WaitCursor.h"
#include "i18n/messages/MessageTables.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/HalftoneSample.h"
#include "panels/tools/ToolWindowHost.h"
#include "forms/helpers/NumberBoxes.h"

TFormLayerHalftone* FormLayerHalftone = nullptr;

TFormLayerHalftone::TFormLayerHalftone(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormLayerHalftone = this;
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormLayerHalftone", japanese ? L"網点設定" : L"Halftone Settings", 230, 194);
  // The paint box shows the member image preview, which DrawPreview() redraws in place, so the
  // image must stay alive for as long as the box refers to it.
  PaintBox = AddPaintBox(this, L"PaintBox", 4, 4, 220, 69, &preview);
  LabelHalftone = AddLabel(this, L"LabelHalftone", 12, 84, japanese ? L"網点化" : L"Halftoning");
  CheckBoxHalftone = AddCheckBox(this, L"CheckBoxHalftone", 112, 80, 100, japanese ? L"適用" : L"Apply", false);
  ComboBoxHalftoneLine = AddCombo(this, L"ComboBoxHalftoneLine", 112, 104, 57,
                                  {L"80", L"70", L"60", L"50", L"40", L"30", L"20", L"10"}, true);
  LabelLine = AddLabel(this, L"LabelLine", 172, 108, japanese ? L"線" : L"Lines");
  ComboBoxHalftoneType = AddCombo(this, L"ComboBoxHalftoneType", 112, 131, 105, {});
  for (int i = 0; i < 3; ++i) ComboBoxHalftoneType->AddItem(LayerHalftoneMessageText(i));
  ComboBoxHalftoneType->SetItemIndex(0);
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 20, 116, 164, 93, 25);
  RefuseNonNumbersAtOk(*BitBtnOk, {{ComboBoxHalftoneLine, LabelLine, TNumberKind::kWhole}});

  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnPaint = [this](TObject*) { DrawPreview(); };
  CheckBoxHalftone->OnClick = [this](TObject* s) { CheckBoxHalftoneClick(s); };
  ComboBoxHalftoneLine->OnSelect = [this](TObject* s) { ComboBoxHalftoneLineSelect(s); };
  ComboBoxHalftoneLine->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) {
    ComboBoxHalftoneLineKeyUp(s, k, sh);
  };
  ComboBoxHalftoneType->OnSelect = [this](TObject* s) { ComboBoxHalftoneTypeSelect(s); };
}

TFormLayerHalftone::~TFormLayerHalftone() {
  // The member preview is destroyed before the TForm base, so the paint box has to let go of it
  // first.
  PaintBox->SetPicture(nullptr);
  if (FormLayerHalftone == this) FormLayerHalftone = nullptr;
}

bool TFormLayerHalftone::Ask(THalftoneChoice& choice) {
  // Set before anything is drawn, since Layer() would otherwise pick the current layer in place of
  // the one the choice names.
  layerIndex = choice.layer;
  CheckBoxHalftone->SetChecked(choice.halftone);
  ComboBoxHalftoneLine->SetText(choice.lines);
  // An item outside the three patterns is pulled to the nearest one, so a stored -1 selects the
  // first.
  ComboBoxHalftoneType->SetItemIndex(std::clamp(choice.typeItem, 0, 2));
  ComboBoxHalftoneLine->SetEnabled(choice.halftone);
  ComboBoxHalftoneType->SetEnabled(choice.halftone);
  // This first strip shows the settings the layer has now; the controls just loaded reach the
  // layer when the user changes something.
  DrawPreview();
  const bool ok = ShowModal() == mrOk;
  // On any other result the choice keeps its old values, although the layer may already carry
  // settings tried out in the dialog. Restoring those is the caller's part.
  if (ok) {
    choice.halftone = CheckBoxHalftone->Checked();
    choice.lines = ComboBoxHalftoneLine->Text();
    choice.typeItem = ComboBoxHalftoneType->ItemIndex();
  }
  // Back to the current layer, so that a later repaint does not use an index that belonged to this
  // run.
  layerIndex = -1;
  return ok;
}

int TFormLayerHalftone::ChosenType() const {
  if (!CheckBoxHalftone->Checked()) return 0;
  // Type 0 means off, so the patterns count from 1: item 0 gives type 1 and item 2 gives type 3.
  // With no item selected, -1 becomes the first pattern.
  return std::clamp(ComboBoxHalftoneType->ItemIndex(), 0, 2) + 1;
}

reru::CMangaLayer* TFormLayerHalftone::Layer() const {
  reru::CMangaEngine* document = ToolWindowHost().Document();
  if (document == nullptr) return nullptr;
  return layerIndex >= 0 ? document->GetLayer(layerIndex) : document->GetCurrentLayer();
}

void TFormLayerHalftone::ApplyToLayer() {
  reru::CMangaLayer* layer = Layer();
  if (layer == nullptr) return;
  int lines = 0;
  // While the line box is empty or half typed the layer keeps its last settings, and the strip
  // drawn next shows those.
  if (!ParseDialogInt(ComboBoxHalftoneLine->Text(), lines)) return;
  reru::CWaitCursorScope wait;
  layer->SetHalftone(ChosenType(), lines, false);
  // The page draws a screened layer from its 1-bit plane: without the screen rendered into it
  // the page would show the dots of before, or none, instead of the ones under edit.
  layer->UpdateHalftone();
  ToolWindowHost().ClearAndRedraw();
}

void TFormLayerHalftone::DrawPreview() {
  const reru::CMangaLayer* layer = Layer();
  if (layer == nullptr) return;
  DrawHalftoneSample(preview, *layer);
  PaintBox->Present();
}

void TFormLayerHalftone::FormActivate(TObject*) {
  if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}

void TFormLayerHalftone::CheckBoxHalftoneClick(TObject*) {
  // Priming the controls before the dialog shows applies nothing.
  if (!Visible()) return;
  // The layer must have the new settings before the strip is drawn from it. Switching off takes
  // the same path, with ChosenType() giving 0.
  ApplyToLayer();
  DrawPreview();
  ComboBoxHalftoneLine->SetEnabled(CheckBoxHalftone->Checked());
  ComboBoxHalftoneType->SetEnabled(CheckBoxHalftone->Checked());
}

void TFormLayerHalftone::ComboBoxHalftoneLineSelect(TObject*) {
  if (!Visible()) return;
  ApplyToLayer();
  DrawPreview();
}

void TFormLayerHalftone::ComboBoxHalftoneLineKeyUp(TObject*, std::uint16_t&, TShiftState) {
  // Typed line counts never pass through OnSelect, so they are applied here on each key release.
  if (!Visible()) return;
  ApplyToLayer();
  DrawPreview();
}

void TFormLayerHalftone::ComboBoxHalftoneTypeSelect(TObject*) {
  ApplyToLayer();
  DrawPreview();
}
