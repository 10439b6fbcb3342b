// Cut, copy and paste of objects between vector layers of open documents through the clipboard's
// object record, the cut marks that mirror it, and the vector layer files (".rvl").

#include <string>

#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "fileformats/objects/VectorFile.h"
#include "foundation/MessageTable.h"
#include "foundation/WaitCursor.h"
#include "imaging/ClipboardImage.h"
#include "i18n/messages/MessageTables.h"
#include "objects/ObjectPanelHost.h"
#include "objects/ObjectRecord.h"
#include "objects/ObjectWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "forms/Application.h"
#include "forms/Dialogs.h"
#include "view/MangaView.h"

namespace {

// UI message of a locked layer.
constexpr int kMsgLayerLocked = 63;
// Main message: the file could not be saved.
constexpr int kMainMsgSaveFailed = 46;
// Object panel messages: a file that could not be read, and a record the documents no longer match.
constexpr int kObjectMsgOpenFailed = 5;
constexpr int kObjectMsgRecordStale = 6;
constexpr const wchar_t* kVectorFileFilter = L"RVL (*.rvl)|*.rvl";
// The pause of a copy or cut before the record is put on the clipboard.
constexpr std::uint32_t kClipboardPauseMs = 100;

void Warn(const std::wstring& text) {
  // The title falls back to an empty string when there is no application object yet.
  plat::MessageBox(text, Application != nullptr ? Application->Title() : L"", plat::MsgIcon::Warning,
                   plat::MsgButtons::Ok);
}

// The kind of the object record on the clipboard, 0 without one.
std::int32_t RecordKind() {
  reru::TClipboardHeader header;
  std::vector<std::uint8_t> payload;
  // The block may hold a kind that has nothing to do with objects, so callers pass the result
  // through IsObjectKind.
  return reru::GetPrivateBlock(header, payload) ? header.kind : 0;
}

bool IsObjectKind(std::int32_t kind) {
  return kind == reru::kClipboardKindObjectsCopied || kind == reru::kClipboardKindObjectsCut;
}

}  // namespace

// --- The record ----------------------------------------------------------------------------------

void TFormObject::PutObjectsOnClipboard(std::int32_t kind) {
  // The record refers to objects and does not contain them: it names the document, the layer, the
  // layer's object count and the selected indices. A paste therefore copies the objects as they
  // are at that moment, and needs the source document to be open still.
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaVectors* list = ActiveVectorList();
  if (document == nullptr || list == nullptr) return;
  {
    reru::CWaitCursorScope wait;
    // A clipboard viewer still reading the previous contents gets a moment before they change.
    plat::SleepMs(kClipboardPauseMs);
    reru::TObjectRecord record;
    record.window = reru::ObjectRecordWindowId(*document);
    record.layer = document->GetLayers().ActiveIndex();
    // The full count is stored beside the selection as a check for the reader. With objects 1 and
    // 3 selected out of 5, the count is 5 and the indices are 1 and 3.
    record.count = list->Count();
    for (int i = 0; i < list->Count(); ++i) {
      if (list->IsSelected(i)) record.indices.push_back(i);
    }
    const std::vector<std::uint8_t> payload = reru::EncodeObjectRecord(record);
    reru::TClipboardHeader header;
    header.kind = kind;
    header.length = static_cast<std::int32_t>(payload.size());
    reru::PutPrivateBlock(header, payload.data(), true);
  }
  // This follows a copy as well as a cut: a copy replaces an earlier cut record, whose marks have
  // to go.
  MarkCutObjects();
}

void TFormObject::CopyObjects() { PutObjectsOnClipboard(reru::kClipboardKindObjectsCopied); }

void TFormObject::CutObjects() { PutObjectsOnClipboard(reru::kClipboardKindObjectsCut); }

bool TFormObject::CanPasteObjects() {
  reru::TClipboardHeader header;
  std::vector<std::uint8_t> payload;
  // Only the kind and the presence of a payload are tested. The record is not decoded or matched
  // to a document, so PasteObjects can still refuse after this returns true.
  return reru::GetPrivateBlock(header, payload) && IsObjectKind(header.kind) && !payload.empty();
}

void TFormObject::ClearClipboardRecord() {
  reru::TClipboardHeader header;
  // The marks on the objects are not touched here; callers run MarkCutObjects afterwards to bring
  // them into line.
  reru::PutPrivateBlock(header, nullptr, false);
}

