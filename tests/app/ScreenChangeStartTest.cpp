// A start with settings written on a larger screen: the main window and the tool windows come up on
// the screen they are on now, and Window > Initialize keeps them there.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FormRegistry.h"
#include "app/ToolWindowHooks.h"
#include "app/main.h"
#include "foundation/ConfigFile.h"
#include "foundation/TextConvert.h"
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

// Qt's own words (slots among them) after the program's headers.
#include <QDir>
#include <QFile>

namespace {

// The work area of the screen the program starts on now: 1600 x 1000 interface pixels (a screen
// of 3200 x 2000 at 200 %, or a smaller one at 100 %) less a panel at the bottom.
constexpr TRect kWorkArea{0, 0, 1600, 960};

struct KeptPlace {
  const char* section;
  int left, top, width, height;  // no size kept where width is 0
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

// The window as the desk frames it, title bar and borders included.
TRect Frame(const TForm& form) {
  return {form.Left(), form.Top(), form.Left() + form.Width() + form.FrameExtraWidth(),
          form.Top() + form.Height() + form.FrameExtraHeight()};
}

bool Inside(const TRect& frame, const TRect& area) {
  return frame.Left >= area.Left && frame.Top >= area.Top && frame.Right <= area.Right && frame.Bottom <= area.Bottom;
}

std::string Text(const TRect& r) {
  return std::to_string(r.Left) + "," + std::to_string(r.Top) + " to " + std::to_string(r.Right) + "," +
         std::to_string(r.Bottom);
}

class StartAfterScreenChange : public MainFormFixture {
 protected:
  void SetUp() override {
    reru::CConfigFile store;
    for (const KeptPlace& p : kKept) {
      store.SetNum(p.section, "Left", p.left);
      store.SetNum(p.section, "Top", p.top);
      if (p.width > 0) {
        store.SetNum(p.section, "Width", p.width);
        store.SetNum(p.section, "Height", p.height);
      }
      store.SetBool(p.section, "Visible", true);
    }
    store.SetNum("MainWindow", "WindowState", 0);
    QDir().mkpath(QString::fromStdWString(TestSettingsFolder()));
    ASSERT_TRUE(store.Save(TestSettingsFolder() + L"config.xml"));
    // The main window reads them as it is made, then every other window in its order.
    MainFormFixture::SetUp();
    InstallToolWindowHooks();
    ClearFormCreators();
    InstallFormCreators();
    CreateRegisteredForms(*App());
  }
  void TearDown() override {
    FreeStartUpWindows();
    MainFormFixture::TearDown();
    QFile::remove(QString::fromStdWString(TestSettingsFolder() + L"config.xml"));
  }
  static std::vector<TForm*> ToolWindows() {
    return {FormNavi,  FormColor,   FormPalette, FormToolbar,      FormAlign, FormControl,
            FormBrush, FormObject,  FormLayer,   FormBrushControl, FormUndo,  FormProject};
  }
  // "NAME at L,T to R,B; " for each window whose frame is not wholly in the work area.
  std::string OffTheWorkArea() const {
    std::string off;
    if (!Inside(Frame(*form_), kWorkArea)) off += "main window at " + Text(Frame(*form_)) + "; ";
    for (const TForm* window : ToolWindows()) {
      if (window == nullptr) return off + "a tool window was not made; ";
      if (!Inside(Frame(*window), kWorkArea)) off += reru::WideToUtf8(window->Name) + " at " + Text(Frame(*window)) + "; ";
    }
    return off;
  }
  TestDesk desk_{{0, 0, 1600, 1000}, {0, 0, 1600, 960}};
};

TEST_F(StartAfterScreenChange, EveryWindowComesUpOnTheScreenMovedNoFurtherThanItTakes) {
  EXPECT_EQ(OffTheWorkArea(), "");
  // The main window as large as the work area, no larger.
  EXPECT_EQ(Text(Frame(*form_)), Text(kWorkArea));
  // Past the right edge: just inside it, at the height it had.
  EXPECT_EQ(Frame(*FormNavi).Right, kWorkArea.Right);
  EXPECT_EQ(FormNavi->Top(), 47);
  EXPECT_EQ(FormNavi->Width(), 230);
  // Below the bottom as well: just inside both edges.
  EXPECT_EQ(Frame(*FormObject).Right, kWorkArea.Right);
  EXPECT_EQ(Frame(*FormObject).Bottom, kWorkArea.Bottom);
  // A window that was on the screen stays where it was.
  EXPECT_EQ(FormToolbar->Left(), 10);
  EXPECT_EQ(FormToolbar->Top(), 60);
}

TEST_F(StartAfterScreenChange, InitializePutsTheWindowsOnTheScreen) {
  ASSERT_TRUE(form_->ActionWindowInit->Execute());
  ASSERT_EQ(messages_.size(), 1u) << "the question before the windows go back";
  EXPECT_EQ(OffTheWorkArea(), "");
}

}  // namespace
