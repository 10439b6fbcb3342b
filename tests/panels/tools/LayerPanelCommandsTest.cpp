// The layer panel's commands: add and remove, the row popup and the Layer menu's rules, what the
// list's hit records do, the hover preview, file import, the halftone command, mask toggles and
// the custom layer presets.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>

#include <unistd.h>
#include <string>

#include "document/MangaEngine.h"
#include "fileformats/native/TVRSaveOption.h"
#include "fileformats/native/TvpDocument.h"
#include "foundation/ConfigFile.h"
#include "foundation/SystemServices.h"
#include "imaging/MangaSystem.h"
#include "forms/Dialogs.h"
#include "forms/Menus.h"
#include "tests/panels/tools/LayerWindowFixture.h"

namespace {

using lw::LayerWindow;
using reru::CMangaLayer;

// Each wide character is cut to one char, so the result is right only for ASCII. That is enough
// for its one use here, component names in failure messages.
std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

TEST_F(LayerWindow, TheAddButtonsAddTheirKindAsOneStep)
{
    OpenDocument();
    panel_->UpdateControls();
    ASSERT_TRUE(panel_->SpeedButtonAdd32->Enabled());
    host_->masks.clear();
    // Emptied first, so that the mask read back after the click was sent by the click and not by
    // OpenDocument or UpdateControls.
    panel_->SpeedButtonAdd32->Click();
    EXPECT_EQ(Engine().GetLayers().Count(), 2);
    EXPECT_TRUE(Engine().GetCurrentLayer()->Is32bpp());
    EXPECT_EQ(LastLabel(), "Layer Add (32bpp)");
    ASSERT_FALSE(host_->masks.empty());
    EXPECT_EQ(host_->masks.back(), 0xAA0u);
    panel_->SpeedButtonAdd1->Click();
    EXPECT_EQ(LastLabel(), "Layer Add (1bpp)");
    panel_->SpeedButtonAdd8->Click();
    EXPECT_EQ(LastLabel(), "Layer Add (8bpp)");
    panel_->SpeedButtonAddVector->Click();
    EXPECT_EQ(LastLabel(), "Layer Add (Vector)");
    panel_->SpeedButtonAddFolder->Click();
    EXPECT_EQ(LastLabel(), "Layer Add (Folder)");
    // The document's one layer plus five button clicks gives 6, so each click added exactly one
    // layer.
    EXPECT_EQ(Engine().GetLayers().Count(), 6);

    // Nothing while a floating transform is being edited.
    host_->floating = true;
    // AddLayer is called directly, not through a button, so the refusal has to come from the
    // command itself and not from a disabled control.
    panel_->AddLayer(32);
    EXPECT_EQ(Engine().GetLayers().Count(), 6);
}

TEST_F(LayerWindow, TheRemoveButtonAsksFirstAndNamesASingleLayer)
{
    OpenDocument(L"Ground");
    AddNamed(CMangaLayer::k32bpp, L"Sky");
    panel_->UpdateControls();
    ASSERT_TRUE(panel_->SpeedButtonRemove->Enabled());
    // The script's answer stays in force until it is changed. With Cancel the question is still
    // counted in boxes but both layers stay; the same click after kMsgOk removes Sky, the current
    // layer.
    boxAnswer = plat::kMsgCancel;
    panel_->SpeedButtonRemove->Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Proceed to delete the layer?\n\nSky");
    EXPECT_EQ(Engine().GetLayers().Count(), 2);
    boxAnswer = plat::kMsgOk;
    panel_->SpeedButtonRemove->Click();
    EXPECT_EQ(Engine().GetLayers().Count(), 1);
    EXPECT_EQ(LastLabel(), "Layer (Delete)");

    // Three selected: no name; the menu's delete asks nothing.
    AddNamed(CMangaLayer::k32bpp, L"A");
    AddNamed(CMangaLayer::k32bpp, L"B");
    AddNamed(CMangaLayer::k32bpp, L"C");
    // Layers are now Ground 0, A 1, B 2, C 3, with C current. The current layer counts as selected
    // without being flagged here, so flags 1 and 2 make three selected layers, and deleting them
    // leaves only Ground.
    Engine().GetLayers().Flags().Set(1, true);
    Engine().GetLayers().Flags().Set(2, true);
    boxes.clear();
    boxAnswer = plat::kMsgCancel;
    panel_->SpeedButtonRemove->Click();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], L"Proceed to delete the layer?");
    boxes.clear();
    // The box answer is still Cancel, so a question asked here would show up twice: in boxes, and
    // as four layers instead of one.
    panel_->DeleteLayer();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Engine().GetLayers().Count(), 1);

    // Not offered when the selection covers every layer.
    AddNamed(CMangaLayer::k32bpp, L"D");
    // Ground is flagged and D is current, which together is the whole document. Deleting that
    // selection would leave no layer at all, so the button goes off.
    Engine().GetLayers().Flags().Set(0, true);
    panel_->UpdateControls();
    EXPECT_FALSE(panel_->SpeedButtonRemove->Enabled());
}

