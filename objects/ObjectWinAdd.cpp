// What every command that adds an object or applies an object dialog does afterwards.

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "objects/ObjectWin.h"
#include "panels/tools/ToolWindowHost.h"

void TFormObject::RefreshAfterAdd() {
  IToolWindowHost& host = ToolWindowHost();
  if (reru::CMangaEngine* document = host.Document()) {
    if (reru::CMangaLayer* layer = document->GetCurrentLayer()) layer->RenderVectors();
  }
  host.ClearAndRedraw();
  // The navigator's layout and the layer list's row of the changed layer.
  host.UpdateForms(0x20 | 0x1);
  host.RefreshUndoButtons();
  FormResize(this);
}
