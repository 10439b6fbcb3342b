// The frame's three timers: the watch over the active document (tool windows in step, delayed
// histogram and navigator refreshes, stale flags, the pictures that waited for a long command to
// end), edge scrolling while a shape is dragged past
// the window's edge, and the marching ants with their adaptive interval.

#include <cmath>

#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "foundation/MangaTool.h"
#include "foundation/SystemServices.h"
#include "input/state/MangaControl.h"
#include "platform/Clock.h"
#include "view/MangaView.h"
#include "view/MangaViewInfo.h"

// After the engine headers: Qt's keyword macros ("slots") would rewrite their member names.
#include <QPointer>
#include <QWidget>

struct TLastActiveWatch {
  QPointer<QWidget> window;
};

namespace {

// A layer or selection this long without a change counts as quiet.
constexpr std::uint32_t kLayerQuietMs = 1000;
constexpr std::uint32_t kSelectionQuietMs = 5000;
// Edge scrolling: the band along the client edge and the step per tick.
constexpr int kEdgeBand = 2;
constexpr int kEdgeStep = 40;

// Runs the wait cursor for the lifetime of the object.
class WaitCursor {
 public:
  WaitCursor() : previous_(reru::SetWaitCursor()) {}
  ~WaitCursor() { reru::RestoreCursor(previous_); }

 private:
  reru::TCursorHandle previous_;
};

int RoundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

}  // namespace

void TMainForm::TimerWatchTimer(TObject*) {
  ClearWaitForCommand();
  TShellHooks& hooks = ShellHooks();
  IChildInput& input = *hooks.childInput;
  IToolWindows& tools = *hooks.toolWindows;
  TMDIChild* w = ActiveChild();
  if (w != nullptr && (!w->IsReady() || input.Processing(*w))) return;

  // A window closed since the last tick may leave its address to a new one: that is a change
  // too.
  const bool lastGone = FLastActiveChild != nullptr &&
                        (lastActiveWidget_ == nullptr || lastActiveWidget_->window.isNull());
  if (w != FLastActiveChild || (w != nullptr && lastGone)) {
    WaitCursor wait;
    tools.ShowNavigatorToolBar(w != nullptr);
    if (w != nullptr) {
      input.SetActivationTime(*w, plat::TickMs());
      // The press on the canvas that made the window active may be dragging still: it goes on
      // as it began. Otherwise the window starts afresh, with the keys held now.
      if (!input.State(*w).dragging) {
        input.ResetInput(*w, true);
        input.AfterCommand(*w);
      }
      input.LayoutView(*w);
      tools.ShowDitherSettings(*w);
    }
    tools.ShowActiveDocument(w);
    if (w != nullptr) ClearStatusText();
    FLastActiveChild = w;
    if (lastActiveWidget_ == nullptr) lastActiveWidget_ = std::make_shared<TLastActiveWatch>();
    lastActiveWidget_->window = w != nullptr ? w->Widget() : nullptr;
  }

  if (w != nullptr) {
    std::uint32_t mask = 0;
    bool paintReport = false;
    if (input.TakePendingRefresh(*w, mask, paintReport)) {
      UpdateForms(mask);
      hooks.childPanels->RefreshUndoButtons();
      if (paintReport) input.ReportPaintTiming(*w);
    }
    reru::CMangaEngine* document = w->Document();
    reru::CMangaLayer* layer = document != nullptr ? document->GetCurrentLayer() : nullptr;
    if (layer == nullptr) return;
    const std::uint32_t now = plat::TickMs();
    const std::uint32_t age = now - layer->GetChangeTime();
    const TChildInputState state = input.State(*w);
    const bool quiet = !(reru::CMangaEngine::IsBusy() || state.dragging);
    // Histograms take a pass over the whole layer: only once it has been left alone.
    if (age > kLayerQuietMs && layer->IsHistogramStale() && quiet) {
      layer->UpdateHistogram();
      tools.RefreshAfterHistograms();
    }
    if (age > kLayerQuietMs && !state.dragging) tools.RefreshNavigatorPicture();
    tools.PanelDragScroll();
    reru::CMangaSelect* selection = document->GetSelects().ActiveItem();
    if (selection == nullptr) return;
    if (now - selection->GetChangeTime() > kSelectionQuietMs && selection->IsChanged() && quiet) {
      WaitCursor wait;
      selection->SetChanged(false);
      tools.RefreshLayerStatus();
    }
  }
  tools.BrushListDragScroll();
}