TEST_F(LayerWindow, TheLayerMenusRules)
{
    OpenDocument();
    CMangaLayer* grey = AddNamed(CMangaLayer::k8bpp, L"Grey");
    // The menu's states are worked out when the menu opens, in LayerItemClick. It has to be called
    // again after each change below, or the items keep the states of the previous opening.
    panel_->LayerItemClick(panel_->LayerItem);
    EXPECT_FALSE(panel_->LayerAdd64Item->Visible());
    EXPECT_TRUE(panel_->LayerAdd32Item->Enabled());
    EXPECT_TRUE(panel_->LayerAddFileItem->Enabled());
    EXPECT_TRUE(panel_->LayerCopyItem->Enabled());
    EXPECT_TRUE(panel_->LayerDeleteItem->Enabled());
    EXPECT_TRUE(panel_->LayerMaskItem->Enabled());
    EXPECT_FALSE(panel_->LayerMaskItem->Checked());
    EXPECT_FALSE(panel_->LayerRasterItem->Enabled()) << "an 8-bit layer has nothing to rasterize";
    grey->SetMasking(true);
    // Masking type 0 is the mask and type 1 the stencil. The two items share the one masking flag
    // and differ by type, so with type 1 only the inverse item is checked.
    grey->SetMaskingType(1);
    panel_->LayerItemClick(panel_->LayerItem);
    EXPECT_FALSE(panel_->LayerMaskItem->Checked());
    EXPECT_TRUE(panel_->LayerMaskInverseItem->Checked());
    grey->SetLocked(true);
    panel_->LayerItemClick(panel_->LayerItem);
    EXPECT_FALSE(panel_->LayerDeleteItem->Enabled());
    EXPECT_FALSE(panel_->LayerPropertyItem->Enabled());

    // A full document offers no way to add.
    grey->SetLocked(false);
    // The lock was taken off first, so a disabled item below is not down to the locked layer.
    // Folders are then added until the count reaches kMaxLayers.
    int index = 0;
    while (Engine().GetLayers().Count() < reru::CMangaEngine::kMaxLayers) Engine().AddFolder(index, false);
    panel_->LayerItemClick(panel_->LayerItem);
    for (TMenuItem* item : {panel_->LayerAdd1Item, panel_->LayerAdd8Item, panel_->LayerAdd32Item,
                            panel_->LayerAddVectorItem, panel_->LayerAddFolderItem, panel_->LayerAddMaskItem,
                            panel_->LayerAddStencilItem, panel_->LayerAddFileItem, panel_->LayerAddCustomItem,
                            panel_->LayerCombineFolderItem})
        EXPECT_FALSE(item->Enabled()) << Narrow(item->Name);
    // The buttons are refreshed by UpdateControls and the menu by LayerItemClick, so the limit on
    // the number of layers has to hold in both.
    panel_->UpdateControls();
    EXPECT_FALSE(panel_->SpeedButtonAdd1->Enabled());

    // Without a document everything is off.
    host_->document.reset();
    // The handler must also run with no document, because the menu can still be opened then.
    panel_->LayerItemClick(panel_->LayerItem);
    EXPECT_FALSE(panel_->LayerCopyItem->Enabled());
    EXPECT_FALSE(panel_->LayerAdd1Item->Enabled());
}

TEST_F(LayerWindow, MaskTogglesCycleAndRecordOneStepEach)
{
    OpenDocument();
    CMangaLayer* layer = AddNamed(CMangaLayer::k8bpp, L"M");
    // The layer goes from off to type 0, to type 1, back to type 0 and then off. A toggle switches
    // masking off only when its own type is already set; otherwise it changes the type and leaves
    // masking on.
    panel_->ToggleMask();
    EXPECT_TRUE(layer->IsMasking());
    EXPECT_EQ(layer->GetMaskingType(), 0);
    panel_->ToggleMaskInverse();
    EXPECT_TRUE(layer->IsMasking());
    EXPECT_EQ(layer->GetMaskingType(), 1) << "a mask becomes a stencil";
    panel_->ToggleMask();
    EXPECT_EQ(layer->GetMaskingType(), 0) << "a stencil becomes a mask";
    panel_->ToggleMask();
    EXPECT_FALSE(layer->IsMasking());
    // One step for each of the four toggles. AddNamed put nothing on the undo stack, otherwise the
    // count would be higher.
    EXPECT_EQ(Undo().GetCount(), 4);
    EXPECT_EQ(LastLabel(), "Mask");
    // The bottom layer has nothing to mask.
    Engine().SetCurrentLayer(0);
    // The refusal must leave no trace in the undo list either: the count stays at 4, so no empty
    // step is recorded.
    panel_->ToggleMask();
    EXPECT_FALSE(Engine().GetLayer(0)->IsMasking());
    EXPECT_EQ(Undo().GetCount(), 4);
}

