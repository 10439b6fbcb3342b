#pragma once
// TFormControl: the floating tool options window. It shows the options of the current tool only:
// one panel per tool family (two for the brush tools) below a header with the tool's icon and
// name, and the window takes the size of what it shows at every tool change. The options reach
// the canvas tools through the shared tool state: a 250 ms timer copies every control into it
// (ApplyToControl), and a few controls write their field at once. The window also draws the fill
// opacity and tolerance bars and the stamp and gradient previews.
//
// ControlWin.cpp holds creation, the panel choice and enabling, placement and the window's own
// handlers; ControlWinLayout.cpp the panels and controls at their design places;
// ControlWinState.cpp the copy into the tool state and the handlers that write it at once;
// ControlWinPreviews.cpp the bars and previews; ControlWinSettings.cpp the options kept in the
// settings.

#include <array>
#include <cstdint>
#include <vector>

#include "forms/helpers/HookMessage.h"
#include "forms/helpers/UnitSizeEdit.h"
#include "imaging/TrackBars.h"
#include "i18n/messages/FormMessages.h"
#include "i18n/messages/MessageTables.h"
#include "image/ImageViewWin32.h"
#include "forms/Buttons.h"
#include "forms/ExtCtrls.h"
#include "forms/Form.h"
#include "forms/ListCtrls.h"
#include "forms/StdCtrls.h"

class TFormControl : public TForm, public reru::TFormMessages<ControlMessageText> {
 public:
  static constexpr int kPanelWidth = 185;
  static constexpr int kHeaderHeight = 32;
  static constexpr int kTimerInterval = 250;
  static constexpr int kHookSlots = 47;
  static constexpr int kHookCount = 45;

  explicit TFormControl(TComponent* Owner);
  ~TFormControl() override;

  // --- Header -----------------------------------------------------------------------------------
  // Where the current tool's icon is shown (24 x 22 at 4, 4).
  TPaintBox* PaintBoxTool = nullptr;
  TLabel* LabelTool = nullptr;

  // --- Panels -----------------------------------------------------------------------------------
  TPanel* PanelBrushType = nullptr;
  TPanel* PanelBrush = nullptr;
  TPanel* PanelErase = nullptr;
  TPanel* PanelDot = nullptr;
  TPanel* PanelStamp = nullptr;
  TPanel* PanelFill = nullptr;
  TPanel* PanelBucket = nullptr;
  TPanel* PanelGrad = nullptr;
  TPanel* PanelSelect = nullptr;
  TPanel* PanelWand = nullptr;
  TPanel* PanelSelectPen = nullptr;
  TPanel* PanelPath = nullptr;
  TPanel* PanelSpoit = nullptr;
  TPanel* PanelMove = nullptr;
  TPanel* PanelDiv = nullptr;
  TPanel* PanelText = nullptr;
  TPanel* PanelNone = nullptr;

