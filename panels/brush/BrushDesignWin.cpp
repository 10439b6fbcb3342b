/*
 * Runs the dialog that edits one brush: name, style, size, minimum width, opacity, pressure curve,
 * switches and correction. LoadBrush copies the brush into `working` and sets the controls. After
 * that the handlers change `working`, render the sample stroke from it with UpdatePreview and put
 * the pictures on screen with DrawAll. StoreBrush writes the result into a brush the caller
 * passes, taking most values from the controls and the rest from `working`. The style list holds
 * only the styles of the loaded brush's class (plain, image or script), so a list index means
 * something only together with that class.
 */
#include "panels/brush/BrushDesignWin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "brush/BrushPreview.h"
#include "foundation/FileHelpers.h"
#include "foundation/MessageTable.h"
#include "foundation/NumberText.h"
#include "foundation/TypedNumber.h"
#include "foundation/PathParts.h"
#include "foundation/WaitCursor.h"
#include "image/TileLines.h"
#include "objects/text/TextRender.h"
#include "panels/brush/BrushFolderFiles.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/FormParts.h"
#include "platform/Clock.h"
#include "forms/helpers/NumberBoxes.h"

TFormBrushDesign* FormBrushDesign = nullptr;

namespace {

UnicodeString Lang(const wchar_t* ja, const wchar_t* en) { return reru::GetLanguage() == 0 ? ja : en; }

constexpr const wchar_t* kSizeItems[] = {L"0.5", L"0.7", L"1",   L"1.5", L"2",   L"3",    L"4",    L"5",    L"7",
                                         L"10",  L"12",  L"15",  L"20",  L"30",  L"40",   L"50",   L"70",   L"100",
                                         L"150", L"200", L"300", L"400", L"500", L"700",  L"1000", L"1500", L"2000"};

// Plain styles in list order: the kind each stands for.
constexpr int kPlainKinds[] = {reru::BrushPen,  reru::BrushEraser, reru::BrushWatercolour,
                               reru::BrushAir,  reru::BrushEdge,   reru::BrushEdge2,
                               reru::BrushBlur, reru::BrushFinger, reru::BrushMix};

constexpr int kCorrectionMax = 40;

double ClampSize(double v) {
  return std::clamp(v, reru::CBrushInfo::kMinSize, reru::CBrushInfo::kMaxSize);
}

// The box's text as a size; false for anything that is not a finite number.
bool ReadSize(const std::wstring& text, double& value) { return reru::ReadTypedReal(text, value); }

// Percentages come from products such as 0.29 * 100, which is 28.999999999999996 in floating
// point; truncation would show 28, rounding gives 29.
int RoundHalfAway(double v) { return static_cast<int>(std::lround(v)); }

// The fraction is cut off, not rounded, and a value that is not finite shows as 0. The caption is
// set only when the text differs, since DrawAll comes here on every mouse move of a drag.
void SetLabelPercent(TLabel* label, double value) {
  const long long whole = std::isfinite(value) ? static_cast<long long>(std::trunc(value)) : 0LL;
  const std::wstring text = std::to_wstring(whole) + L" %";
  if (label->Caption() != text) label->SetCaption(text);
}

// The vertical lines run from 1 to h - 2 because the horizontal ones already cover the corners; at
// an opacity below 255 a corner drawn twice would come out darker.
void Outline(reru::CImage32& image, uint8_t opacity) {
  const int w = image.Width(), h = image.Height();
  image.DrawHLine(0, w - 1, 0, 0xFF000000u, opacity);
  image.DrawHLine(0, w - 1, h - 1, 0xFF000000u, opacity);
  image.DrawVLine(0, 1, h - 2, 0xFF000000u, opacity);
  image.DrawVLine(w - 1, 1, h - 2, 0xFF000000u, opacity);
}

}  // namespace

