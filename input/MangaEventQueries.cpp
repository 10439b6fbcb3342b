// The questions the tools ask before they act: may the current layer be
// changed, is the pen in use, what is under the pointer.

#include <cmath>

#include "document/MangaEngine.h"
#include "document/MangaSelect.h"
#include "document/MangaVector.h"
#include "foundation/MangaTool.h"
#include "foundation/SystemServices.h"
#include "imaging/MangaSystem.h"
#include "input/LayerChecks.h"
#include "input/MangaEvent.h"
#include "input/MangaEventMouse.h"
#include "platform/Keys.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// Text balloons among the vector objects.
constexpr int32_t kTextBalloonType = 12;

// The right button takes a colour instead of drawing when the system setting says so, and editing
// has to be refused for that press.
bool RightButtonPicks(const CMangaEventMouse& mouse, const CMangaSystem* system)
{
    return mouse.GetButton() == CMangaEventMouse::kButtonSecondary && system && system->RightSpoit();
}

// The topmost visible text balloon of a vector layer that holds (x, y); -1 none.
int BalloonAt(const CMangaLayer& layer, int x, int y)
{
    const CMangaVectors& objects = layer.GetVectors();
    // Runs from the end of the list, where the topmost objects are, so the first match is the one
    // the user sees.
    for (int i = objects.Count() - 1; i >= 0; --i) {
        const CMangaVector* object = objects.Get(i);
        if (object && object->IsVisible() && object->GetType() == kTextBalloonType && object->GetRect().Contains(x, y))
            return i;
    }
    return -1;
}

bool TextLayerContains(const CMangaLayer& layer, int x, int y)
{
    return layer.IsText() && NRECT(layer.OffsetX(), layer.OffsetY(), layer.Width(), layer.Height()).Contains(x, y);
}

} // namespace

// Folders count as well: a layer that is itself visible and unlocked still fails when a folder
// around it is hidden or locked.
bool CMangaEvent::LayerShownAndUnlocked(int index) const
{
    const CMangaEngine* engine = GetEngine();
    return engine && LayerVisibleWithFolders(*engine, index) && !LayerLockedWithFolders(*engine, index);
}

// Refuses just one combination, a box tool on a vector layer in a transformed view. The same tool
// on another kind of layer, or another tool on that vector layer, passes.
bool CMangaEvent::CanShapeAct() const
{
    const CMangaEngine* engine = GetEngine();
    const CMangaLayer* layer = engine ? engine->GetCurrentLayer() : nullptr;
    if (!layer)
        return false;
    // Filled boxes on a vector layer are made upright; a turned view cannot show them as dragged.
    const bool boxTool = tool_ && (tool_->IsFillRect() || tool_->IsFillEllipse() || tool_->IsFrameRect());
    return !(layer->IsVector() && view_ && view_->GetInfo()->IsTransformed() && boxTool);
}

bool CMangaEvent::CanEditLayer() const
{
    if (FloatingActive() || mouse_->GetButton() == CMangaEventMouse::kButtonNoAction)
        return false;
    // The selection pen paints on the selection and leaves the layer alone, so a hidden or locked
    // layer does not stop it. This has to come before the layer check.
    if (SelectPenMode())
        return true;
    if (RightButtonPicks(*mouse_, GetSystem()))
        return false;
    const CMangaEngine* engine = GetEngine();
    return engine && LayerShownAndUnlocked(engine->GetLayers().ActiveIndex());
}

// layerIndex matters only when checkLayer is false. Otherwise the active layer is tested, and by
// the general rule for tools.
bool CMangaEvent::CanEditTextTarget(bool checkLayer, int layerIndex) const
{
    const CMangaEngine* engine = GetEngine();
    if (!engine)
        return false;
    if (!checkLayer)
        return LayerShownAndUnlocked(layerIndex);
    return LayerEditableByTools(*engine, engine->GetLayers().ActiveIndex());
}

bool CMangaEvent::CanNavigateOnly() const
{
    return !(FloatingActive() || mouse_->GetButton() == CMangaEventMouse::kButtonNoAction ||
        RightButtonPicks(*mouse_, GetSystem()));
}

// Without any selection the whole canvas counts as selected, hence the full value 255.
// InsideSelection answers false in the same case, so the two cannot replace each other.
int CMangaEvent::SelectionAt() const
{
    const CMangaEngine* engine = GetEngine();
    const CMangaSelect* select = engine ? engine->GetSelects().ActiveItem() : nullptr;
    if (!select || !select->GetImage().AnyTile())
        return 255;
    return select->GetImage().GetPixel(static_cast<int>(mouse_->GetX()), static_cast<int>(mouse_->GetY()));
}

