#pragma once

// 4 x 4 matrices of the 3D scenes, row-major. Points are row vectors
// multiplied on the left (p' = p x M): the translation sits in the last row,
// and in a product A x B the transform A acts first.

#include "objects/scene3d/Vector3.h"

namespace reru {

struct TMatrix4 {
    double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    double operator()(int row, int column) const { return m[row * 4 + column]; }
    double& operator()(int row, int column) { return m[row * 4 + column]; }

    static TMatrix4 Identity() { return {}; }
    static TMatrix4 Translation(double tx, double ty, double tz);
    static TMatrix4 Translation(const TVector3& t) { return Translation(t.x, t.y, t.z); }
    static TMatrix4 Scale(double sx, double sy, double sz);
    static TMatrix4 RotX(double t);
    static TMatrix4 RotY(double t);
    // Rotation by t about the unit axis.
    static TMatrix4 RotAxis(const TVector3& axis, double t);

    // (x, y, z, 1) x M, without the perspective divide.
    TVector3 TransformPoint(const TVector3& p) const;
    // The upper-left 3 x 3 part alone.
    TVector3 TransformDirection(const TVector3& d) const;

    friend bool operator==(const TMatrix4&, const TMatrix4&) = default;
};

TMatrix4 operator*(const TMatrix4& a, const TMatrix4& b);

} // namespace reru
