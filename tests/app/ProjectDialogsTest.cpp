// File > New Project through the real new-project dialog: the command shows it, a timer plays
// the user inside it, and the project service takes the answer into a project model as the
// project window does.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandHooks.h"
#include "app/FormRegistry.h"
#include "app/ProjectDialogs.h"
#include "foundation/MessageTable.h"
#include "forms/ActnList.h"
#include "forms/Dialogs.h"
#include "project/NewProjectWin.h"
#include "project/PageAddWin.h"
#include "project/engine/MangaProjectView.h"
#include "tests/app/MainFormFixture.h"
#include "tests/foundation/TempFolder.h"

namespace {

// Drives the New Project command from menu action to stored project. Run executes the action, and
// a callback queued beforehand by WhileOpen works the controls while the dialog is up. Once OK is
// accepted, the scripted file dialog supplies a path and CreateProject copies the form's values
// into model, which the test reads back through services_. Since forms, hooks, file script and
// language are global, SetUp installs its own and TearDown undoes them.
class TModelServices : public ICommandServices {
 public:
  reru::CMangaProjectView model;
  std::vector<std::wstring> created;
  bool CreateProject(const std::wstring& path) override {
    // The values come straight from the global form, so it must still exist when the command calls
    // this service.
    FormNewProject->StoreToProject(true, model);
    model.SetPath(path);
    created.push_back(path);
    return true;
  }
};

class ProjectDialogs : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    // Set before the forms are made, because the test compares the caption and the refusal message
    // with their English texts.
    reru::SetLanguage(1);
    previousDialogs_ = InstallCommandDialogs(nullptr);
    // Only this file's forms are made.
    ClearFormCreators();
    InstallProjectDialogs();
    auto services = std::make_unique<TModelServices>();
    // The pointer is taken before the move gives ownership away; it stays usable until TearDown
    // installs the previous services.
    services_ = services.get();
    previousServices_ = InstallCommandServices(std::move(services));
    form_->FReady = true;
  }
  void TearDown() override {
    // A test that stops early may not have created the forms, hence the null checks.
    if (FormNewProject != nullptr) TObject::Free(FormNewProject);
    if (FormPageAdd != nullptr) TObject::Free(FormPageAdd);
    SetFileDialogScript(nullptr);
    InstallCommandDialogs(std::move(previousDialogs_));
    InstallCommandServices(std::move(previousServices_));
    ClearFormCreators();
    reru::SetLanguage(0);
    MainFormFixture::TearDown();
  }
  // Queue this before Run: the zero-delay timer fires only when an event loop turns, which here is
  // the open dialog's own.
  static void WhileOpen(std::function<void()> play) { QTimer::singleShot(0, std::move(play)); }
  void Run(const wchar_t* action) { form_->FindAction(action)->Execute(); }

  TModelServices* services_ = nullptr;
  std::unique_ptr<ICommandDialogs> previousDialogs_;
  std::unique_ptr<ICommandServices> previousServices_;
};

TEST_F(ProjectDialogs, NewProjectShowsTheDialogAndHandsItsValuesOn) {
  // Both dialogs are made at start-up in the form order.
  ASSERT_TRUE(HasFormCreator("TFormNewProject"));
  ASSERT_TRUE(HasFormCreator("TFormPageAdd"));
  CreateRegisteredForms(*App());
  ASSERT_NE(FormNewProject, nullptr);
  ASSERT_NE(FormPageAdd, nullptr);

  tvtest::TempFolder folder;
  int saveAsked = 0;
  SetFileDialogScript([&](TFileDialogRequest& r) {
    ++saveAsked;
    r.Files = {folder.W("comic.tvps")};
    return true;
  });
  // Cancel: nothing is asked after the dialog.
  bool shown = false;
  WhileOpen([&] {
    shown = FormNewProject->Visible();
    FormNewProject->BitBtnCancel->Click();
  });
  Run(L"ActionFileProject");
  EXPECT_TRUE(shown);
  EXPECT_EQ(saveAsked, 0);
  EXPECT_TRUE(services_->created.empty());

  std::wstring caption, status;
  bool countEnabled = false;
  WhileOpen([&] {
    caption = FormNewProject->Caption();
    status = FormNewProject->StatusBar->SimpleText();
    countEnabled = FormNewProject->ComboBoxPageNum->Enabled();
    FormNewProject->ComboBoxPageNum->SetText(L"12");
    FormNewProject->CheckBoxNombre->SetChecked(true);
    FormNewProject->BitBtnOk->Click();
  });
  Run(L"ActionFileProject");
  EXPECT_EQ(caption, L"New Project");
  EXPECT_EQ(status, L"6094 * 8598 pixel");
  EXPECT_TRUE(countEnabled);
  EXPECT_EQ(saveAsked, 1);
  ASSERT_EQ(services_->created, std::vector<std::wstring>{folder.W("comic.tvps")});
  EXPECT_EQ(services_->model.GetPageCount(), 12);
  EXPECT_TRUE(services_->model.GetNombre());
  // Matches the width in the status text, so the size shown is the size stored.
  EXPECT_EQ(services_->model.GetWidthPixel(), 6094);

  // A count the project cannot hold keeps the dialog open until the user mends it.
  services_->created.clear();
  int refusals = 0;
  answer_ = static_cast<int>(plat::kMsgOk);
  WhileOpen([&] {
    // One above the limit of 9999, so OK is refused with a message.
    FormNewProject->ComboBoxPageNum->SetText(L"10000");
    FormNewProject->BitBtnOk->Click();
    // Counted between the two OK clicks, so the refusal is tied to 10000; the total of one after
    // Run shows that 3 raised no further message.
    refusals = static_cast<int>(messages_.size());
    shown = FormNewProject->Visible();
    FormNewProject->ComboBoxPageNum->SetText(L"3");
    FormNewProject->BitBtnOk->Click();
  });
  Run(L"ActionFileProject");
  EXPECT_EQ(refusals, 1);
  EXPECT_TRUE(shown);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"The page count must be between 0 and 9999");
  // The model still held 12 from the previous run, so 3 proves the corrected count was stored.
  EXPECT_EQ(services_->model.GetPageCount(), 3);
}

}  // namespace
