// The ten menus as they open: which items are enabled, checked, shown and how the changing ones
// are captioned, for the document, layer, tool and settings of the moment.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/MainConfig.h"
#include "document/MangaAlign.h"
#include "document/MangaEngineAnimation.h"
#include "document/MangaEngineCMS.h"
#include "foundation/MangaTool.h"
#include "foundation/MultiThread.h"
#include "imaging/MangaSystem.h"
#include "input/state/MangaControl.h"
#include "tests/app/MenuFixture.h"
#include "view/MangaViewInfo.h"

namespace {

using reru::CMangaLayer;

// Wide strings don't stream as text into a test message, so names go through QString to UTF-8
// before they are printed beside a failed check.
std::string Name(const wchar_t* w) { return QString::fromWCharArray(w).toStdString(); }

class MainMenuRefreshTest : public MenuFixture {
 protected:
  // The tool, the selection pen mode and the transparent colour are reached through global
  // accessors, so a value left by one test would show up in the next test's menus. They are put
  // back before the base TearDown, while the hooks used here are still in place.
  void TearDown() override {
    reru::GetMangaTool().SetBrush();
    ShellHooks().system->SetSelectPenMode(false);
    ShellHooks().control->transparentColor = 0;
    MenuFixture::TearDown();
  }
};

// --- File ----------------------------------------------------------------------------------------------

TEST_F(MainMenuRefreshTest, FileItemsThatNeedADocumentStayOffWithoutOne) {
  // Open refreshes the menu as opening it would. Enabled, Checked and Caption then report what the
  // last Open left, so a test changes some state, opens the menu again and only then looks.
  Open(L"FileItem");
  for (const wchar_t* item : {L"FileSaveItem", L"FileSaveAsItem", L"FileSaveAsFolderItem", L"FileRasterNewItem",
                              L"FileRasterClipItem", L"FileRasterCMYKItem", L"FilePrintItem", L"FileCloseItem",
                              L"FileSerialItem"}) {
    EXPECT_FALSE(Enabled(item)) << Name(item);
  }
  // Both sub-menus are offered even without a pen tablet or a document.
  EXPECT_TRUE(Enabled(L"FileTabletItem"));
  EXPECT_TRUE(Enabled(L"FileRasterItem"));
  EXPECT_TRUE(Enabled(L"FileNewItem"));
  EXPECT_TRUE(Enabled(L"FileNewProjectItem"));
  // The project window, once shown, has its project.
  MakeWindow(TToolWindowId::Project, true);
  // Without this second Open the item would still show its state from before the project window
  // was made.
  Open(L"FileItem");
  EXPECT_FALSE(Enabled(L"FileNewProjectItem"));
}

TEST_F(MainMenuRefreshTest, TheTabletItemsFollowTheSettingsAndHighPrecisionOnlyTheStandardMapping) {
  struct Case {
    int mode;
    bool hq;
    bool enabled;
    bool checked;
  };
  // Mode 1 disables and unchecks the item whatever TabletHQ holds; another mode leaves the item
  // as it was (enabled and checked here).
  const Case cases[] = {{0, true, true, true}, {0, false, true, false}, {1, true, false, false},
                        {1, false, false, false}, {2, false, true, true}};
  // The last row is the telling one: mode 2 with TabletHQ off still expects a checked item,
  // because the refresh does not write to it. Modes 0 and 1 overwrite the check, with the value of
  // TabletHQ and with false.
  for (const Case& c : cases) {
    // The preset has to be repeated for each row. The row before the last leaves the item disabled
    // and unchecked, and mode 2 would keep it that way, so the expected "enabled and checked"
    // would not hold.
    TMenuItem* high = form_->FindMenuItem(L"FileTabletHighItem");
    high->SetEnabled(true);
    high->SetChecked(true);
    form_->FConfig.TabletMode = c.mode;
    form_->FConfig.TabletHQ = c.hq;
    Open(L"FileItem");
    EXPECT_EQ(Enabled(L"FileTabletHighItem"), c.enabled) << c.mode << c.hq;
    EXPECT_EQ(Checked(L"FileTabletHighItem"), c.checked) << c.mode << c.hq;
    // Mode 2 has no item in this pair, so in the last row both are expected to be unchecked.
    EXPECT_EQ(Checked(L"FileTabletMode0Item"), c.mode == 0);
    EXPECT_EQ(Checked(L"FileTabletMode1Item"), c.mode == 1);
  }
  // The three API items act as a radio group: the values 0, 1 and 2 check one item and clear the
  // other two, including the one checked in the pass before.
  for (int api = 0; api < 3; ++api) {
    form_->FConfig.TabletAPI = api;
    Open(L"FileItem");
    EXPECT_EQ(Checked(L"FileTabletApiBoth"), api == 0);
    EXPECT_EQ(Checked(L"FileTabletApiWintab"), api == 1);
    EXPECT_EQ(Checked(L"FileTabletApiWin32"), api == 2);
  }
}

TEST_F(MainMenuRefreshTest, SaveNeedsANameItCanWriteWhileSaveAsTakesAnyDocument) {
  TMDIChild* child = OpenDocument();
  struct Case {
    const wchar_t* name;
    bool save;
  };
  // The extension decides, without regard to case: "page.PNG" can be saved. It must belong to the
  // file name: in "/tmp/my.folder/page" the dot is part of the folder, so the name counts as
  // having none and is refused like "/tmp/page". "Untitled" has no extension either but is
  // accepted as a special name.
  const Case cases[] = {
      {L"Untitled", true},          {L"/tmp/page.gif", false},  {L"/tmp/page.PNG", true},
      {L"/tmp/page.tvp", true},     {L"/tmp/page.jpeg", true},  {L"/tmp/page.psd", true},
      {L"/tmp/page.tiff", true},    {L"/tmp/page.tga", false},  {L"/tmp/page", false},
      {L"/tmp/my.folder/page", false},
  };
  for (const Case& c : cases) {
    child->Document()->SetName(c.name);
    Open(L"FileItem");
    EXPECT_EQ(Enabled(L"FileSaveItem"), c.save) << Name(c.name);
    // Save As is checked in each row, also for the names Save refuses, because it does not depend
    // on the present name.
    EXPECT_TRUE(Enabled(L"FileSaveAsItem")) << Name(c.name);
    EXPECT_TRUE(Enabled(L"FileCloseItem"));
  }
  // Export Layers needs the onion-skin mode.
  EXPECT_FALSE(Enabled(L"FileSerialItem"));
  // The document keeps the last name of the table, one that Save refuses, so the serial item is
  // seen to follow the animation switch and not the name.
  child->Document()->GetAnimation()->SetEnabled(true);
  Open(L"FileItem");
  EXPECT_TRUE(Enabled(L"FileSerialItem"));
}

TEST_F(MainMenuRefreshTest, AFloatingTransformOrTheProgressWindowKeepsTheDocumentFromBeingSaved) {
  TMDIChild* child = OpenDocument();
  child->Document()->SetName(L"Untitled");
  // Pass 0 has just the floating transform and pass 1 just the progress window, so either is shown
  // to be enough on its own. The name "Untitled" would otherwise allow saving.
  for (int blocker = 0; blocker < 2; ++blocker) {
    floating_->active = blocker == 0;
    panels_->progress = blocker == 1;
    Open(L"FileItem");
    for (const wchar_t* item : {L"FileSaveItem", L"FileSaveAsItem", L"FileCloseItem", L"FilePrintItem",
                                L"FileRasterNewItem", L"FileSaveAsFolderItem"}) {
      EXPECT_FALSE(Enabled(item)) << Name(item) << blocker;
    }
  }
  // With both blockers gone Save returns, so the block lasts no longer than its cause and leaves
  // nothing behind in the items.
  floating_->active = false;
  panels_->progress = false;
  Open(L"FileItem");
  EXPECT_TRUE(Enabled(L"FileSaveItem"));
  // The menu first fixes what the document has pending.
  EXPECT_GT(panels_->afterEdits, 0);
}

// --- Edit ----------------------------------------------------------------------------------------------

TEST_F(MainMenuRefreshTest, EditItemsFollowTheDocumentLayerAndSelection) {
  // The same list serves three times: without a document, with a floating transform and under the
  // progress window. An item added here must therefore be off in all three, apart from the
  // exception made for undo.
  const wchar_t* const all[] = {L"EditUndoItem",  L"EditRedoItem",      L"EditCopyItem",       L"EditCopyCombinedItem",
                                L"EditCutItem",   L"EditPasteItem",     L"EditCropItem",       L"EditLayerMergeItem",
                                L"EditDraftDeleteItem", L"EditFillItem", L"EditFillPatternItem", L"EditClearItem",
                                L"EditResampleItem", L"EditResizeItem", L"EditRotateItem"};
  Open(L"EditItem");
  for (const wchar_t* item : all) EXPECT_FALSE(Enabled(item)) << Name(item);

  // A new document has a paintable layer but no selection and no history. Copy, fill and clear
  // therefore work without a selection, while crop, undo and redo have nothing to act on yet.
  TMDIChild* child = OpenDocument();
  Open(L"EditItem");
  for (const wchar_t* item : {L"EditCopyItem", L"EditFillItem", L"EditClearItem", L"EditResampleItem",
                              L"EditResizeItem", L"EditRotateItem"}) {
    EXPECT_TRUE(Enabled(item)) << Name(item);
  }
  for (const wchar_t* item : {L"EditUndoItem", L"EditRedoItem", L"EditCropItem", L"EditLayerMergeItem",
                              L"EditDraftDeleteItem", L"EditFillPatternItem"}) {
    EXPECT_FALSE(Enabled(item)) << Name(item);
  }
  // A selection to crop to, a second layer to merge, a draft to delete beside a plain layer, a
  // step to take back, a pattern to fill with.
  SelectRect(child, 2, 2, 5, 5);
  reru::CMangaEngine& document = *child->Document();
  int index = 0;
  document.AddLayer32(index, false)->SetDraft(true);
  document.SetCurrentLayer(index);
  Run(L"ActionEditFill");
  // Zero is a valid choice of pattern and does not mean "none": the pattern item is expected to be
  // on with it.
  windows_->pattern = 0;
  Open(L"EditItem");
  for (const wchar_t* item : {L"EditCropItem", L"EditLayerMergeItem", L"EditDraftDeleteItem", L"EditUndoItem",
                              L"EditFillPatternItem"}) {
    EXPECT_TRUE(Enabled(item)) << Name(item);
  }
  // The fill gave a step to take back, but nothing has been undone, so there is no step forward.
  EXPECT_FALSE(Enabled(L"EditRedoItem"));
  // A locked layer is neither filled nor cleared.
  document.GetCurrentLayer()->SetLocked(true);
  // The pattern is still chosen and the selection still there, so the lock alone accounts for the
  // three items going off.
  Open(L"EditItem");
  EXPECT_FALSE(Enabled(L"EditFillItem"));
  EXPECT_FALSE(Enabled(L"EditClearItem"));
  EXPECT_FALSE(Enabled(L"EditFillPatternItem"));
  // While a transform floats, only undo and redo are offered: they resolve it first. The step
  // back there is offered, the step forward that is not there is not.
  document.GetCurrentLayer()->SetLocked(false);
  // The layer is unlocked first, so that what goes off now is due to the transform and not to the
  // lock tested before.
  floating_->active = true;
  Open(L"EditItem");
  for (const wchar_t* item : all) {
    // The name is turned into a std::wstring so that the text is compared. With two wchar_t
    // pointers, == would compare addresses, and equal literals need not share one.
    EXPECT_EQ(Enabled(item), std::wstring(item) == L"EditUndoItem") << Name(item);
  }
  // Under the progress window not even those.
  panels_->progress = true;
  // The transform is still floating here, so undo was on a moment ago. That it goes off now shows
  // that the progress window outranks the exception made for a transform.
  Open(L"EditItem");
  for (const wchar_t* item : all) EXPECT_FALSE(Enabled(item)) << Name(item);
  panels_->progress = false;
  floating_->active = false;
}

TEST_F(MainMenuRefreshTest, AVectorLayerWithoutObjectsHasNothingToCopyOrClear) {
  OpenLayer(CMangaLayer::kVector);
  // A pattern is chosen on purpose: the pattern item could otherwise be off merely for want of
  // one, and the check would say nothing about the vector layer.
  windows_->pattern = 3;
  Open(L"EditItem");
  EXPECT_FALSE(Enabled(L"EditCopyItem"));
  EXPECT_FALSE(Enabled(L"EditClearItem"));
  EXPECT_FALSE(Enabled(L"EditFillItem"));
  EXPECT_FALSE(Enabled(L"EditFillPatternItem"));
  // Resizing concerns the document as a whole, so the kind and the contents of the current layer
  // do not take it away.
  EXPECT_TRUE(Enabled(L"EditResizeItem"));
}

// --- Select ----------------------------------------------------------------------------------------------

// A key runs its command only where the menu, refreshed as it is opened, would offer it: Save As
// by key while a transform floats would write the layer without the floating pixels.
TEST_F(MainMenuRefreshTest, AKeyRunsItsCommandOnlyWhereItsMenuWouldOfferIt) {
  TMDIChild* child = OpenDocument();
  child->Document()->SetName(L"Untitled");
  for (const wchar_t* name : {L"ActionFileSaveAs", L"ActionFileClose"}) {
    TAction* action = form_->FindAction(name);
    ASSERT_NE(action, nullptr);
    // The real handlers would save or close the document. A counter takes their place, so the test
    // sees whether the command was reached without its effects, and the document survives for the
    // next pass.
    const TNotifyEvent saved = action->OnExecute;
    const TShortCut savedKey = action->ShortCut();
    int runs = 0;
    action->OnExecute = [&runs](TObject*) { ++runs; };
    // Both actions use the same chord in turn. The first gets its own key back before the second
    // takes this one, so a dispatch in the second pass cannot end up at the first action.
    const TShortCut key = ShortCut('K', TShiftState(ssCtrl) << ssShift << ssAlt);
    action->SetShortCut(key);
    // No Open follows the change. The dispatch has to refresh the menu by itself; if it relied on
    // the enabled state left from earlier, the count would become 1 here.
    floating_->active = true;
    EXPECT_TRUE(form_->DispatchShortCut(key)) << Name(name);  // the key is taken
    EXPECT_EQ(runs, 0) << Name(name);
    floating_->active = false;
    // The same key with nothing floating now reaches the handler, so the refusal before was due to
    // the transform and not to the key.
    EXPECT_TRUE(form_->DispatchShortCut(key)) << Name(name);
    EXPECT_EQ(runs, 1) << Name(name);
    // The counter is local to this pass and the handler holds a reference to it, so the saved
    // handler must be back before the pass ends. A later call would otherwise write to a variable
    // that is gone.
    action->SetShortCut(savedKey);
    action->OnExecute = saved;
  }
}

TEST_F(MainMenuRefreshTest, AFloatingFreeTransformLeavesOnlyItsApplyItem) {
  OpenDocument();
  floating_->active = true;
  floating_->freeTransform = true;
  Open(L"SelectItem");
  EXPECT_EQ(Caption(L"SelectTransformItem"), L"Apply Transform");
  EXPECT_EQ(Caption(L"SelectMeshItem"), L"Mes&h Transform");
  TMenuItem* menu = form_->FindMenuItem(L"SelectItem");
  // These four are merely excused from the check in the loop below. The transform item is the
  // apply item and is judged on its own afterwards; the other three are not asserted while the
  // transform floats.
  const std::set<std::wstring> kept = {L"SelectTransformItem", L"SelectAntsItem", L"SelectColorItem",
                                       L"SelectSettingItem"};
  // The loop goes through the menu itself and not through a list of names, so an item added to the
  // Select menu later is held to the rule too, unless it is named in the set above.
  for (int i = 0; i < menu->Count(); ++i) {
    TMenuItem* item = menu->Items(i);
    if (item->IsLine() || kept.count(item->Name)) continue;
    EXPECT_FALSE(item->Enabled()) << item->Name.size() << QString::fromStdWString(item->Name).toStdString();
  }
  // The apply item runs whatever the transform action runs.
  EXPECT_EQ(Enabled(L"SelectTransformItem"), static_cast<bool>(form_->FindAction(L"ActionSelectTransform")->OnExecute));

  // The transform keeps floating and just its kind changes, so the apply caption has to move from
  // one item to the other and the first has to get its own caption back.
  floating_->freeTransform = false;
  floating_->mesh = true;
  Open(L"SelectItem");
  EXPECT_EQ(Caption(L"SelectTransformItem"), L"&Transform");
  EXPECT_EQ(Caption(L"SelectMeshItem"), L"Apply Transform");
  // The mesh flag stays set, yet the caption returns to normal: it takes a floating transform as
  // well as its kind to show the apply text.
  floating_->active = false;
  Open(L"SelectItem");
  EXPECT_EQ(Caption(L"SelectMeshItem"), L"Mes&h Transform");
  EXPECT_TRUE(Enabled(L"SelectAllItem"));
}

TEST_F(MainMenuRefreshTest, SelectItemsNeedASelectionAndTheRightLayer) {
  Open(L"SelectItem");
  EXPECT_FALSE(Enabled(L"SelectAllItem"));
  EXPECT_TRUE(Enabled(L"SelectSettingItem"));
  TMDIChild* child = OpenDocument();
  Open(L"SelectItem");
  EXPECT_TRUE(Enabled(L"SelectAllItem"));
  EXPECT_TRUE(Enabled(L"SelectForeItem"));
  for (const wchar_t* item : {L"SelectClearItem", L"SelectInverseItem", L"SelectExpandItem", L"SelectContractItem",
                              L"SelectGaussItem", L"SelectBorderItem", L"SelectRectItem", L"SelectConvertItem"}) {
    EXPECT_FALSE(Enabled(item)) << Name(item);
  }
  // The selection keeps its shape from here on. The loop below changes nothing but its type, so
  // the bounding rectangle item is seen to go by the type: marked as kPixels, even this
  // rectangular area can be turned into a rectangle.
  SelectRect(child, 3, 3, 4, 4);
  reru::CMangaSelect& select = *child->Document()->GetSelects().ActiveItem();
  struct Case {
    int type;
    bool rect;
  };
  // A plain rectangle or the whole canvas is already its own bounding rectangle.
  for (const Case c : {Case{reru::CMangaSelect::kPixels, true}, Case{reru::CMangaSelect::kRect, false},
                       Case{reru::CMangaSelect::kAll, false}}) {
    select.SetType(c.type);
    Open(L"SelectItem");
    EXPECT_EQ(Enabled(L"SelectRectItem"), c.rect) << c.type;
  }
  // These are read from the last Open, when the type was kAll, so a selection of the whole canvas
  // counts as a selection like the others.
  for (const wchar_t* item : {L"SelectClearItem", L"SelectInverseItem", L"SelectExpandItem", L"SelectContractItem",
                              L"SelectGaussItem", L"SelectBorderItem"}) {
    EXPECT_TRUE(Enabled(item)) << Name(item);
  }
  // An empty layer gives nothing to select from; a drawn one does.
  EXPECT_FALSE(Enabled(L"SelectConvertItem"));
  // A single pixel is enough for the layer to count as drawn.
  child->Document()->GetCurrentLayer()->GetTile32().SetPixel(5, 5, 0xFF000000u);
  Open(L"SelectItem");
  EXPECT_TRUE(Enabled(L"SelectConvertItem"));
  EXPECT_TRUE(Enabled(L"SelectConvertAddItem"));
}

TEST_F(MainMenuRefreshTest, TheDisplayModeChecksTheAntsAndColourActions) {
  reru::CMangaSystem& system = *ShellHooks().system;
  // The display mode belongs to the shared system object and TearDown does not reset it, so the
  // test keeps the old value and puts it back at the end.
  const int saved = system.GetSelectDisplay();
  struct Case {
    int mode;
    bool ants;
    bool color;
  };
  // The modes combine like bits: 1 stands for the ants, 2 for the colour, and 3, being 1 + 2, for
  // both.
  for (const Case c : {Case{1, true, false}, Case{2, false, true}, Case{3, true, true}}) {
    system.SetSelectDisplay(c.mode);
    Open(L"SelectItem");
    // The check is looked for on the action and on its menu item, since the two have to agree.
    EXPECT_EQ(form_->FindAction(L"ActionSelectAnts")->Checked(), c.ants) << c.mode;
    EXPECT_EQ(form_->FindAction(L"ActionSelectColor")->Checked(), c.color) << c.mode;
    EXPECT_EQ(Checked(L"SelectAntsItem"), c.ants);
    EXPECT_EQ(Checked(L"SelectColorItem"), c.color);
  }
  system.SetSelectDisplay(saved);
}

// --- Filter ------------------------------------------------------------------------------------------------

const wchar_t* const kFilterItems[25] = {
    nullptr,
    L"FilterColorLevelItem",   L"FilterColorTonecurveItem", L"FilterColorChannelItem", L"FilterColorARGBItem",
    L"FilterColorHSVItem",     L"FilterColorBalanceItem",   L"FilterColorChromaticAbeItem", L"FilterColorMonoYItem",
    L"FilterColorMonoRGBItem", L"FilterColorPosterItem",    L"FilterColorGradmapItem", L"FilterBlurGaussItem",
    L"FilterBlurMotionItem",   L"FilterBlurRadialItem",     L"FilterBlurLensItem",     L"FilterPixelMosaicItem",
    L"FilterPixelNoiseItem",   L"FilterDrawConcentItem",    L"FilterDrawRyusenItem",   L"FilterDrawUniItem",
    L"FilterDrawCloudItem",    L"FilterDrawSandItem",       L"FilterDrawWagaraItem",   L"FilterSharpUnsharpItem",
};

// Gives the ids of the filters that are on, as the last Open left them; it does not refresh the
// menu itself, so the caller has to open it first. Ids index kFilterItems directly, and the loop
// starts at 1 because slot 0 holds a null pointer in place of a name.
std::set<int> EnabledFilters(MainMenuRefreshTest& t, TMainForm* form) {
  std::set<int> ids;
  for (int id = 1; id <= 24; ++id) {
    if (form->FindMenuItem(kFilterItems[id])->Enabled()) ids.insert(id);
  }
  (void)t;
  return ids;
}

TEST_F(MainMenuRefreshTest, TheFiltersOfferedFollowTheLayerKind) {
  std::set<int> every;
  for (int id = 1; id <= 24; ++id) every.insert(id);
  // Nine of the 24 ids are left out for an 8-bit layer: 3 to 9 and 11, which work on colour, and
  // 15, the lens blur. That leaves 15. A 1-bit layer keeps just noise and three of the drawing
  // filters.
  const std::set<int> eight = {1, 2, 10, 12, 13, 14, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  const std::set<int> one = {17, 18, 19, 20};
  struct Case {
    int kind;
    std::set<int> ids;
  };
  const Case cases[] = {{CMangaLayer::k32bpp, every}, {CMangaLayer::k8bpp, eight}, {CMangaLayer::k1bpp, one},
                        {CMangaLayer::kVector, {}},   {CMangaLayer::kFolder, {}}};
  for (const Case& c : cases) {
    TMDIChild* child = OpenLayer(c.kind);
    Open(L"FilterItem");
    EXPECT_EQ(EnabledFilters(*this, form_), c.ids) << c.kind;
    // The groups stay on even for vector and folder layers, where the expected set is empty: the
    // sub-menu can be opened and shows its items greyed.
    for (const wchar_t* group :
         {L"FilterColorItem", L"FilterBlurItem", L"FilterSharpItem", L"FilterPixelItem", L"FilterDrawItem"}) {
      EXPECT_TRUE(Enabled(group));
    }
    // The document goes before the next kind is opened, so the menu in the next pass cannot be
    // judged by a layer of the pass before.
    TObject::Free(child);
    Pump();
  }
}

TEST_F(MainMenuRefreshTest, ChannelOperationNeedsAWholeLayerAndALockedLayerTakesNoFilter) {
  TMDIChild* child = OpenDocument();
  reru::CMangaSelect& select = *child->Document()->GetSelects().ActiveItem();
  SelectRect(child, 2, 2, 6, 6);
  // The outline is derived from the selection's image, so it has to be built after SelectRect has
  // filled that image in.
  select.GetAnts().Build(select.GetImage());
  Open(L"FilterItem");
  EXPECT_FALSE(Enabled(L"FilterColorARGBItem"));
  // A 32-bit layer offers all 24 filters. The selection takes away just the channel operation, id
  // 4, which leaves 23.
  EXPECT_EQ(EnabledFilters(*this, form_).size(), 23u);

  // A filter has to have run first. Without one the retry item is off anyway, and its check below
  // would not show the effect of the lock.
  Run(L"ActionFilterColorLevel");
  child->Document()->GetCurrentLayer()->SetLocked(true);
  Open(L"FilterItem");
  EXPECT_TRUE(EnabledFilters(*this, form_).empty());
  EXPECT_FALSE(Enabled(L"FilterRetryItem"));
  EXPECT_TRUE(Enabled(L"FilterColorItem"));
  EXPECT_TRUE(Enabled(L"FilterDrawItem"));
  // The same while a second layer is selected too.
  child->Document()->GetCurrentLayer()->SetLocked(false);
  // The lock is off again by now, so the empty set that follows is due to the two selected layers
  // alone.
  int index = 0;
  child->Document()->AddLayer32(index, false);
  child->Document()->GetLayers().SetSelected(0, true);
  Open(L"FilterItem");
  EXPECT_TRUE(EnabledFilters(*this, form_).empty());
}

TEST_F(MainMenuRefreshTest, TheRetryItemShowsTheLastFilterWithoutItsAcceleratorAndFollowsItsState) {
  TMDIChild* colour = OpenDocument();
  Open(L"FilterItem");
  EXPECT_FALSE(Enabled(L"FilterRetryItem"));
  EXPECT_EQ(Caption(L"FilterRetryItem"), L"最後に呼び出したフィルタ");
  Run(L"ActionFilterColorLevel");
  // The id recorded by the action is the item's place in kFilterItems, where 1 is the level
  // correction.
  EXPECT_EQ(form_->FLastFilter, 1);
  Open(L"FilterItem");
  EXPECT_TRUE(Enabled(L"FilterRetryItem"));
  EXPECT_EQ(Caption(L"FilterRetryItem"), L"レベル補正...");
  // Another document with a 1-bit layer: the retry item keeps its caption but Levels is not
  // offered there.
  TMDIChild* mono = OpenLayer(CMangaLayer::k1bpp);
  // The caption follows the last filter, the enabled state follows the current layer. Id 1 is not
  // among 17 to 20, the filters a 1-bit layer takes, so the item is off while its text stays.
  Open(L"FilterItem");
  EXPECT_EQ(Caption(L"FilterRetryItem"), L"レベル補正...");
  EXPECT_FALSE(Enabled(L"FilterRetryItem"));
  (void)colour;
  (void)mono;
}

TEST(StripAccelerator, OnlyAnAcceleratorInBracketsRightAfterTheFirstOpeningOneGoes) {
  struct Case {
    const wchar_t* caption;
    const wchar_t* stripped;
  };
  // In "Blur (radius)(&B)" the first opening bracket is followed by "r", so the caption stays
  // whole although a real accelerator comes later. A closing bracket before the opening one, as in
  // "a)b(&c)", or none at all, as in "Open (&O", also leaves it unchanged. Text after the
  // accelerator is kept: the dots of the first row survive.
  const Case cases[] = {
      {L"レベル補正(&L)...", L"レベル補正..."},
      {L"モノクロ化 / 輝度(&M)", L"モノクロ化 / 輝度"},
      {L"Levels...", L"Levels..."},
      {L"(&A)Start", L"Start"},
      {L"Blur (radius)(&B)", L"Blur (radius)(&B)"},
      {L"a)b(&c)", L"a)b(&c)"},
      {L"Open (&O", L"Open (&O"},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(TMainForm::StripAccelerator(c.caption), c.stripped) << Name(c.caption);
}

// --- View --------------------------------------------------------------------------------------------------

TEST_F(MainMenuRefreshTest, ViewItemsNeedADocumentAndShowTheSwitches) {
  reru::CMangaSystem& system = *ShellHooks().system;
  // The switches are set explicitly, some on and some off, so the checks below do not depend on
  // earlier values and an item that ignored its switch would be noticed.
  system.SetRulerShow(true);
  system.SetFitZoom(false);
  system.GetGrid().GridShow = false;
  system.GetGrid().GridZoomEnabled = true;
  system.SetBrushsizeShow(true);
  system.SetLayerPreview(false);
  Open(L"ViewItem");
  for (const wchar_t* item : {L"ViewZoomInItem", L"ViewFitWindowItem", L"ViewConstItem", L"ViewMirrorItem",
                              L"ViewCheckerItem", L"ViewOnionItem", L"ViewBGColorItem", L"ViewCMSSettingsItem"}) {
    EXPECT_FALSE(Enabled(item)) << Name(item);
  }
  // No document is open yet, and the check marks are right all the same: these switches belong to
  // the system and not to a document.
  EXPECT_TRUE(Checked(L"ViewRulerItem"));
  EXPECT_FALSE(Checked(L"ViewOpenFitItem"));
  // The two grid items have separate flags: with GridShow off and GridZoomEnabled on, just the
  // pixel grid is checked.
  EXPECT_FALSE(Checked(L"ViewGridItem"));
  EXPECT_TRUE(Checked(L"ViewPixelGridItem"));
  EXPECT_TRUE(Checked(L"ViewBrushSizeItem"));
  EXPECT_FALSE(Checked(L"ViewLayerPreviewItem"));
  system.SetRulerShow(false);

  TMDIChild* child = OpenDocument();
  // The checkered background is turned off because the colour item needs a background that is not
  // transparent. Turning it on further down takes the item away again.
  child->Document()->SetCheckerBG(false);
  // A document takes the desktop's display profile, else sRGB; this one is left without.
  child->Document()->GetCMS()->UnloadProfile(reru::CMangaEngineCMS::kMonitor);
  Open(L"ViewItem");
  for (const wchar_t* item : {L"ViewZoomInItem", L"ViewZoomOutItem", L"ViewFitWindowItem", L"ViewConstItem",
                              L"ViewMirrorItem", L"ViewCheckerItem", L"ViewLeftItem", L"ViewRightItem",
                              L"ViewOnionItem", L"ViewCMSSettingsItem", L"ViewBGColorItem"}) {
    EXPECT_TRUE(Enabled(item)) << Name(item);
  }
  // Nothing to undo on an unturned view; no monitor profile to manage colours with.
  EXPECT_FALSE(Enabled(L"ViewAllEndItem"));
  EXPECT_FALSE(Enabled(L"ViewCMSItem"));
  EXPECT_FALSE(Enabled(L"ViewCMSCMYKItem"));
  // Mirroring alone is enough to give the reset item something to undo; the view is neither turned
  // nor zoomed here.
  child->View().GetInfo()->SetMirror(true);
  child->Document()->SetCheckerBG(true);
  child->Document()->GetAnimation()->SetEnabled(true);
  Open(L"ViewItem");
  EXPECT_TRUE(Enabled(L"ViewAllEndItem"));
  EXPECT_TRUE(Checked(L"ViewMirrorItem"));
  EXPECT_TRUE(Checked(L"ViewCheckerItem"));
  EXPECT_TRUE(Checked(L"ViewOnionItem"));
  // A transparent background has no colour to choose.
  EXPECT_FALSE(Enabled(L"ViewBGColorItem"));
}

// --- Snap ----------------------------------------------------------------------------------------------------

TEST_F(MainMenuRefreshTest, SnapSubMenusFollowTheToolAndTheChecksTheModes) {
  reru::CMangaAlign& align = *ShellHooks().align;
  reru::CMangaTool& tool = reru::GetMangaTool();
  tool.SetBrush();
  Open(L"SnapItem");
  EXPECT_TRUE(Enabled(L"SnapBrushItem"));
  EXPECT_FALSE(Enabled(L"SnapShapeItem"));
  EXPECT_TRUE(Checked(L"SnapOffItem"));
  // The order is that of the snap modes: the item for mode k stands at k - 1, and mode 0, which
  // has no entry, is what the Off item shows.
  const wchar_t* const brushItems[] = {L"SnapBrushParaItem",   L"SnapBrushXyItem",     L"SnapBrushVanishItem",
                                       L"SnapBrushRadialItem", L"SnapBrushCircleItem", L"SnapBrushCurveItem",
                                       L"SnapBrush3DItem"};
  for (int mode = 1; mode <= 7; ++mode) {
    align.SetSnapMode(mode);
    Open(L"SnapItem");
    // All seven items are looked at for each mode, so a check mark left over from the mode before
    // would be caught.
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(Checked(brushItems[k - 1]), k == mode) << mode;
    EXPECT_FALSE(Checked(L"SnapOffItem"));
  }
  align.SetSnapMode(0);
  // A selection tool snaps its shape; with shape snap off, Off is checked.
  tool.SetSelectRect();
  // The brush snap mode is 0 at this point, yet Off is expected to be unchecked: with a shape tool
  // it goes by the grid mode, and with a brush by the snap mode.
  align.SetGridMode(2);
  Open(L"SnapItem");
  EXPECT_FALSE(Enabled(L"SnapBrushItem"));
  EXPECT_TRUE(Enabled(L"SnapShapeItem"));
  EXPECT_TRUE(Checked(L"SnapShapeCmItem"));
  EXPECT_FALSE(Checked(L"SnapOffItem"));
  align.SetGridMode(0);
  Open(L"SnapItem");
  EXPECT_TRUE(Checked(L"SnapOffItem"));
  // The selection pen paints like a brush.
  tool.SetSelectPen();
  // The pen mode is set along with the pen tool. It belongs to the shared system object, and
  // TearDown switches it off again.
  ShellHooks().system->SetSelectPenMode(true);
  Open(L"SnapItem");
  EXPECT_TRUE(Enabled(L"SnapBrushItem"));
  EXPECT_FALSE(Enabled(L"SnapShapeItem"));
}

TEST_F(MainMenuRefreshTest, TheCurveCanBeDrawnOnceItHasThreePointsOnARasterLayer) {
  reru::CMangaAlign& align = *ShellHooks().align;
  align.SetSnapMode(reru::SnapCurve);
  // Three points are the least that can be drawn, so taking one away below crosses the limit.
  align.curve = {{10, 10}, {40, 30}, {70, 10}};
  Open(L"SnapItem");
  EXPECT_FALSE(Enabled(L"SnapDrawItem"));  // no document
  OpenDocument();
  Open(L"SnapItem");
  EXPECT_TRUE(Enabled(L"SnapDrawItem"));
  EXPECT_TRUE(Enabled(L"SnapDrawIriItem"));
  EXPECT_TRUE(Enabled(L"SnapAddItem"));
  // Closing the curve takes away just the second way of drawing it; the plain one works for open
  // and closed curves alike.
  align.curveClosed = 1;
  Open(L"SnapItem");
  EXPECT_TRUE(Enabled(L"SnapDrawItem"));
  EXPECT_FALSE(Enabled(L"SnapDrawIriItem"));
  align.curveClosed = 0;
  // Two points are left now, one fewer than drawing needs.
  align.curve.pop_back();
  Open(L"SnapItem");
  EXPECT_FALSE(Enabled(L"SnapDrawItem"));
  // The third point returns before edit mode is switched on, so the refusal that follows comes
  // from the editing and not from a curve that is too short.
  align.curve.push_back({70, 10});
  align.SetEditMode(true);
  Open(L"SnapItem");
  EXPECT_FALSE(Enabled(L"SnapDrawItem"));
  EXPECT_FALSE(Enabled(L"SnapAddItem"));
  align.SetEditMode(false);
  OpenLayer(CMangaLayer::kVector);
  Open(L"SnapItem");
  EXPECT_FALSE(Enabled(L"SnapDrawItem"));
  // The curve still has its points and is not being edited, so it can be added although a vector
  // layer cannot be drawn on.
  EXPECT_TRUE(Enabled(L"SnapAddItem"));
}

// --- Color, Tool ----------------------------------------------------------------------------------------------

TEST_F(MainMenuRefreshTest, ColorChecksFollowTheTransparentFlagThePickerAndThePaletteLock) {
  reru::CMangaControl& control = *ShellHooks().control;
  // One number drives three independent settings: in pass 0 the transparent flag is off, the
  // picker is the bar and the palette is unlocked; in pass 1 all three are the other way round.
  for (int transparent = 0; transparent < 2; ++transparent) {
    control.transparentColor = static_cast<std::uint8_t>(transparent);
    windows_->picker = transparent;
    windows_->paletteLocked = transparent == 1;
    Open(L"ColorItem");
    EXPECT_EQ(Checked(L"ColorForeBgItem"), transparent == 0);
    EXPECT_EQ(Checked(L"ColorTransItem"), transparent == 1);
    EXPECT_EQ(Checked(L"ColorBarItem"), transparent == 0);
    EXPECT_EQ(Checked(L"ColorWheelItem"), transparent == 1);
    EXPECT_EQ(Checked(L"ColorLockPaletteItem"), transparent == 1);
  }
  // Without a colour window neither picker is checked.
  windows_->picker = -1;
  Open(L"ColorItem");
  EXPECT_FALSE(Checked(L"ColorBarItem"));
  EXPECT_FALSE(Checked(L"ColorWheelItem"));
}

TEST_F(MainMenuRefreshTest, TheToolMenuChecksExactlyTheCurrentTool) {
  // The place in this list is the button number passed to SetByButton, so the order matters: a
  // tool given another button has to move here as well.
  const wchar_t* const items[26] = {
      L"ToolBrushItem",      L"ToolEraserItem",        L"ToolDotItem",           L"ToolStampItem",
      L"ToolFillRectItem",   L"ToolFillEllipseItem",   L"ToolFillPolygonItem",   L"ToolFillLineItem",
      L"ToolFrameItem",      L"ToolFrameRectItem",     L"ToolObjectItem",        L"ToolDivideItem",
      L"ToolBucketItem",     L"ToolGradItem",          L"ToolTextItem",          L"ToolMoveItem",
      L"ToolSelectRectItem", L"ToolSelectEllipseItem", L"ToolSelectPolygonItem", L"ToolSelectLassoItem",
      L"ToolSelectMagicItem", L"ToolSelectPenItem",    L"ToolSpoitItem",         L"ToolRulerItem",
      L"ToolHandMoveItem",   L"ToolHandRotItem"};
  for (int index = 0; index < 26; ++index) {
    reru::GetMangaTool().SetByButton(index);
    Open(L"ToolItem");
    // All 26 items are compared for each tool, which proves that the right one is checked and also
    // that the tool of the pass before has lost its mark.
    for (int i = 0; i < 26; ++i) EXPECT_EQ(Checked(items[i]), i == index) << index << " " << i;
  }
  EXPECT_TRUE(Enabled(L"ToolBrushGroupItem"));
  EXPECT_TRUE(Enabled(L"ToolShapeGroupItem"));
  EXPECT_TRUE(Enabled(L"ToolSelectGroupItem"));
}

// --- Window, Help ---------------------------------------------------------------------------------------------

TEST_F(MainMenuRefreshTest, TheWindowMenuShowsTheTabStateAndTheWindowsThatAreThere) {
  // One window is made shown and one hidden, to tell two things apart: an item is enabled when its
  // window exists and checked when that window is shown.
  MakeWindow(TToolWindowId::Navi, true);
  MakeWindow(TToolWindowId::Palette, false);
  Open(L"WindowItem");
  // This item is taken out of sight and not merely greyed.
  EXPECT_FALSE(form_->FindMenuItem(L"WindowNewViewItem")->Visible());
  EXPECT_EQ(Caption(L"WindowTabItem"), L"Hide Windows Temporary");
  EXPECT_TRUE(Enabled(L"WindowTabSettingItem"));
  EXPECT_TRUE(Enabled(L"WindowInitItem"));
  EXPECT_TRUE(Enabled(L"WindowNaviItem"));
  EXPECT_TRUE(Checked(L"WindowNaviItem"));
  EXPECT_TRUE(Enabled(L"WindowPaletteItem"));
  EXPECT_FALSE(Checked(L"WindowPaletteItem"));
  // A window still to come is offered only once it exists.
  EXPECT_FALSE(Enabled(L"WindowLayerItem"));
  // While the windows are hidden together, their settings and the reset to initial places are not
  // offered; the tab item changes its caption, since it now brings them back.
  form_->FToolWindowsShown = false;
  Open(L"WindowItem");
  EXPECT_EQ(Caption(L"WindowTabItem"), L"Restore Hidden Windows");
  EXPECT_FALSE(Enabled(L"WindowTabSettingItem"));
  EXPECT_FALSE(Enabled(L"WindowInitItem"));
  form_->FToolWindowsShown = true;
}

TEST_F(MainMenuRefreshTest, TheCanvasPositionCanBeKeptOnlyWhenTheWindowStandsElsewhere) {
  Open(L"WindowItem");
  EXPECT_FALSE(Enabled(L"WindowCanvasFixItem"));
  TMDIChild* child = OpenDocument();
  child->SetBounds(30, 20, 400, 300);
  CMainConfig& config = form_->FConfig;
  // The values are read back from the window and not repeated from the call above, so the two
  // sides match even if the window adjusts the bounds it was given.
  config.ChildLeft = child->Left();
  config.ChildTop = child->Top();
  config.ChildWidth = child->Width();
  config.ChildHeight = child->Height();
  Open(L"WindowItem");
  EXPECT_FALSE(Enabled(L"WindowCanvasFixItem"));
  // A difference of one in a single value is enough to make the position worth keeping.
  config.ChildWidth += 1;
  Open(L"WindowItem");
  EXPECT_TRUE(Enabled(L"WindowCanvasFixItem"));
  // The stored width still differs by one, so the item would be on for a normal window; being
  // maximized is what turns it off.
  child->SetWindowState(wsMaximized);
  Open(L"WindowItem");
  EXPECT_FALSE(Enabled(L"WindowCanvasFixItem"));
}

TEST_F(MainMenuRefreshTest, TheHelpMenuShowsTheDeveloperSwitches) {
  // The setting holds for the whole program, so the old value is kept and put back once both
  // states have been seen.
  const bool saved = reru::IsMultiThread();
  for (bool on : {true, false}) {
    reru::SetMultiThread(on);
    Open(L"HelpItem");
    EXPECT_EQ(Checked(L"HelpMultiThreadItem"), on);
  }
  reru::SetMultiThread(saved);
  EXPECT_FALSE(Enabled(L"HelpDevTestItem"));
  EXPECT_FALSE(Enabled(L"HelpDebugViewItem"));
  // Having a log makes the item available; the check mark is for the log being shown, which it is
  // not yet.
  windows_->debugLog = true;
  Open(L"HelpItem");
  EXPECT_TRUE(Enabled(L"HelpDebugViewItem"));
  EXPECT_FALSE(Checked(L"HelpDebugViewItem"));
  // The item was unchecked, so running the action asks for the log to be shown, and that request
  // is the last one recorded.
  Run(L"ActionHelpDebug");
  EXPECT_EQ(windows_->calls.back(), "debug on");
}

}  // namespace
