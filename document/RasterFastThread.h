#pragma once

// The compositor's long renders cut into one work item per strip of 128
// rows, run by the parallel worker runner. Each item renders with its worker
// slot, so it uses only its own layer buffers and row buffers, and writes
// only its own band of the outputs; the bytes equal those of a serial render.
// Renders of a folder alone (onlyId) run their strips one after another.

#include <cstdint>

#include "document/CompositePlan.h"
#include "document/MangaEngineRaster.h"
#include "foundation/Progress.h"
#include "image/ImageTile.h"
#include "image/Rect.h"

namespace reru {

class CMangaEngine;

class CRasterFastThread {
public:
    // One strip's job.
    struct Param {
        CImageTile32* out32 = nullptr;
        CImageTile8* out8 = nullptr;
        CMangaEngine* engine = nullptr;
        const TRasterInfo* info = nullptr;
        int32_t strip = 0;
        // The per-layer steps, worked out once for every strip.
        const CCompositePlan* plan = nullptr;
    };

    // The canvas into canvas-sized outputs (either may be null): the
    // composite copied into the 32-bit one, its ink (alpha x darkness) into
    // the 8-bit one.
    static void Run(CImageTile32* out32, CImageTile8* out8, CMangaEngine* engine, const TRasterInfo& info,
                    TProgressFunc progress);
};

class CRasterBucketFastThread {
public:
    struct Param {
        CImageTile8* out = nullptr;
        CMangaEngine* engine = nullptr;
        const TRasterInfo* info = nullptr;
        uint32_t key = 0;
        int32_t strip = 0;
        const CCompositePlan* plan = nullptr;
    };

    // 255 in the output wherever the composite differs from the key colour
    // (within the options' tolerance), for the strips that touch the area's
    // rows (every strip without an area).
    static void Run(CImageTile8& out, CMangaEngine* engine, const TRasterInfo& info, uint32_t key, const NRECT* area,
                    TProgressFunc progress);
};

} // namespace reru
