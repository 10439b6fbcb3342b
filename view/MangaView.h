#pragma once

// The picture of one document window. The view owns its transform, its
// renderer, overlays, caches, floating state and filter preview, the images
// the picture is built in and the window-sized back buffers it is presented
// from. Redraws are synchronous: they render, copy the result into the
// window's picture and repaint it before they return. UI thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "document/CompositePlan.h"
#include "document/MangaViewInterface.h"
#include "image/Image32.h"
#include "image/ImageViewWin32.h"
#include "image/Rect.h"
#include "image/Vector2.h"
#include "view/MangaViewAux.h"
#include "view/MangaViewDraw.h"
#include "view/MangaViewEvent.h"
#include "view/MangaViewFilter.h"
#include "view/MangaViewFloating.h"
#include "view/MangaViewGPU.h"
#include "view/MangaViewInfo.h"
#include "view/MangaViewSC.h"
#include "view/RedrawOptions.h"
#include "view/VectorLayerDraw.h"
#include "view/VectorViewImages.h"
#include "view/ViewScrollBar.h"

namespace reru {

class CFilterInfo;
class CMangaEngine;
class CMangaSystem;

// The settings a view reads when it shows no document (or one without
// settings): those of a freshly started program, with the margin buffer and
// the scroll cache on.
const CMangaSystem& DefaultMangaSystem();

struct CMangaViewOverlayButton {
    int32_t value = 0;
    CImage32 image;
    NRECT rect;
    uint8_t visible = 0;
};

// Does nothing unless Shift is up: then the point moves onto the horizontal
// or vertical line through the anchor, whichever is nearer (vertical on a tie).
void ConstrainToAxisUnshifted(int ax, int ay, int& x, int& y);

class CMangaView : public IMangaView {
public:
    static constexpr int kMarginExtra = 512;
    static constexpr int32_t kInvalidMarginOrigin = -10000000;
    // Diameters from here on get no outline cursor.
    static constexpr int kMaxCursorDiameter = 512;

    CMangaView();
    ~CMangaView() override;
    CMangaView(const CMangaView&) = delete;
    CMangaView& operator=(const CMangaView&) = delete;

    // --- Binding and parts ----------------------------------------------------------

    void SetEngine(CMangaEngine* engine) override
    {
        engine_ = engine;
        canvasKept_ = false;
    }
    CMangaEngine* GetEngine() const { return engine_; }
    // The document's settings, or the defaults.
    const CMangaSystem& System() const;
    CMangaViewInfo* GetInfo() override { return info_.get(); }
    const CMangaViewInfo* GetInfo() const { return info_.get(); }
    CMangaViewAux* GetAux() const { return aux_.get(); }
    CMangaViewFloating* GetFloating() const { return floating_.get(); }
    CMangaViewDraw* GetDraw() const { return draw_.get(); }
    CMangaViewFilter* GetFilter() const { return filter_.get(); }
    CMangaViewEvent* GetViewEvent() const { return event_.get(); }
    CMangaViewGPU* GetTileCache() const { return gpu_.get(); }
    CMangaViewSC& GetScrollCache() { return sc_; }
    CImageViewWin32* GetScreen() const { return screen_.get(); }
    CImageViewWin32* GetMarginBuffer() const { return marginBuffer_.get(); }
    CImageViewWin32* GetCursorBuffer() const { return cursorBuffer_.get(); }
    // The canvas image of the last redraw. A whole redraw with nothing
    // changed under it shows it again as it is: callers only read it.
    CImage32* GetCanvasImage() const { return canvasImage_.get(); }
    CImage32& GetWorkImage() { return workImage_; }
    CImage32& GetCursorImage() { return cursorImage_; }
    CMangaViewOverlayButton& GetOverlayButton() { return overlayButton_; }
    int ViewWidth() const { return viewWidth_; }
    int ViewHeight() const { return viewHeight_; }

    // --- Size ---------------------------------------------------------------------------

