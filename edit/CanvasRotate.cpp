#include "edit/CanvasRotate.h"

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "edit/CommandTarget.h"
#include "foundation/Progress.h"
#include "imaging/MangaSystem.h"
#include "view/MangaView.h"

namespace reru {

namespace {

// The command's rotation numbers the engine's turns; the undo record keeps
// its own code for each.
struct TRotation {
    const char* name;
    int32_t undoCode;
};

constexpr TRotation kRotations[] = {
    {"Rotate (Right)", 0},       {"Rotate (Left)", 1},    {"Rotate (Mirror)", 3},
    {"Rotate (Upside Down)", 4}, {"Rotate (180deg)", 2},
};

bool CanDelete(const CMangaEngine& engine)
{
    bool draft = false, remains = false;
    for (int i = 0; i < engine.GetLayers().Count(); ++i) {
        draft = draft || engine.GetLayer(i)->IsDraft();
        // A layer inside a draft folder goes with it.
        remains = remains || !engine.IsDraftWithParents(i);
    }
    return draft && remains;
}

} // namespace

uint32_t RotateCanvas(IMangaInput* event, int rotation)
{
    TCommandTarget t;
    if (rotation < kRotateRight || rotation > kRotate180 || !FindCommandTarget(event, t))
        return 0;
    CWaitCursorScope wait;
    const TRotation& r = kRotations[rotation];
    t.undo->PushCanvasRotate(r.undoCode, r.name);
    t.engine->RotateCanvas(rotation, GetProgressCallback());
    t.engine->SetModified();
    t.view->ClearCache();
    return 0xAA0;
}

bool CanDeleteDraftLayers(IMangaInput* event)
{
    // A question the menu asks, not a request: while a command runs the answer is no, without
    // the refusal's notice.
    if (CMangaEngine::IsBusy())
        return false;
    TCommandTarget t;
    return FindCommandTarget(event, t) && CanDelete(*t.engine);
}

uint32_t DeleteDraftLayers(IMangaInput* event)
{
    TCommandTarget t;
    // With nothing left over the model refuses to delete the last layers,
    // and the scan below would find the same draft for ever.
    if (!FindCommandTarget(event, t) || !CanDelete(*t.engine))
        return 0;
    CMangaEngine& engine = *t.engine;
    {
        CWaitCursorScope wait;
        t.undo->PushDocument(engine, "Delete Draft");
    }
    // The outline is not drawn while the layers under it come and go.
    CMangaSystem* system = engine.GetSystem();
    const bool ants = system && system->AntsShow();
    if (system)
        system->SetAntsShow(false);
    auto& layers = engine.GetLayers();
    for (;;) {
        int draft = -1;
        for (int i = 0; i < layers.Count() && draft < 0; ++i)
            if (layers.Get(i)->IsDraft())
                draft = i;
        if (draft < 0)
            break;
        const int before = layers.Count();
        engine.DeleteLayer(draft);
        if (layers.Count() == before)
            break;
    }
    engine.SetModified();
    engine.SetCurrentLayer(layers.Count() - 1);
    if (system)
        system->SetAntsShow(ants);
    t.view->ClearCache();
    return 0xAA0;
}

} // namespace reru
