/*
 * Turns a dragged box or a list of points into a change of the active selection mask. Both routes
 * check their input, push one undo record, clear the mask when replacing, set the selection's
 * kind, fill the shape with 255 or 0, and then bring the outline and the view up to date. The
 * record stores the mask and the kind as they stand at that moment, so it has to come before
 * either of them changes. Clicks and refused outlines leave before this record is made.
 */
#include "edit/SelectShapes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "document/MangaEngine.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "edit/EditFrame.h"
#include "edit/PolygonNonZero.h"
#include "edit/SelectCommands.h"
#include "edit/SelectTarget.h"
#include "image/AnglesAndDistances.h"
#include "image/BezierPath.h"
#include "image/Clipping.h"
#include "image/PolygonFillTile.h"
#include "image/PolygonMeasure.h"
#include "image/PolygonScan.h"
#include "image/Shape.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

namespace reru {

namespace {

constexpr int kReplace = 0;
constexpr int kAdd = 1;
constexpr int kSubtract = 2;

std::string NameFor(const char* shape, int mode)
{
    const char* sign = mode == kAdd ? "+" : mode == kSubtract ? "-" : "";
    return std::string("Select (") + sign + shape + ")";
}

// Negative sizes extend the other way.
void Normalise(double& origin, double& size)
{
    // Origin 10 with size -4 becomes origin 6 with size 4, which is the same span.
    if (size < 0) {
        origin += size;
        size = -size;
    }
}

// A shape without area replaces the selection by nothing; adding or taking
// away nothing changes nothing.
void Degenerate(IMangaInput* event, const TSelectTarget& t, int mode)
{
    // SelectClear makes its own undo step, so the content test keeps an already empty selection
    // from gaining one.
    if (mode == kReplace && t.select->GetImage().HasContent())
        SelectClear(event);
}

// The busy test, the mode and the active selection with the tool settings.
bool BeginShape(IMangaInput* event, int mode, TSelectTarget& t)
{
    if (CMangaEngine::RefusedWhileBusy() || mode < kReplace || mode > kSubtract)
        return false;
    // After true, callers may dereference both t.select and t.control without testing them again.
    return FindSelection(event, t) && t.control;
}

enum class EBox { Rect, Ellipse };

void SelectBox(IMangaInput* event, EBox box, double x, double y, double w, double h, double sw, double sh, int mode)
{
    // Tested before the conversions to int below, which have no defined result for NaN or for
    // values beyond the range of int.
    if (!IsFillCoordinate(x) || !IsFillCoordinate(y) || !IsFillCoordinate(w) || !IsFillCoordinate(h) ||
        !IsFillCoordinate(sw) || !IsFillCoordinate(sh))
        return;
    TSelectTarget t;
    if (!BeginShape(event, mode, t))
        return;
    const CMangaControl& control = *t.control;
    CImageTile8& mask = t.select->GetImage();
    Normalise(x, w);
    Normalise(y, h);
    const double angle = ViewAngleOf(t.view);
    const double cx = x + w / 2, cy = y + h / 2;
    // Side of a square around the centre that holds the box at any angle, with a margin. Sides 30
    // and 40 give a half diagonal of 25, so d is about 80.7, while the turned box never spans more
    // than its diagonal of 50.
    const double d = 2 * std::sqrt(2.0) * Hypot(sw / 2, sh / 2) + 10;
    const bool round = box == EBox::Rect && control.selectRound;
    // Also true for an ellipse on an unturned view, so each use below tests for EBox::Rect as
    // well.
    const bool plain = angle == 0 && !round;
    bool ok = true;
    if (box == EBox::Rect && plain)
        ok = ClipRectToMask(mask.Width(), mask.Height(), x, y, w, h);
    if ((w * h == 0 && sw * sh == 0) || !ok) {
        Degenerate(event, t, mode);
        return;
    }

    const NRECT old = mask.TileBounds();
    NRECT r;
    if (angle == 0) {
        r = NRECT(int(x), int(y), int(w), int(h));
        // Truncation can cut off the far edge: x = 3.7 and w = 5.6 end at 9.3, but the integers 3
        // and 5 stop before column 8. Widened by 2 on each side, the box covers columns 1 to 9.
        if (box == EBox::Ellipse)
            r = NRECT(r.x - 2, r.y - 2, r.width + 4, r.height + 4);
    } else {
        r = NRECT(int(cx - d / 2), int(cy - d / 2), int(d), int(d));
    }
    // Replacing clears pixels anywhere in the mask, so the record must cover all of it; adding and
    // taking away need only the shape's box.
    t.Push(mode == kReplace ? t.WholeMask() : r, NameFor(box == EBox::Rect ? "Rect" : "Ellipse", mode));

    uint8_t v = 255;
    // Only a plain rectangle that replaces the selection keeps the rectangle kind. A rectangle
    // added to or taken from another need not leave a rectangle, so the kind falls back to pixels.
    int32_t kind = CMangaSelect::kPixels;
    if (mode == kReplace) {
        mask.Clear();
        if (box == EBox::Rect && plain)
            kind = CMangaSelect::kRect;
    } else if (mode == kSubtract) {
        v = 0;
    }
    t.select->SetType(kind);

    const double aw = std::fabs(sw), ah = std::fabs(sh);
    if (box == EBox::Rect && plain) {
        // Whole pixels with hard edges, whatever the anti-alias option.
        FillMaskRect(mask, int(x), int(y), int(w), int(h), v, 255);
    } else {
        CShape s;
        // On a turned view w and h still measure the drag along the canvas axes, so the sides come
        // from the screen lengths instead.
        if (box == EBox::Ellipse)
            s.SetEllipse(cx, cy, angle == 0 ? w : aw, angle == 0 ? h : ah, angle);
        else if (round)
            s.SetRoundRect(cx, cy, aw, ah, angle, control.selectRoundRatio);
        else
            s.SetRect(cx, cy, aw, ah, angle);
        CFillPolygonInfo info = ToolFillOptions(control.selectAntiAlias != 0);
        FillPolygonTile8(mask, s.GetPoints(), v, 255, info);
    }

    if (mode == kReplace && box == EBox::Rect && plain)
        t.select->GetAnts().SetRect(mask, int(x), int(y), int(w), int(h));
    else
        t.select->GetAnts().Build(mask);

    if (mode == kReplace) {
        RefreshSelectReplaced(t.view, t.select, r.x, r.y, r.width, r.height);
    } else {
        NRECT u = r;
        u.Union(old);
        RefreshSelectRect(t.view, t.select, u.x, u.y, u.width, u.height);
    }
}

// Whether the fill would refuse the outline for more crossings on one scan
// line than it takes. A line meets each edge at most once, so only outlines
// with that many edges spanning one height can be refused; those few are
// tried on a scratch mask.
template <class TFill>
bool FillRefuses(const std::vector<CVector2<double>>& outline, int width, int height, TFill fill)
{
    // Too few points to enclose anything, so there is no fill that could refuse.
    if (outline.size() < 3)
        return false;
    // Sweeps down the edges' height spans to find how many overlap at one height. That count is an
    // upper bound on the crossings, so an outline within the limit needs no trial fill.
    std::vector<std::pair<double, int>> events;
    events.reserve(outline.size() * 2);
    double top = outline[0].y, bottom = outline[0].y;
    for (size_t i = 0; i < outline.size(); ++i) {
        const CVector2<double>& a = outline[i];
        const CVector2<double>& b = outline[(i + 1) % outline.size()];
        // The tag -1 opens a span and 1 closes it. At equal heights the openings sort first, so
        // edges that merely touch count together: a square reaches 3, although a line through its
        // middle crosses only 2 edges. The bound can be too high but not too low.
        events.emplace_back(std::min(a.y, b.y), -1); // starts sort before ends
        events.emplace_back(std::max(a.y, b.y), 1);
        top = std::min(top, a.y);
        bottom = std::max(bottom, a.y);
    }
    std::sort(events.begin(), events.end());
    int open = 0, most = 0;
    for (const auto& e : events) {
        open -= e.second;
        most = std::max(most, open);
    }
    // An outline wholly above or below the mask meets none of its scan lines, however many edges
    // it has.
    if (most <= kMaxPolygonCrossings || bottom < 0 || top >= height)
        return false;
    CImageTile8 scratch;
    // A scratch mask that cannot be made counts as a refusal, so the real mask is not touched on
    // an untested outline.
    return !scratch.Resize(width, height) || !fill(scratch);
}

} // namespace

bool ClipRectToMask(int width, int height, double& x, double& y, double& w, double& h)
{
    Normalise(x, w);
    Normalise(y, h);
    // Kept within reach of an int before the truncation.
    constexpr double kFar = 1 << 30;
    // Each value is truncated by itself, so the right edge may move by more than its own fraction:
    // x = 6.75 and w = 4.5 reach 11.25, but become 6 and 4 and end at 10.
    NRECT r(int(std::clamp(x, -kFar, kFar)), int(std::clamp(y, -kFar, kFar)), int(std::clamp(w, 0.0, kFar)),
            int(std::clamp(h, 0.0, kFar)));
    const bool inside = ClipRect(width, height, r);
    x = r.x;
    y = r.y;
    w = r.width;
    h = r.height;
    return inside;
}

void SelectRect(IMangaInput* event, double x, double y, double w, double h, double sw, double sh, int mode)
{
    SelectBox(event, EBox::Rect, x, y, w, h, sw, sh, mode);
}

void SelectEllipse(IMangaInput* event, double x, double y, double w, double h, double sw, double sh, int mode)
{
    SelectBox(event, EBox::Ellipse, x, y, w, h, sw, sh, mode);
}

void SelectPolygon(IMangaInput* event, std::vector<CVector2<double>> points, int mode)
{
    TSelectTarget t;
    if (!AreFillPoints(points) || !BeginShape(event, mode, t))
        return;
    const CMangaControl& control = *t.control;
    CImageTile8& mask = t.select->GetImage();
    CFillPolygonInfo info = ToolFillOptions(control.selectAntiAlias != 0);

    std::vector<CVector2<double>> outline;
    if (control.selectRound && points.size() >= 3) {
        CBezierPath path;
        path.SetClosedSpline(points, control.selectRoundRatio);
        path.ToPolyline(outline);
    } else {
        outline = points;
    }
    const uint8_t v = mode == kSubtract ? 0 : 255;
    auto fill = [&](CImageTile8& target) {
        // A fresh copy for each run, so that the trial fill and the real one start from the same
        // options.
        CFillPolygonInfo options = info;
        if (control.selectOddEven)
            return FillPolygonTile8(target, outline, v, 255, options);
        return FillPolygonNonZero(target, outline, v, 255, options) != 0;
    };
    // Must stay ahead of the undo record and the clear: a refusal found later would leave an
    // emptied mask behind.
    if (FillRefuses(outline, mask.Width(), mask.Height(), fill))
        return;

    const NRECT old = mask.TileBounds();
    const NRECT r = PolygonBounds(points);
    t.Push(mode == kReplace ? t.WholeMask() : r, NameFor("Polygon", mode));
    if (mode == kReplace)
        mask.Clear();
    t.select->SetType(CMangaSelect::kPixels);
    // With fewer than three points nothing is filled, so in replace mode the mask simply stays
    // empty.
    if (outline.size() >= 3)
        fill(mask);
    if (mode == kReplace) {
        NRECT u = t.WholeMask();
        u.Union(old);
        RefreshSelectRect(t.view, t.select, u.x, u.y, u.width, u.height);
    } else {
        RefreshSelectRect(t.view, t.select, r.x, r.y, r.width, r.height);
    }
    t.select->GetAnts().Build(mask);
}

} // namespace reru
