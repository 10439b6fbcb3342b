// 3D perspective objects added through the 3D editor, and the editor as their property dialog.

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "foundation/MessageTable.h"
#include "objects/Object3DWin.h"
#include "objects/ObjectPanelHost.h"
#include "objects/ObjectWin.h"
#include "objects/ViewCentre.h"
#include "panels/tools/ToolWindowHost.h"

namespace {

// UI message of a new 3D object's name.
constexpr int kMsg3DName = 22;
// The box a 3D object gets around the view's centre when nothing is selected.
constexpr int kBoxWidth = 640;
constexpr int kBoxHeight = 480;

// The selection's bounds, or the box around the window's centre on the canvas.
reru::NRECT New3DObjectBox() {
  reru::CMangaEngine* document = ToolWindowHost().Document();
  // Without a document there is no canvas to centre on, so the box starts at the origin.
  if (document == nullptr) return {0, 0, kBoxWidth, kBoxHeight};
  if (const reru::CMangaSelect* selection = document->GetSelects().ActiveItem()) {
    if (selection->GetImage().HasContent()) {
      // The bounds are checked as well as the content flag, so a selection with no width or height
      // falls through to the default box.
      const reru::NRECT bounds = selection->GetImage().ContentBounds();
      if (bounds.width > 0 && bounds.height > 0) return bounds;
    }
  }
  const reru::NPOINT centre = ClientCentreOnCanvas();
  // Half the box size is taken off the centre: a centre at (1000, 800) gives a box at (680, 560),
  // 640 by 480.
  return {static_cast<int>(centre.x) - kBoxWidth / 2, static_cast<int>(centre.y) - kBoxHeight / 2, kBoxWidth,
          kBoxHeight};
}

}  // namespace

// The object is created only after the editor closes with OK, so Cancel leaves the layer and its
// history untouched. The box is worked out before the editor opens, from the selection and view as
// they are then.
void TFormObject::Add3DObject() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  if (document == nullptr || FormObject3D == nullptr) return;
  reru::CMangaLayer* layer = document->GetCurrentLayer();
  if (layer == nullptr || !layer->IsVector() || layer->Locked()) return;
  const reru::NRECT box = New3DObjectBox();
  TFormObject3D& editor = *FormObject3D;
  editor.targetRect = box;
  editor.NewScene();
  if (editor.ShowModal() != mrOk) return;
  // The editor may have let other windows run; the layer is looked up again.
  layer = document->GetCurrentLayer();
  if (layer == nullptr || !layer->IsVector()) return;
  reru::CMangaVector* object = document->InsertVector(layer, layer->VectorInsertIndex());
  if (object == nullptr) return;
  if (reru::CMangaUndo* undo = host.Undo()) {
    // The step is recorded after the insertion because it names the object by the list's active
    // index, read once the new object is in the list.
    undo->PushVectorAdd(document->GetLayers().ActiveIndex(), layer->GetVectors().ActiveIndex(), "Vector (3D)");
  }
  object->Set3D(reru::GetMessageText(kMsg3DName));
  object->SetEngine(document);
  object->SetRectValues(box.x, box.y, box.width, box.height);
  editor.StoreObject(*object);
  object->ResetThumbnail();
  object->UpdateThumbnail();
  layer->SetModified();
  document->SetModified();
  RefreshAfterAdd();
}

// The editor works on the object's own list and scene, so both are copied into the editor's
// backups before it is shown. Cancel copies them back and only lays the document window out again,
// with no undo step and no modified flag.
void TFormObject::Edit3DObject(reru::CMangaVector& object, int layerIndex, int index) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  if (document == nullptr || FormObject3D == nullptr || object.GetObjects3D() == nullptr) return;
  TFormObject3D& editor = *FormObject3D;
  editor.LoadObject(object);
  editor.backupList.Assign(*object.GetObjects3D());
  editor.backupScene.Assign(object.GetScene3D());
  if (editor.ShowModal() != mrOk) {
    reru::CObjects3DList* list = object.GetObjects3D();
    list->Assign(editor.backupList);
    object.GetScene3D().Assign(editor.backupScene);
    // The scene is tied to the object's own list again after the copy, so it does not matter which
    // list the assignment leaves it with.
    object.GetScene3D().SetList(list);
    ObjectPanelHost().LayoutDocument();
    return;
  }
  if (reru::CMangaUndo* undo = host.Undo()) undo->PushVectorEdit(object, layerIndex, index, "Vector(3D)");
  editor.StoreObject(object);
  // The old thumbnail is dropped before the update, so the row shows the stored scene.
  object.ResetThumbnail();
  object.UpdateThumbnail();
  if (reru::CMangaLayer* layer = document->GetLayer(layerIndex)) layer->SetModified();
  document->SetModified();
  RefreshAfterAdd();
}
