/*
 * Makes the tool of a tool bar button current and sets the system's select pen mode to match,
 * after checking the index.
 */
#include "imaging/ToolButton.h"

#include "foundation/MangaTool.h"
#include "imaging/MangaSystem.h"

namespace reru {

bool SelectToolButton(CMangaTool& tool, CMangaSystem& system, int index)
{
    if (index < 0 || index >= CMangaTool::kToolButtonCount)
        return false;
    system.SetSelectPenMode(false);
    tool.SetByButton(index);
    if (index == CMangaTool::kSelectPenButton)
        system.SetSelectPenMode(true);
    return true;
}

} // namespace reru