    // Rulers, screen, tile cache, margin buffer, scroll cache and cursor buffer
    // for a window of w x h. Sizes of 0 or less are refused; when a back
    // buffer cannot be had, every buffer and the view size stay as they were.
    bool Resize(int width, int height);
    // The next scroll renders the margin buffer anew.
    void InvalidateMarginBuffer();
    int32_t MarginOriginX() const { return marginOriginX_; }
    int32_t MarginOriginY() const { return marginOriginY_; }

    // --- Geometry -------------------------------------------------------------------------

    // Canvas to window and back through zoom, scroll, rotation and mirror;
    // exact inverses of each other.
    NPOINT CanvasToScreen(double cx, double cy) const;
    NPOINT ScreenToCanvas(double sx, double sy) const;
    void ScreenToCanvas(double sx, double sy, double& cx, double& cy) const override;
    // The canvas pixel the picture shows at the window pixel where the geometry puts canvas point
    // (cx, cy): what a click there picks (CanvasPixelShownAt). The render lays the canvas on whole
    // pixels of its images and samples them at pixel centres, so this can differ from the pixel
    // the geometry's point lies in by up to a pixel each way, at any zoom, turn and mirror.
    IPOINT ShownCanvasPixel(double cx, double cy) const;
    // The canvas pixel a whole redraw of the view as it stands shows at window pixel (x, y): the
    // render's own walk from the window back through the turn, mirror and rest scaling, the
    // canvas image and the placing of the zoom's level. Where the render blends (a reduced level,
    // smoothing) it is the canvas pixel under the point the render samples there. Outside the
    // canvas it lies outside it too.
    IPOINT CanvasPixelShownAt(int x, int y) const;
    // The canvas point at the view centre.
    NPOINT CenterToCanvas() const;
    void CenterOn(double cx, double cy);
    void CenterCanvas() override;
    void PinCanvasPoint(double cx, double cy, int sx, int sy) override;
    // A canvas point in a work image holding canvas rectangle rect at scale s.
    static NPOINT CanvasToRegion(double x, double y, double s, const NRECT& rect);
    // The canvas pixels the window can show, clipped to the canvas at the
    // top and left; width and height are at most the canvas size.
    NRECT VisibleCanvasRect() const;
    // The window rectangle a canvas rectangle covers at render scale s; a
    // rotated view gets the square that holds it at any angle.
    NRECT CanvasRectToScreen(double x, double y, double w, double h, bool rotated, double s) const;
    // While Shift is down, moves (x, y) onto the horizontal or vertical line
    // through the anchor, judged on the window when the view is rotated.
    void ConstrainToAxis(int ax, int ay, int& x, int& y) const;

    // --- Scroll bars ------------------------------------------------------------------------

    // The window's bars; either may be null, and then the bars are left alone.
    void SetScrollBars(IViewScrollBar* horizontal, IViewScrollBar* vertical);
    void SetupScrollBars();
    void UpdateScrollBars();
    void ScrollFromBars();

    // --- Redraw -------------------------------------------------------------------------------

    void Redraw(IRedrawTarget* target) override;
    void RedrawWith(IRedrawTarget* target, TRedrawOptions* options);
    // The whole view for a rectangle of zeros, else that canvas rectangle.
    void RedrawRegion(IRedrawTarget* target, int x, int y, int w, int h) override;
    void RedrawRegion(IRedrawTarget* target, int x, int y, int w, int h, TRedrawOptions* options);
    void RedrawRotating(IRedrawTarget* target);
    // Renders without presenting and without the screen overlays.
    void RedrawSilently(IRedrawTarget* target);
    void ClearCache() override;
    void ClearAndRedraw(IRedrawTarget* target);
    // One redraw with nearest sampling of floating content.
    void ClearAndRedrawNearest(IRedrawTarget* target);
    // Marks a canvas rectangle changed without drawing.
    void UpdateRect(int x, int y, int w, int h);
    void UpdateRectKeepTiles(int x, int y, int w, int h);
    void ClearScrollCache() { sc_.Clear(); }
    void SetHalfResolution(bool on) { halfResolution_ = on ? 1 : 0; }
    bool IsHalfResolution() const { return halfResolution_ != 0; }
    // With the half-resolution flag: renders at half size and stretches.
    void RedrawHalf(IRedrawTarget* target);
    // Drawn into the window's picture after every present, over what the view copied there:
    // marks of the input that the view's own picture does not hold (the points a click tool
    // has placed), so that no redraw leaves them unseen. An empty one draws nothing.
    void SetPresentOverlay(std::function<void(IRedrawTarget*)> overlay) { presentOverlay_ = std::move(overlay); }

