// The project's pages as merged PSD files.

#include <memory>
#include <utility>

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

// The merged one-layer document written as the page's file.
class CPsdOutput : public CPageOutput {
public:
    CPsdOutput(std::wstring target, std::unique_ptr<CMangaEngine> merged, const TPSDSaveOption& option,
               CImage32&& thumbnail, bool haveThumbnail, uint64_t bytes)
        : target_(std::move(target)), merged_(std::move(merged)), option_(option), thumbnail_(std::move(thumbnail)),
          haveThumbnail_(haveThumbnail), bytes_(bytes)
    {
    }
    uint64_t Bytes() const override { return bytes_; }
    bool Run() override
    {
        return SavePsd(target_, merged_.get(), &option_, haveThumbnail_ ? &thumbnail_ : nullptr, &EncodeJpeg, nullptr);
    }

private:
    std::wstring target_;
    std::unique_ptr<CMangaEngine> merged_;
    TPSDSaveOption option_;
    CImage32 thumbnail_;
    bool haveThumbnail_;
    uint64_t bytes_;
};

} // namespace

TProjectExportResult ExportProjectPsd(const CMangaProjectView& project, const TProjectExportOptions& options,
                                      const TProjectPsdOptions& psd)
{
    int64_t first = 0, last = -1;
    NumberRangeToIndices(project, options, first, last);
    TProjectExportResult refusal;
    if (FindTooLargePage(project, options, first, last, kPsdLargestSide, refusal.tooLarge)) {
        refusal.refused = true;
        refusal.largestSide = kPsdLargestSide;
        return refusal;
    }
    TExportPageStep step;
    step.screens = !psd.ignoreHalftone;
    step.make = [&](int index, int number, std::unique_ptr<CMangaEngine>& page,
                    const TProjectExportOptions& o) -> std::unique_ptr<CPageOutput> {
        // A document grown since its size was read is not written as a file PSD readers refuse.
        if (page->GetWidth() > kPsdLargestSide || page->GetHeight() > kPsdLargestSide)
            return nullptr;
        const bool blank = !project.GetPage(index)->HasFile();
        const std::wstring target = ExportFilePath(o.folder, number, o.fourDigits, L".psd");
        // The thumbnail shows the page as displayed, from its reduced levels.
        BuildPageLevels(*page);
        CImage32 thumbnail;
        const bool haveThumbnail = RenderThumbnail(*page, thumbnail);
        TPSDSaveOption option;
        option.compress = psd.compress;
        if (project.GetNombre())
            PlaceExportNombre(project, index, *page, o);
        TRasterInfo info = PageRasterInfo(*page, psd.monoColor, psd.ignoreHalftone);
        info.skipText = psd.ignoreText;

        std::unique_ptr<CMangaEngine> merged = NewExportDocument();
        if (!merged)
            return nullptr;
        merged->GetCMS()->CopyFrom(*page->GetCMS());
        const int dpi = page->GetDpi();
        uint64_t bytes = 0;
        // The page document goes before the merged one is built, so that one page is held once.
        if (psd.grey8) {
            CImageTile8 flat;
            if (!FlattenPage(*page, info, flat, o.progress, blank))
                return nullptr;
            const bool opaque = !page->IsTransBG();
            page.reset();
            bytes = flat.MemorySize();
            if (!merged->NewTakingTiles(flat))
                return nullptr;
            // The ink holds the page's paper already: an opaque page's lies on opaque white, which
            // a grey file shows; a transparent page's keeps its transparency in a layered file.
            if (opaque) {
                merged->SetCheckerBG(false);
                merged->BgColor() = 0xFFFFFFFFu;
            }
        } else {
            CImageTile32 flat;
            if (!FlattenPage(*page, info, flat, o.progress, blank))
                return nullptr;
            option.noAlpha = !flat.HasTransparency();
            page.reset();
            bytes = flat.MemorySize();
            if (!merged->NewTakingTiles(flat))
                return nullptr;
        }
        merged->SetDpi(dpi);
        return std::make_unique<CPsdOutput>(target, std::move(merged), option, std::move(thumbnail), haveThumbnail,
                                            bytes);
    };
    return ForEachOutputPage(project, options, first, last, step, EOutputOrder::kAnyOrder);
}

} // namespace reru
