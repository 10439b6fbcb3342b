#pragma once
// The strip that shows a layer's halftone screen: a grey ramp from white (top left) to black
// (bottom right), screened by the layer's halftone into black and white when it has one, framed by a
// half-opaque black line. The halftone dialog and the layer information page show it.

namespace reru {
class CImage32;
class CMangaLayer;
}  // namespace reru

void DrawHalftoneSample(reru::CImage32& image, const reru::CMangaLayer& layer);
