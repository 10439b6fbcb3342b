// The project window's pages and documents: opening or creating a page's document, the page
// numbers of open pages, thumbnails after a save, and taking a project in (opened or new).

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/MangaEngine.h"
#include "foundation/MsgBox.h"
#include "foundation/PathParts.h"
#include "i18n/messages/MessageTables.h"
#include "project/NewProjectWin.h"
#include "project/PageAddWin.h"
#include "project/ProjectWin.h"
#include "project/ProjectWinHost.h"
#include "project/engine/MangaProjectView.h"
#include "project/engine/NombrePlacement.h"
#include "project/engine/PageNames.h"
#include "project/engine/ProjectFile.h"

namespace {

constexpr int kMainMsgFileMissing = 32;
constexpr int kMainMsgReadFailed = 34;
constexpr int kMainMsgSaveFailed = 46;
constexpr int kIconWarning = 2;
constexpr int kButtonsOk = 0;

std::unique_ptr<IProjectWindowHost>& HostSlot() {
  static std::unique_ptr<IProjectWindowHost> host = std::make_unique<IProjectWindowHost>();
  return host;
}

// The main table's text, an empty line and the path.
void TellAboutFile(TForm* owner, int row, const std::wstring& path) {
  reru::MsgBox(owner, MainMessageText(row) + L"\n\n" + path, kIconWarning, kButtonsOk);
}

}  // namespace

IProjectWindowHost& ProjectWindowHost() { return *HostSlot(); }

std::unique_ptr<IProjectWindowHost> InstallProjectWindowHost(std::unique_ptr<IProjectWindowHost> host) {
  if (!host) host = std::make_unique<IProjectWindowHost>();
  return std::exchange(HostSlot(), std::move(host));
}

// --- The project file ---------------------------------------------------------------------------

bool TFormProject::WriteProject() {
  if (model_->Save()) return true;
  if (!writeFailureTold_) {
    writeFailureTold_ = true;
    TellAboutFile(this, kMainMsgSaveFailed, model_->GetPath());
  }
  return false;
}

// --- Open page documents ------------------------------------------------------------------------

void TFormProject::CollectPageWindows(std::vector<TForm*>& windows) {
  windows.clear();
  IProjectWindowHost& host = ProjectWindowHost();
  for (TForm* window : host.DocumentWindows()) {
    const reru::CMangaEngine* document = host.Document(*window);
    if (document != nullptr && model_->IsProjectPage(document->GetName())) windows.push_back(window);
  }
}

TForm* TFormProject::FindCurrentPageWindow() {
  const std::wstring path = model_->GetCurrentPagePath();
  if (path.empty()) return nullptr;
  IProjectWindowHost& host = ProjectWindowHost();
  for (TForm* window : host.DocumentWindows()) {
    const reru::CMangaEngine* document = host.Document(*window);
    if (document != nullptr && document->GetName() == path) return window;
  }
  return nullptr;
}

void TFormProject::RefreshNombre(TForm& window) {
  IProjectWindowHost& host = ProjectWindowHost();
  reru::CMangaEngine* document = host.Document(window);
  if (document == nullptr) return;
  int index = -1;
  const reru::CMangaPage* page = model_->FindPageByPath(document->GetName(), index);
  if (page == nullptr) return;
  if (model_->GetNombre()) {
    reru::PlaceNombre(*model_, *page, *document, index, Fonts());
  } else {
    document->GetOverlayImages()->Clear();
  }
  host.Relayout(window);
}

void TFormProject::PlaceNumbers(TForm& window, int index) {
  IProjectWindowHost& host = ProjectWindowHost();
  reru::CMangaEngine* document = host.Document(window);
  const reru::CMangaPage* page = model_->GetPage(index);
  if (document == nullptr || page == nullptr || !model_->GetNombre()) return;
  reru::PlaceNombre(*model_, *page, *document, index, Fonts());
  host.Redraw(window);
}

void TFormProject::RefreshPageThumbnail(const std::wstring& path) {
  bool any = false;
  for (int i = 0; i < model_->GetPageCount(); ++i) {
    const std::wstring pagePath = model_->GetPagePath(i);
    if (pagePath.empty() || pagePath != path) continue;
    bool missing = false;
    model_->LoadThumbnail(i, missing);
    any = true;
  }
  if (any) model_->Draw();
}

