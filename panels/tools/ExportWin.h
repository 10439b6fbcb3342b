#pragma once
// TFormExport: JPEG quality and whether PNG and TGA output keep transparency, asked before a
// picture is exported.

#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/Form.h"
#include "forms/StdCtrls.h"

class TFormExport : public TForm {
 public:
  explicit TFormExport(TComponent* Owner);
  ~TFormExport() override;

  TCheckBox* CheckBoxAlpha = nullptr;
  TLabel* LabelJpeg = nullptr;
  TTrackBar* TrackBarJpeg = nullptr;
  TLabel* LabelJpegValue = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;
  TStatusBar* StatusBar = nullptr;

  // The size the status line names; below 0 it names the active document's size.
  int outputWidth = -1;
  int outputHeight = -1;

  // width + " * " + height + " (32bpp)".
  void ShowStatus();

  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  void TrackBarJpegChange(TObject* Sender);
};

extern TFormExport* FormExport;
