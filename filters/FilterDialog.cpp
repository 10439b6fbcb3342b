/*
 * Holds what the filter dialogs share: controls, timers, the modal run, the preview and the apply.
 * RunDialog opens a preview on the view, lets the dialog set itself up, shows it with its timers
 * running and calls the derived Apply on OK. Derived classes describe their filter as up to three
 * engines, one per layer depth; RunPreview runs the matching one on the view's preview picture,
 * and ApplyFilter runs it on the layer inside an undoable edit. Ending the preview and redrawing
 * is tied to a scope, so it also happens on cancel.
 */
#include "filters/FilterDialog.h"

#include <cmath>
#include <cwchar>
#include <memory>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "edit/EditFrame.h"
#include "edit/ProgressFrame.h"
#include "foundation/DebugLog.h"
#include "filters/engine/FilterInfo.h"
#include "foundation/MessageTable.h"
#include "foundation/Progress.h"
#include "foundation/SystemServices.h"
#include "foundation/WaitCursor.h"
#include "input/MangaEvent.h"
#include "panels/brush/FormParts.h"
#include "panels/tools/ToolWindowHost.h"
#include "view/MangaView.h"
#include "view/MangaViewFilter.h"

namespace {

// Ends the view's preview and redraws the document window, also when the apply throws.
class CPreviewScope {
 public:
  // The filter pointer must not be null; RunDialog checks it before making the scope.
  explicit CPreviewScope(reru::CMangaViewFilter* filter) : filter_(filter) { filter_->Begin(kFilterPreviewMargin); }
  ~CPreviewScope() {
    // End comes before the redraw, so the window is drawn without the preview.
    filter_->End();
    ToolWindowHost().ClearAndRedraw();
  }
  // A copy would end the same preview a second time.
  CPreviewScope(const CPreviewScope&) = delete;
  CPreviewScope& operator=(const CPreviewScope&) = delete;

 private:
  reru::CMangaViewFilter* filter_;
};

// Null when there is no document or no view, which callers take as nothing to preview on.
reru::CMangaViewFilter* ActiveFilter() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaView* view = host.Document() != nullptr ? host.View() : nullptr;
  return view != nullptr ? view->GetFilter() : nullptr;
}

void LogElapsed(const std::wstring& text, std::uint32_t start) {
  // An empty text switches the time log off for that depth.
  if (text.empty()) return;
  ToolWindowHost().DebugLog(text + std::to_wstring(reru::GetTickMs() - start) + L" [ms]");
}

}  // namespace

// --- Rest rule --------------------------------------------------------------------------------

void CPreviewRest::Touch() { lastChange = reru::GetTickMs(); }

bool CPreviewRest::Rested(std::uint32_t restMs) const {
  // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 it
  // gives 32 ms. Exactly restMs does not yet count as rested.
  return static_cast<std::uint32_t>(reru::GetTickMs() - lastChange) > restMs;
}

// --- Texts ------------------------------------------------------------------------------------

UnicodeString FilterText(const wchar_t* japanese, const wchar_t* english) {
  // Language 0 takes the Japanese text, every other value the English one.
  return reru::GetLanguage() == 0 ? japanese : english;
}

std::wstring RadiusText(double radius) {
  // From 10 up the fraction is cut off, not rounded: 12.7 shows as 12, while 2.5 keeps its
  // decimal.
  if (radius >= 10.0) return std::to_wstring(static_cast<long long>(std::trunc(radius)));
  wchar_t text[32];
  std::swprintf(text, 32, L"%.1f", radius);
  return text;
}

// --- The form ---------------------------------------------------------------------------------

TFormFilter::TFormFilter(TComponent* Owner, const wchar_t* name, const UnicodeString& caption, int clientWidth,
                         int clientHeight)
    : TForm(Owner, fsNormal, bsDialog) {
  SetUpDialog(this, name, caption, clientWidth, clientHeight);
  OnActivate = [this](TObject* s) { FormActivate(s); };
}

TFormFilter::~TFormFilter() = default;

void TFormFilter::AddButtons(int okLeft, int cancelLeft, int top) {
  AddDialogButtons(this, BitBtnOk, BitBtnCancel, okLeft, cancelLeft, top, 98, 25);
  // The lambda reads the list when it is called, so number boxes added after the buttons are
  // included.
  RefuseNonNumbersAtOk(*BitBtnOk, [this] { return numberBoxes_; });
}

void TFormFilter::AddNumberBox(TControl* box, const TControl* label, TNumberKind kind) {
  numberBoxes_.push_back({box, label, kind});
}

