/*
 * Blurs in short time slices, so that the canvas shows the lens blur growing while the dialog
 * stays usable. Restart loads the preview image and starts `blur`; each timer tick then has
 * Preview run one slice and copy the output so far to the canvas. `changed` says that the bars
 * moved since the last start, `pending` that Preview still has work to do. Apply uses the same
 * `blur` object on the layer itself, but loops until it ends.
 */
#include "filters/FilterLensWin.h"

#include <cmath>
#include <cwchar>

#include "document/MangaLayer.h"
#include "filters/engine/FilterInfo.h"
#include "foundation/MultiThread.h"
#include "foundation/WaitCursor.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "view/MangaView.h"
#include "view/MangaViewFilter.h"

TFormFilterLens* FormFilterLens = nullptr;

namespace {

// Halves away from zero.
int RoundRadius(double radius) { return static_cast<int>(std::lround(radius)); }

// Multithreading is asked for at every slice, so a change of that setting takes effect within a
// running blur.
void StepSlice(reru::CLensBlur& blur) {
  if (reru::IsMultiThread())
    blur.StepThreaded(TFormFilterLens::kSliceMs);
  else
    blur.Step(TFormFilterLens::kSliceMs);
}

// Null without a document, a view or a running preview; the view is asked for only once a document
// is known to exist.
reru::CMangaViewFilter* ActivePreview() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaView* view = host.Document() != nullptr ? host.View() : nullptr;
  return view != nullptr ? view->GetFilter() : nullptr;
}

}  // namespace

TFormFilterLens::TFormFilterLens(TComponent* Owner)
    : TFormFilter(Owner, L"FormFilterLens", FilterText(L"レンズぼかし", L"Lens Blur"), 330, 136) {
  FormFilterLens = this;
  LabelRadius = AddLabel(this, L"LabelRadius", 8, 12, FilterText(L"半径", L"Radius"));
  // The bars start right of "Brightness" and end where the design's did.
  TrackBarRadius = AddTrackBar(L"TrackBarRadius", 72, 8, 192, 25, 0, 200, 10);
  LabelRadiusValue = AddLabel(this, L"LabelRadiusValue", 272, 12, L"");
  LabelBright = AddLabel(this, L"LabelBright", 8, 44, FilterText(L"明るさ", L"Brightness"));
  TrackBarAdjust = AddTrackBar(L"TrackBarAdjust", 72, 40, 192, 25, 0, 100, 0);
  LabelBrightValue = AddLabel(this, L"LabelBrightValue", 272, 44, L"");
  AddPreviewCheckBox(8, 76);
  AddButtons(120, 224, 104);
  // Comes after AddPreviewCheckBox, as the pointer is null until then. This dialog needs its own
  // click handler because Preview returns at once unless `pending` is set.
  CheckBoxPreview->OnClick = [this](TObject* s) { LensPreviewClick(s); };

  mapper.AddPoint(0.0, 1.0);
  mapper.AddPoint(0.4, 10);
  mapper.AddPoint(0.6, 50);
  mapper.AddPoint(0.85, 100);
  mapper.AddPoint(1.0, 300);
  // The curve begins at 1.0 here, so 1 px is position 0.
  lastPosition = static_cast<int>(std::trunc(mapper.ValueToPos(1.0, TrackBarRadius->Max())));

  TrackBarRadius->OnChange = [this](TObject* s) { TrackBarChange(s); };
  TrackBarAdjust->OnChange = [this](TObject* s) { TrackBarChange(s); };
  TrackBarRadius->SetTickStyle(tsAuto);
  TrackBarRadius->SetFrequency(20);
  TrackBarAdjust->SetTickStyle(tsAuto);
  TrackBarAdjust->SetFrequency(20);
  TimerUpdate = AddTimer(L"TimerUpdate", [this] { TimerUpdateTimer(this); });
  OnShow = [this](TObject* s) { FormShow(s); };
  OnHide = [this](TObject* s) { FormHide(s); };
}

TFormFilterLens::~TFormFilterLens() {
  if (FormFilterLens == this) FormFilterLens = nullptr;
}

void TFormFilterLens::Run() {
  if (FormFilterLens != nullptr) FormFilterLens->RunDialog();
}

double TFormFilterLens::Radius() const { return mapper.PosToValue(TrackBarRadius->Position(), TrackBarRadius->Max()); }

// The brightness bar's 0 to 100 becomes an exponent of 2.0 to 4.0; position 50 gives 3.0.
double TFormFilterLens::Exponent() const { return 2.0 + 2.0 * TrackBarAdjust->Position() * 0.01; }

