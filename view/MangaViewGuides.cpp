// The guides of the snap state and the document's guide lines. The straight
// guides go into the unrotated canvas image and turn with it; the curve
// ruler and the guide lines are drawn over the screen after the turn.

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "imaging/ControlDrawing.h"
#include "imaging/MangaSystem.h"
#include "image/AACircle.h"
#include "image/AnglesAndDistances.h"
#include "image/Geometry.h"
#include "image/Spline.h"
#include "view/MangaView.h"
#include "view/MangaViewAux.h"
#include "view/OverlayDrawing.h"

namespace reru {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Half the length of the crosses that mark a point.
constexpr int kCrossArm = 30;
// Straight guides: the lattice of the axis mode and the spacing of parallel lines.
constexpr int kLattice = 100;
constexpr int kParallelSpacing = 50;
constexpr int kRadialRays = 32;
// The rays begin this many pixels from the centre, which leaves room for the small cross drawn
// there.
constexpr int kRadialStart = 25;
// An odd count, so that one ray runs along the middle direction and four lie on each side of it.
constexpr int kVanishingRays = 9;
// The curve ruler's box is at least this wide; its buttons sit in a bar above it.
constexpr int kRulerBoxMargin = 15;
constexpr int kRulerBoxMinWidth = 150;
constexpr int kButtonBar = 24;
constexpr int kHandleSize = 16;

// Used for guides being edited, so that they stand out from the same guides at rest, which are
// drawn at 64 to 128. The curve ruler's frame, bar and point marks use it as well.
constexpr uint8_t kEditOpacity = 196;

// A coordinate of exactly -1 stands for a point that is not set, and one such coordinate is
// enough: (-1, 50) counts as unset.
bool PointSet(const CVector2<double>& p) { return p.x != -1.0 && p.y != -1.0; }

void Cross(CImage32& image, double x, double y, double arm, uint8_t opacity)
{
    CMangaViewAux::DrawGuideLine(image, x - arm, y, x + arm, y, CMangaViewAux::kRed, CMangaViewAux::kWhite, opacity);
    CMangaViewAux::DrawGuideLine(image, x, y - arm, x, y + arm, CMangaViewAux::kRed, CMangaViewAux::kWhite, opacity);
}

void Line(CImage32& image, const NPOINT& a, const NPOINT& b, uint8_t opacity)
{
    CMangaViewAux::DrawGuideLine(image, a.x, a.y, b.x, b.y, CMangaViewAux::kRed, CMangaViewAux::kWhite, opacity);
}

// A point mark: a white square with a red one inside, w and w - 2 wide.
void PointMark(CImage32& image, double x, double y, int w, uint8_t opacity)
{
    const int px = TruncToInt(x);
    const int py = TruncToInt(y);
    // For w = 6 the white square runs from 3 left of the point to 2 right of it, and the red one
    // is 4 wide and starts one pixel further in. That leaves a white rim of one pixel.
    const int h = w / 2;
    image.BlendRect(px - h, py - h, w, w, CMangaViewAux::kWhite, opacity);
    image.BlendRect(px - h + 1, py - h + 1, w - 2, w - 2, CMangaViewAux::kRed, opacity);
}

void FillDisc(CImage32& image, double cx, double cy, double r, uint32_t colour)
{
    TCircleInfo32 info;
    info.colour = colour;
    FillCircle32(image, cx, cy, r, info);
}

} // namespace

// --- Straight guides into the canvas image ---------------------------------------------------

void CMangaViewAux::DrawPivotMark(CImage32& image, const NPOINT& p, int arm)
{
    Cross(image, p.x, p.y, arm, 128);
    const int x = TruncToInt(p.x);
    const int y = TruncToInt(p.y);
    // The squares are 7 and 5 wide and both centred on the pixel, so a white rim of one pixel
    // stays around the red.
    image.BlendRect(x - 3, y - 3, 7, 7, kWhite, 128);
    image.BlendRect(x - 2, y - 2, 5, 5, kRed, 128);
}