    // How the zoom is split for rendering: a power-of-two render scale and a
    // rest of at most 1, their product the zoom.
    void SetRenderScale(double levelScale, double rest, double zoom);
    static void RenderScaleOf(double levelScale, double rest, double zoom, double& renderScale, double& renderRest);
    double GetRenderScale() const { return renderScale_; }
    double GetRenderRest() const { return rest_; }
    // Whether the final rotate-and-scale step interpolates.
    static bool UseSmoothRotation(double rest, double angle, const TRedrawOptions& options);

    // --- Direct display path ------------------------------------------------------------

    // A canvas rectangle (all zero: the whole view) rendered at the zoom's
    // level, placed at the render scale, turned, mirrored and scaled onto
    // the screen (or into the margin buffer on a scroll), with its overlays,
    // and presented. A small scroll is one copy of the margin buffer.
    void RedrawDirect(IRedrawTarget* target, int x, int y, int w, int h, TRedrawOptions& options);
    // A rectangle of w x h canvas pixels at level scale s is redrawn like
    // the whole view from 2048 x 2048 level pixels up.
    static bool IsFullRegion(int w, int h, double levelScale);
    // The canvas image sized to hold every canvas pixel that can appear in
    // dest after the turn and the rest scaling, filled with the outside
    // colour unless `fill` is false (a whole PlaceWorkImage up to 100 % fills
    // around what it places); false (nothing changed) when it cannot be had.
    bool PrepareCanvasImage(const CImage32& dest, double rest, double angle, bool fill = true);
    // The size PrepareCanvasImage gives the canvas image; false when too large.
    static bool CanvasImageSize(const CImage32& dest, double rest, double angle, int& width, int& height);
    void FillCanvasImage();
    // The canvas rectangle x0 .. x1, y0 .. y1 to render (for whole: the one
    // the canvas image can show), clamped to the canvas; true when nothing
    // of the canvas is to be drawn.
    bool VisibleRegion(int& x0, int& y0, int& x1, int& y1, double sx, double sy, bool whole) const;
    // The canvas rectangle a canvas image of cw x ch at render scale g can show of a canvas of
    // W x H, before it is clamped to the canvas.
    static void CanvasImageRegion(int cw, int ch, double g, int W, int H, double sx, double sy, int& x0, int& y0,
                                  int& x1, int& y1);
    // rect at level k into the work image: through the scroll cache or the
    // renderer. With `finished`, a render in bands on the workers calls it
    // for each band drawn (see DrawRegionStrips); true when it did so for
    // all of them, false when the region was drawn another way.
    bool RenderRegion(const NRECT& rect, int level, double levelScale, bool full, bool hasRect,
                      const TRedrawOptions& options, const std::function<void(int y, int rows)>* finished = nullptr);
    bool RenderRegionDirect(const NRECT& rect, int level, double levelScale, bool full,
                            const TRedrawOptions& options,
                            const std::function<void(int y, int rows)>* finished = nullptr);
    // RenderRegion, the engine's overlay pictures and PlaceWorkImage (with
    // `screen` as there) for a redraw's rect; a whole one up to 100 % places
    // each band of canvas rows on the worker that drew it, the same pixels.
    void RenderAndPlace(const NRECT& rect, int level, double levelScale, double sx, double sy, bool full, bool whole,
                        const TRedrawOptions& options, CImage32* screen);
    // The same through the scroll cache's 256 x 256 blocks (without vector layers).
    void RenderRegionCached(const NRECT& rect, int level, double levelScale);
    // The work image into the canvas image at the render scale, with the grid
    // and snap guides over the placed area; a whole one up to 100 % also
    // fills the rest of the canvas image with the outside colour.
    // With `screen`, a whole placing up to 100 % also copies each finished
    // band of the canvas image there (see ScreenIsCanvas).
    // `rowsPlaced`: a whole placing up to 100 % whose rows PlaceCanvasRows
    // made already; only the snap guides are left.
    void PlaceWorkImage(const NRECT& rect, double sx, double sy, bool full, const TRedrawOptions& options,
                        CImage32* screen = nullptr, bool rowsPlaced = false);
    // Where the work image of rect lands in the canvas image: its top left
    // pixel (l, m), and the canvas origin in canvas image pixels.
    struct TCanvasPlacing {
        int l = 0;
        int m = 0;
        double originX = 0;
        double originY = 0;
    };
    TCanvasPlacing CanvasPlacing(const NRECT& rect, double sx, double sy) const;
    // The same in a canvas image of cw x ch at render scale g, for a canvas of W x H.
    static TCanvasPlacing PlacingIn(int cw, int ch, double g, int W, int H, const NRECT& rect, double sx, double sy);
    // Canvas image rows b0 .. b1 - 1 of a whole placing up to 100 %: the
    // outside colour around the work image's rows, the grid, and with
    // `screen` the finished rows copied there.
    void PlaceCanvasRows(const TCanvasPlacing& at, int b0, int b1, CImage32* screen);
    // Whether turning the canvas image into dest is a plain copy of it: no
    // turn, mirror, scaling or smoothing, and the two of one size.
    bool ScreenIsCanvas(const CImage32& dest, const TRedrawOptions& options) const;
    // The canvas image turned, mirrored and scaled into dest: all of it for
    // a whole request, else only the window rectangle of the canvas one.
    // `placed`: PlaceWorkImage copied a whole canvas image to dest already,
    // so only the screen's own overlays are added.
    void TransformToScreen(CImage32& dest, int x, int y, int w, int h, const TRedrawOptions& options,
                           bool placed = false);
    void DrawOverlaysAndPresent(IRedrawTarget* target, int x, int y, int w, int h, TRedrawOptions& options,
                                CImage32& dest);
    // A whole redraw from the kept canvas image: turned onto the screen,
    // with the screen's overlays, presented.
    void ShowKeptCanvas(IRedrawTarget* target, TRedrawOptions& options);
    // The floating transform's frame lines and handles over the screen: the
    // free transform's frame with a handle at its corners and edge middles,
    // the perspective quad with handles at its corners and edge middles, or
    // the mesh's rows and columns with a handle at every point. Only inside
    // clip when it is not all zero (a redraw of part of the screen).
    void DrawFloatingFrames(CImage32& image, const NRECT& clip = NRECT());
    // Visible objects in visible vector layers.
    int CountVisibleVectorObjects() const;
    // What the canvas image of a whole redraw with these options is composed
    // from now, as a list that is equal only when every pixel of the image
    // would be (with the document unchanged since the image was kept); false
    // when the image cannot be kept: floating content, a filter preview, the
    // engine's or a layer's overlay pictures, animation, snap guides, or no
    // redraw under way (its document part is the one the redraw began with).
    bool KeptCanvasKey(const TRedrawOptions& options, std::vector<uint64_t>& key) const;
    // The part of that list that the document gives: the layers as the
    // compositor draws them by `plan` (with their screens and edge effects),
    // the paper and the selection's display; false when a drawn layer
    // carries overlay pictures, which change without the document.
    bool ComposedFromKey(const CCompositePlan& plan, std::vector<uint64_t>& key) const;
    // Drops the scroll cache's blocks, the margin buffer, the display tile
    // cache and the kept canvas image when the document, composed by `plan`,
    // is composed otherwise than when they were drawn: a layer's screen,
    // opacity, blend mode, colour or kind changed without the view being told.
    void DropPicturesOfAnotherComposition(const CCompositePlan& plan);
    // The document's compositing steps as the view composes them now.
    void BuildPlan(CCompositePlan& plan) const;
    // The compositing steps of the redraw under way, built once at its start
    // for the key checks and for every strip, block and tile it composes;
    // null between redraws, where the renderer builds its own.
    const CCompositePlan* RedrawPlan() const { return planCurrent_ ? &plan_ : nullptr; }
    // 8-bit layers with a screen show their dots: not while a filter preview
    // works on their values. Floating content shows its layers as they will
    // be put down, screens and all (CMangaViewFloating::PreparePreview).
    bool ShowsHalftoneDots() const;
    // The next whole redraw composes the canvas image anew.
    void ForgetKeptCanvas();
    bool HasKeptCanvas() const { return canvasKept_; }

