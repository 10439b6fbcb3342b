#pragma once
// The steps the three project exports share, for their own source files only: the page loop with
// the output rules and staged progress, the page numbers of a loaded page, the compositing
// options and the flattening.

#include <cstdint>
#include <functional>
#include <memory>

#include "document/MangaEngineRaster.h"
#include "image/ImageTile.h"
#include "project/engine/ProjectExport.h"

namespace reru {

// One output page: the page's index and number and its freshly loaded document, which the step
// may release early to save memory. False when the page could not be flattened or written.
using TExportPageStep = std::function<bool(int index, int number, std::unique_ptr<CMangaEngine>& page)>;

// For every page index from first to last (clamped to the project's pages) that gives output:
// a new document, LoadPage, the step; each page one stage of the options' progress. Unreadable
// pages and failed steps are listed in the result; the loop always goes on.
TProjectExportResult ForEachOutputPage(const CMangaProjectView& project, const TProjectExportOptions& options,
                                       int64_t firstIndex, int64_t lastIndex, const TExportPageStep& step);

// The pages of the options' number range as indices (lastIndex < firstIndex: none).
void NumberRangeToIndices(const CMangaProjectView& project, const TProjectExportOptions& options,
                          int64_t& firstIndex, int64_t& lastIndex);

// A new empty document that shares the application's settings.
std::unique_ptr<CMangaEngine> NewExportDocument();

// The page's numbers placed into its document; nothing for a page without a file (a blank page
// has no number).
void PlaceExportNombre(const CMangaProjectView& project, int index, CMangaEngine& page,
                       const TProjectExportOptions& options);

// The compositing options over the document's background, none when it shows a transparent one.
TRasterInfo PageRasterInfo(const CMangaEngine& page, bool monoColor, bool ignoreHalftone);

// The whole document flattened into a canvas-sized picture; false when the picture cannot be had.
bool FlattenPage(CMangaEngine& page, const TRasterInfo& info, CImageTile8& out, TProgressFunc progress);
bool FlattenPage(CMangaEngine& page, const TRasterInfo& info, CImageTile32& out, TProgressFunc progress);

} // namespace reru