// Tells whether DrawSnapGuides has something to draw. The modes listed here must match the cases
// of its switch: a mode added only there would not be drawn unless the pivot mark happened to be
// shown.
bool CMangaViewAux::SnapGuidesShown(bool suppress) const
{
    const CMangaAlign* align = suppress ? nullptr : PaintingAlign();
    if (!align)
        return false;
    if (view_->IsPivotMarkShown() && PointSet(align->brushBase))
        return true;
    switch (align->GetSnapMode()) {
    case SnapAxis:
    case SnapParallel:
    case SnapRadial:
    case SnapVanishing:
    case SnapConcentric:
        return true;
    default:
        return false;
    }
}

void CMangaViewAux::DrawSnapGuides(CImage32& image, const NRECT& area, bool suppress)
{
    if (!SnapGuidesShown(suppress))
        return;
    // Needs no null check, because SnapGuidesShown has already returned false when there is no
    // align. It is not const since DrawVanishing writes its result back into it.
    CMangaAlign* align = PaintingAlign();
    const TPlacement at = DirectPlacement();
    if (view_->IsPivotMarkShown() && PointSet(align->brushBase))
        DrawPivotMark(image, at.Map(align->brushBase.x, align->brushBase.y), kCrossArm);
    switch (align->GetSnapMode()) {
    case SnapAxis:
        DrawAxisLattice(image, area);
        break;
    case SnapParallel:
        DrawParallel(image, at, *align);
        break;
    case SnapRadial:
        DrawRadial(image, at, *align);
        break;
    case SnapVanishing:
        DrawVanishing(image, at, *align);
        break;
    case SnapConcentric:
        DrawConcentric(image, area, at, *align);
        break;
    default:
        // The curve is drawn over the screen; 3D guides by their objects.
        break;
    }
}

void CMangaViewAux::DrawPivotMarkTile(CImage32& image, const NRECT& /*area*/)
{
    const CMangaAlign* align = PaintingAlign();
    if (!align || !view_->IsPivotMarkShown() || !PointSet(align->brushBase))
        return;
    const TPlacement at = TilePlacement();
    const double rest = view_->GetRenderRest();
    // The arm is divided by the render rest, so a rest of 0.75 gives 40 pixels instead of 30. A
    // rest of zero or less keeps the plain length and avoids the division.
    const int arm = rest > 0 ? TruncToInt(kCrossArm / rest) : kCrossArm;
    DrawPivotMark(image, at.Map(align->brushBase.x, align->brushBase.y), arm);
}

void CMangaViewAux::DrawAxisLattice(CImage32& image, const NRECT& area)
{
    // Fixed to the image, not to the canvas: a part drawn into an image of
    // its own continues the lattice of the whole.
    const int ox = -(view_->OverlayImageOffsetX() % kLattice);
    // With an offset of 250 the start is -50, so the lines in this part fall at 50, 150 and so on.
    // In the whole image these are 300 and 400, which lie on its lattice.
    const int oy = -(view_->OverlayImageOffsetY() % kLattice);
    const int w = image.Width();
    const int h = image.Height();
    // One more line before and after the image makes up for the start being shifted by up to a
    // lattice step.
    for (int i = -1; i <= h / kLattice + 1; ++i) {
        const double y = oy + kLattice * i;
        if (SegmentMeetsRect(ox, y, w + kLattice + ox, y, area))
            DrawGuideLine(image, ox, y, w + kLattice + ox, y, kRed, kWhite, 64);
    }
    for (int i = -1; i <= w / kLattice + 1; ++i) {
        const double x = ox + kLattice * i;
        if (SegmentMeetsRect(x, oy, x, h + kLattice + oy, area))
            DrawGuideLine(image, x, oy, x, h + kLattice + oy, kRed, kWhite, 64);
    }
}

