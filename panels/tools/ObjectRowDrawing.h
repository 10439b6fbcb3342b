#pragma once
// Small drawing steps the object list rows (vector objects and 3D objects) share: outlines,
// the visibility dot, colour swatches, pictures blended at an opacity and object thumbnails.

#include <cstdint>

#include "image/Image32.h"

namespace reru {

class CMangaVector;

// A one-pixel outline, each pixel blended once at the opacity.
void FrameRect(CImage32& image, int x, int y, int w, int h, uint32_t colour, uint8_t opacity);
// A filled disc of radius r about (cx, cy) in pixel coordinates (pixel centres inside).
void FillDisc(CImage32& image, double cx, double cy, double r, uint32_t colour, uint8_t opacity);
// A grey square of size + 2 at (x, y) holding the colour size x size one pixel in.
void DrawSwatch(CImage32& image, int x, int y, int size, uint32_t colour);
// The source blended over the image at (x, y) by its alpha times the opacity.
void BlendImage(CImage32& image, int x, int y, const CImage32& source, uint8_t opacity);
// The object's thumbnail centred at (cx, cy) over an 8-pixel checkerboard with a faint outline:
// its colour picture, or its coverage picture in the object's colour.
void DrawObjectThumbnail(CImage32& image, int cx, int cy, const CMangaVector& object);

} // namespace reru
