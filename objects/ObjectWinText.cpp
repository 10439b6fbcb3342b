// Adding and editing text objects through the text dialog, and the recent fonts.

#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "foundation/MessageTable.h"
#include "foundation/WaitCursor.h"
#include "input/state/MangaControl.h"
#include "objects/ObjectPanelHost.h"
#include "objects/ObjectTextWin.h"
#include "objects/ObjectWin.h"
#include "objects/RecentFonts.h"
#include "objects/ViewCentre.h"
#include "objects/text/FontList.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "platform/MessageBox.h"
#include "forms/Application.h"

namespace {

// UI messages.
constexpr int kMsgEditing = 2;
// Heads the question asked before an edit when the object's font is not in the font list; the face
// name is added below it.
constexpr int kMsgMissingFont = 32;
constexpr int kMsgEditText = 97;
constexpr int kMsgAddText = 98;
constexpr int kMsgEditTexts = 99;

constexpr const char* kLabelAddText = "Vector (Add Text)";
// Shared by the edit of one object and the edit of several, although the first records a single
// object and the second the whole layer.
constexpr const char* kLabelProperty = "Vector Property";

// Compares pointers, not contents, and gives -1 for an object that is not in the list.
int IndexOf(const reru::CMangaVectors& list, const reru::CMangaVector* object) {
  for (int i = 0; i < list.Count(); ++i) {
    if (list.Get(i) == object) return i;
  }
  return -1;
}

// Puts a line break between lines and none at the end: "a" and "b" give "a\nb", and no lines give
// an empty text.
std::wstring JoinLines(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? L"\n" : L"") + lines[i];
  return text;
}

// The bitmap of a text object at its depth, to be put back after a Cancel.
struct TSavedBitmap {
  int depth = 0;
  reru::CImageTile32 image32;
  reru::CImageTile8 image8;
  reru::CImageTile1 image1;
  int x = 0, y = 0;

  explicit TSavedBitmap(const reru::CMangaVector& object)
      : depth(object.GetImageBpp()), x(object.GetX()), y(object.GetY()) {
    // All three tiles are copied whatever the depth; the depth noted here decides which one
    // PutBack uses.
    image32.Copy(object.GetImage32());
    image8.Copy(object.GetImage8());
    image1.Copy(object.GetImage1());
  }
  void PutBack(reru::CMangaVector& object) const {
    const int type = reru::TMangaVectorProp::kText;
    if (depth == 32) {
      object.SetImage(type, image32);
    } else if (depth == 8) {
      object.SetImage(type, image8);
    } else if (depth == 1) {
      object.SetImage(type, image1);
    }
    // The position is set last, so it holds whatever SetImage did before it. For a depth other
    // than 32, 8 or 1 it is the only thing put back.
    object.SetPosition(x, y);
  }
};

}  // namespace

void TFormObject::AddTextAtViewCentre() {
  if (ToolWindowHost().Document() == nullptr) return;
  const reru::NPOINT at = ClientCentreOnCanvas();
  AddTextAt(int(at.x), int(at.y));
}

// Uses two objects in turn. A temporary one shows the previews while the dialog is open and is
// removed whatever the answer, without an undo step. After OK a second one is inserted, recorded
// and filled from the dialog, so one undo step covers the whole command.
void TFormObject::AddTextAt(int x, int y) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaLayer* layer = document != nullptr ? document->GetCurrentLayer() : nullptr;
  if (layer == nullptr || !layer->IsVector() || FormObjectText == nullptr) return;
  TFormObjectText& dialog = *FormObjectText;
  reru::CMangaVectors& list = layer->GetVectors();
  const int layerIndex = document->GetLayers().ActiveIndex();
  {
    reru::CWaitCursorScope wait;
    if (FormControl != nullptr && FormControl->CheckBoxTextAA != nullptr)
      dialog.CheckBoxAA->SetChecked(FormControl->CheckBoxTextAA->Checked());
    dialog.Memo->SetVisible(true);
    dialog.Memo->ClearLines();
    dialog.SetOpenerCaption(reru::GetMessageText(kMsgAddText));
    dialog.FillFontList();
    dialog.UpdateColumnFromFont();
    // The control's colours are made opaque by setting the alpha byte.
    dialog.textColor = host.Control().GetForeColor() | 0xFF000000u;
    dialog.edgeColor = host.Control().GetBackColor() | 0xFF000000u;
    dialog.DrawSwatches();
    dialog.SpeedButton->SetEnabled(dialog.HasRecentFonts());
    dialog.CheckBoxPreview->SetEnabled(true);
    dialog.previewLayer = -1;
  }
  // The layer's selection as it was, for after the preview object is gone.
  const int active = list.Count() > 0 ? list.ActiveIndex() : -1;
  // Noted before the preview is inserted, so the positions match the list again once the preview
  // has been removed.
  std::vector<bool> selected;
  for (int i = 0; i < list.Count(); ++i) selected.push_back(list.IsSelected(i));

  reru::CMangaVector* preview = nullptr;
  {
    reru::CWaitCursorScope wait;
    preview = document->InsertVector(layer, layer->VectorInsertIndex());
    if (preview == nullptr) return;
    preview->GetProp().antiAlias = dialog.CheckBoxAA->Checked();
    preview->SetText(reru::GetMessageText(kMsgEditing));
    preview->RenderText(preview->GetTextBalloon());
    preview->SetPosition(x, y);
    dialog.TakeBackup(*preview);
  }
  FormResize(this);
  dialog.previewObject = preview;
  const bool ok = dialog.Run() == mrOk;
  // Cleared before the object is removed from the layer, so the dialog is not left pointing at it.
  dialog.previewObject = nullptr;

  layer->RemoveObjects({preview});
  if (active != -1) {
    // SelectSingle makes the old object active again, and the loop then restores every flag. With
    // three objects, the second active and the last two selected, the flags become false, true,
    // true.
    list.SelectSingle(active);
    for (int i = 0; i < list.Count() && i < int(selected.size()); ++i) list.Flags().Set(i, selected[std::size_t(i)]);
    list.ValidateSelection();
  }
  if (!ok) {
    RefreshAfterAdd();
    return;
  }
  // The insert index is asked for again only after the old selection is back.
  reru::CMangaVector* object = document->InsertVector(layer, layer->VectorInsertIndex());
  reru::CMangaUndo* undo = host.Undo();
  if (object == nullptr) {
    RefreshAfterAdd();
    return;
  }
  // The place is looked up by pointer because the insert index was not kept.
  if (undo != nullptr) undo->PushVectorAdd(layerIndex, IndexOf(list, object), kLabelAddText);
  object->SetText(JoinLines(dialog.Memo->Lines()));
  dialog.StoreToObject(*object, true);
  object->RenderText(object->GetTextBalloon());
  // Set after rendering, in the same order as for the preview, so the text ends up at the point
  // asked for.
  object->SetPosition(x, y);
  layer->SetModified();
  document->SetModified();
  RefreshAfterAdd();
  PushRecentFont(dialog.ComboBoxFont->Text());
}

