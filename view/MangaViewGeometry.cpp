/*
 * Converts between canvas and screen positions and derives scrolling, visible areas and axis
 * locking from that. The scroll is measured in screen pixels from the state where the canvas
 * centre lies at the screen centre, so turn and flip both happen about the screen centre.
 * CanvasToScreen and ScreenToCanvas are inverses and must be changed together, and so must
 * UpdateScrollBars and ScrollFromBars. CenterOn, PinCanvasPoint and ScrollFromBars write the
 * scroll in info_, which the conversions then read.
 */
#include <algorithm>
#include <cmath>

#include "document/MangaEngine.h"
#include "foundation/SystemServices.h"
#include "image/Geometry.h"
#include "image/RectGeometry.h"
#include "platform/Keys.h"
#include "view/MangaView.h"

namespace reru {

namespace {

struct TCanvasSize {
    double w = 0;
    double h = 0;
};

// Without an engine the size is 0 x 0, so the callers need no check of their own and measure from
// canvas point (0, 0).
TCanvasSize CanvasSizeOf(const CMangaEngine* engine)
{
    return engine ? TCanvasSize{double(engine->GetWidth()), double(engine->GetHeight())} : TCanvasSize{};
}

bool ShiftDown() { return IsKeyDown(plat::kVkShift); }

// The unrotated rule: onto the horizontal line through the anchor when the
// point lies nearer to it, else onto the vertical one.
void ConstrainUnrotated(int ax, int ay, int& x, int& y)
{
    // The differences are taken in 64 bits so that far apart values cannot overflow. From the
    // anchor (10, 10) the point (50, 20) is 10 off in y and 40 in x, so y becomes 10. A tie goes
    // to the vertical line.
    if (std::abs(int64_t(ay) - y) < std::abs(int64_t(ax) - x))
        y = ay;
    else
        x = ax;
}

} // namespace

NPOINT CMangaView::CanvasToScreen(double cx, double cy) const
{
    if (!info_->IsTransformed())
        return info_->CanvasToScreen(cx, cy);
    const TCanvasSize c = CanvasSizeOf(engine_);
    const double zoom = info_->Zoom();
    // Distance from the canvas centre, zoomed, plus the scroll. On a canvas 1000 wide at zoom 2
    // and scroll 0, x = 510 gives 20. The turn and then the flip follow, and ScreenToCanvas undoes
    // these steps in the reverse order.
    NPOINT v((cx - c.w * 0.5) * zoom + info_->GetScrollX(), (cy - c.h * 0.5) * zoom + info_->GetScrollY());
    v.Rotate(-info_->GetAngle());
    v.Mul(*info_->GetScale());
    return NPOINT(screen_->Width() * 0.5 + v.x, screen_->Height() * 0.5 + v.y);
}

IPOINT CMangaView::ShownCanvasPixel(double cx, double cy) const
{
    // The floor comes before the truncation so that -0.5 gives pixel -1 and not 0.
    const IPOINT fallback(TruncToInt(std::floor(cx)), TruncToInt(std::floor(cy)));
    const NPOINT at = CanvasToScreen(cx, cy);
    // The point was made from a window pixel; made back into one it can miss the pixel's edge by a
    // rounding error, far less than the smallest part of a pixel a pointer position holds.
    constexpr double kRounding = 1e-7;
    // A position that came back as 41.99999999 counts as pixel 42, the one it started from.
    const double x = std::floor(at.x + kRounding);
    const double y = std::floor(at.y + kRounding);
    constexpr double kReach = 1e9;
    // The bound keeps the conversion to int within range, and the negated comparisons also send
    // values that are not numbers to the fallback.
    if (!engine_ || !(std::fabs(x) < kReach) || !(std::fabs(y) < kReach))
        return fallback;
    return CanvasPixelShownAt(TruncToInt(x), TruncToInt(y));
}

NPOINT CMangaView::ScreenToCanvas(double sx, double sy) const
{
    if (!info_->IsTransformed())
        return info_->ScreenToCanvas(sx, sy);
    const TCanvasSize c = CanvasSizeOf(engine_);
    const double zoom = info_->Zoom();
    NPOINT v(sx - screen_->Width() * 0.5, sy - screen_->Height() * 0.5);
    // The same factors are multiplied in again instead of divided out, which is an inverse only
    // while they are 1 or -1.
    v.Mul(*info_->GetScale());
    v.Rotate(info_->GetAngle());
    return NPOINT((v.x - info_->GetScrollX()) / zoom + c.w * 0.5, (v.y - info_->GetScrollY()) / zoom + c.h * 0.5);
}

void CMangaView::ScreenToCanvas(double sx, double sy, double& cx, double& cy) const
{
    const NPOINT p = ScreenToCanvas(sx, sy);
    cx = p.x;
    cy = p.y;
}

NPOINT CMangaView::CenterToCanvas() const { return ScreenToCanvas(viewWidth_ * 0.5, viewHeight_ * 0.5); }

// Picks the scroll that cancels the point's distance from the canvas centre, so turn and flip have
// nothing left to move. For a canvas 1000 wide, cx = 700 and zoom 2 the scroll is -400, and
// CanvasToScreen gets 200 * 2 - 400 = 0.
void CMangaView::CenterOn(double cx, double cy)
{
    const TCanvasSize c = CanvasSizeOf(engine_);
    const double zoom = info_->Zoom();
    info_->SetScroll((c.w * 0.5 - cx) * zoom, (c.h * 0.5 - cy) * zoom);
}

void CMangaView::CenterCanvas()
{
    const TCanvasSize c = CanvasSizeOf(engine_);
    CenterOn(c.w * 0.5, c.h * 0.5);
}

// Sets the scroll so that a canvas point appears at a given view pixel. It starts from the scroll
// that would centre the point and adds the pixel's offset from the view centre, turned by the
// angle as in ScreenToCanvas because the scroll is applied before the turn.
void CMangaView::PinCanvasPoint(double cx, double cy, int sx, int sy)
{
    const TCanvasSize c = CanvasSizeOf(engine_);
    const double zoom = info_->Zoom();
    NPOINT scroll((c.w * 0.5 - cx) * zoom, (c.h * 0.5 - cy) * zoom);
    // In a mirrored view the offset changes sides: for a view 800 wide, sx = 600 becomes 200,
    // which is -200 from the centre instead of 200.
    const double x = info_->IsMirrored() ? double(viewWidth_) - sx : double(sx);
    NPOINT d(x - viewWidth_ * 0.5, sy - viewHeight_ * 0.5);
    d.Rotate(info_->GetAngle());
    scroll += d;
    info_->SetScroll(scroll.x, scroll.y);
}

NPOINT CMangaView::CanvasToRegion(double x, double y, double s, const NRECT& rect)
{
    return NPOINT(s * x - s * rect.x, s * y - s * rect.y);
}

// Starts with the rectangle the screen would show without a turn. With an angle it is replaced by
// the upright box around the turned rectangle, about the same centre.
NRECT CMangaView::VisibleCanvasRect() const
{
    const TCanvasSize c = CanvasSizeOf(engine_);
    const NPOINT p0 = info_->ScreenToCanvas(0, 0);
    const double f = 1.0 / info_->Zoom();
    NRECT rect(TruncToInt(p0.x), TruncToInt(p0.y), TruncToInt(screen_->Width() * f),
               TruncToInt(screen_->Height() * f));
    const double angle = info_->GetAngle();
    if (angle != 0) {
        double bw = 0;
        double bh = 0;
        GetRotatedSize(rect, angle, bw, bh);
        const double centreX = rect.width * 0.5 + rect.x;
        const double centreY = rect.height * 0.5 + rect.y;
        rect.Set(TruncToInt(centreX - bw * 0.5), TruncToInt(centreY - bh * 0.5), TruncToInt(bw), TruncToInt(bh));
    }
    // Cutting off the part left of the canvas turns x = -50 and width 400 into x = 0 and width
    // 350. A view wholly left of or above the canvas can end with a size of zero or less, which
    // callers have to expect.
    if (rect.x < 0) {
        rect.width = TruncToInt(double(rect.width) + rect.x);
        rect.x = 0;
    }
    if (rect.y < 0) {
        rect.height = TruncToInt(double(rect.height) + rect.y);
        rect.y = 0;
    }
    rect.width = std::min(rect.width, int32_t(c.w));
    rect.height = std::min(rect.height, int32_t(c.h));
    return rect;
}

NRECT CMangaView::CanvasRectToScreen(double x, double y, double w, double h, bool rotated, double s) const
{
    const NPOINT centre = CanvasToScreen(x + w * 0.5, y + h * 0.5);
    if (rotated) {
        // A square whose side is the longer edge times the root of 2 holds the rectangle at any
        // angle, since the diagonal is never longer. 100 x 50 at scale 1 gives 143, with the 2
        // extra pixels as a margin.
        const int n = TruncToInt(std::max(w, h) * s * std::sqrt(2.0) + 2);
        const int half = n / 2;
        return NRECT(TruncToInt(centre.x - half), TruncToInt(centre.y - half), n, n);
    }
    const double ew = w * s;
    const double eh = h * s;
    // One pixel of margin on each side covers the rounding: a width of 100 starts 51 left of the
    // centre and is 102 wide.
    return NRECT(TruncToInt(centre.x - std::trunc(ew * 0.5) - 1), TruncToInt(centre.y - std::trunc(eh * 0.5) - 1),
                 TruncToInt(ew) + 2, TruncToInt(eh) + 2);
}

void CMangaView::ConstrainToAxis(int ax, int ay, int& x, int& y) const
{
    if (!ShiftDown())
        return;
    if (info_->GetAngle() == 0) {
        ConstrainUnrotated(ax, ay, x, y);
        return;
    }
    // In a turned view the choice is made on the screen and converted back, so the stroke follows
    // the axes the user sees, not those of the canvas.
    const NPOINT a = CanvasToScreen(ax, ay);
    NPOINT p = CanvasToScreen(x, y);
    if (std::fabs(a.x - p.x) > std::fabs(a.y - p.y))
        p.y = a.y;
    else
        p.x = a.x;
    const NPOINT c = ScreenToCanvas(p.x, p.y);
    x = TruncToInt(c.x);
    y = TruncToInt(c.y);
}

// The reverse key rule: it constrains unless Shift is held. It has no view to ask for an angle, so
// it works along the canvas axes.
void ConstrainToAxisUnshifted(int ax, int ay, int& x, int& y)
{
    if (ShiftDown())
        return;
    ConstrainUnrotated(ax, ay, x, y);
}

void CMangaView::SetScrollBars(IViewScrollBar* horizontal, IViewScrollBar* vertical)
{
    scrollH_ = horizontal;
    scrollV_ = vertical;
}

void CMangaView::SetupScrollBars()
{
    if (!scrollH_ || !scrollV_)
        return;
    const TCanvasSize c = CanvasSizeOf(engine_);
    const double zoom = info_->Zoom();
    // The range leaves a view's width free on both sides of the canvas. A canvas of 1000 at zoom 1
    // in a view of 800 gives 2600.
    const int rangeX = TruncToInt(c.w * zoom + 2.0 * viewWidth_);
    const int rangeY = TruncToInt(c.h * zoom + 2.0 * viewHeight_);
    scrollH_->SetPageSize(viewWidth_);
    scrollV_->SetPageSize(viewHeight_);
    for (IViewScrollBar* bar : {scrollH_, scrollV_})
        bar->SetSteps(16, 32);
    scrollH_->SetRange(0, rangeX);
    scrollV_->SetRange(0, rangeY);
    UpdateScrollBars();
    scrollH_->Show();
    scrollV_->Show();
}

void CMangaView::UpdateScrollBars()
{
    if (!scrollH_ || !scrollV_)
        return;
    const TCanvasSize c = CanvasSizeOf(engine_);
    const double zoom = info_->Zoom();
    // The position runs against the scroll. With the canvas of 1000 and the view of 800, scroll 0
    // gives 800 + 500 - 400 = 900, the middle of the 1800 that a range of 2600 leaves beside a
    // page of 800.
    const int x = TruncToInt(viewWidth_ + c.w * zoom * 0.5 - info_->GetScrollX() - viewWidth_ / 2);
    const int y = TruncToInt(viewHeight_ + c.h * zoom * 0.5 - info_->GetScrollY() - viewHeight_ / 2);
    if (scrollH_->Position() != x)
        scrollH_->SetPosition(x);
    if (scrollV_->Position() != y)
        scrollV_->SetPosition(y);
}

void CMangaView::ScrollFromBars()
{
    if (!scrollH_ || !scrollV_)
        return;
    const TCanvasSize c = CanvasSizeOf(engine_);
    const double zoom = info_->Zoom();
    // The formula of UpdateScrollBars solved for the scroll: position 900 in that example gives 0
    // again. Both halve the view size in whole numbers and have to keep doing so, or an odd size
    // would shift the canvas. A fraction of a pixel in the scroll is lost on the way through the
    // bars.
    info_->SetScroll(viewWidth_ + c.w * zoom * 0.5 - scrollH_->Position() - viewWidth_ / 2,
                     viewHeight_ + c.h * zoom * 0.5 - scrollV_->Position() - viewHeight_ / 2);
}

} // namespace reru
