/*
 * Holds the camera's settings and derives the eye from them, so code that changes the target,
 * distance, rx or ry must call UpdateEye() afterwards.
 */
#include "objects/scene3d/Camera3D.h"

#include "image/AnglesAndDistances.h"
#include "objects/scene3d/Matrix4.h"
#include "objects/scene3d/Object3D.h"

namespace reru {

void CCamera3D::Reset()
{
    ry = 0.0;
    rx = DegToRad(-30.0);
    rz = 0.0;
    angle = 90.0;
    target = TVector3{};
    distance = 600.0;
    UpdateEye();
}

void CCamera3D::UpdateEye()
{
    // The viewing direction: +z tilted by rx, then turned by ry.
    const TVector3 d = TMatrix4::RotY(ry).TransformDirection(TMatrix4::RotX(rx).TransformDirection({0.0, 0.0, 1.0}));
    // After Reset(), d is (0, -0.5, 0.866), which puts the eye at about (0, 300, -520), above the
    // target and looking down.
    eye = target - d * distance;
}

void CCamera3D::Assign(const CCamera3D& other)
{
    *this = other;
    // Covers a source whose fields were changed without a new eye.
    UpdateEye();
}

void CCamera3D::SetFromParams(const TCameraParams& params)
{
    target = params.target;
    distance = params.distance;
    rx = params.rx;
    ry = params.ry;
    rz = params.rz;
    angle = params.angle;
    UpdateEye();
}

bool CCamera3D::EqualsParams(const TCameraParams& params) const
{
    return distance == params.distance && rx == params.rx && ry == params.ry && rz == params.rz &&
           target == params.target && angle == params.angle;
}

} // namespace reru