TFormBrushDesign::TFormBrushDesign(TComponent* Owner) : TForm(Owner, fsNormal, bsDialog) {
  FormBrushDesign = this;
  SetUpDialog(this, L"FormBrushDesign", Lang(L"ブラシのプロパティ", L"Brush Property"), kClientWidth, kClientHeight);

  AddLabel(this, L"LabelName", 8, 12, Lang(L"名前", L"Name"));
  EditName = AddEdit(this, L"EditName", 56, 8, 144, L"");
  AddLabel(this, L"LabelStyle", 8, 40, Lang(L"スタイル", L"Style"));
  ComboBoxType = AddCombo(this, L"ComboBoxType", 56, 36, 144, {});
  ComboBoxType->SetMaxVisibleItems(9);
  TLabel* labelSize = AddLabel(this, L"LabelSize", 8, 68, Lang(L"サイズ", L"Size"));
  ComboBoxWidth = AddCombo(this, L"ComboBoxWidth", 56, 64, 64, {}, true);
  ComboBoxWidth->SetMaxVisibleItems(40);
  for (const wchar_t* item : kSizeItems) ComboBoxWidth->AddItem(item);
  UpDownSize = new TUpDown(this);
  UpDownSize->Name = L"UpDownSize";
  UpDownSize->SetParent(this);
  UpDownSize->SetBounds(120, 64, 16, 21);
  UpDownSize->Min = 0;
  UpDownSize->Max = 10000;
  // The arrows serve only as a direction: the position is put back to kUpDownRest after each
  // click, so there is always room to move either way.
  UpDownSize->SetPosition(kUpDownRest);
  AddLabel(this, L"LabelPixel", 142, 68, Lang(L"ピクセル", L"pixel"));
  AddLabel(this, L"LabelMin", 8, 98, Lang(L"最小", L"Min"));
  PaintBoxMin = AddPaintBox(this, L"PaintBoxMin", 56, 96, 100, 17, &minBar.View());
  LabelMinValue = AddLabel(this, L"LabelMinValue", 162, 98, L"---%");
  AddLabel(this, L"LabelAlpha", 8, 124, Lang(L"不透明度", L"Opacity"));
  PaintBoxAlpha = AddPaintBox(this, L"PaintBoxAlpha", 56, 122, 100, 17, &alphaBar.View());
  LabelAlphaValue = AddLabel(this, L"LabelAlphaValue", 162, 124, L"---%");

  AddLabel(this, L"LabelPressure", 216, 44, Lang(L"筆圧制御", L"Pressure Control"));
  PaintBoxPress = AddPaintBox(this, L"PaintBoxPress", 216, 64, 80, 80, &curveImage);
  CheckBoxPressSize = AddCheckBox(this, L"CheckBoxPressSize", 304, 64, 140, Lang(L"筆圧でサイズ", L"Size by Pressure"), false);
  CheckBoxPressTrans =
      AddCheckBox(this, L"CheckBoxPressTrans", 304, 84, 140, Lang(L"筆圧で不透明度", L"Opacity by Pressure"), false);
  CheckBoxIrinuki = AddCheckBox(this, L"CheckBoxIrinuki", 304, 104, 140, Lang(L"入り抜き", L"Fade In/Out"), false);
  CheckBoxSoft = AddCheckBox(this, L"CheckBoxSoft", 304, 124, 140, Lang(L"ソフトエッジ", L"Soft Edge"), false);
  AddLabel(this, L"LabelStabi", 216, 12, Lang(L"補正 (ブラシ毎)", L"Correction (Each Brush)"));
  ComboBoxStabi = AddCombo(this, L"ComboBoxStabi", 368, 8, 72, {});
  ComboBoxStabi->SetMaxVisibleItems(50);

  PaintBoxPrev = AddPaintBox(this, L"PaintBoxPrev", 8, 152, 432, 160, &previewImage);
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, 272, 360, 318, 80, 25);
  RefuseNonNumbersAtOk(*BitBtnOk, {{ComboBoxWidth, labelSize, TNumberKind::kDecimal, reru::CBrushInfo::kMinSize,
                                    reru::CBrushInfo::kMaxSize}});
  StatusBar = AddSimpleStatusBar(this, L"StatusBar");
  StatusBar->SetAlign(alBottom);
  StatusBar->SetHeight(19);

  // FormCreate: the drag off, the pictures at their boxes' size, the bars with one thumb at 100
  // and the stabiliser's 42 choices ("----" and 0 to 40).
  curveDrag = false;
  curveImage.Resize(PaintBoxPress->Width(), PaintBoxPress->Height());
  previewImage.Resize(PaintBoxPrev->Width(), PaintBoxPrev->Height());
  for (auto [bar, box] : {std::pair{&minBar, PaintBoxMin}, std::pair{&alphaBar, PaintBoxAlpha}}) {
    bar->SetRect(0, 0, box->Width(), box->Height());
    bar->SetRange(0, 100, 100);
    bar->AddValue(100);
  }
  // This limit holds until a brush is loaded or a style applied; LoadBrush and ApplyStyle both
  // lower it to 0.
  minBar.SetLowerLimit(reru::CBrushInfo::MinWidthLimit() * 100);
  // The list index is the correction plus one: "----" at index 0 stands for -1, "0" is at index 1
  // and "40" at index 41. LoadBrush and StoreBrush both count on this shift.
  ComboBoxStabi->AddItem(L"----");
  for (int i = 0; i <= kCorrectionMax; ++i) ComboBoxStabi->AddItem(std::to_wstring(i));
  ComboBoxStabi->SetItemIndex(0);
  FillStyleList(kPlainClass);
  ComboBoxType->SetItemIndex(0);

  // The curve box's mouse events arrive at the form's own handlers, which therefore subtract the
  // box's Left and Top from the coordinates.
  RouteMouseToForm(PaintBoxPress, this);
  PaintBoxMin->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) { BarDown(minBar, x, y); };
  PaintBoxMin->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { BarMove(minBar, x, y); };
  PaintBoxMin->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { BarUp(minBar, false); };
  PaintBoxAlpha->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) { BarDown(alphaBar, x, y); };
  PaintBoxAlpha->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { BarMove(alphaBar, x, y); };
  PaintBoxAlpha->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) { BarUp(alphaBar, true); };
  // The direction must be read before the position goes back to rest, as it is lost afterwards.
  UpDownSize->OnChangePosition = [this](TObject*) {
    const int direction = UpDownSize->Position() > kUpDownRest ? 1 : -1;
    UpDownSize->SetPosition(kUpDownRest);
    StepSize(direction);
  };
  ComboBoxWidth->SetImeMode(imDisable);
  ComboBoxWidth->OnSelect = [this](TObject*) { SizeChanged(); };
  // Typed text is taken as each key comes up. Text that is not yet a number is passed over by
  // SizeChanged, so a half-typed entry leaves the last good size in force.
  ComboBoxWidth->OnKeyUp = [this](TObject*, std::uint16_t&, TShiftState) { SizeChanged(); };
  ComboBoxType->OnSelect = [this](TObject* s) { ComboBoxTypeSelect(s); };
  for (TCheckBox* box : {CheckBoxPressSize, CheckBoxPressTrans, CheckBoxSoft}) {
    box->OnClick = [this](TObject* s) { CheckBoxClick(s); };
  }
  EditName->OnChange = [this](TObject* s) { EditNameChanged(s); };
  OnShow = [this](TObject* s) { FormShow(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  DrawAll();
}

// The boxes show pictures that are members of this form, and members are destroyed before the base
// class, so the boxes let go of them first. The global pointer is cleared only if it still names
// this form, as a later one may have taken it over.
TFormBrushDesign::~TFormBrushDesign() {
  for (TPaintBox* box : {PaintBoxMin, PaintBoxAlpha, PaintBoxPress, PaintBoxPrev}) box->SetPicture(nullptr);
  if (FormBrushDesign == this) FormBrushDesign = nullptr;
}

// An empty result means there is no settings folder; without the test the name would turn into a
// path relative to the current directory. The folder is joined as it is, so it must already end in
// a separator.
std::wstring TFormBrushDesign::ScriptFolder() {
  const std::wstring folder = BrushWindowHost().SettingsFolder();
  return folder.empty() ? std::wstring() : folder + L"brush_script/";
}

std::wstring TFormBrushDesign::BitmapFolder() {
  const std::wstring folder = BrushWindowHost().SettingsFolder();
  return folder.empty() ? std::wstring() : folder + L"brush_bitmap/";
}

// --- Kinds and styles ------------------------------------------------------------------------------

int TFormBrushDesign::KindClass(int kind) {
  if (kind == reru::BrushScript) return kScriptClass;
  if (kind >= reru::BrushBitmap && kind <= reru::BrushRoller) return kImageClass;
  return kPlainClass;
}

// The inverse of KindOfStyle. Image kinds are found by subtraction, so their constants must follow
// each other in the order of the list. A plain kind not in kPlainKinds falls back to the first
// entry.
int TFormBrushDesign::StyleIndexOfKind(int kind) {
  switch (KindClass(kind)) {
    case kScriptClass: return 0;
    case kImageClass: return kind - reru::BrushBitmap;
    default: break;
  }
  for (int i = 0; i < static_cast<int>(std::size(kPlainKinds)); ++i) {
    if (kPlainKinds[i] == kind) return i;
  }
  return 0;
}

// Returns -1 for an index outside the class's list, including the -1 of a list with no selection;
// ApplyStyle then leaves the brush's kind alone.
int TFormBrushDesign::KindOfStyle(int kindClass, int index) {
  switch (kindClass) {
    case kScriptClass: return index == 0 ? reru::BrushScript : -1;
    case kImageClass: return index >= 0 && index <= 5 ? reru::BrushBitmap + index : -1;
    default: return index >= 0 && index < static_cast<int>(std::size(kPlainKinds)) ? kPlainKinds[index] : -1;
  }
}

// The order of the entries must match KindOfStyle: nine plain entries for the nine kPlainKinds,
// and six image entries for BrushBitmap + 0 to 5. The sixth plain entry reuses the text of the
// fifth with a "2" added, for BrushEdge2.
void TFormBrushDesign::FillStyleList(int kindClass) {
  ComboBoxType->Clear();
  switch (kindClass) {
    case kScriptClass: ComboBoxType->AddItem(MessageTextU(7)); break;
    case kImageClass:
      for (int row : {8, 12, 9, 10, 13, 14}) ComboBoxType->AddItem(MessageTextU(row));
      break;
    default:
      for (int row : {0, 1, 2, 3, 4}) ComboBoxType->AddItem(MessageTextU(row));
      ComboBoxType->AddItem(MessageTextU(4) + L"2");
      for (int row : {5, 6, 15}) ComboBoxType->AddItem(MessageTextU(row));
      break;
  }
}

// --- Loading and storing ---------------------------------------------------------------------------

void TFormBrushDesign::LoadBrush(const reru::CBrushInfo& brush) {
  // The caller's brush is never written here; `working` is a full copy, so even values without a
  // control, such as `property`, are carried through to StoreBrush.
  working = brush;
  // While this is set CheckBoxClick does nothing. Otherwise a click event raised by the first
  // SetChecked would copy the boxes not yet set, still showing the previous brush, into `working`.
  settingControls_ = true;
  const int kind = brush.Type();
  CheckBoxPressTrans->SetEnabled(kind != reru::BrushScript);
  CheckBoxPressSize->SetChecked(brush.pressWidth);
  CheckBoxPressTrans->SetChecked(brush.pressTrans);
  CheckBoxIrinuki->SetEnabled(brush.AllowsIriNuki());
  CheckBoxIrinuki->SetChecked(brush.iriNuki);
  CheckBoxSoft->SetChecked(brush.softEdge);
  CheckBoxSoft->SetEnabled(brush.AllowsSoftEdge());
  settingControls_ = false;
  EditName->SetText(brush.name);
  // The list has to be filled for this brush's class before SetItemIndex below, because filling
  // clears it.
  FillStyleList(KindClass(kind));
  StatusBar->SetSimpleText(L"");

  // A name with a path is tested as it stands, a bare file name only inside the given folder.
  // Anything else counts as not found, and so does a bare name when there is no folder.
  const auto lookUp = [](const std::wstring& name, const std::wstring& folder) {
    return reru::NamesPath(name) ? reru::FileExists(name)
                                 : reru::IsBareFileName(name) && !folder.empty() && reru::FileExists(folder + name);
  };
  const auto missing = [this](const std::wstring& name) {
    StatusBar->SetSimpleText(MessageTextU(11) + L" [" + name + L"]");
  };
  if (kind == reru::BrushScript && !brush.scriptFile.empty()) {
    StatusBar->SetSimpleText(brush.scriptFile);
    if (!lookUp(brush.scriptFile, ScriptFolder())) {
      // Only the working copy loses the name. ApplyStyle writes a script name only when the
      // working one is a path, so the target of StoreBrush keeps the name it had.
      working.scriptFile.clear();
      missing(brush.scriptFile);
    }
  } else if (KindClass(kind) == kImageClass) {
    working.imageFile = brush.imageFile;
    if (!brush.imageFile.empty()) {
      StatusBar->SetSimpleText(brush.imageFile);
      if (!lookUp(brush.imageFile, BitmapFolder())) {
        working.imageFile.clear();
        missing(brush.imageFile);
      }
    }
  }

  ComboBoxType->SetItemIndex(StyleIndexOfKind(kind));
  // The limit goes before the value is set, so that a stored minimum width below it can be shown
  // as it is.
  minBar.SetLowerLimit(0);
  minBar.SetValue(0, RoundHalfAway(brush.minR * 100));
  alphaBar.SetValue(0, RoundHalfAway(brush.alpha * 100));
  ComboBoxWidth->SetText(reru::RealToWStrPrec(brush.size, 1));
  // A correction outside the list is brought to its nearest end: 55 becomes 40 and selects index
  // 41, -3 becomes -1 and selects "----".
  ComboBoxStabi->SetItemIndex(std::clamp(brush.correction, -1, kCorrectionMax) + 1);
  BitBtnOk->SetEnabled(!brush.name.empty());
  // This shows the curve, the bars and the labels of the new brush. The sample stroke is not
  // rendered here; FormShow does that when the dialog opens.
  DrawAll();
}

// Puts the controls and `working` to the starting values of a newly picked style, replacing what
// was set before. Name, pressure curve and pressure on size stay as they are.
void TFormBrushDesign::ApplyKindDefaults(int kind) {
  const bool pressTrans = kind == reru::BrushAir || kind == reru::BrushWatercolour || kind == reru::BrushFinger ||
                          kind == reru::BrushMix || kind == reru::BrushBitmapWatercolour ||
                          kind == reru::BrushScatter || kind == reru::BrushScatterWatercolour;
  settingControls_ = true;
  CheckBoxPressTrans->SetChecked(pressTrans);
  settingControls_ = false;
  working.pressTrans = pressTrans;
  // A script brush gets only the pressure switch above; its size, bars and correction are kept.
  if (kind == reru::BrushScript) return;

  const double size = kind == reru::BrushPen || kind == reru::BrushEraser ? 10 : 50;
  ShowSize(size);
  working.SetSize(size);

  int minPercent = 0;
  switch (kind) {
    case reru::BrushAir:
    case reru::BrushWatercolour:
    case reru::BrushFinger:
    case reru::BrushMix: minPercent = 70; break;
    case reru::BrushBlur:
    case reru::BrushBitmap:
    case reru::BrushBitmapWatercolour:
    case reru::BrushScatter:
    case reru::BrushScatterWatercolour:
    case reru::BrushPattern: minPercent = 50; break;
    case reru::BrushRoller: minPercent = 80; break;
    default: minPercent = 0; break;
  }
  minBar.SetValue(0, minPercent);
  working.minR = minPercent * 0.01;

  const int alphaPercent = kind == reru::BrushMix ? 30 : 100;
  alphaBar.SetValue(0, alphaPercent);
  working.alpha = alphaPercent * 0.01;

  // Index 6 is a correction of 5, index 0 is "----". Only the box is set, and StoreBrush reads the
  // correction from there.
  ComboBoxStabi->SetItemIndex(kind == reru::BrushRoller ? 6 : 0);
}

// The class comes from the brush and the index from the list, so the list must have been filled
// for a brush of the same class. A brush can change its style within its class but never leaves
// it. Called on `working` when a style is picked and on the caller's brush when storing.
void TFormBrushDesign::ApplyStyle(reru::CBrushInfo& brush) {
  const int kindClass = KindClass(brush.Type());
  const int index = ComboBoxType->ItemIndex();
  if (kindClass == kPlainClass) {
    const int kind = KindOfStyle(kPlainClass, index);
    if (kind >= 0) brush.SetKind(kind);
  } else if (kindClass == kScriptClass) {
    brush.SetKind(reru::BrushScript);
    // Only a name with a path needs copying. A bare name already refers to the script folder, and
    // the brush's own script name then stays untouched.
    if (reru::NamesPath(working.scriptFile)) {
      // A script chosen from disk gets a copy of its own in the script folder, which the brush
      // then names. A copy that fails leaves the brush naming no script rather than a file that
      // does not exist.
      const std::wstring copy = reru::CopyIntoFolder(working.scriptFile, ScriptFolder());
      brush.scriptFile = copy.empty() ? std::wstring() : reru::GetFileNamePart(copy);
    }
  } else {
    const int kind = KindOfStyle(kImageClass, index);
    if (kind >= 0) brush.SetKind(kind);
    brush.imageFile = working.imageFile;
    // The brush only points at the materials, so their owner must outlive it. Without a brush
    // window the pointer of the working copy is passed on.
    brush.materials = FormBrush != nullptr ? &FormBrush->material : working.materials;
  }
  minBar.SetLowerLimit(0);
}

// The target should be of the same class as the loaded brush, since ApplyStyle reads the style
// list by the target's class.
void TFormBrushDesign::StoreBrush(reru::CBrushInfo& target) {
  ApplyStyle(target);
  // A script name left over in a brush of another kind would be stored with it, so it is dropped.
  if (target.Type() != reru::BrushScript) target.scriptFile.clear();
  target.pressWidth = CheckBoxPressSize->Checked();
  target.pressTrans = CheckBoxPressTrans->Checked();
  // A disabled box means the kind has no such option; the target then keeps its own value instead
  // of taking the box's state. The fade box below follows the same rule.
  if (CheckBoxSoft->Enabled()) target.softEdge = CheckBoxSoft->Checked();
  if (CheckBoxIrinuki->Enabled()) target.iriNuki = CheckBoxIrinuki->Checked();
  target.name = EditName->Text();
  target.minR = minBar.GetValue(0) * 0.01;
  target.alpha = alphaBar.GetValue(0) * 0.01;
  // No control holds the curve's exponent or `property`, so these two come from the working copy.
  target.control = working.control;
  target.property = working.property;
  target.correction = ComboBoxStabi->ItemIndex() - 1;
  double size = 0;
  // If the text is not a number the target keeps the size it had; a number out of range is brought
  // into it. Both the current and the saved size are set, so a later return to the saved size
  // gives this one.
  if (ReadSize(ComboBoxWidth->Text(), size)) {
    size = ClampSize(size);
    target.savedSize = size;
    target.size = size;
  }
}

// --- Size ------------------------------------------------------------------------------------------

double TFormBrushDesign::SteppedSize(double v, int d) {
  // The step grows with the size. Below 10 it is 0.5; from 10 it is 1 with the fraction dropped,
  // so 29.5 goes up to 30. From 30, 100 and 200 the result also falls on a multiple of 2, 5 or 10:
  // 103 goes up to 108 and is cut to 105, or down to 98 and is cut to 95. The band is chosen by
  // the size before the step, so 100 goes down to 95 and 200 to 190.
  double n = v;
  if (v < 10) {
    n = v + 0.5 * d;
  } else if (v < 30) {
    n = std::trunc(v + d);
  } else if (v < 100) {
    n = static_cast<double>(static_cast<long long>(std::trunc(v + 2 * d)) / 2 * 2);
  } else if (v < 200) {
    n = static_cast<double>(static_cast<long long>(std::trunc(v + 5 * d)) / 5 * 5);
  } else {
    // The cap at 1e9 keeps the cast to an integer defined for huge typed numbers; the clamp below
    // brings the result into range anyway.
    n = static_cast<double>(static_cast<long long>(std::trunc(std::min(v, 1e9) + 10 * d)) / 10 * 10);
  }
  return ClampSize(n);
}

// The step starts from the text in the box, not from `working`, so a number typed a moment ago
// counts. Text that is not a number makes the arrows do nothing.
void TFormBrushDesign::StepSize(int direction) {
  double v = 0;
  if (!ReadSize(ComboBoxWidth->Text(), v)) return;
  const double size = SteppedSize(v, direction >= 0 ? 1 : -1);
  working.savedSize = size;
  working.size = size;
  ShowSize(size);
  UpdatePreview();
  DrawAll();
}

// The box's text is left alone even when the value had to be clamped, since rewriting it at each
// key would disturb the typing. Only `working` and the sample use the clamped size.
void TFormBrushDesign::SizeChanged() {
  double v = 0;
  if (!ReadSize(ComboBoxWidth->Text(), v)) return;
  v = ClampSize(v);
  working.size = v;
  working.savedSize = v;
  UpdatePreview();
  DrawAll();
}

void TFormBrushDesign::ShowSize(double size) { ComboBoxWidth->SetText(reru::RealToWStrPrec(size, 1)); }

// --- Pressure curve --------------------------------------------------------------------------------

double TFormBrushDesign::CurveExponentAt(int x, int w) {
  // The left half of the box gives exponents below 1, the right half from 1 up to nearly 4. With a
  // width of 80, x = 20 gives 0.5, x = 40 gives 1 (a straight line) and x = 79 gives 3.925.
  const int h = w / 2;
  if (h <= 0) return 1.0;
  if (x < h) {
    const double e = static_cast<double>(x) / h;
    // An exponent of 0 would make every pressure above zero count as full, so the left edge gives
    // 0.01 instead.
    return e == 0 ? 0.01 : e;
  }
  return static_cast<double>(x - h) / h * 3 + 1;
}

void TFormBrushDesign::FormMouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
  const int x = X - PaintBoxPress->Left(), y = Y - PaintBoxPress->Top();
  if (x < 0 || x >= PaintBoxPress->Width() || y < 0 || y >= PaintBoxPress->Height()) return;
  // Any button but the left one resets the curve to a straight line and starts no drag.
  if (Button != mbLeft) {
    working.control = 1.0;
    UpdatePreview();
    DrawAll();
    return;
  }
  curveDrag = true;
  leftDown_ = true;
  // The press itself goes through the move handler, so a click without any movement already sets
  // the curve. Both flags must be set first, or that handler returns at once.
  FormMouseMove(nullptr, TShiftState(), X, Y);
}

