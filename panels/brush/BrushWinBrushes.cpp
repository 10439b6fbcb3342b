// The brush palette's commands that change its brush vector one brush at a time: add (a plain
// brush, an image brush from a picture or a document, a script brush), edit, duplicate, delete,
// and the files dropped on the window in brush mode. Additions and edits go through the brush
// property dialog.

#include <algorithm>
#include <memory>

#include "brush/BrushStroke.h"
#include "brush/MangaBrush.h"
#include "brush/ScriptParameters.h"
#include "document/MangaAlign.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "fileformats/native/TvpDocument.h"
#include "fileformats/pictures/ImageFile.h"
#include "foundation/FileHelpers.h"
#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "foundation/PathParts.h"
#include "foundation/TextConvert.h"
#include "foundation/WaitCursor.h"
#include "imaging/MangaSystem.h"
#include "image/Image32.h"
#include "panels/brush/BrushDesignWin.h"
#include "panels/brush/BrushFolderFiles.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "forms/Dialogs.h"
#include "forms/helpers/FileDialogFolder.h"

namespace {

// A document used as the pictures of an image brush is at most this wide and high.
constexpr int kMaxBrushDocumentSide = 2048;

constexpr int kMsgDeleteBrush = 10;
constexpr int kMsgScriptFails = 12;
constexpr int kMsgScriptFilter = 15;
constexpr int kMsgImageFilter = 16;
constexpr int kMsgUnsupportedFile = 20;
constexpr int kMsgImageTooLarge = 24;
// Engine messages: "Copy of %0" and the words that mark a name as a copy already.
constexpr int kMsgCopyOf = 4;
constexpr int kMsgCopyOfWords = 5;

std::wstring LowerExtension(const std::wstring& path) {
  std::wstring extension = reru::GetExtensionPart(path);
  reru::ToLowerW(extension);
  return extension;
}

std::wstring NameWithoutExtension(const std::wstring& path) {
  std::wstring name = reru::GetFileNamePart(path);
  const std::size_t dot = name.rfind(L'.');
  if (dot != std::wstring::npos && dot > 0) name.erase(dot);
  return name;
}

// The duplicate's name: the source's, marked as a copy unless it is one already. The name goes in
// after the message is looked up, so that a "%1" typed into it stays as typed.
std::wstring CopyName(const std::wstring& name) {
  if (name.find(reru::GetMessageText(kMsgCopyOfWords)) != std::wstring::npos) return name;
  reru::SetMessageArg(0, L"%0");
  std::wstring text = reru::GetMessageText(kMsgCopyOf);
  reru::SetMessageArg(0, name);
  const std::size_t at = text.find(L"%0");
  if (at != std::wstring::npos) text.replace(at, 2, name);
  return text;
}

// Whether the script of a brush opens and runs; the engine keeps the error text.
bool ScriptWorks(reru::CBrushInfo& brush, std::string& error) {
  reru::CBrushStroke stroke;
  stroke.SetBrushInfo(&brush);
  auto engine = std::make_unique<reru::CMangaBrush>();
  const bool ok = engine->TestScript(stroke);
  error = engine->errorMessage;
  return ok;
}

}  // namespace

std::wstring TFormBrush::ScriptFolder() const {
  const std::wstring folder = BrushWindowHost().SettingsFolder();
  return folder.empty() ? std::wstring() : folder + L"brush_script/";
}

std::wstring TFormBrush::BitmapFolder() const {
  const std::wstring folder = BrushWindowHost().SettingsFolder();
  return folder.empty() ? std::wstring() : folder + L"brush_bitmap/";
}

