#pragma once

// The shape fill commands of the fill tools and the object panel: each fills
// one shape with a colour on the current layer as one undoable step. On a
// raster layer (1, 8 or 32 bits) the shape is scanned into a coverage mask at
// the opacity and the colour pasted through it ("Fill (Rect)", ...); on a
// vector layer one object of the shape is added instead ("Add (Rect)", ...).
// The colour 0 erases.
//
// Rectangle commands take the canvas rectangle x, y, w, h (a negative size
// extends the other way) and the sides sw, sh as drawn on a rotated view.
// Point-list commands take canvas points and empty the list before they
// return (except while the engine is busy). Points that are not finite or
// absurdly far out are refused without change or undo record.

#include <cstdint>
#include <vector>

#include "image/Vector2.h"

namespace reru {

class IMangaInput;

void FillRect(IMangaInput* event, double x, double y, double w, double h, double sw, double sh, uint32_t colour,
              uint8_t opacity);
void FillEllipse(IMangaInput* event, double x, double y, double w, double h, double sw, double sh,
                 uint32_t colour, uint8_t opacity);
void FillRectFrame(IMangaInput* event, double x, double y, double w, double h, double sw, double sh,
                   uint32_t colour, uint8_t opacity);
void FillPolygon(IMangaInput* event, std::vector<CVector2<double>>& points, uint32_t colour, uint8_t opacity);
void FillLine(IMangaInput* event, std::vector<CVector2<double>>& points, uint32_t colour, uint8_t opacity);
void FillFrame(IMangaInput* event, std::vector<CVector2<double>>& points, uint32_t colour, uint8_t opacity);

} // namespace reru
