#pragma once
// The live canvas preview of a pattern paste, without forms: the pattern drawn into the view's
// filter preview (the visible part of the current layer at the zoom's mipmap level), so that the
// canvas shows the paste in place while its settings change. Fast previews sample the nearest
// pattern pixel; full ones are filtered.

#include <cstdint>

#include "filters/engine/FilterTextureInfo.h"
#include "panels/brush/PatternPasteSource.h"

namespace reru {

class CDither;
class CMangaView;

// The placement record of a preview at the view's level: the settings' density, hue, scale, angle
// and offset (truncated), the level scale, the layer's offset at that scale and the pattern origin.
TFilterTextureInfo PreviewPasteInfo(const TPasteSettings& settings, double levelScale, int layerOffsetX,
                                    int layerOffsetY, int originX, int originY, bool protectAlpha, bool fast);

// Where a paste anchors its pattern when its dialog opens: the canvas point at the centre of the
// view, or the centre of the selection's content when it has any.
void PasteOriginOf(const CMangaView& view, int& x, int& y);

// How long the parts of one preview took, in milliseconds.
struct TPatternPreviewTimes {
    uint32_t work = 0;
    uint32_t filter = 0;
};

// (Re)starts the view's filter preview and draws the source at its depth into the preview image of
// the current layer's kind, limited by the selection when `useSelection` and the selection has
// content. False, with nothing drawn, without an engine, a current layer or the level the view's
// zoom needs.
bool DrawPatternPastePreview(CMangaView& view, CPatternPasteSource& source, const TPasteSettings& settings,
                             int originX, int originY, bool useSelection, bool fast, const CDither& dither,
                             TPatternPreviewTimes* times = nullptr);

} // namespace reru
