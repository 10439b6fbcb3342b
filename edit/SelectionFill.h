#pragma once

// The Edit menu's fill and clear of the selected area: "Fill (Selected)",
// "Fill (Border)" (a band along the selection's edge) and "Clear
// (Selected)", on the current layer or on every selected layer. Without a
// selection they act on the whole layer. Each records its undo step before
// it changes pixels and returns the panels to refresh (0 when refused).

#include <cstdint>
#include <vector>

#include "foundation/Progress.h"

namespace reru {

class CMangaLayer;
class IMangaInput;
template <class T, int N> class class_array_sel;

// Where the border band lies against the selection's edge.
inline constexpr int kBorderInside = 0;
inline constexpr int kBorderOutside = 1;
inline constexpr int kBorderOnEdge = 2;

// Ascending indices of the layers whose selection flag is set.
std::vector<int> SelectedLayerIndices(const class_array_sel<CMangaLayer, 1024>& layers);

// The colour (0xAARRGGBB) painted into the selected area of the current
// 1-, 8- or 32-bit layer, or over the whole layer without a selection; 8-bit
// layers take 255 minus its luminance, 1-bit layers ink. Protect alpha keeps
// the alpha of 32-bit pixels. 0x221, or 0 for a hidden or locked layer or
// while a pointer drag is under way.
uint32_t FillSelected(IMangaInput* event, uint32_t colour);
// With the tool state's foreground colour.
uint32_t FillSelectedForeColor(IMangaInput* event);
// The colour painted in a band of `width` pixels inside, outside or on the
// selection's edge (square grow and shrink, or round ones). 0 for a hidden,
// locked or vector layer or without a selection.
uint32_t FillBorder(IMangaInput* event, uint32_t colour, int position, int width, bool round,
                    TProgressFunc progress);
// The selected area of the current 1-, 8- or 32-bit layer erased, or the
// whole layer without a selection. 0x221, or 0 for a hidden or locked layer.
uint32_t ClearSelected(IMangaInput* event);
// The same on every visible, unlocked selected layer (64-bit layers too
// when there is no selection), one undo step for all of them; returns 0.
uint32_t ClearSelectedLayers(IMangaInput* event);
// The Edit menu's clear: nothing during a pointer drag, else ClearSelected
// with fewer than two selected layers and ClearSelectedLayers with more.
uint32_t ClearSelectedCommand(IMangaInput* event);

} // namespace reru
