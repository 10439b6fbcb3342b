#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "brush/BrushDab.h"
#include "brush/BrushSet.h"
#include "brush/StrokeComposite.h"
#include "image/BezierPath.h"
#include "image/DirtyRect.h"
#include "image/Image1.h"
#include "image/Image32.h"
#include "image/Image8.h"
#include "image/ImageTile.h"
#include "image/Rect.h"
#include "image/Vector2.h"

struct lua_State;

namespace reru {

class CBrushInfo;
class CBrushStroke;
class CMangaDensity;
class CStrokeMaterial;
struct TPaintColor;

// The pattern images of the stamp tool in pattern mode; at most one is set.
struct TPatternParam {
    const CImage32* image32 = nullptr;
    const CImage8* image8 = nullptr;
    const CImage1* image1 = nullptr;
};

// Draws brush strokes into one layer. A stroke is the start copy plus the stroke: most kinds
// never write the layer but gather coverage or colour in per-stroke buffers in canvas
// coordinates, and after every walker call the changed rectangle of the layer is rebuilt from
// the start copy and those buffers. Overlapping dabs of a stroke thus never build up beyond what
// the buffers hold, and a stroke can be redrawn from scratch. On 1-bit layers most kinds write
// the layer directly.
//
// Before a stroke the caller sets the kind, erase mode, origin and protect-alpha flag, binds the
// target of the layer's depth, calls StartTimer at pen-down and then the walker (DrawLatestSegment
// per pen move, DrawSegment to redraw). One thread at a time.
class CMangaBrush {
public:
    // The least steps (distance from the last dab over the radius) of the disc renderers: the
    // pen, hard eraser and edge pens, and the airbrush and soft eraser. The walker reads them
    // too, to pass over steps that surely fall short.
    static constexpr double kDiscStep = 0.1;
    static constexpr double kSoftDiscStep = 0.15;

    // --- Renderer state -----------------------------------------------------------------------
    int32_t kind = 19;          // 0 .. 18; 19 matches no renderer, so nothing draws
    int32_t targetBits = 0;     // 32, 8, 1, or 0 with no target bound
    uint8_t snapToPoints = 0;   // each stroke point starts a new step (DrawSegmentAtPoints)
    uint8_t throughEnd = 0;     // the walk also takes the position `to` itself (DrawSegmentThroughEnd)
    double softScale = 1.4;     // radius factor of the soft kinds
    TBrushSet32 target32;
    TBrushSet8 target8;
    TBrushSet1 target1;
    uint8_t keepAlpha = 0;      // protect alpha: painting keeps each pixel's alpha
    int32_t originX = 0;        // layer offset on the canvas: layer + origin addresses the
    int32_t originY = 0;        // buffers and the selection mask
    uint32_t strokeTick = 0;    // millisecond clock at pen-down
    uint8_t eraseMode = 0;
    TPatternParam patternParam;
    double lastDabX = 0.0;      // position of the last dab that drew
    double lastDabY = 0.0;
    NRECT lastSegmentRect;      // dirty area of the previous walker call of the stroke
    std::vector<CVector2<double>> rollerPoints;
    double rollerPos = 0.0;
    std::vector<int32_t> randomTable; // refilled at every stroke start
    CDirtyRect copiedCells;     // cells the smudge and mix renderers already copied
    int32_t lastEndIndex = 0;   // `to` of the previous walker call
    uint8_t firstDab = 1;       // set at stroke start until a dab draws
    // Set by StartTimer: the next walker call begins a stroke whatever its range (see
    // DrawSegment).
    uint8_t strokeStartPending = 1;
    // Dabs drawn since the stroke started, for timing views.
    uint32_t dabsDrawn = 0;

