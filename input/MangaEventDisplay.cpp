// Rubber bands over the presented view picture and the double-line drawing
// they are made of.

#include "input/MangaEventDisplay.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "document/MangaAlign.h"
#include "document/MangaViewInterface.h"
#include "foundation/MangaTool.h"
#include "foundation/SystemServices.h"
#include "image/Clipping.h"
#include "image/ImageViewWin32.h"
#include "image/Shape.h"
#include "image/Spline.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "input/state/MangaControl.h"
#include "platform/Keys.h"
#include "view/MangaView.h"

namespace reru {

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr double kPi = 3.14159265358979323846;
// Polyline points per window pixel of an ellipse's circumference, at least
// kMinEllipsePoints.
constexpr int kMinEllipsePoints = 16;

// Window pixels of a band, kept where the int sums of the drawing cannot overflow.
constexpr double kFarPixel = 1.0e8;
// The cast cuts toward zero, so -3.7 becomes -3. A value that is not finite becomes 0 instead of
// reaching the cast, where it would be undefined behaviour.
int Px(double v) { return static_cast<int>(std::isfinite(v) ? std::clamp(v, -kFarPixel, kFarPixel) : 0.0); }

// A one-pixel line into the picture. The line is first cut to the picture
// (its longer axis; the shorter one is tested per pixel), so that a band whose
// ends lie far outside the window costs no more than one across it.
void PlotLine(CImageViewWin32& picture, int ax, int ay, int bx, int by, uint32_t colour)
{
    double x0 = ax, y0 = ay, x1 = bx, y1 = by;
    bool swapped = false;
    bool xMajor = false;
    // The cut rectangle is one pixel larger than the picture on each side, so the rounded ends can
    // lie just outside it. The two flags are required by the call and not read afterwards.
    if (!ClipLine(x0, y0, x1, y1, NRECT(-1, -1, picture.Width() + 2, picture.Height() + 2), swapped, xMajor))
        return;
    int x1i = static_cast<int>(std::lround(x0));
    int y1i = static_cast<int>(std::lround(y0));
    const int x2 = static_cast<int>(std::lround(x1));
    const int y2 = static_cast<int>(std::lround(y1));
    const int dx = std::abs(x2 - x1i);
    const int dy = -std::abs(y2 - y1i);
    const int sx = x1i < x2 ? 1 : -1;
    const int sy = y1i < y2 ? 1 : -1;
    // Integer line stepping: err weighs the steps still owed to the two axes. From (0,0) to (3,1)
    // it starts at 3 - 1 = 2, and the loop sets (0,0), (1,0), (2,1) and (3,1).
    int err = dx + dy;
    for (;;) {
        picture.SetPixel(x1i, y1i, colour);
        // Tested after the pixel is set, so a line whose ends coincide still leaves one dot.
        if (x1i == x2 && y1i == y2)
            break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x1i += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y1i += sy;
        }
    }
}

// Repaints the box of the two corners (and the pixel beside), cut to the picture.
void RepaintBox(IRedrawTarget* window, int x1, int y1, int x2, int y2)
{
    const CImageViewWin32* picture = window->Picture();
    if (!picture)
        return;
    // Widened to long long so that adding 2 cannot overflow. The 2 covers the last pixel and the
    // white line beside it: x from 10 to 20 gives right 22, a width of 12, columns 10 to 21.
    const long long left = std::max<long long>(std::min(x1, x2), 0);
    const long long top = std::max<long long>(std::min(y1, y2), 0);
    const long long right = std::min<long long>(std::max<long long>(x1, x2) + 2, picture->Width());
    const long long bottom = std::min<long long>(std::max<long long>(y1, y2) + 2, picture->Height());
    // A box wholly off the picture comes out with its edges crossed and asks for no repaint.
    if (right <= left || bottom <= top)
        return;
    window->Repaint(int(left), int(top), int(right - left), int(bottom - top));
}

