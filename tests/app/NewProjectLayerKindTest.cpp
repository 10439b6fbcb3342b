// The first layer's kind chosen in File > New Project reaches the project window: its settings
// dialog shows it and a page made with the project's settings starts with a layer of that kind.
// The real dialogs, project window and document windows, driven as the user drives them.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandHooks.h"
#include "app/FormRegistry.h"
#include "app/ProjectDialogs.h"
#include "app/childwin.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "forms/ActnList.h"
#include "forms/Dialogs.h"
#include "foundation/MessageTable.h"
#include "foundation/TextConvert.h"
#include "i18n/messages/MessageTables.h"
#include "project/NewProjectWin.h"
#include "project/PageAddWin.h"
#include "project/ProjectWin.h"
#include "project/ProjectWinHost.h"
#include "project/engine/MangaProjectView.h"
#include "tests/foundation/TempFolder.h"
// Qt last: its keyword macros must not reach the engine headers.
#include "tests/app/MainFormFixture.h"

namespace {

using reru::CMangaLayer;

std::vector<std::string> AttributeNames(const TiXmlElement& e) {
  std::vector<std::string> names;
  for (const TiXmlAttribute* a = e.FirstAttribute(); a != nullptr; a = a->Next()) names.push_back(a->Name());
  return names;
}

class NewProjectLayerKind : public MainFormFixture {
 protected:
  void SetUp() override {
    MainFormFixture::SetUp();
    language_ = reru::GetLanguage();
    // Where the user met it.
    reru::SetLanguage(0);
    form_->SetBounds(0, 0, 1200, 900);
    form_->Show();
    form_->FReady = true;
    previousDialogs_ = InstallCommandDialogs(nullptr);
    previousServices_ = InstallCommandServices(std::make_unique<ICommandServices>());
    ClearFormCreators();
    InstallProjectDialogs();
    CreateRegisteredForms(*App());
    project_ = NewForm<TFormProject>(nullptr);
  }
  void TearDown() override {
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) TObject::Free(form_->MDIChildren(i));
    Pump();
    TObject::Free(project_);
    if (FormNewProject != nullptr) TObject::Free(FormNewProject);
    if (FormPageAdd != nullptr) TObject::Free(FormPageAdd);
    SetFileDialogScript(nullptr);
    InstallProjectWindowHost(nullptr);
    InstallCommandDialogs(std::move(previousDialogs_));
    InstallCommandServices(std::move(previousServices_));
    ClearFormCreators();
    reru::SetLanguage(language_);
    MainFormFixture::TearDown();
  }
  static void WhileOpen(std::function<void()> play) { QTimer::singleShot(0, std::move(play)); }

  TFormProject* project_ = nullptr;
  int language_ = 0;
  std::unique_ptr<ICommandDialogs> previousDialogs_;
  std::unique_ptr<ICommandServices> previousServices_;
};

TEST_F(NewProjectLayerKind, ReachesThePropertiesAndTheFirstLayerOfANewPage) {
  ASSERT_NE(FormNewProject, nullptr);
  ASSERT_NE(FormPageAdd, nullptr);
  ASSERT_EQ(FormProject, project_);
  const struct {
    const char* name;
    int listIndex;  // the dialogs' layer list, and the project's kind
    int layerType;  // the page document's first layer
  } rows[] = {
      // 1-bit last: a new project's kind replaces the previous project's.
      {"8-bit", 1, CMangaLayer::k8bpp},
      {"32-bit", 2, CMangaLayer::k32bpp},
      {"vector", 3, CMangaLayer::kVector},
      {"1-bit", 0, CMangaLayer::k1bpp},
  };
  tvtest::TempFolder folder;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // One folder holds one project.
    const std::filesystem::path dir = folder.P(row.name);
    std::filesystem::create_directories(dir);
    const std::wstring path = reru::Utf8ToWide((dir / "comic.tvps").string());

    SetFileDialogScript([&](TFileDialogRequest& r) {
      r.Files = {path};
      return true;
    });
    WhileOpen([&] {
      FormNewProject->ComboBoxPageNum->SetText(L"2");
      FormNewProject->ComboBoxLayer->SetItemIndex(row.listIndex);
      FormNewProject->BitBtnOk->Click();
    });
    form_->FindAction(L"ActionFileProject")->Execute();
    ASSERT_TRUE(project_->Visible());
    ASSERT_EQ(project_->Model().GetPath(), path);
    EXPECT_EQ(project_->Model().GetLayerKind(), row.listIndex);

    // Manage > Properties shows the kind; Cancel leaves the project alone.
    int shownKind = -1;
    std::wstring shownText;
    WhileOpen([&] {
      shownKind = FormNewProject->ComboBoxLayer->ItemIndex();
      shownText = FormNewProject->ComboBoxLayer->Text();
      FormNewProject->BitBtnCancel->Click();
    });
    project_->ManagePropertyItemClick(nullptr);
    EXPECT_EQ(shownKind, row.listIndex);
    EXPECT_EQ(shownText, NewProjectMessageText(4 + row.listIndex));

    // The first page, made new with the project's settings.
    const int childrenBefore = form_->MDIChildCount();
    bool projectSettings = false;
    int offeredKind = -1;
    WhileOpen([&] {
      projectSettings = FormPageAdd->CheckBoxProject->Checked();
      offeredKind = FormPageAdd->ComboBoxLayer->ItemIndex();
      FormPageAdd->BitBtnOk->Click();
    });
    project_->Model().SetCurrentIndex(0);
    project_->OpenOrCreatePage(0);
    Pump();
    EXPECT_TRUE(projectSettings);
    EXPECT_EQ(offeredKind, row.listIndex);
    ASSERT_EQ(form_->MDIChildCount(), childrenBefore + 1);
    TMDIChild* child = form_->ActiveChild();
    ASSERT_NE(child, nullptr);
    reru::CMangaEngine* document = child->Document();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetName(), reru::Utf8ToWide((dir / "0001.tvp").string()));
    // The page's own layer, current, with the paper preset's guide below it.
    ASSERT_EQ(document->GetLayers().Count(), 2);
    ASSERT_NE(document->GetCurrentLayer(), nullptr);
    EXPECT_EQ(document->GetCurrentLayer()->Type(), row.layerType);

    // The kind lives in memory only: the project file keeps the attributes it always had.
    TiXmlDocument written;
    ASSERT_TRUE(written.LoadFile(reru::WideToUtf8(path).c_str()));
    const TiXmlElement* root = written.RootElement();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(AttributeNames(*root),
              (std::vector<std::string>{"begin", "dir", "nombre", "width", "height", "unitx", "unity", "dpi",
                                        "type", "nombreFont", "nombrePos", "nombreSize", "nombreAdjustX",
                                        "nombreAdjustY", "nombreEdgeEnabled", "nombreEdgePixel"}));
    int pages = 0;
    for (const TiXmlElement* page = root->FirstChildElement("Page"); page != nullptr;
         page = page->NextSiblingElement("Page")) {
      ++pages;
      EXPECT_EQ(AttributeNames(*page), (std::vector<std::string>{"filename", "spread", "nombrePos",
                                                                 "nombreAdjustX", "nombreAdjustY",
                                                                 "nombreDisabled"}));
    }
    EXPECT_EQ(pages, 2);
    EXPECT_EQ(std::string(root->FirstChildElement("Page")->Attribute("filename")), "0001.tvp");
  }
  EXPECT_TRUE(messages_.empty());
}

}  // namespace
