// The Edit, Select, Filter and View actions on a real document window: undo and redo, copy,
// the selection commands and display, the filters and their retry, zoom, the view's rotation,
// the display switches, the background and the onion-skin mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "document/MangaEngineAnimation.h"
#include "document/MangaEngineCMS.h"
#include "imaging/ClipboardImage.h"
#include "imaging/MangaSystem.h"
#include "platform/ClipboardData.h"
#include "platform/Keys.h"
#include "tests/app/MenuFixture.h"
#include "platform/MessageBox.h"
#include "view/MangaViewFloating.h"
#include "view/MangaViewInfo.h"

namespace {

using reru::CMangaLayer;

// Keeps each log line for the tests to read. Visible answers true so that code which asks before
// writing does not skip its lines.
class RecordingLog : public IDebugLog {
 public:
  std::vector<std::wstring> lines;
  bool Visible() override { return true; }
  void Line(const std::wstring& text) override { lines.push_back(text); }
};

// Runs actions by name against open document windows and checks what they leave behind: pixels,
// the undo history, shared settings, log lines and the calls recorded by the fixture's panels and
// windows. Each test gets a clipboard held in memory and a recording log. The system settings are
// shared through the hooks, so tests that change them put the old values back themselves.
class MenuEditViewActionsTest : public MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    auto log = std::make_unique<RecordingLog>();
    // The hooks take ownership on the next line, so this pointer is only borrowed and is good for
    // as long as the hook stays installed.
    log_ = log.get();
    ShellHooks().debugLog = std::move(log);
    // Installing hands back the clipboard that was there before. It is kept so that TearDown can
    // return it, and nothing copied in a test reaches the desktop's own clipboard.
    previousClipboard_ = plat::InstallClipboard(std::make_unique<plat::MemoryClipboard>());
  }
  void TearDown() override {
    // Key state is global. Releasing the key here keeps a test that stops early from leaving Space
    // held for the next one.
    plat::SetKeyDown(plat::kVkSpace, false);
    plat::InstallClipboard(std::move(previousClipboard_));
    MenuFixture::TearDown();
  }
  double Zoom(TMDIChild* child) { return child->View().GetInfo()->Zoom(); }
  // Turns radians into degrees without bringing them into a fixed range, so tests that turn below
  // zero reduce the result themselves.
  double Degrees(TMDIChild* child) { return child->View().GetInfo()->GetAngle() * 180.0 / std::numbers::pi; }

  RecordingLog* log_ = nullptr;
  std::unique_ptr<plat::ClipboardStore> previousClipboard_;
};

// --- Undo and redo ----------------------------------------------------------------------------------------

TEST_F(MenuEditViewActionsTest, UndoAndRedoStepTheHistoryAndNameTheRecordKindInTheLog) {
  TMDIChild* child = OpenDocument();
  SelectRect(child, 0, 0, 10, 10);
  Run(L"ActionEditFill");
  // Counted after the fill, so the undo and redo that follow must come back to exactly this
  // number.
  const int steps = Steps(child);
  const std::string filled = NextUndo(child);
  ASSERT_FALSE(filled.empty());
  // Read before the undo, while the fill is still the next record to undo. Both log lines must
  // later name this same kind.
  const int kind = Undo(child)->NextUndo()->kind;
  const int buttons = panels_->undoButtons;
  Run(L"ActionEditUndo");
  EXPECT_EQ(child->Document()->GetCurrentLayer()->GetTile32().GetPixel(5, 5), 0u);
  EXPECT_EQ(log_->lines.back(), L"Undo: " + std::to_wstring(kind));
  // Only growth is required, so the buttons may be refreshed more than once for one undo.
  EXPECT_GT(panels_->undoButtons, buttons);
  Run(L"ActionEditRedo");
  EXPECT_EQ(child->Document()->GetCurrentLayer()->GetTile32().GetPixel(5, 5), 0xFF000000u);
  EXPECT_EQ(log_->lines.back(), L"Redo: " + std::to_wstring(kind));
  EXPECT_EQ(Steps(child), steps);
  // Nothing left to redo: the log says so.
  Run(L"ActionEditRedo");
  EXPECT_EQ(log_->lines.back(), L"Redo: -1");
}

