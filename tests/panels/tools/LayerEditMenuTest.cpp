// The layer panel's Edit and Convert menus: what each offers by the current layer's kind and the
// selection, scaling with its growth question, offsets, rasterising a folder, the conversions and
// their questions.

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaSelect.h"
#include "document/MangaUndo.h"
#include "platform/MessageBox.h"
#include "tests/panels/tools/LayerDialogsFixture.h"

namespace {

using lw::LayerDialogs;
using reru::CMangaLayer;

// Cuts each wide character down to a char, which keeps ASCII text such as component names intact
// and nothing beyond it. Used for failure messages.
std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// Calls the panel's click handlers directly and arranges the replies beforehand. Message boxes are
// answered inside the call by an installed handler, while modal dialogs are answered by an action
// queued before the click, since the click does not return until the dialog closes.
class LayerEditMenu : public LayerDialogs {
 protected:
  // Answers the message boxes in turn (OK once the list runs out) and records their texts.
  void AnswerBoxes(std::deque<int> answers) {
    // Replaces the answers left from an earlier call, but not the texts already in boxes: a test
    // that counts questions afresh must clear boxes itself.
    answers_ = std::move(answers);
    plat::InstallMessageBox([this](const plat::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      // An empty list therefore means OK to everything, and a list of one Cancel refuses the first
      // question and accepts the second.
      if (answers_.empty()) return int(plat::kMsgOk);
      const int a = answers_.front();
      answers_.pop_front();
      return a;
    });
  }
  // The size dialog answered with a size in pixels and OK.
  void AnswerSize(const wchar_t* width, const wchar_t* height) {
    // Must be called before the command that opens the dialog. The two pointers are kept as they
    // are and read later, so pass string literals or text that outlives the dialog.
    Answer([this, width, height] {
      // Released before any typing, so that the width and the height can be set independently of
      // each other.
      reso_->CheckBoxAspect->SetChecked(false);
      reso_->EditWidth->SetText(width);
      std::uint16_t key = 0;
      // SetText alone is not a key press, so the handler that follows typing is called by hand
      // after each box is filled.
      reso_->EditWidthKeyUp(reso_, key, TShiftState());
      reso_->EditHeight->SetText(height);
      reso_->EditHeightKeyUp(reso_, key, TShiftState());
      reso_->BitBtnOk->Click();
    });
  }
  // Replies still to be given, taken from the front, one for each message box.
  std::deque<int> answers_;
};

TEST_F(LayerEditMenu, TheEditMenuOffersWhatTheCurrentLayersKindAllows) {
  // One layer kind with the enabled states expected for it. lowDepth covers the four commands
  // offered for 1 and 8 bit layers, and turns covers the rotations without the mirror, which a
  // vector layer keeps although it cannot be turned.
  struct Row {
    int kind;
    bool stretch, lowDepth, homogenise, turns, mirror;
  };
  const Row rows[] = {
      {CMangaLayer::k1bpp, true, true, false, true, true},
      {CMangaLayer::k8bpp, true, true, true, true, true},
      {CMangaLayer::k32bpp, true, false, false, true, true},
      {CMangaLayer::kVector, true, false, false, false, true},
      {CMangaLayer::kFolder, false, false, false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    // A fresh document for each row, so the layers of the row before cannot influence the menu.
    OpenDocument();
    AddNamed(row.kind, L"Current");
    // The handler of the parent item works out the states of the items below it, so it has to run
    // before they are read.
    panel_->EditItemClick(panel_->EditItem);
    EXPECT_EQ(panel_->EditStretchItem->Enabled(), row.stretch);
    for (TMenuItem* item : {panel_->EditExpandItem, panel_->EditContractItem, panel_->EditFore2LayerItem,
                            panel_->EditLayer2ForeItem})
      EXPECT_EQ(item->Enabled(), row.lowDepth) << Narrow(item->Name);
    EXPECT_EQ(panel_->EditHomogenItem->Enabled(), row.homogenise);
    EXPECT_TRUE(panel_->EditRotateItem->Enabled());
    for (TMenuItem* item : {panel_->EditRotateRightItem, panel_->EditRotateLeftItem, panel_->EditRotate180Item,
                            panel_->EditRotateRadItem})
      EXPECT_EQ(item->Enabled(), row.turns) << Narrow(item->Name);
    EXPECT_EQ(panel_->EditRotateMirrorItem->Enabled(), row.mirror);
    // Expected false in each row: the first four kinds are not folders and the folder of the last
    // row has no members.
    EXPECT_EQ(panel_->EditMergeFolderItem->Enabled(), false) << "an empty folder has nothing to merge";
    EXPECT_TRUE(panel_->EditMoveItem->Enabled());
    EXPECT_TRUE(panel_->EditMoveOffsetItem->Enabled());
    EXPECT_FALSE(panel_->EditFillHoleItem->Visible());
  }
}

TEST_F(LayerEditMenu, SeveralSelectedLayersLeaveOnlyTheOffsetAndTheDetailView) {
  OpenDocument(L"A");
  AddNamed(CMangaLayer::k8bpp, L"B");
  // The flags are set by layer index: 0 is A and 1 is B, which makes two selected layers.
  Engine().GetLayers().Flags().Set(0, true);
  Engine().GetLayers().Flags().Set(1, true);
  panel_->EditItemClick(panel_->EditItem);
  for (TMenuItem* item : {panel_->EditRotateItem, panel_->EditMergeItem, panel_->EditMergeFolderItem,
                          panel_->EditStretchItem, panel_->EditExpandItem, panel_->EditContractItem,
                          panel_->EditHomogenItem, panel_->EditFore2LayerItem, panel_->EditLayer2ForeItem})
    EXPECT_FALSE(item->Enabled()) << Narrow(item->Name);
  EXPECT_TRUE(panel_->EditMoveItem->Enabled());
  EXPECT_TRUE(panel_->EditMoveOffsetItem->Enabled());
  for (TMenuItem* item : panel_->editMoveAlignItems) EXPECT_FALSE(item->Enabled()) << Narrow(item->Name);
  EXPECT_TRUE(panel_->EtcDetailViewItem->Enabled());

  // With one of them the merge follows the document's own test.
  Engine().SetCurrentLayer(1);
  panel_->EditItemClick(panel_->EditItem);
  // Compared with the document's answer instead of a fixed value, so the test checks that menu and
  // document agree and not what the merge rule is.
  EXPECT_EQ(panel_->EditMergeItem->Enabled(), Engine().CanMergeDown());
  for (TMenuItem* item : panel_->editMoveAlignItems) EXPECT_TRUE(item->Enabled()) << "one visible raster layer";
}

TEST_F(LayerEditMenu, ASelectionOrALockKeepsTheScaleAndTurnsAway) {
  OpenDocument();
  AddNamed(CMangaLayer::k8bpp, L"Grey");
  reru::CMangaSelect* selection = Engine().GetSelects().ActiveItem();
  ASSERT_NE(selection, nullptr);
  // One pixel above zero is enough to make the selection count as present.
  selection->GetImage().SetPixel(5, 5, 255);
  panel_->EditItemClick(panel_->EditItem);
  EXPECT_FALSE(panel_->EditStretchItem->Enabled());
  EXPECT_FALSE(panel_->EditRotateRightItem->Enabled());
  EXPECT_TRUE(panel_->EditHomogenItem->Enabled()) << "homogenising works inside the selection";
  // Empties the selection again, so the states below come from the lock alone.
  selection->GetImage().SetPixel(5, 5, 0);

  Engine().GetCurrentLayer()->SetLocked(true);
  // Switched off by hand first. The check below then shows that opening the menu turns the item
  // on, and not that it had simply stayed on.
  panel_->EtcDetailViewItem->SetEnabled(false);
  panel_->EditItemClick(panel_->EditItem);
  for (TMenuItem* item : {panel_->EditMoveItem, panel_->EditRotateItem, panel_->EditStretchItem,
                          panel_->EditHomogenItem, panel_->EditMergeItem})
    EXPECT_FALSE(item->Enabled()) << Narrow(item->Name);
  EXPECT_TRUE(panel_->EtcDetailViewItem->Enabled()) << "the detail view is never taken away";
  // The view is noted and compared, not assumed, so the test holds whichever view the panel starts
  // in.
  const bool detail = panel_->listView->IsDetailView();
  panel_->EtcDetailViewItemClick(panel_);
  EXPECT_NE(panel_->listView->IsDetailView(), detail);
  // The check mark is read after the menu is opened again, as its handler brings the items up to
  // date.
  panel_->EditItemClick(panel_->EditItem);
  EXPECT_EQ(panel_->EtcDetailViewItem->Checked(), !detail);
}

TEST_F(LayerEditMenu, ScalingAsksOnlyWhenTheAreaGrowsAndRecordsOnlyAChange) {
  OpenSized(100, 100);
  CMangaLayer* layer = Engine().GetCurrentLayer();
  layer->GetTile32().SetPixel(10, 10, 0xFF000000u);

  // Same area: no question.
  AnswerSize(L"200", L"50");
  // 200 * 50 and 100 * 100 are both 10000 pixels, so the area does not grow although the width
  // does.
  panel_->EditStretchItemClick(panel_);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(LastLabel(), "Layer (Resize)");
  EXPECT_EQ(Undo().GetCount(), 1);
  // Each side keeps the larger of the old and new size: the width goes from 100 to 200, the height
  // stays 100 although 50 was asked for.
  EXPECT_EQ(layer->Width(), 200) << "the plane never shrinks";
  EXPECT_EQ(layer->Height(), 100);

  // More area: the question names the new size; Cancel leaves everything.
  OpenSized(100, 100);
  // 200 * 100 is 20000 pixels against 10000, so the question comes up. This test does not use
  // AnswerBoxes, so boxAnswer gives the one reply to each box until it is changed.
  boxAnswer = plat::kMsgCancel;
  AnswerSize(L"200", L"100");
  panel_->EditStretchItemClick(panel_);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], L"Proceed to expand?\n\n200 px * 100 px");
  EXPECT_EQ(Undo().GetCount(), 0);
  EXPECT_EQ(Engine().GetCurrentLayer()->Width(), 100);

