#pragma once

// The global display and behaviour settings, one object for the whole
// process, shared by every document. The manager owns it; the view, the
// input code, the editing commands and the tool windows read it, and the
// settings dialogs change it. It stands above the image core because it
// holds the binarisation settings of 1-bit drawing.

#include <cstdint>
#include <vector>

#include "image/Dither.h"

namespace reru {

class CMangaEngine;

// The canvas grid. The pitch setters keep each member in range and choose
// the unit of the pair they set; both pairs keep their values when the unit
// changes. Only units 0 and 1 draw a grid or snap to one.
struct TMangaGrid {
    static constexpr int32_t kUnitPixel = 0;
    static constexpr int32_t kUnitCm = 1;
    static constexpr int32_t kPixelMin = 5;
    static constexpr int32_t kPixelMax = 1000;
    static constexpr double kCmMin = 0.1;
    static constexpr double kCmMax = 100.0;

    int32_t GridUnit = kUnitCm;
    bool GridShow = true;
    int32_t GridPixelX = 100;  // width of a cell
    int32_t GridPixelY = 100;  // height of a cell
    double GridCmX = 1.0;
    double GridCmY = 1.0;
    int32_t GridZoom = 8;  // every n-th line of the pixel grid is stressed
    bool GridZoomEnabled = true;

    // Sets the pixel pitch, each member clamped to 5 .. 1000, and unit 0.
    void SetPixelPitch(int32_t x, int32_t y);
    // Sets the centimetre pitch, each member clamped to 0.1 .. 100, and unit
    // 1. A member that is not a number keeps its value.
    void SetCmPitch(double x, double y);
};

class CMangaSystem {
public:
    static constexpr int kZoomLevelCount = 25;
    static constexpr int32_t kDefaultCopyResolution = 600;

    // Selection display modes.
    static constexpr int32_t kSelectAnts = 1;
    static constexpr int32_t kSelectColor = 2;
    static constexpr int32_t kSelectBoth = 3;

    CMangaSystem();
    CMangaSystem(const CMangaSystem&) = delete;
    CMangaSystem& operator=(const CMangaSystem&) = delete;

    // --- Copy and paste ----------------------------------------------------

    void SetCopyOrigin(int32_t x, int32_t y)
    {
        copyX_ = x;
        copyY_ = y;
    }
    // The origin of the last copy when the document is the one it came
    // from, so a paste goes back to its place; (0, 0) for any other.
    // Documents are named by their document id, which the program never
    // gives twice (an address could be a later document's).
    void GetCopyOrigin(uint64_t documentId, int32_t& x, int32_t& y) const;
    int32_t GetCopyResolution() const { return copyResolution_; }
    // 0 stands for the default resolution.
    void SetCopyResolution(int32_t dpi) { copyResolution_ = dpi == 0 ? kDefaultCopyResolution : dpi; }
    // 0: no document.
    uint64_t GetCopySource() const { return copySource_; }
    void SetCopySource(uint64_t documentId) { copySource_ = documentId; }

    // --- Display switches ---------------------------------------------------

    bool AntsShow() const { return antsShow_; }
    void SetAntsShow(bool v) { antsShow_ = v; }
    bool FitZoom() const { return fitZoom_; }
    void SetFitZoom(bool v) { fitZoom_ = v; }
    bool LayerPreview() const { return layerPreview_; }
    void SetLayerPreview(bool v) { layerPreview_ = v; }
    // Tints freshly redrawn areas.
    bool DirtyOverlay() const { return dirtyOverlay_; }
    void SetDirtyOverlay(bool v) { dirtyOverlay_ = v; }
    // Set while the selection pen is the tool: brushes then paint the mask.
    bool SelectPenMode() const { return selectPenMode_; }
    void SetSelectPenMode(bool v) { selectPenMode_ = v; }
    // 0 the selection pen adds to the selection, 1 it removes.
    int32_t GetSelectPenErase() const { return selectPenErase_; }
    void SetSelectPenErase(int32_t v) { selectPenErase_ = v; }

