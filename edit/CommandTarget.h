#pragma once

// What the document-wide and layer-list commands work on, found from the
// document window's input handler (with the wait cursor scope they show).
// Shared by the command files of this folder only.

#include "foundation/WaitCursor.h"

namespace reru {

class CMangaEngine;
class CMangaUndo;
class CMangaView;
class IMangaInput;

struct TCommandTarget {
    CMangaView* view = nullptr;
    CMangaEngine* engine = nullptr;
    CMangaUndo* undo = nullptr;
};

// False, and nothing to act on, while a long edit holds the busy flag or the
// handler is not bound to a view with a document and an undo history.
bool FindCommandTarget(IMangaInput* event, TCommandTarget& target);
bool FindCommandTarget(CMangaView* view, CMangaUndo* undo, TCommandTarget& target);

} // namespace reru