  // OK to the question scales.
  boxAnswer = plat::kMsgOk;
  AnswerSize(L"200", L"100");
  panel_->EditStretchItemClick(panel_);
  // boxes is not cleared between the steps: one question from the cancelled try and one from this.
  EXPECT_EQ(boxes.size(), 2u);
  EXPECT_EQ(Engine().GetCurrentLayer()->Width(), 200);
  EXPECT_EQ(Undo().GetCount(), 1);

  // The same size (and a cancelled dialog) record nothing.
  OpenSized(100, 100);
  AnswerSize(L"100", L"100");
  panel_->EditStretchItemClick(panel_);
  // Cancel leaves the command without a size to apply, so it must end before both the question and
  // the undo step.
  Answer([this] { reso_->BitBtnCancel->Click(); });
  panel_->EditStretchItemClick(panel_);
  EXPECT_EQ(Undo().GetCount(), 0);
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(LayerEditMenu, AnOffsetOfNothingRecordsNothing) {
  OpenSized(100, 100);
  Engine().GetCurrentLayer()->GetTile32().SetPixel(10, 10, 0xFF000000u);
  const auto answerOffset = [this](const wchar_t* x, const wchar_t* y) {
    // x and y are captured by value because this action runs after answerOffset has returned.
    Answer([this, x, y] {
      std::uint16_t key = 0;
      offset_->EditX->SetText(x);
      offset_->EditXKeyUp(offset_, key, TShiftState());
      offset_->EditY->SetText(y);
      offset_->EditYKeyUp(offset_, key, TShiftState());
      offset_->BitBtnOk->Click();
    });
  };
  answerOffset(L"0", L"0");
  panel_->EditMoveOffsetItemClick(panel_);
  // Confirmed with OK, yet no undo step: an offset of 0, 0 is treated as no change.
  EXPECT_EQ(Undo().GetCount(), 0);
  // Drops what was sent to the host earlier, so the last mask read below comes from the offset of
  // 5, 3.
  host_->masks.clear();
  answerOffset(L"5", L"3");
  panel_->EditMoveOffsetItemClick(panel_);
  EXPECT_EQ(Undo().GetCount(), 1);
  ASSERT_FALSE(host_->masks.empty());
  EXPECT_EQ(host_->masks.back(), 0xA20u);
}

TEST_F(LayerEditMenu, TheTurnsGoToTheMainWindow) {
  OpenDocument();
  // Removes calls logged while the document was opened, since the comparison below is with the
  // whole list.
  host_->calls.clear();
  panel_->EditRotateRightItemClick(panel_);
  panel_->EditRotateLeftItemClick(panel_);
  panel_->EditRotate180ItemClick(panel_);
  panel_->EditRotateRadItemClick(panel_);
  // The order follows the clicks: right is 0, left is 1, the half turn is 2, and the free angle
  // has a call of its own.
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"rotate 0", "rotate 1", "rotate 2", "rotate by angle"}));
}

