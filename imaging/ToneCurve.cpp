/*
 * Edits and draws tone curves over the square 0 to 255. Each CToneCurveData holds control points,
 * a 256-entry table and a spline path; Update derives the table and path from the points and must
 * follow a change to them, since hit tests on the curve use the path. CToneCurve turns mouse calls
 * into edits of the current channel's points: MouseDown picks, inserts or deletes a point,
 * MouseMove drags it and EndDrag lets go.
 */
#include "imaging/ToneCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/ControlDrawing.h"
#include "image/Geometry.h"
#include "image/Image32.h"
#include "image/Spline.h"

namespace reru {
namespace {

constexpr double kHitDistance = 7.0;

// Cuts toward zero. The clamp keeps huge values within int, as converting a double outside its
// range is undefined.
int Trunc(double v) { return static_cast<int>(std::clamp(std::trunc(v), -1e9, 1e9)); }

} // namespace

void CToneCurveData::ResetPath()
{
    path_.Clear();
    path_.SetSpline({NPOINT(0, 0), NPOINT(255, 255)}, 1.0);
}

void CToneCurveData::Init()
{
    points_ = {CVector2<double>(0, 0), CVector2<double>(255, 255)};
    for (int i = 0; i < 256; ++i)
        table_[i] = i;
    ResetPath();
}

// Copies the derived table and path along with the points, so no Update is needed afterwards.
void CToneCurveData::Copy(const CToneCurveData& other)
{
    points_ = other.points_;
    std::memcpy(table_, other.table_, sizeof(table_));
    path_ = other.path_;
}

void CToneCurveData::Update()
{
    // The sampling loop below keeps the largest value per entry, so it has to start from zero.
    // With fewer than two points the table stays all zero.
    std::fill(std::begin(table_), std::end(table_), 0.0);
    if (points_.size() < 2)
        return;
    const CVector2<double> first = points_.front();
    const CVector2<double> last = points_.back();
    // The untouched diagonal is set exactly. Sampling would lift it: on a line of slope 1 from (0,
    // 0), entry 10 also receives x = 10.4 and would become about 10.4.
    if (points_.size() == 2 && first.x == 0 && first.y == 0 && last.x == 255 && last.y == 255) {
        for (int i = 0; i < 256; ++i)
            table_[i] = i;
        ResetPath();
        return;
    }
    // The curve is flat outside its end points: with the first point at x = 10, entries 0 to 9
    // take its y.
    for (int i = 0; i < 256 && i < first.x; ++i)
        table_[i] = first.y;
    for (int i = std::max(Trunc(last.x), 0); i <= 255; ++i)
        table_[i] = last.y;
    path_.SetSpline(points_, 1.0);

    std::vector<NPOINT> polyline;
    CatmullRomPath(points_, polyline);
    for (size_t s = 0; s + 1 < polyline.size(); ++s) {
        const NPOINT a = polyline[s];
        const NPOINT b = polyline[s + 1];
        const double slope = b.x != a.x ? (b.y - a.y) / (b.x - a.x) : 0.0;
        // Ten samples per unit of x, so a segment 2 wide gives 20. A vertical segment gives none,
        // and its slope is set to 0 to avoid dividing by zero.
        const int steps = Trunc(std::fabs(b.x - a.x) * 10);
        for (int k = 0; k < steps; ++k) {
            const double x = a.x + k / 10.0;
            const double y = a.y + k * slope / 10.0;
            // Rounds to the nearest entry: x = 9.6 goes to entry 10.
            const int idx = std::clamp(Trunc(x + 0.5), 0, 255);
            if (y > table_[idx])
                table_[idx] = y;
        }
    }
}

bool CToneCurveData::HitPoint(double x, double y, int& index) const
{
    return NearestVertex(points_, x, y, index) < kHitDistance;
}

bool CToneCurveData::HitCurve(double x, double y, int& segment, double& t) const
{
    segment = 0;
    t = 0;
    return path_.NearestPoint(x, y, segment, t) < kHitDistance;
}

void CToneCurve::Reset()
{
    modified_ = 0;
    dragging_ = 0;
    channel_ = 0;
    for (CToneCurveData& c : curves_)
        c.Init();
}

// Kind 1 grabs the point under the pointer or inserts one on the curve; kind 2 deletes a point,
// but not the first or last. A press away from the curve changes no point.
void CToneCurve::MouseDown(int x, int y, int kind)
{
    CToneCurveData& curve = CurrentCurve();
    auto& points = curve.Points();
    int segment = 0;
    double t = 0;
    if (curve.HitCurve(x, y, segment, t)) {
        int index = 0;
        if (curve.HitPoint(x, y, index)) {
            if (kind == 1) {
                // Must be set before MouseMove, which returns at once when no drag is running.
                dragging_ = 1;
                dragIndex_ = index;
                MouseMove(x, y, kind);
            } else if (kind == 2 && index > 0 && index + 1 < int(points.size())) {
                points.erase(points.begin() + index);
            }
        } else if (kind == 1) {
            // Keeps the new point between the two ends; the clamp needs at least two points, which
            // Init provides.
            const int at = std::clamp(segment + 1, 1, int(points.size()) - 1);
            points.insert(points.begin() + at, CVector2<double>(x, y));
            dragging_ = 1;
            dragIndex_ = at;
            MouseMove(x, y, kind);
        }
    }
    // Needed after a deletion, which does not pass through MouseMove.
    curve.Update();
    modified_ = 1;
}

void CToneCurve::MouseMove(int x, int y, int /*kind*/)
{
    if (!dragging_)
        return;
    CToneCurveData& curve = CurrentCurve();
    auto& points = curve.Points();
    const int n = int(points.size());
    if (dragIndex_ < 0 || dragIndex_ >= n) {
        dragging_ = 0;
        return;
    }
    const bool end = dragIndex_ == 0 || dragIndex_ == n - 1;
    // Dragging an inner point out of the square deletes it and ends the drag; an end point is
    // clamped to the border instead.
    if ((x < 0 || x > 255 || y < 0 || y > 255) && !end) {
        points.erase(points.begin() + dragIndex_);
        curve.Update();
        dragging_ = 0;
        return;
    }
    x = std::clamp(x, 0, 255);
    y = std::clamp(y, 0, 255);
    if (dragIndex_ > 0 && x <= points[size_t(dragIndex_ - 1)].x)
        x = Trunc(points[size_t(dragIndex_ - 1)].x + 0.1);
    // With the next point at x = 100, a drag to 120 lands on 99, as 99.9 is cut.
    if (dragIndex_ + 1 < n && x >= points[size_t(dragIndex_ + 1)].x)
        x = Trunc(points[size_t(dragIndex_ + 1)].x - 0.1);
    points[size_t(dragIndex_)] = CVector2<double>(x, y);
    curve.Update();
}

// Also clears the modified mark, so it has to be read before this call.
void CToneCurve::EndDrag()
{
    modified_ = 0;
    dragging_ = 0;
}

void CToneCurve::Draw(CImage32& image) const
{
    image.Fill(0xFFFFFFFF);
    DrawLine(image, 128, 0, 128, 256, 0xFF000000, 32);
    DrawLine(image, 0, 128, 256, 128, 0xFF000000, 32);
    static const uint32_t kColours[4] = {0xFF000000, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    for (int ch = 0; ch < 4; ++ch) {
        const uint8_t opacity = ch == channel_ ? 255 : 32;
        const double* table = curves_[ch].Table();
        for (int i = 0; i < 256; ++i) {
            // Image rows grow downward, hence 255 minus the value. Filling the rows between
            // neighbouring entries leaves no gaps: values 10 and 20 fill rows 235 to 245.
            const int y0 = std::clamp(Trunc(255 - table[i]), 0, 255);
            const int y1 = i == 0 ? y0 : std::clamp(Trunc(255 - table[i - 1]), 0, 255);
            for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y)
                image.BlendPixelColor(i, y, kColours[ch], opacity);
        }
    }
    const auto& points = curves_[channel_].Points();
    for (size_t i = 0; i < points.size(); ++i) {
        const int px = Trunc(points[i].x);
        const int py = Trunc(255 - points[i].y);
        image.FillRect(px - 3, py - 3, 6, 6, 0xFF000000);
        // A white centre marks the two end points.
        if (i == 0 || i + 1 == points.size())
            image.FillRect(px - 1, py - 1, 2, 2, 0xFFFFFFFF);
    }
}

} // namespace reru