void TFormBrushDesign::FormMouseMove(TObject*, TShiftState, int X, int) {
  if (!curveDrag || !leftDown_) return;
  const int x = X - PaintBoxPress->Left(), w = PaintBoxPress->Width();
  // Outside the box's width the last exponent stays and the drag goes on once the pointer is back.
  // The height does not matter, since only x sets the exponent.
  if (x < 0 || x >= w) return;
  working.control = CurveExponentAt(x, w);
  // Only the curve follows the drag; the slower sample stroke waits for FormMouseUp.
  DrawAll();
}

void TFormBrushDesign::FormMouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
  if (Button == mbLeft) leftDown_ = false;
  // Releasing any button ends a drag, and only then is the sample rendered with the new curve.
  if (curveDrag) {
    UpdatePreview();
    DrawAll();
  }
  curveDrag = false;
}

// --- Bars and switches -----------------------------------------------------------------------------

void TFormBrushDesign::BarDown(reru::CMultiTrackBar& bar, int x, int y) {
  bar.MouseDown(x, y);
  // Passing the press on as a move puts the thumb under the pointer at once; if the bar started no
  // drag, BarMove does nothing.
  BarMove(bar, x, y);
}

void TFormBrushDesign::BarMove(reru::CMultiTrackBar& bar, int x, int y) {
  if (!bar.IsDragging()) return;
  bar.MouseMove(x, y);
  DrawAll();
}