void TFormBrush::WireBrushCommands() {
  BrushAddItem->OnClick = [this](TObject* s) { BrushAddItemClick(s); };
  BrushAddBtiampItem->OnClick = [this](TObject*) { ChooseImageBrush(); };
  BrushAddScriptItem->OnClick = [this](TObject*) { ChooseScriptBrush(); };
  BrushAddGroupItem->OnClick = [this](TObject* s) { BrushAddGroupItemClick(s); };
  BrushCopyItem->OnClick = [this](TObject* s) { BrushCopyItemClick(s); };
  BrushDeleteItem->OnClick = [this](TObject* s) { BrushDeleteItemClick(s); };
  BrushExportItem->OnClick = [this](TObject* s) { BrushExportItemClick(s); };
  BrushImportItem->OnClick = [this](TObject* s) { BrushImportItemClick(s); };
  BrushPropertyItem->OnClick = [this](TObject*) { EditBrush(); };

  const bool japanese = reru::GetLanguage() == 0;
  const auto popupItem = [this](const wchar_t* name, const wchar_t* caption) {
    auto* item = new TMenuItem(this);
    item->Name = name;
    item->SetCaption(caption);
    PopupMenuBrush->Items()->Add(item);
    return item;
  };
  RenameGroupItem = popupItem(L"RenameGroupItem", japanese ? L"グループ名の変更..." : L"Rename Group...");
  DeleteGroupItem = popupItem(L"DeleteGroupItem", japanese ? L"グループの削除" : L"Delete Group");
  UpperGroupItem = popupItem(L"UpperGroupItem", japanese ? L"グループを上へ" : L"Move Group Upper");
  LowerGroupItem = popupItem(L"LowerGroupItem", japanese ? L"グループを下へ" : L"Move Group Lower");
  RenameGroupItem->OnClick = [this](TObject* s) { RenameGroupItemClick(s); };
  DeleteGroupItem->OnClick = [this](TObject* s) { DeleteGroupItemClick(s); };
  UpperGroupItem->OnClick = [this](TObject* s) { UpperGroupItemClick(s); };
  LowerGroupItem->OnClick = [this](TObject* s) { LowerGroupItemClick(s); };

  // A click on the sample stroke edits the brush it shows.
  PaintBoxBrush->OnMouseMove = [this](TObject*, TShiftState, int, int) {
    PaintBoxBrush->SetCursor(SelectedBrush() != nullptr ? crHandPoint : crNo);
  };
  PaintBoxBrush->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    if (SelectedBrush() != nullptr) EditBrush();
  };

  // Dropped files are taken by the one drop handler of the window (BrushWinPatterns.cpp), which
  // hands them here in brush mode.
}

// --- Add and edit ----------------------------------------------------------------------------------

bool TFormBrush::AddBrush(const reru::CBrushInfo& brush) {
  if (!listView || FormBrushDesign == nullptr) return false;
  FormBrushDesign->LoadBrush(brush);
  FormBrushDesign->ApplyKindDefaults(brush.Type());
  if (FormBrushDesign->ShowModal() != mrOk) {
    ApplyBrush();
    return false;
  }
  reru::CBrushInfo added;
  added.SetKind(FormBrushDesign->working.Type());
  FormBrushDesign->StoreBrush(added);
  added.group = -1;
  added.materials = &material;

  const int selected = listView->Selected();
  const int count = static_cast<int>(brushes.size());
  const int p = selected >= 0 && selected < count ? selected + 1 : 0;
  const bool atEnd = p == count;
  brushes.insert(brushes.begin() + p, added);
  listView->Select(p);
  ApplyBrush();
  listView->RenderPreview();
  FormResize(this);
  if (atEnd) listView->ScrollToEnd();
  SaveBrushList();
  return true;
}

void TFormBrush::BrushAddItemClick(TObject*) { AddBrush(reru::CBrushInfo()); }

bool TFormBrush::EditBrush() {
  if (brushes.empty() || !listView || FormBrushDesign == nullptr || SelectedBrush() == nullptr) return false;
  listView->NewPreviewSeed();
  FormBrushDesign->LoadBrush(*SelectedBrush());
  if (FormBrushDesign->ShowModal() != mrOk) {
    ApplyBrush();
    return false;
  }
  reru::CBrushInfo* brush = SelectedBrush();
  if (brush == nullptr) return false;
  FormBrushDesign->StoreBrush(*brush);
  ApplyBrush();
  listView->RenderPreview();
  Redraw();
  return true;
}

// --- Duplicate and delete --------------------------------------------------------------------------

