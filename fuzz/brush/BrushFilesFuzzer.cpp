// The brush palette's file readers over arbitrary bytes: the same bytes are read as a brush
// list, a size preset list, a colour palette page and a brush export file. The import writes
// the carried script or tip image only inside the scratch folder.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../FuzzFiles.h"
#include "brush/BrushFiles.h"
#include "brush/BrushInfo.h"
#include "brush/PaletteFiles.h"
#include "brush/ScriptGlobals.h"
#include "foundation/TextConvert.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::filesystem::path input = tvfuzz::ScratchPath("input");
    if (!tvfuzz::WriteFileBytes(input, std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    const std::filesystem::path out = tvfuzz::ScratchPath("out");
    std::error_code ec;
    std::filesystem::remove_all(out, ec);
    std::filesystem::create_directories(out, ec);
    const std::wstring path = reru::Utf8ToWide(input.string());
    const std::wstring folder = reru::Utf8ToWide(out.string()) + L"/";
    reru::ScriptGlobals().scriptFolder = folder;

    std::vector<reru::CBrushInfo> brushes;
    std::vector<reru::CBrushListGroup> groups;
    int active = 0;
    reru::LoadBrushList(path, brushes, groups, active);
    std::vector<double> sizes;
    reru::LoadBrushSizes(path, sizes);
    std::vector<reru::CMangaPalette> palette;
    reru::LoadPalettePage(path, palette);
    reru::CBrushInfo brush;
    reru::ImportBrush(path, brush, folder);
    return 0;
}