void Polyline(CImageViewWin32& picture, const std::vector<IPOINT>& points, int shiftX, int shiftY, uint32_t colour)
{
    for (size_t i = 1; i < points.size(); ++i)
        PlotLine(picture, points[i - 1].x + shiftX, points[i - 1].y + shiftY, points[i].x + shiftX,
            points[i].y + shiftY, colour);
    // The loop above draws nothing for a single point, so it is set as a dot.
    if (points.size() == 1)
        picture.SetPixel(points[0].x + shiftX, points[0].y + shiftY, colour);
}

void RepaintPoints(IRedrawTarget* window, const std::vector<IPOINT>& points)
{
    if (points.empty())
        return;
    int left = points[0].x, right = points[0].x, top = points[0].y, bottom = points[0].y;
    for (const IPOINT& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    RepaintBox(window, left, top, right, bottom);
}

std::vector<IPOINT> Truncated(const std::vector<CVector2<double>>& points)
{
    std::vector<IPOINT> out;
    out.reserve(points.size());
    for (const CVector2<double>& p : points)
        if (std::isfinite(p.x) && std::isfinite(p.y))
            out.emplace_back(Px(p.x), Px(p.y));
    return out;
}

CVector2<double> ToScreen(const CMangaView& view, const CVector2<double>& p)
{
    const NPOINT s = view.CanvasToScreen(p.x, p.y);
    return {s.x, s.y};
}

} // namespace

// --- Window drawing ----------------------------------------------------------------------------

void DrawDoubleLine(IRedrawTarget* window, int x1, int y1, int x2, int y2)
{
    // Even int input goes through Px: an end near the int limit would overflow when the white
    // line's shift is added below.
    x1 = Px(x1);
    y1 = Px(y1);
    x2 = Px(x2);
    y2 = Px(y2);
    CImageViewWin32* picture = window ? window->Picture() : nullptr;
    if (!picture)
        return;
    PlotLine(*picture, x1, y1, x2, y2, kBlack);
    // The white line goes beside the black one across its longer direction: below a flat line, to
    // the right of a steep one. Equal spans count as steep, so a 45 degree line shifts right.
    const bool horizontal = std::abs(y1 - y2) < std::abs(x1 - x2);
    const int sx = horizontal ? 0 : 1;
    const int sy = horizontal ? 1 : 0;
    PlotLine(*picture, x1 + sx, y1 + sy, x2 + sx, y2 + sy, kWhite);
    RepaintBox(window, x1, y1, x2, y2);
}

void DrawDoubleRect(IRedrawTarget* window, int x, int y, int w, int h)
{
    // With position and size each held to 100 million, x + w stays within 200 million and fits an
    // int. A negative size is fine, as the corners merely change sides.
    x = Px(x);
    y = Px(y);
    w = Px(double(w));
    h = Px(double(h));
    DrawDoubleLine(window, x, y, x + w, y);
    DrawDoubleLine(window, x, y + h, x + w, y + h);
    DrawDoubleLine(window, x, y, x, y + h);
    DrawDoubleLine(window, x + w, y, x + w, y + h);
}

void DrawDoubleEllipse(IRedrawTarget* window, int left, int top, int right, int bottom)
{
    left = Px(left);
    top = Px(top);
    right = Px(right);
    bottom = Px(bottom);
    CImageViewWin32* picture = window ? window->Picture() : nullptr;
    if (!picture)
        return;
    const double cx = (left + right) / 2.0;
    const double cy = (top + bottom) / 2.0;
    const double rx = std::fabs(right - left) / 2.0;
    const double ry = std::fabs(bottom - top) / 2.0;
    // Takes the circumference of a circle with the larger radius, about one point per pixel:
    // radius 100 gives 628. The cap grows with the picture, 11200 points for 800 by 600, so that a
    // huge ellipse does not cost more and more.
    const double around = 2.0 * kPi * std::max(rx, ry);
    const int most = 8 * (picture->Width() + picture->Height());
    const int count = std::max(kMinEllipsePoints, static_cast<int>(std::min<double>(around, most)));
    std::vector<IPOINT> points;
    points.reserve(size_t(count) + 1);
    // Runs up to and including count, so the last point falls on the first and closes the outline.
    for (int i = 0; i <= count; ++i) {
        const double a = 2.0 * kPi * i / count;
        points.emplace_back(static_cast<int>(std::lround(cx + rx * std::cos(a))),
            static_cast<int>(std::lround(cy + ry * std::sin(a))));
    }
    const bool wide = std::abs(right - left) > std::abs(bottom - top);
    Polyline(*picture, points, 0, 0, kBlack);
    Polyline(*picture, points, wide ? 0 : 1, wide ? 1 : 0, kWhite);
    RepaintBox(window, left, top, right, bottom);
}