void TFormFilter::AddPreviewCheckBox(int x, int y) {
  // Starts ticked. Dialogs that never call this keep a null pointer, which PreviewOn counts as on.
  CheckBoxPreview = AddCheckBox(this, L"CheckBoxPreview", x, y, 97, FilterText(L"プレビュー", L"Preview"), true);
  CheckBoxPreview->OnClick = [this](TObject* s) { CheckBoxPreviewClick(s); };
}

TTimer* TFormFilter::AddTimer(const wchar_t* name, std::function<void()> tick) {
  TTimer* timer = new TTimer(this);
  timer->Name = name;
  timer->SetInterval(kFilterTimerMs);
  // Stays off until RunDialog has finished the set-up, so no tick meets a half-prepared dialog.
  timer->SetEnabled(false);
  timer->SetOnTimer([this, tick = std::move(tick)](TObject*) {
    // Ticks that arrive while the form is hidden are dropped.
    if (Visible()) tick();
  });
  timers_.push_back(timer);
  return timer;
}

TTrackBar* TFormFilter::AddTrackBar(const wchar_t* name, int x, int y, int width, int height, int minimum,
                                    int maximum, int position) {
  TTrackBar* bar = new TTrackBar(this);
  bar->Name = name;
  bar->SetParent(this);
  bar->SetBounds(x, y, width, height);
  // The range goes first, so that the position is set within its own limits and not those of a new
  // bar. No handler is attached yet.
  bar->SetRange(minimum, maximum);
  bar->SetPosition(position);
  return bar;
}

// Lets one drawing function serve both the paint event and direct calls. While the event runs,
// PresentBox does nothing, because the box is already being painted and presenting it again would
// be a paint within a paint. The flag is shared by all boxes of the form.
void TFormFilter::PaintWith(TPaintBox* box, std::function<void()> draw) {
  box->OnPaint = [this, draw = std::move(draw)](TObject*) {
    painting_ = true;
    draw();
    painting_ = false;
  };
}

void TFormFilter::PresentBox(TPaintBox* box) {
  if (!painting_) box->Present();
}

void TFormFilter::EnableTimers(bool on) {
  for (TTimer* timer : timers_) timer->SetEnabled(on);
}

bool TFormFilter::PreviewOn() const { return CheckBoxPreview == nullptr || CheckBoxPreview->Checked(); }

void TFormFilter::FormActivate(TObject*) {
  // A missing or disabled OK button cannot take the focus.
  if (BitBtnOk != nullptr && BitBtnOk->Enabled()) BitBtnOk->SetFocus();
}

// Unticking comes here too: RunPreview then skips the engine but still redraws.
void TFormFilter::CheckBoxPreviewClick(TObject*) { Preview(); }

reru::CMangaLayer* TFormFilter::CurrentLayer() {
  reru::CMangaEngine* document = ToolWindowHost().Document();
  return document != nullptr ? document->GetCurrentLayer() : nullptr;
}

const reru::CImageTile8* TFormFilter::SelectionMask() {
  reru::CMangaEngine* document = ToolWindowHost().Document();
  reru::CMangaSelect* select = document != nullptr ? document->GetSelects().ActiveItem() : nullptr;
  // A selection without content counts as no selection, so the filter then covers the whole area.
  return select != nullptr && select->GetImage().HasContent() ? &select->GetImage() : nullptr;
}

// --- Entry ------------------------------------------------------------------------------------

TModalResult TFormFilter::RunDialog(const std::function<void()>& setUp) {
  reru::CMangaViewFilter* filter = ActiveFilter();
  if (filter == nullptr) return mrCancel;
  CPreviewScope preview(filter);
  if (setUp) setUp();
  EnableTimers(true);
  const TModalResult result = ShowModal();
  // Off before Apply, so that no timer tick starts a preview while the layer is being changed.
  EnableTimers(false);
  if (result == mrOk) {
    Apply();
    ToolWindowHost().UpdateForms(kFilterRefreshMask);
  }
  return result;
}

// --- Preview ----------------------------------------------------------------------------------

