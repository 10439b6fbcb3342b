#pragma once

// What every change of a layer's pixels is followed by: the layer's derived
// data rebuilt, the engine's working copy and merged cache brought up to date,
// the view's cache dropped and the document and layer marked changed. Undo and
// the editing commands both call these.

#include "image/Rect.h"

namespace reru {

class CMangaLayer;
class IMangaView;

// After the whole layer changed or moved. retakeBackup retakes the engine's
// copy of the current layer. The view may be null.
void RefreshLayer(IMangaView* view, CMangaLayer* layer, bool retakeBackup = true);
// After pixels inside a rectangle of layer coordinates changed.
void RefreshLayerRect(IMangaView* view, CMangaLayer* layer, int x, int y, int w, int h);
inline void RefreshLayerRect(IMangaView* view, CMangaLayer* layer, const NRECT& rect)
{
    RefreshLayerRect(view, layer, rect.x, rect.y, rect.width, rect.height);
}

} // namespace reru
