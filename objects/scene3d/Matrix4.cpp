/*
 * Builds the basic transforms and applies them to row vectors. Each builder starts from the
 * identity that a new matrix holds and writes just the cells that differ from it.
 */
#include "objects/scene3d/Matrix4.h"

#include <cmath>

namespace reru {

TMatrix4 TMatrix4::Translation(double tx, double ty, double tz)
{
    TMatrix4 r;
    r(3, 0) = tx;
    r(3, 1) = ty;
    r(3, 2) = tz;
    return r;
}

TMatrix4 TMatrix4::Scale(double sx, double sy, double sz)
{
    TMatrix4 r;
    r(0, 0) = sx;
    r(1, 1) = sy;
    r(2, 2) = sz;
    return r;
}

// A positive angle turns +z towards +y: at a quarter turn (0, 0, 1) becomes (0, 1, 0).
TMatrix4 TMatrix4::RotX(double t)
{
    const double c = std::cos(t);
    const double s = std::sin(t);
    TMatrix4 r;
    r(1, 1) = c;
    r(1, 2) = -s;
    r(2, 1) = s;
    r(2, 2) = c;
    return r;
}

// A positive angle turns +x towards +z, and so +z towards -x.
TMatrix4 TMatrix4::RotY(double t)
{
    const double c = std::cos(t);
    const double s = std::sin(t);
    TMatrix4 r;
    r(0, 0) = c;
    r(0, 2) = s;
    r(2, 0) = -s;
    r(2, 2) = c;
    return r;
}

// For the x or y axis this gives the same matrix as RotX() or RotY(). The axis must have length 1,
// or the result also scales and distorts.
TMatrix4 TMatrix4::RotAxis(const TVector3& axis, double t)
{
    const double c = std::cos(t);
    const double s = std::sin(t);
    const double l = 1.0 - c;
    const double a = axis.x;
    const double b = axis.y;
    const double d = axis.z;
    TMatrix4 r;
    r(0, 0) = c + a * a * l;
    r(0, 1) = a * b * l - d * s;
    r(0, 2) = a * d * l + b * s;
    r(1, 0) = a * b * l + d * s;
    r(1, 1) = c + b * b * l;
    r(1, 2) = b * d * l - a * s;
    r(2, 0) = a * d * l - b * s;
    r(2, 1) = b * d * l + a * s;
    r(2, 2) = c + d * d * l;
    return r;
}

TVector3 TMatrix4::TransformPoint(const TVector3& p) const
{
    return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
            p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

TVector3 TMatrix4::TransformDirection(const TVector3& d) const
{
    return {d.x * m[0] + d.y * m[4] + d.z * m[8], d.x * m[1] + d.y * m[5] + d.z * m[9],
            d.x * m[2] + d.y * m[6] + d.z * m[10]};
}

TMatrix4 operator*(const TMatrix4& a, const TMatrix4& b)
{
    // The sums go to a separate matrix because each cell needs a whole row of a and a whole column
    // of b.
    TMatrix4 r;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a(i, k) * b(k, j);
            r(i, j) = sum;
        }
    }
    return r;
}

} // namespace reru
