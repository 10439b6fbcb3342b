// The pattern side of the brush palette: the folders under "pattern/", the entries of the folder
// shown, the per-folder memory, the menus, and adding, deleting, renaming and moving patterns.
#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "fileformats/export/PngWriter.h"
#include "foundation/FileHelpers.h"
#include "foundation/MessageTable.h"
#include "foundation/MsgBox.h"
#include "foundation/PathParts.h"
#include "foundation/Progress.h"
#include "foundation/TextConvert.h"
#include "foundation/WaitCursor.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "document/MangaEngine.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/MoveItemWin.h"
#include "panels/brush/NameWin.h"
#include "panels/brush/PatternDocument.h"
#include "panels/brush/PatternFiles.h"
#include "panels/brush/TextureNameWin.h"
#include "platform/OpenUrl.h"
#include "platform/OperationPump.h"
#include "forms/Dialogs.h"

namespace {

// Made by ScanPatternFolders when the pattern root holds no folder yet.
constexpr const wchar_t* kDefaultFolders[] = {L"--", L"A", L"B", L"C"};
constexpr const wchar_t* kUntitled = L"Untitled";

// Language 0 takes the Japanese text, any other number the English one. The captions are chosen
// while the menus are built and are not chosen again here.
UnicodeString Lang(const wchar_t* ja, const wchar_t* en) { return reru::GetLanguage() == 0 ? ja : en; }

TMenuItem* AddItem(TComponent* owner, TMenuItem* parent, const wchar_t* name, const UnicodeString& caption) {
  auto* item = new TMenuItem(owner);
  item->Name = name;
  item->SetCaption(caption);
  parent->Add(item);
  return item;
}

// A table text that names a file: the text, a blank line, the name.
std::wstring NamingFile(const std::wstring& text, const std::wstring& name) { return text + L"\n\n" + name; }

// Deletes a file; a file that is already gone counts as deleted.
bool DeleteFile(const std::wstring& path) {
  // The C call stops at the first null character, so a name with one inside would delete a
  // different file: "a.png", a null and "b" would remove "a.png".
  if (path.find(L'\0') != std::wstring::npos) return false;
  if (std::remove(reru::WideToUtf8(path).c_str()) == 0) return true;
  return errno == ENOENT;
}

// The dialogs are made once at start-up; a window made without them (a test) makes its own.
template <class TDialog>
TDialog* Dialog(TDialog* global, TComponent* owner) {
  return global != nullptr ? global : new TDialog(owner);
}

}  // namespace

// --- Building ------------------------------------------------------------------------------------

