#pragma once

// The brush part of a document's input dispatcher: it turns the samples of
// one pen or mouse stroke into points of the shared stroke record and draws
// them into the current layer (or the selection mask while the selection pen
// is on), and at the stroke's end records one undo step.
//
// The dispatcher reaches it only through the virtual members below. The
// stroke drawing itself (permission, sample handling, stroke end and press
// clean-up) comes with the brush stroke input; until then these accept no
// stroke and draw nothing.

#include <cstdint>

#include "brush/StrokePoint.h"
#include "image/Vector2.h"

namespace reru {

class CMangaEvent;
class CMangaEventMouse;
class IRedrawTarget;

class CMangaEventBrush {
public:
    explicit CMangaEventBrush(CMangaEvent* event) : event_(event) {}
    virtual ~CMangaEventBrush() = default;
    CMangaEventBrush(const CMangaEventBrush&) = delete;
    CMangaEventBrush& operator=(const CMangaEventBrush&) = delete;

    CMangaEvent* GetEvent() const { return event_; }

    // From the first accepted sample of a stroke to its end or abort.
    bool IsDrawing() const { return drawing_ != 0; }
    void SetDrawing(bool on) { drawing_ = on ? 1 : 0; }

    // Whether the current tool, layer and keys let a stroke draw now.
    virtual bool MayDraw() { return false; }
    // Whether the keys and the curve guide let a stroke begin now: not while
    // Ctrl is held over the curve guide, the curve is missing or was edited
    // less than kCurveSettleMs ago, nor while Space, Alt, Shift, the
    // non-conversion key or A is held (the key hint then names them).
    virtual bool CanBegin();
    static constexpr uint32_t kCurveSettleMs = 300;
    // One stroke sample in canvas coordinates; force keeps it even when the
    // pointer is not dragging (tails, dot pen, paths).
    virtual void AddSample(IRedrawTarget* /*window*/, TStrokePoint& /*point*/, bool /*force*/) {}
    // The stroke's final sample; returns the panel refresh mask.
    virtual uint32_t EndStroke(IRedrawTarget* /*window*/, double /*x*/, double /*y*/, double /*pressure*/) { return 0; }
    // A new press while a stroke or a move-tool drag is unfinished: the drag
    // is dropped or the stroke discarded without an undo step. True when
    // something was dropped.
    virtual bool Press(IRedrawTarget* /*window*/, uint8_t& /*floatingPending*/, CMangaEventMouse* /*mouse*/)
    {
        return false;
    }

    // Per-stroke state.
    uint8_t snapDecided = 0;
    int32_t strokeKind = 0;
    // Direction of the stroke: the pointer's recent screen motion, decayed.
    CVector2<double> strokeDirection;
    uint32_t strokeFore = 0xFF000000u;
    uint32_t strokeBack = 0xFFFFFFFFu;

private:
    CMangaEvent* event_;
    uint8_t drawing_ = 0;
};

} // namespace reru
