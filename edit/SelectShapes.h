#pragma once

// The selection by shapes: a rectangle, an ellipse or a polygon replaces the
// selection (mode 0), is added to it (1) or taken from it (2), as one undo
// step ("Select (Rect)", "Select (+Rect)", "Select (-Rect)", and the same for
// "Ellipse" and "Polygon"). The selection options of the tool settings
// apply: anti-aliased edges, the even-odd rule for polygons, rounded
// rectangle corners and smoothed polygon outlines. On a rotated view the
// rectangle and the ellipse are turned by the view's angle.

#include <vector>

#include "image/Vector2.h"

namespace reru {

class IMangaInput;

// x, y, w, h: the dragged rectangle in canvas pixels (w and h may be
// negative); sw, sh: its sides as drawn on the screen, which give the size of
// the turned or rounded shape. A rectangle without area (a click) or, on an
// unturned view without rounded corners, wholly off the canvas clears the
// selection when it replaces it and changes nothing when it adds or takes
// away. Coordinates that are not finite or absurdly far out are refused.
void SelectRect(IMangaInput* event, double x, double y, double w, double h, double sw, double sh, int mode);
void SelectEllipse(IMangaInput* event, double x, double y, double w, double h, double sw, double sh, int mode);
// The closed polygon through the canvas points. A polygon the fill refuses
// (more than 255 edge crossings on one line) leaves the selection as it was
// and records nothing.
void SelectPolygon(IMangaInput* event, std::vector<CVector2<double>> points, int mode);

// Normalises a negative width or height, truncates the four values toward
// zero, clips the rectangle to (0, 0, width, height) and writes the clipped
// integers back; false when nothing remains.
bool ClipRectToMask(int width, int height, double& x, double& y, double& w, double& h);

} // namespace reru