void DrawDoublePolyline(IRedrawTarget* window, const std::vector<CVector2<double>>& points)
{
    CImageViewWin32* picture = window ? window->Picture() : nullptr;
    if (!picture)
        return;
    const std::vector<IPOINT> truncated = Truncated(points);
    // White goes first, shifted one pixel both ways, so the black line stays whole where the two
    // overlap. The extra pixel in RepaintBox covers the shift.
    Polyline(*picture, truncated, 1, 1, kWhite);
    Polyline(*picture, truncated, 0, 0, kBlack);
    RepaintPoints(window, truncated);
}

// --- Bands -------------------------------------------------------------------------------------

void CMangaEventDisplay::PresentView(IRedrawTarget* window) const
{
    if (CMangaView* view = event_->GetView())
        view->Present(window);
}

void CMangaEventDisplay::DrawStrokeLine(IRedrawTarget* window)
{
    const CMangaView* view = event_->GetView();
    const CMangaAlign* align = event_->GetAlign();
    // While guides are being edited this draws nothing and does not present either.
    if (!view || (align && align->IsEditMode()))
        return;
    const CMangaEventMouse* mouse = event_->GetMouse();
    const CVector2<double> a = ToScreen(*view, mouse->lastLinePoint);
    const CVector2<double> b = ToScreen(*view, mouse->current);
    // The present comes first because it puts the plain picture back and so wipes the previous
    // band; the other order would erase the new line.
    PresentView(window);
    DrawDoubleLine(window, Px(a.x), Px(a.y), Px(b.x), Px(b.y));
}

bool CMangaEventDisplay::BandBox(double& x, double& y, double& dx, double& dy, bool grid) const
{
    const CMangaView* view = event_->GetView();
    const CMangaTool* tool = event_->GetTool();
    const CMangaControl* control = event_->GetControl();
    const CMangaEventMouse* mouse = event_->GetMouse();
    // On false the four outputs are left untouched, so callers must not use them. On true dx and
    // dy carry a sign and are negative for a drag to the left or upward.
    if (!view || !tool || !control || !event_->CanShapeAct() || mouse->selectionDrag)
        return false;
    CVector2<double> a = mouse->press;
    CVector2<double> b = mouse->current;
    if (grid) {
        // The fractions are cut off in canvas coordinates before the conversion, so the band's
        // corners sit on whole canvas pixels at whatever zoom.
        a.Set(std::trunc(mouse->pressSnapped.x), std::trunc(mouse->pressSnapped.y));
        b.Set(std::trunc(mouse->currentSnapped.x), std::trunc(mouse->currentSnapped.y));
    }
    const CVector2<double> sa = ToScreen(*view, a);
    const CVector2<double> sb = ToScreen(*view, b);
    x = sa.x;
    y = sa.y;
    dx = sb.x - sa.x;
    dy = sb.y - sa.y;
    const bool shape = tool->IsShapeKind() || tool->IsBrushKind();
    const bool aspect = (shape && control->fillAspect) || (tool->IsSelectKind() && control->selectAspect);
    const bool centre = (shape && control->fillCentre) || (tool->IsSelectKind() && control->selectCentre);
    // The longer side sets both while each keeps its direction: dx -30 and dy 50 become -50 and
    // 50. A zero counts as negative, so a purely vertical drag opens to the left.
    if (aspect) {
        const double m = std::max(std::fabs(dx), std::fabs(dy));
        dx = dx > 0 ? m : -m;
        dy = dy > 0 ? m : -m;
    }
    // The press becomes the middle: from (100,100) with dx 20 and dy 10 the box starts at (80,90)
    // and measures 40 by 20. This runs after the aspect rule, so a square stays square.
    if (centre) {
        x -= dx;
        y -= dy;
        dx *= 2.0;
        dy *= 2.0;
    }
    return true;
}