// `working` gets the bar's value only here. During the drag just the bar and its label change,
// because DrawAll reads the bar directly. The flag tells which of the two values the bar stands
// for.
void TFormBrushDesign::BarUp(reru::CMultiTrackBar& bar, bool opacity) {
  bar.MouseUp();
  (opacity ? working.alpha : working.minR) = bar.GetValue(0) * 0.01;
  UpdatePreview();
  DrawAll();
}

void TFormBrushDesign::CheckBoxClick(TObject*) {
  if (settingControls_) return;
  working.pressWidth = CheckBoxPressSize->Checked();
  working.pressTrans = CheckBoxPressTrans->Checked();
  working.softEdge = CheckBoxSoft->Checked();
  UpdatePreview();
  DrawAll();
}

void TFormBrushDesign::ComboBoxTypeSelect(TObject*) {
  // The order matters: ApplyStyle gives `working` its new kind, and the defaults and the soft edge
  // switch are then chosen by it.
  ApplyStyle(working);
  ApplyKindDefaults(working.Type());
  CheckBoxSoft->SetEnabled(working.AllowsSoftEdge());
  UpdatePreview();
  DrawAll();
}

// A brush without a name cannot be confirmed; LoadBrush applies the same rule.
void TFormBrushDesign::EditNameChanged(TObject*) { BitBtnOk->SetEnabled(!EditName->Text().empty()); }

