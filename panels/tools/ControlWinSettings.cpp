// The tool options kept between runs in the "ControlWindow" section: read into the controls at
// creation (and from there into the tool state at the first tick), written at exit. The eraser's
// size, minimum size and opacity have no control here and go straight to the eraser's brush.

#include <cmath>

#include "brush/BrushInfo.h"
#include "foundation/ConfigFile.h"
#include "input/state/MangaControl.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/WindowPlace.h"

namespace {

// ReadOptionSettings and SaveSettings both work in this section and spell out their key strings
// separately. A key changed in one must be changed in the other too, or the option comes back as
// its default at the next start.
constexpr const char* kSection = "ControlWindow";
// This is the highest index a restored stabiliser may take, not the number of entries: 0 to 40
// inclusive needs a list of 41.
constexpr int kStabiliserSteps = 40;

// What a stored value may set. A damaged or hand-edited file must not put a control (and from it
// the tool state) outside what the control offers: such a value keeps the control's default.
class COptionReader {
 public:
  // Only the pointer is kept, so the settings must outlive the reader. Null is allowed and makes
  // each read report a missing value.
  explicit COptionReader(const reru::CConfigFile* settings) : settings_(settings) {}

  void Check(const char* key, TCheckBox* box) const {
    bool value = false;
    if (settings_ != nullptr && settings_->GetBool(kSection, key, value)) box->SetChecked(value);
  }
  // The test uses the list's present count, so the list must be filled before this runs. With
  // three entries, 0 to 2 are taken, while 3 or a negative index leaves the selection as it was.
  void Index(const char* key, TComboBox* list) const {
    std::int32_t value = 0;
    if (!Num(key, value)) return;
    if (value >= 0 && value < list->Count()) list->SetItemIndex(value);
  }
  // An outside value is dropped, not moved to the nearest limit: with a range of 1 to 100, a
  // stored 150 leaves the default in place instead of giving 100.
  void Position(const char* key, TUpDown* upDown) const {
    std::int32_t value = 0;
    if (!Num(key, value)) return;
    if (value >= upDown->Min && value <= upDown->Max) upDown->SetPosition(value);
  }
  // No range is checked here; each caller has to test the number before using it.
  bool Num(const char* key, std::int32_t& value) const {
    return settings_ != nullptr && settings_->GetNum(kSection, key, value);
  }
  // A real within [low, high]; anything else (no number, out of range) reads as missing.
  bool Real(const char* key, double low, double high, double& value) const {
    // Reading into a local keeps the caller's value untouched when the number is refused.
    double v = 0.0;
    if (settings_ == nullptr || !settings_->GetReal(kSection, key, v)) return false;
    // The finite test is needed for NaN, which compares false with both bounds and would otherwise
    // pass as in range.
    if (!std::isfinite(v) || v < low || v > high) return false;
    value = v;
    return true;
  }

 private:
  const reru::CConfigFile* settings_;
};

}  // namespace

// Lists must be filled and up-down ranges set before this is called, because stored values are
// judged against them. Each key is read on its own, so a missing or refused one costs only that
// option. With null settings the controls and the eraser keep what they have.
void TFormControl::ReadOptionSettings() {
  IToolWindowHost& host = ToolWindowHost();
  const COptionReader r(host.Settings());
  r.Check("FillAA", CheckBoxFillAA);
  r.Position("FillBucketExtend", UpDownBucketExtend);
  r.Index("FillBucketType", ComboBoxBucketType);
  r.Check("FillBucketAA", CheckBoxBucketAA);
  r.Check("FillBucketProtect", CheckBoxBucketProtect);
  r.Check("FillBucketLeak", CheckBoxBucketLeak);
  r.Index("FillBucketLeakIndex", ComboBoxBucketLeak);
  std::int32_t width = 0;
  // The width is stored in whole pixels; it comes back as pixels whatever unit it was typed in.
  if (r.Num("FillWidth", width) && width >= 1) {
    // Setting the text alone is not enough: ApplyToControl and SaveSettings take the width from
    // fillWidth, which is brought up to date by the call that follows.
    EditFillWidth->SetText(std::to_wstring(width));
    UpdateFillWidthDpi();
  }
  r.Check("FillOddEven", CheckBoxFillOddEven);
  r.Check("SelectAA", CheckBoxSelectAA);
  r.Check("SelectOddEven", CheckBoxSelectOddEven);
  r.Index("SelectWandType", ComboBoxWandType);
  r.Position("SelectWandExtend", UpDownWandExtend);
  r.Check("SelectWandRef", CheckBoxWandRef);
  r.Check("SelectWandAA", CheckBoxWandAA);
  r.Check("SelectWandLeak", CheckBoxWandLeak);
  r.Index("SelectWandLeakIndex", ComboBoxWandLeak);
  r.Check("SelectPenAA", CheckBoxSelectPenAA);
  r.Index("GradColor", ComboBoxGradColor);
  r.Index("GradType", ComboBoxGradType);
  r.Index("GradWrap", ComboBoxGradWrap);
  r.Check("BrushAA", CheckBoxBrushAA);
  r.Check("BrushBezier", CheckBoxBrushBezier);
  r.Position("BrushDot", UpDownDot);
  r.Index("BrushStamp", ComboBoxStampType);
  r.Index("BrushStampMode", ComboBoxStampMode);
  std::int32_t buffer = 0;
  // A stabiliser beyond the list's end is the strongest one the list offers.
  if (r.Num("BrushBuffer", buffer)) {
    // Unlike the other lists, this one limits the value instead of dropping it: -3 selects 0 and
    // 55 selects 40.
    ComboBoxBrushBuffer->SetItemIndex(buffer < 0 ? 0 : buffer > kStabiliserSteps ? kStabiliserSteps : buffer);
  }
  r.Check("ErasePressureSize", CheckBoxErasePressureSize);
  r.Check("ErasePressureTrans", CheckBoxErasePressureTrans);
  r.Check("EraseSoftEdge", CheckBoxEraseFade);
  r.Check("MoveActive2", CheckBoxMoveActive);
  r.Check("MoveUndo", CheckBoxMoveUndo);
  reru::CBrushInfo& eraser = host.Control().eraserInfo;
  double value = 0.0;
  // One variable serves the three eraser reads. That works because each use depends on its own
  // read succeeding, so a value left from the read before is not taken over.
  if (r.Real("EraserR", reru::CBrushInfo::kMinSize, reru::CBrushInfo::kMaxSize, value)) {
    eraser.size = value;
    eraser.savedSize = value;
  }
  if (r.Real("EraserMinR", 0.0, 1.0, value)) eraser.minR = value;
  if (r.Real("EraserAlpha", 0.0, 1.0, value)) eraser.alpha = value;
  r.Check("SpoitIgnoreColor", CheckBoxSpoitIgnore);
  r.Check("SpoitIgnoreDraft", CheckBoxSpoitDraft);
  r.Position("DivideValueX", UpDownDivWidth);
  r.Position("DivideValueY", UpDownDivHeight);
  r.Index("DivideUnitX", ComboBoxDivWidthUnit);
  r.Index("DivideUnitY", ComboBoxDivHeightUnit);
  r.Check("TextAA", CheckBoxTextAA);
}