    // --- Script state (filled by the script host) ----------------------------------------------
    lua_State* luaState = nullptr;
    uint8_t scriptReady = 0;
    uint8_t scriptAntiAlias = 1;
    NRECT scriptRect;
    std::unique_ptr<CImageTile32> scratch32;
    std::unique_ptr<CImageTile8> scratch8;
    std::unique_ptr<CImageTile1> scratch1;
    CDirtyRect scriptCells;     // 128-pixel cells, layer pixels, touched by script shapes
    CVector2<double> direction;
    CVector2<double> normal;
    std::vector<CVector2<double>> polygon;
    CBezierPath bezier;
    uint32_t scriptForeColor = 0xFF000000;
    uint32_t scriptBackColor = 0xFFFFFFFF;
    int32_t canvasWidth = 1;
    int32_t canvasHeight = 1;
    int32_t canvasDpi = 600;
    double canvasAngle = 0.0;
    double width = 1.0;
    double widthMax = 1.0;
    double widthMin = 0.5;
    double opacity = 1.0;
    int32_t paramValues[10] = {};
    double baseX = -1.0;
    double baseY = -1.0;
    int32_t scriptOriginX = 0;
    int32_t scriptOriginY = 0;
    std::string errorMessage;
    // Where script shapes go: 0 straight into the layer, 1 into the stroke's coverage,
    // composited like pen dabs. Each renderer keeps its own, so scripts of several strokes at
    // once cannot switch each other's.
    int32_t scriptDrawMode = 0;
    uint8_t previewMode = 0;    // a brush preview is being drawn (the scripts can ask)
    uint8_t previewDrawing = 0; // set during the preview's walker call

    static constexpr int kRandomTableSize = 1024;

    CMangaBrush();
    ~CMangaBrush();
    CMangaBrush(const CMangaBrush&) = delete;
    CMangaBrush& operator=(const CMangaBrush&) = delete;

    void SetKind(int newKind) { kind = newKind; }
    int GetKind() const { return kind; }
    void SetOrigin(int x, int y)
    {
        originX = x;
        originY = y;
    }
    void SetKeepAlpha(bool on) { keepAlpha = on ? 1 : 0; }
    void SetPatternParam(const CImage32* image32, const CImage8* image8, const CImage1* image1);

    // Each unbinds first, then binds the layer, its start copy, the density object's buffers and
    // the selection mask (null for none). False, with nothing bound, when the layer, the start
    // copy or the density object is missing. Binding leaves the stroke state alone.
    bool BindTarget32(CImageTile32* layer, CImageTile32* startCopy, CMangaDensity* density, CImageTile8* mask);
    bool BindTarget8(CImageTile8* layer, CImageTile8* startCopy, CMangaDensity* density, CImageTile8* mask);
    bool BindTarget1(CImageTile1* layer, CImageTile1* startCopy, CMangaDensity* density, CImageTile8* mask);
    void UnbindTargets();

    // Roller position and points emptied; the random table refilled from the generator seeded
    // with the clock.
    void ResetStrokeState();
    // Pen-down: records the clock and marks the next walker call as a stroke start.
    void StartTimer();
    void SetCanvasInfo(int w, int h, int dpi, double angle);
    // False for the kinds that need colour to work with (watercolours, blur, smudge, mix) on
    // 1-bit layers.
    static bool KindFitsDepth(int kind, int depth);
    // Frees what a running script holds: the scratch images and the script's state.
    void CloseScript();

    // --- Script host (ScriptHost.cpp) ------------------------------------------------------------
    // A script stroke opens its own Lua state at its first dab and keeps it until the next open,
    // a query or the renderer's end. Every call into the script is protected and bounded in
    // steps and memory; errors become errorMessage (chunk and main) or a failed query.

    // Opens the script of the stroke's brush: scratch images for the bound layer, a new state,
    // the chunk run once. scriptReady tells whether it ran.
    void OpenScript(CBrushStroke& stroke);
    // The pen-up: the script's last (x, y, p) when it has one, then, in drawing mode 1, the
    // compositing of what it drew.
    void FinishScript(CBrushStroke& stroke, const TBrushStrokeParam& settings, double x, double y, double p);
    // Whether the script opens and its main (0, 0, 1) runs without an error. A script stopped
    // by one of its bounds fails without the limit notice: its caller shows the failure.
    bool TestScript(CBrushStroke& stroke);
    // The answers of param1 .. param10 (index 0 .. 9): name, bounds (swapped when reversed, kept
    // within 0 .. 100) and default. False, with the outputs untouched, when there is no answer.
    bool GetScriptParam(CBrushStroke& stroke, int index, std::wstring& name, int32_t& min, int32_t& max,
                        int32_t& def);
    bool GetScriptUseBase(CBrushStroke& stroke, uint8_t& flag);
    // Size within 0.1 .. 2000 and ratio within 0 .. 1; outputs untouched on failure.
    bool GetScriptDefaultSize(CBrushStroke& stroke, double& size, double& ratio);

