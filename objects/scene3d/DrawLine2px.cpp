/*
 * Thickens a line with a second pass beside the first.
 */
#include "objects/scene3d/DrawLine2px.h"

#include <cmath>

#include "imaging/ControlDrawing.h"

namespace reru {

void DrawLine2px(CImage32& image, double x1, double y1, double x2, double y2, uint32_t colour, uint8_t opacity)
{
    DrawLine(image, x1, y1, x2, y2, colour, opacity);
    // The test is strict, so a 45-degree line or a single point widens to the right.
    if (std::fabs(x1 - x2) > std::fabs(y1 - y2))
        DrawLine(image, x1, y1 + 1, x2, y2 + 1, colour, opacity);
    else
        DrawLine(image, x1 + 1, y1, x2 + 1, y2, colour, opacity);
}

} // namespace reru
