#pragma once

// The material list of the current layer (placed pictures, frame rectangles
// and frame polygons drawn over the layer in list order): moving the active
// material one place up or down the order, and deleting it. Each is one undo
// step; the caller redraws the view.

#include <string>

namespace reru {

class IMangaInput;

// The active material moves from index i to i + 1 (drawn later, so over the
// others); nothing, and no undo record, when it is already the last.
void MoveMaterialUp(IMangaInput* event, const std::string& name);
// The active material moves from index i to i - 1; nothing when i is 0.
void MoveMaterialDown(IMangaInput* event, const std::string& name);
// "Delete Material": the active material goes, with its picture and
// placement kept for undo; the next one below becomes active. Nothing on a
// layer without materials.
void DeleteMaterial(IMangaInput* event);

} // namespace reru