bool CMangaEvent::InsideSelection() const
{
    const CMangaEngine* engine = GetEngine();
    const CMangaSelect* select = engine ? engine->GetSelects().ActiveItem() : nullptr;
    if (!select || !select->GetImage().HasContent())
        return false;
    return select->GetImage().GetPixel(static_cast<int>(mouse_->GetX()), static_cast<int>(mouse_->GetY())) != 0;
}

// Compares the unrounded position, because a cast to int would turn -0.5 into 0 and count it as
// inside. On a canvas 600 wide, 599.5 is inside and 600 is not.
bool CMangaEvent::PointerOnCanvas() const
{
    const CMangaEngine* engine = GetEngine();
    if (!engine)
        return false;
    const double x = mouse_->GetX();
    const double y = mouse_->GetY();
    return x >= 0 && x < engine->GetWidth() && y >= 0 && y < engine->GetHeight();
}

double CMangaEvent::DragDeltaX() const { return mouse_->selectionDrag ? mouse_->current.x - mouse_->press.x : 0.0; }

double CMangaEvent::DragDeltaY() const { return mouse_->selectionDrag ? mouse_->current.y - mouse_->press.y : 0.0; }

// Searches the vector layers from the top down and passes over hidden or locked ones, so a balloon
// beneath them can still be hit. The two indices are written only on a hit. With select the layer
// becomes current, but choosing the balloon itself is left to the caller.
bool CMangaEvent::HitTextObject(int& layerIndex, int& objectIndex, bool select)
{
    CMangaEngine* engine = GetEngine();
    if (!engine || !tool_ || !tool_->IsText() || IsKeyDown(plat::kVkSpace) || IsKeyDown(plat::kVkNonConvert) ||
        FloatingActive())
        return false;
    const int x = static_cast<int>(mouse_->GetX());
    const int y = static_cast<int>(mouse_->GetY());
    for (int i = engine->GetLayers().Count() - 1; i >= 0; --i) {
        const CMangaLayer* layer = engine->GetLayer(i);
        if (!layer->IsVector() || !LayerShownAndUnlocked(i))
            continue;
        const int object = BalloonAt(*layer, x, y);
        if (object < 0)
            continue;
        layerIndex = i;
        objectIndex = object;
        if (select)
            engine->SetCurrentLayer(i);
        return true;
    }
    return false;
}

bool CMangaEvent::HitTextLayer(int& layerIndex) const
{
    const CMangaEngine* engine = GetEngine();
    if (!engine || !tool_ || !tool_->IsText() || IsKeyDown(plat::kVkSpace) || IsKeyDown(plat::kVkNonConvert) ||
        FloatingActive())
        return false;
    const int x = static_cast<int>(mouse_->GetX());
    const int y = static_cast<int>(mouse_->GetY());
    // The current text layer wins where text layers overlap.
    const int current = engine->GetLayers().ActiveIndex();
    // Tested ahead of the loop so that a press keeps working on the text layer already in use,
    // whatever its place in the list.
    const CMangaLayer* layer = engine->GetLayer(current);
    if (layer && TextLayerContains(*layer, x, y) && LayerShownAndUnlocked(current)) {
        layerIndex = current;
        return true;
    }
    for (int i = 0; i < engine->GetLayers().Count(); ++i) {
        if (TextLayerContains(*engine->GetLayer(i), x, y) && LayerShownAndUnlocked(i)) {
            layerIndex = i;
            return true;
        }
    }
    return false;
}

// New text is allowed only where a press would not take up existing text: neither a balloon of the
// current vector layer nor a text layer may be there. The current layer must also be visible and
// unlocked, and no key may be held.
bool CMangaEvent::CanPlaceText(double x, double y) const
{
    const CMangaEngine* engine = GetEngine();
    if (!engine || !tool_ || !tool_->IsText() || !NoKeys() || FloatingActive())
        return false;
    const int current = engine->GetLayers().ActiveIndex();
    const CMangaLayer* layer = engine->GetLayer(current);
    if (!layer || !LayerShownAndUnlocked(current))
        return false;
    if (layer->IsVector() && BalloonAt(*layer, static_cast<int>(x), static_cast<int>(y)) >= 0)
        return false;
    // The index is needed only to make the call; what counts is whether anything was hit.
    int hit = -1;
    return !HitTextLayer(hit);
}

} // namespace reru
