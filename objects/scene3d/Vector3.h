#pragma once

// A point or direction of the 3D scenes: world space has y pointing up and
// the ground at y = 0; view space has x right, y up and z away from the eye.

#include <cmath>

namespace reru {

struct TVector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend bool operator==(const TVector3&, const TVector3&) = default;
};

inline TVector3 operator+(const TVector3& a, const TVector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline TVector3 operator-(const TVector3& a, const TVector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline TVector3 operator*(const TVector3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }

inline TVector3 Cross(const TVector3& a, const TVector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline double Length(const TVector3& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// The vector scaled to the length; a zero vector stays zero.
inline TVector3 Normalize(const TVector3& a, double length = 1.0)
{
    const double l = Length(a);
    return l > 0.0 ? a * (length / l) : TVector3{};
}

// (b - a) x (c - b), not normalised.
inline TVector3 TriangleNormal(const TVector3& a, const TVector3& b, const TVector3& c)
{
    return Cross(b - a, c - b);
}

} // namespace reru
