// The project's pages as small PNG or JPEG pictures for the web.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "document/ImageSizeClamp.h"
#include "document/MangaEngine.h"
#include "fileformats/export/LayerPlacement.h"
#include "fileformats/export/PngWriter.h"
#include "fileformats/pictures/Jpeg.h"
#include "image/Geometry.h"
#include "image/Image32.h"
#include "image/RectGeometry.h"
#include "image/Units.h"
#include "project/engine/FitPicture.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/ProjectExport.h"
#include "project/engine/ProjectExportSteps.h"

namespace reru {

namespace {

constexpr int kJpegQuality = 95;

// Grey rows come from ink: 0 is white paper.
uint32_t ToColour(uint8_t ink)
{
    const uint32_t grey = 255u - ink;
    return 0xFF000000u | grey << 16 | grey << 8 | grey;
}
uint32_t ToColour(uint32_t colour) { return colour; }

template <class TTile>
bool ToImage(const TTile& source, CImage32& out)
{
    if (!out.Resize(source.Width(), source.Height()))
        return false;
    for (int y = 0; y < source.Height(); ++y) {
        const auto* row = source.ReadLine(source.GetLine(), 0, y, source.Width());
        uint32_t* line = out.GetLine(0, y);
        if (row == nullptr || line == nullptr)
            return false;
        for (int x = 0; x < source.Width(); ++x)
            line[x] = ToColour(row[x]);
    }
    return true;
}

// A PNG carries the resolution the picture has at its fitted size (the page's, scaled with it).
bool Write(const std::wstring& path, const CImageTile8& image, bool jpeg, double dpi)
{
    if (!jpeg)
        return WritePngLayer(path, image, dpi, nullptr);
    CImage32 picture;
    return ToImage(image, picture) && SaveJpeg(&picture, path, kJpegQuality);
}
bool Write(const std::wstring& path, const CImageTile32& image, bool jpeg, double dpi)
{
    if (!jpeg)
        return WritePngLayer(path, image, false, dpi, nullptr);
    CImage32 picture;
    return ToImage(image, picture) && SaveJpeg(&picture, path, kJpegQuality);
}

// The guide's outer frame in pixels (a spread guide: both pages and the gap between them), and
// the box width factor that goes with it; false when the frame is no usable picture size.
bool CutSize(const CMangaPage& page, int dpi, int& width, int& height, int& factor)
{
    const TComicTemplate& guide = page.guide;
    factor = guide.open ? 2 : 1;
    width = TruncToInt(CmToPixel(guide.open ? guide.outerWidth * 2 + guide.cutSize : guide.outerWidth, dpi));
    height = TruncToInt(CmToPixel(guide.outerHeight, dpi));
    return width >= 1 && height >= 1 && width <= kMaxImageSize && height <= kMaxImageSize;
}

// The size a picture of that shape is fitted to in the box (its width times the factor).
void FitToBox(const TProjectWebOptions& web, int factor, int width, int height, int& fitWidth, int& fitHeight)
{
    const int boxWidth = std::clamp(web.boxWidth, TProjectWebOptions::kMinBox, TProjectWebOptions::kMaxBox);
    const int boxHeight = std::clamp(web.boxHeight, TProjectWebOptions::kMinBox, TProjectWebOptions::kMaxBox);
    NRECT fit;
    FitAspect(boxWidth * factor, boxHeight, width, height, fit);
    fitWidth = std::max(fit.width, 1);
    fitHeight = std::max(fit.height, 1);
}

// The picture a page of that canvas gives: its cut when it has a guide and cutting is on, else
// the whole page; with the box width factor.
void PagePicture(const CMangaPage& record, const TProjectWebOptions& web, int pageWidth, int pageHeight, int dpi,
                 int& width, int& height, int& factor, bool& cut)
{
    // A guide whose frame gives no picture size still sets the box's width factor.
    factor = 1;
    cut = web.cut && record.hasGuide && CutSize(record, dpi, width, height, factor);
    if (!cut) {
        width = pageWidth;
        height = pageHeight;
    }
}

// The one size of every single page (index 0) and of every spread page (index 1) of an export:
// the fitted size of the first page of its kind, preferring one with a document whose size can be
// read; 0 x 0 for a kind without pages.
struct TWebSizes {
    int width[2] = {0, 0};
    int height[2] = {0, 0};
};

TWebSizes ExportSizes(const CMangaProjectView& project, const TProjectExportOptions& options,
                      const TProjectWebOptions& web, int64_t firstIndex, int64_t lastIndex)
{
    TWebSizes sizes;
    bool fromDocument[2] = {false, false};
    const int first = int(std::clamp<int64_t>(firstIndex, 0, project.GetPageCount()));
    const int last = int(std::clamp<int64_t>(lastIndex, -1, project.GetPageCount() - 1));
    for (int i = first; i <= last && !(fromDocument[0] && fromDocument[1]); ++i) {
        if (!IsOutputPage(project, i, options.includeEmpty))
            continue;
        const CMangaPage& record = *project.GetPage(i);
        const int kind = record.spread ? 1 : 0;
        if (fromDocument[kind] || (sizes.width[kind] > 0 && !record.HasFile()))
            continue;
        int pageWidth = 0, pageHeight = 0, dpi = 0;
        if (!OutputPageSize(project, i, pageWidth, pageHeight, dpi))
            continue;
        int width = 0, height = 0, factor = 1;
        bool cut = false;
        PagePicture(record, web, pageWidth, pageHeight, dpi, width, height, factor, cut);
        FitToBox(web, factor, width, height, sizes.width[kind], sizes.height[kind]);
        fromDocument[kind] = record.HasFile();
    }
    return sizes;
}

// A flattened page on its way to its file: fitted and written on the output's thread.
template <class TTile>
class CWebOutput : public CPageOutput {
public:
    CWebOutput(std::shared_ptr<const TTile> image, std::wstring target, const TProjectWebOptions& web, int fitWidth,
               int fitHeight, int width, int height, typename TTile::Pixel background, double dpi)
        : image_(std::move(image)), target_(std::move(target)), web_(web), fitWidth_(fitWidth),
          fitHeight_(fitHeight), width_(width), height_(height), background_(background), dpi_(dpi)
    {
    }
    uint64_t Bytes() const override
    {
        return image_->MemorySize() + uint64_t(width_) * uint64_t(height_) * sizeof(typename TTile::Pixel);
    }
    bool Run() override
    {
        TTile fitted;
        if (!fitted.Resize(fitWidth_, fitHeight_) || !FitPicture(fitted, *image_))
            return false;
        image_.reset();
        if (fitWidth_ == width_ && fitHeight_ == height_)
            return Write(target_, fitted, web_.jpeg, dpi_);
        // A page of another shape than the export's pages, centred on paper of their size.
        TTile framed;
        if (!framed.Resize(width_, height_))
            return false;
        framed.Fill(background_);
        return PlaceAtOffset(framed, fitted, width_ / 2 - fitWidth_ / 2, height_ / 2 - fitHeight_ / 2) &&
               Write(target_, framed, web_.jpeg, dpi_);
    }

private:
    std::shared_ptr<const TTile> image_;
    std::wstring target_;
    TProjectWebOptions web_;
    int fitWidth_, fitHeight_;
    int width_, height_;
    typename TTile::Pixel background_;
    double dpi_;
};

// The output of a flattened page of pageWidth x pageHeight at dpi: cut to its guide's frame when
// it has one and cutting is on, then handed on to be fitted into the export's size and written.
// `background` fills what the page does not cover.
template <class TTile>
std::unique_ptr<CPageOutput> WebOutput(std::shared_ptr<const TTile> image, const CMangaPage& record, int pageWidth,
                                       int pageHeight, int dpi, typename TTile::Pixel background,
                                       const TProjectWebOptions& web, const TWebSizes& sizes,
                                       const std::wstring& target)
{
    int width = 0, height = 0, factor = 1;
    bool cut = false;
    PagePicture(record, web, pageWidth, pageHeight, dpi, width, height, factor, cut);
    if (cut) {
        auto framed = std::make_shared<TTile>();
        if (!framed->Resize(width, height))
            return nullptr;
        if constexpr (!TTile::kIs8)
            framed->Fill(background);
        if (!PlaceAtOffset(*framed, *image, width / 2 - pageWidth / 2, height / 2 - pageHeight / 2))
            return nullptr;
        image = std::move(framed);
    }
    int fitWidth = 0, fitHeight = 0;
    FitToBox(web, factor, image->Width(), image->Height(), fitWidth, fitHeight);
    const int kind = record.spread ? 1 : 0;
    int outWidth = sizes.width[kind], outHeight = sizes.height[kind];
    if (outWidth <= 0 || outHeight <= 0) {
        outWidth = fitWidth;
        outHeight = fitHeight;
    }
    if (fitWidth != outWidth || fitHeight != outHeight) {
        NRECT fit;
        FitAspect(outWidth, outHeight, image->Width(), image->Height(), fit);
        fitWidth = std::clamp(fit.width, 1, outWidth);
        fitHeight = std::clamp(fit.height, 1, outHeight);
    }
    // The fitted side that the fit did not truncate gives the scale; a page framed on paper of the
    // export's size keeps it.
    const double scale = std::max(double(fitWidth) / image->Width(), double(fitHeight) / image->Height());
    return std::make_unique<CWebOutput<TTile>>(std::move(image), target, web, fitWidth, fitHeight, outWidth,
                                               outHeight, background, dpi * scale);
}

// Flattens one page and hands it on; `page` is released as soon as it is flattened.
template <class TTile>
std::unique_ptr<CPageOutput> WebPage(std::unique_ptr<CMangaEngine>& page, const CMangaPage& record,
                                     const TRasterInfo& info, const TProjectWebOptions& web, const TWebSizes& sizes,
                                     const std::wstring& target, TProgressFunc progress)
{
    const int dpi = page->GetDpi();
    const int pageWidth = page->GetWidth();
    const int pageHeight = page->GetHeight();
    auto image = std::make_shared<TTile>();
    if (!FlattenPage(*page, info, *image, progress))
        return nullptr;
    page.reset();
    // Ink 0 is white paper; colour pages lie on their background.
    const typename TTile::Pixel background = TTile::kIs8 ? 0 : typename TTile::Pixel(info.background);
    return WebOutput<TTile>(std::move(image), record, pageWidth, pageHeight, dpi, background, web, sizes, target);
}

// Blank paper: made once for the export and shared by every page without a document.
template <class TTile>
std::unique_ptr<CPageOutput> BlankWebPage(std::shared_ptr<const TTile>& paper, const CMangaProjectView& project,
                                          const CMangaPage& record,
                                          const std::function<TRasterInfo(const CMangaEngine&)>& info,
                                          const TProjectWebOptions& web, const TWebSizes& sizes,
                                          const std::wstring& target)
{
    if (!paper) {
        auto made = std::make_shared<TTile>();
        if (!BlankPaper(project, info, *made))
            return nullptr;
        paper = std::move(made);
    }
    typename TTile::Pixel value{};
    IsUniformPicture(*paper, value);
    // White ink, or the paper's own colour.
    const typename TTile::Pixel background = TTile::kIs8 ? 0 : value;
    return WebOutput<TTile>(paper, record, paper->Width(), paper->Height(), project.GetDpi(), background, web, sizes,
                            target);
}

} // namespace

TProjectExportResult ExportProjectWeb(const CMangaProjectView& project, const TProjectExportOptions& options,
                                      const TProjectWebOptions& web)
{
    int64_t first = 0, last = -1;
    NumberRangeToIndices(project, options, first, last);
    const std::wstring extension = web.jpeg ? L".jpg" : L".png";
    const TWebSizes sizes = ExportSizes(project, options, web, first, last);
    const auto rasterInfo = [&web](const CMangaEngine& page) {
        TRasterInfo info = PageRasterInfo(page, web.monoColor, web.ignoreHalftone);
        // Web pictures have no transparency: a transparent page shows as white paper, not as the
        // black its empty pixels would write.
        if (info.background == 0)
            info.background = 0xFFFFFFFFu;
        return info;
    };
    TExportPageStep step;
    step.screens = !web.ignoreHalftone;
    step.make = [&](int index, int number, std::unique_ptr<CMangaEngine>& page,
                    const TProjectExportOptions& o) -> std::unique_ptr<CPageOutput> {
        const std::wstring target = ExportFilePath(o.folder, number, o.fourDigits, extension);
        if (project.GetNombre() && web.nombre)
            PlaceExportNombre(project, index, *page, o);
        const TRasterInfo info = rasterInfo(*page);
        const CMangaPage& record = *project.GetPage(index);
        if (web.grey8)
            return WebPage<CImageTile8>(page, record, info, web, sizes, target, o.progress);
        return WebPage<CImageTile32>(page, record, info, web, sizes, target, o.progress);
    };
    std::shared_ptr<const CImageTile8> paper8;
    std::shared_ptr<const CImageTile32> paper32;
    step.blank = [&](int index, int number) -> std::unique_ptr<CPageOutput> {
        const std::wstring target = ExportFilePath(options.folder, number, options.fourDigits, extension);
        const CMangaPage& record = *project.GetPage(index);
        if (web.grey8)
            return BlankWebPage<CImageTile8>(paper8, project, record, rasterInfo, web, sizes, target);
        return BlankWebPage<CImageTile32>(paper32, project, record, rasterInfo, web, sizes, target);
    };
    return ForEachOutputPage(project, options, first, last, step, EOutputOrder::kAnyOrder);
}

} // namespace reru