// Draws a family of lines at the snap angle around the canvas point in the middle of the view.
// Each runs L to both sides of its own middle, where L is twice the canvas's width plus height,
// zoomed.
void CMangaViewAux::DrawParallel(CImage32& image, const TPlacement& at, const CMangaAlign& align)
{
    const CMangaEngine& engine = *view_->GetEngine();
    const double L = std::trunc(view_->GetInfo()->Zoom() * 2.0 * (double(engine.GetWidth()) + engine.GetHeight()));
    const NPOINT centre = view_->CenterToCanvas();
    const NPOINT c = at.Map(centre.x, centre.y);
    NPOINT d(L, 0.0);
    d.Rotate(align.angle);
    const uint8_t opacity = align.IsEditMode() ? kEditOpacity : 64;
    const CImage32& screen = *view_->GetScreen();
    // Flat lines are set apart in y and steep ones in x. The 50 pixels are measured along that
    // axis, so the lines themselves come closer as they slant, down to about 35 apart at 45
    // degrees.
    const bool flat = std::fabs(d.y) < std::fabs(d.x);
    const int n = (flat ? screen.Height() : screen.Width()) / kParallelSpacing;
    // On a screen 1000 high n is 20, and the lines run from 1000 above the centre to 950 below it.
    // That is about twice the screen, which leaves some to spare when the image is turned.
    for (int i = -n; i <= n - 1; ++i) {
        const double ex = flat ? 0.0 : double(kParallelSpacing) * i;
        const double ey = flat ? double(kParallelSpacing) * i : 0.0;
        Line(image, NPOINT(c.x + d.x + ex, c.y + d.y + ey), NPOINT(c.x - d.x + ex, c.y - d.y + ey), opacity);
    }
    if (align.IsEditMode()) {
        const NPOINT o = at.Map(align.editOrigin.x, align.editOrigin.y);
        image.BlendRect(TruncToInt(o.x) - 3, TruncToInt(o.y) - 3, 6, 6, kRed, kEditOpacity);
    }
}

void CMangaViewAux::DrawRadial(CImage32& image, const TPlacement& at, const CMangaAlign& align)
{
    const CMangaEngine& engine = *view_->GetEngine();
    const double L = std::trunc(view_->GetInfo()->Zoom() * 2.0 * (double(engine.GetWidth()) + engine.GetHeight()));
    const NPOINT c = at.Map(align.centre.x, align.centre.y);
    const uint8_t opacity = align.IsEditMode() ? kEditOpacity : 96;
    for (int i = 0; i < kRadialRays; ++i) {
        // The 32 rays are 11.25 degrees apart, and all of them end L from the centre.
        const double a = kTwoPi * i / kRadialRays;
        const double cs = std::cos(a), sn = std::sin(a);
        Line(image, NPOINT(c.x + kRadialStart * cs, c.y + kRadialStart * sn), NPOINT(c.x + L * cs, c.y + L * sn),
             opacity);
    }
    Cross(image, c.x, c.y, 5, opacity);
}

