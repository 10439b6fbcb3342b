#pragma once

// What the document-wide and layer-list commands work on, found from the
// document window's input handler, and the wait cursor they show. Shared by
// the command files of this folder only.

#include "foundation/SystemServices.h"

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

// The wait cursor for the life of a scope; the one shown before comes back.
class CCommandWaitCursor {
public:
    CCommandWaitCursor() : saved_(SetWaitCursor()) {}
    ~CCommandWaitCursor() { RestoreCursor(saved_); }
    CCommandWaitCursor(const CCommandWaitCursor&) = delete;
    CCommandWaitCursor& operator=(const CCommandWaitCursor&) = delete;

private:
    TCursorHandle saved_;
};

} // namespace reru