void TFormObject::PushRecentFont(const std::wstring& face) {
  // The slots are changed in a local copy, so nothing is kept until SetSlots writes them back.
  TRecentFontSlots faces = RecentFonts().Slots();
  reru::PushRecentFace(faces, face);
  RecentFonts().SetSlots(faces);
}

// With several, the given object only fills the dialog, and on OK the values go to each selected
// text object of the layer; the index is used only for a single edit.
void TFormObject::EditTextObject(reru::CMangaVector& object, int layerIndex, int index, bool several) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaLayer* layer = document != nullptr ? document->GetLayer(layerIndex) : nullptr;
  if (layer == nullptr || FormObjectText == nullptr) return;
  TFormObjectText& dialog = *FormObjectText;
  const std::wstring face = object.GetTextBalloon().GetFontName();
  int found = -1;
  // An object without a face (saved before the dialog wrote one) has no font to warn about.
  if (const reru::CFontList* fonts = host.FontList();
      fonts != nullptr && !face.empty() && !fonts->FindFont(face, found)) {
    const int answer = plat::MessageBox(reru::GetMessageText(kMsgMissingFont) + L"\n\n" + face,
                                        Application != nullptr ? Application->Title() : L"", plat::MsgIcon::Warning,
                                        plat::MsgButtons::OkCancel);
    // Leaving here is free of side effects: neither the object nor the dialog has been touched
    // yet.
    if (answer != plat::kMsgOk) return;
  }
  // Taken before the dialog can preview. A Cancel puts this bitmap back as it was instead of
  // rendering the text anew, which matters when its font is missing.
  const TSavedBitmap saved(object);
  {
    reru::CWaitCursorScope wait;
    dialog.FillFontList();
    dialog.LoadFromObject(object);
    dialog.TakeBackup(object);
    dialog.CheckBoxPreview->SetEnabled(!several);
    dialog.SpeedButton->SetEnabled(dialog.HasRecentFonts());
    dialog.previewLayer = -1;
    if (several) {
      dialog.Memo->SetVisible(false);
      dialog.Memo->ClearLines();
      dialog.SetOpenerCaption(reru::GetMessageText(kMsgEditTexts));
    } else {
      dialog.Memo->SetVisible(true);
      dialog.SetOpenerCaption(reru::GetMessageText(kMsgEditText));
    }
  }
  dialog.previewObject = several ? nullptr : &object;
  const bool ok = dialog.Run() == mrOk;
  dialog.previewObject = nullptr;
  if (!ok) {
    // Several objects were never previewed.
    if (several) return;
    // The backup first, then the bitmap and position, so the saved picture has the last word
    // before the layer is rendered.
    dialog.RestoreBackup(object);
    saved.PutBack(object);
    layer->RenderVectors();
    ObjectPanelHost().LayoutDocument();
    host.ClearAndRedraw();
    // The navigator and this panel showed the previews.
    host.UpdateForms(0x20 | 0x2);
    return;
  }
  {
    reru::CWaitCursorScope wait;
    reru::CMangaUndo* undo = host.Undo();
    if (several) {
      // One step for the whole layer, pushed before the loop, lets a single undo take back the
      // change to all the objects.
      if (undo != nullptr) undo->PushLayer(*layer, layerIndex, kLabelProperty);
      reru::CMangaVectors& list = layer->GetVectors();
      for (int i = 0; i < list.Count(); ++i) {
        reru::CMangaVector* each = list.Get(i);
        // A selection may mix types; images, frames and other objects in it are passed over.
        if (!list.IsSelected(i) || each->GetType() != reru::TMangaVectorProp::kText) continue;
        dialog.StoreToObject(*each, false);
        each->RenderText(each->GetTextBalloon());
      }
    } else {
      // The backup goes back in before the step is pushed, so the record is not taken from
      // previewed properties; the dialog's values follow after it.
      dialog.RestoreBackup(object);
      if (undo != nullptr) undo->PushVectorEdit(object, layerIndex, index, kLabelProperty);
      dialog.StoreToObject(object, true);
      object.RenderText(object.GetTextBalloon());
    }
    layer->SetModified();
    document->SetModified();
    RefreshAfterAdd();
    PushRecentFont(dialog.ComboBoxFont->Text());
  }
}