void TFormFilter::RunPreview(const TFilterEngines& engines, const TPreviewOptions& options) {
  reru::CMangaViewFilter* filter = ActiveFilter();
  reru::CMangaLayer* layer = CurrentLayer();
  if (filter == nullptr || layer == nullptr) return;
  IToolWindowHost& host = ToolWindowHost();

  const std::uint32_t start = reru::GetTickMs();
  filter->Begin(kFilterPreviewMargin);
  const std::uint32_t work = reru::GetTickMs() - start;

  reru::CFilterInfo info;
  // The rectangle is either limited to the selection or covers the filter's whole region; the mask
  // below is passed in both cases.
  if (options.cutToSelection) {
    info.rect = filter->RegionInSelection();
  } else {
    info.rect = filter->Region();
  }
  // SelectionMask only tells whether there is a selection; the mask used is the filter's own,
  // which belongs to the preview picture and not to the full-size layer.
  info.mask = SelectionMask() != nullptr ? filter->GetMask() : nullptr;
  filter->GetOffset(info.offsetX, info.offsetY);
  // Engines get this scale to shrink lengths given in layer pixels to the shown level: at 0.5 a
  // length of 10 covers 5 preview pixels.
  const double scale = filter->GetLevelScale();

  std::uint32_t filtered = 0;
  {
    // Held by pointer because it is optional; when made, it lasts to the end of the block and so
    // covers the redraw as well as the engine.
    std::unique_ptr<reru::CWaitCursorScope> wait;
    if (options.waitCursor) wait = std::make_unique<reru::CWaitCursorScope>();
    const std::uint32_t engineStart = reru::GetTickMs();
    // With the preview switched off only the engine is skipped; the redraw below still takes
    // place.
    if (PreviewOn()) {
      switch (layer->Type()) {
        case reru::CMangaLayer::k32bpp:
          if (engines.on32) engines.on32(info, filter->GetImage32(), scale);
          break;
        case reru::CMangaLayer::k8bpp:
          if (engines.on8) engines.on8(info, filter->GetImage8(), scale);
          break;
        case reru::CMangaLayer::k1bpp:
          // Zoomed out, the preview of a 1-bit layer is its 8-bit coverage level.
          if (filter->GetImage1().Width() > 0) {
            // A 1-bit filter needs both on1 and on8 to preview at every zoom; where the needed one
            // is missing, the picture stays unfiltered.
            if (engines.on1) engines.on1(info, filter->GetImage1(), scale);
          } else if (engines.on8) {
            engines.on8(info, filter->GetImage8(), scale);
          }
          break;
        default: break;
      }
    }
    filtered = reru::GetTickMs() - engineStart;
    const std::uint32_t viewStart = reru::GetTickMs();
    host.ClearAndRedraw();
    const std::uint32_t viewTime = reru::GetTickMs() - viewStart;
    if (options.logTimes) {
      reru::DebugLog().ShowFilterTimes(static_cast<int>(work), static_cast<int>(filtered),
                                       static_cast<int>(viewTime));
    }
  }
}

// --- Apply ------------------------------------------------------------------------------------

void TFormFilter::ApplyFilter(const std::string& label, const TFilterEngines& engines, const TFilterLogTexts& log) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEvent* event = host.Event();
  reru::CMangaLayer* layer = CurrentLayer();
  if (event == nullptr || layer == nullptr) return;
  // Lives until the function returns, so it spans the whole edit.
  reru::CProgressFrame progress(false);
  const reru::CImageTile8* mask = SelectionMask();
  reru::CFilterInfo info;
  switch (layer->Type()) {
    case reru::CMangaLayer::k32bpp: {
      // Checked before BeginLayerEdit, so a filter without an engine for this depth opens no undo
      // step. The cases below keep the same order.
      if (!engines.on32) return;
      reru::BeginLayerEdit(event, label);
      info.Setup32(layer->GetTile32(), layer->OffsetX(), layer->OffsetY(), mask, reru::GetProgressCallback());
      const std::uint32_t start = reru::GetTickMs();
      // The layer itself is written at full size, hence scale 1.0 where the preview passes its
      // level's scale.
      engines.on32(info, layer->GetTile32(), 1.0);
      LogElapsed(log.on32, start);
      // Closes the edit begun above; the two must stay paired on every path past BeginLayerEdit.
      reru::EndLayerEdit(event);
      break;
    }
    case reru::CMangaLayer::k8bpp: {
      if (!engines.on8) return;
      reru::BeginLayerEdit(event, label);
      info.Setup8(layer->GetTile8(), layer->OffsetX(), layer->OffsetY(), mask, reru::GetProgressCallback());
      const std::uint32_t start = reru::GetTickMs();
      engines.on8(info, layer->GetTile8(), 1.0);
      LogElapsed(log.on8, start);
      reru::EndLayerEdit(event);
      break;
    }
    case reru::CMangaLayer::k1bpp: {
      // Unlike the preview there is no fall-back to on8: a 1-bit layer is changed only by a 1-bit
      // engine.
      if (!engines.on1) return;
      reru::BeginLayerEdit(event, label);
      info.Setup1(layer->GetTile1(), layer->OffsetX(), layer->OffsetY(), mask, reru::GetProgressCallback());
      const std::uint32_t start = reru::GetTickMs();
      engines.on1(info, layer->GetTile1(), 1.0);
      LogElapsed(log.on1, start);
      reru::EndLayerEdit(event);
      break;
    }
    // Other layer types have no pixels for these engines, and no edit is begun for them.
    default: break;
  }
}