// The output is written only after the kind, the decoding, the document, the layer and the count
// have all passed, so on false it keeps what the caller put in. The object pointers lead to the
// source layer's own objects and hold only until those are removed.
bool TFormObject::ReadClipboardObjects(TClipboardObjects& out) {
  reru::TClipboardHeader header;
  std::vector<std::uint8_t> payload;
  if (!reru::GetPrivateBlock(header, payload) || !IsObjectKind(header.kind)) return false;
  const std::optional<reru::TObjectRecord> record = reru::DecodeObjectRecord(payload);
  if (!record) return false;
  TObjectDocument source;
  for (const TObjectDocument& d : ObjectPanelHost().Documents()) {
    if (d.engine != nullptr && reru::ObjectRecordWindowId(*d.engine) == record->window) source = d;
  }
  if (source.engine == nullptr) return false;
  reru::CMangaLayer* layer = source.engine->GetLayer(record->layer);
  // Objects added to or taken from the layer since the record was made shift the indices.
  if (layer == nullptr || !layer->IsVector() || layer->GetVectors().Count() != record->count) return false;
  out = TClipboardObjects{};
  out.kind = header.kind;
  out.document = source.engine;
  out.undo = source.undo;
  out.layer = record->layer;
  for (std::int32_t index : record->indices) {
    out.indices.push_back(index);
    out.objects.push_back(layer->GetVectors().Get(index));
  }
  return true;
}

void TFormObject::MarkCutObjects() {
  // Marks are rebuilt from nothing each time: they are cleared in all listed documents, then set
  // only for the objects of a valid cut record. Calling this again is harmless, and it is needed
  // after each change to the record.
  for (const TObjectDocument& d : ObjectPanelHost().Documents()) {
    if (d.engine != nullptr) d.engine->ClearCutMarks();
  }
  // The active document is cleared separately, so this does not depend on the panel host listing
  // it.
  if (reru::CMangaEngine* active = ToolWindowHost().Document()) active->ClearCutMarks();
  TClipboardObjects record;
  if (ReadClipboardObjects(record) && record.kind == reru::kClipboardKindObjectsCut) {
    for (reru::CMangaVector* object : record.objects) object->GetProp().cutMark = true;
  }
  Redraw();
}

// --- Paste ---------------------------------------------------------------------------------------

void TFormObject::PasteObjects() {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaLayer* target = document != nullptr ? document->GetCurrentLayer() : nullptr;
  if (target == nullptr || !target->IsVector()) return;
  if (target->Locked()) {
    Warn(reru::GetMessageText(kMsgLayerLocked));
    return;
  }
  TClipboardObjects source;
  bool refused = false;
  {
    reru::CWaitCursorScope wait;
    if (!ReadClipboardObjects(source)) {
      // A record that no longer matches its document never will again.
      refused = IsObjectKind(RecordKind());
      ClearClipboardRecord();
      MarkCutObjects();
    }
  }
  if (refused) Warn(ObjectMessageText(kObjectMsgRecordStale));
  if (refused || source.document == nullptr || source.objects.empty()) return;

  const bool cut = source.kind == reru::kClipboardKindObjectsCut;
  const bool sameDocument = source.document == document;
  const int targetIndex = document->GetLayers().ActiveIndex();
  // This cannot be null here, since ReadClipboardObjects found a vector layer at the same index.
  reru::CMangaLayer* sourceLayer = source.document->GetLayer(source.layer);
  {
    reru::CWaitCursorScope wait;
    if (reru::CMangaUndo* undo = host.Undo()) {
      // A cut within one document changes two layers, so one step holds both and a single undo
      // reverts the whole move. Between documents each history gets its own step: the target's
      // here and the source's just before the removal.
      if (cut && sameDocument) {
        undo->PushLayerPair(*sourceLayer, *target, source.layer, targetIndex, "Cut/Paste Vector");
      } else {
        undo->PushLayer(*target, targetIndex, "Paste Vector");
      }
    }
    reru::CMangaVectors& list = target->GetVectors();
    std::vector<int> pasted;
    for (const reru::CMangaVector* object : source.objects) {
      // A full layer takes what fits.
      reru::CMangaVector* copy = list.Append();
      if (copy == nullptr) continue;
      copy->CopyFrom(*object, document);
      // Copies go to the end of the list in the order of the record: two objects pasted into a
      // list of 4 get the indices 4 and 5.
      pasted.push_back(list.Count() - 1);
    }
    // The marks are cleared after copying, so no pasted object can stay marked as cut.
    document->ClearCutMarks();
    list.ClearSelection();
    // The pasted objects replace the earlier selection, ready for the next command.
    for (int index : pasted) list.SelectItem(index, true);
    target->Update();
    target->SetModified();
    document->SetModified();
    if (cut) {
      // The source's step has to be pushed before the removal, or it would hold the layer with the
      // objects already gone.
      if (!sameDocument && source.undo != nullptr) source.undo->PushLayer(*sourceLayer, source.layer, "Cut Vector");
      // Removal waits until the copies are made, because the record's pointers lead to these very
      // objects; they must not be used after this call.
      sourceLayer->RemoveObjects(source.objects);
      sourceLayer->Update();
      sourceLayer->SetModified();
      source.document->SetModified();
      // The calls at the end refresh the active document, so another source document needs its own
      // redraw.
      if (!sameDocument) ObjectPanelHost().RedrawDocument(*source.document);
      // A cut is pasted once.
      ClearClipboardRecord();
      MarkCutObjects();
    }
    if (reru::CMangaView* view = host.View()) view->ClearCache();
  }
  ObjectPanelHost().LayoutDocument();
  host.UpdateForms(kAfterChange);
  host.RefreshUndoButtons();
}

