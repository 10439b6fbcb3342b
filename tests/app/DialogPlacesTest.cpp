// The folders the application names for the file dialogs that keep none of their own (the brush
// palette's, the 3D editor's): the folder of the last save, else that of the project shown last;
// past them the pictures folder, else home. Never the folder the program was started from.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/CommandHooks.h"
#include "app/DialogPlaces.h"
#include "forms/helpers/FileDialogFolder.h"
#include "tests/app/MainFormFixture.h"
#include "tests/foundation/TempFolder.h"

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

}  // namespace