TEST_F(LayerEditMenu, AFolderInAFolderRasterisesBesideItselfInTheOuterFolder) {
  OpenDocument();
  int index = 0;
  CMangaLayer* outer = Engine().AddFolder(index, false);
  outer->SetName(L"Outer");
  outer->SetFolderOpen(true);
  // A new folder never enters an empty one: the outer folder gets a member first.
  CMangaLayer* member = Engine().AddLayer8(index, true, 0);
  // The parent checks are ASSERTs because the rest means nothing unless Inner really lies in Outer
  // and the ink in Inner.
  ASSERT_EQ(member->GetParentId(), outer->GetId());
  CMangaLayer* inner = Engine().AddFolder(index, true);
  inner->SetName(L"Inner");
  inner->SetFolderOpen(true);
  ASSERT_EQ(inner->GetParentId(), outer->GetId());
  CMangaLayer* ink = Engine().AddLayer8(index, true, 0);
  ASSERT_EQ(ink->GetParentId(), inner->GetId());
  // A single full density pixel serves as a marker: it must turn up at the same place, as opaque
  // black, in the rasterised layer.
  ink->GetTile8().SetPixel(20, 30, 255);
  ink->Update();
  // Counted after the set-up, so the one extra layer below can only be the rasterised one.
  const int count = Engine().GetLayers().Count();
  // Found by name, since the index of a layer shifts as others are added.
  Engine().SetCurrentLayer(IndexOf(L"Inner"));

  panel_->LayerItemClick(panel_->LayerItem);
  EXPECT_TRUE(panel_->LayerRasterItem->Enabled());
  panel_->LayerRasterItemClick(panel_);
  EXPECT_EQ(Engine().GetLayers().Count(), count + 1);
  const CMangaLayer* added = Engine().GetCurrentLayer();
  EXPECT_TRUE(added->Is32bpp());
  EXPECT_EQ(added->GetParentId(), Engine().GetLayer(IndexOf(L"Outer"))->GetId());
  EXPECT_NE(IndexOf(L"Inner"), -1) << "the folder stays";
  EXPECT_EQ(added->GetTile32().GetPixel(20, 30), 0xFF000000u);
  EXPECT_EQ(LastLabel(), "Layer (Rasterize)");
  EXPECT_EQ(Undo().GetCount(), 1);

  // A raster layer adds nothing.
  Engine().SetCurrentLayer(IndexOf(L"Layer1"));
  // Called directly instead of through the menu item, so the method itself has to turn a raster
  // layer down.
  panel_->RasterizeLayer();
  EXPECT_EQ(Engine().GetLayers().Count(), count + 1);
  EXPECT_EQ(Undo().GetCount(), 1);
}

