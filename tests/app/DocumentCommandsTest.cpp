// The Edit and Layer actions of the main window on a real document window: its own controller,
// dispatcher and undo history.

#include <gtest/gtest.h>

#include "app/ToolWindowHooks.h"
#include "document/MangaLayer.h"
#include "document/MangaSelect.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "tests/app/ChildFixture.h"

namespace {

// Tests run actions by name on the main form and check the layer list, single pixels and the undo
// history. Pixels and selection masks are set directly, which adds no undo step, so undo counts
// cover only the actions.
class DocumentCommandsTest : public ChildFixture {
 protected:
  void SetUp() override {
    ChildFixture::SetUp();
    // Comes after the base set-up, so null is the last factory set before a test opens a document.
    InstallChildControllerFactory(nullptr);
  }
  // A failed ASSERT leaves only this helper; the calling test carries on.
  void Run(const wchar_t* action) {
    TAction* a = form_->FindAction(action);
    ASSERT_NE(a, nullptr);
    a->Execute();
  }
  // One digit per layer from index 0 up, so "216" is three layers of types 2, 1 and 6. This reads
  // clearly only while types stay below 10.
  static std::string Kinds(TMDIChild* child) {
    std::string s;
    const auto& layers = child->Document()->GetLayers();
    for (int i = 0; i < layers.Count(); ++i) s += char('0' + layers.Get(i)->Type());
    return s;
  }
};

TEST_F(DocumentCommandsTest, LayerActionsChangeTheActiveDocumentAndUndoOneStepEach) {
  TMDIChild* child = OpenDocument(200, 100);
  Run(L"ActionLayerAdd8");
  Run(L"ActionLayerAddFolder");
  Run(L"ActionLayerAdd8");  // into the open folder
  EXPECT_EQ(Kinds(child), "2116");
  // Gives the duplicate and its source the same value, so the merge below has a blend to show: 200
  // + (255 - 200) * 200 / 255 is about 243.
  child->Document()->GetCurrentLayer()->GetTile8().SetPixel(3, 3, 200);
  Run(L"ActionLayerDup");
  EXPECT_EQ(Kinds(child), "21116");
  Run(L"ActionLayerMergeDown");
  EXPECT_EQ(Kinds(child), "2116");
  // 255 painted at density 200 over 200.
  EXPECT_EQ(child->Document()->GetCurrentLayer()->GetTile8().GetPixel(3, 3), 243);
  Run(L"ActionLayerLock");
  EXPECT_TRUE(child->Document()->GetCurrentLayer()->Locked());
  Run(L"ActionLayerDelete");  // refused: locked
  // A mask merges only onto a 32-bit layer.
  Run(L"ActionLayerAddMask");
  Run(L"ActionLayerMergeDown");
  // The new mask accounts for the extra 1: the locked layer is still there and the merge changed
  // nothing.
  EXPECT_EQ(Kinds(child), "21116");

  // Seven actions took effect: three adds, duplicate, merge, lock and mask. Five undos go back to
  // just after the folder was added, and two more to the opening state. The refused delete and
  // merge left no step, hence CanUndo is false at the end.
  for (int steps = 0; steps < 5; ++steps) ASSERT_TRUE(child->UndoStep(false)) << steps;
  EXPECT_EQ(Kinds(child), "216");
  ASSERT_TRUE(child->UndoStep(false));
  ASSERT_TRUE(child->UndoStep(false));
  EXPECT_EQ(Kinds(child), "2");
  EXPECT_FALSE(child->CanUndo());
}

TEST_F(DocumentCommandsTest, WithTheLayerPanelTheLayerActionsRunItsCommands) {
  InstallToolWindowHooks();
  TFormResource* resource = NewForm<TFormResource>(App());
  TFormLayer* panel = NewForm<TFormLayer>(App());
  TMDIChild* child = OpenDocument(200, 100);
  Run(L"ActionLayerAdd8");
  Run(L"ActionLayerAddFolder");
  EXPECT_EQ(Kinds(child), "216");
  // The panel's own refresh after a change of the layer list reached it through UpdateForms.
  EXPECT_TRUE(panel->ComboBoxBlend->Enabled());
  EXPECT_EQ(panel->ComboBoxBlend->Count(), 20) << "a folder's list offers pass-through";
  Run(L"ActionLayerProtectAlpha");
  Run(L"ActionLayerDelete");  // the action deletes without asking
  EXPECT_TRUE(messages_.empty());
  EXPECT_EQ(Kinds(child), "21");
  Run(L"ActionLayerDup");
  EXPECT_EQ(Kinds(child), "211");
  ASSERT_TRUE(child->UndoStep(false));
  EXPECT_EQ(Kinds(child), "21");
  // The panels go before the host is cleared.
  TObject::Free(panel);
  TObject::Free(resource);
  Pump();
  InstallToolWindowHost(nullptr);
}

TEST_F(DocumentCommandsTest, EditMenuRotatesTheCanvasFillsAndClearsTheSelection) {
  TMDIChild* child = OpenDocument(300, 200);
  form_->EditItemClick(form_->FindMenuItem(L"EditItem"));
  for (const wchar_t* item : {L"EditRotateRightItem", L"EditRotate180Item", L"EditCopyItem", L"EditFillItem",
                              L"EditClearItem"}) {
    EXPECT_TRUE(form_->FindMenuItem(item)->Enabled()) << QString::fromWCharArray(item).toStdString();
  }
  // No draft layer to delete yet.
  EXPECT_FALSE(form_->FindMenuItem(L"EditDraftDeleteItem")->Enabled());

  Run(L"ActionEditRotateRight");
  EXPECT_EQ(child->Document()->GetWidth(), 200);
  EXPECT_EQ(child->Document()->GetHeight(), 300);

  // Selects x and y from 10 to 19, so (15, 15) lies inside and (25, 15) outside.
  reru::CImageTile8& mask = child->Document()->GetSelects().ActiveItem()->GetImage();
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) mask.SetPixel(x, y, 255);
  Run(L"ActionEditFill");
  const reru::CImageTile32& plane = child->Document()->GetCurrentLayer()->GetTile32();
  EXPECT_EQ(plane.GetPixel(15, 15), 0xFF000000u);
  EXPECT_EQ(plane.GetPixel(25, 15), 0u);
  Run(L"ActionEditClear");
  EXPECT_EQ(plane.GetPixel(15, 15), 0u);

  ASSERT_TRUE(child->UndoStep(false));
  EXPECT_EQ(plane.GetPixel(15, 15), 0xFF000000u);
  // Takes back the fill, then the next undo the rotation, restoring the width of 300.
  ASSERT_TRUE(child->UndoStep(false));
  ASSERT_TRUE(child->UndoStep(false));
  EXPECT_EQ(child->Document()->GetWidth(), 300);
}

}  // namespace
