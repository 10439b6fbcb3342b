// The Color and Window menus on the real colour, palette and brush windows: what the menus show
// of them, and what their actions do to them and to the colours.

#include <gtest/gtest.h>

#include "tests/app/BrushWindowsCleanUp.h"

#include "app/About3.h"
#include "app/FormLast.h"
#include "app/FormRegistry.h"
#include "app/GridSetWin.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowHooks.h"
#include "app/about.h"
#include "app/main.h"
#include "document/MangaEngine.h"
#include "document/MangaEngineCMS.h"
#include "document/MangaLayer.h"
#include "input/MangaEvent.h"
#include "input/MangaEventBrush.h"
#include "input/state/MangaControl.h"
#include "objects/ObjectWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/CustomLayerWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/ToolbarWin.h"
#include "project/NewWin.h"
#include "tests/app/CommandFixture.h"
#include "tests/document/IccTestProfiles.h"

namespace {

// Runs the main form's actions by name against real tool windows, then reads the outcome from the
// windows, the shared controller or the open document. SetUp installs the hooks and builds the
// registered forms, and TearDown takes them down again. Menu state is read in two steps: Open
// calls the menu's click handler, and only then do Checked and Enabled look at its items. Colours
// and the remembered visibility flags outlive a single action, so the tests set them to known
// values before they act.
class MenuToolWindowsTest : public CommandFixture {
 protected:
  // The creator list is emptied before it is filled, so CreateRegisteredForms builds from this
  // registration alone. The four windows asserted here are dereferenced by the tests without a
  // further check.
  void SetUp() override {
    CommandFixture::SetUp();
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
    ASSERT_NE(FormColor, nullptr);
    ASSERT_NE(FormPalette, nullptr);
    ASSERT_NE(FormBrush, nullptr);
    ASSERT_NE(FormBrushControl, nullptr);
  }
  // Windows go first, while the hosts they were built with are still installed; the hosts are then
  // cleared and the base fixture goes last. The null check lets the list name forms that may not
  // exist in a given run.
  void TearDown() override {
    FreeBrushWindows();
    for (TForm* form : std::initializer_list<TForm*>{FormObject, FormLayer, FormCustomLayer, FormGridSet, FormControl, FormToolbar, FormResource, FormNew, FormLast,
                                                     AboutBox, AboutBox3}) {
      if (form != nullptr) TObject::Free(form);
    }
    ClearFormCreators();
    InstallToolWindowHost(nullptr);
    InstallBrushWindowHost(nullptr);
    CommandFixture::TearDown();
  }
  reru::CMangaControl& Control() { return *ShellHooks().control; }
  // Calls the handler directly with the item as its own sender, so no menu has to appear on
  // screen.
  void Open(const wchar_t* menu) {
    TMenuItem* item = form_->FindMenuItem(menu);
    item->OnClick(item);
  }
  bool Checked(const wchar_t* item) { return form_->FindMenuItem(item)->Checked(); }
  bool Enabled(const wchar_t* item) { return form_->FindMenuItem(item)->Enabled(); }
  void Run(const wchar_t* action) { ASSERT_TRUE(form_->FindAction(action)->Execute()); }
  void Paint(std::uint32_t fore, std::uint32_t back, int transparent) {
    Control().SetForeColor(fore);
    Control().SetBackColor(back);
    Control().transparentColor = transparent;
  }
};

TEST_F(MenuToolWindowsTest, ThePickerChoiceResetsTheColoursAndTheColorMenuShowsThePickerAndTheLock) {
  OpenDocument();
  // The wheel comes first and the bar second, so each of the two menu items is seen both checked
  // and unchecked.
  for (const wchar_t* action : {L"ActionColorWheel", L"ActionColorBar"}) {
    // Neither colour is black or white, so the values expected below can only come from the reset.
    Paint(0xFF123456u, 0xFF654321u, 0);
    Run(action);
    EXPECT_EQ(Control().GetForeColor(), 0xFF000000u);
    EXPECT_EQ(Control().GetBackColor(), 0xFFFFFFFFu);
    const bool wheel = FormColor->pickerType == 1;
    // Wrapping the literal in a wstring compares the text; two bare pointers would compare
    // addresses.
    EXPECT_EQ(wheel, action == std::wstring(L"ActionColorWheel"));
    Open(L"ColorItem");
    EXPECT_EQ(Checked(L"ColorWheelItem"), wheel);
    EXPECT_EQ(Checked(L"ColorBarItem"), !wheel);
  }
  // The starting state is read, not assumed: the first run must give its opposite and the second
  // must bring it back.
  const bool locked = FormPalette->view.IsLocked();
  Run(L"ActionColorLockPalette");
  Open(L"ColorItem");
  EXPECT_EQ(Checked(L"ColorLockPaletteItem"), !locked);
  Run(L"ActionColorLockPalette");
  Open(L"ColorItem");
  EXPECT_EQ(Checked(L"ColorLockPaletteItem"), locked);
}

TEST_F(MenuToolWindowsTest, ColourCommandsLeaveTheColoursAloneWhileAStrokeIsDrawn) {
  TMDIChild* child = OpenDocument();
  ASSERT_NE(child->Event().GetBrush(), nullptr);
  // Sets the drawing flag by hand, which stands for a stroke in progress without sending any
  // pointer input.
  child->Event().GetBrush()->SetDrawing(true);
  // The wheel and bar choices belong here too, since outside a stroke they reset both colours.
  for (const wchar_t* action : {L"ActionColorInit", L"ActionColorSwap", L"ActionColorForeBg", L"ActionColorTrans",
                                L"ActionColorToggle", L"ActionColorBar", L"ActionColorWheel"}) {
    // Painted afresh on each pass, so a colour changed by one action cannot make the next one
    // fail.
    Paint(0xFF123456u, 0xFF654321u, 1);
    Run(action);
    EXPECT_EQ(Control().GetForeColor(), 0xFF123456u) << QString::fromWCharArray(action).toStdString();
    EXPECT_EQ(Control().GetBackColor(), 0xFF654321u);
    EXPECT_EQ(Control().transparentColor, 1);
  }
  // Once the stroke has ended the same command takes effect.
  child->Event().GetBrush()->SetDrawing(false);
  // The last pass left 0xFF123456 in front and 0xFF654321 behind, so a working swap puts
  // 0xFF654321 in front.
  Run(L"ActionColorSwap");
  EXPECT_EQ(Control().GetForeColor(), 0xFF654321u);
}

TEST_F(MenuToolWindowsTest, TheWindowMenuShowsAndTogglesTheColourPaletteAndBrushWindows) {
  struct Case {
    const wchar_t* item;
    const wchar_t* action;
    TForm* form;
    // Points into the form itself, so reading it after an action gives the value that action left
    // there.
    bool* remembered;
  };
  const Case cases[] = {
      {L"WindowColorItem", L"ActionWindowColor", FormColor, &FormColor->visibleSetting},
      {L"WindowPaletteItem", L"ActionWindowPalette", FormPalette, &FormPalette->visibleSetting},
      {L"WindowBrushItem", L"ActionWindowBrush", FormBrush, &FormBrush->visibleSetting},
      {L"WindowBrushControlItem", L"ActionWindowBrushControl", FormBrushControl, &FormBrushControl->visibleSetting},
  };
  for (const Case& c : cases) {
    const std::string name = QString::fromWCharArray(c.item).toStdString();
    // Visibility and the remembered flag are both forced on, so the first run of the action must
    // hide the window whatever state it started in.
    c.form->Show();
    *c.remembered = true;
    Open(L"WindowItem");
    EXPECT_TRUE(Enabled(c.item)) << name;
    EXPECT_TRUE(Checked(c.item)) << name;
    Run(c.action);
    EXPECT_FALSE(c.form->Visible()) << name;
    EXPECT_FALSE(*c.remembered) << name;
    Open(L"WindowItem");
    EXPECT_FALSE(Checked(c.item)) << name;
    // The second run starts from a hidden window with its flag cleared, and must restore both.
    Run(c.action);
    EXPECT_TRUE(c.form->Visible()) << name;
    EXPECT_TRUE(*c.remembered) << name;
  }
}

TEST_F(MenuToolWindowsTest, TabHidesTheColourWindowAndBringsBackThePaletteAsRemembered) {
  FormColor->Show();
  FormColor->visibleSetting = true;
  FormPalette->Show();
  FormPalette->visibleSetting = true;
  // The palette is not one that Tab hides.
  form_->FConfig.TabPalette = false;
  Run(L"ActionWindowTab");
  EXPECT_FALSE(FormColor->Visible());
  EXPECT_TRUE(FormPalette->Visible());
  // Closed meanwhile, it stays closed when the others come back.
  Run(L"ActionWindowPalette");
  // By now the colour window is hidden by Tab and the palette by its own action. This second Tab
  // restores only the first, because the palette's remembered flag was cleared when it was closed.
  Run(L"ActionWindowTab");
  EXPECT_TRUE(FormColor->Visible());
  EXPECT_FALSE(FormPalette->Visible());
  form_->FConfig.TabPalette = true;
}

TEST_F(MenuToolWindowsTest, TheLayerActionsOnlyThePanelRunsReachTheLayerPanel) {
  TMDIChild* child = OpenDocument();
  Run(L"ActionLayerAdd8");
  reru::CMangaEngine& document = *child->Document();
  ASSERT_EQ(document.GetLayers().Count(), 2);
  reru::CMangaLayer& layer = *document.GetCurrentLayer();
  ASSERT_TRUE(layer.Is8bpp());

  // Mask, then stencil, then off again: the same choice twice takes it back.
  Run(L"ActionLayerMask");
  EXPECT_TRUE(layer.IsMasking());
  EXPECT_EQ(layer.GetMaskingType(), 0);
  // Choosing the other type while masking is on switches from type 0 to type 1 without turning
  // masking off; only repeating the same type does that.
  Run(L"ActionLayerMaskInv");
  EXPECT_TRUE(layer.IsMasking());
  EXPECT_EQ(layer.GetMaskingType(), 1);
  Run(L"ActionLayerMaskInv");
  EXPECT_FALSE(layer.IsMasking());

  Control().SetForeColor(0xFF336699u);
  Run(L"ActionLayerFore2Layer");
  EXPECT_EQ(layer.GetColor(), 0xFF336699u);
  // Without this change the foreground would still hold 0xFF336699, and the copy back from the
  // layer would pass without doing anything.
  Control().SetForeColor(0xFF000000u);
  Run(L"ActionLayerLayer2Fore");
  EXPECT_EQ(Control().GetForeColor(), 0xFF336699u);
  // The colour is one undo step.
  ASSERT_TRUE(child->UndoStep(false));
  EXPECT_NE(layer.GetColor(), 0xFF336699u);
}

TEST_F(MenuToolWindowsTest, TheGradientPreviewIsShownThroughTheDocumentsColourManagement) {
  // Each call draws on a new 40 by 20 checkered image and returns its 800 pixels row by row, so
  // two results differ only if the state behind the drawing changed.
  auto preview = [] {
    reru::CImageViewWin32 image(40, 20);
    image.FillChecker(0xFFFFFFFFu, 0xFF808080u, 4);
    ToolWindowHost().DrawGradientPreview(image, ToolWindowHost().Control());
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < image.Height(); ++y)
      for (int x = 0; x < image.Width(); ++x) pixels.push_back(image.GetPixel(x, y));
    return pixels;
  };
  // Must be taken before OpenDocument, since it is the reference for both later comparisons.
  const std::vector<std::uint32_t> plain = preview();  // no document: as drawn
  TMDIChild* child = OpenDocument();
  reru::CMangaEngineCMS& cms = *child->Document()->GetCMS();
  EXPECT_EQ(preview(), plain);  // colour management off
  const std::vector<std::uint8_t> display = dt::DisplayProfile();
  const std::vector<std::uint8_t> srgb = dt::SrgbProfile();
  ASSERT_TRUE(cms.SetMonitorProfile(display.data(), display.size()));
  ASSERT_TRUE(cms.SetRgbProfile(srgb.data(), srgb.size()));
  cms.SetEnabled(true);
  cms.RebuildTransforms();
  ASSERT_TRUE(cms.HasMonitorProfile());
  const std::vector<std::uint32_t> managed = preview();
  // With equal sizes established, the inequality below can only mean different pixel values.
  ASSERT_EQ(managed.size(), plain.size());
  EXPECT_NE(managed, plain);
  cms.SetEnabled(false);
}

}  // namespace
