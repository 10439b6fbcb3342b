/*
 * Turns raw pen samples into the kept points of a stroke and computes positions between them.
 * AddPoint smooths each sample over a sliding window, then drops repeats and samples too close in
 * both time and distance; the survivors in points_ are what the other methods read. Interpolation
 * clamps neighbour indices at the ends, so a walker may ask for the first and last segments
 * without special cases. AveragePoint and ApplyIriNuki rewrite kept points in place, so whatever
 * is interpolated afterwards sees the changed values.
 */
#include "brush/Stroke.h"

#include <algorithm>

#include "foundation/SystemServices.h"
#include "image/AnglesAndDistances.h"

namespace reru {

bool CStroke::AddPoint(TStrokePoint& point, double viewScale, bool force, bool padStart)
{
    lastInput_ = point;

    if (averageCount_ > 0) {
        // The window takes in samples that are later dropped, so they still pull on the average.
        // With a count of 4 the first sample fills the window with 4 copies and stays where it is;
        // the second makes 5 entries and moves the mean only a fifth of the way.
        window_.push_back(point);
        while (window_.size() < averageCount_)
            window_.push_back(point);
        // The window keeps n + 1 samples once the stroke is under way.
        while (window_.size() > size_t(averageCount_) + 1)
            window_.erase(window_.begin());
        double sx = 0.0, sy = 0.0, sp = 0.0;
        for (const TStrokePoint& w : window_) {
            sx += w.x;
            sy += w.y;
            sp += w.pressure;
        }
        const double n = double(window_.size());
        point.x = sx / n;
        point.y = sy / n;
        point.pressure = sp / n;
    }

    const size_t kept = points_.size();
    // Compares averaged positions and comes before the force test, so force cannot bring a repeat
    // back.
    if (kept > 0 && !keepRepeats_) {
        const TStrokePoint& last = points_.back();
        if (last.x == point.x && last.y == point.y)
            return false;
    }

    bool acceptable = true;
    // Either enough time or enough distance is sufficient. With the defaults, 8 canvas pixels at
    // scale 0.5 are 4 on screen, under the 5 required, so that sample stays only once 50 ms have
    // passed.
    if (kept >= kUnthinnedSamples) {
        const TStrokePoint& last = points_.back();
        const uint32_t now = GetTickMs();
        const bool timePassed = now - last.time >= minInterval_;
        const bool farEnough = Hypot(point.x - last.x, point.y - last.y) * viewScale >= minDistance_;
        acceptable = timePassed || farEnough;
    }
    if (!acceptable && !force)
        return false;

    points_.push_back(point);
    // The copies bypass the repeat test and count towards kUnthinnedSamples: after seven of them,
    // just one more sample escapes thinning.
    if (padStart && kept == 0)
        points_.insert(points_.end(), kPadCount - 1, point);
    return true;
}

namespace {

// Point i of a stroke that has points, clamped to its ends: read in place, as the walker asks for
// four of them at every step.
inline const TStrokePoint& ClampedPoint(const std::vector<TStrokePoint>& points, int i)
{
    // Signed, so that i = -1 clamps to 0. Callers rule out an empty vector first, since the upper
    // bound would then be -1, below the lower one.
    const int last = static_cast<int>(points.size()) - 1;
    return points[static_cast<size_t>(std::clamp(i, 0, last))];
}

} // namespace

TStrokePoint CStroke::GetPoint(int i) const
{
    if (points_.empty())
        return TStrokePoint();
    return ClampedPoint(points_, i);
}

bool CStroke::Interpolate(int i, double t, double& x, double& y, double& pressure, double& segmentLength) const
{
    return smooth_ ? InterpolateSpline(i, t, x, y, pressure, segmentLength)
                   : InterpolateLinear(i, t, x, y, pressure, segmentLength);
}

bool CStroke::InterpolateLinear(int i, double t, double& x, double& y, double& pressure,
                                double& segmentLength) const
{
    if (points_.empty())
        return false;
    const TStrokePoint& a = ClampedPoint(points_, i);
    const TStrokePoint& b = ClampedPoint(points_, i + 1);
    x = a.x + (b.x - a.x) * t;
    y = a.y + (b.y - a.y) * t;
    pressure = a.pressure + (b.pressure - a.pressure) * t;
    segmentLength = Hypot(b.x - a.x, b.y - a.y);
    return true;
}

bool CStroke::InterpolateSpline(int i, double t, double& x, double& y, double& pressure,
                                double& segmentLength) const
{
    if (points_.empty())
        return false;
    const TStrokePoint& p0 = ClampedPoint(points_, i - 1);
    const TStrokePoint& p1 = ClampedPoint(points_, i);
    const TStrokePoint& p2 = ClampedPoint(points_, i + 1);
    const TStrokePoint& p3 = ClampedPoint(points_, i + 2);
    pressure = p1.pressure + (p2.pressure - p1.pressure) * t;
    segmentLength = Hypot(p2.x - p1.x, p2.y - p1.y);
    // Both ends in one place (the last sample, a padded start, a repeat): the neighbours would
    // still bend the curve away from that place, along a segment that has no length.
    if (p1.x == p2.x && p1.y == p2.y) {
        x = p1.x;
        y = p1.y;
        return true;
    }
    constexpr double kTension = 0.2;
    // Cubic Bezier controls, parallel to the chord between each end's neighbours, so adjoining
    // segments share a tangent direction. For x = 0, 10, 20, 30 they are 14 and 16, and t = 0.5
    // gives 15.
    const double c1x = p1.x + kTension * (p2.x - p0.x);
    const double c1y = p1.y + kTension * (p2.y - p0.y);
    const double c2x = p2.x - kTension * (p3.x - p1.x);
    const double c2y = p2.y - kTension * (p3.y - p1.y);
    const double s = 1.0 - t;
    const double b0 = s * s * s;
    const double b1 = 3.0 * s * s * t;
    const double b2 = 3.0 * s * t * t;
    const double b3 = t * t * t;
    x = b0 * p1.x + b1 * c1x + b2 * c2x + b3 * p2.x;
    y = b0 * p1.y + b1 * c1y + b2 * c2y + b3 * p2.y;
    return true;
}

void CStroke::AveragePoint(int i)
{
    if (i < 0 || static_cast<size_t>(i) >= points_.size())
        return;
    // At an end the clamped neighbour is the sample itself, which then counts twice: pressures 0
    // and 3 give sample 0 the value 1.
    const TStrokePoint a = GetPoint(i - 1);
    const TStrokePoint c = GetPoint(i + 1);
    TStrokePoint& b = points_[static_cast<size_t>(i)];
    b.x = (a.x + b.x + c.x) / 3.0;
    b.y = (a.y + b.y + c.y) / 3.0;
    b.pressure = (a.pressure + b.pressure + c.pressure) / 3.0;
}

double CStroke::MaxPressure() const
{
    double m = 0.0;
    for (const TStrokePoint& p : points_)
        m = std::max(m, p.pressure);
    return m;
}

double CStroke::Length() const
{
    double length = 0.0;
    for (size_t i = 1; i < points_.size(); ++i)
        length += Hypot(points_[i].x - points_[i - 1].x, points_[i].y - points_[i - 1].y);
    return length;
}

void CStroke::ApplyIriNuki(const TIriNuki& taper)
{
    if (points_.size() < 5)
        return;
    // Peak and length are taken before the loop, which overwrites the pressures.
    const double peak = MaxPressure();
    const double length = Length();
    if (length == 0.0)
        return;
    const size_t last = points_.size() - 1;
    double run = 0.0;
    for (size_t i = 0; i <= last; ++i) {
        // A sample sits where the run up to its predecessor ends.
        double position = 0.0;
        if (i > 0) {
            // For five samples 10 apart the positions are 0, 0, 0.25, 0.5 and 0.75.
            position = run / length;
            run += Hypot(points_[i].x - points_[i - 1].x, points_[i].y - points_[i - 1].y);
        }
        points_[i].pressure = taper.Factor(position, peak, i == 0 || i == last);
    }
}

void CStroke::Clear()
{
    // The window must go too, or the next stroke's first averages would mix in this one's samples.
    // The filter settings stay.
    bounds_.Clear();
    points_.clear();
    window_.clear();
}

} // namespace reru
