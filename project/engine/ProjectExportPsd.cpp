// The project's pages as merged PSD files.

#include <memory>

#include "document/MangaEngine.h"
#include "document/PSDOption.h"
#include "fileformats/pictures/Jpeg.h"
#include "fileformats/psd/PsdFile.h"
#include "image/Image32.h"
#include "image/RectGeometry.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/ProjectExport.h"
#include "project/engine/ProjectExportSteps.h"
#include "view/RenderDocument.h"

namespace reru {

namespace {

constexpr int kThumbnailBox = 112;

// The page as displayed, fitted into the thumbnail box; false when it cannot be had.
bool RenderThumbnail(CMangaEngine& page, CImage32& thumbnail)
{
    NRECT fit;
    FitAspect(kThumbnailBox, kThumbnailBox, page.GetWidth(), page.GetHeight(), fit);
    if (fit.width <= 0 || fit.height <= 0 || !thumbnail.Resize(fit.width, fit.height))
        return false;
    RenderDocument(page, thumbnail);
    return true;
}

} // namespace

TProjectExportResult ExportProjectPsd(const CMangaProjectView& project, const TProjectExportOptions& options,
                                      const TProjectPsdOptions& psd)
{
    int64_t first = 0, last = -1;
    NumberRangeToIndices(project, options, first, last);
    return ForEachOutputPage(project, options, first, last,
                             [&](int index, int number, std::unique_ptr<CMangaEngine>& page) {
        const std::wstring target = ExportFilePath(options.folder, number, options.fourDigits, L".psd");
        CImage32 thumbnail;
        const bool haveThumbnail = RenderThumbnail(*page, thumbnail);
        TPSDSaveOption option;
        option.compress = psd.compress;
        if (project.GetNombre())
            PlaceExportNombre(project, index, *page, options);
        TRasterInfo info = PageRasterInfo(*page, psd.monoColor, psd.ignoreHalftone);
        info.skipText = psd.ignoreText;

        std::unique_ptr<CMangaEngine> merged = NewExportDocument();
        if (!merged)
            return false;
        merged->GetCMS()->CopyFrom(*page->GetCMS());
        const int dpi = page->GetDpi();
        // The page document goes before the merged one is built, so that one page is held once.
        if (psd.grey8) {
            CImageTile8 flat;
            if (!FlattenPage(*page, info, flat, options.progress))
                return false;
            page.reset();
            if (!merged->NewTakingTiles(flat))
                return false;
        } else {
            CImageTile32 flat;
            if (!FlattenPage(*page, info, flat, options.progress))
                return false;
            option.noAlpha = !flat.HasTransparency();
            page.reset();
            if (!merged->NewTakingTiles(flat))
                return false;
        }
        merged->SetDpi(dpi);
        return SavePsd(target, merged.get(), &option, haveThumbnail ? &thumbnail : nullptr, &EncodeJpeg,
                       options.progress);
    });
}

} // namespace reru
