#pragma once
// TFormGradEdit: the list of gradients and the editor of their stops. It serves two callers: the
// gradient tool's options open it in edit mode (no buttons, no canvas preview) to choose and edit
// the gradient the tool draws with, and the gradient map filter opens it in filter mode, where
// OK and Cancel show and every change previews the map on the canvas. The gradients live in
// memory only: the fifteen built-in ones at every start, edited in place until the program ends.

#include <cstdint>
#include <vector>

#include "filters/FilterDialog.h"
#include "filters/engine/GradMapMaker.h"
#include "imaging/TrackBars.h"
#include "image/ImageViewWin32.h"
#include "panels/brush/GradientViews.h"
#include "forms/ListCtrls.h"

namespace reru {
class CMangaControl;
}

class TFormGradEdit : public TFormFilter {
 public:
  explicit TFormGradEdit(TComponent* Owner);
  ~TFormGradEdit() override;

  // The list takes the form's left part, up to the scroll bar.
  TPaintBox* PaintBoxList = nullptr;
  TScrollBar* ScrollBar = nullptr;
  TLabel* LabelName = nullptr;
  TEdit* EditName = nullptr;
  TLabel* LabelType = nullptr;
  TComboBox* ComboBoxType = nullptr;
  // The stop editor.
  TPaintBox* PaintBox = nullptr;
  TGroupBox* GroupBox = nullptr;
  TRadioButton* RadioButtonFore = nullptr;
  TRadioButton* RadioButtonBG = nullptr;
  TRadioButton* RadioButtonSpec = nullptr;
  TPaintBox* PaintBoxColor = nullptr;
  TLabel* LabelOpacity = nullptr;
  TPaintBox* PaintBoxOpacity = nullptr;
  TLabel* LabelOpacityPer = nullptr;
  TLabel* LabelNext = nullptr;
  TComboBox* ComboBoxNext = nullptr;
  TButton* ButtonAddAnchor = nullptr;
  TButton* ButtonRemoveAnchor = nullptr;

  std::vector<reru::CGradMapMaker32> presets;
  reru::CMangaGradList gradList;
  reru::CMangaGradEdit gradEdit;
  reru::CImageViewWin32 listView;
  reru::CImageViewWin32 editView;
  reru::CImageViewWin32 swatch;
  // One thumb over 0 .. 100, in PaintBoxOpacity's coordinates.
  reru::CMultiTrackBar opacityBar;
  bool filterMode = false;
  int lastMouseX = 0;

  // The gradient map filter's entry.
  static void Run();
  // The gradient tool's editor: the form shown modally in edit mode.
  static void Edit();
  void SetFilterMode();
  void Preview() override;
  void Apply() override;
  // The gradient selected in the list; null when the list is empty.
  reru::CGradMapMaker32* CurrentMaker();
  void UpdateControls();
  void RedrawViews();
  void StopChanged();
  void SetStopKind(std::uint32_t kind);
  void UpdateCursor(int x, int y);

  void FormResize(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormHide(TObject* Sender);
  // A press on the list (x below the scroll bar's left) selects the row under it.
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  // A double click on the list closes the dialog; in filter mode that cancels the filter.
  void FormDblClick(TObject* Sender);
  void ScrollBarChange(TObject* Sender);
  void ComboBoxTypeSelect(TObject* Sender);
  void PaintBoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void RadioButtonForeClick(TObject* Sender);
  void RadioButtonBGClick(TObject* Sender);
  void RadioButtonSpecClick(TObject* Sender);
  void PaintBoxColorMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxOpacityMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxOpacityMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxOpacityMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ComboBoxNextSelect(TObject* Sender);
  void ButtonAddAnchorClick(TObject* Sender);
  void ButtonRemoveAnchorClick(TObject* Sender);

 private:
  TFilterEngines Engines();
  void SetEditCaption();
  void DrawSwatch(const reru::CGradMapMaker32::Anchor* stop);
  void RedrawEditor();
  // The tool options redraw their previews, which rebuilds the gradient tool's ramp.
  void RepaintToolPreviews();
  // The selected stop, null when there is none.
  reru::CGradMapMaker32::Anchor* SelectedStop();
  bool updating_ = false;
};

extern TFormGradEdit* FormGradEdit;

// The gradient tool's options preview with the editor's selected gradient (the custom kind), also
// rebuilding the tool state's ramp from it; without the editor the custom kind shows nothing.
void DrawEditedGradientPreview(reru::CImageViewWin32& preview, reru::CMangaControl& control);
