#pragma once

// The geometry of the 3D guides is the 3D engine's: it generates the meshes
// of boxes, planes, roofs and stairways, measures imported models and places
// the camera's eye. The data classes call it through these hooks, which the
// engine installs at start-up. Without them a solid keeps an empty mesh, a
// model a zero bounding box (scale 1) and a camera its last eye, which is
// all the document files and the copies need.

namespace reru {

class CCamera3D;
class CObject3D;

struct TScene3DGeometry {
    // Fills the emptied vertex and face lists of a box, plane, roof or
    // stairway from its parameter block.
    void (*buildMesh)(CObject3D& object) = nullptr;
    // Writes the bounding box of a model's vertices into its model block.
    void (*modelBounds)(CObject3D& object) = nullptr;
    // Sets the eye from the target, the distance and the rotations.
    void (*updateEye)(CCamera3D& camera) = nullptr;
};

// Replaces the hooks whole; an empty record puts the defaults back.
void InstallScene3DGeometry(const TScene3DGeometry& geometry);
const TScene3DGeometry& Scene3DGeometry();

} // namespace reru
