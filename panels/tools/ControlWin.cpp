/*
 * Runs the tool options window, which shows the panel that belongs to the current tool and takes
 * its size from it. The constructor builds the controls and binds their handlers; FormCreate then
 * fills the lists, hooks input, prepares bars and previews, and restores the window's place and
 * options. ShowToolPanel swaps the panels, while UpdateToolPanel sends the options to the tool
 * state through ApplyToControl and enables the controls the tool can use. A timer calls
 * ApplyToControl too, so an option needs its own handler only where other controls, a preview or
 * the host must follow at once. Settings, tool state, palettes and key forwarding are reached
 * through ToolWindowHost().
 */
#include "panels/tools/ControlWin.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "brush/BrushInfo.h"
#include "foundation/MangaTool.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "input/state/MangaControl.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/ToolbarWin.h"
#include "panels/tools/WindowPlace.h"

TFormControl* FormControl = nullptr;

namespace {

constexpr const char* kSection = "ControlWindow";
constexpr int kStabiliserSteps = 40;

// The order of the ids matters, because code compares list positions and not ids: in
// ComboBoxGradColor the fourth id, 16, is index 3, the custom gradient.
void AddMessages(TComboBox* list, std::initializer_list<int> ids) {
  for (int id : ids) list->AddItem(TFormControl::MessageTextU(id));
}

void AddGapSteps(TComboBox* list) {
  for (const wchar_t* step : {L"+", L"++", L"+++", L"++++", L"+++++"}) list->AddItem(step);
  // The second step, "++", is the choice a list starts with.
  list->SetItemIndex(1);
}

}  // namespace

TFormControl::TFormControl(TComponent* Owner) : TForm(Owner, fsStayOnTop, bsSizeToolWin) {
  FormControl = this;
  SetBorderIcons(TBorderIcons());
  Name = L"FormControl";
  // Comes before BindHandlers, which dereferences the controls made here, and before OnCreate is
  // set, since FormCreate fills those same controls.
  BuildControls();
  BindHandlers();
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnPaint = [this](TObject* s) {
    // Up only for the length of FormPaint. RepaintPreviews is also called from option handlers,
    // where the flag is down, so the two cases can be told apart.
    painting_ = true;
    FormPaint(s);
    painting_ = false;
  };
  OnKeyDown = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyDown(s, k, sh); };
  OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) { FormKeyUp(s, k, sh); };
  OnDestroy = [this](TObject*) {
    // Cleared only while it still points here, so that a form created later keeps its place in the
    // global.
    if (FormControl == this) FormControl = nullptr;
  };
}

TFormControl::~TFormControl() {
  // The members go before the controls: the key hooks give the controls their own input back
  // then, and no paint box may show a picture that is gone.
  for (TPaintBox* box : {PaintBoxTool, PaintBoxStamp, PaintBoxStamp2, PaintBoxFillAlpha,
                         PaintBoxBucketTole, PaintBoxWandTole, PaintBoxGrad}) {
    if (box != nullptr) box->SetPicture(nullptr);
  }
  // A box that has the keyboard loses it as the windows go, its up-down perhaps gone before it.
  for (TEdit* edit : {EditDot, EditBucketExtend, EditWandExtend, EditDivWidth, EditDivHeight, EditFillAlpha}) {
    if (edit != nullptr) edit->OnExit = nullptr;
  }
  if (FormControl == this) FormControl = nullptr;
}

