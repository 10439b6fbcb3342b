// What the user asks for while a long operation's progress window handles events: dialogs,
// message boxes and commands asked for there are refused (the user is told), except the commands
// marked to leave the documents alone; outside such a pump everything runs as usual.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "forms/ActnList.h"
#include "forms/Dialogs.h"
#include "forms/Form.h"
#include "forms/Menus.h"
#include "platform/FolderPicker.h"
#include "platform/MessageBox.h"
#include "platform/OperationPump.h"
#include "platform/Printer.h"
#include "tests/forms/FormsTestApp.h"

#include <QTimer>

namespace {

class OperationPumpGate : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    previousNotice_ = plat::InstallRefusalNotice([this] { ++notices_; });
    previousBox_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest&) {
      ++boxes_;
      return int(plat::kMsgYes);
    });
    SetFileDialogScript([this](TFileDialogRequest& r) {
      ++fileDialogs_;
      r.Files = {L"/tmp/chosen.png"};
      return true;
    });
    SetColorDialogScript([this](TColor&) {
      ++colorDialogs_;
      return true;
    });
    plat::SetFolderPicker([this](const plat::FolderRequest&, std::filesystem::path& chosen) {
      ++folderPickers_;
      chosen = "/tmp";
      return true;
    });
  }
  void TearDown() override {
    plat::SetFolderPicker({});
    SetColorDialogScript({});
    SetFileDialogScript({});
    plat::InstallMessageBox(previousBox_);
    plat::InstallRefusalNotice(previousNotice_);
  }

  // Everything the user can ask for, each counted once it really ran.
  struct Asked {
    int actions = 0, freeActions = 0, items = 0, freeItems = 0, modalsShown = 0;
  };
  Asked AskForEverything() {
    Asked asked;
    TActionList list(nullptr);
    TAction* action = list.Add(L"ActionEdit");
    action->OnExecute = [&](TObject*) { ++asked.actions; };
    TAction* freeAction = list.Add(L"ActionZoom");
    freeAction->FreeDuringOperation = true;
    freeAction->OnExecute = [&](TObject*) { ++asked.freeActions; };
    action->Execute();
    freeAction->Execute();

    TMenuItem item(nullptr);
    item.OnClick = [&](TObject*) { ++asked.items; };
    item.Click();
    TMenuItem freeItem(nullptr);
    freeItem.FreeDuringOperation = true;
    freeItem.OnClick = [&](TObject*) { ++asked.freeItems; };
    freeItem.Click();
    // An item of an action follows its action.
    TMenuItem actionItem(nullptr);
    actionItem.SetAction(action);
    actionItem.Click();

    TForm* dialog = NewForm<TForm>(FormsApp());
    QTimer::singleShot(0, [&] {
      if (!dialog->Visible()) return;
      ++asked.modalsShown;
      dialog->SetModalResult(mrOk);
    });
    dialog->ShowModal();
    Pump();
    TObject::Free(dialog);

    TOpenDialog open(nullptr);
    open.Execute();
    TColorDialog color(nullptr);
    color.Execute();
    std::filesystem::path folder;
    plat::PickFolder({L"", {}}, folder);
    plat::MessageBox(L"question", L"", plat::MsgIcon::Question, plat::MsgButtons::YesNo);
    return asked;
  }
  int notices_ = 0, boxes_ = 0, fileDialogs_ = 0, colorDialogs_ = 0, folderPickers_ = 0;
  plat::RefusalNotice previousNotice_;
  plat::MessageBoxImpl previousBox_;
};

TEST_F(OperationPumpGate, InsideAnOperationsPumpOnlyTheFreeCommandsRun) {
  Asked asked;
  {
    const plat::COperationPump pump;
    ASSERT_TRUE(plat::InOperationPump());
    asked = AskForEverything();
  }
  EXPECT_FALSE(plat::InOperationPump());
  EXPECT_EQ(asked.actions, 0);
  EXPECT_EQ(asked.items, 0);
  EXPECT_EQ(asked.modalsShown, 0);
  EXPECT_EQ(fileDialogs_ + colorDialogs_ + folderPickers_ + boxes_, 0);
  EXPECT_EQ(asked.freeActions, 1);
  EXPECT_EQ(asked.freeItems, 1);
  // Each refusal told the user: the action, its item, the plain item, the dialog, the two common
  // dialogs, the folder picker and the box.
  EXPECT_EQ(notices_, 8);

  // Outside, everything runs and nothing is said.
  notices_ = 0;
  asked = AskForEverything();
  EXPECT_EQ(asked.actions, 2);
  EXPECT_EQ(asked.items, 1);
  EXPECT_EQ(asked.modalsShown, 1);
  EXPECT_EQ(fileDialogs_, 1);
  EXPECT_EQ(colorDialogs_, 1);
  EXPECT_EQ(folderPickers_, 1);
  EXPECT_EQ(boxes_, 1);
  EXPECT_EQ(notices_, 0);
}

TEST_F(OperationPumpGate, PumpsNestAndEndWithTheirScope) {
  {
    const plat::COperationPump outer;
    {
      const plat::COperationPump inner;
      EXPECT_TRUE(plat::InOperationPump());
    }
    EXPECT_TRUE(plat::InOperationPump());
  }
  EXPECT_FALSE(plat::InOperationPump());
  EXPECT_FALSE(plat::RefusedWhileOperationRuns());
  EXPECT_EQ(notices_, 0);
}

}  // namespace
