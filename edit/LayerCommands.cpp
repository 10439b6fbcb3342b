/*
 * Carries out edits of the layer list asked for by an input event. Commands resolve the event
 * through FindCommandTarget into an engine, an undo list and a view, and leave without effect when
 * that fails. Duplicating and deleting pass through RunBySelection, which picks the one-layer or
 * the several-layer function; flags and opacity share ChangeLayers, and the depth conversions
 * share ConvertCurrent. Undo records are taken before the change because they hold the state being
 * replaced, except for a single added layer, whose record needs the index the model gave it.
 */
#include "edit/LayerCommands.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaInputInterface.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "edit/CommandTarget.h"
#include "edit/ProgressFrame.h"
#include "edit/SelectionFill.h"
#include "objects/scene3d/Objects3DList.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// The 3D guide a new 3D layer holds.
constexpr int kGuideWidth = 640;
constexpr int kGuideHeight = 480;

// Null marks an unknown kind. AddLayer tests this before it touches the document, so a kind added
// to AddOfKind must be added here too or it is never reached.
const char* AddName(int kind)
{
    switch (kind) {
    case kAddFolder: return "Layer Add (Folder)";
    case kAdd1bpp: return "Layer Add (1bpp)";
    case kAdd8bpp: return "Layer Add (8bpp)";
    case kAdd32bpp: return "Layer Add (32bpp)";
    case kAdd64bpp: return "Layer Add (64bpp)";
    case kAddVector: return "Layer Add (Vector)";
    case kAddText: return "Layer Add (Text)";
    case kAdd3D: return "Layer Add (3D)";
    case kAddMask: return "Layer Add (Mask)";
    case kAddStencil: return "Layer Add (Stencil)";
    default: return nullptr;
    }
}

// The document model's add of the kind, placed by the folder rule.
CMangaLayer* AddOfKind(CMangaEngine& engine, int kind, int& index)
{
    // index comes back as the place of the new layer, which AddLayer records and makes current.
    // The three uses of AddLayer8 differ only in the last argument, and a 3D layer starts as an
    // ordinary vector layer that Make3DGuide fills afterwards.
    switch (kind) {
    case kAddFolder: return engine.AddFolder(index, true);
    case kAdd1bpp: return engine.AddLayer1(index, true);
    case kAdd8bpp: return engine.AddLayer8(index, true, 0);
    case kAdd32bpp: return engine.AddLayer32(index, true);
    case kAdd64bpp: return engine.AddLayer64(index, true);
    case kAddVector:
    case kAdd3D: return engine.AddVectorLayer(index, true);
    case kAddText: return engine.AddTextLayer(index, true);
    case kAddMask: return engine.AddLayer8(index, true, 1);
    case kAddStencil: return engine.AddLayer8(index, true, 2);
    default: return nullptr;
    }
}

// The canvas point under the centre of the view, inside the canvas.
void ViewCentreOnCanvas(const CMangaView& view, const CMangaEngine& engine, int& x, int& y)
{
    double cx = 0.0, cy = 0.0;
    view.ScreenToCanvas(double(view.ViewWidth() / 2), double(view.ViewHeight() / 2), cx, cy);
    auto whole = [](double v, int limit) {
        // Converting a NaN or an infinity to int is undefined, so both become 0 here, before the
        // cast below.
        if (!std::isfinite(v))
            return 0;
        // Clamping happens while the value is still a double, so a far-off point cannot overflow
        // the int. The limit is inclusive: with a limit of 1000, 1000.7 gives 1000, 250.9 gives
        // 250 and -3.7 gives 0.
        return int(std::clamp(std::trunc(v), 0.0, double(limit)));
    };
    x = whole(cx, engine.GetWidth());
    y = whole(cy, engine.GetHeight());
}

void Make3DGuide(const TCommandTarget& t, CMangaLayer& layer)
{
    // When no object can be inserted, the new layer simply stays a vector layer without a guide,
    // and AddLayer carries on with it.
    CMangaVector* object = t.engine->InsertVector(&layer, 0);
    if (!object)
        return;
    object->Set3D(L"3D");
    if (object->GetObjects3D())
        AddStage3D(*object->GetObjects3D());
    int cx = 0, cy = 0;
    ViewCentreOnCanvas(*t.view, *t.engine, cx, cy);
    // The position is the guide's top left corner, half its size back from the centre: a centre of
    // (1000, 700) gives (680, 460). A centre near the canvas's left or top edge gives negative
    // coordinates.
    object->SetPosition(cx - kGuideWidth / 2, cy - kGuideHeight / 2);
    object->UpdateThumbnail();
    // Drawn last, once the object has its stage, its box and its position.
    layer.RenderVectors();
}