TEST_F(LayerWindow, FlagTogglesOfSeveralLayersAreOneStep)
{
    OpenDocument(L"A");
    // B starts with the flag on while A and C have it off. Flipping each layer separately would
    // switch B off, so the test tells one common value for the whole selection apart from three
    // separate flips.
    AddNamed(CMangaLayer::k32bpp, L"B")->SetProtectAlpha(true);
    AddNamed(CMangaLayer::k32bpp, L"C");
    Engine().GetLayers().Flags().Set(0, true);
    Engine().GetLayers().Flags().Set(1, true);
    panel_->ToggleProtectAlpha();
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Engine().GetLayer(i)->ProtectAlpha()) << i;
    EXPECT_EQ(LastLabel(), "ProtectAlpha2");
    // Three layers changed but one undo takes them all back.
    EXPECT_EQ(Undo().GetCount(), 1);
}

TEST_F(LayerWindow, HitRecordsOfTheListAreCarriedOut)
{
    // The list shows the top layer first, so with four layers row r is layer 3 - r: a click at
    // RowY(2) lands on layer 1, which is B.
    OpenDocument(L"A");
    AddNamed(CMangaLayer::k32bpp, L"B");
    CMangaLayer* folder = AddNamed(CMangaLayer::kFolder, L"F");
    AddNamed(CMangaLayer::k32bpp, L"D");
    // Rows: D, F, B, A; D is current. Its pin column links B.
    Click(25, RowY(2));
    EXPECT_EQ(LastLabel(), "Link");
    // -1 means no link group. It is ruled out first, because two unlinked layers would also have
    // equal group values.
    EXPECT_NE(Engine().GetLayer(1)->GetGroup(), -1);
    EXPECT_EQ(Engine().GetLayer(1)->GetGroup(), Engine().GetLayer(3)->GetGroup());
    // A folder outside every link group cannot be linked: nothing is recorded.
    const int steps = Undo().GetCount();
    Click(25, RowY(1));
    EXPECT_EQ(Undo().GetCount(), steps);
    EXPECT_EQ(folder->GetGroup(), -1);

    // Shift selects the range from the current layer; Ctrl flips one flag.
    Click(120, RowY(2), mbLeft, TShiftState(ssShift));
    EXPECT_EQ(Engine().GetLayers().SelectedCount(), 3);
    EXPECT_FALSE(Engine().GetLayers().IsSelected(0));
    // Rows 3, 1 and 0 are layers 0, 2 and 3. The first is switched on, the second, selected by the
    // Shift range, is switched off, and the third stays on because it is current.
    Click(120, RowY(3), mbLeft, TShiftState(ssCtrl));
    Click(120, RowY(1), mbLeft, TShiftState(ssCtrl));
    Click(120, RowY(0), mbLeft, TShiftState(ssCtrl));
    EXPECT_TRUE(Engine().GetLayers().IsSelected(0));
    EXPECT_FALSE(Engine().GetLayers().IsSelected(2));
    EXPECT_TRUE(Engine().GetLayers().IsSelected(3)) << "the current layer's flag never flips";

    // A Ctrl whose release never reached the program does not turn a plain click into a flip:
    // the pointer event says which keys are down.
    plat::SetKeyDown(plat::kVkControl, true);
    // The key table says Ctrl is down but the click carries an empty shift state. The click must
    // go by its own state, selecting only layer 0, and must also bring the key table back in line,
    // which the last check reads.
    Click(120, RowY(3));
    EXPECT_EQ(Engine().GetLayers().SelectedCount(), 1);
    EXPECT_EQ(Engine().GetLayers().ActiveIndex(), 0);
    EXPECT_FALSE(plat::KeyDown(plat::kVkControl));
}

TEST_F(LayerWindow, TheGearAndADoubleClickOpenTheProperties)
{
    OpenDocument(L"A");
    AddNamed(CMangaLayer::k32bpp, L"B");
    // The gear sits at the right end of a row, so its position is taken from the list's width and
    // not given as a fixed x. Row 1 of two is layer 0.
    const int gearX = panel_->listView->Width() - 10;
    Click(gearX, RowY(1));
    ASSERT_EQ(host_->properties.size(), 1u);
    EXPECT_EQ(host_->properties[0], 0);
    // A double click with a modifier opens nothing; without, once.
    panel_->FormMouseMove(panel_, TShiftState(), 120, RowY(0));
    plat::SetKeyDown(plat::kVkShift, true);
    panel_->FormDblClick(panel_);
    plat::SetKeyDown(plat::kVkShift, false);
    EXPECT_EQ(host_->properties.size(), 1u);
    panel_->FormDblClick(panel_);
    ASSERT_EQ(host_->properties.size(), 2u);
    EXPECT_EQ(host_->properties[1], 1);
}

