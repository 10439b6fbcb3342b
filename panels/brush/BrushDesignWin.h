#pragma once
// TFormBrushDesign: the brush property dialog. It edits a private working copy of one brush (name,
// style within the brush's kind class, size, minimum width, opacity, pressure curve and switches,
// its own stabiliser) and writes it into a target brush only when the caller asks after OK. The
// brush palette uses it to edit the selected brush and to add a brush from a template.

#include <cstdint>
#include <string>

#include "brush/BrushInfo.h"
#include "imaging/TrackBars.h"
#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

class TFormBrushDesign : public TForm, public reru::TFormMessages<BrushDesignMessageText> {
 public:
  static constexpr int kClientWidth = 448;
  static constexpr int kClientHeight = 366;
  // The up-down rests here between clicks, so that both of its buttons always step.
  static constexpr int kUpDownRest = 5000;
  // Kind classes: the style list offers only the kinds of the brush's class.
  static constexpr int kPlainClass = 0;
  static constexpr int kScriptClass = 1;
  static constexpr int kImageClass = 2;

  explicit TFormBrushDesign(TComponent* Owner);
  ~TFormBrushDesign() override;

  // --- Components -------------------------------------------------------------------------------
  TEdit* EditName = nullptr;
  TComboBox* ComboBoxType = nullptr;
  TComboBox* ComboBoxWidth = nullptr;
  TUpDown* UpDownSize = nullptr;
  TPaintBox* PaintBoxMin = nullptr;
  TPaintBox* PaintBoxAlpha = nullptr;
  TLabel* LabelMinValue = nullptr;
  TLabel* LabelAlphaValue = nullptr;
  TPaintBox* PaintBoxPress = nullptr;
  TPaintBox* PaintBoxPrev = nullptr;
  TCheckBox* CheckBoxPressSize = nullptr;
  TCheckBox* CheckBoxPressTrans = nullptr;
  TCheckBox* CheckBoxIrinuki = nullptr;
  TCheckBox* CheckBoxSoft = nullptr;
  TComboBox* ComboBoxStabi = nullptr;
  TStatusBar* StatusBar = nullptr;
  TBitBtn* BitBtnOk = nullptr;
  TBitBtn* BitBtnCancel = nullptr;

  // --- State ------------------------------------------------------------------------------------
  // What every control edits; the caller reads its kind when it makes a new brush.
  reru::CBrushInfo working;
  reru::CMultiTrackBar minBar;
  reru::CMultiTrackBar alphaBar;
  reru::CImageViewWin32 curveImage{80, 80};
  reru::CImageViewWin32 previewImage{432, 160};
  // Read from the clock when the dialog is shown: the sample stroke stays the same while editing.
  std::int32_t previewSeed = 0;
  bool curveDrag = false;

  // --- Operations -------------------------------------------------------------------------------
  static int KindClass(int kind);
  // The style list's position of a kind.
  static int StyleIndexOfKind(int kind);
  // The kind a style list position stands for in a class; -1 outside the list.
  static int KindOfStyle(int kindClass, int index);
  void FillStyleList(int kindClass);
  void LoadBrush(const reru::CBrushInfo& brush);
  void ApplyKindDefaults(int kind);
  // The chosen style into a brush: the working copy when the style changes, the target on store.
  void ApplyStyle(reru::CBrushInfo& brush);
  void StoreBrush(reru::CBrushInfo& target);
  // The size box one step up (+1) or down (-1).
  void StepSize(int direction);
  // The size box's text as the working copy's size.
  void SizeChanged();
  void UpdatePreview();
  void DrawAll();
  // The size a step leads to from a value.
  static double SteppedSize(double value, int direction);
  // The exponent a left drag at x (relative to the curve area of width w) gives.
  static double CurveExponentAt(int x, int w);

  // --- Handlers ---------------------------------------------------------------------------------
  void FormShow(TObject* Sender);
  void FormActivate(TObject* Sender);
  // Presses, moves and releases over the curve area, in the form's client coordinates.
  void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void FormMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void FormMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ComboBoxTypeSelect(TObject* Sender);
  void CheckBoxClick(TObject* Sender);
  void EditNameChanged(TObject* Sender);

 private:
  // The folders where bare script and picture names live, ending in "/".
  static std::wstring ScriptFolder();
  static std::wstring BitmapFolder();
  void BarDown(reru::CMultiTrackBar& bar, int x, int y);
  void BarMove(reru::CMultiTrackBar& bar, int x, int y);
  void BarUp(reru::CMultiTrackBar& bar, bool opacity);
  void ShowSize(double size);
  bool leftDown_ = false;
  // Set while code sets the check boxes, whose click handlers must not run then.
  bool settingControls_ = false;
  bool firstActivation_ = true;
};

extern TFormBrushDesign* FormBrushDesign;
