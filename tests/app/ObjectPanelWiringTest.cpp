// The object panel as the application wires it: the menu and command hooks' defaults reach it,
// its host lists the open document windows, and the refresh bits and document switch lay it out.

#include <gtest/gtest.h>

#include "app/CommandHooks.h"
#include "app/FormRegistry.h"
#include "app/MenuHooks.h"
#include "app/ObjectPanelHooks.h"
#include "app/RefreshMask.h"
#include "app/ToolWindowHooks.h"
#include "document/MangaVector.h"
#include "objects/ObjectPanelHost.h"
#include "objects/ObjectWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "platform/ClipboardData.h"
#include "tests/app/ChildFixture.h"

namespace {

// Drives the object panel through the installed hooks and hosts instead of calling it directly,
// and checks the result in the documents and in the panel's caption. SetUp installs the hooks and
// then creates the panel; VectorDocument supplies windows with selected rectangles to act on. Copy
// and paste follow the active window, so the tests activate a window and pump events before using
// them.
class ObjectPanelWiring : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    UseRealControllerAndPen();
    // An in-memory store keeps copies away from the system clipboard. The previous store is owned
    // by the fixture until TearDown moves it back.
    previousClipboard_ = plat::InstallClipboard(std::make_unique<plat::MemoryClipboard>());
    InstallToolWindowHooks();
    InstallObjectPanelHooks();
    panel_ = NewForm<TFormObject>(App());
    panel_->Show();
  }
  // The panel is freed while its hosts are still installed.
  void TearDown() override {
    TObject::Free(panel_);
    InstallObjectPanelHost(nullptr);
    InstallToolWindowHost(nullptr);
    plat::InstallClipboard(std::move(previousClipboard_));
    ChildFixture::TearDown();
  }
  // A document window whose current layer is a vector layer with `n` rectangles, all selected.
  TMDIChild* VectorDocument(int n) {
    TMDIChild* child = OpenDocument(300, 200);
    reru::CMangaEngine& document = *child->Document();
    int index = 0;
    reru::CMangaLayer* layer = document.AddVectorLayer(index, false);
    document.SetCurrentLayer(index);
    // Rectangles are 8 wide and start 10 apart, so they never overlap: the first spans 0 to 8, the
    // second 10 to 18. With n = 0 both loops are skipped and the vector layer stays empty.
    for (int i = 0; i < n; ++i) document.InsertVector(layer, i)->SetRect(10 * i, 5, 8, 8);
    for (int i = 0; i < n; ++i) layer->GetVectors().Flags().Set(i, true);
    return child;
  }

  TFormObject* panel_ = nullptr;
  std::unique_ptr<plat::ClipboardStore> previousClipboard_;
};

TEST_F(ObjectPanelWiring, CopyAndPasteBetweenWindowsGoThroughTheHooks) {
  TMDIChild* a = VectorDocument(2);
  TMDIChild* b = VectorDocument(0);
  const std::vector<TObjectDocument> open = ObjectPanelHost().Documents();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0].engine, a->Document());
  EXPECT_EQ(open[1].undo, b->Event().GetUndo());

  // The second window was opened last, so the first has to be activated before its objects can be
  // copied.
  form_->ActivateChildByIndex(0);
  Pump();
  ASSERT_EQ(form_->ActiveChild(), a);
  EXPECT_FALSE(MenuWindows().HasObjectRecord());
  MenuWindows().CopyObjects();
  EXPECT_TRUE(MenuWindows().HasObjectRecord());
  form_->ActivateChildByIndex(1);
  Pump();
  ASSERT_EQ(form_->ActiveChild(), b);
  MenuWindows().PasteObjects();
  EXPECT_EQ(b->Document()->GetCurrentLayer()->GetVectors().Count(), 2);

  // Nothing selects the pasted objects here, so reaching zero also shows that pasting leaves them
  // selected.
  CommandServices().DeleteSelectedObjects(*b);
  EXPECT_EQ(b->Document()->GetCurrentLayer()->GetVectors().Count(), 0);
}

TEST_F(ObjectPanelWiring, TheLayoutBitAndTheDocumentSwitchLayOutThePanel) {
  TMDIChild* a = VectorDocument(1);
  ASSERT_EQ(form_->ActiveChild(), a);
  form_->UpdateForms(refresh::kObjectLayout);
  EXPECT_EQ(panel_->Caption(), ObjectMessageText(2));
  // The layer is changed on the document itself, and the switch hook is then called by hand to
  // make the panel catch up; its caption moves from message 2 to message 1.
  a->Document()->SetCurrentLayer(0);
  ShellHooks().toolWindows->ShowActiveDocument(a);
  EXPECT_EQ(panel_->Caption(), ObjectMessageText(1));
  // Setting the flag replaces real pointer movement; the hook must report it.
  panel_->mouseInside = true;
  EXPECT_TRUE(ShellHooks().childPanels->PointerOverObjectList());
}

}  // namespace
