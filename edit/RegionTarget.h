#pragma once

// What the bucket fill and the magic wand work on, found from the document
// window's input handler: the view, the document, the tool settings, the
// undo history, the current layer and the active selection.

namespace reru {

class CMangaControl;
class CMangaEngine;
class CMangaLayer;
class CMangaSelect;
class CMangaUndo;
class CMangaView;
class IMangaInput;

struct TRegionTarget {
    CMangaView* view = nullptr;
    CMangaEngine* engine = nullptr;
    CMangaControl* control = nullptr;
    CMangaUndo* undo = nullptr;
    CMangaLayer* layer = nullptr;
    int layerIndex = -1;
    CMangaSelect* select = nullptr;
    int selectIndex = -1;

    // A selection is present: its mask holds something.
    bool HasSelection() const;
};

// False without a document or tool settings.
bool FindRegionTarget(IMangaInput* event, TRegionTarget& t);

} // namespace reru
