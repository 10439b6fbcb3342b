#pragma once

// The display part of a document's input dispatcher: the rubber bands drawn
// straight onto the document window over the presented view picture while a
// drag is under way. Each band first presents the view's picture, which
// wipes the one before. The bands themselves come with the drag feedback;
// until then nothing is drawn.

namespace reru {

class CMangaEvent;
class IRedrawTarget;

class CMangaEventDisplay {
public:
    explicit CMangaEventDisplay(CMangaEvent* event) : event_(event) {}
    virtual ~CMangaEventDisplay() = default;
    CMangaEventDisplay(const CMangaEventDisplay&) = delete;
    CMangaEventDisplay& operator=(const CMangaEventDisplay&) = delete;

    CMangaEvent* GetEvent() const { return event_; }

    // The straight brush line from the last stroke point to the pointer.
    virtual void DrawStrokeLine(IRedrawTarget* /*window*/) {}
    virtual void DrawRectBand(IRedrawTarget* /*window*/) {}
    virtual void DrawEllipseBand(IRedrawTarget* /*window*/) {}
    virtual void DrawPolylineBand(IRedrawTarget* /*window*/, bool /*closed*/) {}
    // The line of the gradient, ruler and divide tools.
    virtual void DrawLineBand(IRedrawTarget* /*window*/) {}
    virtual void DrawCurveBand(IRedrawTarget* /*window*/) {}

private:
    CMangaEvent* event_;
};

} // namespace reru