// Several layers are selected when the count of selection flags is not 1.
bool SeveralSelected(const CMangaEngine& engine) { return engine.GetLayers().SelectedCount() > 1; }

// When the document allows it: `one` on the current layer with one layer
// selected, else `several`, under the wait cursor. False when refused.
bool RunBySelection(IMangaInput* event, bool (CMangaEngine::*allowed)() const, void (*one)(IMangaInput*),
                    void (*several)(IMangaInput*))
{
    // The target found here serves only the test. The chosen function gets the event and resolves
    // it again, so it can also be called on its own.
    TCommandTarget t;
    if (!FindCommandTarget(event, t) || !(t.engine->*allowed)())
        return false;
    CWaitCursorScope wait;
    (SeveralSelected(*t.engine) ? several : one)(event);
    // True tells that the function was called; it does not tell whether it changed anything.
    return true;
}

// Has no null tests, so it may be used only after FindCommandTarget has accepted the same event,
// as in DuplicateLayerCommand after RunBySelection returned true.
CMangaEngine* EngineOf(IMangaInput* event) { return event->GetView()->GetEngine(); }

std::vector<int32_t> AsRecordIndices(const std::vector<int>& indices)
{
    return std::vector<int32_t>(indices.begin(), indices.end());
}

// The three flags the toggles change.
enum class EFlag { Clipping, ProtectAlpha, Locked };

bool FlagOf(const CMangaLayer& layer, EFlag flag)
{
    switch (flag) {
    case EFlag::Clipping: return layer.IsClipping();
    case EFlag::ProtectAlpha: return layer.ProtectAlpha();
    case EFlag::Locked: return layer.Locked();
    }
    // Reached only by a value outside the enumeration.
    return false;
}

void SetFlag(CMangaLayer& layer, EFlag flag, bool on)
{
    switch (flag) {
    case EFlag::Clipping: layer.SetClipping(on); break;
    case EFlag::ProtectAlpha: layer.SetProtectAlpha(on); break;
    case EFlag::Locked: layer.SetLocked(on); break;
    }
}

// `apply` on the current layer, its properties recorded under `name`, or,
// with several selected, on each selected layer `include` takes, their flags
// recorded under `severalName`.
template <class TApply, class TInclude>
void ChangeLayers(const TCommandTarget& t, const char* name, const char* severalName, TApply apply,
                  TInclude include)
{
    // The current layer must exist: it is dereferenced without a test, and both callers check it
    // first.
    CMangaEngine& engine = *t.engine;
    CMangaLayer* current = engine.GetCurrentLayer();
    if (!SeveralSelected(engine)) {
        // A selection count of 0 or 1 comes here. The properties are read before apply runs, so
        // the record holds the old values.
        t.undo->PushLayerProp(engine.GetLayers().ActiveIndex(), current->GetProp(), name);
        apply(*current);
        return;
    }
    const std::vector<int> selected = SelectedLayerIndices(engine.GetLayers());
    // Every selected layer is recorded, including those that include turns down below; for them an
    // undo has nothing to change.
    t.undo->PushLayerFlags(engine, AsRecordIndices(selected), severalName);
    for (int i : selected)
        if (include(i))
            apply(*engine.GetLayer(i));
}

void ToggleFlag(IMangaInput* event, EFlag flag, const char* name, const char* severalName)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t) || !t.engine->GetCurrentLayer())
        return;
    CMangaEngine& engine = *t.engine;
    // The clipping flag changes the picture; the others do not.
    std::optional<CWaitCursorScope> wait;
    // Built only for clipping, yet declared outside the test so that the wait cursor lasts until
    // the function returns.
    if (flag == EFlag::Clipping)
        wait.emplace();
    // The new value is worked out once, from the current layer, before any layer changes. With the
    // current layer unlocked and another selected one locked, both end locked instead of swapping
    // states.
    const bool on = !FlagOf(*engine.GetCurrentLayer(), flag);
    ChangeLayers(
        t, name, severalName, [&](CMangaLayer& layer) { SetFlag(layer, flag, on); },
        // A layer inside a closed folder cannot be seen to change clipping.
        [&](int i) { return flag != EFlag::Clipping || engine.AreParentsOpen(i); });
    if (flag == EFlag::Clipping) {
        t.view->ClearCache();
        engine.SetModified();
    }
}

// The layers a delete of the current layer takes: it, and a folder's members.
int DeletedByCurrent(const CMangaEngine& engine)
{
    // Also serves DuplicateLayer as the number of layers a copy adds. A folder with three members
    // counts 4, a plain layer 1, and no current layer 0.
    const int index = engine.GetLayers().ActiveIndex();
    const CMangaLayer* current = engine.GetLayer(index);
    if (!current)
        return 0;
    return 1 + (current->IsFolder() ? int(engine.GetMembers(index).size()) : 0);
}