    uint32_t GetQuickMaskColor() const { return quickMaskColor_; }
    void SetQuickMaskColor(uint32_t v) { quickMaskColor_ = v; }
    uint8_t GetQuickMaskAlpha() const { return quickMaskAlpha_; }
    void SetQuickMaskAlpha(uint8_t v) { quickMaskAlpha_ = v; }
    // 1 marching ants, 2 colour tint, 3 both.
    int32_t GetSelectDisplay() const { return selectDisplay_; }
    void SetSelectDisplay(int32_t v) { selectDisplay_ = v; }
    uint32_t GetSelectColorValue() const { return selectColorValue_; }
    void SetSelectColorValue(uint32_t v) { selectColorValue_ = v; }
    uint8_t GetSelectColorAlpha() const { return selectColorAlpha_; }
    void SetSelectColorAlpha(uint8_t v) { selectColorAlpha_ = v; }

    bool RulerShow() const { return rulerShow_; }
    void SetRulerShow(bool v) { rulerShow_ = v; }
    // Not 0: the ruler strips stay blank.
    int32_t GetRulerSuppress() const { return rulerSuppress_; }
    void SetRulerSuppress(int32_t v) { rulerSuppress_ = v; }
    // Not 0: the view skips its text overlay.
    int32_t GetOverlayTextOff() const { return overlayTextOff_; }
    void SetOverlayTextOff(int32_t v) { overlayTextOff_ = v; }

    TMangaGrid& GetGrid() { return grid_; }
    const TMangaGrid& GetGrid() const { return grid_; }

    bool GuideShow() const { return guideShow_; }
    void SetGuideShow(bool v) { guideShow_ = v; }
    bool BrushsizeShow() const { return brushsizeShow_; }
    void SetBrushsizeShow(bool v) { brushsizeShow_ = v; }
    // Hide the grid while a brush snaps.
    bool SkipGrid() const { return skipGrid_; }
    void SetSkipGrid(bool v) { skipGrid_ = v; }
    bool SecondViewBuffer() const { return secondViewBuffer_; }
    void SetSecondViewBuffer(bool v) { secondViewBuffer_ = v; }

    // --- Behaviour ----------------------------------------------------------

    // Step of the view-rotation commands in degrees.
    int32_t GetViewRotDeg() const { return viewRotDeg_; }
    void SetViewRotDeg(int32_t v) { viewRotDeg_ = v; }
    // Gaps between comic panels when dividing, in the unit below.
    int32_t GetFrameMarginX() const { return frameMarginX_; }
    void SetFrameMarginX(int32_t v) { frameMarginX_ = v; }
    int32_t GetFrameMarginY() const { return frameMarginY_; }
    void SetFrameMarginY(int32_t v) { frameMarginY_ = v; }
    // 0 mm, 1 pixel.
    int32_t GetFrameMarginUnit() const { return frameMarginUnit_; }
    void SetFrameMarginUnit(int32_t v) { frameMarginUnit_ = v; }
    // Side of the layer thumbnails in pixels.
    int32_t LayerThumbSize() const { return layerThumbSize_; }
    void SetLayerThumbSize(int32_t v) { layerThumbSize_ = v; }
    // Zoom steps keep the view centre instead of the point under the pointer.
    bool ZoomCenter() const { return zoomCenter_; }
    void SetZoomCenter(bool v) { zoomCenter_ = v; }
    bool ReverseDragZoom() const { return reverseDragZoom_; }
    void SetReverseDragZoom(bool v) { reverseDragZoom_ = v; }
    // 0 constant zoom steps, 1 smooth zoom.
    int32_t GetDragZoomType() const { return dragZoomType_; }
    void SetDragZoomType(int32_t v) { dragZoomType_ = v; }
    // 0 up/down drag, 1 left/right drag.
    int32_t GetDragZoomDir() const { return dragZoomDir_; }
    void SetDragZoomDir(int32_t v) { dragZoomDir_ = v; }
    // The right mouse button picks a colour.
    bool RightSpoit() const { return rightSpoit_; }
    void SetRightSpoit(bool v) { rightSpoit_ = v; }

