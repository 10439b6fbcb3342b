#pragma once
// TFormLayerProperty: one layer's name, opacity, blend mode, colour, halftone, draft flag,
// anti-aliasing and edge effect. Most controls write into the layer at once so that the canvas
// shows the result while the dialog is open; OK keeps the changes as one undo step, Cancel puts
// back the property record taken when the dialog opened. Every live edit, the undo record and
// Cancel act on the layer the dialog was opened for, whichever layer is current.

#include <array>
#include <cstdint>
#include <string>

#include "document/MangaLayerProp.h"
#include "imaging/ColorPalette.h"
#include "imaging/TrackBars.h"
#include "image/Image32.h"
#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"

namespace reru {
class CMangaLayer;
}

class TFormLayerProperty : public TForm {
 public:
  explicit TFormLayerProperty(TComponent* Owner);
  ~TFormLayerProperty() override;

  static constexpr int kNamePresets = 14;

  TLabel* LabelName = nullptr;
  TEdit* EditName = nullptr;
  TSpeedButton* SpeedButton = nullptr;
  TLabel* LabelTrans = nullptr;
  TPaintBox* PaintBoxAlpha = nullptr;
  TLabel* LabelAlpha = nullptr;
  TLabel* LabelOp = nullptr;
  TComboBox* ComboBoxMode = nullptr;
  TLabel* LabelColor = nullptr;
  TPaintBox* PaintBox = nullptr;
  TPaintBox* PaintBoxGrad = nullptr;
  TLabel* LabelR = nullptr;
  TLabel* LabelG = nullptr;
  TLabel* LabelB = nullptr;
  TLabel* LabelDensity = nullptr;
  TPaintBox* PaintBoxPreview = nullptr;
  TLabel* LabelHalftone = nullptr;
  TCheckBox* CheckBoxHalftone = nullptr;
  TComboBox* ComboBoxHalftoneLine = nullptr;
  TLabel* LabelLine = nullptr;
  TComboBox* ComboBoxHalftoneType = nullptr;
  TLabel* LabelEffect = nullptr;
  TComboBox* ComboBoxEffect = nullptr;
  TPaintBox* PaintBoxEffect = nullptr;
  TLabel* LabelEffectValue = nullptr;
  TPaintBox* PaintBoxEffect2 = nullptr;
  TLabel* LabelEffectValue2 = nullptr;
  TCheckBox* CheckBoxDraft = nullptr;
  TLabel* LabelAA = nullptr;
  TComboBox* ComboBoxAA = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;
  TStatusBar* StatusBar = nullptr;
  TPopupMenu* PopupMenu = nullptr;
  std::array<TMenuItem*, kNamePresets> layerItems{};

  // The layer under edit (-1 outside the command: the current layer) and its record as it was
  // when the dialog opened.
  int layerIndex = -1;
  reru::TMangaLayerProp backupProp;
  int previewX = 0;
  int previewY = 0;
  reru::CImage32 layerPreview;
  reru::CImageViewWin32 swatch{32, 32};
  reru::CImageViewWin32 previewBox{199, 216};
  reru::CColorPalette picker;
  reru::CMultiTrackBar opacityBar;
  reru::CMultiTrackBar strengthBar;
  reru::CStepTrackBar widthBar;

  // The property command for the layer at the index of the active document: the dialog shown
  // modally, OK recorded as "Layer Property", Cancel restoring the layer. A text layer goes to
  // the text editor instead.
  void EditLayer(int index);
  void LoadFromLayer(const reru::CMangaLayer& layer);
  // Opacity, mode, anti-aliasing, draft, effect and its width and strength from the controls.
  void StoreToProp(reru::TMangaLayerProp& prop, bool isFolder) const;
  void Repaint();
  void ApplyPickedColor();
  // The layer under edit; the current layer while the dialog is used without its command.
  reru::CMangaLayer* Layer() const;

  void FormActivate(TObject* Sender);
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ComboBoxModeSelect(TObject* Sender);
  void ComboBoxAASelect(TObject* Sender);
  void ComboBoxEffectSelect(TObject* Sender);
  void CheckBoxHalftoneClick(TObject* Sender);
  void PaintBoxClick(TObject* Sender);
  void PaintBoxPreviewMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxPreviewMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void SpeedButtonClick(TObject* Sender);
  void LayerItemClick(int index);

 private:
  // The press began on the colour picker: only then does its colour become the layer's.
  bool pickerPressed_ = false;
  bool previewPressed_ = false;
  void CenterViewOnPreview(int x, int y);
  void PresentSliders();
};

extern TFormLayerProperty* FormLayerProperty;
