#pragma once

// Selecting the objects of a vector layer with the object tool's drag: the
// objects with a pick point inside the dragged screen rectangle, else the
// object under the press point, else the object nearest to the rectangle's
// centre. Selection is not recorded for undo; the caller redraws.

namespace reru {

class IMangaInput;

// (x, y) is the press point and w, h the drag in view pixels (either sign).
// Key mode 0 replaces the selection (nothing happens when no object is
// visible), 1 adds to it, 2 toggles the objects picked by the rectangle.
// Hidden objects can still be picked.
void SelectVectorsInRect(IMangaInput* event, int x, int y, int w, int h, int keyMode);

} // namespace reru