TEST_F(LayerWindow, TheRowPopupEnablesWhatTheRowAllows)
{
    OpenDocument(L"A");
    AddNamed(CMangaLayer::k8bpp, L"Grey");
    std::vector<bool> colourItems;
    int popups = 0;
    // The script is called in place of showing the menu, so the enabled states are read at the
    // moment the popup opens. Returning nullptr means that no item was chosen.
    SetPopupMenuScript([&](TPopupMenu* menu, int, int) -> TMenuItem* {
        if (menu == panel_->PopupMenu) {
            ++popups;
            colourItems = {panel_->PopupFore2Layer->Enabled(), panel_->PopupLayer2Fore->Enabled()};
        }
        return nullptr;
    });
    Click(120, RowY(0), mbRight);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(colourItems, (std::vector<bool>{true, true}));
    // Below the last row the popup still opens, without the colour items.
    Click(120, RowY(4), mbRight);
    EXPECT_EQ(popups, 2);
    EXPECT_EQ(colourItems, (std::vector<bool>{false, false}));
    // The script holds references to this test's locals, so it is removed before they go out of
    // scope.
    SetPopupMenuScript(nullptr);

    // The layer colour items act on the popup's row.
    host_->control.SetForeColor(0xFF3366CC);
    panel_->FormMouseMove(panel_, TShiftState(), 120, RowY(0));
    // The pointer rests on row 0, layer 1, and the current layer is then moved to 0. With the two
    // apart, colouring the current layer instead of the popup's row would be noticed.
    Engine().SetCurrentLayer(0);
    panel_->PopupFore2LayerClick(panel_);
    EXPECT_EQ(Engine().GetLayer(1)->GetColor(), 0xFF3366CCu);
    EXPECT_EQ(LastLabel(), "LayerColor");
    EXPECT_EQ(Undo().NextUndo()->a, 1) << "the record names the row's layer";
}

