#include "input/EnginePicks.h"

#include "document/MangaEngine.h"

namespace reru {

bool PickDocumentColour(CMangaEngine& engine, int x, int y, bool black, bool skipDraft, uint32_t& colour)
{
    if (uint32_t(x) >= uint32_t(engine.GetWidth()) || uint32_t(y) >= uint32_t(engine.GetHeight()))
        return false;
    colour = engine.PickRendered(x, y, black, skipDraft);
    return true;
}

bool LayersShowingPixel(CMangaEngine& engine, int x, int y, bool skipDraft, std::vector<int>& layers)
{
    return engine.HitTestLayers(x, y, skipDraft, layers);
}

} // namespace reru