// Four clicks define two lines, and the vanishing point is where they meet. With fewer clicks the
// state of the input is drawn: a cross at the pointer when a line is about to start, a line from
// the last click to the pointer when one is half done, and the first line once it has both ends.
// With four, the result is stored in align or the points are reset, so this drawing call changes
// the snap state.
void CMangaViewAux::DrawVanishing(CImage32& image, const TPlacement& at, CMangaAlign& align)
{
    // The clamp keeps the indices into the clicks within 0 to 3, whatever count is stored.
    const int n = std::clamp(align.vanishingCount, 0, 4);
    const auto& clicks = align.vanishingClicks;
    auto map = [&at](const CVector2<double>& p) { return at.Map(p.x, p.y); };
    if (n < 4) {
        const NPOINT p = map(align.pointer);
        if (align.IsEditMode() && (n == 0 || n == 2))
            Cross(image, p.x, p.y, kCrossArm, kEditOpacity);
        if (n == 1 || n == 3)
            Line(image, p, map(clicks[n - 1]), kEditOpacity);
        if (n >= 2)
            Line(image, map(clicks[0]), map(clicks[1]), kEditOpacity);
        return;
    }
    TSegment a, b;
    SetSegment(a, clicks[0].x, clicks[0].y, clicks[1].x, clicks[1].y);
    SetSegment(b, clicks[2].x, clicks[2].y, clicks[3].x, clicks[3].y);
    NPOINT v;
    if (!LineIntersection(a, b, v) || !std::isfinite(v.x) || !std::isfinite(v.y)) {
        // Two parallel lines make no vanishing point: the points go.
        align.ResetVanishing();
        return;
    }
    // The stored point is cut to whole canvas pixels, while the rays below go on using the exact
    // intersection.
    align.vanishingPoint = IPOINT(TruncToInt(v.x), TruncToInt(v.y));
    auto offset = [&v](const CVector2<double>& p) { return NPOINT(p.x - v.x, p.y - v.y); };
    // From here on the clicks are taken relative to the vanishing point, so their directions are
    // the angles of the two lines. The vector m points from there to the middle between the
    // midpoints of both lines, and the fan is built around it.
    const NPOINT d0 = offset(clicks[0]), d1 = offset(clicks[1]), d2 = offset(clicks[2]), d3 = offset(clicks[3]);
    const NPOINT m1((d0.x + d1.x) * 0.5, (d0.y + d1.y) * 0.5);
    const NPOINT m2((d2.x + d3.x) * 0.5, (d2.y + d3.y) * 0.5);
    const NPOINT m((m1.x + m2.x) * 0.5, (m1.y + m2.y) * 0.5);
    // The angle between the two directions, not across the cut at +-pi.
    double between = Atan2(m.y, m.x) - Atan2(m1.y, m1.x);
    // With m at -175 degrees and m1 at 175 the plain difference is -350; adding a full turn gives
    // the real 10. Without this the rays would be spread over almost the whole circle.
    if (between > std::numbers::pi)
        between -= kTwoPi;
    else if (between <= -std::numbers::pi)
        between += kTwoPi;
    // Half the angle is the step between rays. If m1 lies 15 degrees from m, the rays are 7.5
    // degrees apart, the outermost stand 30 degrees off, and rays 2 and 6 are 15 degrees off on
    // either side. One of these two follows the first clicked line, which is why both are drawn
    // stronger.
    const double alpha = between * 0.5;
    const NPOINT from = at.Map(v.x, v.y);
    for (int i = 0; i < kVanishingRays; ++i) {
        NPOINT r = m;
        r.Rotate((i - 4) * alpha);
        // Each ray reaches ten times as far as m lies from the vanishing point, measured on the
        // canvas before it is placed in the image.
        const NPOINT to = at.Map(v.x + 10.0 * r.x, v.y + 10.0 * r.y);
        Line(image, from, to, i == 2 || i == 6 ? 128 : 64);
    }
}

void CMangaViewAux::DrawConcentric(CImage32& image, const NRECT& area, const TPlacement& at,
                                   const CMangaAlign& align)
{
    const CMangaEngine& engine = *view_->GetEngine();
    const int sum = engine.GetWidth() + engine.GetHeight();
    // The step is in canvas pixels and the largest radius is close to twice the canvas's width
    // plus height. A canvas of 600 x 300 has a sum of 900, a step of 30 and 60 rings, the last
    // with a radius of 1770.
    const int step = sum < 1000 ? 30 : 100;
    const double zoom = view_->GetInfo()->Zoom();
    const NPOINT c = at.Map(align.centre.x, align.centre.y);
    const uint8_t opacity = align.IsEditMode() ? kEditOpacity : 128;
    const int rings = 2 * sum / step;
    for (int k = 0; k < rings; ++k) {
        const double r = zoom * step * k;
        const double around = kTwoPi * r;
        int count = 48;
        double half = 7;
        // Rings shorter than 48 * 16 = 768 pixels get dashes of 8 pixels, about one for every 10
        // pixels, instead of 48 dashes of 14. A radius of 100 has a length of 628 and gets 62.
        // Otherwise the dashes of small rings would run into each other.
        if (48.0 * 16.0 > around) {
            half = 4;
            count = std::max(4, TruncToInt(around / 10.0));
        }
        for (int i = 0; i < count; ++i) {
            // The centre is a small cross of two dashes.
            if (k == 0 && i != 0 && i != count / 4)
                continue;
            // The dash lies along the tangent, half to each side of its point on the ring. On ring
            // 0 the count is 4, so dash 0 is upright and dash 1 level, and both pass through the
            // centre.
            const double a = kTwoPi * i / count;
            const double px = c.x + r * std::cos(a), py = c.y + r * std::sin(a);
            const double tx = -std::sin(a) * half, ty = std::cos(a) * half;
            if (SegmentMeetsRect(px - tx, py - ty, px + tx, py + ty, area))
                Line(image, NPOINT(px - tx, py - ty), NPOINT(px + tx, py + ty), opacity);
        }
    }
}

