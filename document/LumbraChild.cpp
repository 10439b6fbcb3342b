/*
 * Pointer events of one window are routed by how many pointers are down: a lone one goes to the
 * input handler as a mouse, two or more pan and zoom the view. PointerDown adds the pointers it
 * accepts to touches_, PointerMove updates them and PointerUp removes them. The gesture compares
 * start and current positions of the first two entries. Moves only preview its result; the view
 * keeps it once a pointer is lifted.
 */
#include "document/LumbraChild.h"

#include <algorithm>
#include <cmath>

#include "document/LumbraManager.h"
#include "foundation/SystemServices.h"

namespace reru {

namespace {

double Distance(double x0, double y0, double x1, double y1)
{
    const double sum = (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
    return sum > 0.0 ? std::sqrt(sum) : 0.0;
}

bool TouchAsPen() { return LumbraManager::GetInstance()->IsTouchAsPen(); }

} // namespace

// The order matters: the view is given the document's engine, and the handler is bound to both
// view and document.
LumbraChild::LumbraChild()
{
    data_ = std::make_unique<LumbraData>();
    view_ = CreateMangaView();
    view_->SetEngine(data_->GetEngine());
    event_ = CreateMangaInput();
    LumbraManager* manager = LumbraManager::GetInstance();
    event_->Bind(view_.get(), manager->GetTool(), data_.get(), manager->GetControl());
}

LumbraChild::~LumbraChild()
{
    data_.reset();
    event_.reset();
    view_.reset();
}

void LumbraChild::SetEngine(std::unique_ptr<CMangaEngine> engine)
{
    if (!engine)
        return;
    data_->SetEngine(std::move(engine));
    // The view was last given the engine just replaced, so it has to be handed the new one.
    view_->SetEngine(data_->GetEngine());
}

LumbraChild::TouchEvent LumbraChild::GetTouch(int index) const
{
    return index >= 0 && index < int(touches_.size()) ? touches_[size_t(index)] : TouchEvent{};
}

// Finger, pen and eraser count as primary only while the manager treats touch as a pen; mouse
// buttons do not depend on that setting.
int32_t LumbraChild::KindOfSource(int32_t source)
{
    switch (source) {
    case kSourceFinger:
    case kSourcePen:
    case kSourceEraser:
        return TouchAsPen() ? IMangaInput::kPointerPrimary : IMangaInput::kPointerNone;
    case kSourceLeft:
        return IMangaInput::kPointerPrimary;
    case kSourceMiddle:
        return IMangaInput::kPointerMiddle;
    case kSourceRight:
        return IMangaInput::kPointerSecondary;
    default:
        return IMangaInput::kPointerNone;
    }
}

int32_t LumbraChild::KindOf(int32_t id) const
{
    for (auto it = touches_.rbegin(); it != touches_.rend(); ++it)
        if (it->id == id)
            return KindOfSource(it->source);
    return TouchAsPen() ? IMangaInput::kPointerPrimary : IMangaInput::kPointerNone;
}

const char* LumbraChild::SourceLabel(int32_t source)
{
    static constexpr const char* kLabels[] = {"Finger, ", "Pen, ", "Eraser, ", "Left, ", "Middle, ", "Right, "};
    return source >= 0 && source < 6 ? kLabels[source] : "";
}

LumbraChild::TouchEvent* LumbraChild::Find(int32_t id)
{
    for (TouchEvent& t : touches_)
        if (t.id == id)
            return &t;
    return nullptr;
}

bool LumbraChild::AnyOfSource(int32_t source) const
{
    return std::any_of(touches_.begin(), touches_.end(), [source](const TouchEvent& t) { return t.source == source; });
}

void LumbraChild::StartCentroid(double& x, double& y) const
{
    x = y = 0.0;
    // A third pointer does not move the centroid. With an empty list the loop does not run, and
    // the result stays 0, 0.
    const size_t n = std::min<size_t>(touches_.size(), 2);
    for (size_t i = 0; i < n; ++i) {
        x += touches_[i].startX / double(n);
        y += touches_[i].startY / double(n);
    }
}

void LumbraChild::CurrentCentroid(double& x, double& y) const
{
    x = y = 0.0;
    const size_t n = std::min<size_t>(touches_.size(), 2);
    for (size_t i = 0; i < n; ++i) {
        x += touches_[i].x / double(n);
        y += touches_[i].y / double(n);
    }
}

// Fingers 100 pixels apart at the start and 150 now give 1.5. The scale stays 1 with fewer than
// two pointers or when either distance is 0.
void LumbraChild::UpdateScale()
{
    gestureScale_ = 1.0;
    if (touches_.size() < 2)
        return;
    const TouchEvent& a = touches_[0];
    const TouchEvent& b = touches_[1];
    const double d0 = Distance(a.startX, a.startY, b.startX, b.startY);
    const double d1 = Distance(a.x, a.y, b.x, b.y);
    if (d0 > 0.0 && d1 > 0.0)
        gestureScale_ = d1 / d0;
}

void LumbraChild::ShowGestureView(IRedrawTarget* window)
{
    IMangaViewInfo* info = view_->GetInfo();
    double sx = 0.0, sy = 0.0, cx = 0.0, cy = 0.0, px = 0.0, py = 0.0;
    StartCentroid(sx, sy);
    CurrentCentroid(px, py);
    // Taken before the zoom changes, since afterwards the same screen position falls on another
    // canvas point.
    view_->ScreenToCanvas(sx, sy, cx, cy);
    // The scale multiplies the present zoom, so a second call without restoring the view would
    // compound it: 2 at scale 1.5 becomes 3, then 4.5.
    info->SetZoom(info->Zoom() * gestureScale_);
    view_->PinCanvasPoint(cx, cy, int(px), int(py));
    view_->Redraw(window);
}

uint32_t LumbraChild::PointerDown(IRedrawTarget* window, double x, double y, double pressure, int32_t id,
                                  int32_t source)
{
    const uint32_t now = GetTickMs();
    TouchEvent* known = Find(id);
    if (known) {
        known->x = x;
        known->y = y;
        known->pressure = pressure;
        known->tick = now;
    }
    // While a pen is down nothing else starts; while a finger is down mouse
    // buttons are ignored.
    if (AnyOfSource(kSourcePen))
        return 0;
    if (AnyOfSource(kSourceFinger) && (source == kSourceLeft || source == kSourceMiddle || source == kSourceRight))
        return 0;
    // The first finger may already have begun a stroke when the second lands.
    if (event_->IsDrawing())
        event_->CancelStroke(window);
    if (!known)
        touches_.push_back(TouchEvent{x, y, pressure, x, y, pressure, now, id, source});
    // The entry has to be in touches_ by now, because KindOf reads the source from it.
    if (touches_.size() == 1) {
        const uint32_t result = event_->MouseDown(window, KindOf(id), x, y, pressure, 0.0);
        ++mouseDowns_;
        return result;
    }
    if (touches_.size() == 2) {
        // The gesture starts here.
        for (TouchEvent& t : touches_) {
            // The first finger may have moved since it went down; without new start values the
            // view would jump by that movement.
            t.startX = t.x;
            t.startY = t.y;
            t.startPressure = t.pressure;
        }
    }
    UpdateScale();
    gestureActive_ = true;
    return 0;
}

uint32_t LumbraChild::PointerMove(IRedrawTarget* window, double x, double y, double pressure, int32_t id)
{
    const uint32_t now = GetTickMs();
    if (TouchEvent* t = Find(id)) {
        t->x = x;
        t->y = y;
        t->pressure = pressure;
        t->tick = now;
    }
    if (touches_.size() < 2)
        return event_->MouseMove(window, KindOf(id), x, y, pressure, 0.0);
    UpdateScale();
    const bool live = LumbraManager::GetInstance()->GetMode() == LumbraManager::kModeScrollCache;
    // The unsigned difference stays right when the millisecond counter wraps: 5 - 0xFFFFFFF6 is
    // 15. Only moves of the last entry draw, so the other fingers' moves cause no redraws of their
    // own.
    if (live && now - lastGestureTick_ >= kPreviewIntervalMs && touches_.back().id == id) {
        // Every preview starts from the view as it was when the gesture began.
        IMangaViewInfo* info = view_->GetInfo();
        const double zoom = info->Zoom();
        const double scrollX = info->GetScrollX();
        const double scrollY = info->GetScrollY();
        ShowGestureView(window);
        info->SetZoom(zoom);
        info->SetScroll(scrollX, scrollY);
        lastGestureTick_ = now;
    }
    return 0;
}

uint32_t LumbraChild::PointerUp(IRedrawTarget* window, double x, double y, double pressure, int32_t id)
{
    uint32_t result = 0;
    // The entry is not removed yet, so a size of 1 means the last pointer. With two fingers
    // mouseDowns_ rises to 1 at the first down and returns to 0 at the last up.
    if (touches_.size() <= 1) {
        result = event_->MouseUp(window, KindOf(id), x, y, pressure, 0.0);
        --mouseDowns_;
    }
    // Must run before the entry is erased, as both centroids need the two pointers. Zoom and
    // scroll are not restored this time. Of three pointers, the first lift leaves the gesture
    // running.
    if (gestureActive_ && touches_.size() <= 2) {
        ShowGestureView(window);
        gestureActive_ = false;
    }
    const auto it = std::find_if(touches_.begin(), touches_.end(), [id](const TouchEvent& t) { return t.id == id; });
    if (it != touches_.end())
        touches_.erase(it);
    return result;
}

} // namespace reru
