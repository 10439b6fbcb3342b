// A first start with fresh settings on the screens laptops and desktops have, at the scales their
// desktops are set to: every tool window can be reached where it comes up, after the Tab key has
// hidden and shown them, and after Window > Initialize.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/FormRegistry.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowHooks.h"
#include "app/ToolWindowPlaces.h"
#include "app/main.h"
#include "objects/ObjectWin.h"
#include "panels/brush/BrushControlWin.h"
#include "panels/brush/BrushWin.h"
#include "panels/brush/ColorWin.h"
#include "panels/tools/AlignWin.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/NaviWin.h"
#include "panels/tools/PaletteWin.h"
#include "panels/tools/ToolbarWin.h"
#include "panels/tools/UndoWin.h"
#include "tests/app/StartUpWindowsCleanUp.h"
#include "tests/app/MainFormFixture.h"
#include "tests/app/ToolWindowLayout.h"

// Qt's own words (slots among them) after the program's headers.
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMainWindow>

namespace {

struct Desk {
  // The screen in its own pixels, the desktop's scale in percent and the panel the desktop keeps
  // along the screen's lower edge, in interface pixels.
  int width, height, percent, panel;
  // Whether the windows have room to keep apart from one another but for a fifth of each: where
  // their frames add up to more than the screen below the menu holds (a small screen at 150 or
  // 200 %), windows lie over one another, every title bar still free and no window more under
  // others than it shows.
  bool room;
};

// The screens of laptops and desktops, each at the scales its desktop offers down to 576 interface
// pixels of height (a screen of 1280 x 720 at 125 %), with and without a panel; and the smaller
// interfaces that 150 % and 200 % give a laptop's screen, crowded.
constexpr Desk kDesks[] = {
    {1280, 720, 100, 0, true},    {1280, 720, 100, 40, true},   {1280, 720, 125, 0, true},
    {1366, 768, 100, 0, true},    {1366, 768, 100, 40, true},   {1366, 768, 125, 0, true},
    {1366, 768, 125, 32, true},   {1440, 900, 100, 0, true},    {1440, 900, 125, 0, true},
    {1440, 900, 150, 0, true},    {1536, 864, 100, 0, true},    {1536, 864, 125, 0, true},
    {1536, 864, 150, 0, true},    {1600, 900, 100, 0, true},    {1600, 900, 125, 0, true},
    {1600, 900, 150, 0, true},    {1920, 1080, 100, 0, true},   {1920, 1080, 100, 48, true},
    {1920, 1080, 125, 0, true},   {1920, 1080, 150, 0, true},   {1920, 1080, 150, 40, true},
    {2560, 1440, 100, 0, true},   {2560, 1440, 150, 0, true},   {2560, 1440, 200, 0, true},
    {3840, 2160, 150, 0, true},   {3840, 2160, 200, 0, true},   {1280, 720, 150, 0, false},
    {1366, 768, 150, 0, false},   {1920, 1080, 200, 0, false},
};

// The desk in interface pixels: the screen divided by the scale, less the panel.
TRect Screen(const Desk& d) {
  return {0, 0, static_cast<int>(std::lround(d.width * 100.0 / d.percent)),
          static_cast<int>(std::lround(d.height * 100.0 / d.percent))};
}
TRect WorkArea(const Desk& d) {
  TRect area = Screen(d);
  area.Bottom -= d.panel;
  return area;
}

// How a failure names the desk.
void PrintTo(const Desk& d, std::ostream* os) {
  *os << d.width << " x " << d.height << " at " << d.percent << " %";
  if (d.panel > 0) *os << " with a panel of " << d.panel;
}

std::string DeskName(const ::testing::TestParamInfo<Desk>& info) {
  const Desk& d = info.param;
  return std::to_string(d.width) + "x" + std::to_string(d.height) + "At" + std::to_string(d.percent) +
         (d.panel > 0 ? "Panel" + std::to_string(d.panel) : "");
}

class FirstPlaces : public MainFormFixture, public ::testing::WithParamInterface<Desk> {
 protected:
  void SetUp() override {
    QFile::remove(QString::fromStdWString(TestSettingsFolder() + L"config.xml"));
    const TRect screen = Screen(GetParam());
    const TRect area = WorkArea(GetParam());
    desk_.emplace(plat::MonitorArea{screen.Left, screen.Top, screen.Width(), screen.Height()},
                  plat::MonitorArea{area.Left, area.Top, area.Width(), area.Height()});
    // As the program starts: the main window reads the (missing) settings, is shown, and the
    // placing at its first activation is set up before every other window is made in its order.
    MainFormFixture::SetUp();
    form_->Show();
    ArrangeToolWindowsOnceFramed(form_->FConfig.ConfigFile);
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
    for (const TForm* window : Windows()) ASSERT_NE(window, nullptr);
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(form_->Window(), &activation);
    Pump();
  }
  void TearDown() override {
    FreeStartUpWindows();
    MainFormFixture::TearDown();
    desk_.reset();
    QFile::remove(QString::fromStdWString(TestSettingsFolder() + L"config.xml"));
  }
  static std::vector<TForm*> Windows() {
    return {FormNavi,  FormLayer, FormObject,  FormColor, FormPalette,      FormToolbar,
            FormAlign, FormControl, FormBrush, FormBrushControl, FormUndo};
  }
  static std::vector<std::array<int, 4>> Places() {
    std::vector<std::array<int, 4>> places;
    for (const TForm* window : Windows()) places.push_back(Place(window->BoundsRect()));
    return places;
  }
  // What keeps a window out of reach: "" when every one is shown on the work area with its title
  // bar free and none more than a fifth under others (a half, on a crowded desk).
  std::string Unreachable() const {
    std::string why;
    const TRect area = WorkArea(GetParam());
    for (const TForm* window : Windows()) {
      if (!window->Visible()) why += Name(*window) + " hidden; ";
      if (!Inside(Frame(*window), area)) why += Name(*window) + " at " + Text(Frame(*window)) + "; ";
    }
    why += CoveredTitleBars(Windows(), *form_);
    why += MostlyUnderOthers(Windows(), GetParam().room ? 20 : 50);
    return why;
  }
  std::optional<TestDesk> desk_;
};

TEST_P(FirstPlaces, EveryToolWindowCanBeReached) {
  EXPECT_EQ(Unreachable(), "") << "at the first start";
  // The tool options window as tall as it gets, with the bucket's options: the windows below it
  // keep their title bars and are not covered beyond the bound either.
  ShellHooks().toolWindows->SelectTool(12);
  ASSERT_EQ(FormControl->ClientHeight(), FormControl->TallestClientHeight());
  EXPECT_EQ(Unreachable(), "") << "with the bucket's options";
  ShellHooks().toolWindows->SelectTool(0);
}

// The brush control's first place is right above the brush palette, frame on frame: where the
// palette has to go elsewhere, the control goes along. Only a crowded desk parts them.
TEST_P(FirstPlaces, TheBrushControlStandsOnTheBrushPalette) {
  if (!GetParam().room) GTEST_SKIP() << "a crowded desk";
  const TRect control = Frame(*FormBrushControl);
  const TRect palette = Frame(*FormBrush);
  EXPECT_EQ(Place(control), (std::array<int, 4>{palette.Left, palette.Top - control.Height(), palette.Width(),
                                                 control.Height()}));
}

// The Tab key hides them all and shows every one again exactly where it was.
TEST_P(FirstPlaces, TabTwicePutsEveryWindowBack) {
  const std::vector<std::array<int, 4>> first = Places();
  TAction* tab = form_->FindAction(L"ActionWindowTab");
  ASSERT_NE(tab, nullptr);
  ASSERT_TRUE(tab->Execute());
  for (const TForm* window : Windows()) EXPECT_FALSE(window->Visible()) << Name(*window);
  ASSERT_TRUE(tab->Execute());
  EXPECT_EQ(Places(), first);
  EXPECT_EQ(Unreachable(), "");
}

// Window > Initialize gives the very places of the first start.
TEST_P(FirstPlaces, InitializeGivesTheFirstPlaces) {
  const std::vector<std::array<int, 4>> first = Places();
  ASSERT_TRUE(form_->ActionWindowInit->Execute());
  ASSERT_EQ(messages_.size(), 1u) << "the question before the windows go back";
  EXPECT_EQ(Places(), first);
  EXPECT_EQ(Unreachable(), "");
}

INSTANTIATE_TEST_SUITE_P(Desks, FirstPlaces, ::testing::ValuesIn(kDesks), DeskName);

}  // namespace
