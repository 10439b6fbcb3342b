// The File menu opened while a long command's progress window shows: every command in it would
// open a dialog or a document inside the command, so all its items but Quit are greyed; once the
// command is over the menu offers what it offered before.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "tests/app/StartUpWindowsCleanUp.h"

#include "app/FormRegistry.h"
#include "app/ToolWindowHooks.h"
#include "document/MangaEngine.h"
#include "forms/Menus.h"
#include "foundation/Progress.h"
#include "foundation/TextConvert.h"
#include "panels/tools/ProgressWin.h"
#include "platform/Clock.h"
#include "platform/MessagePump.h"
#include "tests/app/ChildFixture.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

namespace {

// Each item of the File menu's own level (separators left out), enabled or not as the menu shows it.
using TItemStates = std::map<std::wstring, bool>;

class FileMenuDuringACommand : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
    ASSERT_NE(FormProgress, nullptr);
    reru::SetLanguage(1);
    clock_ = plat::InstallTickSource([this] { return now_; });
    previousPump_ = plat::InstallMessagePump([this] {
      if (inPump_) inPump_();
    });
  }
  void TearDown() override {
    while (reru::IsProgressRunning()) reru::EndProgress();
    plat::InstallMessagePump(previousPump_);
    plat::InstallTickSource(clock_);
    for (int i = form_->MDIChildCount() - 1; i >= 0; --i) TObject::Free(form_->MDIChildren(i));
    Pump();
    FreeStartUpWindows();
    reru::SetLanguage(0);
    ChildFixture::TearDown();
  }

  // Opens the File menu's drop-down as a click on the menu bar does, and reads what it offers.
  TItemStates OpenFileMenu() {
    TMenuItem* file = form_->FindMenuItem(L"FileItem");
    QMenu* menu = file->QtMenu();
    menu->popup(QPoint(10, 10));
    TItemStates states;
    for (int i = 0; i < file->Count(); ++i) {
      TMenuItem* item = file->Items(i);
      if (item->IsLine()) continue;
      // What the user sees is the drop-down's entry; it must agree with the item.
      EXPECT_EQ(item->QtAction()->isEnabled(), item->Enabled()) << reru::WideToUtf8(item->Name);
      states[item->Name] = item->Enabled();
    }
    menu->hide();
    return states;
  }
  // A command that cannot be cancelled (its window shows at once) with one report, during which
  // the window's event loop runs `choice`.
  void RunCommand(const std::function<void()>& choice) {
    reru::BeginProgress(false);
    ASSERT_TRUE(FormProgress->Visible());
    now_ += 700;
    inPump_ = choice;
    reru::TProgressInfo info;
    info.kind = 1;
    info.current = 1;
    info.total = 2;
    reru::GetProgressCallback()(info);
    inPump_ = nullptr;
    reru::EndProgress();
  }

  QTemporaryDir dir_;
  std::uint32_t now_ = 500000;
  plat::TickSource clock_;
  plat::MessagePumpImpl previousPump_;
  std::function<void()> inPump_;
};

TEST_F(FileMenuDuringACommand, AllButQuitAreGreyedWhileItRunsAndOfferedAgainAfter) {
  // A document with a name it can be saved under, a recent file and folder: before the command the
  // menu offers most of its items.
  TMDIChild* page = OpenDocument(120, 80);
  page->Document()->SetName(L"Untitled");
  page->Show();
  Pump();
  form_->AddRecentFile(dir_.path().toStdWString() + L"/page.png");
  const TItemStates before = OpenFileMenu();
  for (const wchar_t* offered :
       {L"FileNewItem", L"FileOpenItem", L"FileRecentFileItem", L"FileRecentFolderItem", L"FileSaveItem",
        L"FileSaveAsItem", L"FileSaveAsFolderItem", L"FileCloseItem", L"FileRasterItem", L"FilePrintItem",
        L"FilePrintSetItem", L"FileTabletItem", L"FileEnvItem", L"FileShortcutItem", L"FileQuitItem"}) {
    ASSERT_TRUE(before.contains(offered)) << reru::WideToUtf8(offered);
    EXPECT_TRUE(before.at(offered)) << "before the command: " << reru::WideToUtf8(offered);
  }

  bool opened = false;
  RunCommand([&] {
    opened = true;
    const TItemStates during = OpenFileMenu();
    EXPECT_EQ(during.size(), before.size());
    for (const auto& [name, enabled] : during) {
      EXPECT_EQ(enabled, name == L"FileQuitItem") << "during the command: " << reru::WideToUtf8(name);
    }
  });
  ASSERT_TRUE(opened);

  EXPECT_EQ(OpenFileMenu(), before);
}

}  // namespace
