/*
 * Turns a document on disk into a single flat picture for use as a pattern. The extension decides
 * whether a path qualifies; the document is then loaded into a temporary engine, rendered into a
 * local picture and copied out only once every step has succeeded.
 */
#include "panels/brush/PatternDocument.h"

#include <memory>

#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/PathParts.h"
#include "foundation/TextConvert.h"
#include "imaging/MangaSystem.h"
#include "image/Image32.h"

namespace reru {

bool IsDocumentPatternSource(const std::wstring& path)
{
    std::wstring extension = GetExtensionPart(path);
    ToLowerW(extension);
    return extension == L".tvp";
}

bool LoadDocumentPatternSource(CImage32& image, const std::wstring& path)
{
    if (!IsDocumentPatternSource(path))
        return false;
    // A document of its own, apart from the open ones and their settings.
    CMangaSystem system;
    // The engine receives pointers to both objects, so they are declared before it and destroyed
    // after it.
    CMangaAlign align;
    auto document = std::make_unique<CMangaEngine>(&align, &system);
    CTVROpenInfo info;
    if (!LoadTvpFile(*document, path, nullptr, info, nullptr))
        return false;
    CImage32 merged;
    if (!merged.Resize(document->GetWidth(), document->GetHeight()))
        return false;
    TRasterInfo raster;
    raster.background = 0;
    if (!document->GetRaster()->RenderImage(merged, raster, nullptr))
        return false;
    return image.Copy(merged);
}

std::wstring DocumentPatternName(const std::wstring& path)
{
    const std::wstring name = GetFileNamePart(path);
    // Cuts by the extension's length, not its text, so ".TVP" is replaced as well as ".tvp".
    return name.substr(0, name.size() - GetExtensionPart(name).size()) + L".png";
}

} // namespace reru
