#pragma once
// The choices the layered writer makes before it writes anything, open to tests.

#include <vector>

namespace reru {

class CMangaEngine;
struct TPSDSaveOption;

// True when the document must be written with layer records: anything but exactly one visible,
// fully opaque, normal, unclipped 1-, 8-, 32-bit or text layer at offset 0 of the canvas size,
// without overlay items, which is either colour pixels without transparency on a transparent
// background or ink in black (after the option's black or white) on an opaque white page, 8-bit
// ink unscreened or written from its values. Those are the files that lose nothing of the page.
bool PsdNeedsLayers(const CMangaEngine& engine, const TPSDSaveOption* option = nullptr);

// The layer records bottom first: layer indices, with -1 for each section divider (the record
// below a group's contents; the folder's own record closes the group above them).
std::vector<int> PsdRecordOrder(const CMangaEngine& engine);

} // namespace reru
