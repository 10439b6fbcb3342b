// The layer property, halftone and homogenise dialogs behind the layer panel's commands: live
// edits on the layer the dialog was opened for, one undo step on OK, nothing on Cancel, and the
// numbers typed into them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/MangaEngine.h"
#include "document/MangaUndo.h"
#include "foundation/TextConvert.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "tests/panels/tools/LayerDialogsFixture.h"

namespace {

using lw::LayerDialogs;
using reru::CMangaLayer;

// The tests here run the real dialogs through the layer panel's commands. A function handed to
// Answer plays the user while the dialog opened by the next panel call is up: it reads controls,
// calls handlers and ends with OK or Cancel. Readings go into locals that are checked once the
// panel call has returned, next to the layer and the undo history. The homogenise dialog is also
// driven without being opened, through Prepare and its key handler.
class LayerPropertyDialogs : public LayerDialogs {
 protected:
  void SetUp() override {
    LayerDialogs::SetUp();
    host_->realDialogs = true;
  }
  // Calls the undo machinery directly on the document's engine and view, so no panel command takes
  // part. The kind that Apply takes is not looked at afterwards.
  void UndoOnce() {
    int32_t kind = -1;
    reru::CMangaUndo::Apply(reru::CMangaUndo::kUndo, nullptr, &Engine(), &host_->document->view, &Undo(), kind);
  }
  // A press and release on the opacity slider at a value, in the dialog's client coordinates.
  void DragOpacityTo(double value) {
    const reru::NRECT& r = property_->opacityBar.Rect();
    // ValueToPixel counts from the bar's left edge, hence r.x. The cut to a whole pixel means the
    // slider may land beside the value asked for, so tests compare with the slider's own value or
    // only check for a change.
    const int x = r.x + int(property_->opacityBar.ValueToPixel(value));
    const int y = r.y + r.height / 2;
    property_->FormMouseDown(property_, mbLeft, TShiftState(), x, y);
    property_->FormMouseMove(property_, TShiftState(), x, y);
    property_->FormMouseUp(property_, mbLeft, TShiftState(), x, y);
  }
};

// The layer is read after each of two releases, inside the open dialog, to show that the slider
// writes to the layer before OK is pressed.
TEST_F(LayerPropertyDialogs, OpacityAppliesAtEachReleaseAndCancelPutsItBackUnrecorded) {
  OpenDocument();
  CMangaLayer* layer = AddNamed(CMangaLayer::k32bpp, L"Paint");
  int first = -1;
  int second = -1;
  std::wstring shown;
  Answer([&] {
    // Read before the first drag, so it shows the opening state: alpha 255 as 100%.
    shown = property_->LabelAlpha->Caption();
    DragOpacityTo(128);
    first = layer->GetAlpha();
    DragOpacityTo(64);
    second = layer->GetAlpha();
    property_->BitBtnCancel->Click();
  });
  panel_->OpenLayerProperty();
  EXPECT_EQ(shown, L"100%");
  EXPECT_NE(first, 255);
  EXPECT_NE(second, first);
  // The layer must hold what the slider holds, cut to a whole number, rather than the 64 that was
  // asked for.
  EXPECT_EQ(second, int(property_->opacityBar.GetValue(0)));
  EXPECT_EQ(layer->GetAlpha(), 255);
  // Zero steps also means that neither opening the document nor AddNamed leaves a step behind, so
  // the counts in these tests belong to the dialogs alone.
  EXPECT_EQ(Undo().GetCount(), 0);
}

TEST_F(LayerPropertyDialogs, EverythingActsOnTheLayerTheDialogWasOpenedFor) {
  OpenDocument(L"Base");
  CMangaLayer* target = AddNamed(CMangaLayer::k32bpp, L"Target");
  CMangaLayer* top = AddNamed(CMangaLayer::k32bpp, L"Top");
  const int index = IndexOf(L"Target");
  // The test proves something only if the target is not the current layer; otherwise an edit that
  // went to the current layer would pass as well.
  ASSERT_NE(Engine().GetCurrentLayer(), target);
  // A double click in the document window names a layer that is not current.
  Answer([&] {
    DragOpacityTo(100);
    // Setting the index is followed by a call of the select handler, the way a user's choice would
    // arrive. Without both, Cancel would have no mode change to take back.
    property_->ComboBoxMode->SetItemIndex(3);
    property_->ComboBoxModeSelect(property_);
    property_->BitBtnCancel->Click();
  });
  panel_->EditLayerProperty(index);
  EXPECT_EQ(target->GetAlpha(), 255);
  // Mode 1 is the mode both layers started with, so Cancel has to restore the mode as well as the
  // opacity, and the current layer must have stayed out of it.
  EXPECT_EQ(target->GetMode(), 1);
  EXPECT_EQ(top->GetAlpha(), 255);
  EXPECT_EQ(top->GetMode(), 1);

  Answer([&] {
    DragOpacityTo(100);
    property_->BitBtnOk->Click();
  });
  panel_->EditLayerProperty(index);
  EXPECT_NE(target->GetAlpha(), 255);
  EXPECT_EQ(top->GetAlpha(), 255);
  EXPECT_EQ(LastLabel(), "Layer Property");
  // The step carries the index of the layer it belongs to, which lets undo find the target
  // although another layer is current.
  EXPECT_EQ(Undo().NextUndo()->a, index);
  UndoOnce();
  EXPECT_EQ(target->GetAlpha(), 255);
}

TEST_F(LayerPropertyDialogs, ANameOnlyChangeIsOneStepThatUndoes) {
  OpenDocument();
  CMangaLayer* layer = AddNamed(CMangaLayer::k8bpp, L"Old");
  Answer([&] {
    property_->EditName->SetText(L"New");
    property_->BitBtnOk->Click();
  });
  panel_->OpenLayerProperty();
  EXPECT_EQ(layer->GetName(), L"New");
  EXPECT_EQ(Undo().GetCount(), 1);
  EXPECT_EQ(LastLabel(), "Layer Property");
  // OK on an 8-bit layer must not switch a halftone on when only the name was edited.
  EXPECT_EQ(layer->GetHalftoneType(), 0);
  UndoOnce();
  // The layer is looked up by its old name, which finds it only if the undo has put that name
  // back.
  EXPECT_EQ(Engine().GetLayer(IndexOf(L"Old"))->GetName(), L"Old");
}

// A line count that is no whole number is refused by OK, naming its box, and the dialog stays
// for a correction; full-width digits count as ASCII ones.
TEST_F(LayerPropertyDialogs, HalftoneLinesAreHeldToFiveAndTextThatIsNoNumberIsRefused) {
  OpenDocument();
  CMangaLayer* layer = AddNamed(CMangaLayer::k8bpp, L"Tone");
  std::vector<std::wstring> messages;
  // The replacement handler keeps the text and answers OK at once, so a refusal does not wait for
  // a user. It holds a reference to messages, so the previous handler has to be put back before
  // this test ends.
  const plat::MessageBoxImpl previous = plat::InstallMessageBox([&](const plat::MessageBoxRequest& r) {
    messages.push_back(r.text);
    return int(plat::kMsgOk);
  });
  struct Case {
    const wchar_t* lines;
    bool refused;
    // What the layer holds after the row. All rows work on the same layer, so a refused row
    // expects the value left by the row before it.
    int type, storedLines;
  };
  // 4 is accepted but raised to 5, and the three refused texts after it leave that 5 alone. Blanks
  // around 45 are ignored, full-width 60 is stored as 60, and the same digits with a letter behind
  // them are refused, so 60 stays.
  const Case cases[] = {{L"4", false, 1, 5},     {L"abc", true, 1, 5},      {L"nan", true, 1, 5},
                        {L"1e2", true, 1, 5},    {L" 45 ", false, 1, 45},   {L"６０", false, 1, 60},
                        {L"６０ｘ", true, 1, 60}};
  int steps = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(reru::WideToUtf8(c.lines));
    messages.clear();
    bool stayed = false;
    Answer([&] {
      property_->CheckBoxHalftone->SetChecked(true);
      property_->ComboBoxHalftoneLine->SetText(c.lines);
      property_->BitBtnOk->Click();
      // A refused OK leaves the modal result at mrNone, which is how the test knows the dialog is
      // still up. It then has to be cancelled, or the panel call would not come back.
      stayed = property_->ModalResult() == mrNone;
      if (stayed) property_->BitBtnCancel->Click();
    });
    panel_->OpenLayerProperty();
    EXPECT_EQ(stayed, c.refused);
    EXPECT_EQ(messages.size(), c.refused ? 1u : 0u);
    if (c.refused && !messages.empty()) {
      EXPECT_EQ(messages[0], L"Please type a whole number into \"Lines\" (\"" + std::wstring(c.lines) +
                                 L"\" is not a whole number)");
    }
    // Only accepted rows add a step, one each, so the count ends at 3. A refused OK followed by
    // Cancel leaves it as it was.
    if (!c.refused) ++steps;
    EXPECT_EQ(Undo().GetCount(), steps) << "OK records the step";
    EXPECT_EQ(layer->GetHalftoneType(), c.type);
    EXPECT_EQ(layer->GetHalftoneLine(), c.storedLines);
  }
  plat::InstallMessageBox(previous);
}