TEST_F(LayerEditMenu, TheConvertMenuOffersByKindAndOnlyForOneLayer) {
  // offered holds one digit for each menu item. "101100" for an 8 bit layer with a halftone means:
  // to 1bpp, to 32bpp and fixing the halftone are on, the rest off. A layer's own depth is 0, as
  // there is nothing to convert.
  struct Row {
    int kind;
    int halftone;
    const char* offered;  // 1 8 32 fix opaque lineart
  };
  const Row rows[] = {
      {CMangaLayer::k1bpp, 0, "011000"},  {CMangaLayer::k8bpp, 0, "101000"}, {CMangaLayer::k8bpp, 1, "101100"},
      {CMangaLayer::k32bpp, 0, "110011"}, {CMangaLayer::kVector, 0, "000000"}, {CMangaLayer::kFolder, 0, "000000"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.kind) + " halftone " + std::to_string(row.halftone));
    OpenDocument();
    // The line value is 60 in each row, so the two 8 bit rows differ in the halftone type alone.
    AddNamed(row.kind, L"Current")->SetHalftone(row.halftone, 60, false);
    panel_->ConvertItemClick(panel_->ConvertItem);
    std::string offered;
    // The items must stay in the order of the digits in Row, because the string is compared as a
    // whole.
    for (TMenuItem* item : {panel_->Convert1bppItem, panel_->Convert8bppItem, panel_->Convert32bppItem,
                            panel_->ConvertHalftoneItem, panel_->ConvertAlphaItem, panel_->ConvertBrightItem})
      offered += item->Enabled() ? '1' : '0';
    EXPECT_EQ(offered, row.offered);
  }
  // A text layer only becomes pixels.
  OpenDocument();
  int index = 0;
  Engine().AddTextLayer(index, false);
  panel_->ConvertItemClick(panel_->ConvertItem);
  EXPECT_TRUE(panel_->Convert32bppItem->Enabled());
  EXPECT_FALSE(panel_->Convert1bppItem->Enabled());
  // Two selected layers: nothing.
  AddNamed(CMangaLayer::k32bpp, L"Colour");
  Engine().GetLayers().Flags().Set(0, true);
  Engine().GetLayers().Flags().Set(1, true);
  panel_->ConvertItemClick(panel_->ConvertItem);
  for (TMenuItem* item : {panel_->Convert1bppItem, panel_->Convert8bppItem, panel_->Convert32bppItem,
                          panel_->ConvertHalftoneItem, panel_->ConvertAlphaItem, panel_->ConvertBrightItem})
    EXPECT_FALSE(item->Enabled()) << Narrow(item->Name);
}

