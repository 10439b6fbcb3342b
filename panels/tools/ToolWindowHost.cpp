/*
 * Holds the one installed host and supplies the default answers the tool windows get from it. The
 * questions about undo, strokes, previews and resolution are built on the virtual Document, View
 * and Event, so overriding those changes the derived answers as well. Requests meant for other
 * tool windows go through their global form pointers and do nothing while these are null. The
 * default window places form a chain from the main window's frame to the navigator, and from there
 * to the colour window and the snap bar.
 */
#include "panels/tools/ToolWindowHost.h"

#include <algorithm>

#include "document/LumbraManager.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/state/MangaControl.h"
#include "panels/tools/AlignWin.h"
#include "panels/tools/LayerHalftoneWin.h"
#include "panels/tools/LayerPropertyWin.h"
#include "panels/tools/UndoWin.h"
#include "forms/Application.h"
#include "view/MangaView.h"
#include "view/MangaViewFilter.h"
#include "view/MangaViewFloating.h"

namespace {

constexpr int kDefaultDpi = 600;
constexpr int kCaptionMenuBorderHeight = 23 + 20 + 1;
// Where the windows go when there is no main window to place them by.
constexpr TRect kNoFrame{0, 0, 1280, 960};

std::unique_ptr<IToolWindowHost>& Installed() {
  // A static inside the function is built at the first call, so the host can be used without
  // regard to the order in which source files set up their globals.
  static std::unique_ptr<IToolWindowHost> host;
  return host;
}

}  // namespace

// Constructor and destructor are defined here because the header only declares CMangaControl, and
// the unique_ptr member needs the full type to delete it.
IToolWindowHost::IToolWindowHost() = default;
IToolWindowHost::~IToolWindowHost() = default;

reru::CMangaControl& IToolWindowHost::Control() {
  // Made at the first request and kept, so later calls on this host see the same tool state.
  if (!control_) control_ = std::make_unique<reru::CMangaControl>();
  return *control_;
}

reru::CMangaSystem& IToolWindowHost::System() {
  return *reru::LumbraManager::GetInstance()->GetSystem();
}

reru::CMangaAlign& IToolWindowHost::Align() {
  return *reru::LumbraManager::GetInstance()->GetAlign();
}

void IToolWindowHost::RefreshUndoButtons() {
  if (FormUndo != nullptr) FormUndo->UpdateButtons();
}

bool IToolWindowHost::CanUndo() {
  const reru::CMangaUndo* undo = Undo();
  return undo != nullptr && !StrokeInProgress() && undo->CanUndo();
}

bool IToolWindowHost::CanRedo() {
  const reru::CMangaUndo* undo = Undo();
  return undo != nullptr && !StrokeInProgress() && undo->CanRedo();
}

void IToolWindowHost::SnapBarSyncWithTool() {
  if (FormAlign != nullptr) FormAlign->SyncWithTool();
}

void IToolWindowHost::SetSnapDirection(int x, int y) {
  reru::CMangaAlign& align = Align();
  align.SetSnapMode(reru::SnapParallel);
  align.SetEditMode(true);
  align.editOrigin = reru::IPOINT(x, y);
  RedrawDocument();
}

void IToolWindowHost::ClearSnapDirection() {
  reru::CMangaAlign& align = Align();
  align.SetSnapMode(reru::SnapNone);
  align.SetEditMode(false);
  RedrawDocument();
}

bool IToolWindowHost::StrokeInProgress() {
  const reru::CMangaEvent* event = Event();
  // Any missing link, be it the document window's event handler or its brush, counts as no stroke.
  return event != nullptr && event->GetBrush() != nullptr && event->GetBrush()->IsDrawing();
}

bool IToolWindowHost::Processing() {
  const reru::CMangaEngine* document = Document();
  return document != nullptr && document->IsResizing();
}

bool IToolWindowHost::FilterPreviewing() {
  const reru::CMangaView* view = View();
  return view != nullptr && view->GetFilter() != nullptr && view->GetFilter()->IsPreviewing();
}

bool IToolWindowHost::FloatingActive() {
  const reru::CMangaView* view = View();
  return view != nullptr && view->GetFloating() != nullptr && view->GetFloating()->IsActive();
}

reru::CMangaUndo* IToolWindowHost::Undo() {
  const reru::CMangaEvent* event = Event();
  return event != nullptr ? event->GetUndo() : nullptr;
}

int IToolWindowHost::DocumentDpi() {
  const reru::CMangaEngine* document = Document();
  // A document whose resolution is zero or less is treated like none, so callers can divide by the
  // result.
  return document != nullptr && document->GetDpi() > 0 ? document->GetDpi() : kDefaultDpi;
}

TRect IToolWindowHost::FrameRect() {
  const TForm* frame = Application != nullptr ? Application->MainForm() : nullptr;
  return frame != nullptr ? frame->BoundsRect() : kNoFrame;
}

// With the frame's top at 0 the limit is 0 + 44 + 8 = 52: a top of 10 becomes 52, while 300 stays
// 300.
int IToolWindowHost::ClampToolWindowTop(int top) {
  // Below the main window's caption, menu and border, with a small gap. The heights are those of
  // a desktop's usual title and menu bars: at start-up, when the tool windows place themselves,
  // the main window has not been laid out yet.
  return std::max(top, FrameRect().Top + kCaptionMenuBorderHeight + 8);
}

// With the fallback frame, 1280 wide, the left edge is 1280 - 230 - 2 = 1048 and the rectangle is
// 1048, 52, 1278, 252. The colour window then starts at 836 and the snap bar at top 252.
TRect IToolWindowHost::NavigatorRect() {
  const TRect frame = FrameRect();
  const int left = frame.Right - kNavigatorWidth - 2;
  const int top = ClampToolWindowTop(frame.Top);
  return {left, top, left + kNavigatorWidth, top + kNavigatorHeight};
}

TRect IToolWindowHost::ColourWindowRect() {
  const TRect navi = NavigatorRect();
  return {navi.Left - kColourWindowWidth, navi.Top, navi.Left, navi.Top + kColourWindowHeight};
}

TRect IToolWindowHost::SnapBarRect() {
  const TRect navi = NavigatorRect();
  return {navi.Left, navi.Bottom, navi.Left + kSnapBarWidth, navi.Bottom + kSnapBarHeight};
}

IToolWindowHost& ToolWindowHost() {
  std::unique_ptr<IToolWindowHost>& host = Installed();
  if (!host) host = std::make_unique<IToolWindowHost>();
  return *host;
}

// The former host is destroyed here, so a reference got from ToolWindowHost() must not be kept
// across this call.
void InstallToolWindowHost(std::unique_ptr<IToolWindowHost> host) { Installed() = std::move(host); }

void IToolWindowHost::EditLayerProperty(int layerIndex) {
  if (FormLayerProperty != nullptr) FormLayerProperty->EditLayer(layerIndex);
}

bool IToolWindowHost::AskHalftone(THalftoneChoice& choice) {
  // Without the dialog the choice is left untouched and the answer is the same as for a cancel.
  return FormLayerHalftone != nullptr && FormLayerHalftone->Ask(choice);
}