TEST_F(LayerPropertyDialogs, TheColourLabelsShowAGreyDensity) {
  OpenDocument();
  CMangaLayer* layer = AddNamed(CMangaLayer::k8bpp, L"Grey");
  // Gives the layer a colour, opens the dialog on it and joins what the labels say into one
  // string. The suffix for a disabled density label appears in none of the expected strings, so
  // the label must be enabled even for red, where its text is empty.
  const auto seen = [&](std::uint32_t colour) {
    layer->SetColor(colour);
    std::wstring density, red;
    bool densityEnabled = false;
    Answer([&] {
      density = property_->LabelDensity->Caption();
      red = property_->LabelR->Caption();
      densityEnabled = property_->LabelDensity->Enabled();
      property_->BitBtnCancel->Click();
    });
    panel_->OpenLayerProperty();
    return density + L"|" + red + (densityEnabled ? L"" : L"|off");
  };
  // Density is the darkness of the grey: 255 - 128 = 127, and 127 * 100 / 255 is 49 after the
  // fraction is dropped. Black gives 255 and so 100 %.
  EXPECT_EQ(seen(0xFF808080u), L"[ 49 % ]|R : 128");
  EXPECT_EQ(seen(0xFF000000u), L"[ 100 % ]|R : 0");
  EXPECT_EQ(seen(0xFFFF0000u), L"|R : 255");
  // A colour layer has no colour of its own.
  OpenDocument();
  AddNamed(CMangaLayer::k32bpp, L"Colour");
  std::wstring red;
  // Starts as true, the opposite of what is expected, so the check cannot pass on a value the
  // dialog never delivered.
  bool enabled = true;
  Answer([&] {
    red = property_->LabelR->Caption();
    enabled = property_->LabelColor->Enabled();
    property_->BitBtnCancel->Click();
  });
  panel_->OpenLayerProperty();
  EXPECT_EQ(red, L"R : ---");
  EXPECT_FALSE(enabled);
}