    // --- Script shapes (ScriptShapes.cpp) --------------------------------------------------------
    // Shapes in layer pixels. Each follows the script drawing mode, the selection mask, protect
    // alpha and erase mode of the bound target (nothing without one) and widens scriptRect and
    // scriptCells by its box, drawn or not. Polygons and paths use the non-zero rule.

    void ScriptFillPolygon(const std::vector<CVector2<double>>& points, uint32_t colour, uint8_t opacity);
    // Several closed contours filled together (inner contours may cut holes).
    void ScriptFillPath(const std::vector<std::vector<CVector2<double>>>& contours, uint32_t colour,
                        uint8_t opacity);
    void ScriptFillRect(int x, int y, int w, int h, uint32_t colour, uint8_t opacity);
    // A hard disc or, with hard off, a soft one of the given hardness.
    void ScriptFillCircle(double cx, double cy, double r, uint32_t colour, uint8_t opacity, bool hard,
                          double hardness);
    uint32_t ScriptGetPixel(int x, int y) const;
    uint8_t ScriptGetAlpha(int x, int y) const;
    void ScriptSetPixel(int x, int y, uint8_t r, uint8_t g, uint8_t b, int opacity);
    void AddScriptRect(const NRECT& r);
    void AddScriptPixel(int x, int y);
    // Fills the script's polygon and then its Bezier path, and empties both.
    void ScriptFillFigures(uint32_t colour, uint8_t opacity);
    // The sub-sample grid of script discs: finer for small radii.
    static int ScriptCircleGrid(double radius);

    // --- The walker ----------------------------------------------------------------------------

    // Walks positions from..to (exclusive) of the stroke, dab by dab, then rebuilds the dirty
    // area of the layer. True when some dab drew; dirty gets the changed area in layer pixels
    // (empty when nothing changed).
    bool DrawSegment(CBrushStroke& stroke, NRECT& dirty, const TBrushStrokeParam& settings, int from, int to);
    // DrawSegment with every stroke point starting a step.
    bool DrawSegmentAtPoints(CBrushStroke& stroke, NRECT& dirty, const TBrushStrokeParam& settings, int from,
                             int to);
    // DrawSegment that also places a dab at position `to` itself: the ranges that end a stroke.
    bool DrawSegmentThroughEnd(CBrushStroke& stroke, NRECT& dirty, const TBrushStrokeParam& settings, int from,
                               int to);
    // The per-move entry: draws the newest settled segment of the stroke.
    bool DrawLatestSegment(CBrushStroke& stroke, NRECT& dirty, const TBrushStrokeParam& settings, bool average);
    // The stroke's end: the segments that DrawLatestSegment still holds back for the curve's
    // look-ahead, through the last stroke point itself. Script brushes end in FinishScript and the
    // dot pens draw whole segments, so for those nothing is drawn here.
    bool DrawStrokeEnd(CBrushStroke& stroke, NRECT& dirty, const TBrushStrokeParam& settings);
    // False for the kinds DrawStrokeEnd leaves alone.
    bool DrawsThroughEnd() const;
    // The colour pick-up at a stroke's first dab.
    void PickUpColor(CBrushStroke& stroke, const TBrushStrokeParam& settings);

    // --- Helpers of the image-tip renderers ----------------------------------------------------

    // Size of a w x h tip turned by the angle and scaled: each side rounded up, made even, plus
    // one pixel of margin on each side.
    static void TipSize(int w, int h, double scale, double angle, int& outW, int& outH);
    // The stroke position at t (within point index) and just after it, for the stroke direction.
    static void TipDirection(const CBrushStroke& stroke, int index, double t, CVector2<double>& at,
                             CVector2<double>& next);
    // Turns the angle by the brush's angle and random-angle slots; the follow slot at 0 starts
    // from 0 instead of the stroke direction.
    static void TipAngle(const CBrushInfo& info, int followSlot, int angleSlot, int randomSlot, double& angle);

    // --- Paint of the watercolour kinds --------------------------------------------------------

    // Mixes the paint with what the user sees at the four corners (x +- s, y +- s) of the dab:
    // the paint buffer over the layer (32-bit targets only), mixing rate mix, load rate load.
    void PickPaintColor(const TBrushDab& dab, TPaintColor& paint, double s, double mix, double load);

