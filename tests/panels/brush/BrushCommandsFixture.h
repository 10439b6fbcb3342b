/*
 * Stands in for the user around the brush palette. Message boxes, file dialogs and menus are
 * recorded in vectors and answered from boxAnswer, chosenFiles and popupChoice as these stand when
 * the request arrives, so a test sets them before it runs a command. The two forms are answered by
 * queued timers instead. TearDown undoes SetUp, hooks before forms.
 */
#pragma once
// The brush palette with its property and naming dialogs, scripted message boxes, file dialogs
// and pop-up menus, for the tests of the brush commands.

#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "panels/brush/BrushDesignWin.h"
#include "panels/brush/NameWin.h"
#include "platform/MessageBox.h"
#include "forms/Dialogs.h"
#include "forms/Menus.h"
#include "tests/panels/brush/BrushWindowsFixture.h"

namespace bw {

class BrushCommands : public BrushWindows {
 protected:
  void SetUp() override {
    BrushWindows::SetUp();
    design_ = NewForm<TFormBrushDesign>(FormsApp());
    name_ = NewForm<TFormName>(FormsApp());
    previousBox_ = plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      boxes.push_back(r);
      return boxAnswer;
    });
    SetFileDialogScript([this](TFileDialogRequest& r) {
      dialogs.push_back(r);
      // An empty chosenFiles plays the user cancelling the file dialog; the request is recorded
      // either way.
      if (chosenFiles.empty()) return false;
      r.Files = chosenFiles;
      return true;
    });
    SetPopupMenuScript([this](TPopupMenu* menu, int x, int y) {
      popups.push_back({menu, x, y});
      std::vector<bool> enabled;
      // Copied while the menu is up, since a later command may change the state of the same items.
      for (int i = 0; i < menu->Items()->Count(); ++i) enabled.push_back(menu->Items()->Items(i)->Enabled());
      popupStates.push_back(enabled);
      return popupChoice;
    });
  }
  void TearDown() override {
    // The scripts capture this fixture, so they come out before its forms are freed.
    SetPopupMenuScript({});
    SetFileDialogScript({});
    plat::InstallMessageBox(previousBox_);
    TObject::Free(name_);
    TObject::Free(design_);
    BrushWindows::TearDown();
  }

  // The next showing of the property dialog runs `inside` and ends with the result.
  void AnswerDesign(TModalResult result, std::function<void(TFormBrushDesign&)> inside = {}) {
    // A zero-delay timer fires once the event loop runs, here the dialog's own modal loop. So the
    // answer is queued before the command that shows the dialog, and each call serves one showing.
    QTimer::singleShot(0, [this, result, inside] {
      ++designShown;
      if (inside) inside(*design_);
      design_->SetModalResult(result);
    });
  }
  void AnswerName(TModalResult result, const std::wstring& typed) {
    QTimer::singleShot(0, [this, result, typed] {
      // Keeps the name the dialog opened with before typing over it.
      seenName = name_->EditName->Text();
      name_->EditName->SetText(typed);
      name_->SetModalResult(result);
    });
  }

  std::vector<reru::CBrushInfo>& Brushes() { return brush_->brushes; }
  std::vector<reru::CBrushListGroup>& Groups() { return brush_->listView->Groups(); }
  std::filesystem::path Bitmaps() const { return Folder() / "brush_bitmap"; }
  std::filesystem::path Scripts() const { return Folder() / "brush_script"; }
  static void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }

  struct Popup {
    TPopupMenu* menu;
    int x;
    int y;
  };

  TFormBrushDesign* design_ = nullptr;
  TFormName* name_ = nullptr;
  plat::MessageBoxImpl previousBox_;
  std::vector<plat::MessageBoxRequest> boxes;
  int boxAnswer = plat::kMsgOk;
  std::vector<TFileDialogRequest> dialogs;
  std::vector<UnicodeString> chosenFiles;
  std::vector<Popup> popups;
  std::vector<std::vector<bool>> popupStates;
  TMenuItem* popupChoice = nullptr;
  int designShown = 0;
  std::wstring seenName;
};

}  // namespace bw
