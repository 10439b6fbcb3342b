/*
 * Gives line-drawing dialogs their common controls, preview timing and apply. A moving bar draws a
 * quick preview at once and stamps lastChange; the timer draws a full one when the values differ
 * from the last snapshot and the controls have rested. Preview and Apply both call the derived
 * class's DrawLines with a callback that sets the target, mask and clip and then reseeds the
 * generator, so both start from the same random state. Preview draws into the view's filter
 * images, while Apply draws a coverage image and pastes it into the layer.
 */
#include "filters/FilterLineDialog.h"

#include <algorithm>
#include <cwchar>
#include <initializer_list>
#include <memory>

#include "document/LayerRefresh.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "edit/EditFrame.h"
#include "edit/ProgressFrame.h"
#include "filters/engine/LineGenerator.h"
#include "foundation/Progress.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "image/Random.h"
#include "image/Units.h"
#include "input/state/MangaControl.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "view/MangaView.h"
#include "view/MangaViewFilter.h"

namespace {

// The layout of a row: label, bar, value label.
constexpr int kLabelWidth = 104;
constexpr int kBarWidth = 176;
constexpr int kBarHeight = 25;

}  // namespace

// Accepts null for either control, so UpdateLabels can name the wave rows even in a dialog that
// never created them.
void ShowPosition(TLabel* label, const TTrackBar* bar) {
  if (label != nullptr && bar != nullptr) label->SetCaption(std::to_wstring(bar->Position()));
}

TFormFilterLine::TFormFilterLine(TComponent* Owner, const wchar_t* name, const UnicodeString& caption,
                                 int clientWidth, int clientHeight)
    : TFormFilter(Owner, name, caption, clientWidth, clientHeight) {
  // The first seed comes from the clock; from here on only ButtonRndClick replaces it.
  seed = reru::GetTickMs();
  OnShow = [this](TObject* s) { FormShow(s); };
}

TFormFilterLine::~TFormFilterLine() = default;

// Stores the new label through `label`, and the value label through `value` unless that is null,
// and returns the bar. Bars made here share one change handler, so a new row gets quick previews
// without further wiring.
TTrackBar* TFormFilterLine::AddBarRow(TLabel*& label, const wchar_t* labelName, const UnicodeString& caption,
                                      const wchar_t* barName, int minimum, int maximum, int position, TLabel** value,
                                      const wchar_t* valueName, int x, int y) {
  label = AddLabel(this, labelName, x, y + 5, caption);
  TTrackBar* bar = AddTrackBar(barName, x + kLabelWidth, y, kBarWidth, kBarHeight, minimum, maximum, position);
  if (value != nullptr) *value = AddLabel(this, valueName, x + kLabelWidth + kBarWidth + 6, y + 5, L"");
  // Attached after the bar has its start position, so building the dialog does not set off a
  // preview.
  bar->OnChange = [this](TObject* s) { TrackBarLenChange(s); };
  return bar;
}

// The canvas middle is written first and then replaced if there is a selection mask. A mask whose
// content starts at x = 100 and is 60 wide gives x = 130.
void TFormFilterLine::StartCentre(const reru::CMangaEngine& document, double& x, double& y) {
  x = document.GetWidth() / 2;
  y = document.GetHeight() / 2;
  if (const reru::CImageTile8* mask = SelectionMask()) {
    const reru::NRECT r = mask->ContentBounds();
    x = r.x + r.width / 2;
    y = r.y + r.height / 2;
  }
}

