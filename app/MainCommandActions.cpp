// The Edit, Select and View actions that run the frame's document and image commands:
// each runs its command and then the refresh after a command.

#include "app/MainCommandSupport.h"
#include "document/MangaEngine.h"

void TMainForm::ActionEditResampleExecute(TObject*) {
  ChangeImageSize();
  UpdateAfterCommand();
}

void TMainForm::ActionEditResizeExecute(TObject*) {
  ChangeCanvasSize();
  UpdateAfterCommand();
}

void TMainForm::ActionEditCropExecute(TObject*) {
  Trim();
  UpdateAfterCommand();
}

void TMainForm::ActionEditLayerMergeExecute(TObject*) {
  CombineLayers();
  UpdateAfterCommand();
}

void TMainForm::ActionEditFillPatExecute(TObject*) {
  FillCommand(1);
  UpdateAfterCommand();
}

void TMainForm::ActionSelectExpandExecute(TObject*) {
  SelectExpand();
  UpdateAfterCommand();
}

void TMainForm::ActionSelectContractExecute(TObject*) {
  SelectContract();
  UpdateAfterCommand();
}

void TMainForm::ActionSelectGaussExecute(TObject*) {
  SelectGauss();
  UpdateAfterCommand();
}

void TMainForm::ActionSelectRectExecute(TObject*) {
  SelectToRect();
  UpdateAfterCommand();
}

void TMainForm::ActionSelectBorderExecute(TObject*) { SelectBorder(); }

void TMainForm::ActionSelectConvertExecute(TObject*) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  SelectPixels(child->Document()->GetLayers().ActiveIndex(), false);
  UpdateAfterCommand();
}

void TMainForm::ActionSelectConvertAddExecute(TObject*) {
  TMDIChild* child = DocumentWindow(*this);
  if (child == nullptr) return;
  SelectPixels(child->Document()->GetLayers().ActiveIndex(), true);
  UpdateAfterCommand();
}

void TMainForm::ActionSelectForeExecute(TObject*) {
  if (DocumentWindow(*this) == nullptr) return;
  SelectRange();
  UpdateAfterCommand();
}

void TMainForm::ActionViewGridSettingsExecute(TObject*) {
  GridSettings();
  UpdateAfterCommand();
}