// Each control of the panel that changes a layer finishes the pending transform or move first.
// Refused (the user cancelled the question, or the transform stayed), the control changes
// nothing, records nothing, opens no dialog and shows the layer as it is; allowed, it goes ahead.
TEST_F(LayerWindow, EveryControlThatChangesALayerFinishesThePendingEditFirst)
{
    // One way of changing a layer: the text names it in failure messages, and the function
    // operates the control as a user or a menu would. The functions look up the panel when they
    // run, so the same list serves each newly opened document.
    struct TControlCase {
        const char* what;
        std::function<void()> use;
    };
    const TControlCase cases[] = {
        {"blend list", [&] {
             // The choice is made in two parts, the index first and then the select handler by
             // hand. When the edit is refused, the index is therefore already wrong and the panel
             // has to put it back.
             panel_->ComboBoxBlend->SetItemIndex(3);
             panel_->ComboBoxBlend->OnSelect(panel_->ComboBoxBlend);
         }},
        {"opacity bar", [&] {
             // A whole drag: pressed at the right end, moved to a third of the width and released
             // there. Ending away from the right end makes sure that the opacity really changes
             // when the edit is allowed.
             const int w = panel_->PaintBoxAlpha->Width();
             panel_->PaintBoxAlphaMouseDown(panel_, mbLeft, TShiftState(), w - 1, 8);
             panel_->PaintBoxAlphaMouseMove(panel_, TShiftState(), w / 3, 8);
             panel_->PaintBoxAlphaMouseUp(panel_, mbLeft, TShiftState(), w / 3, 8);
         }},
        {"Lock", [&] { panel_->CheckBoxLock->SetChecked(!panel_->CheckBoxLock->Checked()); }},
        {"Lock Alpha", [&] { panel_->CheckBoxProtect->SetChecked(!panel_->CheckBoxProtect->Checked()); }},
        {"Clipping", [&] { panel_->CheckBoxClipping->SetChecked(!panel_->CheckBoxClipping->Checked()); }},
        {"mask", [&] { panel_->ToggleMask(); }},
        {"stencil", [&] { panel_->ToggleMaskInverse(); }},
        {"fore colour to layer colour", [&] { panel_->ForeColorToLayerColor(); }},
        {"the row popup's fore colour to layer colour", [&] {
             // The popup command works on the row last pointed at, so the pointer is put on row 0,
             // the layer Top, first.
             panel_->FormMouseMove(panel_, TShiftState(), 120, RowY(0));
             panel_->PopupFore2LayerClick(panel_);
         }},
        {"property dialog", [&] { panel_->OpenLayerProperty(); }},
        {"halftone dialog", [&] { panel_->EditHalftone(1); }},
    };
    // Eleven controls, each refused and then allowed, make 22 passes. Each pass opens its own
    // document and clears what the host recorded, so no pass sees the steps or dialogs of an
    // earlier one.
    for (bool allowed : {false, true}) {
        for (const TControlCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (allowed ? " (allowed)" : " (refused)"));
            OpenDocument(L"Base");
            CMangaLayer* top = AddNamed(CMangaLayer::k32bpp, L"Top");
            // Type 0 is no screen. The halftone answer below switches one on, so the dialog's case
            // has something to change.
            top->SetHalftone(0, 60, false);
            // The controls must show Top before the case runs: the check box cases invert whatever
            // is shown at that moment.
            panel_->UpdateControls();
            host_->control.SetForeColor(0xFF3366CC);
            host_->halftoneAnswer = std::make_unique<THalftoneChoice>(THalftoneChoice{true, 1, L"50"});
            host_->properties.clear();
            // Back to the default, whose layer is negative. A layer of 0 or more afterwards means
            // that the halftone dialog was opened.
            host_->asked = THalftoneChoice{};
            host_->calls.clear();
            host_->commit = allowed;
            const reru::TMangaLayerProp before = top->GetProp();
            c.use();
            EXPECT_NE(std::find(host_->calls.begin(), host_->calls.end(), "commit"), host_->calls.end())
                << "the pending edit was not finished first";
            // The controls leave different traces: most record an undo step, while the property
            // dialog is only noted by the host and the halftone dialog by the layer it was asked
            // about. Any one of them counts as having gone ahead.
            const bool changed = Undo().GetCount() > 0 || !host_->properties.empty() || host_->asked.layer >= 0;
            EXPECT_EQ(changed, allowed);
            if (!allowed) {
                EXPECT_EQ(top->GetMode(), before.mode);
                EXPECT_EQ(top->GetAlpha(), before.alpha);
                EXPECT_EQ(top->Locked(), before.locked);
                EXPECT_EQ(top->ProtectAlpha(), before.protectAlpha);
                EXPECT_EQ(top->IsClipping(), before.clipping);
                EXPECT_EQ(top->IsMasking(), before.masking);
                EXPECT_EQ(top->GetColor(), before.color);
            }
            // The controls show the layer as it is, whether it changed or not.
            EXPECT_EQ(panel_->ComboBoxBlend->ItemIndex(), TFormLayer::BlendIndexOf(*top));
            EXPECT_EQ(int(panel_->opacityBar.GetValue(0)), top->GetAlpha());
            EXPECT_EQ(panel_->LabelAlphaValue->Caption(), TFormLayer::OpacityText(top->GetAlpha()));
            EXPECT_EQ(panel_->CheckBoxLock->Checked(), top->Locked());
            EXPECT_EQ(panel_->CheckBoxProtect->Checked(), top->ProtectAlpha());
            EXPECT_EQ(panel_->CheckBoxClipping->Checked(), top->IsClipping());
        }
    }
    host_->commit = true;
}

// Rasterising, which the main window's key runs without the panel's menu, waits for the pending
// edit too.
TEST_F(LayerWindow, RasterizingFinishesThePendingEditFirst)
{
    OpenDocument(L"Base");
    AddNamed(CMangaLayer::kVector, L"Lines");
    host_->commit = false;
    panel_->RasterizeLayer();
    EXPECT_EQ(Engine().GetLayers().Count(), 2);
    EXPECT_EQ(Undo().GetCount(), 0);
    host_->commit = true;
    panel_->RasterizeLayer();
    // From 2 to 3 layers: the rasterized picture is added and the vector layer stays in the
    // document.
    EXPECT_EQ(Engine().GetLayers().Count(), 3);
    EXPECT_EQ(LastLabel(), "Layer (Rasterize)");
    // Exactly once for each call, the refused one included, so the user is not asked twice about
    // the same edit.
    EXPECT_EQ(std::count(host_->calls.begin(), host_->calls.end(), "commit"), 2);
}

