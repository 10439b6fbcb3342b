/*
 * Drives the colour window through its own handlers and checks what comes out in three places: the
 * host's tool state, the window's labels and images, and the calls the recording host noted. The
 * clipboard is a string held by the fixture, so a test fills it before PrepareMenu and reads it
 * after a copy. Where a test sets a colour straight on the control, it then calls UpdateLabels,
 * Redraw or SyncFromControl before looking at the window.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ClipboardText.h"
#include "forms/CaptionFit.h"
#include "tests/panels/brush/BrushWindowsFixture.h"

namespace {

// The colour window over a clipboard of the test's own.
class ColorWindow : public bw::BrushWindows {
 protected:
  // The base builds the forms first, so they are made before the test's clipboard is in place. The
  // replaced handlers are kept for TearDown.
  void SetUp() override {
    bw::BrushWindows::SetUp();
    previousRead_ = plat::InstallClipboardText([this]() { return clipboard; });
    previousWrite_ = plat::InstallSetClipboardText([this](const std::string& text) {
      clipboard = text;
      return true;
    });
  }
  // Both handlers capture this fixture, so they have to be taken out before it is destroyed, or
  // later clipboard use would reach a dead object.
  void TearDown() override {
    plat::InstallClipboardText(previousRead_);
    plat::InstallSetClipboardText(previousWrite_);
    bw::BrushWindows::TearDown();
  }
  std::uint32_t Fore() const { return host_->control.GetForeColor(); }
  // Takes window coordinates, not those of a chip or the picker. The release carries an empty
  // shift state because the button is no longer held by then.
  void ClickAt(int x, int y) {
    color_->FormMouseDown(color_, mbLeft, TShiftState() << ssLeft, x, y);
    color_->FormMouseUp(color_, mbLeft, TShiftState(), x, y);
  }

  // nullopt stands for a clipboard without text, which is a different case from an empty string.
  std::optional<std::string> clipboard;
  plat::ClipboardTextImpl previousRead_;
  plat::SetClipboardTextImpl previousWrite_;
};

TEST_F(ColorWindow, TheSetItemTakesAHexadecimalCodeFromTheClipboard) {
  for (const char* text : {"#ff8000", "ff8000", "xff8000"}) {
    SCOPED_TRACE(text);
    // Back to black on each pass, so the copy captions read 000000 and the colour set by the
    // previous spelling cannot satisfy the checks.
    host_->control.ResetColors();
    clipboard = text;
    color_->PrepareMenu();
    EXPECT_TRUE(color_->SetItem->Enabled());
    EXPECT_EQ(color_->SetItem->Caption(), L"Set (#ff8000)");
    EXPECT_EQ(color_->CopyItem->Caption(), L"Copy (000000)");
    EXPECT_EQ(color_->CopySharpItem->Caption(), L"Copy (#000000)");
    color_->SetItemClick(color_->SetItem);
    // The code holds only red, green and blue; the alpha is filled in as FF. ff8000 gives 255, 128
    // and 0 in the labels below.
    EXPECT_EQ(Fore(), 0xFFFF8000u);
    // The recording host answers this bit by calling SyncFromControl(true) on the colour window.
    EXPECT_EQ(host_->masks.back(), 0x1000u);
    EXPECT_EQ(color_->LabelR->Caption(), L"R : 255");
    EXPECT_EQ(color_->LabelG->Caption(), L"G : 128");
    EXPECT_EQ(color_->LabelB->Caption(), L"B : 0");
    EXPECT_EQ(color_->LabelRGB->Caption(), L"#FF8000");
    EXPECT_EQ(color_->LabelDensity->Caption(), L"");
  }
  // The digits are shown as written; of seven characters the first goes, whatever it is.
  clipboard = "#Ab12eF";
  color_->PrepareMenu();
  EXPECT_EQ(color_->SetItem->Caption(), L"Set (#Ab12eF)");
  clipboard = "ff80000";
  // Seven characters without a #: dropping the first f leaves f80000, and the caption puts its own
  // # in front.
  color_->PrepareMenu();
  EXPECT_EQ(color_->SetItem->Caption(), L"Set (#f80000)");
}

// Every code stands whole between the window's edge and the picker, whatever its digits; the
// proportional face ran wide digits ("#DDDDDD") under the picker.
TEST_F(ColorWindow, TheHexadecimalCodeStaysClearOfThePicker) {
  for (const wchar_t digit : std::wstring(L"0123456789ABCDEF")) {
    const std::uint32_t value = std::stoul(std::wstring(6, digit), nullptr, 16);
    host_->control.SetForeColor(0xFF000000u | value);
    color_->UpdateLabels();
    // Stops the test on a wrong caption, since the width below would then be measured on other
    // text.
    ASSERT_EQ(color_->LabelRGB->Caption(), L"#" + std::wstring(6, digit));
    EXPECT_LE(color_->LabelRGB->Left() + CaptionWidth(*color_->LabelRGB), color_->PaintBox->Left()) << char(digit);
  }
}

// The cases are five digits after the #, a letter beyond f, a line end that is not trimmed away
// (eight characters), an empty text, no text, and an é, which is no digit and takes two bytes in
// UTF-8.
TEST_F(ColorWindow, AnyOtherClipboardTextLeavesSetDisabled) {
  const std::optional<std::string> texts[] = {"#ff800", "#gg8000", "FF8000\r\n", "", std::nullopt,
                                              "#ff800é"};
  for (const auto& text : texts) {
    clipboard = text;
    color_->PrepareMenu();
    EXPECT_FALSE(color_->SetItem->Enabled()) << text.value_or("(none)");
    EXPECT_EQ(color_->SetItem->Caption(), L"Set");
  }
}

// The alpha is left out of the code, and its letters are upper case.
TEST_F(ColorWindow, CopyPutsTheForegroundsCodeOnTheClipboard) {
  host_->control.SetForeColor(0xFF12ABEFu);
  color_->CopyItemClick(color_->CopyItem);
  EXPECT_EQ(clipboard, "12ABEF");
  color_->CopySharpItemClick(color_->CopySharpItem);
  EXPECT_EQ(clipboard, "#12ABEF");
  EXPECT_EQ(TFormColor::ColorToHexText(0xFFFF8000u), L"FF8000");
}

TEST_F(ColorWindow, TheDensityOfGreys) {
  // The percentage is cut, not rounded: 0x80 is 128, and 1 - 128/255 is 49.8 %, shown as 49; 0x01
  // gives 99.6 %, shown as 99. Red has unequal channels, so its label stays empty.
  const struct {
    std::uint32_t colour;
    const wchar_t* density;
  } cases[] = {{0xFF808080u, L"[ 49 % ]"}, {0xFF000000u, L"[ 100 % ]"}, {0xFFFFFFFFu, L"[ 0 % ]"},
               {0xFFFF0000u, L""},         {0xFF010101u, L"[ 99 % ]"}};
  for (const auto& c : cases) {
    host_->control.SetForeColor(c.colour);
    color_->UpdateLabels();
    EXPECT_EQ(color_->LabelDensity->Caption(), c.density) << std::hex << c.colour;
  }
}

TEST_F(ColorWindow, TheChipsSwapAndTheTransparentChipSwitches) {
  host_->control.SetForeColor(0xFF112233u);
  host_->control.SetBackColor(0xFF445566u);
  const int chipX = 8 + 5, chipY = 4 + 5;
  const int transparentX = 8 + 5, transparentY = 42 + 5;
  ClickAt(chipX, chipY);
  EXPECT_EQ(Fore(), 0xFF445566u);
  EXPECT_EQ(host_->control.GetBackColor(), 0xFF112233u);
  EXPECT_EQ(color_->picker.Slot(), 1);
  ClickAt(transparentX, transparentY);
  EXPECT_EQ(host_->control.transparentColor, 1);
  // The first click on the chips only leaves the transparent colour; the next swaps.
  ClickAt(chipX, chipY);
  EXPECT_EQ(host_->control.transparentColor, 0);
  EXPECT_EQ(Fore(), 0xFF445566u);
  ClickAt(chipX, chipY);
  EXPECT_EQ(Fore(), 0xFF112233u);
  // Not while a stroke is being drawn.
  host_->stroke = true;
  ClickAt(chipX, chipY);
  EXPECT_EQ(Fore(), 0xFF112233u);
  host_->stroke = false;
}

TEST_F(ColorWindow, TheChipsAreDrawnWithTheirFrames) {
  host_->control.SetForeColor(0xFF00FF00u);
  host_->control.SetBackColor(0xFF0000FFu);
  color_->Redraw();
  // A reference, so the checks after the second Redraw see the new drawing.
  const reru::CImage32& chips = color_->chipImage;
  EXPECT_EQ(chips.GetPixel(12, 12), 0xFF00FF00u);
  EXPECT_EQ(chips.GetPixel(30, 30), 0xFF0000FFu);
  // The red double frame of the foreground while the transparent colour is off.
  EXPECT_EQ(chips.GetPixel(0, 12), 0xFFFF0000u);
  EXPECT_EQ(chips.GetPixel(1, 12), 0xFFFF0000u);
  EXPECT_NE(color_->transparentImage.GetPixel(0, 0), 0xFFFF0000u);
  // The frame marks which of the two is in use, so it must leave the foreground chip when it
  // appears on the transparent one.
  host_->control.transparentColor = 1;
  color_->Redraw();
  EXPECT_NE(chips.GetPixel(0, 12), 0xFFFF0000u);
  EXPECT_EQ(color_->transparentImage.GetPixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(color_->transparentImage.GetPixel(1, 12), 0xFFFF0000u);
}

TEST_F(ColorWindow, DraggingOnThePickerSetsTheForegroundAndTheReleaseSyncsThePalette) {
  host_->calls.clear();
  const int px = color_->PaintBox->Left();
  const int py = color_->PaintBox->Top();
  // The top-right corner of the square: the pure hue (red at hue 0).
  const reru::NRECT square = color_->picker.SquareRect();
  color_->FormMouseDown(color_, mbLeft, TShiftState() << ssLeft, px + square.width - 1, py);
  EXPECT_TRUE(color_->picker.IsDragging());
  const std::uint32_t picked = Fore();
  // The press alone already sets the colour, before any move. The limits below are loose because
  // the corner pixel need not be the exact hue.
  EXPECT_EQ(picked, color_->picker.GetColor());
  EXPECT_GT((picked >> 16) & 0xFF, 200u);
  EXPECT_LT((picked >> 8) & 0xFF, 40u);
  // Moves without a button only redraw.
  color_->FormMouseMove(color_, TShiftState(), px + 2, py + square.height - 2);
  // The press has not been released yet, so it is the missing button in the shift state that keeps
  // the colour as it was.
  EXPECT_EQ(Fore(), picked);
  color_->FormMouseUp(color_, mbLeft, TShiftState(), px + 2, py + 2);
  EXPECT_FALSE(color_->picker.IsDragging());
  // The list is compared whole: one press, move and release give a single preview repaint and a
  // single palette sync.
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"tool previews", "palette clear"}));
}

TEST_F(ColorWindow, SyncFromControlMovesTheMarkerAndTellsThePalette) {
  host_->calls.clear();
  host_->control.SetForeColor(0xFF0000FFu);
  color_->SyncFromControl(false);
  EXPECT_EQ(color_->LabelRGB->Caption(), L"#0000FF");
  const std::uint32_t marked = color_->picker.GetColor();
  EXPECT_GT(marked & 0xFF, 200u);
  // Here the palette comes before the previews and is not cleared, the reverse of the order after
  // a drag.
  EXPECT_EQ(host_->calls, (std::vector<std::string>{"palette keep", "tool previews"}));
}

TEST_F(ColorWindow, FirstPlacementAndSettings) {
  EXPECT_EQ(color_->Width(), 212);
  EXPECT_EQ(color_->Height(), 196);
  // The host's navigator starts at 1068, 70, so the window first stands directly left of it, at
  // 856, with the tops level.
  EXPECT_EQ(color_->Left(), 1068 - 212);
  EXPECT_EQ(color_->Top(), 70);
  color_->pickerType = 1;
  color_->SaveSettings();
  // Compares the order of the keys too, so a renamed, missing or moved key fails.
  EXPECT_EQ(bw::SectionKeys(host_->config, "ColorWindow"),
            (std::vector<std::string>{"Left", "Top", "Width", "Height", "Visible", "Type"}));
}

class StoredColorWindow : public ColorWindow {
  // Runs before the forms are made, so the window finds these values when it is built.
  void BeforeForms() override {
    host_->config.SetNum("ColorWindow", "Left", 10);
    host_->config.SetNum("ColorWindow", "Type", 5);
    host_->config.SetBool("ColorWindow", "Visible", false);
  }
};

TEST_F(StoredColorWindow, AStoredTypeOutsideTheRangeGivesTheRing) {
  EXPECT_EQ(color_->Left(), 10);
  EXPECT_EQ(color_->picker.Layout(), 1);
  EXPECT_FALSE(color_->Visible());
  EXPECT_FALSE(color_->visibleSetting);
}

}  // namespace