TEST_F(MenuEditViewActionsTest, UndoDoesNothingWhileSpaceIsHeld) {
  TMDIChild* child = OpenDocument();
  SelectRect(child, 0, 0, 10, 10);
  Run(L"ActionEditFill");
  plat::SetKeyDown(plat::kVkSpace, true);
  // The held key must stop the command before it logs anything, so the line count is compared as
  // well as the pixel.
  const std::size_t lines = log_->lines.size();
  Run(L"ActionEditUndo");
  EXPECT_EQ(child->Document()->GetCurrentLayer()->GetTile32().GetPixel(5, 5), 0xFF000000u);
  EXPECT_EQ(log_->lines.size(), lines);
  // The same command works once the key is up, which shows that the key alone held it back.
  plat::SetKeyDown(plat::kVkSpace, false);
  Run(L"ActionEditUndo");
  EXPECT_EQ(child->Document()->GetCurrentLayer()->GetTile32().GetPixel(5, 5), 0u);
}

// --- Copy ------------------------------------------------------------------------------------------------------

TEST_F(MenuEditViewActionsTest, CopyTakesTheSelectedPixelsOrTheObjectPanelsObjects) {
  TMDIChild* child = OpenDocument();
  child->Document()->GetCurrentLayer()->GetTile32().SetPixel(4, 4, 0xFF102030u);
  SelectRect(child, 2, 2, 5, 5);
  Run(L"ActionEditCopy");
  // The whole list is compared, so copying pixels must not also ask the object panel for a copy.
  EXPECT_EQ(windows_->calls, std::vector<std::string>{"cut marks"});
  EXPECT_TRUE(reru::HasClipboardImage());
  windows_->calls.clear();
  OpenLayer(CMangaLayer::kVector);
  Run(L"ActionEditCopy");
  EXPECT_EQ(windows_->calls, std::vector<std::string>{"copy objects"});
}

TEST_F(MenuEditViewActionsTest, CutAndPasteOnAVectorLayerGoToTheObjectPanelUnlessAPictureIsThere) {
  TMDIChild* child = OpenDocument();
  OpenLayer(CMangaLayer::kVector);
  // Paste chooses by what the clipboard holds. A picture there would win over the object panel, so
  // the clipboard is emptied first.
  reru::ClearClipboard();
  windows_->calls.clear();
  Run(L"ActionEditCut");
  Run(L"ActionEditPaste");
  EXPECT_EQ(windows_->calls, (std::vector<std::string>{"cut objects", "paste objects"}));
  EXPECT_FALSE(child->Document()->GetCurrentLayer()->GetVectors().Count() > 0);
  // A picture on the clipboard is pasted as a picture, whatever the layer.
  reru::CImageTile32 picture;
  picture.Resize(4, 4);
  // The layer is still the vector one, so the picture on the clipboard is the only thing that
  // changes where this paste goes.
  reru::CopyTile32ToClipboard(picture);
  windows_->calls.clear();
  Run(L"ActionEditPaste");
  EXPECT_TRUE(std::find(windows_->calls.begin(), windows_->calls.end(), "paste objects") == windows_->calls.end());
}

TEST_F(MenuEditViewActionsTest, CutAndPasteMoveTheSelectedPixelsThroughTheClipboardBackInPlace) {
  TMDIChild* child = OpenDocument();
  reru::CMangaEngine& document = *child->Document();
  document.GetCurrentLayer()->GetTile32().SetPixel(4, 4, 0xFF102030u);
  SelectRect(child, 2, 2, 5, 5);
  Run(L"ActionEditCut");
  EXPECT_EQ(NextUndo(child), "Cut");
  EXPECT_EQ(document.GetCurrentLayer()->GetTile32().GetPixel(4, 4), 0u);
  EXPECT_TRUE(reru::HasClipboardImage());
  const int layers = document.GetLayers().Count();
  Run(L"ActionEditPaste");
  EXPECT_EQ(NextUndo(child), "Paste (32bpp)");
  // The paste goes into a new layer, which becomes the current one. The check below then reads
  // that layer at (4, 4), the place the pixel was cut from.
  ASSERT_EQ(document.GetLayers().Count(), layers + 1);
  EXPECT_EQ(document.GetCurrentLayer()->GetTile32().GetPixel(4, 4), 0xFF102030u);

  Run(L"ActionEditCopyMerged");
  EXPECT_TRUE(reru::HasClipboardImage());
}