void TFormFilterLens::UpdateTexts() {
  LabelRadiusValue->SetCaption(RadiusText(Radius()));
  wchar_t text[16];
  std::swprintf(text, 16, L"%.1f", Exponent());
  LabelBrightValue->SetCaption(text);
}

// Begin comes before Start, so the blur reads unfiltered pixels and not the result of the last
// run. The radius is scaled to the preview and then rounded: 50 px at a scale of 0.25 is 12.5 and
// becomes 13.
void TFormFilterLens::Restart() {
  reru::CMangaViewFilter* filter = ActivePreview();
  if (filter == nullptr) return;
  filter->Begin(kFilterPreviewMargin);
  reru::CFilterInfo info;
  ToolWindowHost().View()->GetFilterArgs(info);
  blur.Start(info, filter->GetImage32(), RoundRadius(Radius() * filter->GetLevelScale()), Exponent());
  pending = true;
}

// Does one slice per call and returns, unlike the other dialogs' previews, which run the whole
// engine. Once `pending` is false, further ticks cost nothing and do not redraw.
void TFormFilterLens::Preview() {
  if (!pending) return;
  reru::CMangaViewFilter* filter = ActivePreview();
  reru::CMangaLayer* layer = CurrentLayer();
  if (filter == nullptr || layer == nullptr) {
    pending = false;
    return;
  }
  if (layer->Type() != reru::CMangaLayer::k32bpp) {
    // Nothing of another kind will ever be blurred here.
    pending = false;
  } else if (PreviewOn()) {
    StepSlice(blur);
    if (blur.IsDone()) pending = false;
    // Copied after every slice, the last one included, so the finished picture also reaches the
    // canvas.
    filter->GetImage32().Copy(blur.GetOutput());
  } else {
    // With the box unticked, the unfiltered pixels are put back once and the work stops.
    filter->Begin(kFilterPreviewMargin);
    pending = false;
  }
  ToolWindowHost().ClearAndRedraw();
}

// The bars are read before the engine is built. The engine ignores the scale, which is 1 when
// applying.
void TFormFilterLens::Apply() {
  const double radius = Radius();
  const double exponent = Exponent();
  TFilterEngines engines;
  engines.on32 = [this, radius, exponent](const reru::CFilterInfo& info, reru::CImageTile32& image, double) {
    // The layer is left alone until the blur ends, so the blur reads it in place. Without its
    // output the blur has nothing to give back: the layer stays as it was.
    if (!blur.Start(info, image, RoundRadius(radius), exponent, reru::TLensSource::kReadInPlace)) {
      blur.ClearImages();
      return;
    }
    while (!blur.IsDone() && !blur.IsCancelled()) StepSlice(blur);
    // The output, the whole layer with the rows the blur reached, takes the layer's place.
    image.Swap(blur.GetOutput());
    // After the swap `blur` holds the layer's former pixels; clearing lets go of them.
    blur.ClearImages();
  };
  ApplyFilter("Filter (Lens Blur)", engines, {L"Lens Blur 32: ", L"", L""});
}

// Setting the position can raise a change event that sets `changed`, so the flag is cleared only
// after Restart; otherwise the timer would start the same blur again.
void TFormFilterLens::FormShow(TObject*) {
  TrackBarRadius->SetPosition(lastPosition);
  UpdateTexts();
  Restart();
  // The values shown are those just started.
  changed = false;
  Preview();
}

// With `pending` off, a late call of Preview does nothing, which matters because the images are
// gone from here on. The next opening starts afresh.
void TFormFilterLens::FormHide(TObject*) {
  lastPosition = TrackBarRadius->Position();
  pending = false;
  blur.ClearImages();
}

void TFormFilterLens::TrackBarChange(TObject*) {
  changed = true;
  rest.Touch();
}

// Setting `pending` lets Preview past its first test: unticking restores the unfiltered image,
// ticking takes up the slices again.
void TFormFilterLens::LensPreviewClick(TObject*) {
  pending = true;
  Preview();
}

void TFormFilterLens::TimerUpdateTimer(TObject*) {
  UpdateTexts();
  // `changed` stays set while the box is unticked, so bar movements made meanwhile lead to a
  // restart once it is ticked again.
  if (!PreviewOn()) return;
  if (changed && rest.Rested(kRestartRestMs)) {
    lastPosition = TrackBarRadius->Position();
    reru::CWaitCursorScope wait;
    Restart();
    changed = false;
  }
  // Runs on every tick and not just after a restart, since this call is what carries the blur
  // forward. While a bar is still moving, the blur of the earlier values goes on.
  Preview();
}
