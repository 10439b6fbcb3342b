// The object panel's window: caption and menus by the current layer, the Object menu's enabling,
// the information rows and the property command's start, the halftone pop-up, the list's drag
// refresh and its settings.

#include <functional>

#include "document/MangaEngine.h"
#include "foundation/ConfigFile.h"
#include "foundation/MessageTable.h"
#include "image/Dither.h"
#include "objects/ObjectPropertyWin.h"
#include "panels/tools/DitherWin.h"
#include "tests/objects/ObjectPanelFixture.h"

// After the engine headers: Qt defines "slots".
#include <QTimer>

namespace {

using op::ObjectPanel;

TEST_F(ObjectPanel, CaptionAndMenusFollowTheCurrentLayer) {
  // With no document open the caption has no layer kind in brackets and both menus are disabled.
  panel_->FormResize(panel_);
  EXPECT_EQ(panel_->Caption(), L"Layer Information");
  EXPECT_FALSE(panel_->ObjectItem->Enabled());
  EXPECT_FALSE(panel_->SelectItem->Enabled());
  op::Doc& d = Open();
  EXPECT_EQ(panel_->Caption(), L"Layer Information (Bitmap)");
  EXPECT_FALSE(panel_->ObjectItem->Enabled());
  VectorLayer(d);
  EXPECT_EQ(panel_->Caption(), L"Layer Information (Vector)");
  EXPECT_TRUE(panel_->ObjectItem->Enabled());
  EXPECT_TRUE(panel_->SelectItem->Enabled());
}

TEST_F(ObjectPanel, TheObjectMenuOffersWhatTheLayerAllows) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  // One digit per entry, in the order of the list, so a single string comparison covers all eight
  // and a failure shows which entry differs.
  auto enabled = [this] {
    std::string s;
    for (TMenuItem* item : {panel_->ObjectAddItem, panel_->ObjectCopyItem, panel_->ObjectDeleteItem,
                            panel_->ObjectImportItem, panel_->ObjectExportItem, panel_->ObjectTransformItem,
                            panel_->ObjectPropertyItem, panel_->ObjectConvertItem}) {
      s += item->Enabled() ? '1' : '0';
    }
    return s;
  };
  // Add, Duplicate, Delete, Import, Export, Transform, Property, Convert.
  panel_->ObjectItemClick(panel_);
  // On an empty vector layer there is nothing to act on, which leaves Add and Import.
  EXPECT_EQ(enabled(), "10010000");
  AddRect(d, layer, 0, 0, 5, 5);
  panel_->ObjectItemClick(panel_);
  // With one rectangle selected every entry but Import is enabled.
  EXPECT_EQ(enabled(), "11101111");
  layer->SetLocked(true);
  panel_->ObjectItemClick(panel_);
  // The lock takes away what would change the layer's objects in place; Export and Convert stay
  // enabled.
  EXPECT_EQ(enabled(), "00001001");
  layer->SetLocked(false);
  // Two selected rectangles: no duplicate, no property, no conversion.
  AddRect(d, layer, 10, 0, 5, 5);
  // The flag is set beside the selection the added rectangle already has, which makes two selected
  // objects without changing the active one.
  layer->GetVectors().Flags().Set(0, true);
  panel_->ObjectItemClick(panel_);
  EXPECT_EQ(enabled(), "10101100");

  // Several text objects are edited together.
  for (int i = 0; i < 2; ++i) layer->GetVectors().Get(i)->SetText(L"t");
  // The entries are brought up to date by ObjectItemClick, so each change to the layer is followed
  // by that call before anything is checked.
  panel_->ObjectItemClick(panel_);
  EXPECT_TRUE(panel_->ObjectPropertyItem->Enabled());

  // One comic guide per document, whichever layer holds it.
  EXPECT_TRUE(panel_->ObjectAddComicItem->Enabled());
  reru::CMangaLayer* other = VectorLayer(d);
  d.engine.InsertVector(other, 0)->SetComicTemplate(L"Custom");
  // Steps from the new layer back to the one below it, so the comic guide now sits in a layer that
  // is not current and still has to block the entry.
  d.engine.SetCurrentLayer(d.engine.GetLayers().ActiveIndex() - 1);
  panel_->ObjectItemClick(panel_);
  EXPECT_FALSE(panel_->ObjectAddComicItem->Enabled());
}