void TFormBrush::BuildPatternMenus() {
  // Opening the menu runs PatternItemClick, which brings the enabled state of the entries up to
  // date; the entries therefore need no updating when patterns or the document change.
  PatternItem->OnClick = [this](TObject* s) { PatternItemClick(s); };
  PatternAddFileItem =
      AddItem(this, PatternItem, L"PatternAddFileItem", Lang(L"ファイルから追加(&F)...", L"Add (From File)"));
  PatternAddDocumentItem = AddItem(this, PatternItem, L"PatternAddDocumentItem",
                                   Lang(L"編集中のファイルを追加(&C)", L"Add (From Canvas)"));
  PatternMoveItem = AddItem(this, PatternItem, L"PatternMoveItem", Lang(L"移動(&M)...", L"Move..."));
  AddItem(this, PatternItem, L"", L"-");
  PatternNameItem = AddItem(this, PatternItem, L"PatternNameItem", Lang(L"名前の変更(&N)...", L"Edit Name..."));
  PatternFolderOpenItem =
      AddItem(this, PatternItem, L"PatternFolderOpenItem", Lang(L"フォルダを開く(&O)...", L"Open Pattern Folder..."));
  PatternFolderCreateItem = AddItem(this, PatternItem, L"PatternFolderCreateItem",
                                    Lang(L"フォルダの作成(&C)...", L"Create Pattern Folder..."));
  AddItem(this, PatternItem, L"", L"-");
  PatternDeleteItem = AddItem(this, PatternItem, L"PatternDeleteItem", Lang(L"削除(&D)...", L"Delete"));
  PatternAddFileItem->OnClick = [this](TObject* s) { PatternAddFileItemClick(s); };
  PatternAddDocumentItem->OnClick = [this](TObject* s) { PatternAddDocumentItemClick(s); };
  PatternMoveItem->OnClick = [this](TObject* s) { PatternMoveItemClick(s); };
  PatternNameItem->OnClick = [this](TObject* s) { PatternNameItemClick(s); };
  PatternFolderOpenItem->OnClick = [this](TObject* s) { PatternFolderOpenItemClick(s); };
  PatternFolderCreateItem->OnClick = [this](TObject* s) { PatternFolderCreateItemClick(s); };
  PatternDeleteItem->OnClick = [this](TObject* s) { PatternDeleteItemClick(s); };

  ViewPatternItem->OnClick = [this](TObject* s) { ViewPatternItemClick(s); };
  ViewPatternNormalItem = AddItem(this, ViewPatternItem, L"ViewPatternNormalItem", Lang(L"通常表示(&N)", L"Normal"));
  ViewPatternNormalItem->SetChecked(true);
  ViewPatternListItem = AddItem(this, ViewPatternItem, L"ViewPatternListItem", Lang(L"リスト表示(&L)", L"List"));
  ViewPatternCatalogueItem =
      AddItem(this, ViewPatternItem, L"ViewPatternCatalogueItem", Lang(L"一覧表示(&C)", L"Catalogue"));
  AddItem(this, ViewPatternItem, L"", L"-");
  ViewPatternPreviewItem =
      AddItem(this, ViewPatternItem, L"ViewPatternPreviewItem", Lang(L"プレビュー表示(&P)", L"Show Preview"));
  // The numbers are the view modes handed to SetMode, and ViewPatternItemClick compares against
  // the same ones to place the check mark: 0 normal, 1 list, 2 catalogue.
  ViewPatternNormalItem->OnClick = [this](TObject*) { ViewPatternModeClick(0); };
  ViewPatternListItem->OnClick = [this](TObject*) { ViewPatternModeClick(1); };
  ViewPatternCatalogueItem->OnClick = [this](TObject*) { ViewPatternModeClick(2); };
  ViewPatternPreviewItem->OnClick = [this](TObject* s) { ViewPatternPreviewItemClick(s); };

  ComboBoxPattern->OnSelect = [this](TObject* s) { ComboBoxPatternSelect(s); };
  PaintBoxPattern->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    PaintBoxPatternMouseDown(s, b, sh, x, y);
  };
  PaintBoxPattern->OnMouseMove = [this](TObject* s, TShiftState sh, int x, int y) {
    PaintBoxPatternMouseMove(s, sh, x, y);
  };
  ScrollBarY->OnScroll = [this](TObject* s) { ScrollBarYScroll(s); };

  // Files dropped on the window become brushes in brush mode and patterns in pattern mode, by the
  // page they were dropped on. Not during a long command: an image brush's questions would come
  // over its progress window and several patterns would run a progress of their own inside the
  // command's.
  SetAcceptFiles(true);
  OnDropFiles = [this](TObject*, const std::vector<UnicodeString>& files, TPoint) {
    // The page is noted first, so the files go to the page they were dropped on. Pages other than
    // 0 and 1 ignore the drop.
    const int page = mode;
    if (page != 0 && page != 1) return;
    if (plat::RefusedWhileOperationRuns()) return;
    if (page == 0) {
      DropBrushFiles(files);
    } else {
      AddDroppedPatterns(files);
    }
  };
}

// The view must exist before a folder is loaded, because LoadPatternFolder does nothing without
// one. It is given the address of patterns, so later changes to that vector show up in it without
// another Init.
void TFormBrush::SetUpPatternBrowser() {
  patternView = std::make_unique<reru::CMangaTextureView>();
  patternView->Init(ScrollBarY, PanelPattern->Height(), &patterns);
  patternView->SetMode(patternViewMode);
  // The mode is read back so that the window remembers what the view really took, not what was
  // asked for.
  patternViewMode = patternView->GetMode();
  // The paint box is given the address of an image inside the view, so the view has to outlive
  // that use.
  PaintBoxPattern->SetPicture(&patternView->PreviewImage());
  patternSlots.fill(TPatternSlot{});

  const std::wstring root = PatternRoot();
  // The root comes first: the scan below lists it and makes the default folders inside it.
  if (!root.empty()) EnsureFolder(root);
  ScanPatternFolders(true);
  LoadPatternFolder(0);
  // The combo box gets its index after the load, which takes its folder number as an argument.
  // With no folders the load has already returned without effect, and -1 leaves nothing selected.
  ComboBoxPattern->SetItemIndex(patternNames.empty() ? -1 : 0);
  ApplyPatternPreview();
  UpdatePatternCursor();
}

// --- Files -----------------------------------------------------------------------------------------

std::wstring TFormBrush::PatternCacheName(const std::wstring& fileName) { return reru::PatternCacheName(fileName); }

