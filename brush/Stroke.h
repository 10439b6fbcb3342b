#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "brush/IriNuki.h"
#include "brush/StrokePoint.h"
#include "image/Rect.h"

namespace reru {

// The samples of one stroke after smoothing and thinning, and the positions between them that
// the dab walker asks for. Reused from stroke to stroke: Clear at pen-down, the filter settings,
// AddPoint for every sample, ApplyIriNuki at pen-up when the brush tapers.
class CStroke {
public:
    CStroke() = default;

    // Offers one raw sample. The caller's record receives the averaged x, y and pressure.
    // viewScale converts canvas to screen pixels for the distance test; force keeps a sample
    // that thinning would drop (not one at the very position of the last kept sample);
    // padStart makes the first kept sample of the stroke count seven times. True when kept.
    bool AddPoint(TStrokePoint& point, double viewScale, bool force, bool padStart);

    int GetPointCount() const { return static_cast<int>(points_.size()); }
    std::vector<TStrokePoint>& GetPoints() { return points_; }
    const std::vector<TStrokePoint>& GetPoints() const { return points_; }
    // No bounds test: i must be a kept sample.
    TStrokePoint& PointAt(int i) { return points_[static_cast<std::size_t>(i)]; }
    const TStrokePoint& PointAt(int i) const { return points_[static_cast<std::size_t>(i)]; }
    // Sample i with i clamped to the kept samples; an all-zero sample when there is none.
    TStrokePoint GetPoint(int i) const;

    // Position on the segment from kept sample i to i + 1 at fraction t (0 .. 1), along the
    // spline when smoothing is on, else straight; segmentLength is the chord. False, with the
    // outputs untouched, when the stroke has no sample.
    bool Interpolate(int i, double t, double& x, double& y, double& pressure, double& segmentLength) const;
    bool InterpolateLinear(int i, double t, double& x, double& y, double& pressure, double& segmentLength) const;
    bool InterpolateSpline(int i, double t, double& x, double& y, double& pressure, double& segmentLength) const;

    // Replaces x, y and pressure of sample i by the mean over it and its two neighbours
    // (clamped); nothing for an index outside the kept samples.
    void AveragePoint(int i);

    // Largest pressure of the kept samples, never below 0.
    double MaxPressure() const;
    // Sum of the distances between consecutive kept samples.
    double Length() const;
    // Reshapes the pressures into the taper: both end samples 0, the middle at the stroke's
    // maximum pressure. Strokes of fewer than five samples or of no length stay as they are.
    void ApplyIriNuki(const TIriNuki& taper);

    void Clear();

    static constexpr uint32_t kMaxAverageCount = 1000;

    // Kept within kMaxAverageCount: the value comes from brush files and settings, and a damaged
    // one must not turn each sample into billions of copies.
    void SetAverageCount(uint32_t n) { averageCount_ = n < kMaxAverageCount ? n : kMaxAverageCount; }
    void SetSmooth(bool on) { smooth_ = on; }
    void SetNeighbourAverage(bool on) { neighbourAverage_ = on; }
    void SetKeepRepeats(bool on) { keepRepeats_ = on; }
    void SetMinDistance(double screenPixels) { minDistance_ = screenPixels; }
    void SetMinInterval(uint32_t ms) { minInterval_ = ms; }

    uint32_t GetAverageCount() const { return averageCount_; }
    bool GetSmooth() const { return smooth_; }
    bool GetNeighbourAverage() const { return neighbourAverage_; }
    bool GetKeepRepeats() const { return keepRepeats_; }
    double GetMinDistance() const { return minDistance_; }
    uint32_t GetMinInterval() const { return minInterval_; }
    // The walker widens the bounds as it draws.
    NRECT& GetBounds() { return bounds_; }
    const NRECT& GetBounds() const { return bounds_; }
    // The latest sample as it was offered, before averaging.
    const TStrokePoint& GetLastInput() const { return lastInput_; }
    // The raw samples the average is taken over.
    const std::vector<TStrokePoint>& GetWindow() const { return window_; }

private:
    // Kept samples with fewer than this many before them are never thinned.
    static constexpr std::size_t kUnthinnedSamples = 8;
    // How often padStart stores the first sample.
    static constexpr int kPadCount = 7;

    std::vector<TStrokePoint> window_;
    uint32_t averageCount_ = 0;
    NRECT bounds_;
    std::vector<TStrokePoint> points_;
    TStrokePoint lastInput_;
    uint32_t minInterval_ = 50;
    double minDistance_ = 5.0;
    bool keepRepeats_ = false;
    bool smooth_ = true;
    bool neighbourAverage_ = true;
};

} // namespace reru
