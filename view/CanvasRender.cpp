#include "view/CanvasRender.h"

#include "document/MangaEngine.h"
#include "foundation/imaging/MangaSystem.h"
#include "view/MangaView.h"

namespace reru {

void RenderCanvasRect(const CMangaEngine& engine, CImage32& target, const NRECT& region)
{
    const bool transparent = engine.IsTransBG();
    const CMangaSystem& system = engine.GetSystem() ? *engine.GetSystem() : DefaultMangaSystem();
    // The paper. A transparent background shows the checkerboard, fixed to
    // the canvas; the layers are composed over the paper here once the
    // document composes them, and translucent results are then put onto the
    // checkerboard (FlattenOnChecker) instead of filling it.
    if (transparent)
        target.FillCheckerOffset(system.GetCheckerColor1(), system.GetCheckerColor2(), system.GetCheckerSize(),
                                 -region.x, -region.y);
    else
        target.Fill(engine.BgColor() | 0xFF000000u);
}

} // namespace reru
