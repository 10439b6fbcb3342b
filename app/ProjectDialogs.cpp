/*
 * Routes some of the commands' dialog requests to the project and print forms and passes the
 * others on to whichever dialog service was installed before. Each request struct carries the
 * starting values in and, after OK, the answers out. Installation stacks this service on the
 * earlier one, registers creators for two of the forms and then installs the project window host.
 * The frame division question stands apart from that chain and asks its form directly.
 */
#include "app/ProjectDialogs.h"

#include <memory>
#include <string>
#include <utility>

#include "app/CommandHooks.h"
#include "app/FormRegistry.h"
#include "app/ProjectWindowHost.h"
#include "forms/Application.h"
#include "project/KomaDivWin.h"
#include "project/NewProjectWin.h"
#include "project/PageAddWin.h"
#include "project/PrintOutWin.h"

namespace {

// A link in a chain: it owns the service it replaced, and a request whose form does not exist goes
// to that service too.
class TProjectCommandDialogs : public ICommandDialogs {
 public:
  explicit TProjectCommandDialogs(std::unique_ptr<ICommandDialogs> next) : next_(std::move(next)) {}

  bool ImageSize(TImageSizeRequest& r) override { return Next().ImageSize(r); }
  bool CanvasSize(TCanvasSizeRequest& r) override { return Next().CanvasSize(r); }
  bool RotateAngle(TRotateRequest& r) override { return Next().RotateAngle(r); }
  bool SelectExtend(TSelectExtendRequest& r) override { return Next().SelectExtend(r); }
  bool SelectBorder(TSelectBorderRequest& r) override { return Next().SelectBorder(r); }
  bool RasterizeOptions(TRasterizeRequest& r) override { return Next().RasterizeOptions(r); }
  // The print options dialog reads the printer and draws the document on its paper; without a
  // printer it has said so and the command stops.
  bool PreparePrint(TPrintRequest& r) override {
    TFormPrintOut* form = FormPrintOut;
    if (form == nullptr || r.document == nullptr) return Next().PreparePrint(r);
    if (!form->Prepare(*r.document)) return false;
    r.settings = form->PrinterSettings();
    return true;
  }
  bool PrintOptions(TPrintRequest& r) override {
    TFormPrintOut* form = FormPrintOut;
    if (form == nullptr) return Next().PrintOptions(r);
    form->UpDownNum->SetPosition(r.copies);
    form->UpDownNum->SetEnabled(r.copiesEnabled);
    form->EditNum->SetEnabled(r.copiesEnabled);
    if (form->ShowModal() != mrOk) return false;
    // With the copies field disabled the request keeps its own count: 3 copies going in stay 3,
    // whatever the field shows.
    r.copies = r.copiesEnabled ? form->Copies() : r.copies;
    r.position = form->PositionIndex();
    r.settings = form->PrinterSettings();
    return true;
  }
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
  // With no earlier service, the base class's own implementations answer, so callers need no null
  // check.
  ICommandDialogs& Next() { return next_ ? *next_ : fallback_; }
  std::unique_ptr<ICommandDialogs> next_;
  ICommandDialogs fallback_;
};

}  // namespace

void InstallProjectDialogs() {
  // The inner call runs first and takes the current service out of its slot, so the new one can
  // own it.
  InstallCommandDialogs(std::make_unique<TProjectCommandDialogs>(InstallCommandDialogs(nullptr)));
  SetFormCreator("TFormNewProject", [](TApplication& a) { a.CreateForm(FormNewProject); });
  SetFormCreator("TFormPageAdd", [](TApplication& a) { a.CreateForm(FormPageAdd); });
  InstallProjectWindowHost();
}

// False means no form or no OK, and the division is then left untouched.
bool AskFrameDivision(IChildPanels::TDivision& division) {
  TFormKomaDiv* form = FormKomaDiv;
  if (form == nullptr) return false;
  if (form->ShowModal() != mrOk) return false;
  division.rows = form->Rows();
  division.columns = form->Columns();
  // OK took the gaps only as whole numbers.
  division.gapX = std::to_wstring(form->GapX());
  division.gapY = std::to_wstring(form->GapY());
  division.gapUnit = form->GapUnit();
  return true;
}
