// The frame's seams that the comic project window fills: opening a ".tvps" file, File > New
// Project's last steps, a saved page's thumbnail, whether a document is a page of the shown
// project, and the project test of Tab hiding. Without the project window each answers as if no
// project existed.

#include "app/ChildHooks.h"
#include "app/CommandHooks.h"
#include "app/MenuHooks.h"
#include "app/OpenHooks.h"
#include "app/SaveHooks.h"
#include "project/NewProjectWin.h"
#include "project/ProjectWin.h"
#include "project/engine/MangaProjectView.h"

bool IOpenServices::LoadProject(const std::wstring& path, bool& missingPages) {
  missingPages = false;
  return FormProject != nullptr && FormProject->LoadProject(path, missingPages);
}

void IOpenServices::CloseProject() {
  if (FormProject != nullptr) FormProject->DropLoadedProject();
}

void IOpenServices::ShowProject() {
  if (FormProject != nullptr) FormProject->ShowLoadedProject();
}

bool ICommandServices::CreateProject(const std::wstring& path) {
  if (FormProject == nullptr || FormNewProject == nullptr) return false;
  return FormProject->CreateProject(*FormNewProject, path);
}

std::wstring ICommandServices::ProjectPath() {
  return FormProject != nullptr ? FormProject->Model().GetPath() : std::wstring();
}

void ISaveServices::ProjectPageSaved(const std::wstring& path) {
  if (FormProject != nullptr) FormProject->RefreshPageThumbnail(path);
}

bool IChildFiles::ProjectShown() { return FormProject != nullptr && FormProject->Visible(); }

bool IChildFiles::ProjectContainsPage(const std::wstring& path) {
  return FormProject != nullptr && FormProject->Model().IsProjectPage(path);
}

bool IMenuWindows::ProjectHasPages() { return FormProject != nullptr && !FormProject->Model().IsEmpty(); }
