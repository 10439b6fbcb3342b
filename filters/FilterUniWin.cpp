/*
 * Draws burst lines around a centre from the settings of the dialog. Prepare finds the centre when
 * the dialog is run, ReadParams moves the controls into a generator, and DrawLines draws with
 * both. The common bars, the wave rows, the preview and the final drawing come from
 * TFormFilterLine; this form adds the random position and the tapers at the two ends of a line.
 */
#include "filters/FilterUniWin.h"

#include "document/MangaEngine.h"
#include "filters/engine/UniLine.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"

TFormFilterUni* FormFilterUni = nullptr;

namespace {

constexpr int kLeft = 8;
constexpr int kRow = 28;

}  // namespace

TFormFilterUni::TFormFilterUni(TComponent* Owner)
    : TFormFilterLine(Owner, L"FormFilterUni", FilterText(L"ウニフラッシュ", L"Burst Lines"), 422, 404) {
  FormFilterUni = this;
  // The rows are 28 pixels apart from y = 8: the common bars fill rows 0 to 5, the random position
  // row 6 at 176, the tapers row 7 at 204, and the wave rows start at 232.
  AddCommonBars(kLeft, 8, kRow, 50);
  TrackBarOffsetRandom =
      AddBarRow(LabelOffsetRandom, L"LabelOffsetRandom", FilterText(L"位置ランダム", L"Position Random"),
                L"TrackBarOffsetRandom", 0, 100, 0, &LabelOffsetRandomValue, L"LabelOffsetRandomValue", kLeft,
                8 + 6 * kRow);
  const int tapers = 8 + 7 * kRow;
  // The boxes are as wide as their English captions ("Fade Out (Outside)"); the bar takes the rest.
  CheckBoxOutside = AddCheckBox(this, L"CheckBoxOutside", kLeft, tapers + 4, 126, FilterText(L"外抜き", L"Outer Taper"), true);
  CheckBoxInside = AddCheckBox(this, L"CheckBoxInside", kLeft + 130, tapers + 4, 118, FilterText(L"内抜き", L"Inner Taper"), true);
  TrackBarCenter = AddTrackBar(L"TrackBarCenter", kLeft + 250, tapers, 156, 25, 0, 100, 50);
  TrackBarCenter->SetHint(FilterText(L"入り抜きの中心位置", L"Where the thick part of the line sits"));
  TrackBarCenter->OnChange = [this](TObject* s) { TrackBarLenChange(s); };
  AddWaveRows(kLeft, 8 + 8 * kRow, kRow);
  AddCommonControls(kLeft, 324, 212, 320, 316, 320);
  AddButtons(212, 316, 352);

  CheckBoxOutside->OnClick = [this](TObject* s) { CheckBoxOutsideClick(s); };
  // Both boxes share one handler, since the state of the centre bar depends on the two together.
  CheckBoxInside->OnClick = [this](TObject* s) { CheckBoxOutsideClick(s); };
  UpdateLabels();
}

TFormFilterUni::~TFormFilterUni() {
  if (FormFilterUni == this) FormFilterUni = nullptr;
}

void TFormFilterUni::Run() {
  if (FormFilterUni != nullptr) FormFilterUni->RunLines([] { FormFilterUni->Prepare(); });
}

void TFormFilterUni::Prepare() {
  reru::CMangaEngine* document = ToolWindowHost().Document();
  // Without a document the centre keeps its former value.
  if (document == nullptr) return;
  StartCentre(*document, centreX, centreY);
}

void TFormFilterUni::ReadParams(reru::CUniLine& g) const {
  ReadCommon(g);
  g.taperOuter = CheckBoxOutside->Checked();
  g.taperInner = CheckBoxInside->Checked();
  // The bars hold whole percentages and the generator takes fractions: 50 becomes 0.5.
  g.taperCentre = TrackBarCenter->Position() / 100.0;
  g.positionRandom = TrackBarOffsetRandom->Position() / 100.0;
}

void TFormFilterUni::DrawLines(const std::function<void(reru::CLineGenerator&)>& prepare, reru::NRECT& area,
                               double scale) {
  reru::CUniLine g;
  ReadParams(g);
  // Runs after ReadParams, so the caller can override values the controls gave. The centre is no
  // part of the generator's settings and goes straight to Draw.
  prepare(g);
  g.Draw(area, scale, centreX, centreY);
}

std::vector<int> TFormFilterUni::Values() const {
  // The taper boxes are left out, as a click on them previews at once; the centre bar and the
  // random position are in.
  return {TrackBarLen->Position(),          TrackBarWidth->Position(),         TrackBarDensity->Position(),
          TrackBarLenRandom->Position(),    TrackBarDensityRandom->Position(), TrackBarWidthRandom->Position(),
          WaveCount(),                      TrackBarWavePower->Position(),     TrackBarWavePhase->Position(),
          TrackBarCenter->Position(),       TrackBarOffsetRandom->Position()};
}

void TFormFilterUni::UpdateLabels() {
  // The base class writes its own labels first; only the label of the added bar is left to do
  // here.
  TFormFilterLine::UpdateLabels();
  ShowPosition(LabelOffsetRandomValue, TrackBarOffsetRandom);
}

void TFormFilterUni::CheckBoxOutsideClick(TObject*) {
  if (!resetting) {
    Snapshot();
    Preview(false);
  }
  // The place of the thick part can be chosen only when both ends taper. This stands outside the
  // test above, so the bar's state is kept right during a reset too.
  TrackBarCenter->SetEnabled(CheckBoxOutside->Checked() && CheckBoxInside->Checked());
}

void TFormFilterUni::ButtonResetClick(TObject*) {
  // Makes the click handler skip its Snapshot and preview while the values change one by one; a
  // single preview follows at the end.
  resetting = true;
  TrackBarLen->SetPosition(50);
  TrackBarWidth->SetPosition(33);
  TrackBarDensity->SetPosition(25);
  TrackBarLenRandom->SetPosition(20);
  TrackBarDensityRandom->SetPosition(20);
  TrackBarWidthRandom->SetPosition(0);
  UpDownWaveNum->SetPosition(0);
  TrackBarWavePower->SetPosition(10);
  TrackBarWavePhase->SetPosition(0);
  TrackBarCenter->SetPosition(50);
  TrackBarOffsetRandom->SetPosition(0);
  CheckBoxOutside->SetChecked(true);
  CheckBoxInside->SetChecked(true);
  resetting = false;
  // Set directly, because a box that was already checked may not report a click. The wave rows
  // follow once the wave count is back at 0.
  TrackBarCenter->SetEnabled(true);
  EnableWaveRows();
  Preview(false);
  Snapshot();
}
