/*
 * Shifts colour channels by up to 64 pixels each way and previews with a delay. The bars only
 * stamp the time of a change; a timer then updates the texts and starts a preview once the bars
 * have rested and the shift differs from the last one. The engine reads from one image and writes
 * to another, so Preview has its own path with the layer's tiles as source, while Apply copies the
 * layer first and goes through ApplyFilter.
 */
#include "filters/FilterChromaticAbeWin.h"

#include <cmath>

#include "document/MangaLayer.h"
#include "filters/engine/ChannelShift.h"
#include "filters/engine/FilterInfo.h"
#include "foundation/Progress.h"
#include "foundation/WaitCursor.h"
#include "image/PulledCopy.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "view/MangaView.h"
#include "view/MangaViewFilter.h"

TFormFilterChromaticAbe* FormFilterChromaticAbe = nullptr;

TFormFilterChromaticAbe::TFormFilterChromaticAbe(TComponent* Owner)
    : TFormFilter(Owner, L"FormFilterChromaticAbe", FilterText(L"色収差 (RGBずらし)", L"Chromatic Aberration"), 349,
                  102) {
  FormFilterChromaticAbe = this;
  LabelX = AddLabel(this, L"LabelX", 8, 12, L"X");
  // The starting 5 matches the caption below and the initial lastX.
  TrackBarValueX = AddTrackBar(L"TrackBarValueX", 24, 8, 256, 25, -64, 64, 5);
  LabelPixelX = AddLabel(this, L"LabelPixelX", 288, 12, L"5");
  LabelY = AddLabel(this, L"LabelY", 8, 44, L"Y");
  TrackBarValueY = AddTrackBar(L"TrackBarValueY", 24, 40, 256, 25, -64, 64, 0);
  LabelPixelY = AddLabel(this, L"LabelPixelY", 288, 44, L"0");
  AddButtons(140, 244, 72);

  TrackBarValueX->OnChange = [this](TObject* s) { TrackBarChange(s); };
  TrackBarValueY->OnChange = [this](TObject* s) { TrackBarChange(s); };
  TrackBarValueX->SetTickStyle(tsAuto);
  TrackBarValueX->SetFrequency(20);
  TrackBarValueY->SetTickStyle(tsAuto);
  TrackBarValueY->SetFrequency(20);
  // The timer is created switched off; RunDialog turns it on only while the dialog runs.
  TimerUpdate = AddTimer(L"TimerUpdate", [this] { TimerUpdateTimer(this); });
  OnShow = [this](TObject* s) { FormShow(s); };
  OnHide = [this](TObject* s) { FormHide(s); };
}

TFormFilterChromaticAbe::~TFormFilterChromaticAbe() {
  if (FormFilterChromaticAbe == this) FormFilterChromaticAbe = nullptr;
}

void TFormFilterChromaticAbe::Run() {
  if (FormFilterChromaticAbe != nullptr) FormFilterChromaticAbe->RunDialog();
}

void TFormFilterChromaticAbe::UpdateTexts() {
  LabelPixelX->SetCaption(std::to_wstring(TrackBarValueX->Position()));
  LabelPixelY->SetCaption(std::to_wstring(TrackBarValueY->Position()));
}

void TFormFilterChromaticAbe::Preview() {
  IToolWindowHost& host = ToolWindowHost();
  // The view is asked for only when a document is open.
  reru::CMangaView* view = host.Document() != nullptr ? host.View() : nullptr;
  reru::CMangaLayer* layer = CurrentLayer();
  if (view == nullptr || layer == nullptr) return;
  reru::CMangaViewFilter* filter = view->GetFilter();
  // Begin comes first, because the arguments, level, scale and picture used below are all taken
  // from the filter.
  filter->Begin(kFilterPreviewMargin);
  reru::CFilterInfo info;
  view->GetFilterArgs(info);
  if (layer->Type() == reru::CMangaLayer::k32bpp) {
    // The shifts are read from the level the preview shows, at its scale.
    const double s = filter->GetLevelScale();
    const int level = filter->GetLevel();
    // Level 0 is the layer itself and the others come from its mipmap. The source must have the
    // size of the preview picture; if it is missing or differs, the engine is skipped and only the
    // redraw follows.
    const reru::CImageTile32* source = level == 0 ? &layer->GetTile32() : layer->GetMipmap32().Level(level);
    if (source != nullptr && source->Width() == filter->GetImage32().Width() &&
        source->Height() == filter->GetImage32().Height()) {
      // Shifts are scaled to the shown level and cut toward zero: 5 at scale 0.5 becomes 2 and -5
      // becomes -2. At 0.25 a shift of 3 becomes 0, so small shifts vanish in a zoomed-out
      // preview.
      reru::FilterChromaticAberration32(info, filter->GetImage32(), *source,
                                        static_cast<int>(std::trunc(TrackBarValueX->Position() * s)),
                                        static_cast<int>(std::trunc(TrackBarValueY->Position() * s)));
    }
  }
  host.ClearAndRedraw();
}

void TFormFilterChromaticAbe::Apply() {
  const int dx = TrackBarValueX->Position();
  const int dy = TrackBarValueY->Position();
  if (dx == 0 && dy == 0) return;
  TFilterEngines engines;
  // The scale is ignored, as ApplyFilter works on the full-size layer and passes 1.0.
  engines.on32 = [dx, dy](const reru::CFilterInfo& info, reru::CImageTile32& image, double) {
    // A fresh copy of the layer as it is now: the work items read it while they write the layer.
    reru::CImageTile32 source;
    // When the copy reports failure the layer is not written, but ApplyFilter still closes the
    // edit it has begun.
    if (!reru::CopyTilesPulled(image, source, &reru::ProgressPulse)) return;
    reru::FilterChromaticAberration32(info, image, source, dx, dy);
  };
  ApplyFilter("Filter (Chromatic)", engines, {L"ChromaticAberration: ", L"", L""});
}

void TFormFilterChromaticAbe::FormShow(TObject*) {
  TrackBarValueX->SetPosition(lastX);
  UpdateTexts();
  // The first preview does not wait for the rest rule.
  Preview();
}

void TFormFilterChromaticAbe::FormHide(TObject*) {
  // The next opening shows the shift this one ended with, previewed or not.
  lastX = TrackBarValueX->Position();
  lastY = TrackBarValueY->Position();
}

// Each change restarts the waiting time; the work is left to the timer.
void TFormFilterChromaticAbe::TrackBarChange(TObject*) { rest.Touch(); }

void TFormFilterChromaticAbe::TimerUpdateTimer(TObject*) {
  // Before the rest check, so the numbers follow the bars while they are still moving.
  UpdateTexts();
  const int x = TrackBarValueX->Position();
  const int y = TrackBarValueY->Position();
  // A bar moved from 5 to 9 and back to 5 within the waiting time needs no new preview.
  if (!rest.Rested() || (x == lastX && y == lastY)) return;
  reru::CWaitCursorScope wait;
  // Recorded before the preview, so the next tick finds nothing changed and does not repeat it.
  lastX = x;
  lastY = y;
  Preview();
}
