#include "edit/SelectionFill.h"

#include "document/MangaEngine.h"

namespace reru {

std::vector<int> SelectedLayerIndices(const class_array_sel<CMangaLayer, 1024>& layers)
{
    std::vector<int> indices;
    for (int i = 0; i < layers.Count(); ++i)
        if (layers.IsSelected(i))
            indices.push_back(i);
    return indices;
}

} // namespace reru
