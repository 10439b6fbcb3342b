/*
 * Merges the document into one picture, converts it row by row to CMYK through the document's
 * colour management and writes it as a PSD with four raw 8-bit planes and no layers. The
 * resources, the planes and the whole conversion are finished in memory before the output is
 * opened, so a failure in any of them returns without touching a file.
 */
#include <memory>
#include <new>
#include <vector>

#include "document/MangaEngine.h"
#include "document/PSDOption.h"
#include "document/RasterFastThread.h"
#include "fileformats/psd/PsdFile.h"
#include "fileformats/psd/PsdOutput.h"
#include "fileformats/psd/PsdResources.h"
#include "foundation/StringMerge.h"

namespace reru {
namespace {

// Composites a pixel over the colour, keeping the colour's alpha.
constexpr int kOverColour = 4;

} // namespace

bool SavePsdCmyk(std::wstring path, CMangaEngine* engine, const TPSDSaveOption* /*option*/, const CImage32* thumbnail,
                 TPsdThumbnailEncoder encoder, TProgressFunc progress)
{
    if (!engine)
        return false;
    CMangaEngineCMS* cms = engine->GetCMS();
    // Without the conversion there are no inks to write: refuse before anything is touched.
    if (!cms || !cms->IsEnabled() || !cms->IsCmykView() || !cms->HasMonitorProfile() || !cms->HasCmykTransforms())
        return false;
    const int width = engine->GetWidth();
    const int height = engine->GetHeight();
    const size_t plane = size_t(width) * size_t(height);

    CStringMerge resources;
    bool ok = WritePsdResolution(resources, engine->GetDpi()) && WritePsdThumbnail(resources, thumbnail, encoder) &&
              WritePsdGuides(resources, *engine);
    if (ok && cms->HasProfile(CMangaEngineCMS::kCmyk) && !cms->GetCmykProfileData().empty())
        ok = WritePsdIccProfile(resources, cms->GetCmykProfileData().data(), cms->GetCmykProfileData().size());
    if (!ok)
        return false;

    std::vector<uint8_t> planes[4];
    std::vector<uint8_t> rgb;
    std::vector<uint16_t> ink;
    CImageTile32 merged;
    try {
        for (auto& p : planes)
            p.resize(plane);
        rgb.resize(size_t(width) * 3);
        ink.resize(size_t(width) * 4);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!merged.Resize(width, height))
        return false;
    TRasterInfo raster;
    raster.background = engine->IsTransBG() ? 0u : engine->BgColor();
    CRasterFastThread::Run(&merged, nullptr, engine, raster, nullptr);
    // The four ink planes carry no alpha, so a document with a transparent background is laid on
    // white before the conversion.
    if (engine->IsTransBG() && !merged.ApplyOp(kOverColour, 0xFFFFFFFFu))
        return false;
    std::vector<uint32_t> line((size_t(merged.LineBytes()) + 3) / 4);
    for (int y = 0; y < height; ++y) {
        const uint32_t* row = merged.ReadLine(line.data(), 0, y, width);
        if (!row)
            return false;
        for (int x = 0; x < width; ++x) {
            // The transform gets its bytes in the order red, green, blue: a pixel 0xFF102030
            // becomes 0x10, 0x20, 0x30.
            rgb[size_t(x) * 3 + 0] = uint8_t(row[x] >> 16);
            rgb[size_t(x) * 3 + 1] = uint8_t(row[x] >> 8);
            rgb[size_t(x) * 3 + 2] = uint8_t(row[x]);
        }
        if (!cms->TransformToCmyk(rgb.data(), ink.data(), size_t(width)))
            return false;
        const size_t at = size_t(y) * size_t(width);
        // Keeps the high byte of each 16-bit ink value and inverts it: full ink 0xFFFF is stored
        // as 0, no ink as 255, and 0x8000 as 127.
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                planes[c][at + size_t(x)] = uint8_t(255 - (ink[size_t(x) * 4 + size_t(c)] >> 8));
        ProgressCount(progress, y, height);
    }

    CPsdOut out;
    if (!out.Open(path))
        return false;
    static const uint8_t kZero[6] = {};
    out.Bytes("8BPS", 4);
    out.Be16(1);
    out.Bytes(kZero, 6);
    // Four channels, then height before width, 8 bits a channel and colour mode 4, which is CMYK
    // in a PSD header. The zero after it is the length of the empty colour mode data.
    out.Be16(4);
    out.Be32(uint32_t(height));
    out.Be32(uint32_t(width));
    out.Be16(8);
    out.Be16(4);
    out.Be32(0);
    out.Be32(resources.GetLength());
    out.Buffer(resources);
    // A zero length leaves the layer section empty. The compression value 0 after it means raw
    // data, so the planes follow whole, one after another.
    out.Be32(0);
    out.Be16(0);
    for (const auto& p : planes)
        out.Bytes(p.data(), p.size());
    return out.Finish();
}

} // namespace reru
