#pragma once

// Moves of layers and of the lifted selection that the move tool leaves
// pending, committed as undoable edits, and the alignment of a layer's
// content on the canvas. While the pointer drags, the move tool only adds to
// the pending move of every layer that moves with the current one (or of the
// floating selection); these commands turn that distance into whole pixels,
// floor(d + 0.5), and move the pixels, the text or the objects.

#include <cstdint>

#include "image/Rect.h"

namespace reru {

class CMangaEngine;
class IMangaInput;

// Alignment positions, in reading order: top left .. bottom right.
inline constexpr int kAlignTopLeft = 0;
inline constexpr int kAlignCentre = 4;
inline constexpr int kAlignBottomRight = 8;

// The current layer's pending move, and those of the layers moving with it,
// applied: "Move Layer", "Move Text", "Move Vector" (the selected visible
// objects of a vector layer, snapped to the grid with snap), or "Move
// Layers" when several move together. Every pending move is cleared.
// 0x100 when the current layer's whole-pixel distance is (0, 0) (nothing
// recorded), 0 when a single moving layer is hidden or locked, else 0x123.
uint32_t MoveLayers(IMangaInput* event, uint8_t snap);
// MoveLayers, then every pending move cleared; MoveLayers' result.
uint32_t CommitLayerMove(IMangaInput* event, uint8_t snap);
// Sets the pending move of every layer to (0, 0).
void ClearLayerMoves(IMangaInput* event);
// Drops the floating selection at its moved place ("Move Selected" when its
// pixels were cut, with the selection following them; "Copy Selected" when
// they were copied); a move of (0, 0) only puts them back, unrecorded.
// 0x123 when the current layer is visible, unlocked and not a vector layer,
// else 0.
uint32_t CommitFloatingMove(IMangaInput* event);

// Adds the offset to the pending move of every layer that moves with the
// current one: a folder with everything inside it, otherwise the selected
// layers; with either, the current layer's link group. Locked layers, and
// layers in a locked folder, get nothing: they must not show displaced nor
// move at the commit. Hidden ones move.
void AddMoveToGroup(IMangaInput* event, double dx, double dy);
// AddMoveToGroup, then CommitLayerMove without snapping.
uint32_t MoveLayerGroupBy(IMangaInput* event, int dx, int dy);

// Adds to (x, y) what puts the bounds at the position on the engine's
// canvas (halves by integer division).
void AlignOffset(const CMangaEngine& engine, const NRECT& bounds, int& x, int& y, int position);
// Moves the current layer's content (a folder: its members' content) to
// the position: "Align Layer", "Align Text" or, for a folder, "Move Layers".
// An empty layer, a position outside 0 .. 8 or content already in place
// changes and records nothing.
void AlignLayer(IMangaInput* event, int position);
// Fewer than two layers selected, and the current layer visible, unlocked
// and a raster, text or folder layer.
bool CanAlignLayer(IMangaInput* event);

} // namespace reru
