// A start with settings written on a larger screen: the main window and the tool windows come up on
// the screen they are on now, with their title bars free, and Window > Initialize keeps them there.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "app/FormRegistry.h"
#include "app/ShellHooks.h"
#include "app/ToolWindowHooks.h"
#include "app/ToolWindowPlaces.h"
#include "app/main.h"
#include "brush/BrushKinds.h"
#include "foundation/ConfigFile.h"
#include "foundation/TextConvert.h"
#include "forms/ScreenFit.h"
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
#include "project/ProjectWin.h"
#include "tests/app/StartUpWindowsCleanUp.h"
#include "tests/app/MainFormFixture.h"
#include "tests/app/ToolWindowLayout.h"

// Qt's own words (slots among them) after the program's headers.
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QMainWindow>

namespace {

// The work area of the screen the program starts on now: 1600 x 1000 interface pixels (a screen
// of 3200 x 2000 at 200 %, or a smaller one at 100 %) less a panel at the bottom.
constexpr TRect kWorkArea{0, 0, 1600, 960};

struct KeptPlace {
  const char* section;
  int left, top, width, height;  // no size kept where width is 0
  bool hidden = false;
};

// As a run on a screen of 3200 x 2000 at 100 % left them: the main window filling that screen, the
// tool windows along its right edge and at its bottom. The tool bar stands where it does on the
// smaller screen too.
constexpr KeptPlace kKept[] = {
    {"MainWindow", 0, 0, 3196, 1972},
    {"NaviWindow", 2964, 47, 230, 200},     {"ColorWindow", 2752, 47, 212, 196},
    {"PaletteWindow", 2752, 268, 212, 100}, {"ToolWindow", 10, 60, 0, 0},
    {"AlignWindow", 2964, 272, 0, 0},       {"ControlWindow", 2964, 326, 0, 0},
    {"BrushControlWindow", 2752, 1371, 0, 0}, {"BrushWindow", 2752, 1479, 212, 220},
    {"ObjectWindow", 2752, 1724, 212, 225}, {"LayerWindow", 2964, 1559, 230, 390},
    {"UndoWindow", 2652, 1563, 0, 0},       {"ProjectWindow", 2000, 1500, 230, 360},
};

// The kept places with those of `changed` instead, by section.
std::vector<KeptPlace> KeptWith(std::initializer_list<KeptPlace> changed) {
  std::vector<KeptPlace> kept(std::begin(kKept), std::end(kKept));
  for (const KeptPlace& c : changed) {
    for (KeptPlace& k : kept) {
      if (std::string(k.section) == c.section) k = c;
    }
  }
  return kept;
}

class ScreenChangeStart : public MainFormFixture {
 protected:
  void SetUp() override {}
  // The main window reads the settings as it is made, then every other window in its order. With
  // `arrange`, the main window is shown and the placing at its first activation set up between,
  // as at the program's start.
  void Start(std::span<const KeptPlace> places, bool arrange) {
    reru::CConfigFile store;
    for (const KeptPlace& p : places) {
      store.SetNum(p.section, "Left", p.left);
      store.SetNum(p.section, "Top", p.top);
      if (p.width > 0) {
        store.SetNum(p.section, "Width", p.width);
        store.SetNum(p.section, "Height", p.height);
      }
      store.SetBool(p.section, "Visible", !p.hidden);
    }
    store.SetNum("MainWindow", "WindowState", 0);
    QDir().mkpath(QString::fromStdWString(TestSettingsFolder()));
    ASSERT_TRUE(store.Save(TestSettingsFolder() + L"config.xml"));
    MainFormFixture::SetUp();
    started_ = true;
    if (arrange) {
      form_->Show();
      ArrangeToolWindowsOnceFramed(form_->FConfig.ConfigFile);
    }
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
    for (const TForm* window : ToolWindows()) ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    if (started_) {
      FreeStartUpWindows();
      MainFormFixture::TearDown();
    }
    QFile::remove(QString::fromStdWString(TestSettingsFolder() + L"config.xml"));
  }
  // The desk becomes one screen of the given bounds and work area (the fixture's desk puts the
  // toolkit's list back at the end).
  static void UseDesk(plat::MonitorArea bounds, plat::MonitorArea workArea) {
    plat::SetMonitorsProvider([=] {
      plat::MonitorInfo m;
      m.bounds = bounds;
      m.workArea = workArea;
      m.primary = true;
      return std::vector<plat::MonitorInfo>{m};
    });
  }
  // The main window's first activation, and the placing that waits for the event loop after it.
  void Activate() {
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(form_->Window(), &activation);
    Pump();
  }
  static std::vector<TForm*> ToolWindows() {
    return {FormNavi,  FormColor,   FormPalette, FormToolbar,      FormAlign, FormControl,
            FormBrush, FormObject,  FormLayer,   FormBrushControl, FormUndo,  FormProject};
  }
  static TForm* WindowOf(const char* section) {
    const std::pair<const char*, TForm*> windows[] = {
        {"NaviWindow", FormNavi},       {"ColorWindow", FormColor},   {"PaletteWindow", FormPalette},
        {"ToolWindow", FormToolbar},    {"AlignWindow", FormAlign},   {"ControlWindow", FormControl},
        {"BrushWindow", FormBrush},     {"ObjectWindow", FormObject}, {"LayerWindow", FormLayer},
        {"BrushControlWindow", FormBrushControl}, {"UndoWindow", FormUndo}, {"ProjectWindow", FormProject}};
    for (const auto& [name, window] : windows) {
      if (std::string(name) == section) return window;
    }
    return nullptr;
  }
  // "NAME at L,T to R,B; " for each window whose frame is not wholly in the work area.
  std::string OffTheWorkArea(const TRect& area = kWorkArea) const {
    std::string off;
    if (!Inside(Frame(*form_), area)) off += "main window at " + Text(Frame(*form_)) + "; ";
    for (const TForm* window : ToolWindows()) {
      if (!Inside(Frame(*window), area)) off += Name(*window) + " at " + Text(Frame(*window)) + "; ";
    }
    return off;
  }
  // Where Window > Initialize puts each of ToolWindows(); they are put back after.
  std::vector<std::array<int, 4>> FirstPlaces() {
    const std::vector<TForm*> windows = ToolWindows();
    std::vector<TRect> now;
    for (const TForm* window : windows) now.push_back(window->BoundsRect());
    ShellHooks().toolWindows->ResetPositions();
    ShellHooks().toolWindows->FitOnScreen();
    std::vector<std::array<int, 4>> first;
    for (const TForm* window : windows) first.push_back(Place(window->BoundsRect()));
    for (std::size_t i = 0; i < windows.size(); ++i) {
      windows[i]->SetBounds(now[i].Left, now[i].Top, now[i].Width(), now[i].Height());
    }
    return first;
  }
  TestDesk desk_{{0, 0, 1600, 1000}, {0, 0, 1600, 960}};
  bool started_ = false;
};

class StartAfterScreenChange : public ScreenChangeStart {
 protected:
  void SetUp() override { Start(kKept, false); }
};

// Pushed just inside the edges one by one, the windows kept along the larger screen's right edge
// and bottom would pile up in the corners, the navigator's title bar under the colour window's.
TEST_F(StartAfterScreenChange, EveryWindowComesUpOnTheScreenWithItsTitleBarFree) {
  EXPECT_EQ(OffTheWorkArea(), "");
  // The main window as large as the work area, no larger.
  EXPECT_EQ(Text(Frame(*form_)), Text(kWorkArea));
  EXPECT_EQ(CoveredTitleBars(ToolWindows(), *form_), "");
  // A window that was on the screen stays where it was.
  EXPECT_EQ(FormToolbar->Left(), 10);
  EXPECT_EQ(FormToolbar->Top(), 60);
  // The shown windows from past the edges stand where Initialize puts them, around the main window.
  const std::vector<TForm*> windows = ToolWindows();
  const std::vector<std::array<int, 4>> first = FirstPlaces();
  for (std::size_t i = 0; i < windows.size(); ++i) {
    if (windows[i] == FormToolbar || !windows[i]->Visible()) continue;
    SCOPED_TRACE(Name(*windows[i]));
    EXPECT_EQ(Place(windows[i]->BoundsRect()), first[i]);
  }
}

TEST_F(StartAfterScreenChange, InitializePutsTheWindowsOnTheScreen) {
  ASSERT_TRUE(form_->ActionWindowInit->Execute());
  ASSERT_EQ(messages_.size(), 1u) << "the question before the windows go back";
  EXPECT_EQ(OffTheWorkArea(), "");
}

// Window > Initialize while the main window no longer lies on the screen: the first places go by
// it, so it is fitted first, or the tool windows would be placed past the screen's edges and
// pushed just inside them, onto one another.
TEST_F(StartAfterScreenChange, InitializeFitsTheMainWindowBeforeTheOthersGoAroundIt) {
  struct Case {
    const char* what;
    plat::MonitorArea screen, workArea;
    // The main window's bounds set meanwhile; a width of 0 keeps its size.
    int left, top, width, height;
  };
  // In this order: each starts from the main window the one before left.
  const Case cases[] = {
      {"the window was moved past the right edge", {0, 0, 1600, 1000}, {0, 0, 1600, 960}, 700, 0, 0, 0},
      {"the window was made larger than the screen", {0, 0, 1600, 1000}, {0, 0, 1600, 960}, 0, 0, 2400, 1500},
      {"the screen became smaller", {0, 0, 1280, 800}, {0, 0, 1280, 770}, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseDesk(c.screen, c.workArea);
    form_->SetBounds(c.left, c.top, c.width > 0 ? c.width : form_->Width(), c.width > 0 ? c.height : form_->Height());
    const std::size_t asked = messages_.size();
    ASSERT_TRUE(form_->ActionWindowInit->Execute());
    ASSERT_EQ(messages_.size(), asked + 1) << "the question before the windows go back";
    const TRect area{c.workArea.left, c.workArea.top, c.workArea.left + c.workArea.width,
                     c.workArea.top + c.workArea.height};
    EXPECT_EQ(OffTheWorkArea(area), "");
    EXPECT_EQ(CoveredTitleBars(ToolWindows(), *form_), "");
  }
}

// Windows that stood on the smaller screen's part of the larger one stay exactly where they were,
// size and all, though they stand where some of the others' first places are: those go to the
// nearest places apart from them. The first activation, by the frames the desk gives, keeps it so.
// A hidden window brought onto the screen stays hidden, and comes up apart from them when shown.
TEST_F(ScreenChangeStart, WindowsThatWereOnTheScreenStayAndTheOthersKeepApartFromThem) {
  // The navigator where the colour window's first place is, the layer information window where the
  // layer panel's is; the palette hidden.
  const std::vector<KeptPlace> kept = KeptWith({{"NaviWindow", 1200, 120, 230, 200},
                                                {"ObjectWindow", 1340, 600, 220, 240},
                                                {"PaletteWindow", 2752, 268, 212, 100, true}});
  Start(kept, true);
  const std::vector<TForm*> stay{FormNavi, FormObject, FormToolbar};
  const auto moved = [&] {
    std::string text;
    for (const TForm* window : stay) {
      for (const KeptPlace& k : kept) {
        if (WindowOf(k.section) != window) continue;
        const std::array<int, 4> want{k.left, k.top, k.width > 0 ? k.width : window->Width(),
                                      k.width > 0 ? k.height : window->Height()};
        if (Place(window->BoundsRect()) != want) text += Name(*window) + " at " + Text(window->BoundsRect()) + "; ";
      }
    }
    return text;
  };
  const auto over = [&] {
    std::string text;
    for (const TForm* window : ToolWindows()) {
      if (!window->Visible() || std::find(stay.begin(), stay.end(), window) != stay.end()) continue;
      for (const TForm* stayed : stay) {
        if (Overlap(Frame(*window), Frame(*stayed))) text += Name(*window) + " over " + Name(*stayed) + "; ";
      }
    }
    return text;
  };
  for (const bool activated : {false, true}) {
    SCOPED_TRACE(activated ? "after the first activation" : "at the end of start-up");
    if (activated) Activate();
    EXPECT_EQ(OffTheWorkArea(), "");
    EXPECT_EQ(moved(), "");
    EXPECT_EQ(over(), "");
    EXPECT_EQ(CoveredTitleBars(ToolWindows(), *form_), "");
  }
  ASSERT_FALSE(FormPalette->Visible()) << "a hidden window is not shown by the placing";
  FormPalette->Show();
  EXPECT_EQ(over(), "");
  EXPECT_EQ(CoveredTitleBars(ToolWindows(), *form_), "");
}

// Start-up guesses the frames the desk will give; the first activation goes by the real ones. A
// window that was brought onto the screen, yet whose kept frame lies on the screen by then, goes
// back to that very place (here the screen itself grew between the two).
TEST_F(ScreenChangeStart, TheFirstActivationPutsBackAWindowThatFitsWhereItWasKept) {
  const std::array<int, 4> place{1440, 300, 230, 200};
  const std::vector<KeptPlace> kept = KeptWith({{"NaviWindow", place[0], place[1], place[2], place[3]}});
  Start(kept, true);
  ASSERT_NE(Place(FormNavi->BoundsRect()), place) << "the navigator's frame reaches past 1600";
  UseDesk({0, 0, 1700, 1000}, {0, 0, 1700, 960});
  Activate();
  EXPECT_EQ(Place(FormNavi->BoundsRect()), place);
  EXPECT_EQ(CoveredTitleBars(ToolWindows(), *form_), "");
}

// The first activation places the windows brought onto the screen again, by the screen and the
// frames as they are then (here the screen became narrower between the two): around the main
// window fitted onto it, not pushed just inside from where start-up had put them.
TEST_F(ScreenChangeStart, TheFirstActivationPlacesTheBroughtWindowsAgainAroundTheMainWindow) {
  Start(kKept, true);
  const TRect narrower{0, 0, 1400, 960};
  UseDesk({0, 0, 1400, 1000}, {0, 0, 1400, 960});
  Activate();
  EXPECT_EQ(OffTheWorkArea(narrower), "");
  EXPECT_EQ(CoveredTitleBars(ToolWindows(), *form_), "");
  EXPECT_EQ(FormToolbar->Left(), 10);
  EXPECT_EQ(FormToolbar->Top(), 60);
}

// A first place may move a neighbour: the brush control's, taller than it by a brush's option rows,
// lets the brush palette below it down. A palette that stayed on the screen stays where it is, and
// the brush control goes apart from it.
TEST_F(StartAfterScreenChange, AFirstPlaceMovesNoWindowThatStayed) {
  const auto watercolour = std::find_if(FormBrush->brushes.begin(), FormBrush->brushes.end(),
                                        [](const reru::CBrushInfo& b) { return b.Type() == reru::BrushWatercolour; });
  ASSERT_NE(watercolour, FormBrush->brushes.end());
  FormBrush->listView->Select(static_cast<int>(watercolour - FormBrush->brushes.begin()));
  FormBrush->ApplyBrush();
  FormBrush->SetBounds(300, 400, TFormBrush::kDefaultWidth, TFormBrush::kDefaultHeight);
  FormBrushControl->SetBounds(5000, 400, FormBrushControl->Width(), FormBrushControl->Height());
  const std::array<int, 4> palette = Place(FormBrush->BoundsRect());
  BringToolWindowsOnScreen();
  EXPECT_EQ(Place(FormBrush->BoundsRect()), palette);
  EXPECT_EQ(OffTheWorkArea(), "");
  EXPECT_FALSE(Overlap(Frame(*FormBrushControl), Frame(*FormBrush)));
  EXPECT_EQ(CoveredTitleBars(ToolWindows(), *form_), "");
}

}  // namespace
