#pragma once
// Exporting a comic project's pages in one go: as merged PSD files, as PNG or JPEG pictures
// fitted into a small box for the web, or to a print routine the caller gives. Every export reads
// one output page at a time on the calling thread (load into a fresh document without reduced
// levels, place the page numbers, flatten, discard), while the writing or printing of the pages
// read before runs beside it on threads of its own; what waits to be written is bounded by memory,
// so memory does not grow with the page count, and the page documents on disk are never changed.
// A page without a document is blank paper and is never rendered. The menu commands ask for the
// folder and the options and fill the records below; the routines ask nothing and show nothing.
// The progress function (UI thread) is called from the calling thread only, with one percentage
// for the whole export that follows the pages written or printed; when it answers false
// the export stops at the next page: the pages being written or printed are finished, no other
// page is begun.
//
// Which pages give output: a page whose partner holds it in a spread document gives none (the
// spread is output under the partner's number); a page without a file gives none unless empty
// pages are included, then a blank page of the project's paper size without a number.

#include <functional>
#include <string>
#include <vector>

#include "foundation/Progress.h"
#include "foundation/WriteError.h"

namespace reru {

class CFontList;
class CMangaEngine;
class CImage8;
struct TBpp8;
template <class TImage, int TileSize, class TBpp, class TBpp2>
class CImageTile;
using CImageTile8 = CImageTile<CImage8, 128, TBpp8, TBpp8>;
class CMangaProjectView;
struct CTVROpenInfo;

// What every export shares.
struct TProjectExportOptions {
    // Files go into this folder; a missing final "/" is added.
    std::wstring folder;
    // Page numbers (begin + index) to export, both included; none when last < first. Printing
    // ignores them and prints the whole project.
    int firstNumber = 1;
    int lastNumber = 0;
    bool includeEmpty = false;
    // File names of at least four digits instead of three.
    bool fourDigits = false;
    // The application's font list: the page numbers' faces and the text of the page documents.
    // Null reads as an empty list.
    const CFontList* fonts = nullptr;
    // The long operation's progress function.
    TProgressFunc progress = nullptr;
    // Called after each page file was read (the load timing report); may be empty.
    std::function<void(const CTVROpenInfo&)> loadReport;
};

// The PSD option choices: each page is written merged into one layer.
struct TProjectPsdOptions {
    bool grey8 = true;           // 8-bit greyscale, else 32-bit colour
    bool compress = true;        // run-length packed channels
    bool monoColor = true;       // layer colours forced to black or white
    bool ignoreHalftone = false; // 8-bit layers from their values, not their screens
    bool ignoreText = false;     // text objects left out
};

// The largest side a PSD file may have; larger pages are refused before the first page.
constexpr int kPsdLargestSide = 30000;

// The web export choices.
struct TProjectWebOptions {
    static constexpr int kMinBox = 1;
    static constexpr int kMaxBox = 5000;
    // The box each picture is fitted into; clamped to kMinBox ... kMaxBox. A spread page cut to
    // its spread guide fits into a box twice as wide.
    int boxWidth = 1000;
    int boxHeight = 1000;
    bool grey8 = true;           // 8-bit greyscale, else 32-bit colour
    bool jpeg = false;           // JPEG of quality 95, else PNG
    bool nombre = true;          // place the page numbers (when the project has them on)
    bool monoColor = false;
    bool ignoreHalftone = false;
    bool cut = false;            // cut each page with a guide to the guide's outer frame
};
// Every single page of one web export has one size, and every spread page another: the fitted
// size of the first page of its kind in the range (its cut when it has a guide and the cut is
// on); a page whose picture is of another shape is fitted into that size and centred on white.

// The print choices. Pages are printed as 8-bit greyscale one-layer documents.
struct TProjectPrintOptions {
    bool monoColor = false;
    bool ignoreHalftone = false;
};

// One page as it is printed: its flattened picture in 8-bit ink (0 white paper, 255 black) at
// the page's resolution.
struct TPrintedPage {
    const CImageTile8* ink = nullptr;
    int dpi = 0;
    int number = 0;
    std::wstring name;           // the page document's path; empty for blank paper
    // No ink anywhere on the page (blank paper): nothing to draw.
    bool blank = false;
};
// Prints one page; false when it failed. Pages come one at a time and in page order, on a thread
// of the export's own, while the next page is read.
using TProjectPrintSink = std::function<bool(const TPrintedPage& page)>;

// What an export did, by page number, so the command can tell the user.
struct TProjectExportResult {
    int pages = 0;               // output pages of the range
    int written = 0;             // files written or pages printed
    // Pages whose file is missing, unreadable, damaged, not a ".tvp" document or leaves the
    // project folder: skipped.
    std::vector<int> unreadable;
    // Pages that could not be flattened, written or printed; no partial file is left.
    std::vector<int> failed;
    // Why the system refused the file of the first failed page it refused (a full disk, no
    // permission, ...); unknown when every failure had another cause.
    TWriteError writeError;
    // The export was refused before its first page and wrote nothing: page `tooLarge` is larger
    // than its writer takes (`largestSide` pixels a side).
    bool refused = false;
    int tooLarge = 0;
    int largestSide = 0;
    // The progress function answered false: the pages being written or printed then were
    // finished, no other page was output (`written` says how many were).
    bool cancelled = false;
    bool Succeeded() const { return !refused && !cancelled && unreadable.empty() && failed.empty(); }
};

// The page number with leading zeros to three digits (four with fourDigits), then the extension
// (with its dot): 7 gives "007.psd", 1234 gives "1234.psd", 7 with four digits "0007.png".
std::wstring ExportFileName(int number, bool fourDigits, const std::wstring& extension);

// The folder with one final "/" followed by the file name.
std::wstring ExportFilePath(const std::wstring& folder, int number, bool fourDigits, const std::wstring& extension);

// True when the name of any page of the project, with any of the extensions, already exists in
// the folder; the overwrite question is asked then, whatever range is chosen.
bool ExportFilesExist(const CMangaProjectView& project, const std::wstring& folder, bool fourDigits,
                      const std::vector<std::wstring>& extensions);

// The index of the first page with a file; 0 when no page has one.
int FirstPageWithFile(const CMangaProjectView& project);

// The page at index into the empty document: its ".tvp" file, or, for a page without a file, a
// canvas of the project's paper size and resolution with one 1-bit layer. False for an index that
// names no page, a file that is missing, unreadable, damaged (layer data missing), not a ".tvp"
// document, or a name that would leave the project folder.
bool LoadPage(const CMangaProjectView& project, int index, CMangaEngine& document,
              const TProjectExportOptions& options);

// Whether the page at index gives an output page (see above).
bool IsOutputPage(const CMangaProjectView& project, int index, bool includeEmpty);

// Each output page of the range as a merged PSD file "NNN.psd" with a thumbnail of at most
// 112 x 112; the page numbers are placed when the project has them on. Refused when a page is
// larger than kPsdLargestSide on a side.
TProjectExportResult ExportProjectPsd(const CMangaProjectView& project, const TProjectExportOptions& options,
                                      const TProjectPsdOptions& psd);

// Each output page of the range, optionally cut to its guide's frame, fitted into the box with
// smoothing and written as "NNN.png" or "NNN.jpg".
TProjectExportResult ExportProjectWeb(const CMangaProjectView& project, const TProjectExportOptions& options,
                                      const TProjectWebOptions& web);

// Every output page of the project, with its numbers when the project has them on, flattened to
// 8-bit greyscale and handed to the sink.
TProjectExportResult PrintProject(const CMangaProjectView& project, const TProjectExportOptions& options,
                                  const TProjectPrintOptions& print, const TProjectPrintSink& sink);

} // namespace reru
