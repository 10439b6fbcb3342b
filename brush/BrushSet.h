#pragma once

#include "image/ImageTile.h"

namespace reru {

// The images a stroke on a layer of one depth works with, none owned. The layer and the start
// copy (the layer as it was when the stroke began) are in layer pixels, as is the blur buffer;
// the selection mask (null without a selection) and the other buffers are canvas-sized and
// addressed at layer position plus the layer's origin.
struct TBrushSet32 {
    CImageTile32* layer = nullptr;
    CImageTile32* startCopy = nullptr;
    CImageTile8* mask = nullptr;
    CImageTile8* coverage = nullptr;
    CImageTile16* coverage16 = nullptr;
    CImageTile32* image32 = nullptr;
    CImageTile64* work64 = nullptr;
    CImageTile8* edgeOuter = nullptr;
    CImageTile8* edgeInner = nullptr;
    CImageTile32* blur32 = nullptr;
};

struct TBrushSet8 {
    CImageTile8* layer = nullptr;
    CImageTile8* startCopy = nullptr;
    CImageTile8* mask = nullptr;
    CImageTile8* coverage = nullptr;
    CImageTile16* coverage16 = nullptr;
    CImageTile8* edgeOuter = nullptr;
    CImageTile8* edgeInner = nullptr;
    CImageTile8* blur8 = nullptr;
};

struct TBrushSet1 {
    CImageTile1* layer = nullptr;
    CImageTile1* startCopy = nullptr;
    CImageTile8* mask = nullptr;
    CImageTile8* coverage = nullptr;
    CImageTile16* coverage16 = nullptr;
    CImageTile8* edgeOuter = nullptr;
    CImageTile8* edgeInner = nullptr;
};

} // namespace reru
