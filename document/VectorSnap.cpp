/*
 * Sends snap requests through two replaceable function pointers. They start at built-in defaults
 * and are never null, so the calls need no check; they are shared by the whole process and have no
 * lock.
 */
#include "document/VectorSnap.h"

#include <cmath>

namespace reru {

namespace {

void RoundToPixel(const CMangaAlign*, const TMangaGrid*, int, double x, double y, double& outX, double& outY)
{
    // For example, 2.4 gives 2 and 2.5 gives 3.
    outX = std::trunc(x + 0.5);
    outY = std::trunc(y + 0.5);
}

int32_t NoSnapMode(const CMangaAlign*) { return 0; }

TVectorGridSnap g_snap = RoundToPixel;
TVectorSnapMode g_mode = NoSnapMode;

} // namespace

void InstallVectorSnap(TVectorGridSnap snap, TVectorSnapMode mode)
{
    g_snap = snap ? snap : RoundToPixel;
    g_mode = mode ? mode : NoSnapMode;
}

void SnapVectorPoint(const CMangaAlign* align, const TMangaGrid* grid, int dpi, double x, double y, double& outX,
                     double& outY)
{
    // x and y are copies, so a caller may pass the same variables as input and output.
    outX = x;
    outY = y;
    g_snap(align, grid, dpi, x, y, outX, outY);
}

int32_t VectorSnapMode(const CMangaAlign* align) { return g_mode(align); }

} // namespace reru
