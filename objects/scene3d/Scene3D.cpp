#include "objects/scene3d/Scene3D.h"

namespace reru {

void CScene3D::Assign(const CScene3D& other)
{
    camera_.Assign(other.camera_);
    culling_ = other.culling_;
    shadowing_ = other.shadowing_;
}

void CScene3D::Draw(CImage32& lineImage, CImage32& markImage, const NRECT& offset) const
{
    // Do-nothing until the 3D engine draws the scene's lines.
    (void)lineImage;
    (void)markImage;
    (void)offset;
}

} // namespace reru
