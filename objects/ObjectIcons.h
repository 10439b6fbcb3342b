#pragma once
// The object panel's kind icons: small dark line pictures on a transparent ground, one per icon
// index of the list view (0 text, 1 rectangle, 2 polygon, 3 ellipse, 4 image, 5 stroke, 6 frame,
// 7 line, 8 comic guide, 9 3D perspective, 10 frame rectangle).

#include "image/Image32.h"

namespace reru {

// The icon of the index at size x size; an index outside 0 .. 10 gives an empty picture.
void DrawObjectKindIcon(int index, CImage32& icon, int size);

} // namespace reru
