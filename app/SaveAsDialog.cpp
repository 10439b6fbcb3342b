// Saving under the document's own name, and the Save-As dialog with its format list.

#include <filesystem>
#include <memory>
#include <vector>

#include "i18n/messages/SaveFailure.h"
#include "app/SaveNames.h"
#include "app/childwin.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "fileformats/pictures/FileTypes.h"
#include "foundation/PathParts.h"
#include "foundation/TextConvert.h"
#include "platform/AppDataFolder.h"
#include "platform/MessageBox.h"
#include "forms/Application.h"
#include "forms/Dialogs.h"

namespace {

constexpr int kMsgCannotOverwrite = 1;
constexpr int kMsgSaveFailed = 4;

std::wstring Title() { return Application != nullptr ? Application->Title() : L""; }

// The path's folder without its trailing separator.
std::wstring FolderOf(const std::wstring& path) {
  // GetFolderPart keeps the separator, so "/comics/p1.tvp" gives "/comics/" and then "/comics". A
  // path without a folder gives an empty string, which SaveAsDialog takes as having no folder to
  // offer.
  std::wstring folder = reru::GetFolderPart(path);
  if (!folder.empty() && folder.back() == L'/') folder.pop_back();
  return folder;
}

// Where Save As opens for a document that has no folder of its own: where the user saved last,
// else the pictures folder, else home.
std::wstring NewDocumentFolder() {
  std::vector<std::filesystem::path> preferred;
  if (MainForm != nullptr) preferred.emplace_back(reru::WideToUtf8(FolderOf(MainForm->FConfig.LastSaveFile)));
  return reru::Utf8ToWide(plat::DialogStartFolder(preferred).string());
}

}  // namespace

// Checks the extension before any save work starts. A refused extension returns false with
// `cancelled` as the caller left it, while SaveDocument sets the flag itself.
bool TMDIChild::SaveInPlace(const std::wstring& path, bool& cancelled, bool addToRecent) {
  const std::wstring ext = savenames::LowerExtension(path);
  if (reru::IsSavableExtension(ext)) return SaveDocument(path, ext, cancelled, addToRecent);
  // Clears what an earlier save left behind, so that its system error is not reported for this
  // path.
  FSaveError = reru::TWriteError{};
  FSaveErrorPath = path;
  plat::MessageBox(MessageTextU(kMsgCannotOverwrite), Title(), plat::MsgIcon::Warning, plat::MsgButtons::Ok);
  return false;
}

bool TMDIChild::SaveAsDialog(const std::wstring& initialFolder, bool& cancelled) {
  cancelled = false;
  const reru::CMangaEngine* engine = Document();
  // The name "Untitled" marks a document without a file: its format filter is left at the dialog's
  // default, and SaveAs passes no folder for it.
  const std::wstring name = engine != nullptr ? engine->GetName() : L"Untitled";
  auto dialog = std::make_unique<TSaveDialog>(this);
  dialog->Filter = savenames::SaveAsFilter(Title());
  dialog->DefaultExt = L"tvp";
  dialog->Options |= ofOverwritePrompt;
  const std::wstring file = reru::GetFileNamePart(name);
  // Cuts the extension's length off the end, so a name without an extension stays whole.
  dialog->FileName = file.substr(0, file.size() - reru::GetExtensionPart(file).size());
  if (name != L"Untitled") dialog->FilterIndex = savenames::SaveAsFilterIndex(name);
  dialog->InitialDir = !initialFolder.empty() ? initialFolder : NewDocumentFolder();
  if (!dialog->Execute()) {
    cancelled = true;
    return false;
  }
  const std::wstring path = dialog->FileName;
  // The extension of the returned name, not the filter index, selects the writer. One that has no
  // writer comes back as false without `cancelled`, and so reaches the message below.
  const bool saved = SaveDocument(path, savenames::LowerExtension(path), cancelled, true);
  if (saved) {
    // Remembered only after a successful save, so a failed attempt does not move the folder
    // NewDocumentFolder prefers next time.
    if (MainForm != nullptr) MainForm->FConfig.LastSaveFile = path;
  } else if (!cancelled) {
    // The message's guesses give way to the system's reason when it gave one.
    plat::MessageBox(savefailure::Text(MessageTextU(kMsgSaveFailed), path, FSaveError,
                                       savefailure::TAdvice::kOnlyWithoutReason),
                     Title(), plat::MsgIcon::Warning, plat::MsgButtons::Ok);
  }
  return saved;
}

// Opens the dialog in the document's own folder. The empty string for an untitled document makes
// SaveAsDialog fall back to NewDocumentFolder.
bool TMDIChild::SaveAs(bool& cancelled) {
  const reru::CMangaEngine* engine = Document();
  const std::wstring name = engine != nullptr ? engine->GetName() : L"Untitled";
  return SaveAsDialog(name == L"Untitled" ? std::wstring() : FolderOf(name), cancelled);
}
