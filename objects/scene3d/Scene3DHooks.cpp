/*
 * Holds the hook record in a function-local static, so it already exists when the first install or
 * read arrives.
 */
#include "objects/scene3d/Scene3DHooks.h"

namespace reru {

namespace {

TScene3DGeometry& Installed()
{
    static TScene3DGeometry geometry;
    return geometry;
}

} // namespace

void InstallScene3DGeometry(const TScene3DGeometry& geometry) { Installed() = geometry; }

const TScene3DGeometry& Scene3DGeometry() { return Installed(); }

} // namespace reru