bool TFormBrush::LoadPatternSource(reru::CImage32& target, const std::wstring& path) {
  reru::CWaitCursorScope wait;
  return reru::LoadPatternSource(target, path);
}

bool TFormBrush::MakePatternThumbnail(const reru::CImage32& source, reru::CImage32& target,
                                      const std::wstring& pngPath) {
  return reru::MakePatternThumbnail(source, target, pngPath);
}

bool TFormBrush::MakePatternLoop(const reru::CImage32& source, reru::CImage32& target, const std::wstring& pngPath) {
  return reru::MakePatternLoop(source, target, pngPath);
}

bool TFormBrush::WritePng(const std::wstring& path, const reru::CImage32& image, reru::TProgressFunc progress) {
  return reru::WritePngImage(path, image, true, progress);
}

// --- Folders ---------------------------------------------------------------------------------------

std::wstring TFormBrush::PatternRoot() const {
  // An empty result means there is nowhere to keep patterns, and callers test for it before
  // building a path. The settings folder has to end in a separator, since "pattern/" is appended
  // directly.
  const std::wstring folder = BrushWindowHost().SettingsFolder();
  return folder.empty() ? std::wstring() : folder + L"pattern/";
}

std::wstring TFormBrush::PatternFolderPath(int index) const {
  // Callers pass the combo box's index as it is, so -1 for no selection lands here and comes back
  // as an empty path. A valid index gives a path ending in "/", ready for a file name: index 1 of
  // "--", "A" gives the root followed by "A/".
  if (index < 0 || index >= static_cast<int>(patternNames.size())) return {};
  const std::wstring root = PatternRoot();
  if (root.empty()) return {};
  return root + patternNames[static_cast<std::size_t>(index)] + L"/";
}

void TFormBrush::EnsureFolder(const std::wstring& path) {
  if (!reru::FolderExists(path)) reru::MakeFolder(path);
}

void TFormBrush::EnsurePatternFolder(const std::wstring& name, bool withCaches) {
  const std::wstring root = PatternRoot();
  // The name becomes part of a path, so one that fails the check makes nothing. There is no
  // message from here; PatternFolderCreateItemClick checks the name first and reports it.
  if (name.empty() || root.empty() || !reru::IsValidPatternFolderName(name)) return;
  const std::wstring folder = root + name + L"/";
  EnsureFolder(folder);
  if (withCaches) {
    EnsureFolder(folder + L"thumb");
    EnsureFolder(folder + L"loop");
  }
}

// Rebuilds patternNames and the combo box together and in the same order, because a combo box
// index is used directly as an index into patternNames. The box is cleared on the way, so the
// caller has to choose an item afterwards.
void TFormBrush::ScanPatternFolders(bool createDefaults) {
  const std::wstring root = PatternRoot();
  patternNames = root.empty() ? std::vector<std::wstring>() : reru::ListPatternFolders(root);
  for (const std::wstring& name : patternNames) {
    // Folders made by hand get their cache folders too.
    EnsureFolder(root + name + L"/thumb");
    EnsureFolder(root + name + L"/loop");
  }
  if (createDefaults && patternNames.empty() && !root.empty()) {
    for (const wchar_t* name : kDefaultFolders) EnsurePatternFolder(name, true);
    // The second scan passes false, so it cannot come back here: if the default folders could not
    // be made, it ends with an empty list instead of repeating.
    ScanPatternFolders(false);
    return;
  }
  ComboBoxPattern->Clear();
  for (const std::wstring& name : patternNames) ComboBoxPattern->AddItem(name);
}

void TFormBrush::LoadPatternFolder(int index) {
  const std::wstring folder = PatternFolderPath(index);
  // An index without a folder leaves the list that is already shown in place.
  if (folder.empty() || !patternView) return;
  // The names at once; each entry's pictures (and caches, where they are missing) when the list
  // first draws it, so a folder of thousands of pictures opens as fast as a small one.
  const std::vector<std::wstring> names = reru::ListPatternFiles(folder);
  patterns.clear();
  patterns.reserve(names.size());
  for (const std::wstring& name : names) {
    reru::CTextureInfo& entry = patterns.emplace_back();
    entry.Name = name;
    entry.Path = folder + name;
    // One zero pixel per image keeps the entry's pictures valid until the reader below replaces
    // them.
    for (reru::CImage32* image : {&entry.Thumbnail, &entry.LoopImage, &entry.SmallThumbnail, &entry.SmallLoop}) {
      image->Resize(1, 1);
      image->Fill(0);
    }
  }
  // The reader runs later, while the list is drawn, so it holds its own copy of the folder path
  // instead of a reference to the local one.
  patternView->SetReader([folder](reru::CTextureInfo& entry) {
    reru::CWaitCursorScope wait;
    reru::LoadPatternEntry(folder, entry.Name, entry);
  });
  patternView->Select(0);
}

