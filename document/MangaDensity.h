#pragma once

// The brush's work images of one document: six canvas-sized images that a
// stroke accumulates its coverage and paint in, and two sized to the current
// layer. The brush binds them as its buffers; the document sizes and clears
// them.

#include <cstdint>

#include "image/ImageTile.h"

namespace reru {

class CMangaDensity {
public:
    CImageTile8 work8;
    CImageTile16 work16;
    CImageTile32 work32;
    CImageTile64 work64;
    CImageTile8 workA8;
    CImageTile8 workB8;
    CImageTile32 layer32;
    CImageTile8 layer8;

    // A resize empties the images.
    void ResizeCanvasImages(int width, int height);
    void ResizeLayerImages(int width, int height);
    void ClearCanvasImages();
    void ClearLayerImages();
    void ClearAuxImages();
    // Bytes of pixels in tiles of all eight images.
    uint64_t GetMemorySize() const;
};

} // namespace reru