  // --- Stroke shape and brush -------------------------------------------------------------------
  TComboBox* ComboBoxBrushType = nullptr;
  TLabel* LabelLatency = nullptr;
  TComboBox* ComboBoxBrushBuffer = nullptr;
  TCheckBox* CheckBoxBrushBezier = nullptr;
  TCheckBox* CheckBoxBrushPress = nullptr;
  TCheckBox* CheckBoxBrushAA = nullptr;
  TCheckBox* CheckBoxBrushDither = nullptr;
  // --- Eraser -----------------------------------------------------------------------------------
  TCheckBox* CheckBoxErasePressureSize = nullptr;
  TCheckBox* CheckBoxErasePressureTrans = nullptr;
  TCheckBox* CheckBoxEraseFade = nullptr;
  TCheckBox* CheckBoxEraseDither = nullptr;
  // --- Dot pen ----------------------------------------------------------------------------------
  TEdit* EditDot = nullptr;
  TUpDown* UpDownDot = nullptr;
  TLabel* LabelDotPixel = nullptr;
  // --- Stamp ------------------------------------------------------------------------------------
  TLabel* LabelStampMode = nullptr;
  TComboBox* ComboBoxStampMode = nullptr;
  TLabel* LabelStampType = nullptr;
  TComboBox* ComboBoxStampType = nullptr;
  TPaintBox* PaintBoxStamp = nullptr;
  TPaintBox* PaintBoxStamp2 = nullptr;
  // --- Shapes -----------------------------------------------------------------------------------
  TLabel* LabelFillOpacity = nullptr;
  TPaintBox* PaintBoxFillAlpha = nullptr;
  TEdit* EditFillAlpha = nullptr;
  TUpDown* UpDownFillAlpha = nullptr;
  TLabel* LabelFillAlphaPercent = nullptr;
  TCheckBox* CheckBoxFillAA = nullptr;
  TCheckBox* CheckBoxFillCenter = nullptr;
  TCheckBox* CheckBoxFillOddEven = nullptr;
  TCheckBox* CheckBoxFillAspect = nullptr;
  TCheckBox* CheckBoxFillRound = nullptr;
  TLabel* LabelFillRoundRate = nullptr;
  TComboBox* ComboBoxFillRound = nullptr;
  TUpDown* UpDownFillRound = nullptr;
  TLabel* LabelFillRoundRatePercent = nullptr;
  TLabel* LabelFillWidth = nullptr;
  TEdit* EditFillWidth = nullptr;
  TUpDown* UpDownFillWidth = nullptr;
  TComboBox* ComboBoxFillWidth = nullptr;
  // --- Bucket -----------------------------------------------------------------------------------
  TLabel* LabelRefBucket = nullptr;
  TComboBox* ComboBoxBucketType = nullptr;
  TLabel* LabelBucketExpand = nullptr;
  TEdit* EditBucketExtend = nullptr;
  TUpDown* UpDownBucketExtend = nullptr;
  TLabel* LabelBucketExpandPx = nullptr;
  TCheckBox* CheckBoxBucketAA = nullptr;
  TCheckBox* CheckBoxBucketProtect = nullptr;
  TCheckBox* CheckBoxBucketLeak = nullptr;
  TComboBox* ComboBoxBucketLeak = nullptr;
  TLabel* LabelBucketTole = nullptr;
  TPaintBox* PaintBoxBucketTole = nullptr;
  TLabel* LabelBucketToleValue = nullptr;
  // --- Gradation --------------------------------------------------------------------------------
  TLabel* LabelGradColor = nullptr;
  TComboBox* ComboBoxGradColor = nullptr;
  TLabel* LabelGradType = nullptr;
  TComboBox* ComboBoxGradType = nullptr;
  TLabel* LabelGradWrap = nullptr;
  TComboBox* ComboBoxGradWrap = nullptr;
  TPaintBox* PaintBoxGrad = nullptr;
  // --- Selections -------------------------------------------------------------------------------
  TCheckBox* CheckBoxSelectAA = nullptr;
  TCheckBox* CheckBoxSelectCenter = nullptr;
  TCheckBox* CheckBoxSelectOddEven = nullptr;
  TCheckBox* CheckBoxSelectAspect = nullptr;
  TCheckBox* CheckBoxSelectRound = nullptr;
  TLabel* LabelSelectRoundRatio = nullptr;
  TComboBox* ComboBoxSelectRound = nullptr;
  TUpDown* UpDownSelectRound = nullptr;
  TLabel* LabelSelectRoundPercent = nullptr;
  // --- Magic wand -------------------------------------------------------------------------------
  TLabel* LabelRefWand = nullptr;
  TComboBox* ComboBoxWandType = nullptr;
  TLabel* LabelWandExpand = nullptr;
  TEdit* EditWandExtend = nullptr;
  TUpDown* UpDownWandExtend = nullptr;
  TLabel* LabelWandExpandPx = nullptr;
  TCheckBox* CheckBoxWandAA = nullptr;
  TCheckBox* CheckBoxWandRef = nullptr;
  TCheckBox* CheckBoxWandLeak = nullptr;
  TComboBox* ComboBoxWandLeak = nullptr;
  TLabel* LabelWandTole = nullptr;
  TPaintBox* PaintBoxWandTole = nullptr;
  TLabel* LabelWandToleValue = nullptr;
  // --- Selection pen ----------------------------------------------------------------------------
  TRadioButton* RadioButtonSelectPen = nullptr;
  TRadioButton* RadioButtonSelectErase = nullptr;
  TCheckBox* CheckBoxSelectPenAA = nullptr;
  // --- Object tool ------------------------------------------------------------------------------
  TRadioButton* RadioButtonVertex = nullptr;
  TRadioButton* RadioButtonVertexAdd = nullptr;
  TRadioButton* RadioButtonVertexDelete = nullptr;
  TRadioButton* RadioButtonVertexPick = nullptr;
  // --- Eyedropper -------------------------------------------------------------------------------
  TCheckBox* CheckBoxSpoitIgnore = nullptr;
  TCheckBox* CheckBoxSpoitDraft = nullptr;
  // --- Move -------------------------------------------------------------------------------------
  TCheckBox* CheckBoxMoveActive = nullptr;
  TCheckBox* CheckBoxMoveUndo = nullptr;
  TButton* ButtonLayerDone = nullptr;
  // --- Panel division ---------------------------------------------------------------------------
  TCheckBox* CheckBoxEnvDiv = nullptr;
  TLabel* LabelDivWidth = nullptr;
  TEdit* EditDivWidth = nullptr;
  TUpDown* UpDownDivWidth = nullptr;
  TComboBox* ComboBoxDivWidthUnit = nullptr;
  TLabel* LabelDivHeight = nullptr;
  TEdit* EditDivHeight = nullptr;
  TUpDown* UpDownDivHeight = nullptr;
  TComboBox* ComboBoxDivHeightUnit = nullptr;
  // --- Text and none ----------------------------------------------------------------------------
  TCheckBox* CheckBoxTextAA = nullptr;
  TLabel* LabelNoToolOption = nullptr;