void TFormFilterLine::AddCommonBars(int x, int y, int rowHeight, int lengthStart) {
  TrackBarLen = AddBarRow(LabelLength, L"LabelLength", FilterText(L"長さ", L"Length"), L"TrackBarLen", 4, 100, lengthStart,
                          &LabelLenValue, L"LabelLenValue", x, y);
  TrackBarWidth = AddBarRow(LabelWidth, L"LabelWidth", FilterText(L"線の太さ", L"Line Width"), L"TrackBarWidth", 4,
                            100, 33, &LabelWidthValue, L"LabelWidthValue", x, y + rowHeight);
  TrackBarDensity = AddBarRow(LabelDensity, L"LabelDensity", FilterText(L"密度", L"Density"), L"TrackBarDensity", 1,
                              100, 25, &LabelDensityValue, L"LabelDensityValue", x, y + 2 * rowHeight);
  TrackBarLenRandom = AddBarRow(LabelLengthRandom, L"LabelLengthRandom", FilterText(L"長さランダム", L"Length Random"),
                                L"TrackBarLenRandom", 0, 100, 20, &LabelLenRandomValue, L"LabelLenRandomValue", x,
                                y + 3 * rowHeight);
  TrackBarDensityRandom =
      AddBarRow(LabelDensityRandom, L"LabelDensityRandom", FilterText(L"密度ランダム", L"Density Random"),
                L"TrackBarDensityRandom", 0, 100, 20, &LabelDensityRandomValue, L"LabelDensityRandomValue", x,
                y + 4 * rowHeight);
  TrackBarWidthRandom =
      AddBarRow(LabelWidthRandom, L"LabelWidthRandom", FilterText(L"太さランダム", L"Width Random"),
                L"TrackBarWidthRandom", 0, 100, 0, &LabelWidthRandomValue, L"LabelWidthRandomValue", x,
                y + 5 * rowHeight);
}

void TFormFilterLine::AddWaveRows(int x, int y, int rowHeight) {
  LabelWaveNum = AddLabel(this, L"LabelWaveNum", x, y + 5, FilterText(L"波の数", L"Waves"));
  EditWaveNum = AddEdit(this, L"EditWaveNum", x + kLabelWidth, y + 2, 60, L"0");
  UpDownWaveNum = AddUpDown(this, L"UpDownWaveNum", EditWaveNum, 0, 1024, 0);
  AddNumberBox(EditWaveNum, LabelWaveNum, TNumberKind::kClampedWhole);
  EditWaveNum->OnChange = [this](TObject* s) { EditWaveNumChange(s); };
  EditWaveNum->OnKeyDown = [this](TObject* s, std::uint16_t& key, TShiftState shift) { EditWaveNumKeyDown(s, key, shift); };
  UpDownWaveNum->OnChangePosition = [this](TObject* s) { UpDownWaveNumChanging(s); };
  UpDownWaveNum->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int px, int py) {
    UpDownWaveNumMouseDown(s, b, sh, px, py);
  };
  TrackBarWavePower = AddBarRow(LabelWavePower, L"LabelWavePower", FilterText(L"波の振幅", L"Wave Amplitude"),
                                L"TrackBarWavePower", 0, 50, 10, &LabelWavePowerValue, L"LabelWavePowerValue", x,
                                y + rowHeight);
  TrackBarWavePhase = AddBarRow(LabelWavePhase, L"LabelWavePhase", FilterText(L"波の位相", L"Wave Phase"),
                                L"TrackBarWavePhase", 0, 100, 0, &LabelWavePhaseValue, L"LabelWavePhaseValue", x,
                                y + 2 * rowHeight);
  // Must follow the two bars: it uses them and their labels without a null check. The count starts
  // at 0, so the rows start disabled.
  EnableWaveRows();
}

// Called on each timer tick, so a control is touched only when its state really differs.
void TFormFilterLine::EnableWaveRows() {
  if (UpDownWaveNum == nullptr) return;
  const bool on = WaveCount() != 0;
  for (TControl* c : std::initializer_list<TControl*>{TrackBarWavePower, TrackBarWavePhase, LabelWavePower,
                                                      LabelWavePowerValue, LabelWavePhase, LabelWavePhaseValue})
    if (c->Enabled() != on) c->SetEnabled(on);
}

// A typed number wins over the up-down and is clamped to its limits, so 5000 counts as 1024. Text
// that is not a number, such as an edit emptied while typing, falls back to the up-down's
// position.
int TFormFilterLine::WaveCount() const {
  if (UpDownWaveNum == nullptr) return 0;
  int typed = 0;
  if (ParseDialogInt(EditWaveNum->Text(), typed)) return std::clamp(typed, UpDownWaveNum->Min, UpDownWaveNum->Max);
  return UpDownWaveNum->Position();
}

// The wave count gets no quick preview. Its handlers only restart the rest period, and the timer
// draws once the input pauses.
void TFormFilterLine::UpDownWaveNumChanging(TObject*) {
  if (!resetting) lastChange = reru::GetTickMs();
}

