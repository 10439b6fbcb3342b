// The project's pages handed to the caller's print routine.

#include <memory>
#include <utility>

#include "document/MangaEngine.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/ProjectExport.h"
#include "project/engine/ProjectExportSteps.h"

namespace reru {

namespace {

// The flattened page handed to the print routine.
class CPrintOutput : public CPageOutput {
public:
    CPrintOutput(const TProjectPrintSink& sink, std::shared_ptr<const CImageTile8> ink, uint64_t bytes, int dpi,
                 int number, std::wstring name, bool blank)
        : sink_(sink), ink_(std::move(ink)), bytes_(bytes)
    {
        // Points into the picture that ink_ keeps alive, so page_.ink stays valid as long as this
        // output. It is read from ink_ because the parameter has been moved from and is null here.
        page_.ink = ink_.get();
        page_.dpi = dpi;
        page_.number = number;
        page_.name = std::move(name);
        page_.blank = blank;
    }
    uint64_t Bytes() const override { return bytes_; }
    // An empty print routine gives false, which the output queue counts as a failed page.
    bool Run() override { return sink_ && sink_(page_); }

private:
    // Held by reference: the caller's routine must outlive every output made with it.
    const TProjectPrintSink& sink_;
    std::shared_ptr<const CImageTile8> ink_;
    uint64_t bytes_;
    TPrintedPage page_;
};

} // namespace

TProjectExportResult PrintProject(const CMangaProjectView& project, const TProjectExportOptions& options,
                                  const TProjectPrintOptions& print, const TProjectPrintSink& sink)
{
    TExportPageStep step;
    step.screens = !print.ignoreHalftone;
    step.make = [&](int index, int number, std::unique_ptr<CMangaEngine>& page,
                    const TProjectExportOptions& o) -> std::unique_ptr<CPageOutput> {
        const bool blank = !project.GetPage(index)->HasFile();
        // The nombre goes on before flattening, so that it is part of the printed ink.
        if (project.GetNombre())
            PlaceExportNombre(project, index, *page, o);
        const TRasterInfo info = PageRasterInfo(*page, print.monoColor, print.ignoreHalftone);
        auto flat = std::make_shared<CImageTile8>();
        if (!FlattenPage(*page, info, *flat, o.progress, blank))
            return nullptr;
        // Read before the reset below, which frees the page document so that the output holds only
        // the flat picture.
        const int dpi = page->GetDpi();
        page.reset();
        // Taken in its own statement: within the call below, flat might already be moved from when
        // its size is read.
        const uint64_t bytes = flat->MemorySize();
        return std::make_unique<CPrintOutput>(sink, std::move(flat), bytes, dpi, number, project.GetPagePath(index),
                                              false);
    };
    // Blank paper is made once and printed for every page without a document.
    std::shared_ptr<const CImageTile8> paper;
    // Counted once: the paper of a large page has tens of thousands of tile slots, and a project
    // may have thousands of blank pages.
    uint64_t paperBytes = 0;
    // Stays false for paper that is uniform but tinted, or not uniform.
    bool paperIsWhite = false;
    step.blank = [&](int, int number) -> std::unique_ptr<CPageOutput> {
        if (!paper) {
            auto made = std::make_shared<CImageTile8>();
            const auto info = [&print](const CMangaEngine& doc) {
                return PageRasterInfo(doc, print.monoColor, print.ignoreHalftone);
            };
            // On failure paper stays null, so the next blank page tries again.
            if (!BlankPaper(project, info, *made))
                return nullptr;
            uint8_t ink = 0;
            paperIsWhite = IsUniformPicture(*made, ink) && ink == 0;
            paperBytes = made->MemorySize();
            paper = std::move(made);
        }
        // Outputs share one picture, yet each reports its full size: three waiting blank pages
        // count as three times paperBytes.
        return std::make_unique<CPrintOutput>(sink, paper, paperBytes, project.GetDpi(), number, std::wstring(),
                                              paperIsWhite);
    };
    // Ten pages give indices 0 to 9. Page order limits the output queue to one thread, which takes
    // outputs first in, first out.
    return ForEachOutputPage(project, options, 0, project.GetPageCount() - 1, step, EOutputOrder::kPageOrder);
}

} // namespace reru