TEST_F(MenuEditViewActionsTest, CutOnALockedLayerOnlySaysWhy) {
  std::vector<std::wstring> texts;
  auto previous = plat::InstallMessageBox([&](const plat::MessageBoxRequest& r) {
    texts.push_back(r.text);
    return plat::kMsgOk;
  });
  TMDIChild* child = OpenDocument();
  child->Document()->GetCurrentLayer()->GetTile32().SetPixel(4, 4, 0xFF102030u);
  child->Document()->GetCurrentLayer()->SetLocked(true);
  SelectRect(child, 2, 2, 5, 5);
  const int steps = Steps(child);
  Run(L"ActionEditCut");
  // Put back before the first ASSERT: a failing ASSERT returns at once, and the handler refers to
  // the local list of texts.
  plat::InstallMessageBox(previous);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], L"Cannot edit because the layer is locked");
  // A refused cut must not leave an empty step in the history.
  EXPECT_EQ(Steps(child), steps);
  EXPECT_EQ(child->Document()->GetCurrentLayer()->GetTile32().GetPixel(4, 4), 0xFF102030u);
}

// A packed 32-bpp bitmap of the given size, every pixel opaque white, as another program would put it.
std::vector<std::uint8_t> Dib32(int width, int height) {
  // A 40-byte header and four bytes per pixel, with no row padding needed at 32 bits. Dib32(64,
  // 64) gives 40 + 16384 = 16424 bytes. The 0xFF fill makes the pixels opaque white, and the
  // header part is cleared again below.
  std::vector<std::uint8_t> dib(40 + std::size_t(width) * height * 4, 0xFF);
  // Writes the lowest byte first, as the bitmap header needs: 40 becomes 28 00 00 00 in hex.
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) dib[at + i] = std::uint8_t(v >> (8 * i));
  };
  std::fill(dib.begin(), dib.begin() + 40, 0);
  put32(0, 40);
  put32(4, std::uint32_t(width));
  // A positive height means the rows run from bottom to top. With every pixel alike, the order
  // makes no difference here.
  put32(8, std::uint32_t(height));
  // The plane count and the bits per pixel are 16-bit fields, but 1 and 32 fit into their low
  // bytes. The compression field at offset 16 stays zero, which means uncompressed.
  dib[12] = 1;
  dib[14] = 32;
  put32(20, std::uint32_t(width) * height * 4);
  return dib;
}

TEST_F(MenuEditViewActionsTest, APasteOfADamagedPictureSaysWhyAndChangesNothing) {
  std::vector<std::wstring> texts;
  auto previous = plat::InstallMessageBox([&](const plat::MessageBoxRequest& r) {
    texts.push_back(r.text);
    return plat::kMsgOk;
  });
  TMDIChild* child = OpenDocument();
  reru::CMangaEngine& document = *child->Document();
  // A header that claims far more rows than the bytes that follow.
  std::vector<std::uint8_t> damaged = Dib32(64, 64);
  // Leaves 60 bytes after the header, 15 pixels of the 4096 that it announces.
  damaged.resize(100);
  plat::Clipboard().Replace({{plat::ClipFormat::Dib, damaged}});
  // The damaged picture must still count as present. Otherwise the paste would take the silent
  // path of an empty clipboard and this test would show nothing about reading it.
  ASSERT_TRUE(reru::HasClipboardImage());
  const int steps = Steps(child);
  const int layers = document.GetLayers().Count();
  Run(L"ActionEditPaste");
  // The handler is removed before the ASSERT, which could leave the test early while the handler
  // still refers to the local texts.
  plat::InstallMessageBox(previous);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], L"Cannot paste because the image on the clipboard cannot be read");
  EXPECT_EQ(Steps(child), steps);
  EXPECT_EQ(document.GetLayers().Count(), layers);
}