void TFormControl::BindHandlers() {
  TimerUpdate->SetOnTimer([this](TObject* s) { TimerUpdateTimer(s); });
  // An up-down shows its position in its edit; what is typed there is its position too.
  for (auto [edit, upDown] : {std::pair{EditDot, UpDownDot}, std::pair{EditBucketExtend, UpDownBucketExtend},
                              std::pair{EditWandExtend, UpDownWandExtend}, std::pair{EditDivWidth, UpDownDivWidth},
                              std::pair{EditDivHeight, UpDownDivHeight}}) {
    // The pair is captured by value, so each handler keeps its own edit and up-down after the loop
    // has moved on.
    edit->OnChange = [this, edit, upDown](TObject*) { FollowEditText(edit, upDown); };
  }
  // The boxes apply as they are typed into: one left with what was not applied (a letter, nothing)
  // would show that while the options use the number before it.
  for (auto [edit, upDown] : {std::pair{EditDot, UpDownDot}, std::pair{EditBucketExtend, UpDownBucketExtend},
                              std::pair{EditWandExtend, UpDownWandExtend}, std::pair{EditDivWidth, UpDownDivWidth},
                              std::pair{EditDivHeight, UpDownDivHeight}}) {
    edit->OnExit = [this, edit, upDown](TObject*) { ShowUpDownPosition(edit, upDown); };
  }
  // The opacity is applied at each key release; what is shown once the keyboard has gone is what
  // the shapes are filled with.
  EditFillAlpha->OnExit = [this](TObject*) {
    if (ShowUpDownPosition(EditFillAlpha, UpDownFillAlpha)) ApplyFillAlphaPercent(UpDownFillAlpha->Position());
  };
  ComboBoxBrushType->OnSelect = [this](TObject* s) { ComboBoxBrushTypeSelect(s); };
  ComboBoxStampMode->OnSelect = [this](TObject* s) { ComboBoxStampModeSelect(s); };
  ComboBoxFillWidth->OnSelect = [this](TObject* s) { ComboBoxFillWidthSelect(s); };
  EditFillWidth->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) {
    EditFillWidthKeyUp(s, k, sh);
  };
  UpDownFillWidth->OnChangePosition = [this](TObject* s) {
    // The up-down is not tied to the edit: it rests in the middle of its range, and the side it
    // moved to tells the arrow.
    const bool up = UpDownFillWidth->Position() > 5000;
    // The direction has to be read before this reset wipes it out: 5001 means up, 4999 means down.
    // Going back to the middle also keeps the arrows from ever reaching the end of the range.
    UpDownFillWidth->SetPosition(5000);
    UpDownFillWidthClick(s, up);
  };
  PaintBoxFillAlpha->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxFillAlphaMouseDown(s, b, sh, x, y);
  };
  PaintBoxFillAlpha->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
    PaintBoxFillAlphaMouseMove(s, sh, x, y);
  };
  PaintBoxFillAlpha->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxFillAlphaMouseUp(s, b, sh, x, y);
  };
  EditFillAlpha->OnKeyUp = [this](TObject* s, std::uint16_t& k, TShiftState sh) {
    EditFillAlphaKeyUp(s, k, sh);
  };
  UpDownFillAlpha->OnChangePosition = [this](TObject* s) { UpDownFillAlphaClick(s); };
  CheckBoxFillRound->OnClick = [this](TObject* s) { CheckBoxFillRoundClick(s); };
  ComboBoxFillRound->OnSelect = [this](TObject* s) { ComboBoxFillRoundSelect(s); };
  // Together with the OnChangePosition handler below, this ties the text and the up-down from both
  // sides: typed text moves the position, and a moved position rewrites the text.
  ComboBoxFillRound->OnChange = [this](TObject*) { FollowRoundText(ComboBoxFillRound, UpDownFillRound); };
  UpDownFillRound->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    UpDownFillRoundMouseDown(s, b, sh, x, y);
  };
  UpDownFillRound->OnChangePosition = [this](TObject*) {
    ComboBoxFillRound->SetText(std::to_wstring(UpDownFillRound->Position()));
  };
  CheckBoxSelectRound->OnClick = [this](TObject* s) { CheckBoxSelectRoundClick(s); };
  ComboBoxSelectRound->OnSelect = [this](TObject* s) { ComboBoxSelectRoundSelect(s); };
  ComboBoxSelectRound->OnChange = [this](TObject*) {
    FollowRoundText(ComboBoxSelectRound, UpDownSelectRound);
  };
  UpDownSelectRound->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    UpDownSelectRoundMouseDown(s, b, sh, x, y);
  };
  UpDownSelectRound->OnChangePosition = [this](TObject*) {
    ComboBoxSelectRound->SetText(std::to_wstring(UpDownSelectRound->Position()));
  };
  CheckBoxBucketLeak->OnClick = [this](TObject* s) { CheckBoxBucketLeakClick(s); };
  // Shares the bucket's handler, which does nothing but call UpdateToolPanel; that enables the
  // leak list of whichever of the two tools is current.
  CheckBoxWandLeak->OnClick = [this](TObject* s) { CheckBoxBucketLeakClick(s); };
  ComboBoxWandType->OnSelect = [this](TObject* s) { ComboBoxWandTypeSelect(s); };
  PaintBoxBucketTole->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxBucketToleMouseDown(s, b, sh, x, y);
  };
  PaintBoxBucketTole->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
    PaintBoxBucketToleMouseMove(s, sh, x, y);
  };
  PaintBoxBucketTole->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxBucketToleMouseUp(s, b, sh, x, y);
  };
  PaintBoxWandTole->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxWandToleMouseDown(s, b, sh, x, y);
  };
  PaintBoxWandTole->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
    PaintBoxWandToleMouseMove(s, sh, x, y);
  };
  PaintBoxWandTole->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxWandToleMouseUp(s, b, sh, x, y);
  };
  ComboBoxGradColor->OnSelect = [this](TObject* s) { ComboBoxGradColorSelect(s); };
  ComboBoxGradType->OnSelect = [this](TObject* s) { ComboBoxGradTypeSelect(s); };
  ComboBoxGradWrap->OnSelect = [this](TObject* s) { ComboBoxGradWrapSelect(s); };
  PaintBoxGrad->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxGradMouseDown(s, b, sh, x, y);
  };
  RadioButtonVertex->OnClick = [this](TObject* s) { RadioButtonVertexClick(s); };
  RadioButtonVertexAdd->OnClick = [this](TObject* s) { RadioButtonVertexAddClick(s); };
  RadioButtonVertexDelete->OnClick = [this](TObject* s) { RadioButtonVertexDeleteClick(s); };
  RadioButtonVertexPick->OnClick = [this](TObject* s) { RadioButtonVertexPickClick(s); };
  RadioButtonSelectPen->OnClick = [this](TObject* s) { RadioButtonSelectPenClick(s); };
  RadioButtonSelectErase->OnClick = [this](TObject* s) { RadioButtonSelectEraseClick(s); };
  ButtonLayerDone->OnClick = [this](TObject* s) { ButtonLayerDoneClick(s); };
  CheckBoxEnvDiv->OnClick = [this](TObject* s) { CheckBoxEnvDivClick(s); };
}