void TFormProject::OpenOrCreatePage(int index) {
  reru::CMangaPage* page = model_->GetCurrentPage();
  if (page == nullptr) return;
  BeginCommand();
  IProjectWindowHost& host = ProjectWindowHost();
  const std::wstring folder = reru::GetFolderPart(model_->GetPath());

  if (page->HasFile()) {
    const std::wstring path = model_->GetCurrentPagePath();
    if (path.empty()) return;
    if (TForm* open = FindCurrentPageWindow()) {
      host.Focus(*open);
      return;
    }
    TForm* window = host.OpenDocument(path);
    if (window != nullptr) PlaceNumbers(*window, index);
    return;
  }

  // An empty page inside its partner's spread is drawn by the partner's document.
  const reru::CMangaPage* partner = model_->GetPage(model_->GetPartner(index));
  if (partner != nullptr && partner->spread) return;

  if (FormPageAdd == nullptr) return;
  TFormPageAdd& dialog = *FormPageAdd;
  dialog.Prepare(folder, model_.get(), reru::PageFileName(model_->GetBegin() + index));
  if (RunProjectModal(dialog) != mrOk) return;

  // The choice as OK took it: the dialog's lists may have been cleared since.
  TTabSheet* sheet = dialog.PageControl->ActivePage();
  if (sheet == dialog.TabSheetFile) {
    const std::wstring name = dialog.ChosenFileName();
    if (name.empty() || !reru::IsSafePageName(name)) return;
    page->filename = name;
    bool missing = false;
    model_->LoadThumbnail(model_->GetCurrentIndex(), missing);
    // Gone since it was chosen: the page stays empty, and the user hears why.
    if (missing) {
      TellAboutFile(this, kMainMsgFileMissing, folder + name);
      return;
    }
    WriteProject();
    model_->Draw();
    return;
  }

  TForm* window = nullptr;
  if (sheet == dialog.TabSheetNew) {
    const TPageAddChoice& choice = dialog.ChosenNewPage();
    window = host.NewDocument({choice.width, choice.height, choice.dpi, choice.layerKind, choice.preset});
  } else if (sheet == dialog.TabSheetTemplate) {
    // A template that went away since gets the opening's own message.
    const std::wstring templatePath = dialog.ChosenTemplatePath();
    if (!templatePath.empty()) window = host.OpenDocument(templatePath);
  }
  if (window == nullptr) return;
  const std::wstring name = dialog.NewFileName();
  // The page is linked only once its document is on disk: a failed save leaves it empty.
  if (!host.SaveDocumentAs(*window, folder + name)) return;
  host.UpdateCaption(*window);
  page->filename = name;
  bool missing = false;
  model_->LoadThumbnail(model_->GetCurrentIndex(), missing);
  WriteProject();
  PlaceNumbers(*window, index);
  model_->Draw();
}

// --- Taking a project in ------------------------------------------------------------------------

bool TFormProject::LoadProject(const std::wstring& path, bool& missingPages) {
  missingPages = false;
  // Read into a model of its own: the shown project stays whole until this one is accepted.
  auto loaded = std::make_unique<reru::CMangaProjectView>();
  reru::TMangaProjectFile settings;
  settings.TakeSettings(*model_);
  settings.CommitTo(*loaded, std::wstring());
  loaded->SetThumbSize(model_->GetThumbSize());
  // The file does not keep the first layer's kind: an opened project goes on with the current one.
  loaded->SetLayerKind(model_->GetLayerKind());
  if (!reru::LoadProjectFile(*loaded, path, missingPages)) {
    loaded_.reset();
    missingPages = false;
    TellAboutFile(this, kMainMsgReadFailed, path);
    return false;
  }
  loaded_ = std::move(loaded);
  return true;
}

void TFormProject::DropLoadedProject() { loaded_.reset(); }

void TFormProject::ShowLoadedProject() {
  if (!loaded_) return;
  const std::unique_ptr<reru::CMangaProjectView> loaded = std::move(loaded_);
  AdoptProject(*loaded);
  ShowAndLayOut();
}

void TFormProject::AdoptProject(const reru::CMangaProjectView& source) {
  reru::TMangaProjectFile file;
  file.TakeSettings(source);
  for (int i = 0; i < source.GetPageCount(); ++i) file.pages.push_back(std::make_unique<reru::CMangaPage>(*source.GetPage(i)));
  file.CommitTo(*model_, source.GetPath());
  // Kept in memory only, so the file record does not carry it; without this a new project's
  // pages would be made with the previous project's kind.
  model_->SetLayerKind(source.GetLayerKind());
  ScrollBarY->SetPosition(0);
  model_->RebuildThumbnails();
}

void TFormProject::ShowAndLayOut() {
  visibleSetting = true;
  Show();
  FormResize(this);
}

bool TFormProject::CreateProject(const TFormNewProject& dialog, const std::wstring& path) {
  BeginCommand();
  auto created = std::make_unique<reru::CMangaProjectView>();
  reru::TMangaProjectFile settings;
  settings.TakeSettings(*model_);
  settings.CommitTo(*created, path);
  dialog.StoreToProject(true, *created);
  created->ResetNombre();
  created->SetCurrentIndex(created->IsEmpty() ? -1 : 0);
  // Nothing is shown of a project whose file could not be written.
  if (!created->Save()) {
    writeFailureTold_ = true;
    TellAboutFile(this, kMainMsgSaveFailed, path);
    return false;
  }
  AdoptProject(*created);
  ShowAndLayOut();
  return true;
}