TEST_F(LayerWindow, RestingOnARowShowsItsPreviewUntilTheEyeColumn)
{
    OpenDocument(L"A");
    AddNamed(CMangaLayer::k32bpp, L"B");
    host_->system.SetLayerPreview(true);
    // A press at this very moment holds the preview back. Setting the time 500 ms into the past
    // further down clears the 400 ms limit without making the test wait.
    panel_->pressTime = reru::GetTickMs();
    panel_->FormMouseMove(panel_, TShiftState(), 120, RowY(1));
    EXPECT_TRUE(host_->previews.empty()) << "not within 400 ms of a press";
    panel_->pressTime = reru::GetTickMs() - 500;
    panel_->FormMouseMove(panel_, TShiftState(), 121, RowY(1));
    ASSERT_EQ(host_->previews.size(), 1u);
    EXPECT_EQ(host_->previews[0], 0);
    EXPECT_TRUE(panel_->IsLayerPreviewing());
    // x 10 is in the eye column. Entering it ends the preview, and the document has to be redrawn
    // to take the previewed layer off the screen.
    panel_->FormMouseMove(panel_, TShiftState(), 10, RowY(1));
    EXPECT_FALSE(panel_->IsLayerPreviewing());
    EXPECT_EQ(host_->calls.back(), "redraw document");

    // The timer's tick shows it too once the pointer rests; below the last row it ends.
    panel_->FormMouseMove(panel_, TShiftState(), 120, RowY(0));
    EXPECT_EQ(host_->previews.back(), 1);
    // Two layers fill rows 0 and 1, so row 3 is empty space in the list.
    panel_->FormMouseMove(panel_, TShiftState(), 120, RowY(3));
    EXPECT_FALSE(panel_->IsLayerPreviewing());
    panel_->FormMouseMove(panel_, TShiftState(), 120, RowY(1));
    panel_->EndLayerPreview();
    EXPECT_FALSE(panel_->IsLayerPreviewing());

    // With the switch off nothing shows.
    host_->system.SetLayerPreview(false);
    // The press time is still far enough back and the pointer is on a real row, so only the switch
    // can be what keeps the list empty.
    host_->previews.clear();
    panel_->FormMouseMove(panel_, TShiftState(), 122, RowY(0));
    EXPECT_TRUE(host_->previews.empty());
}

// --- Files ------------------------------------------------------------------------------------------

// The panel reads no file itself: every dropped or chosen file goes, in order, to the one import
// the document windows' drops use too (the application's, tested with the real windows).
TEST_F(LayerWindow, DroppedAndChosenFilesGoToTheDocumentsImportInOrder)
{
    // Without a document nothing is handed on.
    panel_->DropFiles({L"/tmp/a.tvp"});
    panel_->AddLayersFromFile(L"/tmp/b.png");
    EXPECT_TRUE(host_->imports.empty());

    OpenDocument(L"Own");
    panel_->DropFiles({L"/tmp/two.TVP", L"/tmp/picture.png"});
    // The paths arrive unchanged, upper-case extension included, and in the order they were
    // dropped.
    EXPECT_EQ(host_->imports, (std::vector<std::wstring>{L"/tmp/two.TVP", L"/tmp/picture.png"}));
    EXPECT_EQ(Undo().GetCount(), 0);

    // The menu's file dialog offers the program's documents and hands the chosen one on.
    std::wstring filter;
    // The script stands in for the file dialog: it notes the first filter offered, fills in the
    // chosen file and returns true for OK.
    SetFileDialogScript([&](TFileDialogRequest& r) {
        filter = r.Filters.empty() ? L"" : r.Filters[0].Description + L"|" + r.Filters[0].Patterns[0];
        r.Files = {L"/tmp/chosen.tvp"};
        return true;
    });
    panel_->LayerAddFileItemClick(panel_);
    SetFileDialogScript(nullptr);
    EXPECT_EQ(filter, L"tovrin+ (*.tvp)|*.tvp");
    EXPECT_EQ(host_->imports.back(), L"/tmp/chosen.tvp");
}

// --- Halftone -----------------------------------------------------------------------------------------

TEST_F(LayerWindow, TheHalftoneCommandRecordsWhatItIsConfirmedWith)
{
    OpenDocument();
    CMangaLayer* tone = AddNamed(CMangaLayer::k8bpp, L"Tone");
    tone->SetHalftone(2, 50, false);
    AddNamed(CMangaLayer::k32bpp, L"Top");
    // Looked up by name, since adding a layer can shift the indices. Top is current from here on,
    // so the command must work on the index it is given and not on the current layer.
    const int index = IndexOf(L"Tone");

    // Cancelled: nothing recorded; the dialog was shown the layer's screen.
    panel_->EditHalftone(index);
    EXPECT_TRUE(host_->asked.halftone);
    EXPECT_EQ(host_->asked.typeItem, 1);
    EXPECT_EQ(host_->asked.lines, L"50");
    EXPECT_EQ(Undo().GetCount(), 0);

    // Confirmed with a line text that is not a number: a step, no change.
    host_->halftoneAnswer = std::make_unique<THalftoneChoice>(THalftoneChoice{true, 2, L"6O"});
    panel_->EditHalftone(index);
    EXPECT_EQ(Undo().GetCount(), 1);
    EXPECT_EQ(LastLabel(), "Layer Property (Halftone)");
    EXPECT_EQ(tone->GetHalftoneType(), 2);
    EXPECT_EQ(tone->GetHalftoneLine(), 50);

    // Confirmed with a new screen: column lines at 65.
    *host_->halftoneAnswer = THalftoneChoice{true, 2, L" 65 "};
    panel_->EditHalftone(index);
    EXPECT_EQ(tone->GetHalftoneType(), 3);
    EXPECT_EQ(tone->GetHalftoneLine(), 65);
    EXPECT_EQ(Undo().GetCount(), 2);

    // The step belongs to the edited layer although another one is current.
    int32_t kind = -1;
    // Only the latest step is taken back, so the tone returns to type 2 at 50 lines, the state
    // before the second confirmation.
    reru::CMangaUndo::Apply(reru::CMangaUndo::kUndo, nullptr, &Engine(), &host_->document->view, &Undo(), kind);
    EXPECT_EQ(tone->GetHalftoneType(), 2);
    EXPECT_EQ(tone->GetHalftoneLine(), 50);
    EXPECT_EQ(Engine().GetLayer(IndexOf(L"Top"))->GetName(), L"Top");

    // Unticked: no screen.
    *host_->halftoneAnswer = THalftoneChoice{false, 0, L"60"};
    panel_->EditHalftone(index);
    EXPECT_EQ(tone->GetHalftoneType(), 0);
}

