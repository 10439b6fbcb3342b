/*
 * Draws the round brush cursor and the brush size preview over the finished view. Both go into the
 * cursor buffer, refreshed from the screen image, so the drawing leaves that image untouched.
 * SetCursorSize prepares the circle that DrawCursor stamps at the last pointer position, and the
 * rectangle remembered from one call lets the next erase and present just a small area.
 */
#include <cmath>

#include "image/AACircle.h"
#include "image/DrawMode.h"
#include "image/Geometry.h"
#include "view/CircleOutline.h"
#include "view/MangaView.h"

namespace reru {

void CMangaView::SetCursorSize(int d)
{
    if (d < 2 || d >= kMaxCursorDiameter) {
        cursorValid_ = 0;
        cursorImage_.Resize(1, 1);
        cursorImage_.ClearTransparent();
        return;
    }
    cursorValid_ = 1;
    // The image width tells which diameter was drawn last. The 1 x 1 image of an invalid cursor
    // never matches, because d + 2 is at least 4 here.
    if (cursorImage_.Width() == d + 2)
        return;
    if (!cursorImage_.Resize(d + 2, d + 2)) {
        cursorValid_ = 0;
        cursorImage_.ClearTransparent();
        return;
    }
    cursorImage_.ClearTransparent();
    DrawCursorCircle(cursorImage_, d / 2, d / 2, d / 2.0);
}

void CMangaView::SetCursorVisible(bool visible)
{
    cursorShown_ = visible ? 1 : 0;
    // With no remembered rectangle, the next DrawCursor refreshes and presents the whole view.
    lastCursorRect_.Clear();
}

void CMangaView::DrawCursorCircle(CImage32& image, int cx, int cy, double r)
{
    if (!(r > 0))
        return;
    if (r <= 4) {
        TCircleInfo32 info;
        info.colour = 0xFF000000u;
        FillCircle32(image, cx, cy, r, info);
        info.colour = 0xFFFFFFFFu;
        FillCircle32(image, cx, cy, r - 1, info);
        return;
    }
    DrawCircleOutline(image, cx, cy, TruncToInt(r - 1), 0xFFFFFFFFu, 255);
    DrawCircleOutline(image, cx, cy, TruncToInt(r), 0xFF000000u, 255);
}

void CMangaView::DrawCursor(IRedrawTarget* target, bool partial, bool second, double dx, double dy)
{
    const int w = cursorImage_.Width();
    const int h = cursorImage_.Height();
    const NRECT next(event_->LastX() - w / 2, event_->LastY() - h / 2, w, h);
    if (!cursorValid_ || !cursorShown_)
        return;
    // The remembered rectangle covers the main cursor only, so a second one needs a full refresh.
    if (second || lastCursorRect_.IsZero())
        partial = false;
    // Old and new places together, so that one present both erases and draws.
    NRECT area = lastCursorRect_;
    area.Union(next);
    area.Inflate(2, 2);
    if (partial)
        cursorBuffer_->Blt(area.x, area.y, *screen_, area.x, area.y, area.width, area.height);
    else
        RefreshCursorBuffer();
    TDrawMode mode;
    mode.mode = 6;
    cursorBuffer_->BltEx(mode, next.x, next.y, cursorImage_);
    if (second) {
        mode.opacity = 128;
        const double zoom = info_->Zoom();
        cursorBuffer_->BltEx(mode, TruncToInt(dx * zoom + next.x), TruncToInt(dy * zoom + next.y), cursorImage_);
    }
    lastCursorRect_ = next;
    if (partial)
        PresentRect(target, *cursorBuffer_, area.x, area.y, area.width, area.height);
    else
        PresentImage(target, *cursorBuffer_);
}

void CMangaView::RefreshCursorBuffer() { cursorBuffer_->Blt(0, 0, *screen_); }

void CMangaView::RestoreFromCursorBuffer(IRedrawTarget* target)
{
    screen_->Blt(0, 0, *cursorBuffer_);
    // The copy replaced the whole screen image, so the curve ruler is drawn over it again before
    // presenting.
    aux_->DrawCurveRuler(*screen_);
    Present(target);
}

void CMangaView::ShowBrushSize(IRedrawTarget* target, double size)
{
    RefreshCursorBuffer();
    const double r = info_->Zoom() * size * 0.5;
    // Below 2 pixels no circle is drawn, but the refreshed buffer is still presented and wipes an
    // earlier one.
    if (r >= 2)
        DrawCursorCircle(*cursorBuffer_, cursorBuffer_->Width() / 2, cursorBuffer_->Height() / 2, r);
    PresentImage(target, *cursorBuffer_);
}

} // namespace reru
