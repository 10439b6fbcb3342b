#pragma once
// Printing a page at the printer's resolution: where it lands on the printer's page, whether a
// document is a grey page, and a page of 8-bit ink (a flattened grey page) sent to a printer as
// one job: the project's pages and File > Print of a grey document go out through it. At the
// page's own resolution it goes in bands of 128 rows; at any other it is scaled by the nearest
// pixel into strips of 256 device rows across the printable width. Bands and strips that would
// print nothing but white are not sent, and bands without ink are not even looked at, so blank
// paper costs nothing.

#include <string>

#include "foundation/Progress.h"
#include "image/Image32.h"
#include "image/ImageTile.h"
#include "platform/Printer.h"
#include "project/engine/ProjectExport.h"

namespace reru {

class CMangaEngine;
class CMangaProjectView;

// The height of the strips of a scaled print, in device dots.
constexpr int kPrintStripRows = 256;

// Where a page of width x height pixels at `dpi` lands on the printer's page.
struct TPrintPlacement {
    double scale = 1.0;          // device dots per page pixel
    int printedWidth = 0;        // the page in device dots
    int printedHeight = 0;
    int printableWidth = 0;      // the paper less its margins
    int printableHeight = 0;
    int x = 0;                   // the page's top-left corner in device dots
    int y = 0;
};

// Position 0 puts the page at the printable area's corner, 1 centres it in the printable area.
// False when the printer or the page has no resolution.
bool PlacePrintedPage(int width, int height, int dpi, const plat::PrinterCaps& settings, int position,
                      TPrintPlacement& placement);

// PlacePrintedPage on the sheet the page gets: a printer whose sheets are cut to what it prints
// (a PDF file) is first given a sheet of the printed page's size (plat::Printer::FitSheet), which
// the page then fills whole, whatever the sheet of the page before; on a printer's own paper the
// page is placed as PlacePrintedPage places it, and what lies beyond the paper is not printed.
bool PlaceOnSheet(plat::Printer& printer, int width, int height, int dpi, const plat::PrinterCaps& settings,
                  int position, TPrintPlacement& placement);

// The first sheet of a PDF file the project prints into and the file's resolution: the first page
// with a document (the project's paper when it cannot tell its size), at the highest resolution
// of the pages printed (`includeEmpty`: also those without a document), so that no page loses a
// pixel in the file; a page of a lower resolution keeps its size, each of its pixels one dot or
// more.
void ProjectPrintSheet(const CMangaProjectView& project, bool includeEmpty, int& width, int& height, int& dpi);

// Rows 0 .. rows - 1 of the picture are all opaque white.
bool IsWhiteRows(const CImage32& picture, int rows);

// Strip `index` of the document as it prints: its CMangaEngineRaster::kStripHeight rows composed
// over white paper into `strip` (as wide as the document). Returns how many of them lie on the
// page (fewer in the last strip).
int RenderPaperStrip(CMangaEngine& document, CImage32& strip, int index);

// The document as it prints (flattened over white paper) in ink, 255 - grey, when every pixel of
// it is opaque grey (equal red, green and blue): a page of 1-bit, 8-bit and black or grey vector
// layers. False as soon as a pixel has colour, and when the picture cannot be had; `ink` is then
// of no use. Progress is reported strip by strip.
bool GreyPageInk(CMangaEngine& document, CImageTile8& ink, TProgressFunc progress);

// The page's ink (0 white paper, 255 black) at `dpi`, printed as one job titled `title`: the same
// dots as the main window's document print gives a one-layer page of it. False when the job could
// not be begun or ended.
bool PrintInkPage(plat::Printer& printer, const CImageTile8& ink, int dpi, const std::wstring& title,
                  const plat::PrinterCaps& settings, int position);
// A page of the project's print: PrintInkPage, or for blank paper an empty page of the job at
// once, whatever the page's size.
bool PrintProjectPage(plat::Printer& printer, const TPrintedPage& page, const plat::PrinterCaps& settings,
                      int position);

} // namespace reru
