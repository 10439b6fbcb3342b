#pragma once

// What the selection commands share: the way from the document window's
// input handler to the active selection, the busy flag held for the length
// of a long command, and the undo record of the mask.

#include <string>

#include "edit/RegionTarget.h"
#include "image/Rect.h"

namespace reru {

struct TSelectTarget : TRegionTarget {
    // The whole mask, (0, 0, width, height).
    NRECT WholeMask() const;
    // One undo record of the mask over the rectangle, with the selection's
    // kind as it is now (nothing without a history).
    void Push(const NRECT& rect, const std::string& name) const;
};

// False when the handler leads to no document or the document has no
// active selection object.
bool FindSelection(IMangaInput* event, TSelectTarget& t);

// Holds the engine's busy flag from construction to destruction.
class CBusyScope {
public:
    CBusyScope();
    ~CBusyScope();
    CBusyScope(const CBusyScope&) = delete;
    CBusyScope& operator=(const CBusyScope&) = delete;
};

} // namespace reru