    // --- Vector layer pictures -----------------------------------------------------------

    // Draws the picture of vector layer i at the zoom's level scale over the
    // canvas rectangle the canvas image can show; a visible layer without
    // visible objects gets a 1 x 1 transparent one, any other layer none.
    void UpdateVectorImage(int i);
    // UpdateVectorImage for layer i, or for every layer when i is -1.
    void UpdateVectorCache(int i);
    // Draws anew the pictures of visible vector layers that do not hold the
    // canvas rectangle at level scale s.
    void EnsureVectorImages(const NRECT& rect, double s);
    // After an edit of vector layer `layer`: its picture drawn anew and only
    // the canvas area its objects covered before or cover now marked changed.
    void RefreshVectorLayer(const CMangaLayer* layer);
    const CVectorViewImages& GetVectorImages() const { return vectorImages_; }
    CVectorViewImages& GetVectorImages() { return vectorImages_; }

    // --- Tiled display path ------------------------------------------------------------------

    void RedrawTiled(IRedrawTarget* target, int x, int y, int w, int h, TRedrawOptions& options);
    // The request clipped to the canvas (all zero: the whole canvas over a
    // screen of the outside colour, full); false when nothing is left.
    bool PrepareTileRegion(int& x, int& y, int& w, int& h, bool& full);
    // The tiles of the request that land in the target (tw x th), with
    // their canvas and screen rectangles.
    void ListTiles(const NRECT& clip, int x, int y, int w, int h, double levelScale, double mag, double rest,
                   int level);
    void FetchTiles(double levelScale, int level);
    void ComposeTiles(IRedrawTarget* target, int x, int y, int w, int h, bool transformed, bool full, double mag,
                      double levelScale, int level, TRedrawOptions& options);
    // Object outlines, the floating frame (all of it for a full redraw, else
    // only over the replaced part of the screen) and the material handles.
    void DrawTiledOverlays(IRedrawTarget* target, const TRedrawOptions& options, bool full, const NRECT& replaced);
    int32_t TileOriginX() const { return tileOriginX_; }
    int32_t TileOriginY() const { return tileOriginY_; }
    int32_t OverlayImageOffsetX() const { return overlayImageOffsetX_; }
    int32_t OverlayImageOffsetY() const { return overlayImageOffsetY_; }