TEST_F(MenuEditViewActionsTest, APasteOfAPictureWiderThanALayerCanBeSaysWhyAndChangesNothing) {
  std::vector<std::wstring> texts;
  auto previous = plat::InstallMessageBox([&](const plat::MessageBoxRequest& r) {
    texts.push_back(r.text);
    return plat::kMsgOk;
  });
  TMDIChild* child = OpenDocument();
  reru::CMangaEngine& document = *child->Document();
  // One pixel wider than a layer can be. A single row keeps the data small, 40 + 32761 * 4 =
  // 131084 bytes, and the bitmap itself is complete, so only its width can be the reason for the
  // refusal.
  plat::Clipboard().Replace({{plat::ClipFormat::Dib, Dib32(32761, 1)}});
  const int steps = Steps(child);
  const int layers = document.GetLayers().Count();
  Run(L"ActionEditPaste");
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0], L"Cannot paste because the image on the clipboard is too large");
  EXPECT_EQ(Steps(child), steps);
  EXPECT_EQ(document.GetLayers().Count(), layers);
  // The widest picture a layer holds still pastes, without a word.
  texts.clear();
  // Exactly at the limit, so the width check must let 32760 through and refuse only what is above
  // it.
  plat::Clipboard().Replace({{plat::ClipFormat::Dib, Dib32(32760, 1)}});
  Run(L"ActionEditPaste");
  plat::InstallMessageBox(previous);
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(document.GetLayers().Count(), layers + 1);
  EXPECT_EQ(NextUndo(child), "Paste (32bpp)");
}

TEST_F(MenuEditViewActionsTest, APasteWithAnEmptyClipboardStaysSilent) {
  std::vector<std::wstring> texts;
  auto previous = plat::InstallMessageBox([&](const plat::MessageBoxRequest& r) {
    texts.push_back(r.text);
    return plat::kMsgOk;
  });
  TMDIChild* child = OpenDocument();
  // Replacing with no formats empties the clipboard. Having nothing to paste is not an error,
  // unlike a picture that is damaged or too wide.
  plat::Clipboard().Replace({});
  const int steps = Steps(child);
  Run(L"ActionEditPaste");
  plat::InstallMessageBox(previous);
  EXPECT_TRUE(texts.empty());
  EXPECT_EQ(Steps(child), steps);
}

TEST_F(MenuEditViewActionsTest, TheSelectionsTransformsStartTheFloatingTransformWithTheirPanel) {
  TMDIChild* child = OpenDocument();
  // Gives the selection some pixels, so that the transform has something to lift.
  child->Document()->GetCurrentLayer()->GetTile32().FillRect(2, 2, 20, 20, 0xFF102030u);
  SelectRect(child, 2, 2, 20, 20);
  Run(L"ActionSelectMesh");
  EXPECT_TRUE(child->View().GetFloating()->IsMesh());
  EXPECT_TRUE(child->View().GetFloating()->IsActive());
  EXPECT_TRUE(child->PanelMesh->Visible());
}

// --- Selection ---------------------------------------------------------------------------------------------------

TEST_F(MenuEditViewActionsTest, SelectAllDeselectAndInvertAreStepsOfTheSelection) {
  TMDIChild* child = OpenDocument(40, 30);
  // Fetched once and read after each command, so the commands must change this mask in place and
  // not put another in its stead.
  reru::CImageTile8& mask = child->Document()->GetSelects().ActiveItem()->GetImage();
  Run(L"ActionSelectAll");
  EXPECT_EQ(NextUndo(child), "Select (All)");
  // The last pixel of a 40 by 30 document, so the selection must reach the far corner.
  EXPECT_EQ(mask.GetPixel(39, 29), 255);
  Run(L"ActionSelectClear");
  EXPECT_EQ(NextUndo(child), "Select (Clear)");
  EXPECT_EQ(mask.GetPixel(3, 3), 0);
  SelectRect(child, 0, 0, 10, 10);
  Run(L"ActionSelectInverse");
  EXPECT_EQ(NextUndo(child), "Select (Inverse)");
  // (5, 5) lay inside the selected rectangle and (20, 20) outside, so inverting swaps their
  // values.
  EXPECT_EQ(mask.GetPixel(5, 5), 0);
  EXPECT_EQ(mask.GetPixel(20, 20), 255);
  // Not while a transform floats over the selection.
  floating_->active = true;
  const int steps = Steps(child);
  Run(L"ActionSelectAll");
  // The step count shows the refusal: a select all that went through would have added a step.
  EXPECT_EQ(Steps(child), steps);
}

