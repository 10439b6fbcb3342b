#pragma once

// The camera of a 3D perspective guide: it looks at a target from a distance,
// turned by ry about the vertical axis and tilted by rx; rz rolls the
// projected picture. The eye position is derived from those and never
// stored.

#include "objects/scene3d/Vector3.h"

namespace reru {

struct TCameraParams;

class CCamera3D {
public:
    CCamera3D() { Reset(); }

    // Target (0, 0, 0) at 600 units, tilted 30 degrees down, 90 degrees of
    // view; then the eye is derived.
    void Reset();
    // Derives the eye from target, distance and rotations.
    void UpdateEye();
    void Assign(const CCamera3D& other);
    // Target, distance, rotations and view angle of a camera object.
    void SetFromParams(const TCameraParams& params);
    // Every stored value equal, exactly.
    bool EqualsParams(const TCameraParams& params) const;

    TVector3 eye;
    double ry = 0.0;
    double rx = 0.0;
    double rz = 0.0;
    double angle = 90.0; // degrees
    TVector3 target;
    double distance = 600.0;
};

} // namespace reru