    // --- Presenting ------------------------------------------------------------------------------

    // Copies a rectangle of an image into the same place of the window's
    // picture and repaints it there.
    void PresentRect(IRedrawTarget* target, const CImage32& presenter, int x, int y, int w, int h);
    void PresentImage(IRedrawTarget* target, const CImage32& presenter);
    void Present(IRedrawTarget* target);
    // Present (for a target) and RefreshCursorBuffer together, the copies
    // taken by bands of rows on the workers.
    void PresentAndRefreshCursorBuffer(IRedrawTarget* target);
    void PresentWithRulers(IRedrawTarget* target);
    void DrawRulers();
    // The rulers straight to the window, leaving the corner.
    void DrawRulersToWindow(IRedrawTarget* target);
    void DrawOverlayButton();
    // A large picture of layer `index` centred over the picture (while the
    // pointer hovers over the layer panel), presented from the cursor buffer.
    void ShowLayerPreview(IRedrawTarget* target, int index);
    // The reduced level the preview of a raster layer is drawn from: the
    // first of levels 0 .. 6 narrower and lower than the cursor buffer; -1
    // for none or for another kind.
    int LayerPreviewLevel(int index) const;

    // --- Filter preview --------------------------------------------------------------------------

    // The target record of a preview: the region, the selection's level (only
    // when the selection has a tile) and the layer offset at the level scale;
    // the progress callback is left as it was.
    void GetFilterArgs(CFilterInfo& args);