TEST_F(LayerPropertyDialogs, OnlyAPressOnThePickerChangesTheLayerColour) {
  OpenDocument();
  CMangaLayer* layer = AddNamed(CMangaLayer::k8bpp, L"Grey");
  // The picker cannot show every colour exactly (this grey comes back as 0xFF81807F).
  layer->SetColor(0xFF808080u);
  std::uint32_t afterSlider = 0;
  std::uint32_t afterPicker = 0;
  Answer([&] {
    // The slider goes first, while the picker is untouched. If its release also wrote the picker's
    // colour, the layer would change from 0xFF808080 to the picker's nearest match.
    DragOpacityTo(128);
    afterSlider = layer->GetColor();
    // The colour square is placed relative to its paint box, while the form's mouse handlers take
    // form coordinates, so the box's position is added. The 5 pixels keep the press inside the
    // square.
    const int x = property_->PaintBoxGrad->Left() + property_->picker.SquareRect().x + 5;
    const int y = property_->PaintBoxGrad->Top() + property_->picker.SquareRect().y + 5;
    property_->FormMouseDown(property_, mbLeft, TShiftState(), x, y);
    property_->FormMouseUp(property_, mbLeft, TShiftState(), x, y);
    afterPicker = layer->GetColor();
    property_->BitBtnCancel->Click();
  });
  panel_->OpenLayerProperty();
  EXPECT_EQ(afterSlider, 0xFF808080u);
  EXPECT_NE(afterPicker, 0xFF808080u);
  // The picker still holds the picked colour after the dialog has closed, so it can be compared
  // here, although Cancel has already reset the layer.
  EXPECT_EQ(afterPicker, property_->picker.GetColor());
  EXPECT_EQ(layer->GetColor(), 0xFF808080u) << "Cancel puts the colour back";
}