    // --- Smudge and mix work buffer -----------------------------------------------------------

    // Marks the cells of copiedCells that rectangle r (buffer pixels) touches and fills those
    // not yet filled in this stroke from the layer (at cell minus origin), each channel or value
    // widened by << 8.
    void CopyLayerCells32(const NRECT& r);
    void CopyLayerCells8(const NRECT& r);

    // --- Roller frames -------------------------------------------------------------------------

    // The tip drawn as frame f of the ribbon, lastIndex being the number of tips - 1: in turn,
    // from the stroke's random table with Random Order, and the last tip again past the last
    // frame when Repeated is off. Null without tips.
    CStrokeMaterial* RollerTip(int frame, int lastIndex, const CBrushInfo& info) const;
    // Colours a copy of a frame in place: Apply Color turns it into a ramp from the foreground
    // (dark) to the background colour (light), Hue and Hue Jitter turn the hue of its coloured
    // pixels.
    void ColorizeTip(int frame, CImage32& tip, const TBrushDab& dab) const;

    // --- Compositing ---------------------------------------------------------------------------

    // Rebuilds rectangle r (layer pixels) of the bound layer from the start copy and the
    // buffers, as the current kind composites.
    void Composite32(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r);
    void Composite8(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r);
    void Composite1(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r);

    // --- Renderers, in the walker's call order ---------------------------------------------------
    // Each returns at once unless the current kind is its own; drawn is set when it wrote.

    void DrawDotLine(TBrushDab& dab, int index, uint8_t& drawn);
    void DrawScript(TBrushDab& dab, int index, double stepRatio, double t, uint8_t& drawn);
    void DrawBitmap(TBrushDab& dab, int index, double stepRatio, double t, uint8_t& drawn);
    void DrawScatter(TBrushDab& dab, int index, double stepRatio, double t, uint8_t& drawn);
    void DrawScatterWatercolor(TBrushDab& dab, int index, double stepRatio, double t, uint8_t& drawn);
    void DrawBitmapWatercolor(TBrushDab& dab, int index, double stepRatio, double t, uint8_t& drawn);
    void DrawRoller(TBrushDab& dab, double stepRatio, double t, uint8_t& drawn);
    void DrawPen(TBrushDab& dab, double stepRatio, uint8_t& drawn);
    void DrawEdgePen(TBrushDab& dab, double stepRatio, uint8_t& drawn);
    void DrawEdgePen2(TBrushDab& dab, double stepRatio, uint8_t& drawn);
    void DrawAirbrush(TBrushDab& dab, double stepRatio, uint8_t& drawn);
    void DrawWatercolor(TBrushDab& dab, double stepRatio, uint8_t& drawn);
    void DrawEraser(TBrushDab& dab, double stepRatio, uint8_t& drawn);
    void DrawStamp(TBrushDab& dab, double stepRatio, uint8_t& drawn);
    void DrawPattern(TBrushDab& dab, double stepRatio, uint8_t& drawn);
    void DrawBlur(TBrushDab& dab, double stepRatio, uint8_t& drawn);
    void DrawSmudge(TBrushDab& dab, double stepRatio, uint8_t& drawn);
    void DrawMix(TBrushDab& dab, double stepRatio, uint8_t& drawn);

private:
    // Set while TestScript opens the script: the state it makes reports no limit itself.
    bool testingScript_ = false;

    // The buffers of the bound target, whatever its depth.
    struct TBuffers {
        CImageTile8* mask = nullptr;
        CImageTile8* coverage = nullptr;
        CImageTile16* coverage16 = nullptr;
        CImageTile8* edgeOuter = nullptr;
        CImageTile8* edgeInner = nullptr;
    };
    TBuffers BoundBuffers() const;
    // The common opening of the disc renderers: the kind matches, the step is long enough (or
    // this is the stroke's first dab); then the dab's square joins the dirty area.
    bool OpenDisc(int rendererKind, double threshold, TBrushDab& dab, double stepRatio) const;
    void DrawEdgeDiscs(const TBrushDab& dab, double innerRadius, uint8_t& drawn);

    // The 8-bit corner mix of the watercolour paint.
    void PickPaintValue(const TBrushDab& dab, TPaintColor& paint, double s, double mix, double load);
    // Mixes the paint of the bound depth with the given mixing and load options (0 .. 100).
    void MixPaint(const TBrushDab& dab, TPaintColor& paint, int mixOption, int loadOption);