TEST_F(LayerEditMenu, ToEightBitsAsksAboutTheColourOnlyForAColouredLayer) {
  OpenDocument();
  CMangaLayer* black = AddNamed(CMangaLayer::k1bpp, L"Ink");
  black->GetTile1().SetPixel(4, 4, 1);
  // No answers listed, so the handler says OK. The ink layer keeps its default colour, and only
  // the conversion itself is asked about.
  AnswerBoxes({});
  panel_->Convert8bppItemClick(panel_);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], L"Convert Ink to 8bpp layer?");
  EXPECT_TRUE(Engine().GetCurrentLayer()->Is8bpp());
  EXPECT_EQ(LastLabel(), "Layer (to 8bpp)");

  // A red layer: the second question; No keeps the red colour and paints full density.
  OpenDocument();
  CMangaLayer* red = AddNamed(CMangaLayer::k1bpp, L"Red");
  red->SetColor(0xFFFF0000u);
  red->GetTile1().SetPixel(4, 4, 1);
  boxes.clear();
  // OK to the conversion, then No to working the colour into the opacity.
  AnswerBoxes({plat::kMsgOk, plat::kMsgNo});
  panel_->Convert8bppItemClick(panel_);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1], L"Apply the layer color to the opacity level?");
  const CMangaLayer* converted = Engine().GetCurrentLayer();
  EXPECT_TRUE(converted->Is8bpp());
  EXPECT_EQ(converted->GetColor(), 0xFFFF0000u);
  // The set bit becomes 255, the full density, because the red stays in the layer colour and is
  // not turned into a lighter value.
  EXPECT_EQ(converted->GetTile8().GetPixel(4, 4), 255);
  EXPECT_EQ(Undo().GetCount(), 1);

  // Cancel at the first question changes nothing.
  OpenDocument();
  AddNamed(CMangaLayer::k32bpp, L"Colour");
  boxes.clear();
  // Covers the 1bpp question only. The list is then empty, so the opaque question gets OK and
  // leaves the single undo step counted below.
  AnswerBoxes({plat::kMsgCancel});
  panel_->Convert1bppItemClick(panel_);
  panel_->ConvertAlphaItemClick(panel_);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], L"Convert Colour to 1bpp layer?");
  EXPECT_EQ(boxes[1], L"Opacify the transparent area of Colour?");
  EXPECT_TRUE(Engine().GetCurrentLayer()->Is32bpp());
  EXPECT_EQ(Undo().GetCount(), 1) << "the second question was answered OK";
  EXPECT_EQ(LastLabel(), "Layer (Opaque)");
}

