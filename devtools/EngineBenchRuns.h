#pragma once

// The benchmark runs over whole engine paths: strokes through the brush
// engine and the input handler, the view's redraw with and without its
// caches, and the document files.

#include <string>

#include "devtools/BenchContext.h"
#include "foundation/Progress.h"

namespace reru {

class CFontList;
class CMangaEngine;
class CMangaView;
class IRedrawTarget;

// The document a run acts on and the window its view draws into; a run
// given a null document writes "No Active Child" (or nothing, as its own
// description says).
struct TBenchDocument {
    CMangaEngine* engine = nullptr;
    CMangaView* view = nullptr;
    IRedrawTarget* window = nullptr;
};

// "Stroke": on a private engine set; leaves multithreading switched on.
void RunStroke(TBenchContext& ctx);
// "UpdateView M": the merged cache built, then redraws with and without it,
// single- and multithreaded; restores the cache flag and the switch.
void RunUpdateViewM(TBenchContext& ctx, const TBenchDocument* doc);
// "UpdateView SC": redraws with and without the scroll cache; restores the
// switch and leaves the scroll cache on.
void RunUpdateViewSC(TBenchContext& ctx, const TBenchDocument* doc);
// "Valid Tvp": a blank line, the path and "Valid TVP" or "Invalid TVP"; the
// sink is not cleared.
void RunValidTvp(TBenchContext& ctx, const std::string& path);
// "Save All" / "Save Diff": "Export: " with the time of writing the document
// (only modified layers' pixels with difference); the sink is not cleared.
// False when the file could not be written.
bool RunExportTvp(TBenchContext& ctx, CMangaEngine& engine, const std::string& path, bool difference);

// "Import Diff": the file's layers given to the document's layers of the same
// ids (no layer added); no line is written. False, the document untouched,
// when the file cannot be read. Text fonts are mapped through the list (none for null); the
// progress function hears the reading (none for null).
bool RunImportDiff(CMangaEngine& engine, const std::string& path, const CFontList* fonts = nullptr,
                   TProgressFunc progress = nullptr);
// "Save Fast": clears the sink; without a document nothing more. Otherwise
// the fast save of the document to path (its temporary parts in folder,
// which ends in "/"), then "SaveFast: " with the time, "Save Success" or
// "Save Failed", and after blank lines the step, per-layer copy and
// per-layer read times.
void RunSaveFast(TBenchContext& ctx, CMangaEngine* engine, const std::string& path);

} // namespace reru