    // View cache switches: a render buffer 512 pixels larger than the window,
    // the scroll cache, the display tile cache, and a fresh render when a
    // zoom drag ends.
    bool LargeRenderBuffer() const { return largeRenderBuffer_; }
    void SetLargeRenderBuffer(bool v) { largeRenderBuffer_ = v; }
    bool ScrollCache() const { return scrollCache_; }
    void SetScrollCache(bool v) { scrollCache_ = v; }
    bool TileCache() const { return tileCache_; }
    void SetTileCache(bool v) { tileCache_ = v; }
    bool RenderAfterZoomDrag() const { return renderAfterZoomDrag_; }
    void SetRenderAfterZoomDrag(bool v) { renderAfterZoomDrag_ = v; }
    // The hand tool redraws the view while it drags.
    bool ViewScrollRedraw() const { return viewScrollRedraw_; }
    void SetViewScrollRedraw(bool v) { viewScrollRedraw_ = v; }
    // Pointer events of document windows go through their input thread.
    bool UseInputThread() const { return useInputThread_; }
    void SetUseInputThread(bool v) { useInputThread_ = v; }

    // --- Colours around and behind the canvas -------------------------------

    uint32_t GetOutsideColor() const { return outsideColor_; }
    void SetOutsideColor(uint32_t v) { outsideColor_ = v; }
    uint32_t GetCheckerColor1() const { return checkerColor1_; }
    void SetCheckerColor1(uint32_t v) { checkerColor1_ = v; }
    uint32_t GetCheckerColor2() const { return checkerColor2_; }
    void SetCheckerColor2(uint32_t v) { checkerColor2_ = v; }
    int32_t GetCheckerSize() const { return checkerSize_; }
    void SetCheckerSize(int32_t v) { checkerSize_ = v; }
    // Background of the custom-drawn panels: the desktop's menu-bar colour,
    // opaque, 0xAARRGGBB.
    uint32_t PanelColor() const;

    // --- Zoom and binarisation ----------------------------------------------

    // Ascending, from 1/64 to 64.
    const std::vector<double>& ZoomLevels() const { return zoomLevels_; }
    double MaxZoom() const { return zoomLevels_.back(); }

    CDither& GetDither() { return dither_; }
    const CDither& GetDither() const { return dither_; }

private:
    int32_t copyX_ = 0;
    int32_t copyY_ = 0;
    int32_t copyResolution_ = kDefaultCopyResolution;
    uint64_t copySource_ = 0;
    bool antsShow_ = true;
    bool fitZoom_ = false;
    bool layerPreview_ = false;
    bool dirtyOverlay_ = false;
    bool selectPenMode_ = false;
    int32_t selectPenErase_ = 0;
    uint32_t quickMaskColor_ = 0xFFFF0000u;
    uint8_t quickMaskAlpha_ = 0x60;
    int32_t selectDisplay_ = kSelectAnts;
    uint32_t selectColorValue_ = 0xFF0000FFu;
    uint8_t selectColorAlpha_ = 0x60;
    bool rulerShow_ = true;
    int32_t rulerSuppress_ = 0;
    int32_t overlayTextOff_ = 0;
    TMangaGrid grid_;
    bool guideShow_ = true;
    bool brushsizeShow_ = false;
    bool skipGrid_ = false;
    bool secondViewBuffer_ = true;
    int32_t viewRotDeg_ = 30;
    int32_t frameMarginX_ = 2;
    int32_t frameMarginY_ = 6;
    int32_t frameMarginUnit_ = 0;
    int32_t layerThumbSize_ = 36;
    bool zoomCenter_ = false;
    bool reverseDragZoom_ = false;
    int32_t dragZoomType_ = 0;
    int32_t dragZoomDir_ = 0;
    bool rightSpoit_ = false;
    bool largeRenderBuffer_ = false;
    bool scrollCache_ = false;
    bool tileCache_ = false;
    bool renderAfterZoomDrag_ = true;
    bool viewScrollRedraw_ = true;
    bool useInputThread_ = false;
    uint32_t outsideColor_ = 0xFF707070u;
    uint32_t checkerColor1_ = 0xFFF8F8F8u;
    uint32_t checkerColor2_ = 0xFFE8E8E8u;
    int32_t checkerSize_ = 16;
    std::vector<double> zoomLevels_;
    CDither dither_;
};

} // namespace reru
