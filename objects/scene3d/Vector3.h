#pragma once

// A point or direction of the 3D scenes: world space has y pointing up and
// the ground at y = 0.

namespace reru {

struct TVector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    friend bool operator==(const TVector3&, const TVector3&) = default;
};

} // namespace reru