  TTimer* TimerUpdate = nullptr;

  // --- Members ----------------------------------------------------------------------------------
  bool firstActivation = true;
  // The line width of the line and frame tools, held in pixels.
  CUnitSizeEdit fillWidth;
  bool visibleSetting = false;
  reru::CMultiTrackBar fillAlphaBar;
  reru::CMultiTrackBar bucketToleranceBar;
  reru::CMultiTrackBar wandToleranceBar;
  reru::CImageViewWin32 stampPreview1;
  reru::CImageViewWin32 stampPreview2;
  reru::CImageViewWin32 gradPreview;
  // The toolbar's current-tool icon as the header shows it.
  reru::CImageViewWin32 toolIconView{24, 22};
  // Key and wheel input of the controls that would otherwise keep it from the canvas.
  std::array<CHookMessage, kHookSlots> hooks;

  // --- Entry points for other windows -----------------------------------------------------------
  // Shows the current tool's panel and sizes the window to it.
  void ShowToolPanel();
  // Copies the controls into the tool state, then enables the controls the tool uses.
  void UpdateToolPanel();
  void RepaintPreviews();
  void PaintToolIcon();
  void UpdateFillWidthDpi();
  void PlaceDefault();
  // Writes the window's place, its options and the eraser's size, minimum size and opacity to
  // "ControlWindow", in that order (ControlWinSettings.cpp).
  void SaveSettings();
  // Reads the options of "ControlWindow" into the controls (and the eraser's brush); a value
  // outside what its control offers keeps the control's default.
  void ReadOptionSettings();
  // Without a tablet the pressure boxes have nothing to act on.
  void DisablePressureOptions();
  // The tallest the window's inside gets, whichever tool's panel it shows.
  int TallestClientHeight() const;

  // --- Tool state (ControlWinState.cpp) ---------------------------------------------------------
  void ApplyToControl();
  void ApplyWandTolerance();
  void ApplyBucketTolerance();

