// The points the click tools place before a double click finishes their shape: what they belong
// to, when they go stale, and their band over every present of the view.

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "foundation/MangaTool.h"
#include "input/MangaEvent.h"
#include "input/MangaEventDisplay.h"
#include "input/MangaEventMouse.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// The tool's kind and, within it, which one: the tool bar button the user chose.
int32_t ToolIdentity(const CMangaTool& tool)
{
    // Kinds with no case below keep variant 0, so switching buttons inside such a kind does not
    // change the identity.
    int32_t variant = 0;
    switch (tool.kind) {
    case ToolBrushKind: variant = tool.brushVariant; break;
    case ToolShapeKind: variant = tool.shapeVariant; break;
    case ToolSelectKind: variant = tool.selectVariant; break;
    case ToolObject: variant = tool.objectVariant; break;
    case ToolMove: variant = tool.moveVariant; break;
    case ToolViewKind: variant = tool.viewVariant; break;
    case ToolIndexed: variant = tool.indexedTool; break;
    default: break;
    }
    // The kind sits above the low eight bits, so kind 3 with variant 2 gives 770. Kinds stay apart
    // as long as a variant is between 0 and 255.
    return tool.kind * 256 + variant;
}

} // namespace

CMangaEvent::TClickPointOwner CMangaEvent::CurrentClickPointOwner() const
{
    TClickPointOwner owner;
    owner.set = true;
    owner.engine = GetEngine();
    // Without an undo object, an engine or a tool the matching fields keep their defaults, so two
    // snapshots taken in the same state still compare equal.
    if (const CMangaUndo* undo = GetUndo())
        owner.serial = undo->GetSerial();
    if (owner.engine) {
        owner.layer = owner.engine->GetCurrentLayer();
        owner.width = owner.engine->GetWidth();
        owner.height = owner.engine->GetHeight();
    }
    if (tool_)
        owner.tool = ToolIdentity(*tool_);
    return owner;
}

void CMangaEvent::AddClickPoint(const CVector2<double>& p)
{
    // The first point alone records the owner. Later points do not refresh it, so a change made
    // between two clicks still shows against the state at the first one.
    if (clickPoints_.empty()) {
        clickPointOwner_ = CurrentClickPointOwner();
        clickPointsStale_ = false;
    }
    clickPoints_.push_back(p);
}

void CMangaEvent::ClearClickPoints()
{
    clickPoints_.clear();
    releasePoints_.clear();
    clickPointOwner_ = TClickPointOwner();
    clickPointsStale_ = false;
}

bool CMangaEvent::ClickPointsStale() const
{
    if (clickPoints_.empty() || !clickPointOwner_.set)
        return false;
    // Staleness latches: an undo followed by a redo back to the old serial does not revive the
    // points. ClearClickPoints, or a first point in an empty list, lifts it.
    if (clickPointsStale_)
        return true;
    const TClickPointOwner now = CurrentClickPointOwner();
    const TClickPointOwner& was = clickPointOwner_;
    clickPointsStale_ = now.engine != was.engine || now.serial != was.serial || now.layer != was.layer ||
        now.width != was.width || now.height != was.height || now.tool != was.tool;
    return clickPointsStale_;
}

// Stale points count as none even while they are still stored, waiting for DropStaleClickPoints.
size_t CMangaEvent::PendingClickPoints() const { return ClickPointsStale() ? 0 : clickPoints_.size(); }

bool CMangaEvent::DropStaleClickPoints(IRedrawTarget* window)
{
    if (!ClickPointsStale())
        return false;
    ClearClickPoints();
    // The present draws no band now: what the window showed of it goes.
    if (view_ && window)
        view_->Present(window);
    return true;
}

void CMangaEvent::Reset(bool clearKeys, IRedrawTarget* window)
{
    // Read before the other Reset runs, because afterwards the list can no longer tell whether a
    // band was on show.
    const bool hadPoints = !clickPoints_.empty();
    Reset(clearKeys);
    if (hadPoints && view_ && window)
        view_->Present(window);
}

void CMangaEventDisplay::DrawPendingPoints(IRedrawTarget* window)
{
    const CMangaEventMouse* mouse = event_->GetMouse();
    const CMangaTool* tool = event_->GetTool();
    const CMangaControl* control = event_->GetControl();
    // While drawingBand_ is set, the band function that started the present draws the lines itself
    // afterwards; without this test they would be drawn twice.
    if (drawingBand_ || !mouse || !tool || !control || event_->PendingClickPoints() == 0 || !mouse->CollectsClickPoints())
        return;
    DrawClickPointLines(window);
}

} // namespace reru
