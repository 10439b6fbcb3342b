#include "view/CanvasRender.h"

#include "document/MangaEngine.h"
#include "foundation/imaging/MangaSystem.h"
#include "view/MangaView.h"

namespace reru {

void RenderCanvasRect(const CMangaEngine& engine, CImage32& target, const NRECT& region)
{
    const bool transparent = engine.IsTransBG();
    target.Fill(transparent ? 0u : engine.BgColor());
    // The layers are composed over this paper here once the document composes them.
    if (transparent) {
        const CMangaSystem& system = engine.GetSystem() ? *engine.GetSystem() : DefaultMangaSystem();
        target.FlattenOnChecker(system.GetCheckerColor1(), system.GetCheckerColor2(), system.GetCheckerSize(),
                                -region.x, -region.y);
    } else {
        // A background stored without alpha still shows as opaque paper.
        target.ApplyOp(1, 0xFF000000u);
    }
}

} // namespace reru