// Reads the shown folder from disk again. The selection goes back to the first entry, as
// LoadPatternFolder sets it.
void TFormBrush::ReloadPatternFolder() { LoadPatternFolder(ComboBoxPattern->ItemIndex()); }

void TFormBrush::SavePatternFolderState() {
  // In other modes the scroll position does not belong to the pattern list, and storing it would
  // spoil the folder's remembered place.
  if (mode != 1 || !patternView) return;
  const int index = ComboBoxPattern->ItemIndex();
  // The memory is kept by folder position in the combo box. Folders from position kPatternSlots on
  // are not remembered and open at the start.
  if (index < 0 || index >= kPatternSlots) return;
  patternSlots[static_cast<std::size_t>(index)] = {patternView->GetSelected(), ScrollBarY->Position()};
}

void TFormBrush::UpdateCaption() { SetCaption(MessageTextU(mode == 0 ? 17 : 18)); }

void TFormBrush::UpdatePatternCursor() { PaintBoxPattern->SetCursor(SelectedPattern() >= 0 ? crHandPoint : crNo); }

// Gives -1 when there is no view, so callers can treat a missing view like an empty selection.
int TFormBrush::SelectedPattern() const { return patternView ? patternView->GetSelected() : -1; }

void TFormBrush::ComboBoxPatternSelect(TObject*) {
  const int index = ComboBoxPattern->ItemIndex();
  if (index == -1 || !patternView) return;
  // The slot is read before the layout, whose scroll changes would write it.
  const bool hasSlot = index < kPatternSlots;
  const TPatternSlot slot = hasSlot ? patternSlots[static_cast<std::size_t>(index)] : TPatternSlot{};
  LoadPatternFolder(index);
  // LoadPatternFolder selects entry 0, so the remembered selection has to be set after it.
  patternView->Select(slot.selected);
  FormResize(this);
  // The layout in FormResize sets the scroll range first. The remembered position is then applied
  // and clamped, since the folder may hold fewer rows than when it was left: a stored 300 ends at
  // the new maximum if that is lower. A disabled bar has nothing to restore.
  if (ScrollBarY->Enabled()) {
    reru::ScrollBarSetPosition(ScrollBarY, std::max(0, slot.scroll));
    reru::ScrollBarClampPosition(ScrollBarY);
    Redraw();
  }
  UpdatePatternCursor();
}

void TFormBrush::PatternFolderCreateItemClick(TObject*) {
  TFormName* dialog = Dialog(FormName, this);
  std::wstring name = L"Folder";
  if (!dialog->AskName(L"", name)) return;
  if (!reru::IsValidPatternFolderName(name)) {
    reru::MsgBox(this, NamingFile(TextureNameMessageText(0), name), 2, 0);
    return;
  }
  // A folder that already exists is left as it is, so entering its name simply shows it.
  EnsurePatternFolder(name, true);
  ScanPatternFolders(false);
  // The new folder's position comes from the rescanned list, so it is searched for by name. If it
  // is not there, because it could not be made, the first folder is shown.
  int index = 0;
  for (int i = 0; i < ComboBoxPattern->Count(); ++i) {
    if (ComboBoxPattern->Item(i) == name) index = i;
  }
  LoadPatternFolder(index);
  ComboBoxPattern->SetItemIndex(index);
  FormResize(this);
  UpdatePatternCursor();
}

void TFormBrush::PatternFolderOpenItemClick(TObject*) {
  const std::wstring folder = PatternFolderPath(ComboBoxPattern->ItemIndex());
  if (folder.empty()) return;
  plat::OpenUrl(reru::WideToUtf8(folder));
}

// --- Layout, drawing, input ------------------------------------------------------------------------

void TFormBrush::ApplyPatternPreview() {
  // The panel's height and the top of the list view have to change together, or the list would be
  // laid out for the wrong panel size. FormResize then arranges both.
  const int height = patternPreviewOn ? kPatternPanelHeight : kPatternPanelHeightNoPreview;
  PanelPattern->SetHeight(height);
  if (patternView) patternView->SetTop(height);
  FormResize(this);
}

