#pragma once

// The engine's compositor: flattens the layer stack into one picture, strip
// by strip of 128 rows, for everything that needs the document as a single
// image (export, print, thumbnails, colour picks, fills, the merged cache).

#include <cstdint>

#include "image/ImageTile.h"

namespace reru {

class CMangaEngine;
class CMangaLayer;

// Options of one render.
struct TRasterInfo {
    // Value each strip starts from, 0xAARRGGBB.
    uint32_t background = 0xFFFFFFFF;
    // 1- and 8-bit layers drawn in opaque white or black by the luminance of
    // their colour.
    bool monoColor = false;
    // 8-bit layers drawn from their values, not their halftone screen.
    bool noHalftone = false;
    // 1- and 8-bit layers drawn in opaque black (after monoColor).
    bool blackColor = false;
    bool withDraft = false;
    // Vector objects drawn with their page and perspective guides.
    bool displayMarks = false;
    bool skipText = false;
    // The finished strip goes through the display colour transform.
    bool colorManage = false;
    // Key-colour tolerance of the fill outputs.
    uint32_t tolerance = 1;
    // Id of a folder to render alone; -1 the whole stack.
    int32_t onlyId = -1;
    // With onlyId: only 1-, 8- and 32-bit layers and folders.
    bool rasterOnly = false;
};

class CMangaEngineRaster {
public:
    explicit CMangaEngineRaster(CMangaEngine* engine) : engine_(engine) {}
    CMangaEngineRaster(const CMangaEngineRaster&) = delete;
    CMangaEngineRaster& operator=(const CMangaEngineRaster&) = delete;

    CMangaEngine* GetEngine() const { return engine_; }

    // The layer's own pixels on a cleared canvas-sized picture, at the
    // layer's offset: a 1-bit or 8-bit plane as opaque black through its
    // coverage, the 32-bit plane as it is. The layer's mode, opacity and
    // colour are not applied; other kinds give an empty picture.
    void RenderLayer(CImageTile32& out, const CMangaLayer& layer);

private:
    CMangaEngine* engine_;
};

} // namespace reru
