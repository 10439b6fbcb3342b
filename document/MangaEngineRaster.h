#pragma once

// The engine's compositor: flattens the layer stack into one picture, strip
// by strip of 128 rows, for everything that needs the document as a single
// image (export, print, thumbnails, colour picks, fills, the merged cache).
// Strips are independent: long renders run one strip per worker slot, and
// a strip rendered on a worker has exactly the bytes of a serial render.

#include <cstdint>
#include <vector>

#include "document/CompositePlan.h"
#include "foundation/Progress.h"
#include "image/DrawMode.h"
#include "image/Image32.h"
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
    static constexpr int kStripHeight = 128;

    explicit CMangaEngineRaster(CMangaEngine* engine) : engine_(engine) {}
    CMangaEngineRaster(const CMangaEngineRaster&) = delete;
    CMangaEngineRaster& operator=(const CMangaEngineRaster&) = delete;

    CMangaEngine* GetEngine() const { return engine_; }

    // Composites strip `row` (canvas rows row x h .. row x h + h - 1 for an
    // image h high) into the image, canvas column -offsetX at its left edge,
    // using the layer buffers of the worker slot (-1: the calling thread's,
    // which are those of slot 0).
    void Render(CImage32& image, const TRasterInfo& info, int row, int offsetX, int slot);
    void Render(CImage32& image, const TRasterInfo& info, int row, int offsetX)
    {
        Render(image, info, row, offsetX, -1);
    }
    // The same with the per-layer steps already worked out, as the strip jobs
    // share them; the plan must come from the same options.
    void Render(const CCompositePlan& plan, CImage32& image, const TRasterInfo& info, int row, int offsetX,
                int slot);

    // Tile (column, row) of the canvas into a 128 x 128 image; an image of
    // another size is left alone.
    void RenderTile(CImage32& image, const TRasterInfo& info, int column, int row);
    // The whole canvas into the image, strip by strip, reporting (strip,
    // height / 128) after each. False only when a strip picture cannot be had
    // or the progress function cancels.
    bool RenderImage(CImage32& image, const TRasterInfo& info, TProgressFunc progress);
    // Every strip of the tiled image's height rendered into it (each band
    // replaced, its uniform tiles freed).
    void RenderTiles(CImageTile32& image, const TRasterInfo& info);
    // As RenderTiles, only the strips that touch rows y .. y + h - 1, with a
    // report before each strip; the 8-bit form writes each strip's ink
    // (alpha x darkness). False when the progress function cancels.
    bool Flatten32(CImageTile32& image, const TRasterInfo& info, int y, int h, TProgressFunc progress);
    bool Flatten8(CImageTile8& image, const TRasterInfo& info, int y, int h, TProgressFunc progress);
    // Strip `index` alone into a tiled image canvas width x 128; false when
    // the strip starts below the canvas.
    bool RenderStripTile(CImageTile32& image, int index, const TRasterInfo& info);

    // The layer's own pixels on a cleared canvas-sized picture, at the
    // layer's offset: a 1-bit or 8-bit plane as opaque black through its
    // coverage, the 32-bit plane as it is; a folder as its members
    // composited and then the folder itself in its mode and opacity, onto
    // transparent. The layer's mode, opacity and colour are not applied;
    // other kinds give an empty picture.
    void RenderLayer(CImageTile32& out, const CMangaLayer& layer);
    // A folder's 1-, 8- and 32-bit members (and folders) only, composited
    // as RenderLayer does; nothing for another kind.
    void RenderFolderRaster(CImageTile32& out, const CMangaLayer& folder);
    // The bucket fill's reference: 255 in each output pixel whose composite
    // differs from the key colour (within the options' tolerance), for every
    // tile near a tile of the area mask (every tile without a mask).
    void RenderKeyMask(CImageTile8& out, const CImageTile8* area, const TRasterInfo& info, uint32_t key);

    // The per-layer steps of a render with these options, for Render's
    // plan form; the strip jobs share one.
    void MakePlan(CCompositePlan& plan, const TRasterInfo& info);

private:
    // Strips of an image h rows high that a render visits: 0 .. h / 128.
    static int LastStrip(int height) { return height / kStripHeight; }
    // Flatten32 and Flatten8: the strips one after another, or side by side
    // on the worker slots.
    template <class TTile>
    bool FlattenTiles(TTile& image, const TRasterInfo& info, int y, int h, TProgressFunc progress);
    struct TStripState;
    // One step of a strip's render; a step that ends a group composites it
    // into its target only with `endGroup`.
    void RenderStep(const CCompositePlan::TStep& step, TStripState& strip, bool endGroup);
    // The buffer a step's layer goes into when it is not in a group: its
    // folder's, started at the first member drawn, or the strip.
    CImage32* StepTarget(const CCompositePlan::TStep& step, TStripState& strip);
    void EndGroup(const CCompositePlan::TStep& step, CImage32& group, CImage32& target, int slot);
    // The group's steps once for each way its screened layers' dots fall,
    // mixed as the dots mix (ScreenAverage.h), then composited.
    void RenderPasses(const std::vector<CCompositePlan::TStep>& steps, const CCompositePlan::TScreenPasses& passes,
                      TStripState& strip);
    static void DrawValuesAsAlpha(CImage32& cover, int x, int y, const CImageTile8& values, int slot);
    // The layer's pixels (by the kind its step draws) and overlay items.
    void DrawLayer(CMangaLayer& layer, const CCompositePlan::TStep& step, TDrawMode& record, CImage32& dest,
                   const TRasterInfo& info, int offsetX, int64_t offsetY, int slot, CImage32& scratch);
    void DrawVectorLayer(CMangaLayer& layer, TDrawMode& record, CImage32& dest, const TRasterInfo& info,
                         int offsetX, int64_t offsetY, int slot, CImage32& scratch);
    void DrawOverlayItems(CMangaLayer& layer, TDrawMode& record, CImage32& dest, int offsetX, int64_t offsetY);
    // A screened 8-bit layer whose step says so, as its dots' average (ScreenAverage.h): a base
    // paints its full cover into the group and leaves its values in `cover` for the group's end;
    // a mask lowers the group by them.
    void DrawScreenAverage(CMangaLayer& layer, const CCompositePlan::TStep& step, TDrawMode& record,
                           CImage32& group, int offsetX, int64_t offsetY, int slot, CImage32& cover);

    CMangaEngine* engine_;
};

} // namespace reru
