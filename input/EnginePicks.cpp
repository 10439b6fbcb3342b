/*
 * Answers what lies under a canvas pixel: its composed colour, the layers showing there or the top
 * vector object. The engine answers the first two; the object search draws objects from the top
 * down into a one-row image and reads the alpha at x.
 */
#include "input/EnginePicks.h"

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaVector.h"
#include "document/VectorCanvasRow.h"
#include "image/Image32.h"

namespace reru {

bool PickDocumentColour(CMangaEngine& engine, int x, int y, bool black, bool skipDraft, uint32_t& colour)
{
    // As unsigned numbers negative coordinates become huge, so one comparison rejects both sides.
    if (uint32_t(x) >= uint32_t(engine.GetWidth()) || uint32_t(y) >= uint32_t(engine.GetHeight()))
        return false;
    colour = engine.PickRendered(x, y, black, skipDraft);
    return true;
}

bool LayersShowingPixel(CMangaEngine& engine, int x, int y, bool skipDraft, std::vector<int>& layers)
{
    return engine.HitTestLayers(x, y, skipDraft, layers);
}

int TopObjectShowingPixel(CMangaEngine& engine, CMangaLayer& layer, int x, int y)
{
    if (!layer.IsVector() || uint32_t(x) >= uint32_t(engine.GetWidth()) || uint32_t(y) >= uint32_t(engine.GetHeight()))
        return -1;
    CImage32 row;
    if (!row.Resize(engine.GetWidth(), 1))
        return -1;
    // Drawn with the layer's own anti-aliasing: a soft edge counts as far as it shows.
    CMangaVectors& objects = layer.GetVectors();
    for (int i = objects.Count() - 1; i >= 0; --i) {
        CMangaVector* object = objects.Get(i);
        if (!object->IsVisible())
            continue;
        // Cleared before each object, or pixels of the one drawn before would count as a hit.
        row.Fill(0);
        DrawObjectOnCanvasRow(engine, layer, *object, y, row);
        if ((row.GetPixel(x, 0) >> 24) != 0)
            return i;
    }
    return -1;
}

} // namespace reru
