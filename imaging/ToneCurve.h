#pragma once
// Editable tone curves: control points through which a smooth curve is laid, the 256-entry
// table of output levels derived from it, and the editor that holds the curves of all channels
// and of red, green and blue. Curve coordinates: x the input level, y the output level, both
// 0..255 with y growing upward.

#include <cstdint>
#include <vector>

#include "image/BezierPath.h"
#include "image/Vector2.h"

namespace reru {

class CImage32;

class CToneCurveData {
public:
    CToneCurveData() { Init(); }

    // Points (0, 0) and (255, 255), the identity table and the straight path.
    void Init();
    void Copy(const CToneCurveData& other);
    // Rebuilds the table and the path from the points.
    void Update();

    // Entry i is the output level for input level i; not clamped, so it may leave 0..255 where
    // the curve overshoots.
    const double* Table() const { return table_; }
    const std::vector<CVector2<double>>& Points() const { return points_; }
    std::vector<CVector2<double>>& Points() { return points_; }
    const CBezierPath& Path() const { return path_; }

    // A control point closer than 7; on equal distances the later one.
    bool HitPoint(double x, double y, int& index) const;
    // The path passes closer than 7.
    bool HitCurve(double x, double y, int& segment, double& t) const;

private:
    void ResetPath();

    std::vector<CVector2<double>> points_;
    double table_[256];
    CBezierPath path_;
};

class CToneCurve {
public:
    CToneCurve() { Reset(); }

    // Channel 0 all channels, 1 red, 2 green, 3 blue. No range check, as the owner's list
    // offers only these.
    CToneCurveData& Curve(int channel) { return curves_[channel]; }
    void SetChannel(int channel) { channel_ = channel; }
    int Channel() const { return channel_; }
    CToneCurveData& CurrentCurve() { return curves_[channel_]; }

    void Reset();
    // kind 1 the left button (pick, drag or add a point), kind 2 the others (delete a point).
    void MouseDown(int x, int y, int kind);
    void MouseMove(int x, int y, int kind = 1);
    void EndDrag();
    bool IsModified() const { return modified_ != 0; }
    bool IsDragging() const { return dragging_ != 0; }

    // Paints the editor into a 256 x 256 image.
    void Draw(CImage32& image) const;

private:
    CToneCurveData curves_[4];
    uint8_t modified_ = 0;
    uint8_t dragging_ = 0;
    int dragIndex_ = 0;
    int channel_ = 0;
};

} // namespace reru
