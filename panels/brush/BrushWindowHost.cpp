#include "panels/brush/BrushWindowHost.h"

#include <algorithm>

#include "document/LumbraManager.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineCMS.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/state/MangaControl.h"
#include "platform/Monitors.h"
#include "forms/Application.h"
#include "forms/Form.h"
#include "view/MangaView.h"
#include "view/MangaViewInfo.h"

namespace {

constexpr int kCaptionMenuBorderHeight = 23 + 20 + 1;
// Where the windows go when there is no main window to place them by.
constexpr TRect kNoFrame{0, 0, 1280, 960};
// The navigator's designed size and the object window's, which the default places refer to.
constexpr int kNavigatorWidth = 230;
constexpr int kNavigatorHeight = 200;
constexpr int kObjectWindowWidth = 212;
constexpr int kObjectWindowHeight = 200;

std::unique_ptr<IBrushWindowHost>& Installed() {
  static std::unique_ptr<IBrushWindowHost> host;
  return host;
}

}  // namespace

IBrushWindowHost::IBrushWindowHost() = default;
IBrushWindowHost::~IBrushWindowHost() = default;

reru::CMangaControl& IBrushWindowHost::Control() {
  if (!control_) control_ = std::make_unique<reru::CMangaControl>();
  return *control_;
}

reru::CMangaSystem& IBrushWindowHost::System() {
  return *reru::LumbraManager::GetInstance()->GetSystem();
}

reru::CMangaAlign* IBrushWindowHost::Align() { return reru::LumbraManager::GetInstance()->GetAlign(); }

bool IBrushWindowHost::StrokeInProgress() {
  const reru::CMangaEvent* event = Event();
  return event != nullptr && event->GetBrush() != nullptr && event->GetBrush()->IsDrawing();
}

int IBrushWindowHost::DocumentDpi() {
  const reru::CMangaEngine* document = Document();
  return document != nullptr ? document->GetDpi() : 0;
}

double IBrushWindowHost::ViewZoom() {
  reru::CMangaView* view = View();
  return view != nullptr && view->GetInfo() != nullptr ? view->GetInfo()->Zoom() : 1.0;
}

void IBrushWindowHost::ColorManageForDisplay(reru::CImage32& image) {
  reru::CMangaEngine* document = Document();
  if (document != nullptr && document->GetCMS() != nullptr) document->GetCMS()->TransformImage(image);
}

TRect IBrushWindowHost::FrameRect() {
  const TForm* frame = Application != nullptr ? Application->MainForm() : nullptr;
  return frame != nullptr ? frame->BoundsRect() : kNoFrame;
}

int IBrushWindowHost::ClampToolWindowTop(int top) {
  // Below the main window's caption, menu and border, with a small gap.
  return std::max(top, FrameRect().Top + kCaptionMenuBorderHeight + 8);
}

int IBrushWindowHost::VirtualScreenHeight() {
  int top = 0;
  int bottom = 0;
  for (const plat::MonitorInfo& m : plat::Monitors()) {
    top = std::min(top, m.bounds.top);
    bottom = std::max(bottom, m.bounds.top + m.bounds.height);
  }
  // Headless there are no monitors: a desk as tall as the frame's place.
  return bottom > top ? bottom - top : kNoFrame.Bottom;
}

TRect IBrushWindowHost::NavigatorRect() {
  const TRect frame = FrameRect();
  const int left = frame.Right - kNavigatorWidth - 2;
  const int top = ClampToolWindowTop(frame.Top);
  return {left, top, left + kNavigatorWidth, top + kNavigatorHeight};
}

TRect IBrushWindowHost::ObjectWindowRect() {
  // Until the object window exists: at the bottom of the column left of the navigator, under the
  // colour window, so that the brush windows stacked above it stay on the desk.
  const TRect frame = FrameRect();
  const int left = NavigatorRect().Left - kObjectWindowWidth;
  const int top = ClampToolWindowTop(frame.Bottom - kObjectWindowHeight - FrameStatusBarHeight() - 4);
  return {left, top, left + kObjectWindowWidth, top + kObjectWindowHeight};
}

IBrushWindowHost& BrushWindowHost() {
  std::unique_ptr<IBrushWindowHost>& host = Installed();
  if (!host) host = std::make_unique<IBrushWindowHost>();
  return *host;
}

void InstallBrushWindowHost(std::unique_ptr<IBrushWindowHost> host) { Installed() = std::move(host); }
