#pragma once

// Whether a layer and the folders that hold it are shown and unlocked: the
// question every tool asks before it changes a layer.

namespace reru {

class CMangaEngine;

// Layer i and every enclosing folder are visible.
bool LayerVisibleWithFolders(const CMangaEngine& engine, int i);
// Layer i or an enclosing folder is locked.
bool LayerLockedWithFolders(const CMangaEngine& engine, int i);
// What tools may change: a vector layer or a folder when it and its folders
// are visible and unlocked; any other layer when its folders are (its own
// flags are for the tool to judge).
bool LayerEditableByTools(const CMangaEngine& engine, int i);

} // namespace reru