// The kind is tested before anything is recorded, so a layer that is turned down leaves no undo
// step. accepts is a plain function pointer and takes only lambdas without captures; convert is a
// template parameter because ConvertLayerTo8 captures toDensity.
template <class TConvert>
void ConvertCurrent(IMangaInput* event, const char* name, bool (*accepts)(const CMangaLayer&), TConvert convert)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t))
        return;
    CMangaLayer* layer = t.engine->GetCurrentLayer();
    if (!layer || !accepts(*layer))
        return;
    // A large layer takes a second or more: recording it and converting it go on in the progress
    // window, as the layer panel's other conversions do.
    CProgressFrame progress(false);
    // Must precede convert, which replaces the pixels the undo step has to bring back.
    t.undo->PushLayer(*layer, t.engine->GetLayers().ActiveIndex(), name);
    convert(*t.engine, layer);
    t.engine->SetModified();
    t.view->ClearCache();
}

} // namespace

// The two Add calls are tested separately, so a refused one leaves out only its own object.
void AddStage3D(CObjects3DList& list)
{
    if (CObject3D* stage = list.Add()) {
        stage->SetPlane(364.0, 273.0, 1, 1);
        stage->SetColor(CObject3D::StageColor());
        stage->SetName(L"Stage");
        // Four divisions along 364 and three along 273 make square cells, 91 on each side.
        stage->divlong = 4;
        stage->divshort = 3;
        stage->GetPlaneParams().stage = true;
        stage->PutOnGround(0.0);
    }
    if (CObject3D* box = list.Add()) {
        box->SetBox(100.0, 100.0, 100.0);
        box->SetColor(CObject3D::DefaultColor());
        box->SetName(L"Box1");
        box->PutOnGround(0.0);
    }
}

void AddLayer(IMangaInput* event, int kind)
{
    TCommandTarget t;
    const char* name = AddName(kind);
    if (!name || !FindCommandTarget(event, t))
        return;
    CMangaEngine& engine = *t.engine;
    const auto& layers = engine.GetLayers();
    // Looked up before the add, because inserting the new layer shifts the indices. With layer 2
    // current this is layer 3, and a null result means there is nothing above.
    const CMangaLayer* above = layers.Get(layers.ActiveIndex() + 1);
    const bool clipping = above && above->IsClipping() && !above->IsFolder();
    int index = -1;
    CMangaLayer* layer = AddOfKind(engine, kind, index);
    if (!layer)
        return;
    // The guide and the clipping flag are set before PushLayerAdd, so they belong to the added
    // layer and need no undo step of their own.
    if (kind == kAdd3D)
        Make3DGuide(t, *layer);
    if (clipping)
        layer->SetClipping(true);
    CWaitCursorScope wait;
    // Nothing has been recorded up to here, so a failed add above leaves neither an undo step nor
    // a different current layer.
    t.undo->PushLayerAdd(index, name);
    engine.SetCurrentLayer(index);
    engine.SetModified();
    t.view->ClearCache();
}

void DuplicateLayerCommand(IMangaInput* event)
{
    // The two duplicating functions do not mark the document modified themselves; this caller does
    // it for them, unlike the deleting functions, which set the mark on their own.
    if (RunBySelection(event, &CMangaEngine::CanDuplicate, DuplicateLayer, DuplicateSelectedLayers))
        EngineOf(event)->SetModified();
}

void DuplicateLayer(IMangaInput* event)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t))
        return;
    CMangaEngine& engine = *t.engine;
    const int current = engine.GetLayers().ActiveIndex();
    if (current < 0)
        return;
    // A plain layer or an empty folder adds one entry, so recording that entry is enough. A folder
    // with members adds several and needs the whole document recorded before the copy.
    if (engine.IsPlainOrEmptyFolder()) {
        int index = -1;
        if (!engine.DuplicateLayer(index))
            return;
        t.undo->PushLayerAdd(index, "Layer (Duplicate)");
        engine.SetCurrentLayer(index);
    } else {
        // The folder's copy is made whole or not at all: record only one
        // that fits.
        if (engine.GetLayers().Count() + DeletedByCurrent(engine) > CMangaEngine::kMaxLayers)
            return;
        t.undo->PushDocument(engine, "Folder (Duplicate)");
        int index = -1;
        engine.DuplicateLayer(index);
    }
    t.view->ClearCache();
}