void TFormBrush::LayoutPatternList(int width, int height) {
  if (!patternView) return;
  PaintBoxList->SetPicture(&patternView->ListImage());
  patternView->Resize(width, height, PaintBoxPattern->Width(), PaintBoxPattern->Height());
  // The rows the scroll range needs come from a draw.
  patternView->Draw();
  patternView->UpdateScrollBar();
}

void TFormBrush::DrawPatternList() {
  if (!patternView) return;
  patternView->Draw();
  // Presenting is left out while a paint is already under way, and when the preview is hidden.
  if (patternPreviewOn && !painting_) PaintBoxPattern->Present();
}

void TFormBrush::RefreshPatternCaption() {
  const int hover = patternView ? patternView->GetHover() : -1;
  // With no pattern under the pointer the caption falls back to the page's own title, the same
  // text UpdateCaption uses for this page.
  if (hover < 0 || hover >= static_cast<int>(patterns.size())) {
    SetCaption(MessageTextU(18));
  } else if (patternView->GetMode() != 1) {
    // In the list the names are on the rows already.
    SetCaption(patterns[static_cast<std::size_t>(hover)].Name);
  }
}

// Acts on the first number the view returns from a mouse event: 1 for a changed selection, 2 for a
// paste, anything else for nothing to do. The preview is renewed before the redraw so that the new
// picture is the one shown.
void TFormBrush::HandlePatternResult(std::pair<int, int> result) {
  if (result.first == 1) {
    reru::CWaitCursorScope wait;
    patternView->UpdatePreview();
    Redraw();
    RefreshCaption();
    UpdatePatternCursor();
  } else if (result.first == 2) {
    // A second press on the selected pattern pastes it.
    const int selected = SelectedPattern();
    if (selected >= 0) BrushWindowHost().PastePattern(patterns[static_cast<std::size_t>(selected)].Path);
  }
}

void TFormBrush::PatternMouseDown(int x, int y) {
  if (!patternView) return;
  // The inner block ends the wait cursor before the result is handled, so it does not stay up
  // during a paste.
  std::pair<int, int> result;
  {
    reru::CWaitCursorScope wait;
    result = patternView->MouseDown(x, y, buttonKind);
  }
  HandlePatternResult(result);
  // Stored after the press has been handled, so the folder's slot gets the new selection.
  SavePatternFolderState();
}

void TFormBrush::PatternMouseMove(int x, int y) {
  if (patternView) HandlePatternResult(patternView->MouseMove(x, y));
}

void TFormBrush::PatternMouseUp(int x, int y) {
  if (patternView) HandlePatternResult(patternView->MouseUp(x, y, buttonKind));
}

void TFormBrush::PaintBoxPatternMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
  // A press anywhere on the preview pastes the selected pattern; the position and the button make
  // no difference.
  const int selected = SelectedPattern();
  if (selected >= 0) BrushWindowHost().PastePattern(patterns[static_cast<std::size_t>(selected)].Path);
}

void TFormBrush::PaintBoxPatternMouseMove(TObject*, TShiftState, int, int) { UpdatePatternCursor(); }

void TFormBrush::ScrollBarYScroll(TObject*) {
  if (mode == 1) SavePatternFolderState();
}

// --- Menus -------------------------------------------------------------------------------------------

void TFormBrush::PatternItemClick(TObject*) {
  const bool any = !patterns.empty();
  PatternDeleteItem->SetEnabled(any);
  PatternNameItem->SetEnabled(any);
  PatternMoveItem->SetEnabled(any);
  const reru::CMangaEngine* document = BrushWindowHost().Document();
  // A document without a name, or still called "Untitled", has no saved file to add.
  // PatternAddDocumentItemClick makes the same test again before it uses the path.
  PatternAddDocumentItem->SetEnabled(document != nullptr && !document->GetName().empty() &&
                                     document->GetName() != kUntitled);
}

void TFormBrush::ViewPatternItemClick(TObject*) {
  // The view's own mode counts when there is a view; otherwise the remembered one is shown.
  const int viewMode = patternView ? patternView->GetMode() : patternViewMode;
  ViewPatternNormalItem->SetChecked(viewMode == 0);
  ViewPatternListItem->SetChecked(viewMode == 1);
  ViewPatternCatalogueItem->SetChecked(viewMode == 2);
  ViewPatternPreviewItem->SetChecked(patternPreviewOn);
}

void TFormBrush::ViewPatternModeClick(int viewMode) {
  if (patternView) patternView->SetMode(viewMode);
  // The view may settle on another mode than the one asked for, so its answer is stored. Without a
  // view the wish is kept, and SetUpPatternBrowser applies it later.
  patternViewMode = patternView ? patternView->GetMode() : viewMode;
  FormResize(this);
}

