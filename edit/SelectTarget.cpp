/*
 * Finds the active selection for a command and records its mask, with its index and kind, before a
 * change.
 */
#include "edit/SelectTarget.h"

#include "document/MangaEngine.h"
#include "document/MangaInputInterface.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "view/MangaView.h"

namespace reru {

NRECT TSelectTarget::WholeMask() const
{
    return select ? NRECT(0, 0, select->Width(), select->Height()) : NRECT();
}

void TSelectTarget::Push(const NRECT& rect, const std::string& name) const
{
    if (undo && select)
        undo->PushSelectRect(select->GetImage(), rect, selectIndex, select->GetType(), name);
}

bool FindSelection(IMangaInput* event, TSelectTarget& t)
{
    return FindDocument(event, t) && t.select != nullptr;
}

// Tying the flag to a scope releases it on early returns and exceptions too.
CBusyScope::CBusyScope() { CMangaEngine::SetBusy(true); }

CBusyScope::~CBusyScope() { CMangaEngine::SetBusy(false); }

} // namespace reru
