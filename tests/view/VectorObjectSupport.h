#pragma once

#include <cstdint>

#include "document/MangaLayer.h"
#include "document/MangaVector.h"

namespace vt {

// A new anti-aliased object of the colour at the top of the vector layer; its shape is set by the
// caller.
inline reru::CMangaVector& AddObject(reru::CMangaLayer& layer, uint32_t colour)
{
    int index = 0;
    reru::CMangaVector& object = *layer.GetVectors().Add(index);
    object.GetProp().color = colour;
    object.GetProp().antiAlias = true;
    return object;
}

} // namespace vt
