/*
 * Answers questions about the whole document by walking its layers: fonts in use, object counts,
 * colour depth needed, memory held. The yes-or-no checks and the depth stop at the first layer
 * that decides them, while the font list, the counts and the cut marks share one walk over the
 * objects of the vector layers. Nothing is cached, so each call costs a full walk at worst. Two
 * methods change the document: one clears the cut marks, the other redraws what depends on the
 * resolution.
 */
#include "document/MangaEngine.h"

#include <algorithm>

#include "document/TileMemory.h"

namespace reru {

namespace {

// Compares all 32 bits, alpha included: 0xFF000000 passes, but black at alpha 0x80 counts as
// coloured.
bool IsBlackOrWhiteLayerColour(uint32_t colour) { return colour == 0xFF000000u || colour == 0xFFFFFFFFu; }

// An object's opacity is its own field: only the colour's channels count.
bool IsBlackOrWhiteObjectColour(uint32_t colour)
{
    const uint32_t rgb = colour & 0x00FFFFFFu;
    return rgb == 0 || rgb == 0x00FFFFFFu;
}

// Calls visit(object) for every object of every vector layer.
template <class TLayers, class TVisit>
void ForEachObject(const TLayers& layers, TVisit visit)
{
    for (int i = 0; i < layers.Count(); ++i) {
        CMangaLayer* layer = layers.Get(i);
        if (!layer->IsVector())
            continue;
        for (int j = 0; j < layer->GetVectors().Count(); ++j)
            visit(*layer, *layer->GetVectors().Get(j));
    }
}

} // namespace

void CMangaEngine::CollectFontNames(std::vector<std::wstring>& names) const
{
    ForEachObject(layers_, [&](CMangaLayer&, CMangaVector& object) {
        if (object.GetType() != TMangaVectorProp::kText)
            return;
        const std::wstring name = object.GetTextBalloon().GetFontName();
        // Names already in the caller's list count as duplicates too, so the list can be filled
        // over several calls. New names are added in layer order, then object order.
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    });
}

void CMangaEngine::ClearCutMarks()
{
    ForEachObject(layers_, [](CMangaLayer&, CMangaVector& object) { object.GetProp().cutMark = false; });
}

int CMangaEngine::CountVisibleObjects() const
{
    int n = 0;
    ForEachObject(layers_, [&](CMangaLayer& layer, CMangaVector& object) {
        if (layer.Visible() && object.IsVisible())
            ++n;
    });
    return n;
}

// Hidden layers count as well. A halftone type left on a layer that is not 8-bit is ignored.
bool CMangaEngine::UsesHalftone() const
{
    for (int i = 0; i < layers_.Count(); ++i)
        if (layers_.Get(i)->Is8bpp() && layers_.Get(i)->GetHalftoneType() != 0)
            return true;
    return false;
}

bool CMangaEngine::HasColouredMonoLayers() const
{
    for (int i = 0; i < layers_.Count(); ++i) {
        const CMangaLayer* layer = layers_.Get(i);
        if ((layer->Is1bpp() || layer->Is8bpp()) && !IsBlackOrWhiteLayerColour(layer->GetColor()))
            return true;
    }
    return false;
}

// True as soon as one raster layer does not cover exactly the page. A layer of page size that is
// moved by one pixel is enough.
bool CMangaEngine::NeedsTrim() const
{
    for (int i = 0; i < layers_.Count(); ++i) {
        const CMangaLayer* layer = layers_.Get(i);
        if (!layer->IsRaster())
            continue;
        if (layer->OffsetX() != 0 || layer->OffsetY() != 0 || layer->Width() != GetWidth() ||
            layer->Height() != GetHeight())
            return true;
    }
    return false;
}

// Gives 8 when black, white and grey can hold what is visible, otherwise 32. Hidden layers and
// objects are left out: a red 1-bit layer asks for 32 only while it is shown.
int CMangaEngine::RequiredDepth() const
{
    for (int i = 0; i < layers_.Count(); ++i) {
        const CMangaLayer* layer = layers_.Get(i);
        if (!layer->Visible())
            continue;
        switch (layer->Type()) {
        case CMangaLayer::k32bpp:
        case CMangaLayer::k64bpp:
            return 32;
        case CMangaLayer::k1bpp:
        case CMangaLayer::k8bpp:
            if (!IsBlackOrWhiteLayerColour(layer->GetColor()))
                return 32;
            break;
        case CMangaLayer::kText: {
            const CTextBalloon& text = layer->GetTextBalloon();
            // The edge colour matters only when an edge is drawn, so a red edge of width 0 does
            // not raise the depth.
            if (!IsBlackOrWhiteObjectColour(text.GetColor()) ||
                (text.GetEdgePixel() > 0 && !IsBlackOrWhiteObjectColour(text.GetEdgeColor())))
                return 32;
            break;
        }
        case CMangaLayer::kVector:
            for (int j = 0; j < layer->GetVectors().Count(); ++j) {
                const CMangaVector* object = layer->GetVectors().Get(j);
                if (!object->IsVisible())
                    continue;
                // An image object asks for 32 without a look at its pixels, even if they are all
                // grey.
                if (object->GetType() == TMangaVectorProp::kImage || !IsBlackOrWhiteObjectColour(object->GetColor()))
                    return 32;
            }
            break;
        default:
            break;
        }
    }
    return 8;
}

int CMangaEngine::CountComicTemplates() const
{
    int n = 0;
    ForEachObject(layers_, [&](CMangaLayer&, CMangaVector& object) {
        if (object.GetType() == TMangaVectorProp::kComicTemplate)
            ++n;
    });
    return n;
}

void CMangaEngine::UpdateAfterDpi()
{
    for (int i = 0; i < layers_.Count(); ++i) {
        CMangaLayer* layer = layers_.Get(i);
        if (layer->Is8bpp()) {
            layer->ApplyHalftone();
            layer->UpdateHalftone();
        }
    }
    // Text sized in points takes another number of pixels at the new resolution.
    for (int i = 0; i < layers_.Count(); ++i) {
        CMangaLayer* layer = layers_.Get(i);
        if (!layer->IsVector())
            continue;
        // Notes whether a text was redrawn, so the layer's picture is rebuilt once after all its
        // texts, and not at all for a layer that has none.
        bool rendered = false;
        CMangaVectors& objects = layer->GetVectors();
        for (int j = 0; j < objects.Count(); ++j) {
            CMangaVector* object = objects.Get(j);
            if (object && object->GetType() == TMangaVectorProp::kText) {
                object->RenderText(object->GetTextBalloon());
                rendered = true;
            }
        }
        if (rendered)
            layer->RenderVectors();
    }
}

uint64_t CMangaEngine::MemorySize() const
{
    uint64_t bytes = PlainImageBytes(GetNavigatorImage()) + PlainImageBytes(GetReducedImage());
    bytes += GetDensity().GetMemorySize();
    bytes += GetLayerBackup32().MemorySize() + GetLayerBackup8().MemorySize() + GetLayerBackup1().MemorySize() +
             GetSelectBackup().MemorySize();
    for (int i = 0; i < layers_.Count(); ++i)
        bytes += layers_.Get(i)->MemorySize();
    for (int i = 0; i < selects_.Count(); ++i)
        bytes += selects_.Get(i)->GetSize();
    bytes += mergedTiles_.MemorySize();
    // The merged picture may not exist; it then adds nothing.
    if (merged_)
        bytes += merged_->MemorySize();
    return bytes;
}

} // namespace reru