void TFormBrush::ViewPatternPreviewItemClick(TObject*) {
  patternPreviewOn = !patternPreviewOn;
  ApplyPatternPreview();
}

// --- Adding ----------------------------------------------------------------------------------------

void TFormBrush::ReportPatternFileFailure(const std::wstring& path) {
  reru::MsgBox(this, NamingFile(BrushMessageText(kBrushMsgPatternFileFailed), path), 2, 0);
}

// Copies the source file unchanged, so the pattern keeps its original format; the picture passed
// in serves for the caches. AddPatternPicture instead writes the picture itself as a PNG. Both
// leave the remaining work to AddPatternEntry and differ in the store function they give it.
bool TFormBrush::AddPattern(const reru::CImage32& picture, const std::wstring& source) {
  return AddPatternEntry(picture, reru::GetFileNamePart(source),
                         [&](const std::wstring& destination) { return reru::CopyFileTo(source, destination); });
}

bool TFormBrush::AddPatternPicture(const reru::CImage32& picture, const std::wstring& name) {
  return AddPatternEntry(picture, name, [&](const std::wstring& destination) {
    // A page's picture takes seconds to compress.
    reru::CWaitCursorScope wait;
    return WritePng(destination, picture, nullptr);
  });
}

// Adds a pattern to the shown folder in an order that keeps disk and list in step: the name is
// checked, the file stored, and the caches and the entry made after that. If the store fails, the
// list and the caches are unchanged. The store function is called before this returns, so the
// callers' lambdas can hold references.
bool TFormBrush::AddPatternEntry(const reru::CImage32& picture, const std::wstring& name,
                                 const std::function<bool(const std::wstring&)>& store) {
  const std::wstring folder = PatternFolderPath(ComboBoxPattern->ItemIndex());
  if (folder.empty() || !patternView) return false;
  const std::wstring destination = folder + name;
  // An existing file is not overwritten; the user is told and the pattern is not added.
  if (reru::PathTaken(destination)) {
    reru::MsgBox(this, NamingFile(MessageTextU(19), name), 1, 0);
    return false;
  }
  if (!store(destination)) {
    ReportPatternFileFailure(destination);
    return false;
  }
  const std::wstring cache = reru::PatternCacheName(name);
  reru::CTextureInfo entry;
  entry.Name = name;
  entry.Path = destination;
  // A cache that cannot be written is made again at the next load; the pictures serve until then.
  reru::MakePatternThumbnail(picture, entry.Thumbnail, folder + L"thumb/" + cache);
  reru::MakePatternLoop(picture, entry.LoopImage, folder + L"loop/" + cache);
  // The small images are derived from the thumbnail and the loop image, so both have to be made
  // first.
  entry.MakeSmallImages();
  // The pictures are already here, so the entry is marked as loaded instead of being left for the
  // reader set in LoadPatternFolder.
  entry.Loaded = true;
  patterns.push_back(entry);
  // The new entry is the last one: with five patterns before, the vector now holds six and index 5
  // is selected.
  patternView->Select(static_cast<int>(patterns.size()) - 1);
  BrushWindowHost().ForgetPatternPasteSource();
  return true;
}

void TFormBrush::PatternAddFileItemClick(TObject*) {
  // Joins the extensions into one mask: ".png" and ".bmp" would give "*.png;*.bmp". The extensions
  // bring their own dot.
  std::wstring masks;
  for (const std::wstring& extension : reru::PatternExtensions()) {
    if (!masks.empty()) masks += L";";
    masks += L"*" + extension;
  }
  TOpenDialog dialog(this);
  dialog.Filter = MessageTextU(22) + L" (" + masks + L")|" + masks;
  dialog.Options = ofFileMustExist;
  if (dialog.Execute()) {
    reru::CImage32 picture;
    // A file that cannot be read adds nothing. The refresh below runs in that case too, and after
    // a cancelled dialog.
    if (LoadPatternSource(picture, dialog.FileName)) AddPattern(picture, dialog.FileName);
  }
  if (patternView) patternView->UpdatePreview();
  FormResize(this);
  SavePatternFolderState();
  UpdatePatternCursor();
}

