// Editing a text layer in the text dialog: the layer panel's and the document window's command.

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "foundation/WaitCursor.h"
#include "objects/ObjectTextWin.h"
#include "panels/tools/ToolWindowHost.h"

void TFormObjectText::EditLayer(int layerIndex) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaLayer* layer = document != nullptr ? document->GetLayer(layerIndex) : nullptr;
  if (layer == nullptr || !layer->IsText()) return;
  reru::CMangaLayer copy;
  {
    reru::CWaitCursorScope wait;
    // The fonts must be listed before the load, which picks the layer's font by its index in the
    // box.
    FillFontList();
    LoadFromLayer(*layer);
    Memo->SetVisible(true);
    SetOpenerCaption(L"");
    CheckBoxPreview->SetEnabled(true);
    SpeedButton->SetEnabled(HasRecentFonts());
    copy.CopyFrom(*layer, document);
    previewLayer = layerIndex;
  }
  const bool ok = Run() == mrOk;
  // Back to -1, so that later previews go to the current layer again.
  previewLayer = -1;
  // The previews changed the layer itself.
  layer->CopyFrom(copy, document);
  if (ok) {
    reru::CWaitCursorScope wait;
    if (reru::CMangaUndo* undo = host.Undo()) undo->PushLayer(*layer, layerIndex, "Edit Text");
    StoreToLayer(*layer, true);
    layer->RenderText();
    layer->SetModified();
    document->SetModified();
    // Runs on OK alone, so fonts merely tried out do not enter the recent list.
    TRecentFontSlots faces = RecentFonts().Slots();
    reru::PushRecentFace(faces, ComboBoxFont->Text());
    RecentFonts().SetSlots(faces);
  }
  host.ClearAndRedraw();
  host.UpdateForms(0x1 | 0x20);
  host.RefreshUndoButtons();
}
