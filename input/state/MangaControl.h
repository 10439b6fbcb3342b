#pragma once

// The tool state that every document shares: the brushes in use and the
// stroke record being drawn, the foreground and background colours and every
// option of the tool options panel. The application keeps one for the whole
// process; the tool options panel and the colour windows write it, the input
// dispatcher, the brush stroke input and the edit commands read it. UI
// thread only.

#include <cstdint>

#include "brush/BrushInfo.h"
#include "brush/BrushStroke.h"
#include "brush/IriNuki.h"
#include "image/GradMap.h"

namespace reru {

class CImage1;
class CImage8;
class CImage32;

// The brush tool's stroke shapes (brushShapeMode).
enum TBrushShapeMode : int32_t {
    BrushShapeFreehand = 0,
    BrushShapeLine = 1,
    BrushShapePolyline = 2,
    BrushShapePolygon = 3,
    BrushShapeRectangle = 4,
    BrushShapeEllipse = 5,
    BrushShapeCurve = 6,
};

class CMangaControl {
public:
    static constexpr uint32_t kDefaultFore = 0xFF000000u;
    static constexpr uint32_t kDefaultBack = 0xFFFFFFFFu;
    // Gap closing of the bucket and the wand by the panel's "+" .. "+++++".
    static constexpr int32_t kGapSteps[5] = {2, 4, 8, 12, 15};

    CMangaControl();
    CMangaControl(const CMangaControl&) = delete;
    CMangaControl& operator=(const CMangaControl&) = delete;

    // --- Fields, set by the tool options panel unless noted ---------------------

    // The brush tool's definition; the brush palette points it at its
    // selected brush. The stroke record draws with it.
    CBrushInfo* activeBrush = nullptr;
    CBrushStroke stroke;
    CBrushInfo brushInfo;
    CBrushInfo eraserInfo;
    CBrushInfo stampInfo;
    uint32_t foreColor = kDefaultFore;
    uint32_t backColor = kDefaultBack;
    // Brushes erase and shape fills use colour 0 (the colour window's
    // transparent chip).
    uint8_t transparentColor = 0;
    uint8_t antiAlias = 1;
    // Off: every sample is drawn at pressure 1.0.
    uint8_t pressure = 1;
    uint8_t brushDither = 0;
    uint8_t eraseDither = 0;
    int32_t brushShapeMode = BrushShapeFreehand;
    // Set by the main window while a pointer pen is near (and aimed at a
    // window); cleared when it lifts or leaves.
    uint8_t pointerPen = 0;
    uint8_t pointerPenOver = 0;
    // Last pointer pen pressure, 0 .. 1; 1.0 once the pen leaves.
    double pointerPressure = 1.0;
    // Strokes follow a spline through their points rather than straight segments.
    uint8_t curveInterpolation = 1;
    // 1 while the current stroke tapers at both ends.
    int32_t taper = 0;
    TIriNuki taperCurve;
    // Stabiliser window 0 .. 40 for brushes without their own.
    int32_t correction = 0;
    // Pen strokes follow pointer messages instead of tablet packets (main window menu).
    uint8_t useMouseCoordinates = 0;
    int32_t dotSize = 1;
    // 0 copies pixels from the stamp source, 1 paints a pattern.
    int32_t stampMode = 0;
    // 0 solid, 1 soft, 2 dither.
    int32_t stampType = 0;
    // The pattern of stamp mode 1 at the depth the texture window chose; the
    // other two are null. Not owned.
    CImage32* stampPattern32 = nullptr;
    CImage8* stampPattern8 = nullptr;
    CImage1* stampPattern1 = nullptr;
    uint8_t spoitIgnoreColor = 1;
    uint8_t spoitIgnoreDraft = 0;
    uint8_t fillAntiAlias = 0;
    uint8_t fillCentre = 0;
    double lineWidth = 10.0;
    // 0 .. 255.
    int32_t fillOpacity = 255;
    uint8_t fillOddEven = 0;
    uint8_t fillAspect = 0;
    uint8_t fillRound = 0;
    double fillRoundRatio = 1.0;
    uint8_t bucketAntiAlias = 0;
    // 0 merged picture, 1 active layer.
    int32_t bucketType = 0;
    int32_t bucketExtend = 0;
    // Gap closing in pixels, 0 off.
    int32_t bucketLeak = 0;
    // Black pixels are protected (Ctrl suspends it).
    uint8_t bucketProtect = 1;
    int32_t bucketTolerance = 1;
    // 0 fore to background, 1 fore to transparent, 2 transparent to fore, 3 custom.
    int32_t gradColor = 1;
    // 0 linear, 1 circle.
    int32_t gradType = 0;
    // 0 clamp, 1 repeat, 2 mirror.
    int32_t gradWrap = 0;
    CGradMap<TBpp32> gradMap;
    uint8_t selectAntiAlias = 1;
    uint8_t selectCentre = 0;
    int32_t wandType = 0;
    int32_t wandExtend = 0;
    int32_t wandLeak = 0;
    // The wand also reads the selection.
    uint8_t wandRef = 1;
    int32_t wandTolerance = 1;
    uint8_t wandAntiAlias = 0;
    uint8_t selectOddEven = 0;
    uint8_t selectAspect = 0;
    uint8_t selectRound = 0;
    double selectRoundRatio = 1.0;
    uint8_t selectPenAntiAlias = 1;
    // The move tool picks the layer under the click.
    uint8_t moveActive = 0;
    // Each drag of the move tool is committed.
    uint8_t moveUndo = 0;
    // Comic frame division uses the environment's gaps.
    uint8_t divideUseEnvironment = 1;
    int32_t divideWidth = 4;
    int32_t divideHeight = 8;
    // 0 pixels, 1 millimetres.
    int32_t divideWidthUnit = 0;
    int32_t divideHeightUnit = 0;