void TFormFilterLine::UpDownWaveNumMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  if (!resetting) lastChange = reru::GetTickMs();
}

void TFormFilterLine::EditWaveNumKeyDown(TObject*, std::uint16_t&, TShiftState) {
  if (!resetting) lastChange = reru::GetTickMs();
}

void TFormFilterLine::EditWaveNumChange(TObject*) {
  // Typed numbers move the up-down too, so its arrows continue from them.
  int typed = 0;
  // A number equal to the current position is skipped, so the two controls do not keep setting
  // each other. One outside the limits leaves the up-down where it was, while WaveCount still
  // clamps it.
  if (ParseDialogInt(EditWaveNum->Text(), typed) && typed != UpDownWaveNum->Position() &&
      typed >= UpDownWaveNum->Min && typed <= UpDownWaveNum->Max)
    UpDownWaveNum->SetPosition(typed);
}

void TFormFilterLine::AddCommonControls(int checkX, int checkY, int resetX, int resetY, int rndX, int rndY) {
  CheckBoxAADraw =
      AddCheckBox(this, L"CheckBoxAADraw", checkX, checkY, 130, FilterText(L"アンチエイリアス", L"Anti-aliasing"), true);
  CheckBoxAADraw->OnClick = [this](TObject* s) { CheckBoxAADrawClick(s); };
  ButtonReset = AddButton(this, L"ButtonReset", resetX, resetY, 98, 25, FilterText(L"リセット", L"Reset"));
  ButtonReset->OnClick = [this](TObject* s) { ButtonResetClick(s); };
  ButtonRnd = AddButton(this, L"ButtonRnd", rndX, rndY, 98, 25, FilterText(L"乱数初期化", L"New Random"));
  ButtonRnd->OnClick = [this](TObject* s) { ButtonRndClick(s); };
  StatusBar = AddSimpleStatusBar(this, L"StatusBar");
  Timer = AddTimer(L"Timer", [this] { TimerTimer(this); });
}

// A position counts quarter pixels of half the line width, hence the factor 2 for the full width.
// Position 33 is 8.25 pixels on each side of the middle and shows as 16.50 px.
std::wstring TFormFilterLine::WidthText(int position, int dpi) {
  const double pixels = position * 0.25 * 2.0;
  const double millimetres = reru::PixelToCm(pixels, dpi) * 10.0;
  wchar_t text[64];
  std::swprintf(text, 64, L"%.2f px / %.2f mm", pixels, millimetres);
  return text;
}

void TFormFilterLine::UpdateLabels() {
  ShowPosition(LabelLenValue, TrackBarLen);
  ShowPosition(LabelDensityValue, TrackBarDensity);
  ShowPosition(LabelLenRandomValue, TrackBarLenRandom);
  ShowPosition(LabelDensityRandomValue, TrackBarDensityRandom);
  ShowPosition(LabelWidthRandomValue, TrackBarWidthRandom);
  // Neither the label nor the bar is checked for null here, so AddCommonBars must have run before
  // the first call.
  LabelWidthValue->SetCaption(WidthText(TrackBarWidth->Position(), ToolWindowHost().DocumentDpi()));
  ShowPosition(LabelWavePowerValue, TrackBarWavePower);
  ShowPosition(LabelWavePhaseValue, TrackBarWavePhase);
}

// Turns percent positions into fractions, so 25 becomes 0.25. The width is passed as half the line
// width, so position 33 gives 8.25 while its label shows 16.50 px. Without wave controls the
// generator's wave fields stay as they were.
void TFormFilterLine::ReadCommon(reru::CLineGenerator& g) const {
  g.length = TrackBarLen->Position() / 100.0;
  g.width = TrackBarWidth->Position() * 0.25;
  g.density = TrackBarDensity->Position() / 100.0;
  g.lengthRandom = TrackBarLenRandom->Position() / 100.0;
  g.densityRandom = TrackBarDensityRandom->Position() / 100.0;
  g.widthRandom = TrackBarWidthRandom->Position() / 100.0;
  // A disabled box (1-bit layers) still decides.
  g.antialias = CheckBoxAADraw->Checked();
  if (UpDownWaveNum != nullptr) {
    g.waveCount = WaveCount();
    g.waveAmplitude = TrackBarWavePower->Position() / 100.0;
    g.wavePhase = TrackBarWavePhase->Position() / 100.0;
  }
}