TEST_F(LayerEditMenu, LineArtTakesTheForegroundColourAndTheDarkness) {
  OpenDocument();
  CMangaLayer* layer = AddNamed(CMangaLayer::k32bpp, L"Scan");
  // The two extremes, opaque black and opaque white, should end up fully opaque and fully
  // transparent.
  layer->GetTile32().SetPixel(1, 1, 0xFF000000u);
  layer->GetTile32().SetPixel(2, 1, 0xFFFFFFFFu);
  // Differs from the black of the scan, so the result shows that the colour was replaced and not
  // just left alone.
  host_->control.SetForeColor(0xFF2040C0u);
  AnswerBoxes({});
  panel_->ConvertBrightItemClick(panel_);
  EXPECT_EQ(boxes.at(0), L"Convert Scan into the foreground color as a main line (brightness->opacity)?");
  EXPECT_EQ(LastLabel(), "Layer (Lineart)");
  EXPECT_EQ(layer->GetTile32().GetPixel(1, 1), 0xFF2040C0u);
  // The shift leaves the alpha byte. The colour under a transparent pixel is not checked.
  EXPECT_EQ(layer->GetTile32().GetPixel(2, 1) >> 24, 0u);
}

TEST_F(LayerEditMenu, FixingTheHalftoneWritesTheScreenAndDropsIt) {
  OpenDocument();
  CMangaLayer* tone = AddNamed(CMangaLayer::k8bpp, L"Tone");
  tone->SetHalftone(1, 60, true);
  // A flat middle grey, neither 0 nor 255, so a pixel with one of those values afterwards was
  // written by the screen.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) tone->GetTile8().SetPixel(x, y, 128);
  AnswerBoxes({});
  panel_->ConvertHalftoneItemClick(panel_);
  EXPECT_EQ(boxes.at(0), L"Stabilize the halftone of Tone?");
  EXPECT_EQ(LastLabel(), "Layer (fix)");
  EXPECT_EQ(tone->GetHalftoneType(), 0);
  // Only the type is reset to 0; the line value stays with the layer.
  EXPECT_EQ(tone->GetHalftoneLine(), 60);
  int full = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const int v = tone->GetTile8().GetPixel(x, y);
      EXPECT_TRUE(v == 0 || v == 255) << x << "," << y;
      // The comparison counts as 1 or 0, so full is the number of solid pixels.
      full += v == 255;
    }
  // Of the 1024 pixels some must be solid and some empty; a plain fill either way would pass the
  // check in the loop but fail here.
  EXPECT_GT(full, 0);
  EXPECT_LT(full, 32 * 32);
}

}  // namespace

