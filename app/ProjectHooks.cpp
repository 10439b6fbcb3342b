// The frame's seams that the comic project window fills: opening a ".tvps" file, File > New
// Project's last steps, a saved page's thumbnail, whether a document is a page of the shown
// project, where the project window stands, and the project test of Tab hiding. Without the project window each answers as if no
// project existed.

#include "app/ChildHooks.h"
#include "app/CommandHooks.h"
#include "app/MenuHooks.h"
#include "app/OpenHooks.h"
#include "app/SaveHooks.h"
#include "app/main.h"
#include "project/NewProjectWin.h"
#include "project/ProjectWin.h"
#include "project/engine/MangaProjectView.h"
// Qt last: its keyword macros must not reach the engine headers.
#include <QMainWindow>
#include <QMdiArea>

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

TRect IChildFiles::ProjectWindowArea() {
  if (FormProject == nullptr || !FormProject->Visible() || MainForm == nullptr) return {};
  const QWidget* project = FormProject->Window();
  const QMdiArea* workspace = MainForm->MdiArea();
  if (project == nullptr || workspace == nullptr) return {};
  const QRect frame = project->frameGeometry();
  const QPoint at = workspace->viewport()->mapFromGlobal(frame.topLeft());
  return {at.x(), at.y(), at.x() + frame.width(), at.y() + frame.height()};
}

bool IChildFiles::ProjectContainsPage(const std::wstring& path) {
  return FormProject != nullptr && FormProject->Model().IsProjectPage(path);
}

bool IMenuWindows::ProjectHasPages() { return FormProject != nullptr && !FormProject->Model().IsEmpty(); }
