// A single-brush export file (.tvb) over arbitrary bytes, as the brush palette imports one that a
// user picks or drops. A file the import refuses (no pack, a wrong mark, no description, a chunk
// larger than a brush can use) leaves the brush as it was and writes nothing; one it takes writes
// at most the one file it carries, inside the script or picture folder and within what a brush
// can use. A refusal as too large is a refusal.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

#include "brush/BrushFiles.h"
#include "brush/BrushInfo.h"
#include "brush/ScriptContext.h"
#include "brush/ScriptGlobals.h"
#include "foundation/TextConvert.h"
#include "fuzz/FuzzFiles.h"
#include "fuzz/FuzzTarget.h"

namespace {

namespace fs = std::filesystem;

// The files directly in the folder and their sizes; anything else found there is a fault.
int CountFiles(const fs::path& folder, std::uintmax_t& largest)
{
    int count = 0;
    largest = 0;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        TV_FUZZ_CHECK(entry.is_regular_file() && entry.path().parent_path() == folder);
        ++count;
        largest = std::max<std::uintmax_t>(largest, entry.file_size(ec));
    }
    return count;
}

} // namespace

TV_FUZZ_TARGET(TvbImport)
{
    const fs::path input = tvfuzz::ScratchPath("import.tvb");
    if (!tvfuzz::WriteFileBytes(input, std::string(reinterpret_cast<const char*>(data), size)))
        return;
    const fs::path place = tvfuzz::ScratchPath("import");
    std::error_code ec;
    fs::remove_all(place, ec);
    fs::create_directories(place / "scripts", ec);
    fs::create_directories(place / "tips", ec);
    const std::wstring savedFolder = reru::ScriptGlobals().scriptFolder;
    reru::ScriptGlobals().scriptFolder = reru::Utf8ToWide((place / "scripts").string()) + L"/";

    reru::CBrushInfo brush;
    brush.name = L"before";
    bool tooLarge = false;
    const bool taken =
        reru::ImportBrush(reru::Utf8ToWide(input.string()), brush, reru::Utf8ToWide((place / "tips").string()) + L"/", &tooLarge);
    reru::ScriptGlobals().scriptFolder = savedFolder;

    std::uintmax_t script = 0, tip = 0;
    const int scripts = CountFiles(place / "scripts", script);
    const int tips = CountFiles(place / "tips", tip);
    // Nothing else appears beside the two folders.
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(place, ec)) {
        (void)entry;
        ++entries;
    }
    TV_FUZZ_CHECK(entries == 2);
    if (!taken) {
        TV_FUZZ_CHECK(brush.name == L"before");
        TV_FUZZ_CHECK(scripts == 0 && tips == 0);
        return;
    }
    TV_FUZZ_CHECK(!tooLarge);
    TV_FUZZ_CHECK(scripts + tips <= 1);
    TV_FUZZ_CHECK(script <= reru::kScriptByteLimit);
    TV_FUZZ_CHECK(tip <= reru::kMaxBrushImageFileBytes);
    // A carried file is named by the brush, without any folder part.
    if (scripts == 1)
        TV_FUZZ_CHECK(fs::exists(place / "scripts" / reru::WideToUtf8(brush.scriptFile)));
    if (tips == 1)
        TV_FUZZ_CHECK(fs::exists(place / "tips" / reru::WideToUtf8(brush.imageFile)));
}