void TFormBrush::BrushCopyItemClick(TObject*) {
  const reru::CBrushInfo* brush = SelectedBrush();
  if (brush == nullptr) return;
  reru::CBrushInfo copy(*brush);
  copy.name = CopyName(brush->name);
  brushes.push_back(copy);
  listView->Select(static_cast<int>(brushes.size()) - 1);
  ApplyBrush();
  FormResize(this);
}

void TFormBrush::BrushDeleteItemClick(TObject*) {
  const reru::CBrushInfo* brush = SelectedBrush();
  if (brush == nullptr) return;
  const std::wstring text = MessageTextU(kMsgDeleteBrush) + L"\n\n" + brush->name;
  if (reru::MsgBox(this, text, 1, 1) != 1) return;
  const int selected = listView->Selected();
  DeleteBrushFiles(selected);
  brushes.erase(brushes.begin() + selected);
  const int count = static_cast<int>(brushes.size());
  listView->Select(selected < count ? selected : count - 1);
  ApplyBrush();
  FormResize(this);
  SaveBrushList();
}

void TFormBrush::DeleteBrushFiles(int index) {
  if (index < 0 || index >= static_cast<int>(brushes.size())) return;
  const reru::CBrushInfo& brush = brushes[static_cast<std::size_t>(index)];
  const bool script = brush.Type() == reru::BrushScript;
  if (!script && !brush.IsImageKind()) return;
  const std::wstring& file = script ? brush.scriptFile : brush.imageFile;
  // Only a plain name inside the palette's own folder is ever deleted: a full path names a file
  // of the user's, and a name with a folder part or ".." read from a damaged list would lead out.
  if (!reru::IsBareFileName(file)) return;
  const auto users = std::count_if(brushes.begin(), brushes.end(), [&](const reru::CBrushInfo& b) {
    return script ? b.Type() == reru::BrushScript && b.scriptFile == file
                  : b.IsImageKind() && b.imageFile == file;
  });
  if (users != 1) return;
  const std::wstring folder = script ? ScriptFolder() : BitmapFolder();
  if (!folder.empty()) reru::RemoveFile(folder + file);
}

// --- Image brushes ---------------------------------------------------------------------------------

void TFormBrush::ChooseImageBrush() {
  TOpenDialog dialog(this);
  dialog.Filter = MessageTextU(kMsgImageFilter);
  dialog.Options = ofFileMustExist;
  dialog.InitialDir = reru::FileDialogFolder();
  if (!dialog.Execute()) return;
  AddDroppedImageBrush(dialog.FileName);
}

void TFormBrush::AddDroppedImageBrush(const std::wstring& path) {
  std::wstring copied;
  if (!AddImageBrush(path, copied) && !copied.empty()) reru::RemoveFile(copied);
}

bool TFormBrush::AddImageBrush(const std::wstring& path, std::wstring& copiedPath) {
  copiedPath.clear();
  const bool document = LowerExtension(path) == L".tvp";
  if (document) {
    reru::CTVRFileInfo info;
    if (reru::ReadTvpInfo(path, info) &&
        (info.width > kMaxBrushDocumentSide || info.height > kMaxBrushDocumentSide)) {
      reru::MsgBox(this, MessageTextU(kMsgImageTooLarge), 2, 0);
      return false;
    }
  }
  std::wstring newPath;
  std::wstring stored;
  if (!CopyImageToBrushFolder(path, newPath, stored)) return false;
  copiedPath = newPath;

  reru::CBrushInfo brush;
  brush.SetKind(reru::BrushBitmap);
  // A picture that cannot be read still makes a brush; it draws once a readable picture is given.
  // A document must load, and is measured once it has (its header may not have been readable).
  LoadBrushImage(newPath, reru::BrushBitmap);
  if (document && brushImageTooLarge) {
    reru::MsgBox(this, MessageTextU(kMsgImageTooLarge), 2, 0);
    return false;
  }
  if (document && brushDocumentUnreadable) {
    reru::MsgBox(this, MessageTextU(kMsgUnsupportedFile) + L"\n\n" + path, 2, 0);
    return false;
  }
  brush.name = NameWithoutExtension(path);
  brush.imageFile = stored;
  brush.materials = &material;
  return AddBrush(brush);
}