// --- Creation ----------------------------------------------------------------------------------

void TFormControl::FormCreate(TObject*) {
  // The lists, from the window's message table.
  AddMessages(ComboBoxBrushType, {20, 21, 22, 23, 24, 25, 26});
  ComboBoxBrushType->SetItemIndex(0);
  // The bound is included, so 0 to 40 makes 41 entries and each entry's index equals its value.
  // The list is made long enough to show them all without scrolling.
  for (int i = 0; i <= kStabiliserSteps; ++i) ComboBoxBrushBuffer->AddItem(std::to_wstring(i));
  ComboBoxBrushBuffer->SetMaxVisibleItems(kStabiliserSteps + 1);
  AddMessages(ComboBoxStampMode, {0, 1});
  AddMessages(ComboBoxStampType, {2, 3, 4});
  AddMessages(ComboBoxBucketType, {5, 6});
  AddGapSteps(ComboBoxBucketLeak);
  AddGapSteps(ComboBoxWandLeak);
  AddMessages(ComboBoxWandType, {5, 6});
  AddMessages(ComboBoxGradColor, {13, 14, 15, 16});
  PaintBoxGrad->SetCursor(crHandPoint);
  AddMessages(ComboBoxGradType, {7, 8});
  AddMessages(ComboBoxGradWrap, {10, 11, 12});

  // Each control takes the hook at its own index, so hooks needs at least as many entries as
  // HookedControls returns, 45 at present. A control added to that list needs room in hooks as
  // well.
  const std::vector<TControl*> hooked = HookedControls();
  for (std::size_t i = 0; i < hooked.size(); ++i) {
    hooks[i].Hook(this, hooked[i], CHookMessage::kWheel | CHookMessage::kKeyDown | CHookMessage::kKeyUp);
  }

  for (TComboBox* box : {ComboBoxBrushBuffer, ComboBoxStampMode, ComboBoxStampType}) box->SetImeMode(imDisable);
  // The starting choices, set after the lists are filled, since an index needs its entry to exist,
  // and before ReadOptionSettings, so that they do not overwrite what it restores.
  CheckBoxBrushBezier->SetChecked(true);
  ComboBoxGradColor->SetItemIndex(0);
  ComboBoxGradType->SetItemIndex(0);
  ComboBoxGradWrap->SetItemIndex(0);
  ComboBoxWandType->SetItemIndex(0);
  ComboBoxBucketType->SetItemIndex(0);
  ComboBoxStampMode->SetItemIndex(1);
  ComboBoxStampType->SetItemIndex(1);
  ComboBoxBrushBuffer->SetItemIndex(0);
  ComboBoxDivWidthUnit->SetItemIndex(0);
  ComboBoxDivHeightUnit->SetItemIndex(0);

  // The size helper is made for two axes; the null pair leaves the second one out, so only its X
  // side may be used on fillWidth. The width starts at 15 pixels.
  fillWidth.Attach(EditFillWidth, ComboBoxFillWidth, nullptr, nullptr);
  fillWidth.SetX(CUnitSizeEdit::kPixel, 15.0, 600);

  // Each bar gets its box's size and a range before its one value is added, and its view then
  // becomes the box's picture. Opacity starts full at 100, the two tolerances at their lowest, 1.
  // The boxes keep pointers to these views, which is why the destructor detaches them.
  fillAlphaBar.SetRect(0, 0, PaintBoxFillAlpha->Width(), PaintBoxFillAlpha->Height());
  fillAlphaBar.SetRange(0.0, 100.0, 100.0);
  fillAlphaBar.AddValue(100.0);
  wandToleranceBar.SetRect(0, 0, PaintBoxWandTole->Width(), PaintBoxWandTole->Height());
  wandToleranceBar.SetRange(1.0, 254.0, 254.0);
  wandToleranceBar.AddValue(1.0);
  bucketToleranceBar.SetRect(0, 0, PaintBoxBucketTole->Width(), PaintBoxBucketTole->Height());
  bucketToleranceBar.SetRange(1.0, 254.0, 254.0);
  bucketToleranceBar.AddValue(1.0);
  PaintBoxFillAlpha->SetPicture(&fillAlphaBar.View());
  PaintBoxWandTole->SetPicture(&wandToleranceBar.View());
  PaintBoxBucketTole->SetPicture(&bucketToleranceBar.View());

  // A provisional size, so that PlaceDefault has a width and height to keep when no place was
  // stored; ShowToolPanel sets the final one further down.
  SetClientSize(PanelBrush->Width(), PanelBrush->Height());

  // The window's place (the options themselves are restored with the option keys).
  if (!ReadWindowPlace(ToolWindowHost().Settings(), kSection, *this, visibleSetting)) PlaceDefault();
  // Must precede the calls at the end of this method, which derive the panel, the enabled states
  // and the tolerances from the options as they stand.
  ReadOptionSettings();

  stampPreview1.Resize(PaintBoxStamp->Width(), PaintBoxStamp->Height());
  stampPreview2.Resize(PaintBoxStamp->Width(), PaintBoxStamp->Height());
  gradPreview.Resize(PaintBoxGrad->Width(), PaintBoxGrad->Height());
  PaintBoxStamp->SetPicture(&stampPreview1);
  PaintBoxStamp2->SetPicture(&stampPreview2);
  PaintBoxGrad->SetPicture(&gradPreview);
  PaintBoxTool->SetPicture(&toolIconView);

  // The panels lie on top of one another under the header, and ShowToolPanel makes the right one
  // visible. Their heights are kept, because the window's height is worked out from them.
  for (TPanel* panel : PanelsInHideOrder()) panel->SetBounds(0, kHeaderHeight, kPanelWidth, panel->Height());
  const int below = kHeaderHeight + PanelBrushType->Height();
  // Moves the four brush panels further down, as the stroke shape list is shown above them. This
  // has to follow the loop before it, which put them directly under the header.
  for (TPanel* panel : {PanelBrush, PanelErase, PanelDot, PanelStamp}) {
    panel->SetBounds(0, below, kPanelWidth, panel->Height());
  }

  ShowToolPanel();
  PaintToolIcon();
  UpdateDivideEnable();
  UpdateGradEnable();
  ApplyWandTolerance();
  ApplyBucketTolerance();
  // Shown once it has its final size: a window resized between being shown and being framed
  // by the desktop would come up displaced by its frame.
  creating_ = false;
  if (visibleSetting) Show();
}