void TMainForm::TimerTabletTimer(TObject*) {
  TMDIChild* w = ActiveChild();
  if (w == nullptr) return;
  TShellHooks& hooks = ShellHooks();
  IChildInput& input = *hooks.childInput;
  const bool inView = input.TrackCursorInView(*w);

  const reru::CMangaTool& t = reru::GetMangaTool();
  const TChildInputState state = input.State(*w);
  const int constraint = t.GetModifierOverride();
  // Alt alone (the hand tool's forms) keeps the view where it is.
  const bool keysAllow = state.noKeys || state.shiftOrCtrl || constraint == 1 || constraint == 2;
  const int strokeType = hooks.control->brushShapeMode;
  const bool boxDrag = (t.IsSelectRect() || t.IsSelectEllipse() || t.IsFillRect() ||
                        t.IsFillEllipse() || t.IsFrameRect()) &&
                       state.dragging && keysAllow;
  const bool clickedShape =
      (t.IsFillPolygon() || t.IsSelectPolygon() || t.IsLine() || t.IsFrame() ||
       (t.IsBrushKind() && (strokeType == reru::BrushShapePolyline ||
                            strokeType == reru::BrushShapePolygon))) &&
      state.noKeys && state.clickPoints > 0;
  const bool rulerDrag = t.IsRuler() && state.dragging;
  const bool gradientDrag = t.IsGrad() && state.dragging;
  // A held button keeps the pointer with the window: dragged past the edge, it pushes there.
  const bool pushing = boxDrag || rulerDrag || gradientDrag || (clickedShape && state.dragging);
  if (!(pushing || clickedShape)) return;
  if (state.floatingActive) return;

  int dx = 0;
  int dy = 0;
  if (pushing) {
    if (inView) return;
    const TPoint p = input.CursorPos(*w);
    const int width = w->ClientWidth();
    const int height = w->ClientHeight();
    dx = p.X >= width - kEdgeBand ? kEdgeStep : p.X <= kEdgeBand ? -kEdgeStep : 0;
    dy = p.Y >= height - kEdgeBand ? kEdgeStep : p.Y <= kEdgeBand ? -kEdgeStep : 0;
  } else {
    // Points wait for the next click with no button held: the pointer is free to go to the tool
    // windows, the menus or another program, and only the canvas's own edge scrolls.
    TPoint p;
    if (!input.CursorOnCanvas(*w, p)) return;
    const int width = w->View().ViewWidth();
    const int height = w->View().ViewHeight();
    dx = p.X >= width - kEdgeBand ? kEdgeStep : p.X < kEdgeBand ? -kEdgeStep : 0;
    dy = p.Y >= height - kEdgeBand ? kEdgeStep : p.Y < kEdgeBand ? -kEdgeStep : 0;
  }
  if (dx == 0 && dy == 0) return;
  // The canvas moves away from the edge the cursor pushes against, showing more of that side.
  w->View().GetInfo()->ScrollByScreen(-dx, -dy);
  // The scroll bars follow the view, or the next touch of one would jump it back.
  w->UpdateScrollBars();
  if (w->Document() != nullptr) w->View().Redraw(&w->Target());
  hooks.toolWindows->RefreshNavigator();
}

void TMainForm::TimerAntTimer(TObject*) {
  VoiceNotice(0);
  TMDIChild* w = ActiveChild();
  if (w == nullptr) return;
  TShellHooks& hooks = ShellHooks();
  IChildInput& input = *hooks.childInput;
  const TChildInputState state = input.State(*w);
  if (state.drawing || input.Processing(*w) || state.moveDrag ||
      hooks.childPanels->ProgressVisible()) {
    return;
  }
  const std::uint32_t t0 = plat::TickMs();
  int dx = state.moveFlag ? RoundHalfUp(state.moveX) : 0;
  int dy = state.moveFlag ? RoundHalfUp(state.moveY) : 0;
  if (state.floatingMove) {
    dx += RoundHalfUp(state.floatingX);
    dy += RoundHalfUp(state.floatingY);
  }
  input.DrawAntsFrame(*w, FAntFrame++, dx, dy, state.moveFlag,
                      hooks.childPanels->LayerHighlightShown());
  // Large outlines are drawn less often: the interval follows what one frame cost.
  const std::uint32_t d = plat::TickMs() - t0;
  const int interval = d > 300 ? 1500 : d > 200 ? 1000 : d <= 100 ? 200 : 500;
  if (TimerAnt->Interval() != interval) TimerAnt->SetInterval(interval);
  hooks.frame->CheckAutoSave();
}