    // --- Brush cursor --------------------------------------------------------------------------------

    // An outline of diameter d, or none for d below 2 or from 512 up.
    void SetCursorSize(int d);
    bool IsCursorValid() const { return cursorValid_ != 0; }
    void SetCursorVisible(bool visible);
    bool IsCursorVisible() const { return cursorShown_ != 0; }
    // A brush outline (2 .. 511 screen pixels) is drawn at the pointer.
    bool ShowsBrushOutline() const { return cursorValid_ != 0 && cursorShown_ != 0; }
    // The pointer lies inside the canvas area of the window.
    void SetCursorInside(bool inside) { cursorInside_ = inside ? 1 : 0; }
    bool IsCursorInside() const { return cursorInside_ != 0; }
    const NRECT& LastCursorRect() const { return lastCursorRect_; }
    // The outline at the last pointer point, over a copy of the screen;
    // partial repaints only around the old and new outline; second adds a
    // faint copy offset by (dx, dy) canvas pixels.
    void DrawCursor(IRedrawTarget* target, bool partial, bool second, double dx, double dy);
    void RefreshCursorBuffer();
    void RestoreFromCursorBuffer(IRedrawTarget* target);
    // A circle of the brush size at the window centre over the picture.
    void ShowBrushSize(IRedrawTarget* target, double size);
    // Up to radius 4 a black ring with a white inside, above that a white
    // and a black one-pixel circle.
    static void DrawCursorCircle(CImage32& image, int cx, int cy, double r);

    // --- Buffers ---------------------------------------------------------------------------------------

    // Frees display memory while a document is saved; RestoreBuffers brings it back.
    void ReleaseBuffers(int& width, int& height);
    // The screen keeps the picture through a save, and the cursor buffer gets it back: until the
    // next redraw, a cursor, ant or partial repaint presents the document, not an empty screen.
    // Another size than the released one sizes every buffer anew (Resize).
    bool RestoreBuffers(int width, int height);
    // Bytes of the screen, canvas image, cursor buffer and image, filter
    // preview and scroll cache.
    uint64_t MemoryUsage() const;

    void SetAnchorHighlight(bool on, int index)
    {
        anchorHighlight_ = on ? 1 : 0;
        anchorIndex_ = on ? index : -1;
    }
    bool IsAnchorHighlight() const { return anchorHighlight_ != 0; }
    int GetAnchorIndex() const { return anchorIndex_; }
    // A centred script brush is the brush in use: the pointer places its centre.
    void SetBrushCentre(bool on) { brushCentre_ = on ? 1 : 0; }
    bool IsBrushCentre() const { return brushCentre_ != 0; }
    bool IsPivotMarkShown() const { return pivotMark_ != 0; }
    void SetPivotMarkShown(bool on) { pivotMark_ = on ? 1 : 0; }
    double CanvasOriginX() const { return canvasOriginX_; }
    double CanvasOriginY() const { return canvasOriginY_; }

private:
    bool TileCacheOn() const;
    // The canvas rectangle and level scale of a vector picture now; false
    // when nothing of the canvas is in sight.
    bool VectorPictureRegion(NRECT& rect, double& s);
    // What layer i's picture is drawn from, with the view's own marks.
    uint64_t VectorPictureSignature(int i) const;
    // Layer i's picture is up to date and holds the canvas area x0 .. x1,
    // y0 .. y1 at scale s (any area for a picture that draws nothing).
    bool VectorPictureHolds(int i, double x0, double y0, double x1, double y1, double s, bool evenStale) const;
    // How layer i's objects are drawn into a picture of rect at scale s,
    // for the part of it from picture pixel (x, y) on.
    TVectorLayerDraw VectorPictureDraw(int i, const NRECT& rect, double s, int x, int y) const;
    // Moves layer i's up-to-date picture to the place the view shows now,
    // copying what both places share and drawing only the new bands; false
    // when it cannot (then it is drawn whole).
    bool ShiftVectorImage(int i);
    // Whether the active layer and every folder around it are shown.
    bool ActiveLayerShown() const;
    // The margin buffer was rendered for this zoom, turn and mirror.
    bool MarginMatchesView() const;
    // The margin buffer now holds the picture at the current scroll.
    void SetMarginOrigin();
    // The window shows the margin buffer moved by d screen pixels from
    // where it was rendered, with the rulers and the overlay button.
    void ShowMarginBuffer(IRedrawTarget* target, const NPOINT& d, TRedrawOptions& options);
    // The present overlay over what was just presented (never from within itself).
    void DrawPresentOverlay(IRedrawTarget* target);