void TFormBrush::AddDroppedPatterns(const std::vector<std::wstring>& paths) {
  if (paths.empty()) return;
  const int count = static_cast<int>(paths.size());
  // Held by pointer because it is needed for a single file but must last beyond the block that
  // makes it. Several files use the progress display instead, whose begin and end calls have to
  // stay paired, so the loop must not be left early.
  std::unique_ptr<reru::CWaitCursorScope> wait;
  if (count == 1) {
    wait = std::make_unique<reru::CWaitCursorScope>();
  } else {
    reru::BeginProgress(false);
  }
  for (int i = 0; i < count; ++i) {
    // Counts files looked at, not patterns added: of three files the steps are 1, 2 and 3 of 3,
    // even if one of them is skipped.
    if (count > 1) reru::ProgressCount(reru::GetProgressCallback(), i + 1, count);
    const std::wstring& path = paths[static_cast<std::size_t>(i)];
    // Only files of the kinds the loader reads; anything else is skipped without a word.
    reru::CImage32 picture;
    if (reru::IsPatternFile(path) && LoadPatternSource(picture, path)) AddPattern(picture, path);
  }
  if (count > 1) reru::EndProgress();
  // The wait cursor ends here and not at the end of the function, so it does not cover the
  // refresh.
  wait.reset();
  if (patternView) patternView->UpdatePreview();
  FormResize(this);
  SavePatternFolderState();
  UpdatePatternCursor();
}

void TFormBrush::PatternAddDocumentItemClick(TObject*) {
  const reru::CMangaEngine* document = BrushWindowHost().Document();
  if (document == nullptr) return;
  const std::wstring path = document->GetName();
  if (path.empty() || path == kUntitled) return;
  // The file as last saved, not the picture in memory. A document of the program's own format
  // (every page of a comic project is one) gives its merged picture, kept as a PNG file.
  reru::CImage32 picture;
  // The program's own format cannot be copied in as a pattern, so it goes through
  // AddPatternPicture under a name made for it. Other files take the same way as a file chosen in
  // the dialog.
  if (reru::IsDocumentPatternSource(path)) {
    bool loaded = false;
    {
      reru::CWaitCursorScope wait;
      loaded = reru::LoadDocumentPatternSource(picture, path);
    }
    if (loaded) {
      AddPatternPicture(picture, reru::DocumentPatternName(path));
    } else {
      reru::MsgBox(this, NamingFile(MessageTextU(20), path), 2, 0);
    }
  } else if (LoadPatternSource(picture, path)) {
    AddPattern(picture, path);
  } else {
    reru::MsgBox(this, NamingFile(MessageTextU(20), path), 2, 0);
  }
  if (patternView) patternView->UpdatePreview();
  FormResize(this);
  SavePatternFolderState();
  UpdatePatternCursor();
}

// --- Deleting, renaming, moving ----------------------------------------------------------------------

void TFormBrush::PatternDeleteItemClick(TObject*) {
  const int folderIndex = ComboBoxPattern->ItemIndex();
  const int selected = SelectedPattern();
  if (folderIndex < 0 || selected < 0 || selected >= static_cast<int>(patterns.size())) return;
  const reru::CTextureInfo& entry = patterns[static_cast<std::size_t>(selected)];
  // The answer 1 is the consent; any other leaves the file and the entry alone.
  if (reru::MsgBox(this, NamingFile(MessageTextU(21), entry.Name), 1, 1) != 1) return;

  // The path is copied because entry refers into patterns and is no longer valid for this pattern
  // after the erase below.
  const std::wstring path = entry.Path;
  if (!DeleteFile(path)) {
    // The file is still there, and so is its entry.
    ReportPatternFileFailure(path);
    return;
  }
  // The entry goes once the picture file is gone. The caches come last, and failing to delete one
  // is reported without bringing the entry back.
  patterns.erase(patterns.begin() + selected);
  const std::wstring folder = PatternFolderPath(folderIndex);
  const std::wstring cache = reru::PatternCacheName(reru::GetFileNamePart(path));
  for (const wchar_t* sub : {L"thumb/", L"loop/"}) {
    // A cache left behind would show the old picture for a new file of the same name.
    if (!DeleteFile(folder + sub + cache)) ReportPatternFileFailure(folder + sub + cache);
  }
  // The next pattern moves into the freed index and becomes the selection. Deleting index 1 of
  // five selects the new index 1; deleting index 4 leaves four entries, and since 4 is no longer a
  // valid index the first one is selected.
  patternView->Select(selected >= static_cast<int>(patterns.size()) ? 0 : selected);
  FormResize(this);
  SavePatternFolderState();
  UpdatePatternCursor();
}

