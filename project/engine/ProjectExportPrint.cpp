// The project's pages handed to the caller's print routine.

#include <memory>

#include "document/MangaEngine.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/ProjectExport.h"
#include "project/engine/ProjectExportSteps.h"

namespace reru {

TProjectExportResult PrintProject(const CMangaProjectView& project, const TProjectExportOptions& options,
                                  const TProjectPrintOptions& print, const TProjectPrintSink& sink)
{
    return ForEachOutputPage(project, options, 0, project.GetPageCount() - 1,
                             [&](int index, int, std::unique_ptr<CMangaEngine>& page) {
        if (project.GetNombre())
            PlaceExportNombre(project, index, *page, options);
        const TRasterInfo info = PageRasterInfo(*page, print.monoColor, print.ignoreHalftone);
        std::unique_ptr<CMangaEngine> printed = NewExportDocument();
        if (!printed)
            return false;
        const int dpi = page->GetDpi();
        CImageTile8 flat;
        if (!FlattenPage(*page, info, flat, options.progress))
            return false;
        page.reset();
        if (!printed->NewTakingTiles(flat))
            return false;
        printed->SetDpi(dpi);
        printed->SetName(project.GetPagePath(index));
        return sink && sink(*printed);
    });
}

} // namespace reru
