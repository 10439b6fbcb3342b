// The layer panel window: design geometry, placement and settings, the list's input routed to
// the list view, the attribute controls and the status line.

#include <gtest/gtest.h>

#include <string>

#include "foundation/ConfigFile.h"
#include "foundation/SystemServices.h"
#include "tests/panels/tools/LayerWindowFixture.h"

namespace {

using lw::LayerWindow;
using reru::CMangaLayer;

// These tests call the panel's event handlers directly with client coordinates and then look at
// the engine, the undo labels and the update masks the host collects. The list view does the
// list's work, while the panel forwards the mouse to it, shows its picture and owns the scroll
// bar, the attribute controls and the status line. After a test changes the engine itself, it
// calls UpdateControls or UpdateStatus before reading the controls. Settings must be in the host's
// configuration before the forms exist, which is what overriding BeforeForms is for.
TEST_F(LayerWindow, DesignLayoutAndFirstPlacement)
{
    EXPECT_EQ(panel_->Panel->Height(), 73);
    EXPECT_EQ(panel_->PanelLayerOp->Height(), 22);
    EXPECT_EQ(panel_->StatusBar->Height(), 19);
    EXPECT_EQ(panel_->ScrollBarY->Width(), 17);
    EXPECT_FALSE(panel_->ScrollBarY->Enabled());
    // The list area lies between the strips, left of the scroll bar.
    const TRect area = panel_->ListArea();
    EXPECT_EQ(area.Top, 73);
    EXPECT_EQ(area.Width(), panel_->ClientWidth() - 17);
    // The list gets what the fixed strips leave over: the status bar's 19, the upper panel's 73
    // and the button strip's 22 pixels are taken off the client height.
    EXPECT_EQ(area.Height(), panel_->ClientHeight() - 19 - 73 - 22);
    EXPECT_EQ(panel_->listView->Width(), area.Width());
    EXPECT_EQ(panel_->listView->Height(), area.Height());
    EXPECT_EQ(panel_->PaintBoxList->Top(), 73);
    EXPECT_EQ(panel_->PaintBoxList->Height(), area.Height());
    EXPECT_TRUE(panel_->PaintBoxList->SmoothAtFractionalScale()) << "names keep their shapes at 125 % and 150 %";
    // At its design client size the list is 217 x 251.
    panel_->SetClientSize(TFormLayer::kClientWidth, TFormLayer::kClientHeight);
    // The queued messages are run first, so that the layout has followed the new client size. The
    // expected size comes from the strips: 217 + 17 = 234 wide, and 251 + 19 + 73 + 22 = 365 high.
    Pump();
    EXPECT_EQ(panel_->ListArea().Width(), 217);
    EXPECT_EQ(panel_->ListArea().Height(), 251);
    EXPECT_EQ(panel_->listView->Width(), 217);
    EXPECT_EQ(panel_->listView->Height(), 251);
    // The button keeps a fixed distance of 21 pixels from the strip's right edge, so it has to
    // move along when the panel is resized.
    EXPECT_EQ(panel_->SpeedButtonRemove->Left(), panel_->PanelLayerOp->Width() - 21);

    // Without settings: 230 x 390 at the main window's right edge, above its status bar.
    panel_->DefaultPlacement();
    const TRect frame = host_->FrameRect();
    EXPECT_EQ(panel_->Width(), 230);
    EXPECT_EQ(panel_->Height(), 390);
    EXPECT_EQ(panel_->Left(), frame.Right - 230 - 2);
    // The height, 22 for the main window's status bar and a gap of 4 are taken from the frame's
    // bottom. The host may then still correct the result, so the test sends its own figure through
    // the same clamp.
    EXPECT_EQ(panel_->Top(), host_->ClampToolWindowTop(frame.Bottom - 390 - 22 - 4));
    EXPECT_TRUE(panel_->Visible());
    EXPECT_TRUE(panel_->visibleSetting);
    EXPECT_TRUE(panel_->listView->IsDetailView());

    // The pictures reach the view: the gear from the icon form, the kind icons 11 x 11.
    EXPECT_EQ(panel_->gearIcon.Width(), 18);
    EXPECT_EQ(panel_->kindIcons[0].Width(), 11);
    EXPECT_EQ(panel_->pinIcon.Height(), 40);
    EXPECT_EQ(panel_->folderOpenIcon.Width(), 41);
}

// Stores a position and two switches but no Width or Height, to show how a section with only some
// of its keys is read.
class LayerWindowSettings : public LayerWindow {
 protected:
    void BeforeForms() override
    {
        host_->config.SetNum("LayerWindow", "Left", 300);
        host_->config.SetNum("LayerWindow", "Top", 200);
        host_->config.SetBool("LayerWindow", "Visible", false);
        host_->config.SetBool("LayerWindow", "DetailView", false);
    }
};

TEST_F(LayerWindowSettings, AStoredPlaceIsUsedAndWrittenBack)
{
    EXPECT_EQ(panel_->Left(), 300);
    EXPECT_EQ(panel_->Top(), 200);
    EXPECT_FALSE(panel_->Visible()) << "a saved hidden panel stays hidden";
    EXPECT_FALSE(panel_->listView->IsDetailView());
    // Without Width and Height the design size stays.
    EXPECT_NE(panel_->Width(), 230);

    reru::CConfigFile& c = host_->config;
    panel_->SetBounds(320, 210, 260, 400);
    // Only the setting is changed; the window itself is not shown. The true found in the file
    // below therefore comes from visibleSetting and not from the window's state.
    panel_->visibleSetting = true;
    panel_->SaveSettings();
    // Width and Height were missing from the section at the start, so finding them now proves that
    // SaveSettings wrote them.
    int32_t v = 0;
    ASSERT_TRUE(c.GetNum("LayerWindow", "Width", v));
    EXPECT_EQ(v, panel_->Width());
    ASSERT_TRUE(c.GetNum("LayerWindow", "Height", v));
    EXPECT_EQ(v, panel_->Height());
    bool b = false;
    ASSERT_TRUE(c.GetBool("LayerWindow", "Visible", b));
    EXPECT_TRUE(b);
    ASSERT_TRUE(c.GetBool("LayerWindow", "DetailView", b));
    EXPECT_FALSE(b);
}

// Every stored value here differs from the default, and only Left is missing, so any key that was
// used in spite of that would show.
class LayerWindowWithoutLeft : public LayerWindow {
 protected:
    void BeforeForms() override
    {
        host_->config.SetNum("LayerWindow", "Top", 5);
        host_->config.SetBool("LayerWindow", "DetailView", false);
        host_->config.SetBool("LayerWindow", "Visible", false);
    }
};

// A missing Left means the section counts as absent. The stored Visible and DetailView are ignored
// along with Top, and the panel gets its default 230 x 390 and is shown.
TEST_F(LayerWindowWithoutLeft, NoKeyOfTheSectionIsUsed)
{
    EXPECT_TRUE(panel_->Visible());
    EXPECT_TRUE(panel_->listView->IsDetailView());
    EXPECT_EQ(panel_->Width(), 230);
    EXPECT_EQ(panel_->Height(), 390);
}

TEST_F(LayerWindow, ListInputReachesTheViewAndItsMasksTheMainWindow)
{
    OpenDocument(L"Bottom");
    AddNamed(CMangaLayer::k32bpp, L"Middle");
    AddNamed(CMangaLayer::k32bpp, L"Top");
    // Opening the document and adding layers may have sent masks already, so the list is emptied
    // before the press that is being tested.
    host_->masks.clear();
    // A press on the third row from the top selects the bottom layer.
    panel_->FormMouseDown(panel_, mbLeft, TShiftState(), 120, RowY(2));
    ASSERT_FALSE(host_->masks.empty());
    EXPECT_EQ(host_->masks.back(), 0x181u);
    EXPECT_EQ(Engine().GetLayers().ActiveIndex(), 0);
    panel_->FormMouseUp(panel_, mbLeft, TShiftState(), 120, RowY(2));
    // The list was drawn into the panel's picture: the selected row is tinted.
    const reru::CImageViewWin32& picture = panel_->listPicture;
    ASSERT_EQ(picture.Width(), panel_->PaintBoxList->Width());
    // Rows are 40 pixels high, so y = 2 * 40 + 38 = 118 lies near the lower edge of the selected
    // row. The same spot one row up, y = 78, must still be plain white.
    EXPECT_NE(picture.GetPixel(150, 2 * 40 + 38), 0xFFFFFFFFu);
    EXPECT_EQ(picture.GetPixel(150, 1 * 40 + 38), 0xFFFFFFFFu);

    // An eye drag hides the layers it crosses and asks for the navigator and the canvas.
    host_->masks.clear();
    // x = 10 falls on the eye, while the presses at 120 land on the row itself. The press hides
    // the layer of row 0, index 2, and the move hides row 1, index 1. Row 2 is not reached, so its
    // layer stays visible.
    panel_->FormMouseDown(panel_, mbLeft, TShiftState(), 10, RowY(0));
    panel_->FormMouseMove(panel_, TShiftState(), 10, RowY(1));
    panel_->FormMouseUp(panel_, mbLeft, TShiftState(), 10, RowY(1));
    EXPECT_FALSE(Engine().GetLayer(2)->Visible());
    EXPECT_FALSE(Engine().GetLayer(1)->Visible());
    EXPECT_TRUE(Engine().GetLayer(0)->Visible());
    ASSERT_GE(host_->masks.size(), 2u);
    EXPECT_EQ(host_->masks[1], 0x220u);

    // A drag reorders: the top layer dropped below the bottom one.
    panel_->FormMouseDown(panel_, mbLeft, TShiftState(), 120, RowY(0, 30));
    panel_->FormMouseMove(panel_, TShiftState(), 120, RowY(2, 30));
    // The drop mark exists only during the drag: it is on after the move and has to be gone once
    // the button is released.
    EXPECT_TRUE(panel_->listView->IsDropTarget());
    panel_->FormMouseUp(panel_, mbLeft, TShiftState(), 120, RowY(2, 30));
    EXPECT_EQ(Engine().GetLayer(0)->GetName(), L"Top");
    EXPECT_EQ(LastLabel(), "Layer (Insert)");
    EXPECT_FALSE(panel_->listView->IsDropTarget());
}

TEST_F(LayerWindow, TheWheelAndTheScrollBarMoveTheList)
{
    OpenDocument();
    // With the document's first layer this makes 13 layers, more rows than fit, so the scroll bar
    // is enabled.
    for (int i = 0; i < 12; ++i) AddNamed(CMangaLayer::k32bpp, L"L" + std::to_wstring(i));
    ASSERT_TRUE(panel_->ScrollBarY->Enabled());
    bool handled = false;
    panel_->FormMouseWheelDown(panel_, TShiftState(), TPoint{}, handled);
    EXPECT_TRUE(handled);
    // One wheel step is 20 pixels, half a row. Going up twice from 20 must stop at 0 and not run
    // below it.
    EXPECT_EQ(panel_->ScrollBarY->Position(), 20);
    panel_->FormMouseWheelUp(panel_, TShiftState(), TPoint{}, handled);
    panel_->FormMouseWheelUp(panel_, TShiftState(), TPoint{}, handled);
    EXPECT_EQ(panel_->ScrollBarY->Position(), 0);
    EXPECT_EQ(Engine().GetLayerListScroll(), 0) << "the wheel is not remembered";

    // The bar's own scrolling is stored with the document.
    panel_->ScrollBarY->SetPosition(60);
    // Setting the position is not enough to store it; the scroll handler is what writes the value
    // into the document, and it is called here as a scroll by the user would call it.
    panel_->ScrollBarYScroll(panel_->ScrollBarY);
    EXPECT_EQ(Engine().GetLayerListScroll(), 60);

    // ScrollToCurrent puts the current layer's row at the top where it can.
    Engine().SetCurrentLayer(9);
    panel_->ScrollToCurrent();
    // Layer 9 of 13 is in row 13 - 9 - 1 = 3, so its row starts at 3 * 40 = 120.
    EXPECT_EQ(panel_->ScrollBarY->Position(), (13 - 9 - 1) * 40);
    // Near the bottom the bar keeps the last page full.
    Engine().SetCurrentLayer(0);
    panel_->ScrollToCurrent();
    EXPECT_EQ(panel_->ScrollBarY->Position(), panel_->ScrollBarY->Max() - panel_->ScrollBarY->PageSize());
    // Still the 60 stored by the bar's own handler: ScrollToCurrent has moved the bar twice
    // without touching the document's value.
    EXPECT_EQ(Engine().GetLayerListScroll(), 60);
}

TEST_F(LayerWindow, DraggingPastTheListScrollsIt)
{
    OpenDocument();
    for (int i = 0; i < 12; ++i) AddNamed(CMangaLayer::k32bpp, L"L" + std::to_wstring(i));
    panel_->ScrollBarY->SetPosition(50);
    // The press arms the scrolling; the last check shows that it stops with the release.
    panel_->FormMouseDown(panel_, mbLeft, TShiftState(), 120, RowY(1));
    panel_->AutoScrollAt(10);
    // y = 10 is above the list, which starts at 73, so the list goes back by 20, from 50 to 30.
    // The next two calls give 10 and then 0, where the bar stops.
    EXPECT_EQ(panel_->ScrollBarY->Position(), 30);
    panel_->AutoScrollAt(10);
    panel_->AutoScrollAt(10);
    EXPECT_EQ(panel_->ScrollBarY->Position(), 0);
    panel_->AutoScrollAt(panel_->ListArea().Bottom + 5);
    EXPECT_EQ(panel_->ScrollBarY->Position(), 20);
    // A position inside the list scrolls nothing, even with the button held.
    panel_->AutoScrollAt(RowY(1));
    EXPECT_EQ(panel_->ScrollBarY->Position(), 20);
    panel_->FormMouseUp(panel_, mbLeft, TShiftState(), 120, RowY(1));
    panel_->AutoScrollAt(10);
    EXPECT_EQ(panel_->ScrollBarY->Position(), 20) << "only while a layer is pressed";
}

TEST_F(LayerWindow, WithoutADocumentTheControlsAreEmpty)
{
    panel_->UpdateControls();
    EXPECT_FALSE(panel_->ComboBoxBlend->Enabled());
    EXPECT_EQ(panel_->ComboBoxBlend->Count(), 0);
    EXPECT_FALSE(panel_->LabelAlphaValue->Visible());
    // The label is hidden but still carries its neutral text, and the slider stands at 255 to
    // match.
    EXPECT_EQ(panel_->LabelAlphaValue->Caption(), L"255");
    EXPECT_EQ(panel_->opacityBar.GetValue(0), 255.0);
    for (TCheckBox* box : {panel_->CheckBoxProtect, panel_->CheckBoxClipping, panel_->CheckBoxLock}) {
        EXPECT_FALSE(box->Enabled());
        EXPECT_FALSE(box->Checked());
    }
    for (TSpeedButton* b : {panel_->SpeedButtonAdd1, panel_->SpeedButtonAdd32, panel_->SpeedButtonRemove})
        EXPECT_FALSE(b->Enabled());
    panel_->UpdateStatus();
    EXPECT_EQ(panel_->StatusBar->SimpleText(), L"");
    host_->masks.clear();
    panel_->FormMouseDown(panel_, mbLeft, TShiftState(), 50, RowY(0));
    // A press on the empty list still sends its one mask and must get through without a layer to
    // select.
    ASSERT_EQ(host_->masks.size(), 1u);
    EXPECT_EQ(host_->masks[0], 0x181u);
    panel_->FormMouseUp(panel_, mbLeft, TShiftState(), 50, RowY(0));
}

TEST_F(LayerWindow, BlendModesAndOpacityTexts)
{
    struct Case {
        int index;
        bool folder;
        int mode;
    };
    // A layer's modes start at 1, so index 5 is mode 6. A folder's list has mode 0 in front, so
    // there the index is the mode. An index outside the list, such as 25, -1 or 19 for a plain
    // layer, falls back to mode 1.
    const Case cases[] = {{0, false, 1}, {0, true, 0}, {18, false, 19}, {19, false, 1}, {19, true, 19},
                          {25, false, 1}, {25, true, 1},  {-1, false, 1}, {5, true, 5},    {5, false, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(TFormLayer::BlendModeOf(c.index, c.folder), c.mode) << c.index << " " << c.folder;
    EXPECT_EQ(TFormLayer::OpacityText(128), L"50%");
    EXPECT_EQ(TFormLayer::OpacityText(255), L"100%");
    EXPECT_EQ(TFormLayer::OpacityText(0), L"0%");
    // The percentage is cut, not rounded: 254 * 100 / 255 is 99.6 and shows as 99%, so only 255
    // reads as 100%.
    EXPECT_EQ(TFormLayer::OpacityText(254), L"99%");

    OpenDocument();
    CMangaLayer* folder = AddNamed(CMangaLayer::kFolder, L"F");
    panel_->FillBlendList(panel_->ComboBoxBlend, *folder);
    // A folder has one entry more than other layers, Through at the front, which makes it 20
    // against 19.
    ASSERT_EQ(panel_->ComboBoxBlend->Count(), 20);
    EXPECT_EQ(panel_->ComboBoxBlend->Item(0), L"Through");
    EXPECT_EQ(panel_->ComboBoxBlend->ItemIndex(), folder->GetMode());
    const CMangaLayer* first = Engine().GetLayer(0);
    panel_->FillBlendList(panel_->ComboBoxBlend, *first);
    ASSERT_EQ(panel_->ComboBoxBlend->Count(), 19);
    EXPECT_EQ(panel_->ComboBoxBlend->Item(0), L"Normal");
    EXPECT_EQ(panel_->ComboBoxBlend->Item(18), L"Luminosity");
    // The plain layer has mode 1, which is entry 0 of its list.
    EXPECT_EQ(panel_->ComboBoxBlend->ItemIndex(), 0);
}

TEST_F(LayerWindow, TheBlendListSetsTheCurrentLayersModeAsOneStep)
{
    OpenDocument();
    AddNamed(CMangaLayer::k32bpp, L"Paint");
    panel_->UpdateControls();
    ASSERT_TRUE(panel_->ComboBoxBlend->Enabled());
    panel_->ComboBoxBlend->SetItemIndex(1);
    // The select event is fired through the control's own property, so this also checks that the
    // panel has connected its handler.
    panel_->ComboBoxBlend->OnSelect(panel_->ComboBoxBlend);
    EXPECT_EQ(Engine().GetCurrentLayer()->GetMode(), 2);
    EXPECT_EQ(LastLabel(), "Layer Property (Blend)");
    EXPECT_EQ(Undo().GetCount(), 1);
}

TEST_F(LayerWindow, TwoSelectedLayersShareTheOpacitySliderInOneStep)
{
    OpenDocument(L"A");
    AddNamed(CMangaLayer::k32bpp, L"B");
    // Adds the bottom layer to the selection while B stays current. With two layers selected the
    // blend list is switched off, but the slider works for both.
    Engine().GetLayers().Flags().Set(0, true);
    panel_->UpdateControls();
    EXPECT_FALSE(panel_->ComboBoxBlend->Enabled());
    const int w = panel_->PaintBoxAlpha->Width();
    panel_->PaintBoxAlphaMouseDown(panel_, mbLeft, TShiftState(), w - 1, 8);
    panel_->PaintBoxAlphaMouseMove(panel_, TShiftState(), w / 2, 8);
    // Read before the release. The label has to follow during the drag, and the release then gives
    // both layers this same value in a single step.
    const int value = int(panel_->opacityBar.GetValue(0));
    EXPECT_EQ(panel_->LabelAlphaValue->Caption(), TFormLayer::OpacityText(value));
    panel_->PaintBoxAlphaMouseUp(panel_, mbLeft, TShiftState(), w / 2, 8);
    EXPECT_LT(value, 255);
    EXPECT_EQ(Engine().GetLayer(0)->GetAlpha(), value);
    EXPECT_EQ(Engine().GetLayer(1)->GetAlpha(), value);
    EXPECT_EQ(LastLabel(), "Opacity2");
    EXPECT_EQ(Undo().GetCount(), 1);
}

TEST_F(LayerWindow, TheFlagBoxesFollowAndToggleTheCurrentLayer)
{
    OpenDocument(L"Base");
    CMangaLayer* top = AddNamed(CMangaLayer::k32bpp, L"Top");
    panel_->UpdateControls();
    EXPECT_TRUE(panel_->CheckBoxProtect->Enabled());
    EXPECT_TRUE(panel_->CheckBoxClipping->Enabled());
    EXPECT_TRUE(panel_->CheckBoxLock->Enabled());
    // A click on a box toggles the layer's flag as one step and the box shows the flag.
    panel_->CheckBoxLock->SetChecked(true);
    EXPECT_TRUE(top->Locked());
    EXPECT_EQ(LastLabel(), "Locked");
    EXPECT_TRUE(panel_->CheckBoxLock->Checked());
    panel_->CheckBoxClipping->SetChecked(true);
    EXPECT_TRUE(top->IsClipping());
    EXPECT_EQ(LastLabel(), "Clipping");
    panel_->CheckBoxProtect->SetChecked(true);
    EXPECT_TRUE(top->ProtectAlpha());
    EXPECT_EQ(Undo().GetCount(), 3);

    // Protect alpha is for 32-bit layers only; the bottom layer has nothing to clip to.
    CMangaLayer* grey = AddNamed(CMangaLayer::k8bpp, L"Grey");
    // The flag is set on the 8-bit layer on purpose. The box must stay unchecked and disabled all
    // the same, because the layer's kind decides before its flag does.
    grey->SetProtectAlpha(true);
    panel_->UpdateControls();
    EXPECT_FALSE(panel_->CheckBoxProtect->Enabled());
    EXPECT_FALSE(panel_->CheckBoxProtect->Checked());
    Engine().SetCurrentLayer(0);
    panel_->UpdateControls();
    EXPECT_FALSE(panel_->CheckBoxClipping->Enabled());
}

TEST_F(LayerWindow, TheStatusLine)
{
    // The 64-bit type matters in the largest case: 5120 * MB is over five thousand million and
    // would not fit into 32 bits.
    constexpr uint64_t MB = 1048576;
    // The total is the sum of all three amounts, 3 + 20 + 5 = 28, in whole megabytes. The undo
    // part has two decimals below 10 MB and none from 10 MB up, and an empty history reads plain
    // 0.
    EXPECT_EQ(TFormLayer::StatusText(3 * MB, 20 * MB, 5 * MB), L"Undo 3.00 MB / Total 28 MB");
    EXPECT_EQ(TFormLayer::StatusText(12 * MB, 0, 0), L"Undo 12 MB / Total 12 MB");
    EXPECT_EQ(TFormLayer::StatusText(0, MB / 2, 0), L"Undo 0 MB / Total 0 MB");
    EXPECT_EQ(TFormLayer::StatusText(MB / 4, 0, 0), L"Undo 0.25 MB / Total 0 MB");
    EXPECT_EQ(TFormLayer::StatusText(10 * MB, 0, 0), L"Undo 10 MB / Total 10 MB");
    // A history of several GiB, as the undo cap allows on a large machine.
    EXPECT_EQ(TFormLayer::StatusText(5120 * MB + MB / 2, 3000 * MB, 0), L"Undo 5120 MB / Total 8120 MB");
    OpenDocument();
    panel_->UpdateStatus();
    // Only the start of the text is compared, as the amounts depend on what the open document
    // uses.
    EXPECT_EQ(panel_->StatusBar->SimpleText().substr(0, 5), L"Undo ");
}

}  // namespace
