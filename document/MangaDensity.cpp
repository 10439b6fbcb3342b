/*
 * Sizes, empties and measures the brush's work images in two groups, since the current layer may
 * differ in size from the canvas.
 */
#include "document/MangaDensity.h"

#include "document/TileMemory.h"

namespace reru {

void CMangaDensity::ResizeCanvasImages(int width, int height)
{
    work8.Resize(width, height);
    work16.Resize(width, height);
    work32.Resize(width, height);
    work64.Resize(width, height);
    workA8.Resize(width, height);
    workB8.Resize(width, height);
}

void CMangaDensity::ResizeLayerImages(int width, int height)
{
    layer32.Resize(width, height);
    layer8.Resize(width, height);
}

void CMangaDensity::ClearCanvasImages()
{
    work8.Clear();
    work16.Clear();
    work32.Clear();
    work64.Clear();
    ClearAuxImages();
}

void CMangaDensity::ClearLayerImages()
{
    layer32.Clear();
    layer8.Clear();
}

// ClearCanvasImages ends with this step; called alone, it empties the two auxiliary images while
// the other four canvas-sized ones keep what the stroke has gathered.
void CMangaDensity::ClearAuxImages()
{
    workA8.Clear();
    workB8.Clear();
}

uint64_t CMangaDensity::GetMemorySize() const
{
    return TilePixelBytes(work8) + TilePixelBytes(work16) + TilePixelBytes(work32) + TilePixelBytes(work64) +
           TilePixelBytes(workA8) + TilePixelBytes(workB8) + TilePixelBytes(layer32) + TilePixelBytes(layer8);
}

} // namespace reru
