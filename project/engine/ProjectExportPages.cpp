// Names, loading and the page loop of the project exports.

#include <algorithm>
#include <cstdint>
#include <new>
#include <string>

#include "document/LumbraManager.h"
#include "document/MangaEngine.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/FileHelpers.h"
#include "foundation/PathParts.h"
#include "objects/text/FontList.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/NombrePlacement.h"
#include "project/engine/ProjectExport.h"
#include "project/engine/ProjectExportSteps.h"

namespace reru {

std::wstring ExportFileName(int number, bool fourDigits, const std::wstring& extension)
{
    std::wstring name;
    if (fourDigits && number < 1000)
        name += L'0';
    if (number < 100)
        name += L'0';
    if (number < 10)
        name += L'0';
    return name + std::to_wstring(number) + extension;
}

std::wstring ExportFilePath(const std::wstring& folder, int number, bool fourDigits, const std::wstring& extension)
{
    std::wstring path = folder;
    if (path.empty() || path.back() != L'/')
        path += L'/';
    return path + ExportFileName(number, fourDigits, extension);
}

bool ExportFilesExist(const CMangaProjectView& project, const std::wstring& folder, bool fourDigits,
                      const std::vector<std::wstring>& extensions)
{
    for (int i = 0; i < project.GetPageCount(); ++i)
        for (const std::wstring& extension : extensions)
            if (FileExists(ExportFilePath(folder, project.GetBegin() + i, fourDigits, extension)))
                return true;
    return false;
}

int FirstPageWithFile(const CMangaProjectView& project)
{
    for (int i = 0; i < project.GetPageCount(); ++i)
        if (project.GetPage(i)->HasFile())
            return i;
    return 0;
}

bool LoadPage(const CMangaProjectView& project, int index, CMangaEngine& document,
              const TProjectExportOptions& options)
{
    const CMangaPage* page = project.GetPage(index);
    if (page == nullptr)
        return false;
    if (!page->HasFile()) {
        if (!document.NewDocument(project.GetWidthPixel(), project.GetHeightPixel(), CMangaLayer::k1bpp))
            return false;
        document.SetDpi(project.GetDpi());
        return true;
    }
    const std::wstring path = project.GetPagePath(index);
    if (path.empty())
        return false;
    std::wstring extension = GetExtensionPart(path);
    ToLowerW(extension);
    // Only the program's own documents can be loaded as pages; other files are skipped as if
    // unreadable rather than guessed at.
    if (extension != L".tvp")
        return false;
    CTVROpenInfo info;
    const bool read = LoadTvpFile(document, path, options.fonts, info, options.progress);
    if (options.loadReport)
        options.loadReport(info);
    // A page whose layers lost their pixels would be output without them.
    return read && info.missingData.empty();
}

bool IsOutputPage(const CMangaProjectView& project, int index, bool includeEmpty)
{
    const CMangaPage* page = project.GetPage(index);
    if (page == nullptr || project.IsCovered(index))
        return false;
    return page->HasFile() || includeEmpty;
}

void NumberRangeToIndices(const CMangaProjectView& project, const TProjectExportOptions& options,
                          int64_t& firstIndex, int64_t& lastIndex)
{
    firstIndex = int64_t(options.firstNumber) - project.GetBegin();
    lastIndex = int64_t(options.lastNumber) - project.GetBegin();
}

TProjectExportResult ForEachOutputPage(const CMangaProjectView& project, const TProjectExportOptions& options,
                                       int64_t firstIndex, int64_t lastIndex, const TExportPageStep& step)
{
    TProjectExportResult result;
    const int first = int(std::clamp<int64_t>(firstIndex, 0, project.GetPageCount()));
    const int last = int(std::clamp<int64_t>(lastIndex, -1, project.GetPageCount() - 1));
    int stages = 0;
    for (int i = first; i <= last; ++i)
        stages += IsOutputPage(project, i, options.includeEmpty) ? 1 : 0;
    int stage = 0;
    for (int i = first; i <= last; ++i) {
        if (!IsOutputPage(project, i, options.includeEmpty))
            continue;
        SetProgressStage(stage++, stages);
        const int number = project.GetBegin() + i;
        std::unique_ptr<CMangaEngine> page = NewExportDocument();
        if (!page || !LoadPage(project, i, *page, options)) {
            result.unreadable.push_back(number);
            continue;
        }
        if (step(i, number, page))
            ++result.written;
        else
            result.failed.push_back(number);
    }
    ResetProgressStage();
    return result;
}

std::unique_ptr<CMangaEngine> NewExportDocument()
{
    try {
        return LumbraManager::GetInstance()->CreateEngine();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void PlaceExportNombre(const CMangaProjectView& project, int index, CMangaEngine& page,
                       const TProjectExportOptions& options)
{
    const CMangaPage* record = project.GetPage(index);
    if (record == nullptr || !record->HasFile())
        return;
    static const CFontList noFonts;
    PlaceNombre(project, *record, page, index, options.fonts != nullptr ? *options.fonts : noFonts);
}

TRasterInfo PageRasterInfo(const CMangaEngine& page, bool monoColor, bool ignoreHalftone)
{
    TRasterInfo info;
    info.background = page.IsTransBG() ? 0u : (page.BgColor() | 0xFF000000u);
    info.monoColor = monoColor;
    info.noHalftone = ignoreHalftone;
    return info;
}

bool FlattenPage(CMangaEngine& page, const TRasterInfo& info, CImageTile8& out, TProgressFunc progress)
{
    return out.Resize(page.GetWidth(), page.GetHeight()) &&
           page.GetRaster()->Flatten8(out, info, 0, page.GetHeight(), progress);
}

bool FlattenPage(CMangaEngine& page, const TRasterInfo& info, CImageTile32& out, TProgressFunc progress)
{
    return out.Resize(page.GetWidth(), page.GetHeight()) &&
           page.GetRaster()->Flatten32(out, info, 0, page.GetHeight(), progress);
}

} // namespace reru
