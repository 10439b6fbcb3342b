#pragma once

// Pages of the colour palette window: one XML file per page of named
// swatches, colour as red, green and blue (alpha is not kept; swatches read
// back opaque).

#include <cstdint>
#include <string>
#include <vector>

namespace reru {

struct CMangaPalette {
    uint32_t colour = 0xFF000000; // 0xAARRGGBB
    std::wstring name;
};

// Written to a new file beside the target and renamed over it; false when
// that fails, and the old page is kept.
bool SavePalettePage(const std::wstring& path, const std::vector<CMangaPalette>& entries);
// False for a missing or unparsable file (the list is kept). A file whose root
// is not a palette reads as success without change; a swatch with a component
// that is no number is skipped.
bool LoadPalettePage(const std::wstring& path, std::vector<CMangaPalette>& entries);

} // namespace reru
