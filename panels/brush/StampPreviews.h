#pragma once
// What the stamp tool's two previews show over their checkerboard. In pattern mode the first shows
// the paste source's top-left corner unscaled; in copy mode the first shows the layer around the
// reference point and, once the first stroke has fixed the offset, the second shows it around the
// point the stamp copies from.

#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"

namespace reru {

class CMangaLayer;

// The source of its depth blended over the preview: 32 bits as they are, 8 bits as opaque grey
// 255 - value, 1 bit as opaque black (set) or white (clear). Only the pixels both have are drawn,
// so a source smaller than the preview (the 32 x 32 default, or a released 1 x 1 one) leaves the
// rest of the preview alone.
void DrawPatternStampPreview(CImage32& preview, int depth, const CImage32& source32, const CImage8& source8,
                             const CImage1& source1);

// The layer's plane (32-, 8- or 1-bit layers; other kinds draw nothing) shifted so that canvas point
// (centreX, centreY) lands at the preview's centre (halves of the size truncated). Outside the
// layer a 32-bit plane reads opaque white and the others transparent; 8- and 1-bit planes are drawn
// in the layer's colour.
void DrawLayerAround(CImage32& preview, const CMangaLayer& layer, int centreX, int centreY);

} // namespace reru