void TFormBrushDesign::FormShow(TObject*) {
  UpDownSize->SetPosition(kUpDownRest);
  // The seed is taken once per showing and reused for every render, so the sample differs between
  // two settings because of the settings and not because of a new seed.
  previewSeed = static_cast<std::int32_t>(plat::TickMs());
  reru::CWaitCursorScope wait;
  UpdatePreview();
  DrawAll();
}

void TFormBrushDesign::FormActivate(TObject*) {
  // The captions are translated at the first activation only, while the focus and the selection of
  // the name are set at each one.
  if (firstActivation_) BrushWindowHost().TranslateCaptions(*this);
  firstActivation_ = false;
  EditName->SetFocus();
  EditName->SelectAll();
}

// --- Drawing ---------------------------------------------------------------------------------------

void TFormBrushDesign::UpdatePreview() {
  reru::CWaitCursorScope wait;
  // The sample is drawn from a copy so that the limit of 100 on its size, which keeps a big brush
  // from filling the 160 pixel high picture, never reaches the edited brush.
  reru::CBrushInfo sample(working);
  sample.size = std::min(sample.size, 100.0);
  previewImage.Fill(0xFFFFFFFFu);
  // A faulty script shows as an empty sample; its error is reported when the brush is added.
  (void)reru::RenderBrushPreview(&sample, previewImage, previewSeed, true, 0);
  // The frame comes last, or the stroke could paint over it.
  Outline(previewImage, 128);
}

