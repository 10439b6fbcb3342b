#pragma once

// "Layer Transform": the end of a floating transform. The untransformed
// pixels go back into the current layer (each member of a folder), one undo
// step is recorded, the lifted area is erased and the lifted pixels are
// drawn back resampled through the free transform, the perspective quad or
// the mesh; the floating state is closed.

#include <cstdint>

namespace reru {

class IMangaInput;

// Filters: 0 nearest neighbour, 1 bilinear, 2 bicubic (1-bit layers always
// nearest). Returns the panel refresh mask 0x123 (document, navigator,
// object panel, layer list) once the state was applied, 0 when the current
// layer is hidden or locked (the state stays open) or when the transform
// changed nothing (the state is closed, nothing recorded).
uint32_t ApplyFloatingTransform(IMangaInput* event, int filter);

} // namespace reru