// --- Over the screen ------------------------------------------------------------------------

void CMangaViewAux::DrawCurveRuler(CImage32& screen, const NRECT& clip, bool suppress)
{
    const CMangaEngine* engine = view_->GetEngine();
    CMangaAlign* align = engine ? engine->GetAlign() : nullptr;
    if (suppress || !align || align->GetSnapMode() != SnapCurve)
        return;
    const bool editing = align->IsEditMode();
    // Before there is a second point no curve can be drawn, so a cross shows where the pointer is.
    if (editing && align->curve.size() <= 1) {
        const NPOINT p = view_->CanvasToScreen(align->pointer.x, align->pointer.y);
        Cross(screen, p.x, p.y, kCrossArm, kEditOpacity);
    }
    std::vector<NPOINT> points;
    points.reserve(align->curve.size() + 1);
    // Leaves out a point equal to the one before it, so the spline gets no two equal neighbours,
    // for instance when the pointer rests on the point just clicked.
    auto add = [&points](const NPOINT& p) {
        if (points.empty() || points.back().x != p.x || points.back().y != p.y)
            points.push_back(p);
    };
    for (const CVector2<double>& p : align->curve)
        add(view_->CanvasToScreen(p.x, p.y));
    // The point the next click places follows the pointer, unless Ctrl
    // makes the next drag an ellipse.
    if (editing && !engine->IsCtrlDown())
        add(view_->CanvasToScreen(align->pointer.x, align->pointer.y));
    for (const NPOINT& p : points)
        PointMark(screen, p.x, p.y, 6, kEditOpacity);
    // Tests the placed points and not the list with the pointer in it. One placed point therefore
    // shows its marks but no curve, and the stored screen path and rectangles keep their former
    // values.
    if (align->curve.size() <= 1)
        return;

    std::vector<NPOINT> path;
    CatmullRomPath(points, path);
    NRECT box;
    for (const NPOINT& p : points)
        box.AddPoint(TruncToInt(p.x), TruncToInt(p.y));
    TClippedImage clipped(screen, clip);
    const uint8_t opacity = editing ? kEditOpacity : 128;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const NPOINT& a = path[i];
        const NPOINT& b = path[i + 1];
        // The box grows before the clip test, so that segments outside the clip still count.
        // Otherwise the frame, its buttons and its handles would change place with the part being
        // redrawn.
        box.AddPoint(TruncToInt(a.x), TruncToInt(a.y));
        if (!SegmentMeetsRect(a.x, a.y, b.x, b.y, clip))
            continue;
        reru::DrawLine(clipped, a.x, a.y, b.x, b.y, kRed, opacity);
        // The white line runs one pixel below a flat segment and one pixel right of a steep one,
        // so it lies beside the red line and does not cover it.
        if (std::fabs(a.x - b.x) > std::fabs(a.y - b.y))
            reru::DrawLine(clipped, a.x, a.y + 1, b.x, b.y + 1, kWhite, opacity);
        else
            reru::DrawLine(clipped, a.x + 1, a.y, b.x + 1, b.y, kWhite, opacity);
    }
    // Kept in screen pixels, so it fits only the view state of this draw.
    align->curveScreen.assign(path.begin(), path.end());

    if (!editing) {
        box.Inflate(kRulerBoxMargin, kRulerBoxMargin);
        // A curve 70 pixels wide has a box of 100 after the margin. The shortfall of 50 moves the
        // left edge 25 to the left, so the box stays centred on the curve.
        if (box.width < kRulerBoxMinWidth) {
            const int shortfall = kRulerBoxMinWidth - box.width;
            box.x -= shortfall / 2;
            box.width = kRulerBoxMinWidth;
        }
        DrawRect(screen, box.x, box.y, box.width, box.height, kRed, kEditOpacity);
        DrawRect(screen, box.x + 1, box.y + 1, box.width - 2, box.height - 2, kWhite, kEditOpacity);
        const NRECT bar(box.x, box.y - kButtonBar, box.width, kButtonBar);
        screen.BlendRect(bar.x, bar.y, bar.width, bar.height, kRed, kEditOpacity);
        align->curveButtons = bar;
        const int size = CMangaAlign::kButtonSize;
        // The places are listed by button index, not from left to right. Button 3 comes first at
        // the left, then 1 and 2 at steps of 22 pixels, and button 0 sits at the right end. The
        // order must stay in step with guideImages.
        const int places[CMangaAlign::kButtonCount] = {bar.x + bar.width - 22, bar.x + 24, bar.x + 46, bar.x + 2};
        for (int i = 0; i < CMangaAlign::kButtonCount; ++i) {
            TGuideButton& button = align->guideImages[i];
            button.rect = NRECT(places[i], bar.y + 2, size, size);
            screen.Blt(button.rect.x, button.rect.y, button.image);
        }
        const int right = box.x + box.width;
        const int bottom = box.y + box.height;
        // The handles for the right side, the bottom and the corner start at the box's edge and
        // lie outside it. Taking off 8, half a handle, centres the first two on their sides. These
        // rectangles, like those of the buttons, are written only when the ruler is not being
        // edited.
        align->guideRects[0] = NRECT(right, box.y + box.height / 2 - 8, kHandleSize, kHandleSize);
        align->guideRects[1] = NRECT(box.x + box.width / 2 - 8, bottom, kHandleSize, kHandleSize);
        align->guideRects[2] = NRECT(right, bottom, kHandleSize, kHandleSize);
        for (const NRECT& h : align->guideRects) {
            const double cx = h.x + h.width * 0.5, cy = h.y + h.height * 0.5;
            // The white disc is 2 pixels smaller in radius, which leaves a red ring of that width.
            FillDisc(screen, cx, cy, 8, kRed);
            FillDisc(screen, cx, cy, 6, kWhite);
        }
    }
    if (align->rotating || (editing && align->useRotationCentre)) {
        const CVector2<double> pivot = align->RotationPivot();
        const NPOINT p = view_->CanvasToScreen(pivot.x, pivot.y);
        Cross(screen, p.x, p.y, kCrossArm, kEditOpacity);
    }
}

void CMangaViewAux::DrawGuideLines(CImage32& screen, const NRECT& clip, bool suppress)
{
    const CMangaEngine* engine = view_->GetEngine();
    if (suppress || !engine || !view_->System().GuideShow() || engine->GetGuides().empty())
        return;
    const double W = engine->GetWidth();
    const double H = engine->GetHeight();
    TClippedImage clipped(screen, clip);
    // Direction 0 is an upright guide at x = pos and any other value a level one at y = pos. For
    // pos 300 on a canvas 1000 high the ends are (300, -1000) and (300, 2000). Converting just the
    // two ends is enough, as turn, flip and zoom keep a line straight.
    for (const CMangaGuideData& guide : engine->GetGuides()) {
        // One canvas size beyond each edge crosses the whole view at any turn.
        const NPOINT a = guide.dir == 0 ? view_->CanvasToScreen(guide.pos, -H) : view_->CanvasToScreen(-W, guide.pos);
        const NPOINT b =
            guide.dir == 0 ? view_->CanvasToScreen(guide.pos, 2 * H) : view_->CanvasToScreen(2 * W, guide.pos);
        reru::DrawLine(clipped, a.x, a.y, b.x, b.y, kGuideLineColour, 255);
    }
}

} // namespace reru
