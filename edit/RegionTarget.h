#pragma once

// What the editing commands work on, found from the document window's input
// handler: the view, the document, the tool settings, the undo history, the
// current layer and the active selection.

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

// Everything the handler leads to; false without a document.
bool FindDocument(IMangaInput* event, TRegionTarget& t);
// The same, false also without tool settings.
bool FindRegionTarget(IMangaInput* event, TRegionTarget& t);

} // namespace reru
