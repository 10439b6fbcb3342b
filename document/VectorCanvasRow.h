#pragma once

// One vector object drawn alone onto one canvas row, as its layer draws it: the picks that ask
// which object, or whether any, shows a pixel use it instead of drawing the whole layer.

namespace reru {

class CImage32;
class CMangaEngine;
class CMangaLayer;
class CMangaVector;

// Draws the object, with its layer's anti-aliasing, onto `row`, a one-row picture standing for
// canvas row y (as wide as the canvas). What the row holds already stays under it.
void DrawObjectOnCanvasRow(CMangaEngine& engine, const CMangaLayer& layer, CMangaVector& object, int y,
                           CImage32& row);

} // namespace reru
