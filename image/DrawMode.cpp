/*
 * Maps layer blend modes to draw modes by table.
 */
#include "image/DrawMode.h"

namespace reru {

// Blend modes 2 to 7 are out of numeric order (4 gives 12, 5 gives 9), so a fixed offset cannot
// replace the table.
int GetDrawModeOpaque(int blendMode)
{
    // Index = blend mode 0 .. 19.
    static constexpr int kOpaque[20] = {6, 6, 8, 7, 12, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    return blendMode >= 0 && blendMode < 20 ? kOpaque[blendMode] : 6;
}

int GetDrawModeAlpha(int blendMode)
{
    static constexpr int kAlpha[20] = {39, 39, 40, 42, 45, 41, 43, 44, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57};
    return blendMode >= 0 && blendMode < 20 ? kAlpha[blendMode] : 39;
}

bool BltNeedsSource(int mode)
{
    return mode != 0 && mode != 5 && mode != 27 && mode != 31;
}

} // namespace reru
