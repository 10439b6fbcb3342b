// The brush palette, the brush control, the colour and palette windows as the main window drives
// them: the end of start-up, the refresh bits, the Color and Brush actions, tool changes, files
// dropped on the palette during a long command and the close.

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/app/BrushWindowsCleanUp.h"

#include "app/About3.h"
#include "brush/BrushInfo.h"
#include "brush/BrushKinds.h"
#include "app/FormLast.h"
#include "app/FormRegistry.h"
#include "app/RefreshMask.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowHooks.h"
#include "app/about.h"
#include "app/main.h"
#include "foundation/ConfigFile.h"
#include "foundation/MangaTool.h"
#include "foundation/Progress.h"
#include "input/state/MangaControl.h"
#include "objects/ObjectWin.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/StackedWindows.h"
#include "panels/tools/ProgressWin.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolWindowHost.h"
#include "panels/tools/ToolbarWin.h"
#include "forms/ActnList.h"
#include "platform/MessagePump.h"
#include "project/NewWin.h"
#include "tests/fileformats/pictures/PictureFiles.h"
#include "tests/app/MainFormFixture.h"

// Qt's own words (slots among them) after the program's headers.
#include "tests/app/DesktopDrop.h"

namespace {

class BrushWindowsWiring : public MainFormFixture {
 protected:
  std::optional<DeskAroundFirstPlaces> desk_;
  // The main window's size before the tool windows are made around it (none: the platform's).
  std::optional<TRect> mainWindow_;
  void SetUp() override {
    MainFormFixture::SetUp();
    desk_.emplace();
    if (mainWindow_) form_->SetBounds(mainWindow_->Left, mainWindow_->Top, mainWindow_->Width(), mainWindow_->Height());
    reru::GetMangaTool().Reset();
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
    ASSERT_NE(FormBrush, nullptr);
    ASSERT_NE(FormBrushControl, nullptr);
    ASSERT_NE(FormColor, nullptr);
    ASSERT_NE(FormPalette, nullptr);
  }
  void TearDown() override {
    FreeBrushWindows();
    // The layer panel too: a later test's Layer actions would run on this one.
    for (TForm* form : std::initializer_list<TForm*>{FormObject, FormLayer, FormControl, FormToolbar, FormResource, FormNew,
                                                     FormLast, AboutBox, AboutBox3}) {
      if (form != nullptr) TObject::Free(form);
    }
    ClearFormCreators();
    InstallToolWindowHost(nullptr);
    InstallBrushWindowHost(nullptr);
    MainFormFixture::TearDown();
    reru::GetMangaTool().Reset();
  }
  reru::CMangaControl& Control() { return *ShellHooks().control; }
  bool Run(const wchar_t* action) {
    TAction* a = form_->FindAction(action);
    return a != nullptr && a->Execute();
  }
};

TEST_F(BrushWindowsWiring, StartUpAppliesTheSelectedBrushAndTheBrushControlShowsIt) {
  ASSERT_FALSE(FormBrush->brushes.empty());
  reru::CBrushInfo* selected = FormBrush->SelectedBrush();
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(Control().GetBrushInfo(), selected);
  EXPECT_EQ(FormBrushControl->view.Brush(), selected);
  // The gear comes from the icon form, grey.
  bool opaque = false;
  for (int y = 0; y < FormBrush->gear.Height(); ++y) {
    for (int x = 0; x < FormBrush->gear.Width(); ++x) {
      const std::uint32_t p = FormBrush->gear.GetPixel(x, y);
      if ((p >> 24) == 0xFF) opaque = true;
      EXPECT_EQ(p & 0xFFFFFF, 0x808080u);
    }
  }
  EXPECT_TRUE(opaque);
  // The windows stand in a column without covering one another.
  EXPECT_LE(FormBrushControl->Top() + FormBrushControl->Height(), FormBrush->Top());
}

// Beside a main window as tall as a desk of 1000 pixels, where the windows' first places leave the
// columns along its right edge room for them all (a shorter one has them fitted elsewhere).
class BrushWindowsBesideATallMainWindow : public BrushWindowsWiring {
 protected:
  void SetUp() override {
    mainWindow_ = TRect{0, 0, 1596, 960};
    BrushWindowsWiring::SetUp();
  }
};

// At a first start the brush palette stands right above the layer information window, frame on
// frame. It used to be placed for an object window of another height, and covered the object
// window's title bar; that window came up over the brush list once a vector layer showed in it.
TEST_F(BrushWindowsBesideATallMainWindow, TheBrushListStandsOnTheLayerInformationWindowWithoutCoveringIt) {
  ASSERT_NE(FormObject, nullptr);
  const int brushBottom = FormBrush->Top() + FormBrush->FrameExtraHeight() + FormBrush->Height();
  EXPECT_EQ(brushBottom, FormObject->Top());
  EXPECT_EQ(FormBrush->Left(), FormObject->Left());
}

// The option rows of an image or scatter brush make the brush control taller than the palette
// below it has room for: the palette keeps four rows of its list and goes down over the layer
// information window, which gives way in turn (its top below the palette, its lower edge where it
// was), so that neither covers the other's list. Once the rows go, both stand where they stood.
TEST_F(BrushWindowsWiring, TheLayerInformationWindowGivesWayToAPaletteLoweredForTheRows) {
  ASSERT_NE(FormObject, nullptr);
  // A column of the three, frame on frame, clear of the other windows on the test's small desk (they
  // stand around its main window, along the right edge).
  FormBrush->SetBounds(20, 200, TFormBrush::kDefaultWidth, TFormBrush::kDefaultHeight);
  const TRect palette = DeskFrame(*FormBrush);
  FormObject->SetBounds(20, palette.Bottom, TFormObject::kDefaultWidth, 300);
  const TRect object = DeskFrame(*FormObject);
  FormBrushControl->PlaceDefault();
  ASSERT_EQ(DeskFrame(*FormBrushControl).Bottom, palette.Top);
  const int shortest = FormBrush->FrameExtraHeight() + FormBrush->ShortestHeight();
  reru::CBrushInfo* brush = FormBrush->SelectedBrush();
  ASSERT_NE(brush, nullptr);
  const int plain = brush->Type();
  bool lowered = false;
  for (const int kind : {int{reru::BrushBitmap}, int{reru::BrushScatter}, int{reru::BrushWatercolour}, plain}) {
    SCOPED_TRACE(kind);
    brush->SetKind(kind);
    FormBrushControl->SyncFromTool();
    const TRect control = DeskFrame(*FormBrushControl);
    const TRect list = DeskFrame(*FormBrush);
    const TRect below = DeskFrame(*FormObject);
    EXPECT_EQ(list.Top, control.Bottom);
    EXPECT_GE(list.Height(), std::min(shortest, palette.Height()));
    EXPECT_EQ(below.Top, std::max(object.Top, list.Bottom));
    EXPECT_EQ(below.Bottom, object.Bottom);
    EXPECT_EQ(below.Left, object.Left);
    lowered = lowered || list.Bottom > palette.Bottom;
  }
  EXPECT_TRUE(lowered);
  EXPECT_EQ(DeskFrame(*FormBrush), palette);
  EXPECT_EQ(DeskFrame(*FormObject), object);
}

TEST_F(BrushWindowsWiring, ToolChangesReachThePaletteAndTheBrushControl) {
  ShellHooks().toolWindows->SelectTool(1);
  EXPECT_EQ(FormBrushControl->view.Brush(), &Control().GetEraserInfo());
  ShellHooks().toolWindows->SelectTool(16);
  EXPECT_EQ(FormBrush->mode, 1);
  ShellHooks().toolWindows->SelectTool(0);
  EXPECT_EQ(FormBrush->mode, 0);
  EXPECT_EQ(FormBrushControl->view.Brush(), FormBrush->SelectedBrush());
}

TEST_F(BrushWindowsWiring, TheBrushActionsStepThroughBrushesAndSizes) {
  FormBrush->listView->Select(0);
  FormBrush->ApplyBrush();
  ASSERT_TRUE(Run(L"ActionBrushNext"));
  EXPECT_EQ(FormBrush->listView->Selected(), 1);
  EXPECT_EQ(Control().GetBrushInfo(), &FormBrush->brushes[1]);
  ASSERT_TRUE(Run(L"ActionBrushPrev"));
  EXPECT_EQ(FormBrush->listView->Selected(), 0);
  FormBrush->brushes[0].size = 14;
  ASSERT_TRUE(Run(L"ActionBrushLarge"));
  EXPECT_DOUBLE_EQ(FormBrush->brushes[0].size, 15);
  ASSERT_TRUE(Run(L"ActionBrushSmall"));
  EXPECT_DOUBLE_EQ(FormBrush->brushes[0].size, 12);
  // The palette's menu runs the same actions.
  EXPECT_EQ(FormBrush->BrushLargeItem->Action(), form_->FindAction(L"ActionBrushLarge"));
}

TEST_F(BrushWindowsWiring, TheColorActionsChangeTheToolStateAndTheColourWindowFollows) {
  Control().SetForeColor(0xFF123456u);
  Control().SetBackColor(0xFF654321u);
  ASSERT_TRUE(Run(L"ActionColorSwap"));
  EXPECT_EQ(Control().GetForeColor(), 0xFF654321u);
  EXPECT_EQ(FormColor->LabelRGB->Caption(), L"#654321");
  ASSERT_TRUE(Run(L"ActionColorTrans"));
  EXPECT_EQ(Control().transparentColor, 1);
  ASSERT_TRUE(Run(L"ActionColorToggle"));
  EXPECT_EQ(Control().transparentColor, 0);
  ASSERT_TRUE(Run(L"ActionColorToggle"));
  ASSERT_TRUE(Run(L"ActionColorForeBg"));
  EXPECT_EQ(Control().transparentColor, 0);
  ASSERT_TRUE(Run(L"ActionColorInit"));
  EXPECT_EQ(Control().GetForeColor(), 0xFF000000u);
  EXPECT_EQ(Control().GetBackColor(), 0xFFFFFFFFu);
  ASSERT_TRUE(Run(L"ActionColorWheel"));
  EXPECT_EQ(FormColor->pickerType, 1);
  EXPECT_EQ(FormColor->picker.Layout(), 1);
  ASSERT_TRUE(Run(L"ActionColorBar"));
  EXPECT_EQ(FormColor->picker.Layout(), 0);
  const bool locked = FormPalette->view.IsLocked();
  ASSERT_TRUE(Run(L"ActionColorLockPalette"));
  EXPECT_NE(FormPalette->view.IsLocked(), locked);
}

TEST_F(BrushWindowsWiring, RefreshBitsRedrawTheBrushAndColourWindows) {
  Control().SetForeColor(0xFF0000FFu);
  form_->UpdateForms(0x1000);
  EXPECT_EQ(FormColor->LabelRGB->Caption(), L"#0000FF");
  FormBrush->FormResize(FormBrush);
  FormBrush->brushes[0].size = 77;
  form_->UpdateForms(0x4);
  EXPECT_DOUBLE_EQ(FormBrushControl->view.SizeBar().GetValue(), 77);
  EXPECT_EQ(FormBrushControl->StatusBar->SimpleText(), L"Diameter: 77.0 [px]");
  FormBrush->listView->ListImage().Fill(0);
  form_->UpdateForms(0x400);
  EXPECT_NE(FormBrush->listView->ListImage().GetPixel(100, 5), 0u);
}

// Files dropped on the palette while a long command's progress window lets events through are
// refused, with the wait message: taken under the command, an image brush's design dialog came up
// over the progress window and several patterns ran a progress of their own inside the command's;
// kept for its end, they came in long after the drop. With no command running a drop is taken at
// once.
TEST_F(BrushWindowsWiring, FilesDroppedOnThePaletteDuringALongCommandAreRefused) {
  pictest::TempFolder dir;
  pictest::PngSpec png;
  png.width = 4;
  png.height = 4;
  png.colorType = PNG_COLOR_TYPE_GRAY;
  png.rows.assign(4, std::vector<std::uint8_t>(4, 90));
  for (const char* name : {"stamp.png", "first.png", "cloth.png", "paper.png"}) {
    ASSERT_TRUE(pictest::WritePng(dir.Utf8(name), png));
  }
  ASSERT_NE(FormProgress, nullptr);
  ASSERT_NE(FormBrushDesign, nullptr);
  FormBrush->Show();
  Pump();
  const auto drop = [&](int page, const std::vector<std::wstring>& files) {
    FormBrush->SetMode(page);
    EXPECT_TRUE(tvtest::DropFromDesktop(FormBrush->ClientWidget(), QPoint(20, 20), files));
  };
  const auto patternNames = [] {
    std::vector<std::wstring> names;
    for (const reru::CTextureInfo& p : FormBrush->patterns) names.push_back(p.Name);
    return names;
  };
  // The design dialog of a new brush is answered OK wherever it comes up.
  int designShown = 0;
  bool designUnderCommand = false;
  QTimer answer;
  answer.setInterval(5);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (!FormBrushDesign->Visible()) return;
    ++designShown;
    if (reru::IsProgressRunning()) designUnderCommand = true;
    FormBrushDesign->SetModalResult(mrOk);
  });
  answer.start();

  drop(1, {dir.Path("first.png")});
  std::vector<std::wstring> patterns = patternNames();
  ASSERT_FALSE(patterns.empty());
  EXPECT_EQ(patterns.back(), L"first.png") << "with no command running, at once";
  const std::size_t brushes = FormBrush->brushes.size();

  // Once, from the event loop of the progress window's first report.
  bool dropped = false;
  const plat::MessagePumpImpl previous = plat::InstallMessagePump([&] {
    if (dropped) return;
    dropped = true;
    drop(0, {dir.Path("stamp.png")});
    drop(1, {dir.Path("cloth.png"), dir.Path("paper.png")});
  });
  reru::BeginProgress(false);
  reru::TProgressInfo info;
  info.percent = 50.0;
  EXPECT_TRUE(reru::GetProgressCallback()(info));
  ASSERT_TRUE(dropped);
  form_->TimerWatchTimer(form_);
  EXPECT_EQ(FormBrush->brushes.size(), brushes);
  EXPECT_EQ(patternNames(), patterns);
  EXPECT_EQ(designShown, 0);

  EXPECT_EQ(form_->StatusBar->Panel(0).Text, MainMessageText(kMainMsgWaitForCommand));

  reru::EndProgress();
  plat::InstallMessagePump(previous);
  EXPECT_FALSE(reru::IsProgressRunning());
  // Nothing of the drops was kept for the command's end.
  form_->TimerWatchTimer(form_);
  Pump(60);
  form_->TimerWatchTimer(form_);
  answer.stop();
  EXPECT_EQ(FormBrush->brushes.size(), brushes);
  EXPECT_EQ(designShown, 0);
  EXPECT_FALSE(designUnderCommand);
  EXPECT_EQ(patternNames(), patterns);
  EXPECT_TRUE(messages_.empty());
  // And a drop after it is taken at once again.
  drop(1, {dir.Path("cloth.png")});
  patterns.push_back(L"cloth.png");
  EXPECT_EQ(patternNames(), patterns);
}

TEST_F(BrushWindowsWiring, ClosingWritesTheWindowsAndTheBrushFiles) {
  FormPalette->pages[0].push_back({0xFF102030u, L"kept"});
  TCloseAction action = caHide;
  form_->FormClose(form_, action);
  const reru::CConfigFile& config = form_->FConfig.ConfigFile;
  std::int32_t value = 0;
  for (const char* section : {"BrushWindow", "BrushControlWindow", "ColorWindow", "PaletteWindow"}) {
    EXPECT_TRUE(config.GetNum(section, "Left", value)) << section;
  }
  const std::wstring folder = form_->FSettingsFolder;
  for (const wchar_t* file : {L"brush.xml", L"brush_size.xml", L"palette/--.xml"}) {
    EXPECT_TRUE(std::filesystem::exists(folder + file)) << std::string(file, file + std::wcslen(file));
  }
  EXPECT_FALSE(FormBrush->Visible());
  EXPECT_FALSE(FormColor->Visible());
}

}  // namespace
