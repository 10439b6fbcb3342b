#pragma once

// What vector objects ask of the snap and ruler state when they snap to the
// grid or draw a 3D guide. The snap state lives with the canvas input and is
// reached through two hooks; until they are installed a point rounds to the
// nearest whole pixel (trunc(v + 0.5) on each axis) and no snap kind is on.

#include <cstdint>

namespace reru {

class CMangaAlign;
struct TMangaGrid;

// Writes the snapped (x, y) to (outX, outY); may leave them alone.
using TVectorGridSnap = void (*)(const CMangaAlign* align, const TMangaGrid* grid, int dpi, double x, double y,
                                 double& outX, double& outY);
// The current snap kind; 7 snaps strokes to 3D perspective guides.
using TVectorSnapMode = int32_t (*)(const CMangaAlign* align);

// A null hook restores the default.
void InstallVectorSnap(TVectorGridSnap snap, TVectorSnapMode mode);

// (x, y) snapped; the outputs start as (x, y) before the hook runs.
void SnapVectorPoint(const CMangaAlign* align, const TMangaGrid* grid, int dpi, double x, double y, double& outX,
                     double& outY);
int32_t VectorSnapMode(const CMangaAlign* align);

} // namespace reru
