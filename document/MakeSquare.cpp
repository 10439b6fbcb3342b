/*
 * Squares a drag vector in place: (3, -8) becomes (8, -8), (5, 0) becomes (5, -5).
 */
#include "document/MakeSquare.h"

#include <cmath>

namespace reru {

void MakeSquare(double& dx, double& dy)
{
    const double ax = std::fabs(dx);
    const double ay = std::fabs(dy);
    if (ax > ay)
        dy = dy > 0 ? ax : -ax;
    else
        dx = dx > 0 ? ay : -ay;
}

} // namespace reru
