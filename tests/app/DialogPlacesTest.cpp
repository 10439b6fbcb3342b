// The folders the application names for the file dialogs that keep none of their own (the brush
// palette's, the 3D editor's): the folder of the last save, else that of the project shown last;
// past them the pictures folder, else home. Never the folder the program was started from.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "tests/app/StartUpWindowsCleanUp.h"

#include "app/CommandHooks.h"
#include "app/DialogPlaces.h"
#include "app/EntryPoint.h"
#include "app/Mainmenutranslate.h"
#include "forms/Dialogs.h"
#include "forms/helpers/FileDialogFolder.h"
#include "tests/app/MainFormFixture.h"
#include "tests/foundation/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTimer>

namespace {

class TProjects : public ICommandServices {
 public:
  std::wstring project;
  std::wstring ProjectPath() override { return project; }
};

std::optional<std::string> Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void PutEnv(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

class DialogPlacesTest : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    auto services = std::make_unique<TProjects>();
    projects_ = services.get();
    previousServices_ = InstallCommandServices(std::move(services));
    for (const char* folder : {"home/Pictures", "saved", "book", "work"}) std::filesystem::create_directories(root_.P(folder));
    PutEnv("HOME", root_.P("home").string());
    PutEnv("XDG_CONFIG_HOME", root_.P("home/.config").string());
    std::filesystem::current_path(root_.P("work"));
    InstallDialogPlaces();
  }
  void TearDown() override {
    reru::SetDialogPlaces({});
    std::filesystem::current_path(started_);
    PutEnv("HOME", home_);
    PutEnv("XDG_CONFIG_HOME", config_);
    InstallCommandServices(std::move(previousServices_));
    MainFormFixture::TearDown();
  }

  tvtest::TempFolder root_;
  TProjects* projects_ = nullptr;
  std::unique_ptr<ICommandServices> previousServices_;
  const std::filesystem::path started_ = std::filesystem::current_path();
  const std::optional<std::string> home_ = Env("HOME");
  const std::optional<std::string> config_ = Env("XDG_CONFIG_HOME");
};

TEST_F(DialogPlacesTest, TheLastSaveThenTheProjectThenPicturesThenHome) {
  const struct {
    const char* what;
    std::wstring lastSave;
    std::wstring project;
    std::wstring expected;
  } cases[] = {
      {"nothing known", L"", L"", root_.W("home/Pictures")},
      {"last save", root_.W("saved/page.tvp"), root_.W("book/book.tvps"), root_.W("saved")},
      {"only a project", L"", root_.W("book/book.tvps"), root_.W("book")},
      {"last save gone", root_.W("gone/page.tvp"), root_.W("book/book.tvps"), root_.W("book")},
      {"both gone", root_.W("gone/page.tvp"), root_.W("gone2/book.tvps"), root_.W("home/Pictures")},
  };
  for (const auto& c : cases) {
    form_->FConfig.LastSaveFile = c.lastSave;
    projects_->project = c.project;
    EXPECT_EQ(reru::FileDialogFolder(), c.expected) << c.what;
  }
  // Without a pictures folder: home, still not the working folder.
  std::filesystem::remove(root_.P("home/Pictures"));
  form_->FConfig.LastSaveFile.clear();
  projects_->project.clear();
  EXPECT_EQ(reru::FileDialogFolder(), root_.W("home"));
}

// --- As the program starts ---------------------------------------------------------------------

// The program's own start-up (what its entry point runs) puts these places in for every file
// dialog whose command names no folder: the toolkit's dialog opens where the user saved last,
// else in the pictures folder, else at home, never in the folder the program was started from.
class DialogPlacesAtStartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    ResetShellHooks();
    ReleaseProcessState();
    existing_ = AppComponents();
    previousBox_ = plat::InstallMessageBox([](const plat::MessageBoxRequest&) { return int(plat::kMsgOk); });
    SetFileDialogScript({});
    StartProgramWindows();
    ASSERT_NE(MainForm, nullptr);
    for (const char* folder : {"home/Pictures", "saved", "work"}) std::filesystem::create_directories(root_.P(folder));
    PutEnv("HOME", root_.P("home").string());
    PutEnv("XDG_CONFIG_HOME", root_.P("home/.config").string());
    std::filesystem::current_path(root_.P("work"));
  }
  void TearDown() override {
    std::filesystem::current_path(started_);
    PutEnv("HOME", home_);
    PutEnv("XDG_CONFIG_HOME", config_);
    FreeStartUpWindows();
    FreeFormsSince(existing_, MainForm);
    if (MainForm != nullptr) TObject::Free(MainForm);
    Pump();
    ResetCaptionTranslation();
    reru::SetDialogPlaces({});
    SetFileDialogStartFolder(nullptr);
    plat::InstallMessageBox(previousBox_);
    ResetShellHooks();
    ReleaseProcessState();
  }
  // The folder the desktop's open dialog shows as it comes up for a command that names none.
  static std::string FolderShown() {
    std::string seen;
    QTimer::singleShot(0, [&seen] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(w); dialog != nullptr && dialog->isVisible()) {
          seen = dialog->directory().absolutePath().toStdString();
          dialog->reject();
        }
      }
    });
    TOpenDialog open(nullptr);
    open.Filter = L"PNG|*.png";
    EXPECT_FALSE(open.Execute());
    return seen;
  }

  tvtest::TempFolder root_;
  std::set<TComponent*> existing_;
  plat::MessageBoxImpl previousBox_;
  const std::filesystem::path started_ = std::filesystem::current_path();
  const std::optional<std::string> home_ = Env("HOME");
  const std::optional<std::string> config_ = Env("XDG_CONFIG_HOME");
};

TEST_F(DialogPlacesAtStartUp, ADialogWithoutAFolderOpensWhereTheUserSavedLastElsePicturesElseHome) {
  const struct {
    const char* what;
    std::wstring lastSave;
    bool pictures;
    std::filesystem::path expected;
  } cases[] = {
      {"a save", root_.W("saved/page.tvp"), true, root_.P("saved")},
      {"no save yet", L"", true, root_.P("home/Pictures")},
      {"no pictures folder", L"", false, root_.P("home")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MainForm->FConfig.LastSaveFile = c.lastSave;
    if (!c.pictures) std::filesystem::remove(root_.P("home/Pictures"));
    EXPECT_EQ(FolderShown(), QDir(QString::fromStdString(c.expected.string())).absolutePath().toStdString());
  }
}

}  // namespace
