// The dynamic items of the File and Window menus: the recent files (16) and folders (8), the
// re-save folders, and the list of open document windows (the first 5).

#include <algorithm>
#include <array>

#include "app/ImageImport.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "fileformats/pictures/FileTypes.h"
#include "foundation/MsgBox.h"

namespace {

constexpr int kMsgUnsupportedExtension = 20;
constexpr int kIconInformation = 1;
constexpr int kButtonsOk = 0;
// RefreshWindowList indexes FMDIChildItems up to this count without a size check, so a larger
// value needs as many menu items behind it.
constexpr int kWindowListLength = 5;

// Accelerators past the ninth entry continue along the keyboard row: 0, then q to y.
constexpr std::array<wchar_t, 16> kRecentKeys = {L'1', L'2', L'3', L'4', L'5', L'6', L'7', L'8',
                                                 L'9', L'0', L'q', L'w', L'e', L'r', L't', L'y'};

void ShowItem(TMenuItem* item, const std::wstring& caption) {
  if (item == nullptr) return;
  item->SetCaption(caption);
  item->SetVisible(true);
}

void HideItem(TMenuItem* item) {
  if (item != nullptr) item->SetVisible(false);
}

}  // namespace

// The accelerator comes from the key table by position: index 0 gives "&1", index 9 "&0" and index
// 10 "&q", each followed by two spaces and the path. An index outside the table returns the bare
// path, without an accelerator.
std::wstring TMainForm::RecentFileCaption(int index, const std::wstring& path) {
  if (index < 0 || index >= static_cast<int>(kRecentKeys.size())) return path;
  return std::wstring(L"&") + kRecentKeys[index] + L"  " + path;
}

// The number is simply index + 1, with no key table behind it. The mnemonic is the one character
// after the ampersand, so it stays unique only up to nine folders: index 9 would give "&10", which
// shares the key 1 with the first entry.
std::wstring TMainForm::RecentFolderCaption(int index, const std::wstring& folder) {
  return L"&" + std::to_wstring(index + 1) + L"  " + folder;
}

std::wstring TMainForm::WindowListCaption(int index, const std::wstring& name) {
  return L"&" + std::to_wstring(index + 1) + L" " + name;
}

// Both loops run over the menu items, not over the lists: items past the end of a list are hidden,
// and entries past the last item are not shown. The re-save items are indexed by the size of
// FReOpenFolderItems, so that array must not be the longer of the two.
void TMainForm::RefreshRecentItems() {
  const int files = FMRUFiles.Count();
  for (int j = 0; j < static_cast<int>(FReOpenItems.size()); ++j) {
    if (j < files) {
      ShowItem(FReOpenItems[j], RecentFileCaption(j, FMRUFiles.Entries()[j]));
    } else {
      HideItem(FReOpenItems[j]);
    }
  }
  const int folders = FMRUFolders.Count();
  for (int k = 0; k < static_cast<int>(FReOpenFolderItems.size()); ++k) {
    if (k < folders) {
      const std::wstring caption = RecentFolderCaption(k, FMRUFolders.Entries()[k]);
      ShowItem(FReOpenFolderItems[k], caption);
      ShowItem(FReSaveFolderItems[k], caption);
    } else {
      HideItem(FReOpenFolderItems[k]);
      HideItem(FReSaveFolderItems[k]);
    }
  }
  if (TMenuItem* item = FindMenuItem(L"FileRecentFileItem")) item->SetEnabled(files > 0);
  if (TMenuItem* item = FindMenuItem(L"FileRecentFolderItem")) item->SetEnabled(folders > 0);
  // Saving into a recent folder needs a document and a folder to offer.
  if (TMenuItem* item = FindMenuItem(L"FileSaveAsFolderItem")) {
    // This can only switch the item off. One that is already disabled stays disabled, so whatever
    // enables it has to run before this method.
    item->SetEnabled(item->Enabled() && ActiveReadyChild() != nullptr && folders > 0);
  }
}

void TMainForm::RefreshWindowList() {
  if (!FReady) return;
  TMenuItem* separator = FindMenuItem(L"MDIChildSepalate");
  // Everything is hidden first and shown again one by one, so no caption of a closed window stays
  // behind when the list gets shorter or empty.
  HideItem(separator);
  for (TMenuItem* item : FMDIChildItems) HideItem(item);
  TMDIChild* active = ActiveChild();
  if (active == nullptr) return;
  const int shown = std::min(MDIChildCount(), kWindowListLength);
  for (int i = 0; i < shown; ++i) {
    auto* child = dynamic_cast<TMDIChild*>(MDIChildren(i));
    TMenuItem* item = FMDIChildItems[i];
    // The caption number follows the MDI index, not the count of items shown. If index 1 is
    // skipped, the list reads &1, &3, and the numbers still match the index ActivateChildByIndex
    // takes.
    if (child == nullptr || item == nullptr) continue;
    const reru::CMangaEngine* document = child->Document();
    ShowItem(item, WindowListCaption(i, document != nullptr ? document->GetName() : L"Untitled"));
    item->SetChecked(child == active);
    if (separator != nullptr) separator->SetVisible(true);
  }
}

bool TMainForm::ReOpenFile(int index) {
  if (index < 0 || index >= FMRUFiles.Count()) return false;
  // A copy: opening reorders the list.
  const std::wstring path = FMRUFiles.Entries()[index];
  bool result = false;
  if (reru::IsOpenableExtension(LowerExtension(path))) {
    result = OpenFile(path, true);
  } else {
    // An unsupported extension never reaches OpenFile. The result stays false and the frame is
    // refreshed all the same.
    reru::MsgBox(nullptr, MessageTextU(kMsgUnsupportedExtension), kIconInformation, kButtonsOk);
  }
  UpdateAfterCommand();
  return result;
}

bool TMainForm::ReOpenFolder(int index) {
  if (index < 0 || index >= FMRUFolders.Count()) return false;
  // The folder is copied before the refresh and the dialog, so a change to the list during either
  // cannot leave a dangling reference.
  const std::wstring folder = FMRUFolders.Entries()[index];
  UpdateAfterCommand();
  return OpenWithDialog(folder);
}

bool TMainForm::ReSaveFolder(int index) {
  if (index < 0 || index >= FMRUFolders.Count()) return false;
  TMDIChild* child = ActiveReadyChild();
  if (child == nullptr) return false;
  const std::wstring folder = FMRUFolders.Entries()[index];
  UpdateAfterCommand();
  bool cancelled = false;
  // The cancelled flag is not passed on; the caller sees only the result of SaveAsDialog.
  return child->SaveAsDialog(folder, cancelled);
}

void TMainForm::ActivateChildByIndex(int index) {
  if (index < 0 || index >= MDIChildCount()) return;
  auto* child = dynamic_cast<TMDIChild*>(MDIChildren(index));
  if (child == nullptr) return;
  // A minimised window is restored before it is shown and given the focus; other window states are
  // left as they are.
  if (child->WindowState() == wsMinimized) child->SetWindowState(wsNormal);
  child->Show();
  child->SetFocus();
  UpdateAfterCommand();
}
