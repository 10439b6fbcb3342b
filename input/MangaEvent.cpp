/*
 * Wires one window's input together: it creates the brush, display and mouse parts, binds them to
 * the view, tool, data and control of a document, and passes pointer events on to the mouse part.
 * Document questions go through the view to its engine and from there to the settings and snap
 * state, with null returned as soon as a link is absent. Bind has to run before those questions
 * can find anything, while Reset also works unbound.
 */
#include "input/MangaEvent.h"

#include "brush/BrushInfo.h"
#include "document/LumbraData.h"
#include "document/MangaEngine.h"
#include "imaging/MangaSystem.h"
#include "image/NoiseScreen.h"
#include "input/MangaEventBrush.h"
#include "input/MangaEventDisplay.h"
#include "input/MangaEventMouse.h"
#include "input/state/MangaControl.h"
#include "view/MangaView.h"

namespace reru {

CMangaEvent::CMangaEvent()
    : brush_(std::make_unique<CMangaEventBrush>(this)),
      display_(std::make_unique<CMangaEventDisplay>(this)),
      mouse_(std::make_unique<CMangaEventMouse>(this))
{
    // Reset uses the mouse and brush parts, so it can run only after the initialisers have made
    // them. control_ is still null here, and the stroke record is skipped.
    Reset(true);
    BuildNoiseScreen();
}

// The view may still hold the overlay set in Bind; the shared flag tells it that display_ is gone.
CMangaEvent::~CMangaEvent() { *alive_ = false; }

void CMangaEvent::Bind(CMangaView* view, CMangaTool* tool, LumbraData* data, CMangaControl* control)
{
    view_ = view;
    tool_ = tool;
    data_ = data;
    control_ = control;
    // Whatever presents the view (a redraw after a command, a scroll, the ants) shows the
    // pending click points again.
    if (view_)
        view_->SetPresentOverlay([this, alive = alive_](IRedrawTarget* window) {
            // The lambda owns a copy of the flag's shared pointer, so the flag can be read after
            // this object has died; the members are touched only while it is true.
            if (*alive)
                display_->DrawPendingPoints(window);
        });
}

void CMangaEvent::Bind(IMangaView* view, CMangaTool* tool, LumbraData* data, CMangaControl* control)
{
    // A view of another class becomes null in the cast, and the event is then bound without a
    // view.
    Bind(dynamic_cast<CMangaView*>(view), tool, data, control);
}

CMangaUndo* CMangaEvent::GetUndo() const { return data_ ? data_->GetUndo() : nullptr; }

bool CMangaEvent::IsDrawing() const { return brush_->IsDrawing(); }

bool CMangaEvent::IsPressed() const { return mouse_ && mouse_->IsPressed(); }

void CMangaEvent::Reset(bool clearKeys)
{
    mouse_->ResetPress();
    brush_->SetDrawing(false);
    if (control_)
        control_->GetStroke().Clear();
    ClearClickPoints();
    mouse_->ResetTemporary();
    if (clearKeys) {
        temporaryMode_ = 0;
        keys_.Clear();
    }
}

void CMangaEvent::SetBrushPart(std::unique_ptr<CMangaEventBrush> part)
{
    // A null part is ignored, so brush_ stays set and the calls that use it unchecked remain
    // valid.
    if (part)
        brush_ = std::move(part);
}

void CMangaEvent::SetMousePart(std::unique_ptr<CMangaEventMouse> part)
{
    if (part)
        mouse_ = std::move(part);
}

CMangaEngine* CMangaEvent::GetEngine() const { return view_ ? view_->GetEngine() : nullptr; }

CMangaSystem* CMangaEvent::GetSystem() const
{
    CMangaEngine* engine = GetEngine();
    return engine ? engine->GetSystem() : nullptr;
}

CMangaAlign* CMangaEvent::GetAlign() const
{
    CMangaEngine* engine = GetEngine();
    return engine ? engine->GetAlign() : nullptr;
}

bool CMangaEvent::FloatingActive() const { return view_ && view_->GetFloating()->IsActive(); }

int CMangaEvent::HandDragMode() const { return FloatingActive() ? 0 : mouse_->HandMode(); }

bool CMangaEvent::SelectPenMode() const
{
    const CMangaSystem* system = GetSystem();
    return system && system->SelectPenMode();
}

bool CMangaEvent::BrushUsesCentre() const
{
    const CBrushInfo* info = control_ ? control_->GetBrushInfo() : nullptr;
    return info && info->Type() == BrushScript && info->useBase;
}

void CMangaEvent::Redraw(IRedrawTarget* window) const
{
    if (view_)
        view_->Redraw(window);
}

// --- Pointer forwarding ----------------------------------------------------------------------

uint32_t CMangaEvent::MouseDown(IRedrawTarget* window, int32_t button, double x, double y, double value1,
    double value2)
{
    return mouse_->MouseDown(window, button, x, y, value1, value2);
}

uint32_t CMangaEvent::MouseMove(IRedrawTarget* window, int32_t button, double x, double y, double value1,
    double value2)
{
    return mouse_->MouseMove(window, button, x, y, value1, value2);
}

uint32_t CMangaEvent::MouseUp(IRedrawTarget* window, int32_t button, double x, double y, double value1,
    double value2)
{
    // Cleared before the release is passed on, so the mouse part handles it with the subpixel flag
    // already off.
    subpixelInput_ = 0;
    return mouse_->MouseUp(window, button, x, y, value1, value2);
}

uint32_t CMangaEvent::DoubleClick(IRedrawTarget* window) { return mouse_->DoubleClick(window); }

} // namespace reru
