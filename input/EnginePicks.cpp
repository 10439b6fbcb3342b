#include "input/EnginePicks.h"

namespace reru {

bool PickDocumentColour(CMangaEngine& /*engine*/, int /*x*/, int /*y*/, bool /*black*/, bool /*skipDraft*/,
    uint32_t& /*colour*/)
{
    return false;
}

bool LayersShowingPixel(CMangaEngine& /*engine*/, int /*x*/, int /*y*/, bool /*skipDraft*/, std::vector<int>& layers)
{
    layers.clear();
    return false;
}

} // namespace reru