// --- Presets ------------------------------------------------------------------------------------------

TEST_F(LayerWindow, PresetCaptionsAndTheirItems)
{
    // A named slot shows its number counted from 1, with & marking the access key, so slot 2 gives
    // "&3 Ink". An unnamed slot shows its index counted from 0, so slot 5 gives "Undefined5".
    panel_->customPresets[2].name = L"Ink";
    EXPECT_EQ(panel_->PresetCaption(2), L"&3 Ink");
    EXPECT_EQ(panel_->PresetCaption(5), L"Undefined5");
    EXPECT_EQ(panel_->PresetCaption(0), L"Undefined0");
    OpenDocument();
    panel_->LayerItemClick(panel_->LayerItem);
    EXPECT_EQ(panel_->layerAddCustomItems[2]->Caption(), L"&3 Ink");
    EXPECT_TRUE(panel_->layerAddCustomItems[2]->Enabled());
    EXPECT_EQ(panel_->layerAddCustomItems[5]->Caption(), L"Undefined5");
    EXPECT_FALSE(panel_->layerAddCustomItems[5]->Enabled());
    std::vector<std::wstring> captions;
    // The captions are collected while the popup is open, and returning the third item acts as the
    // user choosing it, which adds that preset.
    SetPopupMenuScript([&](TPopupMenu* menu, int, int) -> TMenuItem* {
        for (int i = 0; i < menu->Items()->Count(); ++i) captions.push_back(menu->Items()->Items(i)->Caption());
        return menu->Items()->Items(2);
    });
    panel_->SpeedButtonAddCustom->Click();
    SetPopupMenuScript(nullptr);
    ASSERT_EQ(captions.size(), 8u);
    EXPECT_EQ(captions[2], L"&3 Ink");
    EXPECT_EQ(Engine().GetLayers().Count(), 2) << "the chosen item adds its preset";
    EXPECT_EQ(Engine().GetCurrentLayer()->GetName(), L"Ink");
    EXPECT_EQ(LastLabel(), "Layer Add");
}

TEST_F(LayerWindow, APresetCarriesALayersSettingsToAnotherDocument)
{
    OpenDocument();
    CMangaLayer* layer = AddNamed(CMangaLayer::k8bpp, L"Screen tone");
    layer->SetAlpha(128);
    layer->SetMode(7);
    layer->SetColor(0xFFFF0000u);
    layer->SetHalftone(1, 40, false);
    // A name marks a slot as taken. Slots 0 to 2 get one and slot 3 is reset below, which makes 3
    // the first empty slot.
    panel_->customPresets[0].name = L"Taken";
    panel_->customPresets[1].name = L"Taken";
    panel_->customPresets[2].name = L"Taken";
    // The dialog proposes the first empty slot; the user keeps it and names the preset.
    int proposed = -1;
    std::wstring status;
    panel_->customPresets[3].Reset();
    std::wstring shownName;
    // The modal dialog is answered as the user would: the proposal kept, OK pressed.
    QTimer::singleShot(0, [&] {
        proposed = custom_->ComboBox->ItemIndex();
        status = custom_->StatusBar->Panel(0).Text;
        shownName = custom_->EditName->Text();
        custom_->BitBtnOk->Click();
    });
    panel_->LayerAddCustomCurrentItemClick(panel_);
    EXPECT_EQ(shownName, L"Screen tone");
    EXPECT_EQ(proposed, 3);
    // 128 of 255 is 50.2 percent, shown as 50%.
    EXPECT_EQ(status, L"8bpp 50% [Screen] ...");
    const CCustomLayer& preset = panel_->customPresets[3];
    EXPECT_EQ(preset.name, L"Screen tone");
    EXPECT_EQ(preset.type, CCustomLayer::kType8bpp);
    // A preset stores the position in the blend list and not the layer's mode value: mode 7 stands
    // at position 5.
    EXPECT_EQ(preset.mode, 5);
    EXPECT_EQ(preset.alpha, 128);
    EXPECT_TRUE(preset.halftone);
    EXPECT_EQ(preset.halftoneLine, 40);

    // Written at exit and read by the next panel, then added to another document.
    panel_->SaveSettings();
    CCustomLayer read;
    read.Read(host_->config, "LayerWindow", 3);
    OpenDocument(L"Other");
    // The slot is overwritten with what was read from the settings, so the layer added next proves
    // the way through the stored keys and not the copy still held in memory.
    panel_->customPresets[3] = read;
    panel_->AddCustomLayer(3);
    const CMangaLayer* added = Engine().GetCurrentLayer();
    EXPECT_TRUE(added->Is8bpp());
    EXPECT_EQ(added->GetName(), L"Screen tone");
    EXPECT_EQ(added->GetAlpha(), 128);
    // Position 5 has been turned back into mode 7.
    EXPECT_EQ(added->GetMode(), 7);
    EXPECT_EQ(added->GetColor(), 0xFFFF0000u);
    EXPECT_EQ(added->GetHalftoneType(), 1);
    EXPECT_EQ(added->GetHalftoneLine(), 40);
}

