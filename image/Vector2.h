#pragma once

#include <cmath>
#include <cstdint>

namespace reru {

// A plane vector. With T = double it is also the engine's point (NPOINT);
// coordinates are canvas pixels with y pointing down, so a positive rotation
// turns +x towards +y.
template <typename T>
class CVector2 {
public:
    T x{};
    T y{};

    constexpr CVector2() = default;
    constexpr CVector2(T ax, T ay) : x(ax), y(ay) {}

    void Set(T ax, T ay)
    {
        x = ax;
        y = ay;
    }

    void Offset(T dx, T dy)
    {
        x += dx;
        y += dy;
    }

    // Component-wise scale (mirror factors, separate x and y zoom).
    void Mul(const CVector2& v)
    {
        x *= v.x;
        y *= v.y;
    }
    void Mul(T sx, T sy)
    {
        x *= sx;
        y *= sy;
    }

    CVector2& operator*=(const CVector2& v)
    {
        Mul(v);
        return *this;
    }
    CVector2& operator*=(T k)
    {
        x *= k;
        y *= k;
        return *this;
    }
    CVector2& operator+=(const CVector2& v)
    {
        x += v.x;
        y += v.y;
        return *this;
    }
    CVector2& operator-=(const CVector2& v)
    {
        x -= v.x;
        y -= v.y;
        return *this;
    }

    friend CVector2 operator+(CVector2 a, const CVector2& b) { return a += b; }
    friend CVector2 operator-(CVector2 a, const CVector2& b) { return a -= b; }
    friend CVector2 operator*(CVector2 a, T k) { return a *= k; }
    friend CVector2 operator*(T k, CVector2 a) { return a *= k; }
    friend bool operator==(const CVector2& a, const CVector2& b) { return a.x == b.x && a.y == b.y; }

    // Radians; cos and sin are taken once so both coordinates see the same values.
    void Rotate(double a)
    {
        const double c = std::cos(a);
        const double s = std::sin(a);
        const T nx = static_cast<T>(x * c - y * s);
        const T ny = static_cast<T>(x * s + y * c);
        x = nx;
        y = ny;
    }

    double Length() const
    {
        const double sq = static_cast<double>(x) * x + static_cast<double>(y) * y;
        return sq == 0 ? 0.0 : std::sqrt(sq);
    }

    // A zero vector has no direction and stays as it is.
    void Normalize()
    {
        const double len = Length();
        if (len == 0)
            return;
        x = static_cast<T>(x / len);
        y = static_cast<T>(y / len);
    }

    void SetLength(double len)
    {
        if (len == 0) {
            x = T{};
            y = T{};
            return;
        }
        const double sq = static_cast<double>(x) * x + static_cast<double>(y) * y;
        if (sq == 0)
            return;
        if (len == 1) {
            Normalize();
            return;
        }
        const double k = std::sqrt(len * len / sq);
        x = static_cast<T>(x * k);
        y = static_cast<T>(y * k);
    }
};

using NPOINT = CVector2<double>;

// Integer point: span tables, seed lists, pixel positions.
struct IPOINT {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr IPOINT() = default;
    constexpr IPOINT(std::int32_t ax, std::int32_t ay) : x(ax), y(ay) {}

    friend constexpr bool operator==(const IPOINT& a, const IPOINT& b) { return a.x == b.x && a.y == b.y; }
};

} // namespace reru