// Lists every panel ShowToolPanel can show. FormCreate places the panels from it, ShowToolPanel
// hides them and TallestClientHeight measures them, so a new panel left out here would never be
// placed or hidden.
std::vector<TPanel*> TFormControl::PanelsInHideOrder() const {
  return {PanelBrushType, PanelBrush, PanelFill,  PanelGrad,      PanelSelect, PanelWand,
          PanelBucket,    PanelStamp, PanelNone,  PanelDot,       PanelPath,   PanelErase,
          PanelSpoit,     PanelSelectPen, PanelMove, PanelDiv,    PanelText};
}

std::vector<TControl*> TFormControl::HookedControls() const {
  return {ComboBoxBrushType,      CheckBoxBrushPress,         CheckBoxBrushAA,
          CheckBoxBrushDither,    CheckBoxBrushBezier,        CheckBoxErasePressureSize,
          CheckBoxErasePressureTrans, CheckBoxEraseFade,      CheckBoxEraseDither,
          CheckBoxSelectAA,       CheckBoxSelectOddEven,      CheckBoxSelectCenter,
          CheckBoxSelectAspect,   CheckBoxSelectRound,        CheckBoxWandRef,
          CheckBoxWandAA,         CheckBoxWandLeak,           ComboBoxWandLeak,
          CheckBoxFillAA,         CheckBoxFillOddEven,        CheckBoxFillCenter,
          CheckBoxFillAspect,     CheckBoxFillRound,          CheckBoxBucketAA,
          CheckBoxBucketProtect,  CheckBoxBucketLeak,         ComboBoxBucketLeak,
          CheckBoxSpoitIgnore,    CheckBoxSpoitDraft,         RadioButtonVertex,
          RadioButtonVertexAdd,   RadioButtonVertexDelete,    RadioButtonVertexPick,
          CheckBoxMoveActive,     ButtonLayerDone,            CheckBoxMoveUndo,
          RadioButtonSelectPen,   RadioButtonSelectErase,     CheckBoxSelectPenAA,
          CheckBoxEnvDiv,         EditDivWidth,               EditDivHeight,
          ComboBoxDivWidthUnit,   ComboBoxDivHeightUnit,      CheckBoxTextAA};
}