    double renderScale_ = 1.0;
    double rest_ = 1.0;
    double canvasOriginX_ = 0.0;
    double canvasOriginY_ = 0.0;
    int32_t tileOriginX_ = 0;
    int32_t tileOriginY_ = 0;
    int32_t overlayImageOffsetX_ = 0;
    int32_t overlayImageOffsetY_ = 0;
    uint8_t pivotMark_ = 0;
    CMangaEngine* engine_ = nullptr;
    std::unique_ptr<CMangaViewInfo> info_;
    std::unique_ptr<CMangaViewAux> aux_;
    std::unique_ptr<CMangaViewFloating> floating_;
    std::unique_ptr<CMangaViewDraw> draw_;
    std::unique_ptr<CMangaViewFilter> filter_;
    std::unique_ptr<CMangaViewEvent> event_;
    std::unique_ptr<CMangaViewGPU> gpu_;
    CMangaViewSC sc_;
    CVectorViewImages vectorImages_;
    CImage32 vectorScratch_;
    IViewScrollBar* scrollH_ = nullptr;
    IViewScrollBar* scrollV_ = nullptr;
    uint8_t halfResolution_ = 0;
    std::unique_ptr<CImageViewWin32> screen_;
    std::unique_ptr<CImage32> canvasImage_;
    std::unique_ptr<CImageViewWin32> cursorBuffer_;
    CImage32 workImage_;
    // The canvas image holds what a whole redraw composed from keptKey_
    // (KeptCanvasKey), with the canvas origin it was placed at.
    bool canvasKept_ = false;
    std::vector<uint64_t> keptKey_;
    std::vector<uint64_t> keyScratch_;
    // What the document was composed from when the kept pictures were
    // checked last (ComposedFromKey), and whether a canvas image composed
    // from it may be kept.
    std::vector<uint64_t> composedKey_;
    std::vector<uint64_t> composedScratch_;
    bool composedSteady_ = false;
    // The redraw's compositing steps (RedrawPlan), current while planCurrent_.
    CCompositePlan plan_;
    bool planCurrent_ = false;
    double keptOriginX_ = 0.0;
    double keptOriginY_ = 0.0;
    CMangaViewOverlayButton overlayButton_;
    int32_t viewWidth_ = 1;
    int32_t viewHeight_ = 1;
    uint8_t anchorHighlight_ = 0;
    int32_t anchorIndex_ = -1;
    std::unique_ptr<CImageViewWin32> marginBuffer_;
    int32_t marginOriginX_ = kInvalidMarginOrigin;
    int32_t marginOriginY_ = kInvalidMarginOrigin;
    double marginZoom_ = 0.0;
    double marginAngle_ = 0.0;
    uint8_t marginMirrored_ = 0;
    CImage32 cursorImage_;
    std::function<void(IRedrawTarget*)> presentOverlay_;
    bool inPresentOverlay_ = false;
    uint8_t cursorShown_ = 1;
    NRECT lastCursorRect_;
    uint8_t cursorValid_ = 0;
    uint8_t cursorInside_ = 0;
    uint8_t brushCentre_ = 0;
};

} // namespace reru