TEST_F(MenuEditViewActionsTest, OneOfTheTwoSelectionDisplaysAlwaysStaysOn) {
  struct Case {
    int mode;
    int afterAnts;
    int afterColor;
  };
  // The modes behave like two bits, 1 for the ants and 2 for the colour. Each command flips its
  // own bit, and if that leaves none the other comes on: from 1, ants gives 2, while colour gives
  // 3. Values outside 1 to 3 pass through unchanged.
  const Case cases[] = {{1, 2, 3}, {2, 3, 1}, {3, 2, 1}, {0, 0, 0}, {7, 7, 7}};
  reru::CMangaSystem& system = *ShellHooks().system;
  const int saved = system.GetSelectDisplay();
  for (const Case& c : cases) {
    // The rule is checked first as a plain function and then through the actions, so a fault in
    // the wiring shows up apart from one in the rule.
    EXPECT_EQ(TMainForm::NextSelectDisplay(c.mode, true), c.afterAnts) << c.mode;
    EXPECT_EQ(TMainForm::NextSelectDisplay(c.mode, false), c.afterColor) << c.mode;
    system.SetSelectDisplay(c.mode);
    Run(L"ActionSelectAnts");
    EXPECT_EQ(system.GetSelectDisplay(), c.afterAnts);
    // The ants action has just changed the mode, so the starting value is set again for the colour
    // action.
    system.SetSelectDisplay(c.mode);
    Run(L"ActionSelectColor");
    EXPECT_EQ(system.GetSelectDisplay(), c.afterColor);
  }
  system.SetSelectDisplay(saved);
}

TEST_F(MenuEditViewActionsTest, TheSelectionColoursKeepTheirOpacitiesBetween16And240) {
  reru::CMangaSystem& system = *ShellHooks().system;
  const std::uint32_t savedColor = system.GetSelectColorValue();
  const std::uint8_t savedAlpha = system.GetSelectColorAlpha();
  const std::uint32_t savedQuick = system.GetQuickMaskColor();
  const std::uint8_t savedQuickAlpha = system.GetQuickMaskAlpha();
  struct Case {
    double bar;
    int stored;
  };
  // Fractions are cut off and not rounded, so 100.7 gives 100. The result is held to the range:
  // 300 comes down to 240, while 15.9 and -3 come up to 16.
  const Case cases[] = {{100.7, 100}, {240.9, 240}, {300, 240}, {15.9, 16}, {-3, 16}, {16, 16}};
  for (const Case& c : cases) {
    // The callback refers to the current case, which is fine because the action runs within the
    // same turn of the loop. Each later use installs a new callback.
    menuDialogs_->selectMode = [&](TSelectModeRequest& r) {
      r.maskColor = 0xFF00FF00u;
      r.maskAlpha = c.bar;
      r.quickColor = 0xFF123456u;
      r.quickAlpha = c.bar;
      return true;
    };
    Run(L"ActionSelectSettings");
    EXPECT_EQ(system.GetSelectColorAlpha(), c.stored) << c.bar;
    EXPECT_EQ(system.GetQuickMaskAlpha(), c.stored) << c.bar;
    EXPECT_EQ(system.GetSelectColorValue(), 0xFF00FF00u);
    EXPECT_EQ(system.GetQuickMaskColor(), 0xFF123456u);
  }
  // A value that is no number keeps the opacity; Cancel keeps everything.
  menuDialogs_->selectMode = [](TSelectModeRequest& r) {
    r.maskAlpha = std::numeric_limits<double>::quiet_NaN();
    return true;
  };
  Run(L"ActionSelectSettings");
  // 16 is what the last case of the table left behind.
  EXPECT_EQ(system.GetSelectColorAlpha(), 16);
  menuDialogs_->selectMode = [](TSelectModeRequest& r) {
    // The callback changes the request and then cancels, so a changed request alone must not reach
    // the settings.
    r.maskColor = 0xFF000000u;
    return false;
  };
  Run(L"ActionSelectSettings");
  // The accepted dialog before this one never set maskColor, so the request has to arrive filled
  // with the current settings for this colour to survive it.
  EXPECT_EQ(system.GetSelectColorValue(), 0xFF00FF00u);
  system.SetSelectColorValue(savedColor);
  system.SetSelectColorAlpha(savedAlpha);
  system.SetQuickMaskColor(savedQuick);
  system.SetQuickMaskAlpha(savedQuickAlpha);
}