// --- The current tool's panel --------------------------------------------------------------------

void TFormControl::HidePanel(TPanel* panel) {
  // The enabled state doubles as the mark of a shown panel: ShowToolPanel hides just the panels
  // that are enabled, so the two flags have to change together.
  panel->SetEnabled(false);
  panel->SetVisible(false);
}

// Hides the old panels, picks the new one by the tool's kind, fits the window and only then shows
// the panel. The kinds are tested in turn and the first match wins; within the brushes, stamp,
// eraser and dot are tested before the plain brush panel is taken.
void TFormControl::ShowToolPanel() {
  for (TPanel* panel : PanelsInHideOrder()) {
    if (panel->Enabled()) HidePanel(panel);
  }
  const reru::CMangaTool& tool = reru::GetMangaTool();
  // Stays the choice for a tool that no test below matches, so panel is never null and the window
  // always has a size to take.
  TPanel* panel = PanelNone;
  bool strokeShape = false;
  if (tool.IsBrushKind()) {
    strokeShape = true;
    panel = tool.IsStamp() ? PanelStamp : tool.IsEraser() ? PanelErase : tool.IsDot() ? PanelDot : PanelBrush;
  } else if (tool.IsShapeKind()) {
    panel = tool.IsBucket() ? PanelBucket : PanelFill;
  } else if (tool.IsGrad()) {
    panel = PanelGrad;
  } else if (tool.IsSelectKind()) {
    panel = tool.IsSelectMagic() ? PanelWand : tool.IsSelectPen() ? PanelSelectPen : PanelSelect;
  } else if (tool.IsObject()) {
    panel = PanelPath;
  } else if (tool.IsViewKind()) {
    panel = tool.IsSpoit() ? PanelSpoit : PanelNone;
  } else if (tool.IsMove()) {
    panel = PanelMove;
  } else if (tool.IsDivide()) {
    panel = PanelDiv;
  } else if (tool.IsText()) {
    panel = PanelText;
  }
  // Mirrors the layout made in FormCreate: header, then the stroke shape list for brush tools,
  // then the panel. A change to one needs the same change in the other, or the panel is cut off at
  // the bottom.
  const int height = panel->Height() + (strokeShape ? PanelBrushType->Height() : 0) + kHeaderHeight;
  // Whatever size the user gave the window, it takes the panel's.
  SetClientSize(panel->Width(), height);
  if (strokeShape) {
    PanelBrushType->SetEnabled(true);
    PanelBrushType->SetVisible(true);
  }
  panel->SetEnabled(true);
  panel->SetVisible(true);
}

