#pragma once

// The brush part of a document's input dispatcher: it turns the samples of
// one pen or mouse stroke into points of the shared stroke record and draws
// them into the current layer (or the selection mask while the selection pen
// is on), and at the stroke's end records one undo step.
//
// The road of one stroke: the press starts the mouse part's drag; every
// sample becomes a stroke point and goes to AddSample, which draws only the
// new segment and refreshes only its rectangle; the release (or a pen sample
// of pressure 0) calls EndStroke, which adds the smoothing tail, applies the
// exit taper, cuts one undo record from the layer's working copy and empties
// the per-stroke buffers. Press discards a stroke that never ended.
//
// While a guide of the snap state is on, SnapSample pulls each sample onto
// it; the guides whose direction needs some movement first (parallel lines,
// axes, the 3D object) are decided once per stroke by DecideSnap, which
// re-projects and redraws what was drawn before.
//
// The dispatcher reaches the stroke through the virtual members; tests put
// recording parts in their place.

#include <cstdint>
#include <memory>

#include "brush/StrokePoint.h"
#include "image/Rect.h"
#include "image/Vector2.h"

namespace reru {

class CBrushInfo;
class CMangaBrush;
class CMangaEvent;
class CMangaEventMouse;
class CMangaLayer;
class IRedrawTarget;
struct TBrushStrokeParam;

class CMangaEventBrush {
public:
    // Undo names of a stroke.
    static constexpr const char* kUndoBrush = "Brush";
    static constexpr const char* kUndoSelectPen = "SelectPen";
    static constexpr const char* kUndoSelectErase = "SelectErase";
    // The result of a stroke on a vector layer: the object panels refresh.
    static constexpr uint32_t kVectorStrokeMask = 0x8080;
    // Keys and curve guide.
    static constexpr uint32_t kCurveSettleMs = 300;
    // Stroke settings.
    static constexpr uint32_t kMinIntervalMs = 25;
    static constexpr double kMinDistance = 1.0;
    // Repeats of the last sample at the stroke end, besides the stabiliser window.
    static constexpr int kTailRepeats = 3;
    // Strokes shorter than this many points get no tail.
    static constexpr int kTailMinPoints = 5;
    // A pointer pen lands softly: its first sample keeps this share of its pressure.
    static constexpr double kPointerPenLanding = 0.35;
    // The snap decision waits until the stroke is this far (view pixels) from its start.
    static constexpr double kSnapDecisionDistance = 15.0;
    // The refresh rectangle is the stroke bounds grown by this much.
    static constexpr int kRefreshMargin = 8;
    // Curve points farther than this (view pixels) from the pointer are never near.
    static constexpr double kCurveNearDistance = 100.0;
    // A curve snap looks this many points either side of the last one.
    static constexpr int kCurveWindow = 8;

    explicit CMangaEventBrush(CMangaEvent* event);
    virtual ~CMangaEventBrush();
    CMangaEventBrush(const CMangaEventBrush&) = delete;
    CMangaEventBrush& operator=(const CMangaEventBrush&) = delete;

    CMangaEvent* GetEvent() const { return event_; }
    // The dab renderer of this document window.
    CMangaBrush& GetRenderer() { return *renderer_; }

    // From the first accepted sample of a stroke to its end or abort.
    bool IsDrawing() const { return drawing_ != 0; }
    void SetDrawing(bool on) { drawing_ = on ? 1 : 0; }

    // --- Permission ---------------------------------------------------------------------

    // The current layer (or the selection mask) takes the active brush:
    // false without a brush, or for a brush kind that needs colour on a
    // 1-bit layer.
    bool LayerAccepts() const;
    // A guide is chosen and the brush draws freehand.
    bool SnapActive() const;
    // The keys and the curve guide let a stroke draw: not while Ctrl is held
    // over the curve guide, the pointer is away from the curve or the curve
    // was edited less than kCurveSettleMs ago, nor while Space, Alt, Shift,
    // the non-conversion key or A is held (the key hint then names them).
    bool KeysAllowDrawing();
    // Whether a stroke queued at a press may begin: as KeysAllowDrawing, but
    // the curve guide only needs a settled curve (the pointer has not moved
    // over it yet).
    virtual bool CanBegin();
    // The current tool, layer and keys let a stroke draw now.
    virtual bool MayDraw();

