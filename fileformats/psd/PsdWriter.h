#pragma once
// The choices the layered writer makes before it writes anything, open to tests.

#include <vector>

namespace reru {

class CMangaEngine;

// True when the document must be written with layer records: anything but exactly one 1-, 8-,
// 32-bit or text layer at offset 0 of the canvas size, without overlay items and, for colour
// pixels, fully opaque, on a transparent background.
bool PsdNeedsLayers(const CMangaEngine& engine);

// The layer records bottom first: layer indices, with -1 for each section divider (the record
// below a group's contents; the folder's own record closes the group above them).
std::vector<int> PsdRecordOrder(const CMangaEngine& engine);

} // namespace reru
