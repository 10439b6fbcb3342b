// The project's pages as small PNG or JPEG pictures for the web.

#include <algorithm>
#include <cstdint>
#include <memory>

#include "document/ImageSizeClamp.h"
#include "document/MangaEngine.h"
#include "fileformats/export/LayerPlacement.h"
#include "fileformats/export/PngWriter.h"
#include "fileformats/pictures/Jpeg.h"
#include "image/Geometry.h"
#include "image/Image32.h"
#include "image/RectGeometry.h"
#include "image/Resample.h"
#include "image/Units.h"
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

bool Stretch(CImageTile8& out, const CImageTile8& in, TProgressFunc progress)
{
    return StretchTile8(out, in, 1, progress);
}
bool Stretch(CImageTile32& out, const CImageTile32& in, TProgressFunc progress)
{
    return StretchTile32(out, in, 1, progress);
}

bool Write(const std::wstring& path, const CImageTile8& image, bool jpeg, TProgressFunc progress)
{
    if (!jpeg)
        return WritePngLayer(path, image, progress);
    CImage32 picture;
    return ToImage(image, picture) && SaveJpeg(&picture, path, kJpegQuality);
}
bool Write(const std::wstring& path, const CImageTile32& image, bool jpeg, TProgressFunc progress)
{
    if (!jpeg)
        return WritePngLayer(path, image, false, progress);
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

// Flattens, cuts, fits and writes one page; `page` is released as soon as it is flattened.
template <class TTile>
bool WebPage(std::unique_ptr<CMangaEngine>& page, const CMangaPage& record, const TRasterInfo& info,
             const TProjectWebOptions& web, const std::wstring& target, TProgressFunc progress)
{
    const int dpi = page->GetDpi();
    const int pageWidth = page->GetWidth();
    const int pageHeight = page->GetHeight();
    auto image = std::make_unique<TTile>();
    if (!FlattenPage(*page, info, *image, progress))
        return false;
    page.reset();

    int factor = 1;
    int cutWidth = 0, cutHeight = 0;
    if (web.cut && record.hasGuide && CutSize(record, dpi, cutWidth, cutHeight, factor)) {
        auto cut = std::make_unique<TTile>();
        if (!cut->Resize(cutWidth, cutHeight))
            return false;
        if constexpr (!TTile::kIs8)
            cut->Fill(info.background);
        if (!PlaceAtOffset(*cut, *image, cutWidth / 2 - pageWidth / 2, cutHeight / 2 - pageHeight / 2))
            return false;
        image = std::move(cut);
    }

    const int boxWidth = std::clamp(web.boxWidth, TProjectWebOptions::kMinBox, TProjectWebOptions::kMaxBox);
    const int boxHeight = std::clamp(web.boxHeight, TProjectWebOptions::kMinBox, TProjectWebOptions::kMaxBox);
    NRECT fit;
    FitAspect(boxWidth * factor, boxHeight, image->Width(), image->Height(), fit);
    TTile fitted;
    if (!fitted.Resize(std::max(fit.width, 1), std::max(fit.height, 1)) || !Stretch(fitted, *image, progress))
        return false;
    image.reset();
    return Write(target, fitted, web.jpeg, progress);
}

} // namespace

TProjectExportResult ExportProjectWeb(const CMangaProjectView& project, const TProjectExportOptions& options,
                                      const TProjectWebOptions& web)
{
    int64_t first = 0, last = -1;
    NumberRangeToIndices(project, options, first, last);
    const std::wstring extension = web.jpeg ? L".jpg" : L".png";
    return ForEachOutputPage(project, options, first, last,
                             [&](int index, int number, std::unique_ptr<CMangaEngine>& page) {
        const std::wstring target = ExportFilePath(options.folder, number, options.fourDigits, extension);
        if (project.GetNombre() && web.nombre)
            PlaceExportNombre(project, index, *page, options);
        TRasterInfo info = PageRasterInfo(*page, web.monoColor, web.ignoreHalftone);
        // Web pictures have no transparency: a transparent page shows as white paper, not as the
        // black its empty pixels would write.
        if (info.background == 0)
            info.background = 0xFFFFFFFFu;
        const CMangaPage& record = *project.GetPage(index);
        if (web.grey8)
            return WebPage<CImageTile8>(page, record, info, web, target, options.progress);
        return WebPage<CImageTile32>(page, record, info, web, target, options.progress);
    });
}

} // namespace reru