void CMangaEventDisplay::DrawRectBand(IRedrawTarget* window)
{
    const CMangaTool* tool = event_->GetTool();
    double x = 0, y = 0, dx = 0, dy = 0;
    // The object tool's band follows the raw pointer; the other tools use the snapped position cut
    // to whole pixels.
    if (!tool || !BandBox(x, y, dx, dy, !tool->IsObject()))
        return;
    const CMangaControl* control = event_->GetControl();
    PresentView(window);
    const bool round = (tool->IsFillRect() && control->fillRound) || (tool->IsSelectRect() && control->selectRound);
    if (round) {
        CShape shape;
        const double ratio = tool->IsFillRect() ? control->fillRoundRatio : control->selectRoundRatio;
        // The shape is given by its middle and absolute sizes, since dx and dy may be negative.
        shape.SetRoundRect(x + dx / 2.0, y + dy / 2.0, std::fabs(dx), std::fabs(dy), 0.0, ratio);
        std::vector<CVector2<double>> points(shape.GetPoints().begin(), shape.GetPoints().end());
        // The first point is repeated at the end because DrawDoublePolyline does not close an
        // outline by itself.
        if (!points.empty())
            points.push_back(points.front());
        DrawDoublePolyline(window, points);
        return;
    }
    DrawDoubleRect(window, Px(x), Px(y), Px(dx), Px(dy));
}

void CMangaEventDisplay::DrawEllipseBand(IRedrawTarget* window)
{
    double x = 0, y = 0, dx = 0, dy = 0;
    if (!BandBox(x, y, dx, dy, true))
        return;
    PresentView(window);
    // The signed size may put right before left; the ellipse takes absolute radii, so the order of
    // the corners does not matter.
    DrawDoubleEllipse(window, Px(x), Px(y), Px(x + dx), Px(y + dy));
}

void CMangaEventDisplay::DrawPolylineBand(IRedrawTarget* window, bool closed)
{
    const CMangaView* view = event_->GetView();
    const CMangaEventMouse* mouse = event_->GetMouse();
    if (!view || mouse->selectionDrag)
        return;
    // Presenting is kept apart from drawing: PolylineLines is also reached through
    // DrawPendingPoints, which works on a picture already presented and must not start another
    // present.
    PresentForBand(window);
    PolylineLines(window, closed);
}

void CMangaEventDisplay::PolylineLines(IRedrawTarget* window, bool closed)
{
    const CMangaView* view = event_->GetView();
    const CMangaEventMouse* mouse = event_->GetMouse();
    if (!view || mouse->selectionDrag)
        return;
    const std::vector<CVector2<double>>& points = event_->GetClickPoints();
    const CVector2<double> pointer = ToScreen(*view, mouse->currentSnapped);
    CVector2<double> last;
    // Three placed points give two fixed lines here, and the line from the last of them to the
    // pointer follows below.
    for (size_t i = 0; i < points.size(); ++i) {
        const CVector2<double> s = ToScreen(*view, points[i]);
        if (i > 0)
            DrawDoubleLine(window, Px(last.x), Px(last.y), Px(s.x), Px(s.y));
        last = s;
    }
    if (points.empty())
        return;
    DrawDoubleLine(window, Px(last.x), Px(last.y), Px(pointer.x), Px(pointer.y));
    // For a closed shape the pointer is also joined to the first point. With one point placed,
    // that line runs back over the one just drawn.
    if (closed) {
        const CVector2<double> first = ToScreen(*view, points.front());
        DrawDoubleLine(window, Px(pointer.x), Px(pointer.y), Px(first.x), Px(first.y));
    }
}