    // --- The stroke ---------------------------------------------------------------------

    // Writes the stroke record's per-stroke settings and the taper flag.
    void PrepareStroke(bool tabletCoordinates);
    // The renderer kind, erase mode and pattern images at a stroke's first
    // sample (strokeKind gets the kind).
    void SelectKind(const TStrokePoint& point);
    // One stroke sample in canvas coordinates; force keeps it even when the
    // pointer is not dragging (tails, dot pen, paths).
    virtual void AddSample(IRedrawTarget* window, TStrokePoint& point, bool force);
    // The stroke's final sample; returns the panel refresh mask.
    virtual uint32_t EndStroke(IRedrawTarget* window, double x, double y, double pressure);
    // A new press while a stroke or a move-tool drag is unfinished: the drag
    // is dropped or the stroke discarded without an undo step. True when a
    // pending move was dropped.
    virtual bool Press(IRedrawTarget* window, uint8_t& floatingPending, CMangaEventMouse* mouse);
    // At a stroke's first sample: an edge pen drawn with Ctrl keeps its
    // outline buffer for the next stroke.
    void UpdateEdgeFlag(const CBrushInfo& info);
    // Empties the per-stroke buffers (the edge pen's outline survives while
    // its flag is set and Ctrl held).
    void ClearStrokeBuffers();

    // --- Snapping -----------------------------------------------------------------------

    // Moves one sample (canvas coordinates) onto the guide.
    void SnapSample(TStrokePoint& sample);
    // The decision of the parallel, axis and 3D guides: the stroke's
    // direction picks the line, the points so far are projected onto it and
    // the stroke is drawn again.
    void DecideSnap(IRedrawTarget* window);
    void ProjectAxis(double& x, double& y) const;
    void ProjectAngle(double& x, double& y) const;
    void Project3D(double& x, double& y) const;
    // Turns angle by pi when (dx, dy) points the same way as it.
    static void OrientAngle(double dx, double dy, double& angle);
    // Index of the drawn curve point nearest the pointer (view pixels, closer
    // than kCurveNearDistance), its distance in distance; -1 unless the curve
    // guide is on and not being edited.
    int NearestCurvePoint(double& distance) const;

    // --- Timing of the last sample, for the latency benchmark ---------------------------

    struct TStageTimes {
        int64_t drawNs = 0;
        int64_t layerNs = 0;
        int64_t mergedNs = 0;
        int64_t viewNs = 0;
    };
    const TStageTimes& LastStageTimes() const { return stageTimes_; }

    // Per-stroke state.
    uint8_t snapDecided = 0;
    int32_t strokeKind = 0;
    // Direction of the stroke: the pointer's recent screen motion, decayed.
    CVector2<double> strokeDirection;
    uint32_t strokeFore = 0xFF000000u;
    uint32_t strokeBack = 0xFFFFFFFFu;

private:
    // The brush the current tool draws with; null without one.
    CBrushInfo* StrokeBrush() const;
    // Drawing parameters of the moment.
    void MakeParams(TBrushStrokeParam& params, const CBrushInfo& info, uint32_t fore, uint32_t back) const;
    // Binds the renderer to the selection mask or the current layer; false
    // when there is nothing to draw into.
    bool BindRenderer(CMangaLayer* layer);
    // After a segment was drawn: the rectangle (layer pixels, or mask
    // pixels) refreshed in the layer, the merged cache and the view.
    void RefreshDrawn(IRedrawTarget* window, CMangaLayer* layer, NRECT dirty, bool timed);
    // Redraws the whole stroke from its first point; dirty gets the area.
    bool RedrawStroke(const TBrushStrokeParam& params, NRECT& dirty);
    // Cuts the undo record of the stroke over rect from the working copy
    // and brings the copy up to date there.
    void PushUndo(CMangaLayer* layer, const NRECT& rect, const char* name);
    // Held-key test shared by KeysAllowDrawing and CanBegin.
    bool HeldKeysAllowDrawing();
    bool ShiftHeld() const;
    bool CtrlHeld() const;
    bool OnlyZHeld() const;

    CMangaEvent* event_;
    std::unique_ptr<CMangaBrush> renderer_;
    uint8_t drawing_ = 0;
    TStageTimes stageTimes_;
};

} // namespace reru
