// The text dialog as the application wires it: the document window's text-tool click and double
// clicks reach it through the child hooks, the layer panel's text-layer command through the tool
// window host, OK moves the face into the main settings' recent fonts, and the close writes the
// dialog's section.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/ObjectPanelHooks.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowHooks.h"
#include "document/MangaEngine.h"
#include "document/MangaLayer.h"
#include "document/MangaUndo.h"
#include "document/MangaVector.h"
#include "foundation/MessageTable.h"
#include "objects/ObjectPanelHost.h"
#include "objects/ObjectTextWin.h"
#include "objects/ObjectWin.h"
#include "objects/RecentFonts.h"
#include "objects/text/FontList.h"
#include "panels/tools/ToolWindowHost.h"
#include "tests/app/ChildFixture.h"

#include <QTimer>

namespace {

// Drives the text dialog through the same hooks the application calls, with a queued timer
// standing in for the user. The fixture installs the hooks, fills the font list and makes the
// object panel and the dialog. A test calls Answer first and then the command that opens the
// dialog, so the timer fires while that command is still waiting in the modal loop. The count in
// shown then proves that the dialog really opened, and the document, undo step and settings are
// checked after the command returns.
class TextDialogWiring : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    UseRealControllerAndPen();
    InstallToolWindowHooks();
    InstallObjectPanelHooks();
    ShellHooks().fonts->Enumerate();
    panel_ = NewForm<TFormObject>(App());
    dialog_ = NewForm<TFormObjectText>(App());
  }
  void TearDown() override {
    // The forms go first, in reverse order of their making, then the hosts are withdrawn, all
    // before the base fixture takes down the rest.
    TObject::Free(dialog_);
    TObject::Free(panel_);
    InstallRecentFonts(nullptr);
    InstallObjectPanelHost(nullptr);
    InstallToolWindowHost(nullptr);
    ChildFixture::TearDown();
  }
  // Must be called before the command that opens the dialog, since that command does not return
  // until the dialog closes. Each call answers one opening.
  void Answer(std::function<void(TFormObjectText&)> act, TModalResult result) {
    TFormObjectText* dialog = dialog_;
    QTimer::singleShot(0, [this, dialog, act = std::move(act), result] {
      // A timer that fires with no dialog open does nothing and leaves shown as it was, so the
      // next check of the count fails.
      if (!dialog->Modal()) return;
      ++shown;
      if (act) act(*dialog);
      if (result == mrOk) {
        // OK goes through the button, so its click handler runs; other results just end the modal
        // loop.
        dialog->BitBtnOk->Click();
      } else {
        dialog->SetModalResult(result);
      }
    });
  }
  TFormObject* panel_ = nullptr;
  TFormObjectText* dialog_ = nullptr;
  int shown = 0;
};

TEST_F(TextDialogWiring, TheTextToolAndTheDoubleClicksOpenTheDialog) {
  TMDIChild* child = OpenDocument(300, 200);
  reru::CMangaEngine& document = *child->Document();
  int vectorIndex = 0;
  reru::CMangaLayer* layer = document.AddVectorLayer(vectorIndex, false);
  document.SetCurrentLayer(vectorIndex);
  // The font picked below is already second here, so the list must end as IPAMincho, Older, empty:
  // the entry moves up and is not doubled.
  form_->FConfig.RecentFont = {L"Older", L"IPAMincho"};

  std::wstring inside;
  Answer(
      [&](TFormObjectText& f) {
        // Read while the dialog is open, because the object is already in the layer under its
        // provisional name; after OK it bears the typed text.
        inside = layer->GetVectors().ActiveItem()->GetProp().name;
        int index = -1;
        ASSERT_TRUE(ShellHooks().fonts->List()->FindFont(L"IPAMincho", index));
        f.ComboBoxFont->SetItemIndex(index);
        f.FontChanged();
        f.Memo->AddLine(L"tool text");
      },
      mrOk);
  ShellHooks().childPanels->AddTextObject(40, 30);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(inside, reru::GetMessageText(2));
  ASSERT_EQ(layer->GetVectors().Count(), 1);
  const reru::CMangaVector* text = layer->GetVectors().Get(0);
  EXPECT_EQ(text->GetProp().name, L"tool text");
  EXPECT_EQ(text->GetX(), 40);
  EXPECT_EQ(text->GetY(), 30);
  EXPECT_EQ(child->Event().GetUndo()->NextUndo()->label, "Vector (Add Text)");
  // The main settings' recent fonts, newest first.
  EXPECT_EQ(form_->FConfig.RecentFont[0], L"IPAMincho");
  EXPECT_EQ(form_->FConfig.RecentFont[1], L"Older");
  EXPECT_EQ(form_->FConfig.RecentFont[2], L"");

  // A double click on the text object.
  Answer(nullptr, mrCancel);
  ShellHooks().childPanels->EditTextObject(vectorIndex, 0);
  EXPECT_EQ(shown, 2);

  // A text layer, from the document window and from the layer panel's command.
  int textIndex = 0;
  reru::CMangaLayer* textLayer = document.AddTextLayer(textIndex, false);
  document.SetCurrentLayer(textIndex);
  textLayer->GetTextBalloon().SetLines({L"layer"});
  textLayer->RenderText();
  Answer([](TFormObjectText& f) { f.CheckBoxBold->SetChecked(true); }, mrOk);
  ShellHooks().childPanels->EditTextLayer(textIndex);
  EXPECT_EQ(shown, 3);
  EXPECT_TRUE(document.GetLayer(textIndex)->GetTextBalloon().GetBold());
  EXPECT_EQ(child->Event().GetUndo()->NextUndo()->label, "Edit Text");
  // The box is ticked before cancelling, so the check below shows that the change is dropped.
  Answer([](TFormObjectText& f) { f.CheckBoxItalic->SetChecked(true); }, mrCancel);
  ToolWindowHost().EditTextLayer(textIndex);
  EXPECT_EQ(shown, 4);
  EXPECT_FALSE(document.GetLayer(textIndex)->GetTextBalloon().GetItalic());
}

TEST_F(TextDialogWiring, TheCloseWritesTheDialogSection) {
  dialog_->lastFontIndex = 3;
  // Stays -1 if no row names the form, and the assertion then stops the test before the index is
  // used.
  int row = -1;
  for (int i = 0; i < int(std::size(kToolWindowStateRows)); ++i) {
    if (std::string(kToolWindowStateRows[i].form) == "TFormObjectText") row = i;
  }
  ASSERT_GE(row, 0);
  ShellHooks().toolWindows->WriteState(row, form_->FConfig.ConfigFile, L"");
  std::int32_t value = 0;
  ASSERT_TRUE(form_->FConfig.ConfigFile.GetNum("ObjectTextWindow", "LastFontIndex", value));
  EXPECT_EQ(value, 3);
  // Only the key's presence matters here; the value read is not checked.
  EXPECT_TRUE(form_->FConfig.ConfigFile.GetNum("ObjectTextWindow", "ClientWidth", value));
}

}  // namespace
