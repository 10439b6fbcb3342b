// The project's pages as small PNG or JPEG pictures for the web.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "document/ImageSizeClamp.h"
#include "document/MangaEngine.h"
#include "fileformats/export/LayerPlacement.h"
#include "fileformats/export/PngWriter.h"
#include "fileformats/export/RowSource.h"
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

// A picture's rows as they go to its file, counted for the bar.
template <class TTile>
class CCountedRows : public CRowSource {
public:
    CCountedRows(const TTile& image, std::atomic<int>& count) : rows_(image), count_(count) {}
    int Width() const override { return rows_.Width(); }
    int Height() const override { return rows_.Height(); }
    int Bits() const override { return rows_.Bits(); }
    const void* Row(int y) override
    {
        count_.fetch_add(1, std::memory_order_relaxed);
        return rows_.Row(y);
    }

private:
    CTileRows<TTile> rows_;
    std::atomic<int>& count_;
};

template <class TTile>
bool ToImage(const TTile& source, CImage32& out, std::atomic<int>& rowsDone)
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
        rowsDone.fetch_add(1, std::memory_order_relaxed);
    }
    return true;
}

// A PNG carries the resolution the picture has at its fitted size (the page's, scaled with it).
// `rowsDone` counts the rows coded (for a JPEG, the rows made ready for its coder).
template <class TTile>
bool Write(const std::wstring& path, const TTile& image, bool jpeg, double dpi, std::atomic<int>& rowsDone)
{
    if (!jpeg) {
        CCountedRows<TTile> rows(image, rowsDone);
        return WritePngRows(path, rows, false, dpi, nullptr);
    }
    CImage32 picture;
    return ToImage(image, picture, rowsDone) && SaveJpeg(&picture, path, kJpegQuality);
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

// The work of fitting and writing a picture against reading and flattening the page it comes
// from, which counts 1 a page pixel: the fit reads every pixel of the source and makes every
// fitted one; the coder squeezes every pixel of the file. Timed on a 4960 x 7016 page of 1-bit
// ink (read and flattened in 30 to 90 ms) fitted into boxes of 1000 and 5000: per pixel the fit
// takes about half as long as the page's read, the PNG coder 25 to 50 times as long (grey or
// colour), the JPEG coder about ten times. At a box of 5000 the writing is nine tenths of a page.
constexpr double kFitPerSourcePixel = 0.3;
constexpr double kFitPerFittedPixel = 0.5;
constexpr double kPngPerPixel = 25.0;
constexpr double kJpegPerPixel = 10.0;
// A JPEG's rows are counted as they are made ready for its coder, which then codes them all
// without telling how far it is: that making counts this part of its writing.
constexpr double kJpegRowsPart = 0.1;

// A flattened page on its way to its file: fitted and written on the output's thread.
template <class TTile>
class CWebOutput : public CPageOutput {
public:
    CWebOutput(std::shared_ptr<const TTile> image, std::wstring target, const TProjectWebOptions& web, int fitWidth,
               int fitHeight, int width, int height, typename TTile::Pixel background, double dpi,
               double pagePixels)
        : image_(std::move(image)), target_(std::move(target)), web_(web), fitWidth_(fitWidth),
          fitHeight_(fitHeight), width_(width), height_(height), background_(background), dpi_(dpi)
    {
        const double source = double(image_->Width()) * image_->Height();
        const double fitted = double(fitWidth_) * fitHeight_;
        fitCost_ = kFitPerSourcePixel * source + kFitPerFittedPixel * fitted;
        writeCost_ = (web_.jpeg ? kJpegPerPixel : kPngPerPixel) * double(width_) * height_;
        pagePixels_ = std::max(pagePixels, 1.0);
    }
    uint64_t Bytes() const override
    {
        return image_->MemorySize() + uint64_t(width_) * uint64_t(height_) * sizeof(typename TTile::Pixel);
    }
    double Cost() const override { return (fitCost_ + writeCost_) / pagePixels_; }
    double Done() const override
    {
        const double fit = std::min(1.0, double(fitRows_.load(std::memory_order_relaxed)) / fitHeight_);
        const double rows = std::min(1.0, double(writtenRows_.load(std::memory_order_relaxed)) / height_);
        const double written = web_.jpeg ? kJpegRowsPart * rows : rows;
        return (fitCost_ * fit + writeCost_ * written) / (fitCost_ + writeCost_);
    }
    bool Run() override
    {
        TTile fitted;
        if (!fitted.Resize(fitWidth_, fitHeight_) || !FitPicture(fitted, *image_, &fitRows_))
            return false;
        image_.reset();
        if (fitWidth_ == width_ && fitHeight_ == height_)
            return Write(target_, fitted, web_.jpeg, dpi_, writtenRows_);
        // A page of another shape than the export's pages, centred on paper of their size.
        TTile framed;
        if (!framed.Resize(width_, height_))
            return false;
        framed.Fill(background_);
        return PlaceAtOffset(framed, fitted, width_ / 2 - fitWidth_ / 2, height_ / 2 - fitHeight_ / 2) &&
               Write(target_, framed, web_.jpeg, dpi_, writtenRows_);
    }

private:
    std::shared_ptr<const TTile> image_;
    std::wstring target_;
    TProjectWebOptions web_;
    int fitWidth_, fitHeight_;
    int width_, height_;
    typename TTile::Pixel background_;
    double dpi_;
    double fitCost_ = 0.0;
    double writeCost_ = 0.0;
    double pagePixels_ = 1.0;
    std::atomic<int> fitRows_{0};
    std::atomic<int> writtenRows_{0};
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
                                               outHeight, background, dpi * scale,
                                               double(pageWidth) * double(pageHeight));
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
