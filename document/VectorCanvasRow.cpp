/*
 * Renders one vector object through a shifted view, so that a single canvas row falls on the
 * target.
 */
#include "document/VectorCanvasRow.h"

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "document/VectorDrawOption.h"
#include "image/Image32.h"

namespace reru {

void DrawObjectOnCanvasRow(CMangaEngine& engine, const CMangaLayer& layer, CMangaVector& object, int y,
                           CImage32& row)
{
    TVectorDrawOption option;
    // With y = 120, a point at canvas height 120.5 lands at 0.5.
    option.offsetY = -double(y);
    option.aaMode = layer.GetAA();
    object.SetEngine(&engine);
    object.Render(row, option);
}

} // namespace reru