// --- Filters -----------------------------------------------------------------------------------------------------

TEST_F(MenuEditViewActionsTest, MonochromeTurnsOnlyA32BitLayerGreyAsOneStep) {
  TMDIChild* child = OpenDocument();
  // A reference held across both filters, so they must write their result into this same plane.
  reru::CImageTile32& plane = child->Document()->GetCurrentLayer()->GetTile32();
  plane.SetPixel(3, 3, 0xFFFF0000u);
  Run(L"ActionFilterColorMonoY");
  EXPECT_EQ(NextUndo(child), "Filter (Mono/Y)");
  const std::uint32_t grey = plane.GetPixel(3, 3);
  // Equal low, middle and high colour bytes mean grey. The last of these checks also asks for less
  // than 0xFF, as pure red must not come out white.
  EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
  EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF);
  EXPECT_LT(grey & 0xFF, 0xFFu);
  plane.SetPixel(4, 4, 0xFF0000FFu);
  Run(L"ActionFilterColorMonoRGB");
  EXPECT_EQ(NextUndo(child), "Filter (Mono/RGB)");
  // Blue alone is averaged over three channels: (0 + 0 + 255) / 3 = 85, which is 0x55. The alpha
  // stays at 0xFF.
  EXPECT_EQ(plane.GetPixel(4, 4), 0xFF555555u);
  EXPECT_EQ(form_->FLastFilter, 9);
  // An 8-bit layer, and a locked layer, record nothing.
  for (int blocked = 0; blocked < 2; ++blocked) {
    TMDIChild* other = blocked == 0 ? OpenLayer(CMangaLayer::k8bpp) : OpenDocument();
    if (blocked == 1) other->Document()->GetCurrentLayer()->SetLocked(true);
    // Counted after the layer is set up and locked, so only the filter itself could change the
    // number.
    const int steps = Steps(other);
    Run(L"ActionFilterColorMonoY");
    EXPECT_EQ(Steps(other), steps) << blocked;
  }
}

TEST_F(MenuEditViewActionsTest, LastFilterRunsTheRememberedEntryAgainWithoutChangingIt) {
  OpenDocument();
  Run(L"ActionFilterRetry");
  // With no filter run yet there is nothing to repeat, and the command must pass without a call.
  EXPECT_TRUE(windows_->calls.empty());
  Run(L"ActionFilterColorLevel");
  Run(L"ActionFilterRetry");
  EXPECT_EQ(windows_->calls, (std::vector<std::string>{"filter 1", "filter 1"}));
  // The retry ran entry 1 again and left the remembered number alone, so it can be repeated any
  // number of times.
  EXPECT_EQ(form_->FLastFilter, 1);
  // A filter the layer does not take is remembered but not run.
  OpenLayer(CMangaLayer::k1bpp);
  Run(L"ActionFilterColorHSV");
  EXPECT_EQ(form_->FLastFilter, 5);
  Run(L"ActionFilterPixelNoise");
  EXPECT_EQ(windows_->calls.back(), "filter 17");
  // Two level calls and one noise call. The HSV filter in between was remembered but made no call
  // of its own.
  EXPECT_EQ(windows_->calls.size(), 3u);
}

// --- Zoom and rotation ---------------------------------------------------------------------------------------------