// Also clears `released` and restarts the rest period, so HasChanged is false right afterwards and
// the timer stays idle until a value changes.
void TFormFilterLine::Snapshot() {
  remembered_ = Values();
  released = false;
  lastChange = reru::GetTickMs();
}

bool TFormFilterLine::HasChanged() const { return released || Values() != remembered_; }

void TFormFilterLine::RunLines(const std::function<void()>& setUp) {
  // `setUp` is captured by reference, so this callback must run before RunLines returns. The
  // snapshot comes after it, so values set there count as the starting state and not as a change.
  RunDialog([this, &setUp] {
    const reru::CMangaLayer* layer = CurrentLayer();
    CheckBoxAADraw->SetEnabled(layer == nullptr || layer->Type() != reru::CMangaLayer::k1bpp);
    if (setUp) setUp();
    Snapshot();
  });
}

// --- Handlers ---------------------------------------------------------------------------------

void TFormFilterLine::FormShow(TObject*) { Preview(false); }

void TFormFilterLine::TrackBarLenChange(TObject*) {
  if (resetting) return;
  Preview(true);
  // Stamped after the quick preview, so the time spent drawing does not use up the rest period.
  lastChange = reru::GetTickMs();
}

void TFormFilterLine::ButtonRndClick(TObject*) {
  seed = reru::GetTickMs();
  Preview(false);
}

void TFormFilterLine::CheckBoxAADrawClick(TObject*) {
  if (!resetting) Preview(false);
}

void TFormFilterLine::TimerTimer(TObject*) {
  // Runs before the early returns, so the wave rows follow a typed count at the next tick without
  // waiting for the rest period.
  EnableWaveRows();
  if (!HasChanged()) return;
  // The unsigned difference stays right when the 32-bit tick count wraps: from 0xFFFFFF00 to
  // 0x00000300 it gives 1024 ms, which is over the limit of 800.
  if (static_cast<std::uint32_t>(reru::GetTickMs() - lastChange) <= kLineRestMs) return;
  Snapshot();
  Preview(false);
}

// --- Preview ----------------------------------------------------------------------------------

void TFormFilterLine::Preview(bool quick) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  // Without a document the view is null too, so the one check below covers both.
  reru::CMangaView* view = document != nullptr ? host.View() : nullptr;
  if (view == nullptr) return;
  UpdateLabels();
  reru::CMangaViewFilter* filter = view->GetFilter();
  filter->Begin(kFilterPreviewMargin);
  reru::CMangaLayer* layer = CurrentLayer();
  const reru::CImageTile8* mask = SelectionMask();
  std::unique_ptr<reru::CWaitCursorScope> wait;
  // Held by a pointer so that the wait cursor lasts until the function ends, but only for full
  // previews; on a drag it would flicker.
  if (!quick) wait = std::make_unique<reru::CWaitCursorScope>();

  if (layer != nullptr) {
    const reru::NRECT visible = view->VisibleCanvasRect();
    const double scale = filter->GetLevelScale();
    const std::uint32_t colour = host.Control().GetForeColor();
    // A 1-bit layer shows what the paste will do with the colour: set the bits or clear them.
    const bool sets = reru::PasteSetsBits1(colour);
    reru::NRECT area(0, 0, document->GetWidth(), document->GetHeight());
    const std::uint32_t start = reru::GetTickMs();
    // Only full previews record their time, so a fast one-pixel preview cannot switch the next one
    // back to slow lines. After a full preview of 200 ms, dragging uses line mode until a later
    // full one takes 150 ms or less.
    const bool lineMode = quick && lastPreviewTime > kLineSlowPreviewMs;
    bool drawn = true;
    auto prepare = [&](reru::CLineGenerator& g) {
      // The preview image follows the layer, so the canvas-based mask needs the layer's offset.
      // Apply draws at canvas size and passes 0, 0.
      g.SetMask(mask, layer->OffsetX(), layer->OffsetY());
      g.SetClipRect(visible.x, visible.y, visible.width, visible.height);
      g.SetLineMode(lineMode);
      switch (layer->Type()) {
        case reru::CMangaLayer::k32bpp:
          g.target32 = &filter->GetImage32();
          g.colour32 = colour;
          break;
        case reru::CMangaLayer::k8bpp:
          g.target8 = &filter->GetImage8();
          g.value8 = reru::PasteValue8(colour);
          break;
        case reru::CMangaLayer::k1bpp:
          // Zoomed out, the preview of a 1-bit layer is its 8-bit coverage level.
          if (filter->GetLevel() == 0) {
            g.target1 = &filter->GetImage1();
            g.value1 = sets ? 1 : 0;
          } else {
            g.target8 = &filter->GetImage8();
            g.value8 = sets ? 255 : 0;
          }
          break;
        default: break;
      }
      // Reseeding belongs in this callback so that each drawing begins from the same random state.
      // Without it the lines would jump on every preview, and Apply would draw others than those
      // shown.
      reru::srand(seed);
    };
    switch (layer->Type()) {
      case reru::CMangaLayer::k32bpp:
      case reru::CMangaLayer::k8bpp:
      case reru::CMangaLayer::k1bpp: DrawLines(prepare, area, scale); break;
      default: drawn = false; break;
    }
    // Layers of other types draw nothing, so they must not record a time near zero that would turn
    // line mode off.
    if (!quick && drawn) lastPreviewTime = reru::GetTickMs() - start;
  }
  // Also reached without a layer: Begin has already run, and the view must be redrawn to match.
  host.ClearAndRedraw();
}

