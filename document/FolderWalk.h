#pragma once

// The walk from a layer up through its pass-through folders to the folder
// that collects it, shared by the compositor's plan (which knows every
// parent index at once) and the engine's per-layer query (which looks each
// parent up by id).

#include "document/MangaEngine.h"

namespace reru {

// parentOf(index) gives the index of the folder holding that layer, -1 at
// top level or for a missing folder. `stop` is the index of a folder that
// counts as the top of the tree (a folder rendered alone), -1 for none: the
// walk ends there, folding a pass-through stop folder's opacity but not its
// visibility. A chain longer than the stack is a loop and ends the walk.
template <class TParentOf>
int FoldToTargetFolder(const CMangaEngine::LayerList& layers, int i, TParentOf parentOf, int stop, int& opacity,
                       bool& visible)
{
    int p = parentOf(i);
    for (int steps = 0; p >= 0 && steps < layers.Count(); ++steps) {
        const CMangaLayer* up = layers.Get(p);
        if (up->GetMode() != 0)
            return p;
        opacity = up->GetAlpha() * opacity / 255;
        if (p == stop)
            return -1;
        if (!up->Visible())
            visible = false;
        p = parentOf(p);
    }
    return -1;
}

} // namespace reru