TEST_F(ObjectPanel, ConversionAndTransformEntriesFollowTheActiveObject) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  // The digits stand for polygon, frame, frame rectangle, image and mirror, in this order. The
  // same object changes its type in place below, so it remains the active one throughout.
  auto state = [this] {
    std::string s;
    for (TMenuItem* item : {panel_->ObjectConvertPolygonItem, panel_->ObjectConvertFrameItem,
                            panel_->ObjectConvertFrameRectItem, panel_->ObjectConvertImageItem,
                            panel_->ObjectMirrorItem}) {
      s += item->Enabled() ? '1' : '0';
    }
    return s;
  };
  AddFrame(d, layer, {{0, 0}, {10, 0}, {10, 5}, {0, 5}}, 2);
  panel_->ObjectItemClick(panel_);
  EXPECT_EQ(state(), "10101");
  // The edge from (0, 0) to (10, 1) slants, so the outline no longer counts as a rectangle and the
  // third digit drops from 1 to 0. Everything else stays as for the straight frame.
  layer->GetVectors().Get(0)->SetFrame({{0, 0}, {10, 1}, {10, 5}, {0, 5}}, 2);
  panel_->ObjectItemClick(panel_);
  EXPECT_EQ(state(), "10001");
  layer->GetVectors().Get(0)->SetPolygon({{0, 0}, {10, 1}, {10, 5}}, false, 1.0);
  panel_->ObjectItemClick(panel_);
  EXPECT_EQ(state(), "01001");
  layer->GetVectors().Get(0)->SetText(L"t");
  panel_->ObjectItemClick(panel_);
  EXPECT_EQ(state(), "00011");
  layer->GetVectors().Get(0)->SetComicTemplate(L"Custom");
  panel_->ObjectItemClick(panel_);
  EXPECT_EQ(state(), "00000");
}

TEST_F(ObjectPanel, InformationRowsOpenTheirDialogsByRowAndLayerKind) {
  // Without a document nothing opens.
  panel_->OpenProperty(-1);
  op::Doc& d = Open();
  // One height inside each of the three information rows, top to bottom; the cases pick from it by
  // row number.
  const int rowY[] = {10, 80, 150};
  struct Case {
    int kind;
    int row;
    std::vector<int> levels;
  };
  const std::vector<Case> cases = {
      {reru::CMangaLayer::k32bpp, 0, {0}}, {reru::CMangaLayer::k32bpp, 1, {1}}, {reru::CMangaLayer::k32bpp, 2, {}},
      {reru::CMangaLayer::k8bpp, 0, {0}},  {reru::CMangaLayer::k8bpp, 2, {}},
  };
  for (const Case& c : cases) {
    int index = 0;
    if (c.kind == reru::CMangaLayer::k8bpp) {
      d.engine.AddLayer8(index, false, 0);
      d.engine.SetCurrentLayer(index);
    } else {
      d.engine.SetCurrentLayer(0);
    }
    panel_->FormResize(panel_);
    panelHost_->levels.clear();
    host_->calls.clear();
    // OpenProperty(-1) names no row itself and takes the one last under the pointer, so the move
    // has to come first.
    panel_->FormMouseMove(panel_, TShiftState(), 40, rowY[c.row]);
    panel_->OpenProperty(-1);
    EXPECT_EQ(panelHost_->levels, c.levels) << c.kind << " row " << c.row;
    // The undo buttons are to be refreshed exactly when a dialog opened. A row that opens nothing
    // must leave no such call, which is why both records are cleared before every case.
    const bool refreshed = std::find(host_->calls.begin(), host_->calls.end(), "undo buttons") != host_->calls.end();
    EXPECT_EQ(refreshed, !c.levels.empty()) << c.kind << " row " << c.row;
  }
  // A locked raster layer answers with the warning instead.
  d.engine.GetCurrentLayer()->SetLocked(true);
  panelHost_->levels.clear();
  panel_->FormMouseMove(panel_, TShiftState(), 40, 10);
  panel_->OpenProperty(-1);
  EXPECT_TRUE(panelHost_->levels.empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], reru::GetMessageText(63));
}