TEST_F(MenuEditViewActionsTest, TheFixedZoomsSetExactlyTheirFactors) {
  TMDIChild* child = OpenDocument(400, 300);
  struct Case {
    const wchar_t* action;
    double zoom;
  };
  const Case cases[] = {{L"ActionViewConst12", 0.125}, {L"ActionViewConst25", 0.25},
                        {L"ActionViewConst33", 1.0 / 3.0}, {L"ActionViewConst50", 0.5},
                        {L"ActionViewConst66", 2.0 / 3.0}, {L"ActionViewConst150", 1.5},
                        {L"ActionViewConst200", 2.0},      {L"ActionViewConst300", 3.0},
                        {L"ActionViewConst100", 1.0}};
  for (const Case& c : cases) {
    Run(c.action);
    // Compared exactly and not within a tolerance, so a third must be stored as the full double
    // 1.0 / 3.0 and not as a rounded 0.33.
    EXPECT_EQ(Zoom(child), c.zoom) << QString::fromWCharArray(c.action).toStdString();
  }
  EXPECT_EQ(0.3333333333333333, 1.0 / 3.0);
  // The table ends with the 100 percent action, so the steps start from 1.0. One step out would
  // only take back the step in, so two are needed to get below 1.
  Run(L"ActionViewZoomIn");
  EXPECT_GT(Zoom(child), 1.0);
  Run(L"ActionViewZoomOut");
  Run(L"ActionViewZoomOut");
  EXPECT_LT(Zoom(child), 1.0);
  Run(L"ActionViewFit");
  EXPECT_GT(Zoom(child), 0.0);
}

TEST_F(MenuEditViewActionsTest, TheViewTurnsByItsStepToTheNextMultipleAndMirrorSwapsTheDirections) {
  TMDIChild* child = OpenDocument();
  reru::CMangaSystem& system = *ShellHooks().system;
  const int saved = system.GetViewRotDeg();
  // A fixed step makes the expected angles independent of the stored setting, which is put back at
  // the end.
  system.SetViewRotDeg(30);
  Run(L"ActionViewLeft");
  EXPECT_NEAR(Degrees(child), 30.0, 1e-9);
  Run(L"ActionViewRight");
  Run(L"ActionViewRight");
  // Two turns right lead from 30 over 0 to -30. The remainder maps 330 to -30 as well, so the
  // check holds whichever way the view stores the angle.
  EXPECT_NEAR(std::remainder(Degrees(child), 360.0), -30.0, 1e-9);
  Run(L"ActionViewFlip");
  EXPECT_TRUE(child->View().GetInfo()->IsMirrored());
  // Mirrored, "left" turns the other way.
  Run(L"ActionViewLeft");
  // Starting from -30, an unmirrored left turn would go to 0. Mirrored, it goes on to -60.
  EXPECT_NEAR(std::remainder(Degrees(child), 360.0), -60.0, 1e-9);
  Run(L"ActionViewFlipInit");
  // The view was both mirrored and turned by 60 degrees, and one command must leave nothing of
  // that.
  EXPECT_FALSE(child->View().GetInfo()->IsTransformed());
  system.SetViewRotDeg(saved);
}

// --- Switches, background, onion skin ---------------------------------------------------------------------------------

TEST_F(MenuEditViewActionsTest, TheDisplaySwitchesInvertTheirSettingsAndTheirChecks) {
  reru::CMangaSystem& system = *ShellHooks().system;
  struct Case {
    const wchar_t* action;
    const wchar_t* item;
    // A function and not a stored value, so each call reads the setting afresh after the action
    // has run.
    std::function<bool()> setting;
  };
  const Case cases[] = {
      {L"ActionViewOpenFit", L"ViewOpenFitItem", [&] { return system.FitZoom(); }},
      {L"ActionViewRuler", L"ViewRulerItem", [&] { return system.RulerShow(); }},
      {L"ActionViewGrid", L"ViewGridItem", [&] { return system.GetGrid().GridShow; }},
      {L"ActionViewPixelGrid", L"ViewPixelGridItem", [&] { return system.GetGrid().GridZoomEnabled; }},
      {L"ActionViewLayerPreview", L"ViewLayerPreviewItem", [&] { return system.LayerPreview(); }},
      {L"ActionViewBrushSize", nullptr, [&] { return system.BrushsizeShow(); }},
  };
  for (const Case& c : cases) {
    const bool before = c.setting();
    Run(c.action);
    EXPECT_EQ(c.setting(), !before) << QString::fromWCharArray(c.action).toStdString();
    // The brush size switch is listed without a menu item, so only its setting is checked.
    if (c.item != nullptr) {
      EXPECT_EQ(Checked(c.item), !before);
    }
    // The second run checks the way back and also leaves the shared settings as the test found
    // them.
    Run(c.action);
    EXPECT_EQ(c.setting(), before);
  }
}

