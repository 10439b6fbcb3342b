#pragma once
// The steps the three project exports share, for their own source files only: the page loop with
// the output rules, the export's progress and the outputs running beside it, the page numbers of a
// loaded page, the compositing options, the flattening and the sizes of the pages.

#include <cstdint>
#include <functional>
#include <memory>

#include "document/MangaEngineRaster.h"
#include "image/ImageTile.h"
#include "project/engine/ProjectExport.h"

namespace reru {

// What is left of an output page once its document has been flattened: the writing of its file or
// its printing. It runs on a thread of the page loop's own while the next page is read, and is
// destroyed on the thread that made it (the page loop's caller).
class CPageOutput {
public:
    virtual ~CPageOutput() = default;
    // Memory it holds until it is destroyed (the pictures it writes).
    virtual uint64_t Bytes() const = 0;
    // False when the page could not be written or printed; no partial file is left.
    virtual bool Run() = 0;
    // Its work against the page loop's read and flattening of its page, which counts 1: the share
    // of the page's part of the bar that Run takes. Writing a large picture can take several
    // times as long as making it.
    virtual double Cost() const { return 1.0; }
    // How far Run is, from 0 to 1; any thread may ask. An output that does not tell counts as not
    // begun until it has ended.
    virtual double Done() const { return 0.0; }
};

// What an export does with each output page.
struct TExportPageStep {
    // Whether the pages are read with the halftone screens of their 8-bit layers.
    bool screens = true;
    // The page's index and number and its freshly loaded document (without reduced levels;
    // BuildPageLevels adds them), which the step releases as soon as it is done with it; the
    // options to work with (their progress function tells the loop about a cancel). Null when the
    // page could not be flattened.
    std::function<std::unique_ptr<CPageOutput>(int index, int number, std::unique_ptr<CMangaEngine>& page,
                                               const TProjectExportOptions& options)>
        make;
    // A page without a document, which is blank paper of the project's size: made without reading
    // or rendering a page (null: read and made as the others).
    std::function<std::unique_ptr<CPageOutput>(int index, int number)> blank;
};

enum class EOutputOrder {
    kAnyOrder,  // files of their own: several run at once
    kPageOrder, // one after another, in page order (a print job)
};

// For every page index from first to last (clamped to the project's pages) that gives output:
// a new document, the page read into it, the step, its output handed on. The options' progress
// function is told one percentage for the whole export, which follows the pages done (written,
// printed, failed or skipped) and how far the pages under way are, in the loop and in their
// outputs (their Cost and Done). Unreadable pages and failed
// steps and outputs are listed in the result (in page order); the loop goes on after them. When
// the progress function cancels, no further page is begun: outputs handed on but not started are
// dropped, and those running are finished.
TProjectExportResult ForEachOutputPage(const CMangaProjectView& project, const TProjectExportOptions& options,
                                       int64_t firstIndex, int64_t lastIndex, const TExportPageStep& step,
                                       EOutputOrder order);

// The pages of the options' number range as indices (lastIndex < firstIndex: none).
void NumberRangeToIndices(const CMangaProjectView& project, const TProjectExportOptions& options,
                          int64_t& firstIndex, int64_t& lastIndex);

// LoadPage without the reduced levels and layer thumbnails that a page read only to be flattened
// at full size never uses, and, with `screens` false, without the halftone screens of 8-bit layers
// (for a flattening that ignores them).
bool LoadOutputPage(const CMangaProjectView& project, int index, CMangaEngine& document,
                    const TProjectExportOptions& options, bool screens);
// The reduced levels of every layer and of its screen, as a page read with LoadPage has them.
void BuildPageLevels(CMangaEngine& page);

// The canvas size and resolution the page at index is output with: its document's (from the
// model's record, or read from the file when the record has none), or the project's paper for a
// page without a document. False when the document cannot be read.
bool OutputPageSize(const CMangaProjectView& project, int index, int& width, int& height, int& dpi);

// The first output page of the range larger than `largest` pixels on a side, as its page number;
// false when there is none.
bool FindTooLargePage(const CMangaProjectView& project, const TProjectExportOptions& options, int64_t firstIndex,
                      int64_t lastIndex, int largest, int& number);

// A new empty document that shares the application's settings.
std::unique_ptr<CMangaEngine> NewExportDocument();

// The page's numbers placed into its document; nothing for a page without a file (a blank page
// has no number).
void PlaceExportNombre(const CMangaProjectView& project, int index, CMangaEngine& page,
                       const TProjectExportOptions& options);

// The compositing options over the document's background, none when it shows a transparent one.
TRasterInfo PageRasterInfo(const CMangaEngine& page, bool monoColor, bool ignoreHalftone);

// The whole document flattened into a canvas-sized picture; false when the picture cannot be had
// or the progress function cancels. A blank page (`blank`: a page without a document, which draws
// nothing but its paper) is not rendered strip by strip: every tile takes the value its first
// strip gives.
bool FlattenPage(CMangaEngine& page, const TRasterInfo& info, CImageTile8& out, TProgressFunc progress,
                 bool blank = false);
bool FlattenPage(CMangaEngine& page, const TRasterInfo& info, CImageTile32& out, TProgressFunc progress,
                 bool blank = false);

// The flattened picture of a page without a document: blank paper of the project's size, every
// pixel the value a blank document of the project's flattens to with the options `info` makes
// from it (a small one is flattened: paper is paper whatever its size). False when the picture
// cannot be had.
bool BlankPaper(const CMangaProjectView& project, const std::function<TRasterInfo(const CMangaEngine&)>& info,
                CImageTile8& out);
bool BlankPaper(const CMangaProjectView& project, const std::function<TRasterInfo(const CMangaEngine&)>& info,
                CImageTile32& out);

// True, with the value, when every tile of the picture is a fill of one value (no pixels).
bool IsUniformPicture(const CImageTile8& picture, uint8_t& value);
bool IsUniformPicture(const CImageTile32& picture, uint32_t& value);

} // namespace reru
