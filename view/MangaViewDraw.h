#pragma once

// The renderer of a view: turns one canvas rectangle into pixels for the
// screen at one mipmap level. It lays the paper, then the document's merged
// picture when its cache is complete or else the layers composed afresh
// (with the display colour transform), the checkerboard under translucent
// pixels and the selection tint. Rotation, mirroring and the rest of the
// zoom are the callers' work.

#include <array>
#include <cstdint>
#include <functional>

#include "image/Image32.h"
#include "image/Image32Rows.h"
#include "image/ParallelRunner.h"
#include "image/Rect.h"
#include "image/TexMap.h"
#include "image/WarpMappers.h"

namespace reru {

class CMangaView;
class CMangaViewFloating;

class CMangaViewDraw {
public:
    static constexpr int kStrips = 12;

    explicit CMangaViewDraw(CMangaView* view);
    CMangaViewDraw(const CMangaViewDraw&) = delete;
    CMangaViewDraw& operator=(const CMangaViewDraw&) = delete;

    CMangaView* GetView() const { return view_; }
    // 0 nearest, 1 bilinear, 2 bicubic.
    int32_t GetSampling() const { return sampling_; }
    void SetSampling(int32_t mode) { sampling_ = mode; }

    // Canvas rectangle `region` at level `level` (scale = 0.5^level) into
    // the target, which the caller sizes to the region times the scale.
    // Canvas (X, Y) lands on (floor(scale (X - region.x)), rowOffset +
    // floor(scale (Y - region.y))). slot -1 runs alone, else 0 .. 11 picks
    // the worker's own buffers. A null target draws nothing. Unless
    // skipVector, vector layers come from the view's pictures of them where
    // those hold the region, else from their objects.
    void DrawRegion(CImage32* target, const NRECT& region, int level, double scale, bool skipVector, int slot,
                    int rowOffset);
    // The same picture, as 12 bands of (height + 11) / 12 rows rendered on
    // the parallel runner straight into the target's rows; false (the target
    // untouched) when it has no pixels. With `finished`, each band's worker
    // calls it with the band's first row and row count once the band is
    // drawn, while its rows are still in the cache.
    bool DrawRegionStrips(CImage32* target, const NRECT& region, int level, double scale, bool skipVector,
                          const std::function<void(int y, int rows)>* finished = nullptr);
    // One 128 x 128 tile of the display tile cache, with the outside colour
    // beyond the canvas. Tiles hold no vector layers: the tiled path does not
    // show them.
    void DrawTile(CImage32* target, const NRECT& region, int level, double scale, int slot);
    void FillTileOutside(CImage32* target, const NRECT& region, double scale);
    // The engine's overlay pictures over a rendered region.
    void DrawOverlayImages(CImage32* target, const NRECT& region, int level, double scale);
    // The layers over the paper the target holds.
    void DrawLayers(CImage32& target, const NRECT& region, int level, double scale, bool skipVector, int slot,
                    int rowOffset);

    // Rows per band of the last DrawRegionStrips.
    int StripHeight() const { return stripHeight_; }

    // --- Floating transform preview ------------------------------------------------------

    // The floating content transformed as its state says, at level `level`
    // of its reduced pictures, into a transparent image of the work image's
    // size (canvas (X, Y) at (scale X - scale region.x, scale Y - scale
    // region.y + rowOffset)); 8- and 1-bit content in the layer colour.
    // Nothing when the level is missing or the state is not active. A quick
    // picture of the lifted pixels alone: the display shows floating content
    // as its put-down leaves the layers (CMangaViewFloating::PreparePreview).
    static void DrawFloatingTransform(CImage32& temp, CMangaViewFloating& floating, int kind, uint32_t colour,
                                      int sampling, int level, double scale, const NRECT& region, int rowOffset);
    // The source scaled, mirrored and rotated about a work-image centre.
    static void DrawFreeTransform(CImage32& temp, double cx, double cy, double angle, double sx, double sy,
                                  bool mirrored, const CImageTile32& source, const CTexMapInfo& info);
    static void DrawFreeTransform(CImage32& temp, double cx, double cy, double angle, double sx, double sy,
                                  bool mirrored, const CImageTile8& source, const CTexMapInfo& info);
    static void DrawFreeTransform(CImage32& temp, double cx, double cy, double angle, double sx, double sy,
                                  bool mirrored, const CImageTile1& source, const CTexMapInfo& info);
    // The floating state's corners, and its mesh, as work-image geometry for
    // a source of w x h.
    static void BuildPerspectiveQuad(CTexMapPolygon& polygon, const CMangaViewFloating& floating, int width,
                                     int height, double scale, const NRECT& region, int rowOffset);
    static void BuildMeshGrid(TTexMapGrid& grid, const CMangaViewFloating& floating, int width, int height,
                              double scale, const NRECT& region, int rowOffset);

private:
    void DrawSelection(CImage32& target, const NRECT& region, int level, double scale, int slot, int rowOffset);

    CMangaView* view_;
    int32_t sampling_ = 0;
    std::array<CImage32Rows, kStrips> strips_;
    int stripHeight_ = 0;
};

// One work record of a parallel render and its thread procedure.
class CDrawCanvasThread {
public:
    struct Param {
        CMangaView* view = nullptr;
        CImage32* image = nullptr;
        NRECT region;
        int32_t level = 0;
        double scale = 1.0;
        uint8_t skipVector = 0;
        // 1: the image receives the whole region; 0: the image is a band of
        // a picture from row firstRow on and receives only its rows.
        uint8_t wholeImage = 0;
        int32_t firstRow = 0;
        // Called with (firstRow, rows) once the band is drawn; may be null.
        const std::function<void(int y, int rows)>* finished = nullptr;
    };

    static uint32_t Proc(TWorkRecord* work);
};

} // namespace reru
