#pragma once

// Drawing the visible objects of one vector layer into a picture at one
// scale, with the layer's pending move applied to the objects that follow a
// drag. The view's vector pictures and the composition's direct drawing
// (document pictures, or a view picture that does not fit) share it, so both
// show the same pixels.

#include <cstdint>

#include "image/Image32.h"
#include "image/Rect.h"

namespace reru {

class CMangaEngine;
class CMangaLayer;

struct TVectorLayerDraw {
    // A canvas point p lands on p x scale + offset of the target.
    double scale = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    // Page and perspective guides are drawn.
    bool guides = true;
    // -1 the calling thread, else the worker slot 0 .. 11.
    int slot = -1;
    // Every object follows the layer's pending move, not only the selected ones.
    bool follows = false;
    // The panel gaps of frames shown, in target pixels, with the cross-hair
    // of this vertex of the layer's active object (-1 none).
    bool marginPreview = false;
    int32_t marginX = 0;
    int32_t marginY = 0;
    int32_t activeVertex = -1;
};

// Whether every object of layer `index` moves with a drag: several layers
// are selected, the layer shares the active layer's link group, or the
// active layer is a folder that holds it.
bool VectorLayerFollows(const CMangaEngine& engine, int index);

// The pending move an object of the layer is drawn with: the layer's move
// rounded to whole pixels for selected objects (or all when they follow),
// else none.
void VectorObjectMove(const CMangaLayer& layer, int object, bool follows, double& dx, double& dy);

// Draws the layer's visible objects over the target; false when it has none.
// A drawing with guides on the calling thread leaves the guides of the 3D
// scenes it draws in canvas pixels for the stroke snap; the others leave
// them as they were.
bool DrawVectorObjects(CMangaLayer& layer, CImage32& target, const TVectorLayerDraw& draw);

// The canvas rectangle the layer's visible objects cover as drawn now (with
// their pending moves), grown by their line widths; empty when none.
NRECT VectorLayerBounds(const CMangaEngine& engine, const CMangaLayer& layer, bool follows);

// A fingerprint of what drawing the layer depends on besides the scale: its
// objects' kinds, colours, widths, visibility, selection and places, its
// anti-aliasing and pending move, and whether it follows a drag.
uint64_t VectorLayerSignature(const CMangaLayer& layer, bool follows);

} // namespace reru