namespace {

TEST_F(LayerEditMenu, AligningMovesTheContentAndFlipsGoThroughTheirCommands) {
  OpenSized(100, 100);
  CMangaLayer* layer = Engine().GetCurrentLayer();
  // The only content is one pixel in the top left corner, so aligning to the bottom right has to
  // move it.
  layer->GetTile32().SetPixel(0, 0, 0xFF000000u);
  layer->Update();
  host_->masks.clear();
  panel_->EditMoveBottomRightItemClick(panel_);
  EXPECT_EQ(LastLabel(), "Align Layer");
  ASSERT_FALSE(host_->masks.empty());
  EXPECT_EQ(host_->masks.back(), 0x200u);
  // Already in place: nothing more is recorded.
  panel_->EditMoveBottomRightItemClick(panel_);
  // The count is still the 1 of the first click, as the second found the content in its place.
  EXPECT_EQ(Undo().GetCount(), 1);

  panel_->EditRotateMirrorItemClick(panel_);
  EXPECT_EQ(LastLabel(), "Layer Mirror");
  panel_->EditRotateUpsideItemClick(panel_);
  EXPECT_EQ(LastLabel(), "Layer Upside Down");
  // One step each for the alignment, the mirror and the upside down flip.
  EXPECT_EQ(Undo().GetCount(), 3);
}

}  // namespace

namespace {

TEST_F(LayerEditMenu, ExpandAndContractAskTheAmountUnderTheirOwnCaption) {
  OpenDocument();
  CMangaLayer* layer = AddNamed(CMangaLayer::k8bpp, L"Ink");
  // A solid square from 10 to 19 in both directions, whose left edge is followed through both
  // commands.
  for (int y = 10; y < 20; ++y)
    for (int x = 10; x < 20; ++x) layer->GetTile8().SetPixel(x, y, 255);
  std::wstring caption;
  const auto answerAmount = [&](const wchar_t* amount, bool ok) {
    // amount and ok are copied because the action runs after answerAmount has returned; caption is
    // taken by reference, which works as it lives until the test ends.
    Answer([this, &caption, amount, ok] {
      // Read while the dialog is up: both commands share this one form, and each sets its own
      // caption.
      caption = extend_->Caption();
      extend_->Edit->SetText(amount);
      std::uint16_t key = 0;
      extend_->EditKeyUp(extend_, key, TShiftState());
      (ok ? extend_->BitBtnOk : extend_->BitBtnCancel)->Click();
    });
  };
  answerAmount(L"2", true);
  panel_->EditExpandItemClick(panel_);
  EXPECT_EQ(caption, L"Expand Image Area");
  EXPECT_EQ(LastLabel(), "Layer (Extend)");
  // The left edge moves out by 2, from 10 to 8, so 8 is filled and 7 is still empty.
  EXPECT_EQ(layer->GetTile8().GetPixel(8, 15), 255);
  EXPECT_EQ(layer->GetTile8().GetPixel(7, 15), 0);

  answerAmount(L"3", true);
  panel_->EditContractItemClick(panel_);
  EXPECT_EQ(caption, L"Contract Image Area");
  EXPECT_EQ(LastLabel(), "Layer (Shrink)");
  // Contracting starts from the expanded square: 8 + 3 = 11 is the new left edge, so 10 is cleared
  // and 11 stays.
  EXPECT_EQ(layer->GetTile8().GetPixel(10, 15), 0);
  EXPECT_EQ(layer->GetTile8().GetPixel(11, 15), 255);

  answerAmount(L"5", false);
  panel_->EditExpandItemClick(panel_);
  // The two steps are the expansion and the contraction; the cancelled dialog adds none.
  EXPECT_EQ(Undo().GetCount(), 2);
}

}  // namespace