int TFormControl::TallestClientHeight() const {
  int tallest = 0;
  for (const TPanel* panel : PanelsInHideOrder()) {
    // The stroke shape list never stands alone; its height is added to the brush panels it appears
    // with.
    if (panel == PanelBrushType) continue;
    // The brush panels stand below the stroke shape list, as ShowToolPanel shows them.
    const bool strokeShape = panel == PanelBrush || panel == PanelErase || panel == PanelDot || panel == PanelStamp;
    tallest = std::max(tallest, panel->Height() + (strokeShape ? PanelBrushType->Height() : 0));
  }
  return tallest + kHeaderHeight;
}

// ApplyToControl comes first because tests below read fillRound and selectRound from the tool
// state. Without it, a click on a rounding box would enable or disable the smoothing box by the
// value from before the click.
void TFormControl::UpdateToolPanel() {
  ApplyToControl();
  IToolWindowHost& host = ToolWindowHost();
  const reru::CMangaTool& tool = reru::GetMangaTool();
  if (tool.IsBrush()) {
    const reru::CBrushInfo* brush = host.Control().GetBrushInfo();
    // Without brush information both options stay available, since nothing speaks against them.
    CheckBoxBrushDither->SetEnabled(brush == nullptr || brush->CanDither());
    // A brush with its own stabiliser ignores the global one.
    ComboBoxBrushBuffer->SetEnabled(brush == nullptr || brush->correction == -1);
  }
  if (tool.IsMove()) {
    // Both the event and its mouse part may be null. The button is usable only while a moved layer
    // or a moved selection is still pending.
    const reru::CMangaEvent* event = host.Event();
    const reru::CMangaEventMouse* mouse = event != nullptr ? event->GetMouse() : nullptr;
    ButtonLayerDone->SetEnabled(mouse != nullptr &&
                                (mouse->MoveLayerPending() || mouse->MoveSelectionPending()));
  }
  if (tool.IsShapeKind()) {
    // The width belongs to the tools that draw a line. A framed rectangle is both line-like and
    // box-like, so it has a width as well as aspect and centre, but no rounding.
    const bool lineLike = tool.IsLine() || tool.IsFrame() || tool.IsFrameRect();
    for (TControl* c : std::initializer_list<TControl*>{EditFillWidth, LabelFillWidth, ComboBoxFillWidth}) {
      c->SetEnabled(lineLike);
    }
    const bool roundable = tool.IsFillPolygon() || tool.IsFillRect();
    for (TControl* c : std::initializer_list<TControl*>{CheckBoxFillRound, ComboBoxFillRound, UpDownFillRound,
                                                        LabelFillRoundRate, LabelFillRoundRatePercent}) {
      c->SetEnabled(roundable);
    }
    const bool boxLike = tool.IsFillRect() || tool.IsFillEllipse() || tool.IsFrameRect();
    CheckBoxFillAspect->SetEnabled(boxLike);
    CheckBoxFillCenter->SetEnabled(boxLike);
    // A square-cornered rectangle has no edge to smooth.
    CheckBoxFillAA->SetEnabled(!(tool.IsFillRect() && host.Control().fillRound == 0));
    CheckBoxFillOddEven->SetEnabled(tool.IsFillPolygon());
    // The bucket counts as a shape tool, so its leak list is handled in this branch although it
    // has a panel of its own.
    ComboBoxBucketLeak->SetEnabled(CheckBoxBucketLeak->Checked());
  }
  if (tool.IsSelectKind()) {
    CheckBoxSelectOddEven->SetEnabled(tool.IsSelectPolygon() || tool.IsSelectLasso());
    const bool boxLike = tool.IsSelectRect() || tool.IsSelectEllipse();
    CheckBoxSelectAspect->SetEnabled(boxLike);
    CheckBoxSelectCenter->SetEnabled(boxLike);
    const bool roundable = tool.IsSelectPolygon() || tool.IsSelectRect();
    CheckBoxSelectRound->SetEnabled(roundable);
    ComboBoxSelectRound->SetEnabled(roundable);
    UpDownSelectRound->SetEnabled(roundable);
    CheckBoxSelectAA->SetEnabled(!(tool.IsSelectRect() && host.Control().selectRound == 0));
    // The magic wand is a selection tool and lands here too. Its reference box goes with the first
    // wand type only, and its leak list follows the leak box.
    CheckBoxWandRef->SetEnabled(ComboBoxWandType->ItemIndex() == 0);
    ComboBoxWandLeak->SetEnabled(CheckBoxWandLeak->Checked());
  }
}