TEST_F(ObjectPanel, ThePropertyCommandReachesTheObjectDialogsOnlyForAnEditableObject) {
  auto* dialog = NewForm<TFormObjectProperty>(FormsApp());
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  AddRect(d, layer, 0, 0, 5, 5)->GetProp().name = L"first";
  AddRect(d, layer, 9, 0, 5, 5)->GetProp().name = L"second";
  // The name of the object the dialog opened for; empty when it did not open.
  auto open = [&](const std::function<void()>& command) {
    dialog->backupProp.name.clear();
    // Queued before the command, because the command does not return while the dialog is modal;
    // the timer then fires inside the modal run and ends it.
    QTimer::singleShot(0, [dialog] { dialog->SetModalResult(mrCancel); });
    command();
    // When no dialog opened, the queued timer is still waiting. It has to run here, or it could
    // end the dialog of the next call.
    Pump();
    return dialog->backupProp.name;
  };
  // On a vector layer the argument is an object index: -1 and 7 match neither of the two objects,
  // and 1 is the second.
  EXPECT_EQ(open([&] { panel_->OpenProperty(-1); }), L"");
  EXPECT_EQ(open([&] { panel_->OpenProperty(7); }), L"");
  EXPECT_EQ(open([&] { panel_->OpenProperty(1); }), L"second");
  layer->SetLocked(true);
  EXPECT_EQ(open([&] { panel_->OpenProperty(0); }), L"");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], reru::GetMessageText(63));
  // The menu entry opens the active object.
  layer->SetLocked(false);
  // Makes the first object active, so the name expected from the menu entry differs from the one
  // the earlier call gave.
  layer->GetVectors().SelectSingle(0);
  EXPECT_EQ(open([&] { panel_->ObjectPropertyItem->Click(); }), L"first");
  TObject::Free(dialog);
}

TEST_F(ObjectPanel, TheHalftonePopupSetsTheLineCountOnA1BitLayer) {
  op::Doc& d = Open();
  int index = 0;
  d.engine.AddLayer1(index, false);
  d.engine.SetCurrentLayer(index);
  panel_->FormResize(panel_);
  reru::CDither& dither = host_->system.GetDither();
  dither.SetMode(reru::CDither::kHalftone);
  std::vector<bool> checked;
  // Records the check marks at the moment the menu pops up, before the returned entry takes
  // effect, so they show the old line count and not the chosen one.
  SetPopupMenuScript([&](TPopupMenu* menu, int, int) -> TMenuItem* {
    checked.clear();
    for (int i = 0; i < menu->Items()->Count(); ++i) checked.push_back(menu->Items()->Items(i)->Checked());
    return panel_->lineItems[5];  // 30L
  });
  panel_->FormMouseUp(panel_, mbRight, TShiftState(), 20, 20);
  EXPECT_EQ(dither.Ruling(), 30);
  // Choosing a line count also gives the dither the document's resolution.
  EXPECT_EQ(dither.Resolution(), d.engine.GetDpi());
  // One mark among eight entries, on the third: the line count in force before 30 was chosen.
  std::vector<bool> sixty(8, false);
  sixty[2] = true;
  EXPECT_EQ(checked, sixty);
  // Another style: nothing pops up.
  checked.clear();
  dither.SetMode(reru::CDither::kThreshold);
  panel_->FormMouseUp(panel_, mbRight, TShiftState(), 20, 20);
  EXPECT_TRUE(checked.empty());
  // The script refers to locals of this function, so it must be gone before they are.
  SetPopupMenuScript(nullptr);
}

TEST_F(ObjectPanel, ARowDragMovesTheObjectAsOneStepAndRelaysOutThePanel) {
  op::Doc& d = Open();
  reru::CMangaLayer* layer = VectorLayer(d);
  // The x positions 0, 10, 20 and 30 serve as identities: whichever object has x 30 is the one
  // that started last in the list.
  for (int i = 0; i < 4; ++i) AddRect(d, layer, 10 * i, 0, 5, 5);
  panel_->FormResize(panel_);
  // The top row is the last object; drag it below the third row.
  panel_->FormMouseDown(panel_, mbLeft, TShiftState(), 100, 20);
  // The pointer travels in steps of 5 pixels, as in a real drag, and not in one jump to the
  // target.
  for (int y = 25; y <= 110; y += 5) panel_->FormMouseMove(panel_, TShiftState(), 100, y);
  // Drops what the drag itself caused, so the first mask seen below comes from the release.
  host_->masks.clear();
  panel_->FormMouseUp(panel_, mbLeft, TShiftState(), 100, 110);
  EXPECT_EQ(d.LastLabel(), "Vector (Insert)");
  ASSERT_FALSE(host_->masks.empty());
  EXPECT_TRUE(host_->masks[0] & 0x80);
  // The last place now belongs to another object; the dragged one, at x 30, has left it.
  EXPECT_NE(layer->GetVectors().Get(3)->GetX(), 30);
}

