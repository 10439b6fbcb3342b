#include "app/ProjectDialogs.h"

#include <memory>
#include <utility>

#include "app/CommandHooks.h"
#include "app/FormRegistry.h"
#include "app/ProjectWindowHost.h"
#include "platform/forms/Application.h"
#include "project/NewProjectWin.h"
#include "project/PageAddWin.h"

namespace {

class TProjectCommandDialogs : public ICommandDialogs {
 public:
  explicit TProjectCommandDialogs(std::unique_ptr<ICommandDialogs> next) : next_(std::move(next)) {}

  bool ImageSize(TImageSizeRequest& r) override { return Next().ImageSize(r); }
  bool CanvasSize(TCanvasSizeRequest& r) override { return Next().CanvasSize(r); }
  bool RotateAngle(TRotateRequest& r) override { return Next().RotateAngle(r); }
  bool SelectExtend(TSelectExtendRequest& r) override { return Next().SelectExtend(r); }
  bool SelectBorder(TSelectBorderRequest& r) override { return Next().SelectBorder(r); }
  bool RasterizeOptions(TRasterizeRequest& r) override { return Next().RasterizeOptions(r); }
  bool PreparePrint(TPrintRequest& r) override { return Next().PreparePrint(r); }
  bool PrintOptions(TPrintRequest& r) override { return Next().PrintOptions(r); }
  bool Environment(TEnvironmentRequest& r) override { return Next().Environment(r); }
  bool Shortcuts(CTovrinShortcut& table) override { return Next().Shortcuts(table); }

  // The dialog keeps its values for the project window, which takes them into its model once
  // the command has the project file's path.
  bool NewProject(TNewProjectRequest& r) override {
    TFormNewProject* form = FormNewProject;
    if (form == nullptr) return Next().NewProject(r);
    form->PrepareNewProject(r.caption);
    form->LabelPageNum->SetEnabled(r.pageNumEnabled);
    form->ComboBoxPageNum->SetEnabled(r.pageNumEnabled);
    return form->ShowModal() == mrOk;
  }

 private:
  ICommandDialogs& Next() { return next_ ? *next_ : fallback_; }
  std::unique_ptr<ICommandDialogs> next_;
  ICommandDialogs fallback_;
};

}  // namespace

void InstallProjectDialogs() {
  InstallCommandDialogs(std::make_unique<TProjectCommandDialogs>(InstallCommandDialogs(nullptr)));
  SetFormCreator("TFormNewProject", [](TApplication& a) { a.CreateForm(FormNewProject); });
  SetFormCreator("TFormPageAdd", [](TApplication& a) { a.CreateForm(FormPageAdd); });
  InstallProjectWindowHost();
}