TEST_F(LayerPropertyDialogs, ALayerWiderThanTheCanvasShowsTheCanvasOutlineInItsPreview) {
  OpenSized(100, 100);
  CMangaLayer* layer = Engine().GetCurrentLayer();
  // Doubling the width alone makes the layer 200 x 100 over a 100 x 100 canvas, so the canvas edge
  // falls inside the preview and can be looked for.
  ASSERT_TRUE(layer->Stretch(2.0, 1.0, false, nullptr));
  ASSERT_EQ(layer->Width(), 200);
  std::wstring status;
  Answer([&] {
    status = property_->StatusBar->SimpleText();
    property_->BitBtnCancel->Click();
  });
  panel_->OpenLayerProperty();
  const reru::CImage32& preview = property_->layerPreview;
  ASSERT_EQ(preview.Width(), 199);
  ASSERT_EQ(preview.Height(), 99);
  // The canvas is the left half: red edge at column 98, white just inside, the layer beyond.
  const std::uint32_t red = preview.GetPixel(98, 50);
  EXPECT_EQ((red >> 16) & 0xFF, 255u);
  EXPECT_LT((red >> 8) & 0xFF, 128u);
  // The mask keeps red and green only, so the corner must have the outline's colour whatever its
  // blue and alpha are.
  EXPECT_EQ(preview.GetPixel(0, 0) & 0xFFFF00u, red & 0xFFFF00u);
  EXPECT_EQ(preview.GetPixel(97, 50) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(preview.GetPixel(150, 50) >> 24, 0u) << "the empty colour layer stays transparent";
  EXPECT_EQ(status, L"") << "no offset to show";
}

TEST_F(LayerPropertyDialogs, TheEffectAndAntiAliasControlsFollowTheKind) {
  OpenDocument();
  CMangaLayer* colour = AddNamed(CMangaLayer::k32bpp, L"Colour");
  // Edge width and strength are set before the dialog opens, so the two value labels have
  // something to show once the effect is chosen: 4 as pixels, and 255 as 100 %.
  colour->SetEdgeWidth(4);
  colour->SetEdgeAlpha(255);
  bool effectEnabled = false, aaEnabled = true;
  std::wstring width, strength;
  Answer([&] {
    effectEnabled = property_->ComboBoxEffect->Enabled();
    aaEnabled = property_->ComboBoxAA->Enabled();
    property_->ComboBoxEffect->SetItemIndex(1);
    property_->ComboBoxEffectSelect(property_);
    width = property_->LabelEffectValue->Caption();
    strength = property_->LabelEffectValue2->Caption();
    property_->BitBtnOk->Click();
  });
  panel_->OpenLayerProperty();
  EXPECT_TRUE(effectEnabled);
  EXPECT_FALSE(aaEnabled);
  EXPECT_EQ(width, L"4 px");
  EXPECT_EQ(strength, L"100 %");
  EXPECT_EQ(colour->GetEffect(), 1);

  // The new vector layer becomes the current one, which is the layer OpenLayerProperty opens for.
  // Both flags still hold the opposite of what is now expected.
  AddNamed(CMangaLayer::kVector, L"Lines");
  Answer([&] {
    effectEnabled = property_->ComboBoxEffect->Enabled();
    aaEnabled = property_->ComboBoxAA->Enabled();
    property_->BitBtnCancel->Click();
  });
  panel_->OpenLayerProperty();
  EXPECT_FALSE(effectEnabled);
  EXPECT_TRUE(aaEnabled);
}

TEST_F(LayerPropertyDialogs, TextLayersGoToTheEditorAndModifierKeysOpenNothing) {
  OpenDocument();
  int index = 0;
  // The call fills in index with the place of the new layer, which the checks below rely on.
  Engine().AddTextLayer(index, false);
  panel_->EditLayerProperty(index);
  EXPECT_EQ(host_->textEdits, std::vector<int>{index});
  EXPECT_FALSE(property_->Visible());

  plat::SetKeyDown(plat::kVkControl, true);
  // Layer 0 is no text layer, so only the held key keeps its dialog shut. Each key is released
  // straight after, because the key state is shared and would reach later calls.
  panel_->EditLayerProperty(0);
  plat::SetKeyDown(plat::kVkControl, false);
  plat::SetKeyDown(plat::kVkMenu, true);
  panel_->EditLayerProperty(0);
  plat::SetKeyDown(plat::kVkMenu, false);
  // Only the text layer's request was noted. Neither call with Ctrl or Alt held has added layer 0.
  EXPECT_EQ(host_->properties, std::vector<int>{index});
}

TEST_F(LayerPropertyDialogs, TheHalftoneDialogPreviewsLiveAndUndoReturnsTheOldScreen) {
  OpenDocument();
  CMangaLayer* tone = AddNamed(CMangaLayer::k8bpp, L"Tone");
  tone->SetHalftone(1, 60, true);
  // Puts another layer on top as the current one, so a preview drawn on the wrong layer would
  // show.
  AddNamed(CMangaLayer::k32bpp, L"Top");
  const int index = IndexOf(L"Tone");
  int liveType = -1, liveLines = -1;
  std::uint32_t corner = 0;
  Answer([&] {
    // List entry 1 is halftone type 2: the stored type is one more than the index, because 0 means
    // no halftone.
    halftone_->ComboBoxHalftoneType->SetItemIndex(1);
    halftone_->ComboBoxHalftoneTypeSelect(halftone_);
    halftone_->ComboBoxHalftoneLine->SetText(L"30");
    std::uint16_t key = 0;
    // Typed text takes effect when a key is released, so the handler is called after the text is
    // set. The 30 lines must reach the layer before OK.
    halftone_->ComboBoxHalftoneLineKeyUp(halftone_, key, TShiftState());
    liveType = tone->GetHalftoneType();
    liveLines = tone->GetHalftoneLine();
    corner = halftone_->preview.GetPixel(0, 0);
    halftone_->BitBtnOk->Click();
  });
  panel_->EditHalftone(index);
  EXPECT_EQ(liveType, 2) << "the opened-for layer previews, not the current one";
  EXPECT_EQ(liveLines, 30);
  EXPECT_EQ(corner >> 24, 0xFFu);
  EXPECT_EQ(tone->GetHalftoneType(), 2);
  EXPECT_EQ(tone->GetHalftoneLine(), 30);
  EXPECT_EQ(LastLabel(), "Layer Property (Halftone)");
  UndoOnce();
  EXPECT_EQ(tone->GetHalftoneType(), 1);
  EXPECT_EQ(tone->GetHalftoneLine(), 60);

  // Cancel takes the live preview back.
  std::uint32_t screenedMiddle = 0, plainMiddle = 0;
  Answer([&] {
    screenedMiddle = halftone_->preview.GetPixel(110, 34);
    // No handler call is needed here: changing the check box already updates the layer and redraws
    // the preview, as the two readings that follow show.
    halftone_->CheckBoxHalftone->SetChecked(false);
    plainMiddle = halftone_->preview.GetPixel(110, 34);
    liveType = tone->GetHalftoneType();
    halftone_->BitBtnCancel->Click();
  });
  panel_->EditHalftone(index);
  EXPECT_EQ(liveType, 0);
  // A screened pixel is pure black or pure white. The same pixel without a screen is a grey near
  // 128, so the pair shows that the preview follows the box.
  EXPECT_TRUE(screenedMiddle == 0xFF000000u || screenedMiddle == 0xFFFFFFFFu) << std::hex << screenedMiddle;
  // Unscreened, the middle of the ramp is mid grey.
  EXPECT_NEAR(int(plainMiddle & 0xFF), 128, 3);
  EXPECT_EQ(tone->GetHalftoneType(), 1);
  // The only recorded step was undone above, so nothing is left to undo unless the cancelled
  // dialog had recorded one.
  EXPECT_FALSE(Undo().CanUndo());
}

TEST_F(LayerPropertyDialogs, HomogeniseOpensAtTheForegroundsDarknessAndReadsWholeNumbers) {
  struct Opening {
    std::uint32_t fore;
    const wchar_t* text;
    int track;
    const wchar_t* percent;
  };
  // The level is 255 minus the grey: 255 - 128 = 127, shown as 49%. White gives level 0, but the
  // bar cannot go below 1, so text and bar differ there.
  const Opening openings[] = {{0xFF000000u, L"255", 255, L"100%"},
                              {0xFF808080u, L"127", 127, L"49%"},
                              {0xFFFFFFFFu, L"0", 1, L"0%"}};
  for (const Opening& o : openings) {
    host_->control.SetForeColor(o.fore);
    homo_->Prepare();
    EXPECT_EQ(homo_->EditValue->Text(), o.text);
    EXPECT_EQ(homo_->TrackBar->Position(), o.track);
    EXPECT_EQ(homo_->LabelValue->Caption(), o.percent);
  }
  struct Typed {
    const wchar_t* text;
    int value;
  };
  // Numbers outside the range are clamped, 300 to 255 and -4 to 0, and blanks around 64 are
  // ignored. Texts that are no whole number read as 255 here; 12.5 is not cut to 12.
  const Typed typed[] = {{L"300", 255}, {L"abc", 255}, {L"nan", 255}, {L"inf", 255}, {L"12.5", 255},
                         {L"-4", 0},    {L" 64 ", 64}};
  for (const Typed& t : typed) {
    homo_->EditValue->SetText(t.text);
    std::uint16_t key = 0;
    homo_->EditValueKeyUp(homo_, key, TShiftState());
    EXPECT_EQ(homo_->Value(), t.value);
    EXPECT_EQ(homo_->TrackBar->Position(), std::max(1, t.value));
    EXPECT_EQ(homo_->LabelValue->Caption(), std::to_wstring(t.value * 100 / 255) + L"%");
    // Typing moves the bar, but that move must not write back into the box, or the text would
    // change under the user's hands.
    EXPECT_EQ(homo_->EditValue->Text(), t.text) << "what was typed stays";
  }
  // The bar moved by the user writes its level.
  homo_->TrackBar->SetPosition(200);
  EXPECT_EQ(homo_->EditValue->Text(), L"200");
}

TEST_F(LayerPropertyDialogs, HomogeniseGivesEveryDrawnPixelTheLevel) {
  OpenDocument();
  CMangaLayer* layer = AddNamed(CMangaLayer::k8bpp, L"Grey");
  // Two different levels and an untouched pixel at (3, 1): the first two must end equal, and the
  // untouched one must stay 0.
  layer->GetTile8().SetPixel(1, 1, 10);
  layer->GetTile8().SetPixel(2, 1, 200);
  host_->control.SetForeColor(0xFF808080u);
  // OK is clicked with nothing typed, so the level is the one the dialog took from the foreground
  // colour, here 127.
  Answer([&] { homo_->BitBtnOk->Click(); });
  panel_->EditHomogenItemClick(panel_);
  EXPECT_EQ(layer->GetTile8().GetPixel(1, 1), 127);
  EXPECT_EQ(layer->GetTile8().GetPixel(2, 1), 127);
  EXPECT_EQ(layer->GetTile8().GetPixel(3, 1), 0);
  EXPECT_EQ(LastLabel(), "Layer (Homogenize)");
  // A white foreground opens at 0, which clears the layer.
  host_->control.SetForeColor(0xFFFFFFFFu);
  Answer([&] { homo_->BitBtnOk->Click(); });
  panel_->EditHomogenItemClick(panel_);
  EXPECT_EQ(layer->GetTile8().GetPixel(1, 1), 0);
  // The clearing is recorded as a step of its own after the first one. The cancelled run below
  // must leave the count at these 2.
  EXPECT_EQ(Undo().GetCount(), 2);
  // Cancel does nothing.
  Answer([&] { homo_->BitBtnCancel->Click(); });
  panel_->EditHomogenItemClick(panel_);
  EXPECT_EQ(Undo().GetCount(), 2);
}

}  // namespace
