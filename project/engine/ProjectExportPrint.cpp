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
    CPrintOutput(const TProjectPrintSink& sink, std::unique_ptr<CImageTile8> ink, int dpi, int number,
                 std::wstring name)
        : sink_(sink), ink_(std::move(ink))
    {
        page_.ink = ink_.get();
        page_.dpi = dpi;
        page_.number = number;
        page_.name = std::move(name);
    }
    uint64_t Bytes() const override { return ink_->MemorySize(); }
    bool Run() override { return sink_ && sink_(page_); }

private:
    const TProjectPrintSink& sink_;
    std::unique_ptr<CImageTile8> ink_;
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
        if (project.GetNombre())
            PlaceExportNombre(project, index, *page, o);
        const TRasterInfo info = PageRasterInfo(*page, print.monoColor, print.ignoreHalftone);
        auto flat = std::make_unique<CImageTile8>();
        if (!FlattenPage(*page, info, *flat, o.progress, blank))
            return nullptr;
        const int dpi = page->GetDpi();
        page.reset();
        return std::make_unique<CPrintOutput>(sink, std::move(flat), dpi, number, project.GetPagePath(index));
    };
    return ForEachOutputPage(project, options, 0, project.GetPageCount() - 1, step, EOutputOrder::kPageOrder);
}

} // namespace reru