TEST(CustomLayerPresets, SettingsKeysAndDamagedValues)
{
    reru::CConfigFile config;
    CCustomLayer unnamed;
    unnamed.type = CCustomLayer::kType32bpp;
    unnamed.Write(config, "LayerWindow", 4);
    int32_t v = 0;
    // The type was set but the name was not, and the name decides whether a slot is written at
    // all.
    EXPECT_FALSE(config.GetNum("LayerWindow", "CustomLayerType4", v)) << "unnamed presets write no keys";

    CCustomLayer folder;
    folder.name = L"Pass";
    folder.type = CCustomLayer::kTypeFolder;
    // The lowest mode value is not the first list entry: mode 0 stands at position 6.
    folder.mode = std::uint8_t(CCustomLayer::IndexOfBlendMode(0));
    EXPECT_EQ(folder.mode, 6);
    EXPECT_EQ(CCustomLayer::BlendModeOfIndex(6), 0);
    folder.Write(config, "LayerWindow", 1);
    std::wstring name;
    ASSERT_TRUE(config.GetStr("LayerWindow", "CustomLayerName1", name));
    EXPECT_EQ(name, L"Pass");
    ASSERT_TRUE(config.GetNum("LayerWindow", "CustomLayerMode1", v));
    EXPECT_EQ(v, 6);

    // Values a preset cannot hold keep its defaults; the colour's alpha is always opaque.
    config.SetStr("LayerWindow", "CustomLayerName2", L"Odd");
    // Each value lies outside its range: positions end at 19 and alpha at 255. 257 would turn into
    // 1 if it were cut to eight bits before the check, and so pass as a real type.
    config.SetNum("LayerWindow", "CustomLayerMode2", 20);
    config.SetNum("LayerWindow", "CustomLayerAlpha2", 300);
    config.SetNum("LayerWindow", "CustomLayerMask2", 3);
    config.SetNum("LayerWindow", "CustomLayerType2", 257);
    config.SetNum("LayerWindow", "CustomLayerColorG2", 200);
    CCustomLayer odd;
    odd.Read(config, "LayerWindow", 2);
    EXPECT_EQ(odd.name, L"Odd");
    EXPECT_EQ(odd.mode, 0);
    EXPECT_EQ(odd.alpha, 255);
    EXPECT_EQ(odd.mask, 0);
    EXPECT_EQ(odd.type, 0);
    // Only the green key was written. 200 is C8 in hexadecimal, and red and blue fall back to 0.
    EXPECT_EQ(odd.colour, 0xFF00C800u) << "red 0 when its key is missing, alpha 255";

    // The mode table both ways.
    const int blend[20] = {1, 2, 3, 4, 6, 7, 0, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 5, 11};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(CCustomLayer::BlendModeOfIndex(i), blend[i]);
        EXPECT_EQ(CCustomLayer::IndexOfBlendMode(blend[i]), i);
    }
    // One past the last position gives -1, which cannot be taken for a mode because 0 is a real
    // one.
    EXPECT_EQ(CCustomLayer::BlendModeOfIndex(20), -1);
    EXPECT_EQ(CCustomLayer::TypeOfKind(CMangaLayer::k64bpp), 0);
    EXPECT_EQ(CCustomLayer::TypeOfKind(CMangaLayer::kText), 0);
}

}  // namespace
