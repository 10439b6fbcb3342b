#pragma once

// Reordering the layer list by the layer panel's drag and drop: one layer,
// one folder with its members, or the selected layers with the members of
// selected folders, dropped before a place of the list and into a folder.
// Targets are insertion places 0 .. count: the dropped layers end up just
// below the layer that stood at the target. Each move records one undo step
// when it changes something.

#include <cstdint>

namespace reru {

class CMangaUndo;
class CMangaView;

// With one selected layer MoveLayerTo, else MoveSelectedLayersTo; returns
// the panels to refresh (0x920) unless a long edit holds the busy flag.
uint32_t MoveLayersByDrag(CMangaView* view, CMangaUndo* undo, int target, int source, int parentId);
// Layer `source` dropped at `target`; it joins the folder parentId, or
// without one (-1) the folder of the layer that ends up below it. A folder
// moves with its members and may not be dropped inside itself nor into a
// folder of its own ("Layer (Inserts)"); a layer alone is "Layer (Insert)".
void MoveLayerTo(CMangaView* view, CMangaUndo* undo, int target, int source, int parentId);
// The selected layers with their folders' members dropped at `target`;
// those of the least depth join parentId, or without one the folder of the
// layer below the target, deeper ones stay with their folders. The current
// layer and the selection stay with their layers. A target inside one of
// the moved folders is refused ("Layer (Inserts)").
void MoveSelectedLayersTo(CMangaView* view, CMangaUndo* undo, int target, int parentId);

} // namespace reru