void CMangaEventDisplay::DrawLineBand(IRedrawTarget* window)
{
    const CMangaView* view = event_->GetView();
    const CMangaTool* tool = event_->GetTool();
    if (!view || !tool)
        return;
    const CMangaEventMouse* mouse = event_->GetMouse();
    const CVector2<double> a = ToScreen(*view, mouse->pressSnapped);
    const CVector2<double> b = ToScreen(*view, mouse->currentSnapped);
    double bx = b.x;
    double by = b.y;
    const bool shift = IsKeyDown(plat::kVkShift);
    // Shift works in opposite ways: gradient and ruler lines snap to an axis while it is held,
    // divide lines snap unless it is held.
    const bool straighten = ((tool->IsGrad() || tool->IsRuler()) && shift) || (tool->IsDivide() && !shift);
    if (straighten) {
        // The longer span in window pixels picks the axis, a tie going to horizontal. From (10,10)
        // to (50,30) the end moves to (50,10).
        if (std::fabs(b.x - a.x) >= std::fabs(b.y - a.y))
            by = a.y;
        else
            bx = a.x;
    }
    PresentView(window);
    DrawDoubleLine(window, Px(a.x), Px(a.y), Px(bx), Px(by));
}

void CMangaEventDisplay::DrawCurveBand(IRedrawTarget* window)
{
    if (!event_->GetView())
        return;
    PresentForBand(window);
    CurveLines(window);
}

void CMangaEventDisplay::CurveLines(IRedrawTarget* window)
{
    const CMangaView* view = event_->GetView();
    if (!view)
        return;
    const CMangaEventMouse* mouse = event_->GetMouse();
    std::vector<NPOINT> through;
    // The points are converted first, so the curve is fitted in window pixels. The pointer joins
    // as the last point, which makes the preview bend as it moves.
    for (const CVector2<double>& p : event_->GetClickPoints())
        through.push_back(view->CanvasToScreen(p.x, p.y));
    through.push_back(view->CanvasToScreen(mouse->currentSnapped.x, mouse->currentSnapped.y));
    std::vector<NPOINT> path;
    CatmullRomPath(through, path);
    // With fewer than two path points the loop draws nothing.
    for (size_t i = 1; i < path.size(); ++i)
        DrawDoubleLine(window, Px(path[i - 1].x), Px(path[i - 1].y), Px(path[i].x), Px(path[i].y));
}

void CMangaEventDisplay::PresentForBand(IRedrawTarget* window)
{
    // The flag is up for the length of the present so that DrawPendingPoints stays out of it; the
    // caller draws its own lines right after.
    drawingBand_ = true;
    PresentView(window);
    drawingBand_ = false;
}

void CMangaEventDisplay::DrawClickPointBand(IRedrawTarget* window)
{
    if (!event_->GetView())
        return;
    PresentForBand(window);
    // Has to follow the present, which would otherwise paint over the lines.
    DrawClickPointLines(window);
}

void CMangaEventDisplay::DrawClickPointLines(IRedrawTarget* window)
{
    const CMangaTool* tool = event_->GetTool();
    const CMangaControl* control = event_->GetControl();
    if (!tool || !control)
        return;
    const int32_t shape = control->brushShapeMode;
    // A curve brush previews as a smooth path, everything else as straight lines. Those are closed
    // for polygon selections, polygon fills and brushes in polygon mode, and left open for other
    // tools.
    if (tool->IsCurveBrush(shape))
        CurveLines(window);
    else
        PolylineLines(window, tool->IsSelectPolygon() || tool->IsFillPolygon() ||
                                  (tool->IsBrushKind() && shape == BrushShapePolygon));
}

} // namespace reru