// --- Apply ------------------------------------------------------------------------------------

void TFormFilterLine::Apply() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaView* view = document != nullptr ? host.View() : nullptr;
  reru::CMangaLayer* layer = CurrentLayer();
  if (view == nullptr || layer == nullptr) return;
  const reru::CImageTile8* mask = SelectionMask();
  reru::CProgressFrame progress(false);
  const int kind = layer->Type();
  if (kind != reru::CMangaLayer::k32bpp && kind != reru::CMangaLayer::k8bpp && kind != reru::CMangaLayer::k1bpp)
    return;
  // Only a 1-bit layer can go through the screen, whatever the derived dialog answers for other
  // depths.
  const bool halftone = kind == reru::CMangaLayer::k1bpp && HalftonePaste();

  reru::CImageTile8 coverage;
  // If the image cannot be allocated the apply ends here, before any paste, so the layer and the
  // undo list stay as they were.
  if (!coverage.Resize(document->GetWidth(), document->GetHeight())) return;
  reru::NRECT area(0, 0, document->GetWidth(), document->GetHeight());
  DrawLines(
      [&](reru::CLineGenerator& g) {
        // Thin line ends fade into dots through the screen only when they were drawn soft.
        if (halftone) g.antialias = true;
        g.SetMask(mask, 0, 0);
        g.SetProgress(reru::GetProgressCallback());
        g.SetHighQuality(true);
        if (mask != nullptr) {
          const reru::NRECT b = mask->ContentBounds();
          // Limits the drawing to the selection's bounds. With no selection no clip is set and the
          // lines may cover the whole canvas.
          g.SetClipRect(b.x, b.y, b.width, b.height);
        }
        g.target8 = &coverage;
        // Draws pure coverage, with 255 for a fully covered pixel. The foreground colour comes in
        // only with the paste, so one drawing serves all three depths.
        g.value8 = 255;
        reru::srand(seed);
      },
      area, 1.0);

  const std::uint32_t colour = host.Control().GetForeColor();
  reru::CMangaUndo* undo = host.Undo();
  const std::string label = UndoLabel();
  reru::NRECT pasted;
  switch (kind) {
    case reru::CMangaLayer::k32bpp: pasted = reru::PasteMask32(colour, coverage, document, undo, label); break;
    case reru::CMangaLayer::k8bpp: pasted = reru::PasteMask8(colour, coverage, document, undo, label); break;
    // Only 1-bit layers get here, because other types returned above. Adding a depth to that check
    // needs its own case here.
    default:
      pasted = halftone ? reru::PasteMaskHalftone1(colour, coverage, 70, document->GetDpi(), document, undo, label)
                        : reru::PasteMask1(colour, coverage, document, undo, label);
      break;
  }
  // An empty rectangle means the paste changed nothing, so there is nothing to refresh.
  if (!pasted.IsZero()) reru::RefreshLayerRect(view, layer, pasted);
}