void TFormControl::UpdateDivideEnable() {
  const bool own = !CheckBoxEnvDiv->Checked();
  for (TControl* c : std::initializer_list<TControl*>{LabelDivWidth, EditDivWidth, UpDownDivWidth, ComboBoxDivWidthUnit,
                                                      LabelDivHeight, EditDivHeight, UpDownDivHeight,
                                                      ComboBoxDivHeightUnit}) {
    c->SetEnabled(own);
  }
}

void TFormControl::UpdateGradEnable() {
  // Index 3 is the custom kind, the one PaintBoxGradMouseDown selects before it opens the editor.
  // Any other index, a missing selection included, leaves type and wrap usable.
  const bool custom = ComboBoxGradColor->ItemIndex() == 3;
  ComboBoxGradType->SetEnabled(!custom);
  ComboBoxGradWrap->SetEnabled(!custom);
}

// UpdateToolPanel does not touch these three boxes, so a later change of tool does not turn them
// back on.
void TFormControl::DisablePressureOptions() {
  CheckBoxBrushPress->SetEnabled(false);
  CheckBoxErasePressureSize->SetEnabled(false);
  CheckBoxErasePressureTrans->SetEnabled(false);
}

// --- The window's own handlers --------------------------------------------------------------------

void TFormControl::FormActivate(TObject*) {
  // Done once, at the first activation. The columns are fitted after the captions are translated,
  // because a translated caption can be longer or shorter than the one it replaces.
  if (firstActivation) {
    ToolWindowHost().TranslateCaptions(*this);
    FitOptionColumns();
  }
  firstActivation = false;
}

// FormCreate shows the window only if this is set. The close action itself is left as it came in.
void TFormControl::FormClose(TObject*, TCloseAction&) { visibleSetting = false; }

void TFormControl::FormPaint(TObject*) {
  RepaintPreviews();
  PaintToolIcon();
}

// Presses and releases are both passed on; a press forwarded without its release would look to the
// host like a key still held down.
void TFormControl::FormKeyDown(TObject*, std::uint16_t& Key, TShiftState) {
  ToolWindowHost().ForwardKeyDown(Key);
}

void TFormControl::FormKeyUp(TObject*, std::uint16_t& Key, TShiftState) {
  ToolWindowHost().ForwardKeyUp(Key);
}