TEST_F(ObjectPanel, SettingsKeepThePlaceAndTheVisibility) {
  panel_->SetBounds(123, 234, 250, 300);
  panel_->visibleSetting = false;
  panel_->SaveConfig();
  std::int32_t left = 0, top = 0, width = 0, height = 0;
  // Starts as the opposite of the saved value, so a read that finds nothing fails the check below.
  bool visible = true;
  ASSERT_TRUE(host_->config.GetNum("ObjectWindow", "Left", left));
  host_->config.GetNum("ObjectWindow", "Top", top);
  host_->config.GetNum("ObjectWindow", "Width", width);
  host_->config.GetNum("ObjectWindow", "Height", height);
  host_->config.GetBool("ObjectWindow", "Visible", visible);
  EXPECT_EQ(left, 123);
  EXPECT_EQ(top, 234);
  EXPECT_EQ(width, 250);
  EXPECT_EQ(height, 300);
  EXPECT_FALSE(visible);

  // A second panel reads them back and stays hidden.
  TObject::Free(panel_);
  // The new form goes into the fixture's own member, which would otherwise still point at the
  // freed panel.
  panel_ = NewForm<TFormObject>(FormsApp());
  EXPECT_EQ(panel_->Left(), 123);
  EXPECT_EQ(panel_->Width(), 250);
  EXPECT_FALSE(panel_->visibleSetting);
  EXPECT_FALSE(panel_->Visible());
}

TEST_F(ObjectPanel, WithoutSettingsThePanelSitsAboveTheStatusBarAndShows) {
  // The fixture's panel started without settings.
  EXPECT_EQ(panel_->Width(), TFormObject::kDefaultWidth);
  EXPECT_EQ(panel_->Height(), TFormObject::kDefaultHeight);
  // Frame 100, 40 .. 1300, 940; status bar 0; the host's clamp adds 30.
  EXPECT_EQ(panel_->Top(), 940 - TFormObject::kDefaultHeight - 4 + 30);
  EXPECT_TRUE(panel_->visibleSetting);
  // A record of an earlier run is gone.
  EXPECT_EQ(RecordKind(), reru::kClipboardKindNone);
}

TEST_F(ObjectPanel, TheFirstActivationTranslatesTheCaptionsOnce) {
  // Showing the panel may have activated it already.
  panel_->FormActivate(panel_);
  panel_->FormActivate(panel_);
  // Counted over the whole life of the panel, so it is one whether showing it activated the form
  // or the first call here did.
  EXPECT_EQ(std::count(host_->calls.begin(), host_->calls.end(), "translate FormObject"), 1);
}

}  // namespace

namespace {

using op::ObjectPanel;

TEST_F(ObjectPanel, TheFirstRowOfA1BitLayerOpensTheBinarisationDialog) {
  auto* dialog = NewForm<TFormDither>(FormsApp());
  op::Doc& d = Open();
  int index = 0;
  d.engine.AddLayer1(index, false);
  d.engine.SetCurrentLayer(index);
  panel_->FormResize(panel_);
  reru::CDither& dither = host_->system.GetDither();
  // Starts at 60 lines, so that 45 can come only from the dialog's answer.
  dither.SetScreen(60, 600);
  dither.SetMode(reru::CDither::kHalftone);
  // Fills the boxes and accepts from inside the modal run, so it is called before the command that
  // blocks. The captured pointer is read later, when the timer fires; it stays valid because the
  // callers pass string literals.
  auto answer = [dialog](const wchar_t* lines, int style) {
    QTimer::singleShot(0, [dialog, lines, style] {
      dialog->ComboBoxStyle->SetItemIndex(style);
      dialog->ComboBoxHalftoneLine->SetText(lines);
      dialog->SetModalResult(mrOk);
    });
  };
  // The pointer stays on the first row for both calls of OpenProperty(-1) below.
  panel_->FormMouseMove(panel_, TShiftState(), 40, 20);
  answer(L"45", 0);
  panel_->OpenProperty(-1);
  EXPECT_EQ(dither.Ruling(), 45);
  // A line count that is no number keeps the count; the style still applies.
  answer(L"many", 1);
  // The two boxes are applied separately: the unreadable count leaves 45 in place while style 1
  // still switches the mode from halftone to threshold.
  panel_->OpenProperty(-1);
  EXPECT_EQ(dither.Ruling(), 45);
  EXPECT_EQ(dither.Mode(), reru::CDither::kThreshold);
  TObject::Free(dialog);
}

}  // namespace