// Most values come from the controls themselves, so a change made since the last ApplyToControl is
// still saved. The exceptions are the eraser's numbers, which live in its brush, and the line
// width, which comes from fillWidth. Without settings nothing is written, not even the window's
// place.
void TFormControl::SaveSettings() {
  reru::CConfigFile* settings = ToolWindowHost().Settings();
  if (settings == nullptr) return;
  WriteWindowPlace(settings, kSection, *this, visibleSetting);
  auto check = [&](const char* key, const TCheckBox* box) { settings->SetBool(kSection, key, box->Checked()); };
  auto num = [&](const char* key, std::int32_t value) { settings->SetNum(kSection, key, value); };
  const reru::CBrushInfo& eraser = ToolWindowHost().Control().eraserInfo;
  check("BrushAA", CheckBoxBrushAA);
  check("BrushBezier", CheckBoxBrushBezier);
  num("BrushDot", UpDownDot->Position());
  num("BrushStamp", ComboBoxStampType->ItemIndex());
  num("BrushStampMode", ComboBoxStampMode->ItemIndex());
  num("BrushBuffer", ComboBoxBrushBuffer->ItemIndex());
  check("ErasePressureSize", CheckBoxErasePressureSize);
  check("ErasePressureTrans", CheckBoxErasePressureTrans);
  check("EraseSoftEdge", CheckBoxEraseFade);
  check("MoveActive2", CheckBoxMoveActive);
  check("MoveUndo", CheckBoxMoveUndo);
  // Only size is stored; at the next start this one key fills both size and savedSize.
  settings->SetReal(kSection, "EraserR", eraser.size);
  settings->SetReal(kSection, "EraserMinR", eraser.minR);
  settings->SetReal(kSection, "EraserAlpha", eraser.alpha);
  check("FillAA", CheckBoxFillAA);
  // The cast cuts off any fraction, so 2.7 pixels is stored as 2. A width below one pixel is
  // stored as 0, which the reader refuses, leaving the default.
  num("FillWidth", static_cast<std::int32_t>(fillWidth.Width()));
  check("FillOddEven", CheckBoxFillOddEven);
  num("FillBucketExtend", UpDownBucketExtend->Position());
  num("FillBucketType", ComboBoxBucketType->ItemIndex());
  check("FillBucketAA", CheckBoxBucketAA);
  check("FillBucketProtect", CheckBoxBucketProtect);
  check("FillBucketLeak", CheckBoxBucketLeak);
  num("FillBucketLeakIndex", ComboBoxBucketLeak->ItemIndex());
  check("SelectAA", CheckBoxSelectAA);
  check("SelectOddEven", CheckBoxSelectOddEven);
  num("SelectWandExtend", UpDownWandExtend->Position());
  num("SelectWandType", ComboBoxWandType->ItemIndex());
  check("SelectPenAA", CheckBoxSelectPenAA);
  check("SelectWandRef", CheckBoxWandRef);
  check("SelectWandAA", CheckBoxWandAA);
  check("SelectWandLeak", CheckBoxWandLeak);
  num("SelectWandLeakIndex", ComboBoxWandLeak->ItemIndex());
  num("GradColor", ComboBoxGradColor->ItemIndex());
  num("GradType", ComboBoxGradType->ItemIndex());
  num("GradWrap", ComboBoxGradWrap->ItemIndex());
  check("SpoitIgnoreColor", CheckBoxSpoitIgnore);
  check("SpoitIgnoreDraft", CheckBoxSpoitDraft);
  num("DivideValueX", UpDownDivWidth->Position());
  num("DivideValueY", UpDownDivHeight->Position());
  num("DivideUnitX", ComboBoxDivWidthUnit->ItemIndex());
  num("DivideUnitY", ComboBoxDivHeightUnit->ItemIndex());
  check("TextAA", CheckBoxTextAA);
}