// --- Vector layer files --------------------------------------------------------------------------

void TFormObject::ExportDialog() {
  if (ToolWindowHost().Document() == nullptr || ActiveVectorList() == nullptr) return;
  TSaveDialog dialog(this);
  dialog.Filter = kVectorFileFilter;
  dialog.FilterIndex = 1;
  dialog.DefaultExt = L"rvl";
  dialog.Options = ofOverwritePrompt;
  if (!dialog.Execute()) return;
  ExportFile(dialog.FileName);
}

// The whole layer is written with the canvas size, whatever is selected. A locked layer is
// accepted, since exporting only reads it.
bool TFormObject::ExportFile(const std::wstring& path) {
  reru::CMangaEngine* document = ToolWindowHost().Document();
  reru::CMangaLayer* layer = document != nullptr ? document->GetCurrentLayer() : nullptr;
  if (layer == nullptr || !layer->IsVector()) return false;
  bool saved = false;
  {
    reru::CWaitCursorScope wait;
    saved = reru::SaveVectorFile(document->GetWidth(), document->GetHeight(), *layer, path);
  }
  // The writer keeps an older file whole when it fails; the user still has to know it failed.
  if (!saved) Warn(MainMessageText(kMainMsgSaveFailed) + L"\n\n" + path);
  return saved;
}

void TFormObject::ImportDialog() {
  if (ToolWindowHost().Document() == nullptr || ActiveVectorList() == nullptr) return;
  TOpenDialog dialog(this);
  dialog.Filter = kVectorFileFilter;
  dialog.FilterIndex = 1;
  dialog.Options = ofFileMustExist;
  if (!dialog.Execute()) return;
  ImportFile(dialog.FileName);
}

bool TFormObject::ImportFile(const std::wstring& path) {
  IToolWindowHost& host = ToolWindowHost();
  reru::CMangaEngine* document = host.Document();
  reru::CMangaLayer* layer = document != nullptr ? document->GetCurrentLayer() : nullptr;
  if (layer == nullptr || !layer->IsVector() || layer->Locked()) return false;
  // The file is read beside the layer first: a file that cannot be read leaves the layer and
  // its history as they were.
  reru::CMangaLayer scratch;
  scratch.SetEngine(document);
  // The scratch layer gets its document and vector type before the reader fills it.
  scratch.SetType(reru::CMangaLayer::kVector);
  bool read = false;
  {
    reru::CWaitCursorScope wait;
    read = reru::LoadVectorFile(scratch, path, host.FontList());
  }
  if (!read) {
    Warn(ObjectMessageText(kObjectMsgOpenFailed) + L"\n\n" + path);
    return false;
  }
  {
    reru::CWaitCursorScope wait;
    // The step is pushed before the list is cleared, so undo brings back the objects the import
    // replaces.
    if (reru::CMangaUndo* undo = host.Undo())
      undo->PushLayer(*layer, document->GetLayers().ActiveIndex(), "Vector (Import)");
    reru::CMangaVectors& list = layer->GetVectors();
    // An import replaces the layer's objects; it does not add to them.
    list.Clear();
    const reru::CMangaVectors& loaded = scratch.GetVectors();
    for (int i = 0; i < loaded.Count(); ++i) {
      reru::CMangaVector* object = list.Append();
      // Once the list takes no more objects, the rest of the file is left out.
      if (object == nullptr) break;
      // The scratch layer ends with this method, so the objects are copied into the layer and not
      // handed over.
      object->CopyFrom(*loaded.Get(i), document);
      object->ResetThumbnail();
      object->UpdateThumbnail();
    }
    layer->Update();
    layer->SetModified();
    document->SetModified();
    if (reru::CMangaView* view = host.View()) view->ClearCache();
  }
  ObjectPanelHost().RedrawDocument(*document);
  // Together these bits are 0x8A0, the value of kAfterChange.
  host.UpdateForms(0x800 | 0x20 | 0x80);
  host.RefreshUndoButtons();
  return true;
}