void TFormBrush::PatternNameItemClick(TObject*) {
  const int selected = SelectedPattern();
  if (selected < 0 || selected >= static_cast<int>(patterns.size())) return;
  const std::wstring path = patterns[static_cast<std::size_t>(selected)].Path;
  const std::wstring fileName = reru::GetFileNamePart(path);
  const std::wstring extension = reru::GetExtensionPart(fileName);
  // The extension is split off and shown beside the field, so a rename cannot change the file's
  // type. "leaf.png" with the extension ".png" leaves 8 - 4 = 4 characters, "leaf".
  const std::wstring base = fileName.substr(0, fileName.size() - extension.size());

  TFormTextureName* dialog = Dialog(FormTextureName, this);
  dialog->patternPath = path;
  dialog->EditName->SetText(base);
  dialog->LabelExt->SetCaption(extension);
  // Called once by hand, because the dialog's own check waits for a key to be released.
  dialog->Validate();
  if (dialog->ShowModal() != mrOk) return;
  const std::wstring text = dialog->EditName->Text();
  // The dialog checks as keys are released; a name pasted in without a key is checked here.
  if (!reru::IsValidFileName(text)) return;
  const std::wstring newPath = reru::GetFolderPart(path) + text + extension;
  if (reru::PathTaken(newPath)) {
    reru::MsgBox(this, MessageTextU(14), 2, 0);
    return;
  }
  // The picture is renamed before its caches, so a failure here leaves the pattern and its caches
  // together under the old name.
  if (!reru::MovePatternFile(path, newPath)) {
    ReportPatternFileFailure(path);
    return;
  }
  const std::wstring folder = PatternFolderPath(ComboBoxPattern->ItemIndex());
  const std::wstring oldCache = reru::PatternCacheName(fileName);
  const std::wstring newCache = reru::PatternCacheName(text + extension);
  for (const wchar_t* sub : {L"thumb/", L"loop/"}) {
    const std::wstring from = folder + sub + oldCache;
    const std::wstring to = folder + sub + newCache;
    // A stale picture under the new name would be taken for the renamed pattern's.
    DeleteFile(to);
    // A cache that cannot be renamed is deleted; the load makes a new one under the new name. A
    // cache that does not exist yet is passed over.
    if (reru::PathTaken(from) && !reru::MovePatternFile(from, to)) DeleteFile(from);
  }
  // The folder is read again because the entry's name and path have changed, and with them perhaps
  // its place in the list.
  ReloadPatternFolder();
  FormResize(this);
  UpdatePatternCursor();
}

void TFormBrush::PatternMoveItemClick(TObject*) {
  TFormMoveItem* dialog = Dialog(FormMoveItem, this);
  dialog->ComboBox->Clear();
  // The names are added in the order of patternNames, so the dialog's item index can go to
  // MovePattern as a folder index. The box is cleared first because the shared dialog may still
  // hold the names from an earlier use.
  for (const std::wstring& name : patternNames) dialog->ComboBox->AddItem(name);
  dialog->ComboBox->SetItemIndex(dialog->ComboBox->Count() > 0 ? 0 : -1);
  dialog->currentIndex = ComboBoxPattern->ItemIndex();
  // Called after the list, the choice and the current folder have been set, so that it works from
  // the values of this use.
  dialog->UpdateOk();
  if (dialog->ShowModal() != mrOk) return;
  MovePattern(dialog->ComboBox->ItemIndex());
}

void TFormBrush::MovePattern(int folderIndex) {
  const int selected = SelectedPattern();
  if (selected < 0 || selected >= static_cast<int>(patterns.size())) return;
  const std::wstring path = patterns[static_cast<std::size_t>(selected)].Path;
  const std::wstring name = reru::GetFileNamePart(path);
  const std::wstring folder = PatternFolderPath(folderIndex);
  if (folder.empty()) return;
  const std::wstring destination = folder + name;
  // Choosing the folder the pattern is already in does nothing. This has to come before the next
  // test, where the file would collide with itself.
  if (destination == path) return;
  if (reru::PathTaken(destination)) {
    reru::MsgBox(this, MessageTextU(11), 2, 0);
    return;
  }
  if (reru::MovePatternFile(path, destination)) {
    // The destination makes its own caches when it is next shown.
    const std::wstring cache = reru::PatternCacheName(name);
    const std::wstring source = reru::GetFolderPart(path);
    // Caches left in the old folder would be taken for those of a later file with the same name.
    // They are removed after the move has succeeded, so a failed move keeps them.
    DeleteFile(source + L"thumb/" + cache);
    DeleteFile(source + L"loop/" + cache);
  } else {
    ReportPatternFileFailure(path);
  }
  // The list shows where the file really is.
  ReloadPatternFolder();
  FormResize(this);
  SavePatternFolderState();
  UpdatePatternCursor();
}
