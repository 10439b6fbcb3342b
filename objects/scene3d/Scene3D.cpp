#include "objects/scene3d/Scene3D.h"

namespace reru {

void CScene3D::Assign(const CScene3D& other)
{
    // Camera and projection settings arrive with the 3D engine; the scene has
    // none of its own yet.
    (void)other;
}

void CScene3D::Draw(CImage32& lineImage, CImage32& markImage, const NRECT& offset) const
{
    // Do-nothing until the 3D engine draws the scene's lines.
    (void)lineImage;
    (void)markImage;
    (void)offset;
}

} // namespace reru
