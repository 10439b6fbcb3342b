/*
 * Resolves an input handler, or a view with an undo history, into the pointers a command works on;
 * the target is reset on entry, so a refused call leaves all three null, never stale.
 */
#include "edit/CommandTarget.h"

#include "document/MangaEngine.h"
#include "document/MangaInputInterface.h"
#include "view/MangaView.h"

namespace reru {

bool FindCommandTarget(CMangaView* view, CMangaUndo* undo, TCommandTarget& target)
{
    target = TCommandTarget();
    if (CMangaEngine::RefusedWhileBusy() || !view || !view->GetEngine() || !undo)
        return false;
    target.view = view;
    target.engine = view->GetEngine();
    target.undo = undo;
    return true;
}

bool FindCommandTarget(IMangaInput* event, TCommandTarget& target)
{
    if (!event) {
        target = TCommandTarget();
        return false;
    }
    return FindCommandTarget(event->GetView(), event->GetUndo(), target);
}

} // namespace reru
