// View commands of the document window: zoom steps, stepped rotation,
// scrolling, the quick and final redraws of a drag and the crosshair.

#include <cmath>

#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "input/WaitCursor.h"
#include "view/MangaView.h"
#include "view/RedrawOptions.h"

namespace reru {

namespace {

// The brush-size controls show the size on screen, which follows the zoom.
constexpr uint32_t kZoomRefresh = RefreshBrushSize | RefreshNavigator | RefreshScrollBars;
constexpr double kPi = 3.14159265358979323846;

} // namespace

uint32_t CMangaEvent::ZoomInAtPointer(IRedrawTarget* window)
{
    if (!view_)
        return 0;
    view_->GetViewEvent()->ZoomInAt(window, static_cast<int>(mouse_->prevScreen.x),
        static_cast<int>(mouse_->prevScreen.y));
    return kZoomRefresh;
}

uint32_t CMangaEvent::ZoomOutAtPointer(IRedrawTarget* window)
{
    if (!view_)
        return 0;
    view_->GetViewEvent()->ZoomOutAt(window, static_cast<int>(mouse_->prevScreen.x),
        static_cast<int>(mouse_->prevScreen.y));
    return kZoomRefresh;
}

uint32_t CMangaEvent::ZoomIn(IRedrawTarget* window)
{
    if (!view_)
        return 0;
    view_->GetViewEvent()->ZoomIn(window);
    return kZoomRefresh;
}

uint32_t CMangaEvent::ZoomOut(IRedrawTarget* window)
{
    if (!view_)
        return 0;
    view_->GetViewEvent()->ZoomOut(window);
    return kZoomRefresh;
}

uint32_t CMangaEvent::SetZoomAt(IRedrawTarget* window, double zoom)
{
    if (!view_ || !std::isfinite(zoom))
        return 0;
    view_->GetViewEvent()->SetZoom(window, zoom);
    return kZoomRefresh;
}

uint32_t CMangaEvent::RotateStep(IRedrawTarget* window, int direction, int step)
{
    if (!view_ || step <= 0)
        return 0;
    CWaitCursorScope wait;
    CMangaViewInfo* info = view_->GetInfo();
    const int d = static_cast<int>(std::lround(info->GetAngle() * 180.0 / kPi));
    const int r = ((d % step) + step) % step;
    bool back = direction == 1;
    if (info->IsMirrored())
        back = !back;
    int target = 0;
    if (back)
        target = r != 0 ? d - r : d - step;
    else
        target = d + step - r;
    view_->GetViewEvent()->SetAngle(window, target * kPi / 180.0, false);
    view_->UpdateScrollBars();
    return RefreshNavigator;
}

void CMangaEvent::ScrollTo(IRedrawTarget* window, double x, double y)
{
    if (!view_ || !std::isfinite(x) || !std::isfinite(y))
        return;
    view_->GetViewEvent()->CenterOn(window, x, y);
}

void CMangaEvent::ZoomByPercent(IRedrawTarget* window, double x, double y, double percent)
{
    if (!view_ || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(percent))
        return;
    CMangaViewInfo* info = view_->GetInfo();
    info->SetZoom(info->Zoom() * (1.0 - percent * 0.01));
    view_->GetViewEvent()->CenterOn(window, x, y);
}

void CMangaEvent::ZoomDrag(IRedrawTarget* window, double x, double y, double cx, double cy, double steps)
{
    if (!view_ || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(cx) || !std::isfinite(cy) ||
        !std::isfinite(steps))
        return;
    CMangaViewInfo* info = view_->GetInfo();
    info->SetZoom(info->Zoom() * (1.0 - steps * 0.008));
    view_->GetViewEvent()->PinPointKeepVectors(window, cx, cy, static_cast<int>(x), static_cast<int>(y));
}

// The redraws that begin and end a pan or turn by hand (Space, the hand tools) show no wait
// cursor: they render no more than the view and its margin, and the pointer is to show the hand
// from the press to the release, not a flash of the busy cursor on either side of it.
void CMangaEvent::QuickRedraw(IRedrawTarget* window)
{
    if (quickRedraw_ || !view_)
        return;
    TRedrawOptions options;
    options.scroll = 1;
    options.force = 1;
    view_->RedrawWith(window, &options);
    quickRedraw_ = 1;
}

void CMangaEvent::FinalRedraw(IRedrawTarget* window)
{
    if (!view_)
        return;
    CWaitCursorScope wait;
    EndPanRedraw(window);
}

void CMangaEvent::EndPanRedraw(IRedrawTarget* window)
{
    if (!view_)
        return;
    // Whole pixels below zoom 1, so that the picture does not shimmer.
    view_->GetInfo()->RoundScroll();
    view_->Redraw(window);
    quickRedraw_ = 0;
}

void CMangaEvent::DrawCrosshair(IRedrawTarget* window)
{
    if (!view_)
        return;
    constexpr uint32_t kRed = 0xFFFF0000u;
    constexpr uint32_t kWhite = 0xFFFFFFFFu;
    constexpr uint8_t kOpacity = 128;
    view_->RefreshCursorBuffer();
    CImageViewWin32* buffer = view_->GetCursorBuffer();
    if (!buffer)
        return;
    const int x = view_->GetViewEvent()->LastX();
    const int y = view_->GetViewEvent()->LastY();
    const int w = buffer->Width();
    const int h = buffer->Height();
    buffer->DrawHLine(0, w, y, kRed, kOpacity);
    buffer->DrawHLine(0, w, y + 1, kWhite, kOpacity);
    buffer->DrawVLine(x, 0, h, kRed, kOpacity);
    buffer->DrawVLine(x + 1, 0, h, kWhite, kOpacity);
    view_->PresentImage(window, *buffer);
}

} // namespace reru
