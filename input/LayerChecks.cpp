#include "input/LayerChecks.h"

#include "document/MangaEngine.h"

namespace reru {

// The document owns the folder walk (with its guard against broken and
// looping parent links); the tools ask it.

bool LayerVisibleWithFolders(const CMangaEngine& engine, int i) { return engine.IsVisibleWithParents(i); }

bool LayerLockedWithFolders(const CMangaEngine& engine, int i) { return engine.IsLockedWithParents(i); }

bool LayerEditableByTools(const CMangaEngine& engine, int i) { return engine.IsEditable(i); }

} // namespace reru
