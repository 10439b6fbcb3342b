// The Color menu's commands and the brush commands of the main window's action list: they act on
// the shared tool state through the colour, palette and brush windows.

#include "app/ShellHooks.h"
#include "app/main.h"
#include "input/state/MangaControl.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/ColorWin.h"
#include "panels/tools/PaletteWin.h"

namespace {
// UpdateForms' bit that brings the colour window and the palette in line with the tool state.
constexpr std::uint32_t kColorFromTools = 0x1000;
}  // namespace

void TMainForm::ColorCommand(int kind) {
  IBrushWindowHost& host = BrushWindowHost();
  if (host.StrokeInProgress()) return;
  reru::CMangaControl& control = host.Control();
  switch (kind) {
    case 0:
      control.ResetColors();
      if (FormColor != nullptr) FormColor->Picker().ResetMarkers();
      break;
    case 1:
      control.SwapColors();
      // The picker keeps a marker for each colour.
      if (FormColor != nullptr) FormColor->Picker().ToggleSlot();
      break;
    case 2: control.transparentColor = 0; break;
    case 3: control.transparentColor = 1; break;
    case 4: control.transparentColor = control.transparentColor != 0 ? 0 : 1; break;
    default: return;
  }
  if (FormColor != nullptr) FormColor->Redraw();
  UpdateForms(kColorFromTools);
}

void TMainForm::ActionColorInitExecute(TObject*) { ColorCommand(0); }
void TMainForm::ActionColorSwapExecute(TObject*) { ColorCommand(1); }
void TMainForm::ActionColorForeBgExecute(TObject*) { ColorCommand(2); }
void TMainForm::ActionColorTransExecute(TObject*) { ColorCommand(3); }
void TMainForm::ActionColorToggleExecute(TObject*) { ColorCommand(4); }

void TMainForm::ActionColorBarExecute(TObject*) {
  if (FormColor != nullptr) {
    FormColor->pickerType = 0;
    FormColor->ApplyPickerType();
  }
  ColorCommand(0);
}

void TMainForm::ActionColorWheelExecute(TObject*) {
  if (FormColor != nullptr) {
    FormColor->pickerType = 1;
    FormColor->ApplyPickerType();
  }
  ColorCommand(0);
}

void TMainForm::ActionColorLockPaletteExecute(TObject*) {
  if (FormPalette != nullptr) FormPalette->ToggleLock();
}

void TMainForm::ActionBrushPrevExecute(TObject*) {
  if (FormBrush != nullptr) FormBrush->SelectPrevBrush();
}

void TMainForm::ActionBrushNextExecute(TObject*) {
  if (FormBrush != nullptr) FormBrush->SelectNextBrush();
}

void TMainForm::ActionBrushLargeExecute(TObject*) {
  if (FormBrush != nullptr) FormBrush->BrushLarge();
}

void TMainForm::ActionBrushSmallExecute(TObject*) {
  if (FormBrush != nullptr) FormBrush->BrushSmall();
}
