/*
 * Places pages on the printer's sheet, turns grey documents into 8-bit ink and sends ink to the
 * printer in horizontal pieces. Each job settles its placement before BeginDoc, because
 * PlaceOnSheet may change the sheet, then draws and closes with EndDoc. PrintInkPage copies the
 * dots when the page and printer resolutions agree and stretches them otherwise. Pieces that turn
 * out white are dropped in both cases.
 */
#include "project/engine/PagePrint.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaEngineRaster.h"
#include "image/DrawMode.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/ProjectExportSteps.h"
#include "project/engine/StretchTile.h"

namespace reru {

namespace {

// Equal to the tile side of CImageTile8, so band i is exactly tile row i; BandIsBlank relies on
// that.
constexpr int kBandRows = 128;

// Band i of the ink holds no ink at all.
bool BandIsBlank(const CImageTile8& ink, int band)
{
    for (int c = 0; c < ink.TileCountX(); ++c) {
        uint8_t fill = 0;
        // A tile without pixels of its own is blank when its fill is 0. A tile with pixels counts
        // as ink even if they are all 0; IsWhiteRows catches that case later.
        if (ink.GetTileOrFill(c, band, fill) != nullptr || fill != 0)
            return false;
    }
    return true;
}

void SendRows(plat::Printer& printer, int x, int y, const CImage32& picture, int rows)
{
    // The row distance is handed over in pixels of four bytes, not in bytes.
    printer.Draw(x, y, picture.GetLine(0, 0), picture.Width(), rows, picture.Stride() / 4);
}

} // namespace

bool PlacePrintedPage(int width, int height, int dpi, const plat::PrinterCaps& settings, int position,
                      TPrintPlacement& p)
{
    if (settings.dpiX <= 0 || dpi <= 0)
        return false;
    // The horizontal resolution scales both directions: a 300 dpi page on a 600 dpi printer has
    // scale 2, so 1000 pixels become 2000 dots. Fractions of a dot are cut off.
    p.scale = double(settings.dpiX) / dpi;
    p.printedWidth = int(width * p.scale);
    p.printedHeight = int(height * p.scale);
    p.printableWidth = settings.paperWidth - 2 * settings.offsetX;
    p.printableHeight = settings.paperHeight - 2 * settings.offsetY;
    p.x = settings.offsetX;
    p.y = settings.offsetY;
    if (position == 1) {
        p.x = p.printableWidth / 2 - p.printedWidth / 2;
        p.y = p.printableHeight / 2 - p.printedHeight / 2;
    }
    return true;
}

bool PlaceOnSheet(plat::Printer& printer, int width, int height, int dpi, const plat::PrinterCaps& settings,
                  int position, TPrintPlacement& placement)
{
    if (!PlacePrintedPage(width, height, dpi, settings, position, placement))
        return false;
    // A tiny page can scale down to 0 dots, but the sheet asked for is at least 1 x 1.
    const int sheetWidth = std::max(1, placement.printedWidth);
    const int sheetHeight = std::max(1, placement.printedHeight);
    // False means the printer keeps its own paper, and the placement made above stands.
    if (!printer.FitSheet(sheetWidth, sheetHeight))
        return true;
    // Placed again on a sheet of the page's own size without margins, where both positions give
    // the corner 0, 0.
    plat::PrinterCaps sheet = settings;
    sheet.paperWidth = sheetWidth;
    sheet.paperHeight = sheetHeight;
    sheet.offsetX = 0;
    sheet.offsetY = 0;
    return PlacePrintedPage(width, height, dpi, sheet, position, placement);
}

void ProjectPrintSheet(const CMangaProjectView& project, bool includeEmpty, int& width, int& height, int& dpi)
{
    width = project.GetWidthPixel();
    height = project.GetHeightPixel();
    dpi = project.GetDpi();
    // When this fails it leaves its arguments alone, so the project's paper values set above
    // remain.
    OutputPageSize(project, FirstPageWithFile(project), width, height, dpi);
    int highest = dpi;
    for (int i = 0; i < project.GetPageCount(); ++i) {
        int pageWidth = 0, pageHeight = 0, pageDpi = 0;
        if (IsOutputPage(project, i, includeEmpty) && OutputPageSize(project, i, pageWidth, pageHeight, pageDpi))
            highest = std::max(highest, pageDpi);
    }
    // Scaling the pixels along with the resolution keeps the physical size: 1000 x 1400 at 300 dpi
    // becomes 2000 x 2800 when another printed page has 600 dpi.
    if (highest > dpi && dpi > 0) {
        const double scale = double(highest) / dpi;
        width = int(width * scale);
        height = int(height * scale);
        dpi = highest;
    }
}

// The limit on rows matters for the last band of a page, where the rows below still hold the band
// drawn before.
bool IsWhiteRows(const CImage32& picture, int rows)
{
    for (int y = 0; y < rows; ++y) {
        const uint32_t* line = picture.GetLine(0, y);
        if (line == nullptr)
            continue;
        for (int x = 0; x < picture.Width(); ++x)
            if (line[x] != 0xFFFFFFFFu)
                return false;
    }
    return true;
}

// The caller sizes the strip beforehand and keeps the index within the document's height.
int RenderPaperStrip(CMangaEngine& document, CImage32& strip, int index)
{
    constexpr int kStrip = CMangaEngineRaster::kStripHeight;
    TRasterInfo info;
    info.background = 0xFFFFFFFFu;
    // The strip is reused from call to call, so the previous rows are wiped before rendering.
    strip.Fill(0);
    document.GetRaster()->Render(strip, info, index, 0);
    return std::min(kStrip, document.GetHeight() - index * kStrip);
}

bool GreyPageInk(CMangaEngine& document, CImageTile8& ink, TProgressFunc progress)
{
    const int width = document.GetWidth();
    const int height = document.GetHeight();
    constexpr int kStrip = CMangaEngineRaster::kStripHeight;
    CImage32 strip;
    if (width <= 0 || height <= 0 || !ink.Resize(width, height) || !strip.Resize(width, kStrip))
        return false;
    uint8_t* row = ink.GetLine();
    if (row == nullptr)
        return false;
    // Strips as the document print renders them: each from white paper.
    const int last = (height - 1) / kStrip;
    for (int i = 0; i <= last; ++i) {
        const int rows = RenderPaperStrip(document, strip, i);
        for (int r = 0; r < rows; ++r) {
            const uint32_t* in = strip.GetLine(0, r);
            if (in == nullptr)
                return false;
            for (int x = 0; x < width; ++x) {
                // The lowest byte is taken as the grey and the pixel rebuilt from it; any
                // difference means colour or transparency. 0xFF808080 passes and gives ink 127,
                // while 0xFF808081 is rebuilt as 0xFF818181 and ends the test.
                const uint32_t grey = in[x] & 0xFFu;
                if (in[x] != (0xFF000000u | grey * 0x010101u))
                    return false;
                row[x] = uint8_t(255u - grey);
            }
            // White rows over tiles without ink make none.
            ink.WriteLineFrom(row, 0, i * kStrip + r, width);
        }
        if (progress != nullptr)
            ProgressCount(progress, i, last);
    }
    return true;
}

bool PrintInkPage(plat::Printer& printer, const CImageTile8& ink, int dpi, const std::wstring& title,
                  const plat::PrinterCaps& settings, int position)
{
    TPrintPlacement p;
    if (!PlaceOnSheet(printer, ink.Width(), ink.Height(), dpi, settings, position, p))
        return false;
    if (!printer.BeginDoc(title))
        return false;
    // Equal resolutions divide to exactly 1.0, so the comparison needs no tolerance.
    if (p.scale != 1.0) {
        CImage32 strip;
        if (p.printableWidth > 0 && ink.Width() > 0 && strip.Resize(p.printableWidth, kPrintStripRows)) {
            TDrawMode blend;
            blend.mode = 6;
            // A printable height of 1000 gives 3, so strips 0 to 3 cover 1024 rows.
            const int last = p.printableHeight / kPrintStripRows;
            for (int i = 0; i <= last; ++i) {
                strip.Fill(0xFFFFFFFFu);
                // The whole page is stretched each time, with its top moved into the strip's own
                // rows: p.y = 100 becomes -412 in strip 2. This way the pixel choice does not
                // shift from strip to strip.
                StretchInk(blend, strip, p.x, p.y - kPrintStripRows * i, p.printedWidth, p.printedHeight, ink);
                if (!IsWhiteRows(strip, kPrintStripRows))
                    SendRows(printer, 0, kPrintStripRows * i, strip, kPrintStripRows);
            }
        }
    } else {
        CImage32 band;
        if (ink.Width() > 0 && band.Resize(ink.Width(), kBandRows)) {
            std::vector<uint8_t> row(size_t(ink.LineBytes()));
            // An ink height of 300 gives bands 0 to 2, the last with 44 rows.
            const int last = (ink.Height() - 1) / kBandRows;
            for (int i = 0; i <= last; ++i) {
                if (BandIsBlank(ink, i))
                    continue;
                const int rows = std::min(kBandRows, ink.Height() - i * kBandRows);
                for (int r = 0; r < rows; ++r) {
                    // Read through the returned pointer; `row` is only the buffer offered for the
                    // line.
                    const uint8_t* in = ink.ReadLine(row.data(), 0, i * kBandRows + r, ink.Width());
                    uint32_t* out = band.GetLine(0, r);
                    if (in == nullptr || out == nullptr)
                        continue;
                    // Black ink over white paper.
                    for (int x = 0; x < ink.Width(); ++x)
                        out[x] = 0xFF000000u | (255u - in[x]) * 0x010101u;
                }
                if (!IsWhiteRows(band, rows))
                    SendRows(printer, p.x, p.y + i * kBandRows, band, rows);
            }
        }
    }
    return printer.EndDoc();
}

bool PrintProjectPage(plat::Printer& printer, const TPrintedPage& page, const plat::PrinterCaps& settings,
                      int position)
{
    if (!page.blank)
        return page.ink != nullptr && PrintInkPage(printer, *page.ink, page.dpi, page.name, settings, position);
    // Blank paper takes a sheet of its own size in a file, as every page does.
    TPrintPlacement p;
    // Without ink there is no size to fit a sheet to, so only the resolutions are checked, as
    // PlacePrintedPage would.
    const bool placed = page.ink != nullptr
                            ? PlaceOnSheet(printer, page.ink->Width(), page.ink->Height(), page.dpi, settings, position, p)
                            : settings.dpiX > 0 && page.dpi > 0;
    // The chain stops at the first failure, so EndDoc runs only for a job that was begun.
    return placed && printer.BeginDoc(page.name) && printer.EndDoc();
}

} // namespace reru