bool TFormBrush::CopyImageToBrushFolder(const std::wstring& source, std::wstring& newPath, std::wstring& storedName) {
  newPath = reru::CopyIntoFolder(source, BitmapFolder());
  storedName = newPath.empty() ? std::wstring() : reru::GetFileNamePart(newPath);
  return !newPath.empty();
}

bool TFormBrush::LoadBrushImage(const std::wstring& path, int kind) {
  reru::CWaitCursorScope wait;
  brushImageTooLarge = false;
  brushDocumentUnreadable = false;
  material.ClearExceptFirst();
  if (LowerExtension(path) != L".tvp") {
    reru::CImage32 picture;
    int dpi = 0;
    if (!reru::LoadImageFile(picture, path, LowerExtension(path), dpi)) return false;
    return material.SetMaterial(0, picture);
  }
  // Every raster layer with content, in the order of the layer list, becomes the next tip.
  reru::CMangaSystem system;
  reru::CMangaAlign align;
  auto document = std::make_unique<reru::CMangaEngine>(&align, &system);
  reru::CTVROpenInfo open;
  if (!reru::LoadTvpFile(*document, path, nullptr, open, nullptr)) {
    brushDocumentUnreadable = true;
    return false;
  }
  // The limit holds for every document, also one whose header could not be read beforehand.
  if (document->GetWidth() > kMaxBrushDocumentSide || document->GetHeight() > kMaxBrushDocumentSide) {
    brushImageTooLarge = true;
    return false;
  }
  const bool wholeCanvas = kind == reru::BrushRoller;
  int slot = 0;
  const int layers = document->GetLayers().Count();
  for (int i = 0; i < layers && slot < reru::CStrokeMaterialMulti::kSlots; ++i) {
    const reru::CMangaLayer* layer = document->GetLayer(i);
    if (layer == nullptr || !layer->IsRaster()) continue;
    reru::CImage32 tip;
    if (!layer->RenderToImage(tip, !wholeCanvas)) continue;
    if (material.SetMaterial(slot, tip)) ++slot;
  }
  return slot > 0;
}

// --- Script brushes --------------------------------------------------------------------------------

void TFormBrush::ChooseScriptBrush() {
  reru::CBrushInfo brush;
  brush.SetKind(reru::BrushScript);
  TOpenDialog dialog(this);
  dialog.Filter = MessageTextU(kMsgScriptFilter);
  dialog.Options = ofFileMustExist;
  dialog.InitialDir = reru::FileDialogFolder();
  if (!dialog.Execute()) return;
  brush.scriptFile = dialog.FileName;
  // Named before the test: a script that runs into a bound is reported by the brush's name.
  brush.name = NameWithoutExtension(dialog.FileName);
  std::string error;
  if (!ScriptWorks(brush, error)) {
    ShowScriptError(error, dialog.FileName);
    return;
  }
  reru::ReadScriptParameters(brush, true);
  AddBrush(brush);
}

void TFormBrush::AddScriptBrush(const std::wstring& path) {
  reru::CBrushInfo brush;
  brush.SetKind(reru::BrushScript);
  brush.scriptFile = path;
  brush.name = NameWithoutExtension(path);
  std::string error;
  if (!ScriptWorks(brush, error)) {
    ShowScriptError(error, reru::GetFileNamePart(path));
    return;
  }
  reru::ReadScriptParameters(brush, true);
  AddBrush(brush);
}

void TFormBrush::ShowScriptError(const std::string& error, const std::wstring& shownName) {
  const std::wstring text = MessageTextU(kMsgScriptFails) + L"\n\n" + shownName + L"\n\n" + reru::Utf8ToWide(error);
  reru::MsgBox(this, text, 2, 0);
}

// --- Dropped files ---------------------------------------------------------------------------------

void TFormBrush::DropBrushFiles(const std::vector<std::wstring>& files) {
  if (files.empty()) return;
  const std::wstring& path = files.front();
  const std::wstring extension = LowerExtension(path);
  if (extension == L".bs") {
    AddScriptBrush(path);
  } else if (extension == L".tvb") {
    ImportBrushFile(path);
    FinishImport();
  } else {
    AddDroppedImageBrush(path);
  }
}
