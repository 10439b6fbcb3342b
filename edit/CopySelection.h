#pragma once

// The Edit menu's copy for raster, text and folder layers.

#include "image/ImageTile.h"

namespace reru {

class CMangaLayer;
class IMangaInput;

// The dots a screened 8-bit layer shows on the page in place of its values; null for other
// layers. Other programs are shown these when the layer is copied or cut.
const CImageTile1* ShownScreen(const CMangaLayer& layer);

// Puts the selected part of the current layer on the clipboard: the
// selection's bounding box, with the selection applied to the alpha (32
// bits), the values (8 bits) or the bits (1 bit, cleared below half
// selection); without a selection the whole layer. A folder is composited
// first, a text layer copied as its picture. Other programs see a 1- or
// 8-bit layer as the page shows it: its colour through its coverage, a
// screened layer's dots. When something was written, the clipboard's
// source record names this document, where the copy came from (so a paste
// here puts it back in place) and its resolution; vector and 64-bit layers
// copy nothing and leave the record as it was.
void CopySelection(IMangaInput* event);

} // namespace reru
