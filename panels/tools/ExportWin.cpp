/*
 * Puts up the export dialog, whose controls hold the JPEG quality and the transparency choice for
 * other code to read. The constructor creates the controls and then wires the events: showing the
 * form fills the status line through ShowStatus, and moving the track bar rewrites the percentage
 * beside it. The form built last is reachable through the global FormExport until it is destroyed.
 */
#include "panels/tools/ExportWin.h"

#include <string>

#include "document/MangaEngine.h"
#include "foundation/MessageTable.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"

TFormExport* FormExport = nullptr;

namespace {

// Below this quality the label warns in red.
constexpr int kGoodJpegQuality = 80;

}  // namespace

TFormExport::TFormExport(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormExport = this;
  const bool japanese = reru::GetLanguage() == 0;
  SetUpDialog(this, L"FormExport", japanese ? L"書き出し設定" : L"Export Settings", 216, 125);

  CheckBoxAlpha = AddCheckBox(this, L"CheckBoxAlpha", 8, 8, 200,
                              japanese ? L"透明度を保存 (PNG/TGA)" : L"Save Transparency (PNG/TGA)", false);
  LabelJpeg = AddLabel(this, L"LabelJpeg", 8, 36, japanese ? L"JPEG 品質" : L"JPEG Quality");
  TrackBarJpeg = new TTrackBar(this);
  TrackBarJpeg->Name = L"TrackBarJpeg";
  TrackBarJpeg->SetParent(this);
  TrackBarJpeg->SetBounds(8, 52, 160, 25);
  TrackBarJpeg->SetRange(5, 95);
  // Set before OnChange is wired, so our handler does not run for it; the label below is given its
  // matching 80% by hand.
  TrackBarJpeg->SetPosition(80);
  LabelJpegValue = AddLabel(this, L"LabelJpegValue", 172, 56, L"80%");
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 8, 110, 80, 98, 25);
  StatusBar = AddSimpleStatusBar(this, L"StatusBar");

  TrackBarJpeg->OnChange = [this](TObject* s) { TrackBarJpegChange(s); };
  TrackBarJpeg->SetTickStyle(tsAuto);
  TrackBarJpeg->SetFrequency(10);
  OnShow = [this](TObject* s) { FormShow(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormExport::~TFormExport() {
  // A form built later may have taken over the global, and its pointer must survive the end of
  // this one.
  if (FormExport == this) FormExport = nullptr;
}

void TFormExport::ShowStatus() {
  int width = outputWidth;
  int height = outputHeight;
  // One negative value is enough to drop both: 640 by -1 shows the document's width and height,
  // not 640.
  if (width < 0 || height < 0) {
    const reru::CMangaEngine* document = ToolWindowHost().Document();
    if (document == nullptr) {
      StatusBar->SetSimpleText(L"");
      return;
    }
    width = document->GetWidth();
    height = document->GetHeight();
  }
  StatusBar->SetSimpleText(std::to_wstring(width) + L" * " + std::to_wstring(height) + L" (32bpp)");
}

void TFormExport::FormShow(TObject*) { ShowStatus(); }

void TFormExport::FormActivate(TObject*) {
  if (BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}

void TFormExport::TrackBarJpegChange(TObject*) {
  const int quality = TrackBarJpeg->Position();
  LabelJpegValue->SetCaption(std::to_wstring(quality) + L"%");
  // The limit itself still counts as good: 80 keeps the normal colour, 79 turns red.
  LabelJpegValue->SetFontColor(quality < kGoodJpegQuality ? clRed : clWindowText);
}