void DuplicateSelectedLayers(IMangaInput* event)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t) || t.engine->GetLayers().Count() == 0)
        return;
    // Copies may land at several places in the list, which a record of one added layer could not
    // describe.
    t.undo->PushDocument(*t.engine, "Layers (Duplicate)");
    t.engine->DuplicateSelectedLayers();
    t.view->ClearCache();
}

void DeleteLayerCommand(IMangaInput* event)
{
    RunBySelection(event, &CMangaEngine::CanDelete, DeleteCurrentLayer, DeleteSelectedLayers);
}

void DeleteCurrentLayer(IMangaInput* event)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t))
        return;
    CMangaEngine& engine = *t.engine;
    const int index = engine.GetLayers().ActiveIndex();
    CMangaLayer* current = engine.GetLayer(index);
    // The model keeps at least one layer; a record of a delete it refuses
    // would put a second copy of the layer back at undo.
    if (!current || DeletedByCurrent(engine) >= engine.GetLayers().Count())
        return;
    // PushLayerDelete takes one layer, so a folder, whose members go with it, is recorded with the
    // whole document.
    if (current->IsFolder())
        t.undo->PushDocument(engine, "Layer (Deletes)");
    else
        t.undo->PushLayerDelete(*current, index, "Layer (Delete)");
    // The record above reads through current, so it has to come first; current must not be used
    // after this call.
    engine.DeleteLayer(index);
    engine.SetModified();
    t.view->ClearCache();
}

void DeleteSelectedLayers(IMangaInput* event)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t))
        return;
    CMangaEngine& engine = *t.engine;
    // Members of selected folders count even when they are not selected themselves. In a list of
    // three, selecting only a folder with two members gives 3, and the delete is refused.
    const size_t doomed = engine.GetSelectedWithMembers().size();
    if (doomed == 0 || int(doomed) >= engine.GetLayers().Count())
        return;
    t.undo->PushDocument(engine, "Layer (Deletes)");
    engine.DeleteSelectedLayers();
    engine.SetModified();
    t.view->ClearCache();
}

// The first name labels the undo step of a single layer, the second that of several.
void ToggleClipping(IMangaInput* event) { ToggleFlag(event, EFlag::Clipping, "Clipping", "Clipping2"); }

void ToggleProtectAlpha(IMangaInput* event)
{
    ToggleFlag(event, EFlag::ProtectAlpha, "ProtectAlpha", "ProtectAlpha2");
}

void ToggleLocked(IMangaInput* event) { ToggleFlag(event, EFlag::Locked, "Locked", "Locked2"); }

void SetLayerOpacity(IMangaInput* event, int opacity)
{
    TCommandTarget t;
    if (!FindCommandTarget(event, t) || !t.engine->GetCurrentLayer())
        return;
    // Clamped before narrowing: 300 becomes 255, where a bare cast would wrap it to 44, and -5
    // becomes 0.
    const uint8_t alpha = uint8_t(std::clamp(opacity, 0, 255));
    // The filter takes every index, so unlike clipping the opacity also changes on selected layers
    // inside closed folders.
    ChangeLayers(
        t, "Opacity", "Opacity2", [alpha](CMangaLayer& layer) { layer.SetAlpha(alpha); }, [](int) { return true; });
    t.view->ClearCache();
}

void ConvertLayerTo1(IMangaInput* event)
{
    // GetProgressCallback is called inside the second lambda, which runs once ConvertCurrent has
    // opened its progress window. The other two conversions do the same.
    ConvertCurrent(
        event, "Layer (to 1bpp)", [](const CMangaLayer& l) { return l.Is1bpp() || l.Is8bpp() || l.Is32bpp(); },
        [](CMangaEngine& engine, CMangaLayer* layer) { engine.ConvertTo1bpp(layer, GetProgressCallback()); });
}

void ConvertLayerTo8(IMangaInput* event, bool toDensity)
{
    ConvertCurrent(
        event, "Layer (to 8bpp)", [](const CMangaLayer& l) { return l.Is1bpp() || l.Is8bpp() || l.Is32bpp(); },
        [toDensity](CMangaEngine& engine, CMangaLayer* layer) {
            engine.ConvertTo8bpp(layer, toDensity, GetProgressCallback());
        });
}

void ConvertLayerTo32(IMangaInput* event)
{
    ConvertCurrent(
        event, "Layer (to 32bpp)",
        [](const CMangaLayer& l) { return l.Is1bpp() || l.Is8bpp() || l.Is32bpp() || l.IsText(); },
        [](CMangaEngine& engine, CMangaLayer* layer) { engine.ConvertTo32bpp(layer, GetProgressCallback()); });
}

} // namespace reru