    // One tip of an image-tip dab, turned and scaled into its material's scratch image and
    // placed on the layer.
    struct TPlacedTip {
        CStrokeMaterial* material = nullptr;
        bool shape = true; // scratch8 holds the ink shape; else scratch32 the coloured tip
        int left = 0, top = 0, width = 0, height = 0;
    };
    // The angle of the stroke's direction at the dab.
    double StrokeDirection(const TBrushDab& dab, int index, double t) const;
    // The stroke direction at the dab as an angle, turned by the brush's rotation slots.
    double TipAngleAt(const TBrushDab& dab, int index, double t, const CBrushInfo& info, int followSlot) const;
    // Scales the tip to the diameter (times its relative scale), from the fitting reduced level,
    // turned by the angle, and places it centred on (cx, cy); widens the dab's rectangle.
    bool PlaceTip(TBrushDab& dab, CStrokeMaterial* material, double relativeScale, double diameter, bool shape,
                  double angle, double cx, double cy, TPlacedTip& tip) const;
    // A random tip for a scatter particle, turned from the direction by the rotation slots from
    // followSlot on and thrown within the dab's radius. False without tips; tip.material stays
    // null when the tip could not be placed.
    bool PlaceParticle(TBrushDab& dab, const CBrushInfo& info, double direction, double size, bool shape,
                       int followSlot, TPlacedTip& tip) const;
    // Cuts the placed tip by the selection mask of the bound target.
    void ReduceTipByMask(TPlacedTip& tip) const;
    // Paints a placed tip into the layer (bitmap and scatter), with the colour options of the
    // slots given.
    void PaintTip(const TBrushDab& dab, TPlacedTip& tip, int colorJitterSlot, int hueJitterSlot);
    // Paints a placed shape tip with the carried paint (bitmap and scatter watercolour); a
    // particle goes through scratch32 first.
    void PaintTipWet(const TBrushDab& dab, TPlacedTip& tip, bool particle);
    // Adds the particle credit of a scatter dab; the particle size for this dab.
    double ScatterCredit(TBrushDab& dab, CBrushInfo& info);

    // The smudge and mix opening: the source square around the last dab filled into the work
    // buffer. Its rectangle in buffer pixels comes back.
    NRECT SmudgeSource(const TBrushDab& dab);

    // Compositing of the kinds that do not paint a coverage with one colour.
    void RestoreRect32(const NRECT& r);
    void RestoreRect8(const NRECT& r);
    void RestoreRect1(const NRECT& r);
    void CompositeBlur32(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r);
    void CompositeBlur8(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r);
    // The parts of r that the previous call of the stroke did not blur; false when none.
    bool BlurParts(const NRECT& r, std::vector<NRECT>& parts) const;
    void CompositePattern32(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r);
    void CompositePattern8(const CBrushInfo& info, const NRECT& r);
    void CompositePattern1(const CBrushInfo& info, const NRECT& r);
    // The tip material the pattern paints, or null for the stamp tool's pattern images.
    const CStrokeMaterial* PatternMaterial(const CBrushInfo& info, bool& useMaterial) const;
    void CompositeStamp32(const CBrushInfo& info, const NRECT& r);
    // The compositing of those kinds at each depth; false for the other kinds.
    bool CompositeKind32(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r);
    bool CompositeKind8(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r);
    bool CompositeKind1(const CBrushInfo& info, const NRECT& r);
    bool ScriptPaint() const;
    bool ScriptErase() const;
    // Script paint over an area wider or higher than 1000 pixels composites cell by cell.
    bool LargeScriptArea() const;
    // The rectangles a composite of r runs over: r itself, or the script's cells over a large area.
    std::vector<NRECT> CompositeAreas(const NRECT& r) const;
    // The buffers the current kind paints onto a layer of that depth, in order; how many.
    int Paints32(const TBrushStrokeParam& settings, TCoverPaint* paints) const;
    int Paints8(const TBrushStrokeParam& settings, TCoverPaint* paints) const;
    // The walker's compositing step for the bound depth.
    void CompositeStroke(const CBrushInfo& info, const TBrushStrokeParam& settings, const NRECT& r);

    // What the layer shows of the buffers, armed at pen-down.
    CComposeTracker tracker_;
};

} // namespace reru
