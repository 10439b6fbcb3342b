#pragma once

// Rounding of canvas points to the grid or to a ruler, shared by the mouse
// tools, the vector objects and the document files.

namespace reru {

class CMangaAlign;
struct TMangaGrid;

// The nearest multiple of step, both taken to thousandths: above half a step
// the value rounds up, at exactly half or below it rounds down (toward
// minus infinity, negative values included); the result is a whole number.
// A step under a thousandth, or a value too large to take to thousandths,
// gives the value rounded to the nearest whole number; a value that is not
// finite comes back as it is.
double RoundToStep(double value, double step);

// (x, y) rounded to whole pixels, then, by the snap state's grid mode: to the
// grid's step on each axis when the grid is shown (pixel or centimetre unit),
// to 1 cm (ruler mode 2) or 1 mm (ruler mode 3) at the resolution in dots per
// inch. Without a snap state or grid settings nothing is written.
void SnapPointToGrid(const CMangaAlign* align, const TMangaGrid* grid, int dpi, double x, double y, double& outX,
    double& outY);

// Whether SnapPointToGrid takes points to a grid or ruler step rather than only to whole pixels.
bool SnapsToGrid(const CMangaAlign* align, const TMangaGrid* grid);

} // namespace reru