  // --- Previews (ControlWinPreviews.cpp) --------------------------------------------------------
  void RepaintFillAlphaBar();
  void RepaintWandToleranceBar();
  void RepaintBucketToleranceBar();
  void DrawGradientPreview();

  // --- Helpers ----------------------------------------------------------------------------------
  void HidePanel(TPanel* panel);
  void UpdateDivideEnable();
  void UpdateGradEnable();
  // The panels in the order ShowToolPanel hides them.
  std::vector<TPanel*> PanelsInHideOrder() const;
  // The 45 controls whose keys and wheel go to the form, in binding order.
  std::vector<TControl*> HookedControls() const;

  // --- Handlers ---------------------------------------------------------------------------------
  void FormCreate(TObject* Sender);
  void FormActivate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormPaint(TObject* Sender);
  void FormKeyDown(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void FormKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void TimerUpdateTimer(TObject* Sender);
  void ComboBoxBrushTypeSelect(TObject* Sender);
  void ComboBoxStampModeSelect(TObject* Sender);
  void ComboBoxFillWidthSelect(TObject* Sender);
  void EditFillWidthKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  // `up` tells which arrow was clicked.
  void UpDownFillWidthClick(TObject* Sender, bool up);
  void PaintBoxFillAlphaMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxFillAlphaMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxFillAlphaMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void EditFillAlphaKeyUp(TObject* Sender, std::uint16_t& Key, TShiftState Shift);
  void UpDownFillAlphaClick(TObject* Sender);
  void CheckBoxFillRoundClick(TObject* Sender);
  void ComboBoxFillRoundSelect(TObject* Sender);
  void UpDownFillRoundMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void CheckBoxSelectRoundClick(TObject* Sender);
  void ComboBoxSelectRoundSelect(TObject* Sender);
  void UpDownSelectRoundMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void CheckBoxBucketLeakClick(TObject* Sender);
  void ComboBoxWandTypeSelect(TObject* Sender);
  void PaintBoxBucketToleMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxBucketToleMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxBucketToleMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxWandToleMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void PaintBoxWandToleMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PaintBoxWandToleMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void ComboBoxGradColorSelect(TObject* Sender);
  void ComboBoxGradTypeSelect(TObject* Sender);
  void ComboBoxGradWrapSelect(TObject* Sender);
  void PaintBoxGradMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void RadioButtonVertexClick(TObject* Sender);
  void RadioButtonVertexAddClick(TObject* Sender);
  void RadioButtonVertexDeleteClick(TObject* Sender);
  void RadioButtonVertexPickClick(TObject* Sender);
  void RadioButtonSelectPenClick(TObject* Sender);
  void RadioButtonSelectEraseClick(TObject* Sender);
  void ButtonLayerDoneClick(TObject* Sender);
  void CheckBoxEnvDivClick(TObject* Sender);

 private:
  void BuildControls();
  // Places the check boxes that stand two to a row by what their captions need.
  void FitOptionColumns();
  void BindHandlers();
  // The position an up-down shows in the combo box it steps (the round ratios): the number typed
  // or chosen there, kept in the up-down's range.
  void FollowRoundText(TComboBox* combo, TUpDown* upDown);
  void FollowEditText(TEdit* edit, TUpDown* upDown);
  // An up-down's edit that the keyboard leaves holding no number, or another one than the
  // up-down holds, shows the number the options use: what it held was never applied. True when
  // the edit's text changed.
  bool ShowUpDownPosition(TEdit* edit, TUpDown* upDown);
  void SetVertexMode(int mode);
  // A press, move or release on a tolerance bar: the bar follows, and while it is dragged (and at
  // the press and release) it is drawn again and its value written.
  enum { kMouseDown, kMouseMove, kMouseUp };
  void ToleranceMouse(bool wand, int phase, int x, int y);
  void ApplyFillAlphaPercent(int percent);
  bool painting_ = false;
  bool following_ = false;
  // Until the end of FormCreate the window waits with showing itself.
  bool creating_ = true;
};

extern TFormControl* FormControl;