// Carries over the options whose controls have no handler that applies them, so a change to one of
// those reaches the tool at the next tick.
void TFormControl::TimerUpdateTimer(TObject*) { ApplyToControl(); }

// Goes through UpdateToolPanel rather than ApplyToControl alone, because rounding decides whether
// a filled rectangle can use the smoothing box.
void TFormControl::CheckBoxFillRoundClick(TObject*) { UpdateToolPanel(); }

// Picking a rate also switches rounding on. The up-down and the check box are brought up to date
// first, so that UpdateToolPanel applies the new rate and the new state together.
void TFormControl::ComboBoxFillRoundSelect(TObject*) {
  FollowRoundText(ComboBoxFillRound, UpDownFillRound);
  CheckBoxFillRound->SetChecked(true);
  UpdateToolPanel();
}

// Acts on the press itself, so rounding is switched on even when the position is at its limit and
// does not change.
void TFormControl::UpDownFillRoundMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  CheckBoxFillRound->SetChecked(true);
  UpdateToolPanel();
}

void TFormControl::CheckBoxSelectRoundClick(TObject*) { UpdateToolPanel(); }

void TFormControl::ComboBoxSelectRoundSelect(TObject*) {
  FollowRoundText(ComboBoxSelectRound, UpDownSelectRound);
  CheckBoxSelectRound->SetChecked(true);
  UpdateToolPanel();
}

void TFormControl::UpDownSelectRoundMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  CheckBoxSelectRound->SetChecked(true);
  UpdateToolPanel();
}

void TFormControl::CheckBoxBucketLeakClick(TObject*) { UpdateToolPanel(); }

void TFormControl::ComboBoxWandTypeSelect(TObject*) { UpdateToolPanel(); }

void TFormControl::ComboBoxStampModeSelect(TObject*) {
  // The preview is renewed for either mode, before the palette may open.
  RepaintPreviews();
  // The pattern stamp needs a pattern, which the brush palette offers.
  if (ComboBoxStampMode->ItemIndex() == 1) ToolWindowHost().ShowBrushPalette();
}

void TFormControl::ComboBoxGradColorSelect(TObject*) {
  UpdateGradEnable();
  // The preview builds the tool's ramp for the custom kind: the tool state must know the kind
  // before it draws, not a timer tick later.
  ToolWindowHost().Control().gradColor = ComboBoxGradColor->ItemIndex();
  RepaintPreviews();
}

void TFormControl::ComboBoxGradTypeSelect(TObject*) { RepaintPreviews(); }

void TFormControl::ComboBoxGradWrapSelect(TObject*) { RepaintPreviews(); }

// A click on the ramp selects the custom kind and takes the same steps as ComboBoxGradColorSelect.
// The editor is opened last, so that the list, the tool state and the preview already show the
// custom kind when it appears.
void TFormControl::PaintBoxGradMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  ComboBoxGradColor->SetItemIndex(3);
  UpdateGradEnable();
  ToolWindowHost().Control().gradColor = 3;
  RepaintPreviews();
  ToolWindowHost().EditGradient();
}

void TFormControl::CheckBoxEnvDivClick(TObject*) { UpdateDivideEnable(); }

// The panel is updated after the host has acted, so that the button is enabled or disabled by what
// is pending then.
void TFormControl::ButtonLayerDoneClick(TObject*) {
  ToolWindowHost().UpdateAfterEdit();
  UpdateToolPanel();
}

// --- Placement and settings -------------------------------------------------------------------------

void TFormControl::PlaceDefault() {
  // The window keeps its size and is only moved. With the bar's bottom at 60 and a frame extra of
  // 30, its top goes to 90.
  const TRect snap = ToolWindowHost().SnapBarRect();
  // Below the snap bar's frame: this window's own caption must not cover the bar.
  SetBounds(snap.Left, snap.Bottom + FrameExtraHeight(), Width(), Height());
  visibleSetting = true;
  // During creation the window is left hidden, as FormCreate shows it at its end once the size is
  // final. A later call brings a closed window back at once.
  if (!creating_ && !Visible()) Show();
}

