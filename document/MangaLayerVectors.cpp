#include "document/MangaLayer.h"

#include "document/PlaneShrink.h"

namespace reru {

void CMangaLayer::RenderVectors()
{
    if (kind_ != kVector)
        return;
    vectorImage_.Fill(0);
    // TODO: draw every visible object into the picture at the picture's
    // scale of the canvas, with the layer's anti-aliasing, once the objects
    // can rasterise themselves.
    ShrinkImageToImage32(thumbnail32_, vectorImage_, 0, 0, vectorImage_.Width(), vectorImage_.Height(), true);
}

} // namespace reru
