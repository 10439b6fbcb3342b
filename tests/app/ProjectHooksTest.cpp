// The frame's project seams reach the project window when it exists, and answer "no project"
// without it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ChildHooks.h"
#include "app/CommandHooks.h"
#include "app/MenuHooks.h"
#include "app/OpenHooks.h"
#include "app/SaveHooks.h"
#include "document/MangaEngine.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/MessageTable.h"
#include "foundation/TextConvert.h"
#include "platform/MessageBox.h"
#include "project/ProjectWin.h"
#include "project/engine/MangaProjectView.h"
#include "tests/app/MainFormFixture.h"

namespace {

namespace fs = std::filesystem;

class ProjectHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The shell tests' one application: a second would take over the global one that the
    // later tests' windows and translators use.
    App();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    previousBox_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      messages_.push_back(r.text);
      return int(plat::kMsgOk);
    });
    root_ = fs::temp_directory_path() / ("tv-projecthooks-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    window_.reset();
    plat::InstallMessageBox(previousBox_);
    reru::SetLanguage(language_);
    fs::remove_all(root_);
  }
  std::wstring W(const char* name) const { return reru::Utf8ToWide((root_ / name).string()); }

  std::unique_ptr<TFormProject> window_;
  std::vector<std::wstring> messages_;
  plat::MessageBoxImpl previousBox_;
  fs::path root_;
  int language_ = 0;
};

TEST_F(ProjectHooks, WithoutTheProjectWindowThereIsNoProject) {
  // Another test's application may have left its window: this one has none.
  TFormProject* const kept = FormProject;
  FormProject = nullptr;
  IOpenServices open;
  bool missing = true;
  EXPECT_FALSE(open.LoadProject(W("a.tvps"), missing));
  EXPECT_FALSE(missing);
  open.CloseProject();
  open.ShowProject();
  ICommandServices commands;
  EXPECT_FALSE(commands.CreateProject(W("a.tvps")));
  IChildFiles files;
  EXPECT_FALSE(files.ProjectShown());
  EXPECT_FALSE(files.ProjectContainsPage(W("0001.tvp")));
  IMenuWindows windows;
  EXPECT_FALSE(windows.ProjectHasPages());
  EXPECT_EQ(windows.ToolWindow(TToolWindowId::Project), nullptr);
  FormProject = kept;
}

TEST_F(ProjectHooks, TheSeamsReachTheProjectWindow) {
  TFormProject* const kept = FormProject;
  window_.reset(NewForm<TFormProject>(nullptr));
  ASSERT_EQ(FormProject, window_.get());
  IMenuWindows windows;
  EXPECT_EQ(windows.ToolWindow(TToolWindowId::Project), window_.get());
  EXPECT_FALSE(windows.ProjectHasPages());

  // A damaged file: told once, with its path, and nothing is shown.
  std::ofstream(root_ / "bad.tvps") << "<Project";
  IOpenServices open;
  bool missing = false;
  EXPECT_FALSE(open.LoadProject(W("bad.tvps"), missing));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], L"Failed to read the file\n\n" + W("bad.tvps"));
  open.ShowProject();
  EXPECT_FALSE(window_->Visible());

  // A good one with a page whose document is gone: Cancel drops it, OK shows it.
  {
    reru::CMangaProjectView project;
    project.SetPageCount(3);
    project.GetPage(0)->filename = L"gone.tvp";
    project.SetPath(W("good.tvps"));
    ASSERT_TRUE(project.Save());
  }
  ASSERT_TRUE(open.LoadProject(W("good.tvps"), missing));
  EXPECT_TRUE(missing);
  open.CloseProject();
  open.ShowProject();
  EXPECT_FALSE(windows.ProjectHasPages());
  ASSERT_TRUE(open.LoadProject(W("good.tvps"), missing));
  open.ShowProject();
  EXPECT_TRUE(windows.ProjectHasPages());

  IChildFiles files;
  EXPECT_TRUE(files.ProjectShown());
  window_->Model().GetPage(1)->filename = L"0002.tvp";
  EXPECT_TRUE(files.ProjectContainsPage(W("0002.tvp")));
  EXPECT_FALSE(files.ProjectContainsPage(W("0003.tvp")));

  // A saved page reloads its thumbnail.
  reru::CMangaEngine document(nullptr, nullptr);
  ASSERT_TRUE(document.NewDocument(320, 240, 2));
  ASSERT_TRUE(reru::SaveTvp(document, W("0002.tvp"), {}));
  ISaveServices save;
  save.ProjectPageSaved(W("0002.tvp"));
  EXPECT_EQ(window_->Model().GetPage(1)->pixelWidth, 320);
  window_.reset();
  FormProject = kept;
}

}  // namespace