void TFormBrushDesign::DrawAll() {
  const int w = curveImage.Width();
  curveImage.Fill(0xFFFFFFFFu);
  Outline(curveImage, 128);
  curveImage.DrawVLine(w / 2, 0, curveImage.Height() - 1, 0xFF0000FFu, 64);
  curveImage.DrawHLine(0, w - 1, curveImage.Height() / 2, 0xFF0000FFu, 64);
  const double e = working.control;
  // The curve starts in the lower left corner and is drawn in pieces 4 pixels wide. With a width
  // of 80 and an exponent of 2, the point at x = 40 has y = 80 - 80 * 0.25 = 60, and the last
  // piece ends at the top right for any exponent. The width also serves as the height here, so the
  // box must be square.
  int previousY = w;
  for (int i = 0; i < w; i += 4) {
    const double y = w - w * std::pow(static_cast<double>(i + 4) / w, e);
    const int nextY = static_cast<int>(y + 0.5);
    reru::DrawLineAA(curveImage, i, previousY, i + 4, nextY, 0xFF000000u, 255);
    previousY = nextY;
  }
  reru::CTextRender text;
  text.SetHeight(12);
  text.SetColor(0xFF000000u);
  reru::NRECT out;
  char fixed[32];
  // An exponent that is not finite is written as 1.00.
  std::snprintf(fixed, sizeof fixed, "%.2f", std::isfinite(e) ? e : 1.0);
  const std::wstring shown(fixed, fixed + std::strlen(fixed));
  text.DrawStringOnView(curveImage, shown.c_str(), 3, 3, out, true);

  // The bars draw into their own views, which the boxes show, so this has to come before Present.
  minBar.Draw();
  alphaBar.Draw();
  SetLabelPercent(LabelMinValue, minBar.GetValue(0));
  SetLabelPercent(LabelAlphaValue, alphaBar.GetValue(0));
  for (TPaintBox* box : {PaintBoxMin, PaintBoxAlpha, PaintBoxPress, PaintBoxPrev}) box->Present();
}
