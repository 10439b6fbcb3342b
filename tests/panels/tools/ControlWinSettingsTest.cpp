// The tool options kept in "ControlWindow": written in their order at exit, read back into the
// controls and from there into the tool state, and what a damaged section may not do.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/panels/tools/ToolWindowsFixture.h"

namespace {

// The keys in the order the window writes them.
const std::vector<std::string> kKeyOrder = {
    "Left",          "Top",              "Visible",          "BrushAA",          "BrushBezier",
    "BrushDot",      "BrushStamp",       "BrushStampMode",   "BrushBuffer",      "ErasePressureSize",
    "ErasePressureTrans", "EraseSoftEdge", "MoveActive2",    "MoveUndo",         "EraserR",
    "EraserMinR",    "EraserAlpha",      "FillAA",           "FillWidth",        "FillOddEven",
    "FillBucketExtend", "FillBucketType", "FillBucketAA",    "FillBucketProtect", "FillBucketLeak",
    "FillBucketLeakIndex", "SelectAA",   "SelectOddEven",    "SelectWandExtend", "SelectWandType",
    "SelectPenAA",   "SelectWandRef",    "SelectWandAA",     "SelectWandLeak",   "SelectWandLeakIndex",
    "GradColor",     "GradType",         "GradWrap",         "SpoitIgnoreColor", "SpoitIgnoreDraft",
    "DivideValueX",  "DivideValueY",     "DivideUnitX",      "DivideUnitY",      "TextAA",
};

// Gives the keys of one section in the order the config holds them. A section that isn't there
// gives an empty list, so a comparison with the expected keys then fails instead of reading a bad
// index.
std::vector<std::string> KeysOf(const reru::CConfigFile& config, const std::string& section) {
  std::vector<std::string> keys;
  int index = -1;
  if (!config.FindSection(section, index)) return keys;
  for (const reru::CConfigValue& v : config.Sections()[static_cast<std::size_t>(index)]) keys.push_back(v.key);
  return keys;
}

// A second tool options window made over the settings the first one wrote, as at the next start.
class OptionSettings : public tw::ToolWindows {
 protected:
  // Frees the first window before making the second, while the host with its settings and tool
  // state lives on. control_ is repointed to the new window; a reference or pointer taken from the
  // old one is dead after this call.
  TFormControl* Restart() {
    TObject::Free(control_);
    control_ = NewForm<TFormControl>(FormsApp());
    return control_;
  }
};

// Sets the options, saves them, then replaces the window and reads them back. The values differ
// from the creation values, so an option that was not stored or not read shows up as its default
// and fails.
TEST_F(OptionSettings, EveryOptionIsWrittenInItsOrderAndComesBack) {
  TFormControl& c = *control_;
  reru::CMangaControl& state = host_->control;
  // Every stored option away from its default.
  c.CheckBoxBrushAA->SetChecked(false);
  c.CheckBoxBrushBezier->SetChecked(false);
  c.UpDownDot->SetPosition(3);
  c.ComboBoxStampType->SetItemIndex(0);
  c.ComboBoxStampMode->SetItemIndex(0);
  c.ComboBoxBrushBuffer->SetItemIndex(17);
  c.CheckBoxErasePressureSize->SetChecked(false);
  c.CheckBoxErasePressureTrans->SetChecked(true);
  c.CheckBoxEraseFade->SetChecked(true);
  c.CheckBoxMoveActive->SetChecked(true);
  c.CheckBoxMoveUndo->SetChecked(true);
  // The eraser's size, minimum and alpha are set in the tool state and not in a control.
  // SaveSettings has to take these three from there, while the options around them come from the
  // window.
  state.eraserInfo.size = 33.5;
  state.eraserInfo.minR = 0.25;
  state.eraserInfo.alpha = 0.5;
  c.CheckBoxFillAA->SetChecked(false);
  c.EditFillWidth->SetText(L"42");
  c.UpdateFillWidthDpi();
  c.CheckBoxFillOddEven->SetChecked(true);
  c.UpDownBucketExtend->SetPosition(-7);
  c.ComboBoxBucketType->SetItemIndex(1);
  c.CheckBoxBucketAA->SetChecked(true);
  c.CheckBoxBucketProtect->SetChecked(false);
  c.CheckBoxBucketLeak->SetChecked(true);
  // The list holds steps, not pixels: entry 4 is expected as 15 in the tool state further down,
  // and entry 3 of the wand's list as 12.
  c.ComboBoxBucketLeak->SetItemIndex(4);
  c.CheckBoxSelectAA->SetChecked(false);
  c.CheckBoxSelectOddEven->SetChecked(true);
  c.UpDownWandExtend->SetPosition(12);
  c.ComboBoxWandType->SetItemIndex(1);
  c.CheckBoxSelectPenAA->SetChecked(false);
  c.CheckBoxWandRef->SetChecked(false);
  c.CheckBoxWandAA->SetChecked(true);
  c.CheckBoxWandLeak->SetChecked(true);
  c.ComboBoxWandLeak->SetItemIndex(3);
  c.ComboBoxGradColor->SetItemIndex(2);
  c.ComboBoxGradType->SetItemIndex(1);
  c.ComboBoxGradWrap->SetItemIndex(2);
  c.CheckBoxSpoitIgnore->SetChecked(true);
  c.CheckBoxSpoitDraft->SetChecked(false);
  c.UpDownDivWidth->SetPosition(9);
  c.UpDownDivHeight->SetPosition(11);
  c.ComboBoxDivWidthUnit->SetItemIndex(1);
  c.ComboBoxDivHeightUnit->SetItemIndex(1);
  c.CheckBoxTextAA->SetChecked(true);
  c.SaveSettings();
  // The whole lists are compared, so a missing key, an extra key or two swapped keys fails. A new
  // stored option needs its place in kKeyOrder as well.
  EXPECT_EQ(KeysOf(host_->config, "ControlWindow"), kKeyOrder);

  // The tool state forgets the eraser; the restart brings it back from the settings alone.
  state.eraserInfo = reru::CBrushInfo();
  // From here on c refers to a freed window, so the checks go through d. The state reference stays
  // good because the host owns the tool state.
  TFormControl& d = *Restart();
  EXPECT_FALSE(d.CheckBoxBrushAA->Checked());
  EXPECT_FALSE(d.CheckBoxBrushBezier->Checked());
  EXPECT_EQ(d.UpDownDot->Position(), 3);
  EXPECT_EQ(d.ComboBoxStampType->ItemIndex(), 0);
  EXPECT_EQ(d.ComboBoxStampMode->ItemIndex(), 0);
  EXPECT_EQ(d.ComboBoxBrushBuffer->ItemIndex(), 17);
  EXPECT_FALSE(d.CheckBoxErasePressureSize->Checked());
  EXPECT_TRUE(d.CheckBoxErasePressureTrans->Checked());
  EXPECT_TRUE(d.CheckBoxEraseFade->Checked());
  EXPECT_TRUE(d.CheckBoxMoveActive->Checked());
  EXPECT_TRUE(d.CheckBoxMoveUndo->Checked());
  // No ApplyToControl has run on the new window yet: making the window is enough to put the stored
  // eraser values into the tool state. The stored size goes to both size and savedSize.
  EXPECT_DOUBLE_EQ(state.eraserInfo.size, 33.5);
  EXPECT_DOUBLE_EQ(state.eraserInfo.savedSize, 33.5);
  EXPECT_DOUBLE_EQ(state.eraserInfo.minR, 0.25);
  EXPECT_DOUBLE_EQ(state.eraserInfo.alpha, 0.5);
  EXPECT_FALSE(d.CheckBoxFillAA->Checked());
  EXPECT_DOUBLE_EQ(d.fillWidth.Width(), 42.0);
  EXPECT_TRUE(d.CheckBoxFillOddEven->Checked());
  EXPECT_EQ(d.UpDownBucketExtend->Position(), -7);
  EXPECT_EQ(d.ComboBoxBucketType->ItemIndex(), 1);
  EXPECT_TRUE(d.CheckBoxBucketAA->Checked());
  EXPECT_FALSE(d.CheckBoxBucketProtect->Checked());
  EXPECT_TRUE(d.CheckBoxBucketLeak->Checked());
  EXPECT_EQ(d.ComboBoxBucketLeak->ItemIndex(), 4);
  EXPECT_FALSE(d.CheckBoxSelectAA->Checked());
  EXPECT_TRUE(d.CheckBoxSelectOddEven->Checked());
  EXPECT_EQ(d.UpDownWandExtend->Position(), 12);
  EXPECT_EQ(d.ComboBoxWandType->ItemIndex(), 1);
  EXPECT_FALSE(d.CheckBoxSelectPenAA->Checked());
  EXPECT_FALSE(d.CheckBoxWandRef->Checked());
  EXPECT_TRUE(d.CheckBoxWandAA->Checked());
  EXPECT_TRUE(d.CheckBoxWandLeak->Checked());
  EXPECT_EQ(d.ComboBoxWandLeak->ItemIndex(), 3);
  EXPECT_EQ(d.ComboBoxGradColor->ItemIndex(), 2);
  EXPECT_EQ(d.ComboBoxGradType->ItemIndex(), 1);
  EXPECT_EQ(d.ComboBoxGradWrap->ItemIndex(), 2);
  EXPECT_TRUE(d.CheckBoxSpoitIgnore->Checked());
  EXPECT_FALSE(d.CheckBoxSpoitDraft->Checked());
  EXPECT_EQ(d.UpDownDivWidth->Position(), 9);
  EXPECT_EQ(d.UpDownDivHeight->Position(), 11);
  EXPECT_EQ(d.ComboBoxDivWidthUnit->ItemIndex(), 1);
  EXPECT_EQ(d.ComboBoxDivHeightUnit->ItemIndex(), 1);
  EXPECT_TRUE(d.CheckBoxTextAA->Checked());

  // What was read reaches the canvas tools at the next copy.
  d.ApplyToControl();
  // The leak lists reach the tool state as pixels: entry 4 gives 15 and entry 3 gives 12. Both
  // "leak" boxes were stored as checked; with the box off the value would be 0, whatever the list
  // shows.
  EXPECT_EQ(state.bucketLeak, 15);
  EXPECT_EQ(state.wandLeak, 12);
  EXPECT_EQ(state.correction, 17);
  EXPECT_DOUBLE_EQ(state.lineWidth, 42.0);
  EXPECT_EQ(state.divideWidth, 9);
}

// Covers stored values that come back changed: a stabiliser that is clamped, an eraser size that
// fills two fields, and a line width that loses its fraction and its unit.
TEST_F(OptionSettings, StoredValuesAsTheyComeBack) {
  reru::CConfigFile& config = host_->config;
  // A stabiliser beyond the list is its strongest entry.
  config.SetNum("ControlWindow", "BrushBuffer", 99);
  // The eraser's size before any brush window is touched: live and stored size alike.
  config.SetReal("ControlWindow", "EraserR", 25.0);
  Restart();
  // The list runs from 0 to 40, so 99 ends at the entry "40". This key is clamped to the list,
  // unlike the other list options, which fall back to their default when the index is out of
  // range.
  EXPECT_EQ(control_->ComboBoxBrushBuffer->Text(), L"40");
  EXPECT_DOUBLE_EQ(host_->control.eraserInfo.size, 25.0);
  EXPECT_DOUBLE_EQ(host_->control.eraserInfo.savedSize, 25.0);

  // A width typed in centimetres is stored in whole pixels and comes back in pixels.
  control_->ComboBoxFillWidth->SetItemIndex(1);
  control_->ComboBoxFillWidthSelect(control_->ComboBoxFillWidth);
  // Sets the width in pixels at 600 dpi, past the edit box: 12.7 pixels are about 0.054 cm, which
  // two decimals of a centimetre can't hold (0.05 cm would be 11.8 pixels).
  control_->fillWidth.SetPixelsX(12.7, 600);
  // The fraction has to be there before the save, or the check for 12 below would say nothing
  // about how it is cut.
  ASSERT_NEAR(control_->fillWidth.Width(), 12.7, 1e-9);
  control_->SaveSettings();
  std::int32_t stored = 0;
  ASSERT_TRUE(config.GetNum("ControlWindow", "FillWidth", stored));
  // The fraction is cut off, not rounded: 12.7 is stored as 12, where rounding would give 13.
  EXPECT_EQ(stored, 12);
  Restart();
  // The section has no key for the width's unit, so the window starts in pixels again. The stored
  // 12 is therefore read as 12 pixels and not as 12 centimetres.
  EXPECT_EQ(control_->ComboBoxFillWidth->ItemIndex(), CUnitSizeEdit::kPixel);
  EXPECT_EQ(control_->EditFillWidth->Text(), L"12");
  EXPECT_DOUBLE_EQ(control_->fillWidth.Width(), 12.0);
}

// A section written by hand or by a damaged file: every value outside what its control offers
// keeps the control's default, and nothing outside a field's range reaches the tool state.
TEST_F(OptionSettings, ValuesOutsideTheirControlKeepTheDefaults) {
  reru::CConfigFile& config = host_->config;
  // Several values lie just past an end: 5 follows the last leak entry 4, 33 is one more than an
  // extension of 32, and 0 and 1001 lie on either side of the accepted division values.
  const struct {
    const char* key;
    std::int32_t value;
  } nums[] = {
      {"BrushDot", 9},         {"BrushStamp", 3},         {"BrushStampMode", -1},   {"FillBucketExtend", 33},
      {"FillBucketType", 2},   {"FillBucketLeakIndex", 5}, {"SelectWandExtend", -99}, {"SelectWandType", 7},
      {"SelectWandLeakIndex", -3}, {"GradColor", 4},      {"GradType", 2},          {"GradWrap", 3},
      {"DivideValueX", 0},     {"DivideValueY", 1001},    {"DivideUnitX", 2},       {"DivideUnitY", -1},
      {"FillWidth", -5},
  };
  for (const auto& n : nums) config.SetNum("ControlWindow", n.key, n.value);
  const struct {
    const char* key;
    double value;
  } reals[] = {{"EraserR", -3.0}, {"EraserMinR", 1.5}, {"EraserAlpha", -0.1}};
  for (const auto& r : reals) config.SetReal("ControlWindow", r.key, r.value);
  config.SetNum("ControlWindow", "BrushBuffer", -8);  // below the list: its first entry
  Restart();

  TFormControl& c = *control_;
  // The default and not the nearest allowed value: 9 clamped to the up-down's maximum would give
  // 3. The stamp type shows the same, as 3 clamped to its list would give 2 and not 1.
  EXPECT_EQ(c.UpDownDot->Position(), 1);
  EXPECT_EQ(c.ComboBoxStampType->ItemIndex(), 1);
  EXPECT_EQ(c.ComboBoxStampMode->ItemIndex(), 1);
  EXPECT_EQ(c.UpDownBucketExtend->Position(), 0);
  EXPECT_EQ(c.ComboBoxBucketType->ItemIndex(), 0);
  EXPECT_EQ(c.ComboBoxBucketLeak->ItemIndex(), 1);
  EXPECT_EQ(c.UpDownWandExtend->Position(), 0);
  EXPECT_EQ(c.ComboBoxWandType->ItemIndex(), 0);
  EXPECT_EQ(c.ComboBoxWandLeak->ItemIndex(), 1);
  EXPECT_EQ(c.ComboBoxGradColor->ItemIndex(), 0);
  EXPECT_EQ(c.ComboBoxGradType->ItemIndex(), 0);
  EXPECT_EQ(c.ComboBoxGradWrap->ItemIndex(), 0);
  EXPECT_EQ(c.UpDownDivWidth->Position(), 4);
  EXPECT_EQ(c.UpDownDivHeight->Position(), 4);
  EXPECT_EQ(c.ComboBoxDivWidthUnit->ItemIndex(), 0);
  EXPECT_EQ(c.ComboBoxDivHeightUnit->ItemIndex(), 0);
  EXPECT_DOUBLE_EQ(c.fillWidth.Width(), 15.0);
  EXPECT_EQ(c.ComboBoxBrushBuffer->ItemIndex(), 0);

  reru::CMangaControl& state = host_->control;
  // A fresh object supplies the expected numbers, so the check follows CBrushInfo if its defaults
  // change. It holds because the rejected eraser values leave the tool state as it was.
  const reru::CBrushInfo defaults;
  EXPECT_DOUBLE_EQ(state.eraserInfo.size, defaults.size);
  EXPECT_DOUBLE_EQ(state.eraserInfo.minR, defaults.minR);
  EXPECT_DOUBLE_EQ(state.eraserInfo.alpha, defaults.alpha);
  // With the box off bucketLeak would be 0 for any list entry. Checking it lets the default entry
  // 1 show itself as 4 below.
  c.CheckBoxBucketLeak->SetChecked(true);
  c.ApplyToControl();
  EXPECT_EQ(state.dotSize, 1);
  EXPECT_EQ(state.stampType, 1);
  EXPECT_EQ(state.bucketType, 0);
  EXPECT_EQ(state.bucketLeak, 4);
  EXPECT_EQ(state.gradColor, 0);
  EXPECT_EQ(state.divideWidth, 4);
  EXPECT_EQ(state.divideHeightUnit, 0);
  EXPECT_EQ(state.wandExtend, 0);
}

// A section that exists but lacks most keys must act like no section for those keys. A missing
// "Visible" counts as shown, and the eraser in the tool state keeps the size of a new CBrushInfo.
TEST_F(OptionSettings, MissingKeysKeepTheCreationValues) {
  // Only the place is stored: the window is shown there, every option as created.
  host_->config.SetNum("ControlWindow", "Left", 300);
  host_->config.SetNum("ControlWindow", "Top", 200);
  Restart();
  EXPECT_EQ(control_->Left(), 300);
  EXPECT_TRUE(control_->visibleSetting);
  EXPECT_TRUE(control_->CheckBoxBrushAA->Checked());
  EXPECT_TRUE(control_->CheckBoxSpoitDraft->Checked());
  EXPECT_EQ(control_->ComboBoxStampMode->ItemIndex(), 1);
  EXPECT_DOUBLE_EQ(control_->fillWidth.Width(), 15.0);
  EXPECT_DOUBLE_EQ(host_->control.eraserInfo.size, reru::CBrushInfo().size);
}

}  // namespace