    // --- Brushes and stroke -------------------------------------------------------

    // The brush tool's definition; the stroke record draws with it. Null
    // leaves the brush tool without a brush.
    void SetBrushInfo(CBrushInfo* info);
    CBrushInfo* GetBrushInfo() const { return activeBrush; }
    CBrushStroke& GetStroke() { return stroke; }
    const CBrushStroke& GetStroke() const { return stroke; }
    CBrushInfo& GetEraserInfo() { return eraserInfo; }
    CBrushInfo& GetStampInfo() { return stampInfo; }
    // The stamp type decides the stamp brush's soft edge.
    void SetStampType(int32_t type);
    bool IsTaper() const { return taper == 1; }

    // --- Colours --------------------------------------------------------------------

    // Opaque whatever the stored alpha.
    uint32_t GetForeColor() const { return foreColor | 0xFF000000u; }
    uint32_t GetBackColor() const { return backColor | 0xFF000000u; }
    void SetForeColor(uint32_t colour) { foreColor = colour | 0xFF000000u; }
    void SetBackColor(uint32_t colour) { backColor = colour | 0xFF000000u; }
    void SwapColors();
    // Black on white.
    void ResetColors();
    // What 8-bit layers paint with: 255 minus the mean of the three channels.
    int ForeDarkness() const;
    int BackDarkness() const;
    // What 1-bit layers paint with: 1 from darkness 128 up.
    int ForeBit() const { return ForeDarkness() >= 128 ? 1 : 0; }

    // --- Shape modes the mouse tools test -----------------------------------------------

    bool IsShapeLine() const { return brushShapeMode == BrushShapeLine; }
    bool IsShapeRectangle() const { return brushShapeMode == BrushShapeRectangle; }
    bool IsShapeEllipse() const { return brushShapeMode == BrushShapeEllipse; }
    bool IsFreehand() const { return brushShapeMode == BrushShapeFreehand; }

    // --- Panel values ---------------------------------------------------------------------

    // Percent 0 .. 100 (clamped) to 0 .. 255, rounded half up: 50 gives 128.
    static int32_t OpacityFromPercent(int percent);
    // The gap closing of a "+" .. "+++++" choice: 0 while its box is off or
    // for an index outside the list.
    static int32_t GapFromChoice(bool on, int index);
    void SetFillOpacityPercent(int percent) { fillOpacity = OpacityFromPercent(percent); }
    void SetBucketLeak(bool on, int index) { bucketLeak = GapFromChoice(on, index); }
    void SetWandLeak(bool on, int index) { wandLeak = GapFromChoice(on, index); }
};

} // namespace reru
