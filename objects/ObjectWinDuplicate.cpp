// The duplicate command: a copy of the active object directly above it.

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "objects/ObjectWin.h"
#include "panels/tools/ToolWindowHost.h"

void TFormObject::DuplicateObject() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  if (document == nullptr) return;
  reru::CMangaLayer* layer = document->GetCurrentLayer();
  if (layer == nullptr || !layer->IsVector() || layer->Locked()) return;
  reru::CMangaVectors& list = layer->GetVectors();
  // Objects are held by pointer: the source stays where it is while the copy is inserted.
  const reru::CMangaVector* source = list.ActiveItem();
  if (source == nullptr) return;
  // Directly above the active object, whatever else is selected.
  const int index = list.ActiveIndex() + 1;
  reru::CMangaVector* copy = document->InsertVector(layer, index);
  if (copy == nullptr) return;
  if (reru::CMangaUndo* undo = host.Undo()) {
    undo->PushVectorAdd(document->GetLayers().ActiveIndex(), list.ActiveIndex(), "Vector (Copy)");
  }
  copy->CopyFrom(*source, document);
  layer->SetModified();
  document->SetModified();
  RefreshAfterAdd();
}