TEST_F(MenuEditViewActionsTest, TheBackgroundChangesAreStepsThatUndoGivesBack) {
  TMDIChild* child = OpenDocument();
  reru::CMangaEngine& document = *child->Document();
  const bool transparent = document.IsTransBG();
  Run(L"ActionViewTransBG");
  EXPECT_EQ(document.IsTransBG(), !transparent);
  EXPECT_EQ(NextUndo(child), "BG Color");
  ASSERT_TRUE(child->UndoStep(false));
  EXPECT_EQ(document.IsTransBG(), transparent);

  // Set directly on the document, which gives the undo below a known colour to return to.
  document.BgColor() = 0xFFFFFFFFu;
  menuDialogs_->background = [](reru::CMangaEngine& d) {
    d.BgColor() = 0xFF336699u;
    return true;
  };
  const int steps = Steps(child);
  Run(L"ActionViewBGColor");
  EXPECT_EQ(document.BgColor(), 0xFF336699u);
  // The dialog writes the colour into the document itself, so the action has to keep the old one
  // for its record. One accepted dialog makes exactly one step.
  EXPECT_EQ(Steps(child), steps + 1);
  ASSERT_TRUE(child->UndoStep(false));
  // Only the three colour bytes are compared, so the top byte may differ after the undo.
  EXPECT_EQ(document.BgColor() & 0xFFFFFFu, 0xFFFFFFu);
  // Cancel: the dialog put the colour back itself, and nothing is recorded.
  menuDialogs_->background = [](reru::CMangaEngine&) { return false; };
  const int before = Steps(child);
  Run(L"ActionViewBGColor");
  EXPECT_EQ(Steps(child), before);
}

TEST_F(MenuEditViewActionsTest, ColourManagementNeedsAMonitorProfileAndItsSettingsMarkTheDocument) {
  TMDIChild* child = OpenDocument();
  reru::CMangaEngineCMS& cms = *child->Document()->GetCMS();
  // A document takes the desktop's display profile, else sRGB; this one is left without.
  cms.UnloadProfile(reru::CMangaEngineCMS::kMonitor);
  Run(L"ActionViewCMS");
  // Without a monitor profile the action must leave colour management off, and the CMYK view below
  // likewise.
  EXPECT_FALSE(cms.IsEnabled());
  Run(L"ActionViewCMSCMYK");
  EXPECT_FALSE(cms.IsCmykView());
  const int intent = cms.GetIntent();
  // Changes the settings it was handed and then cancels. The document must still show its old
  // intent and must not be marked as changed.
  menuDialogs_->colorManagement = [](reru::CMangaEngineCMS& s) {
    s.SetIntent(3);
    return false;
  };
  Run(L"ActionViewCMSSettings");
  EXPECT_EQ(cms.GetIntent(), intent);
  EXPECT_FALSE(child->AskOnClose());
  menuDialogs_->colorManagement = [](reru::CMangaEngineCMS& s) {
    s.SetIntent(2);
    return true;
  };
  Run(L"ActionViewCMSSettings");
  EXPECT_EQ(cms.GetIntent(), 2);
  // Accepted settings mark the document, although this test expects no undo step for them.
  EXPECT_TRUE(child->AskOnClose());
  child->SetAskOnClose(false);
}

TEST_F(MenuEditViewActionsTest, OnionSkinModeSwitchesTheDocumentsAnimation) {
  TMDIChild* child = OpenDocument();
  EXPECT_FALSE(child->Document()->GetAnimation()->IsEnabled());
  Run(L"ActionViewOnion");
  EXPECT_TRUE(child->Document()->GetAnimation()->IsEnabled());
  // The same action switches both ways, so the second run must bring back the state checked at the
  // start.
  Run(L"ActionViewOnion");
  EXPECT_FALSE(child->Document()->GetAnimation()->IsEnabled());
}

}  // namespace
