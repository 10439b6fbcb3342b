/*
 * Exercises the palette window together with the entry dialog and the colour window, over a
 * temporary settings folder. The host holds the shared state: the foreground and background
 * colours, the settings and the folder path. It has to be installed, and any stored pages written,
 * before the forms are created, because they read both at that point. Tests fill a page directly,
 * call FormResize so that the window takes it in, and then send mouse events by grid cell. Results
 * are read from the pages, the view, the shared colours and the saved files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "brush/PaletteFiles.h"
#include "foundation/ConfigFile.h"
#include "foundation/MessageTable.h"
#include "forms/helpers/ScrollBarHelpers.h"
#include "input/state/MangaControl.h"
#include "panels/brush/BrushWindowHost.h"
#include "panels/brush/ColorWin.h"
#include "panels/tools/PalettePropWin.h"
#include "panels/tools/PaletteWin.h"
#include "tests/forms/FormsTestApp.h"
#include "tests/forms/PointerMoves.h"

// After the program's headers: Qt's keyword macros ("slots") would rename their members.
#include <QTimer>

namespace {

// Stands in for the program behind the brush windows. Its frame, status bar and screen sizes are
// fixed numbers, so a window's default place can be worked out by hand.
class Host : public IBrushWindowHost {
 public:
  reru::CMangaControl& Control() override { return control; }
  reru::CConfigFile* Settings() override { return &config; }
  std::wstring SettingsFolder() override { return folder; }
  void RepaintToolPreviews() override { calls.push_back("tool previews"); }
  void SyncPalette(bool clear) override {
    // The colour window is created before the palette and freed after it, so a sync may arrive
    // while there is no palette window.
    if (FormPalette != nullptr) FormPalette->SyncWithForeground(clear);
  }
  int VirtualScreenHeight() override { return screenHeight; }
  TRect FrameRect() override { return {100, 40, 1300, 940}; }
  // The added 30 is a mark: it shows up in a window's top only if the position went through this
  // call.
  int ClampToolWindowTop(int top) override { return top + 30; }
  int FrameStatusBarHeight() override { return 20; }

  reru::CMangaControl control;
  reru::CConfigFile config;
  std::wstring folder;
  int screenHeight = 1200;
  std::vector<std::string> calls;
};

// The colour window, the entry dialog and the palette window over a settings folder of their own.
class PaletteWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    FormsApp();
    language_ = reru::GetLanguage();
    reru::SetLanguage(1);
    // The process id keeps test programs running side by side apart, and the counter does the same
    // for the tests within one of them.
    static int serial = 0;
    folder_ = std::filesystem::temp_directory_path() /
              ("tovrin-palette-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "palette");
    auto host = std::make_unique<Host>();
    // Ownership passes to InstallBrushWindowHost below. The plain pointer stays usable until
    // TearDown installs a null host.
    host_ = host.get();
    host_->folder = folder_.wstring() + L"/";
    InstallBrushWindowHost(std::move(host));
    // The last point at which a derived fixture can write pages or settings that the forms will
    // read.
    BeforeForms();
    Create();
  }
  void TearDown() override {
    // The forms go first, while their host is still installed, and Pump lets events left over from
    // them run out before the host is removed. The folder is deleted last.
    Destroy();
    Pump();
    InstallBrushWindowHost(nullptr);
    reru::SetLanguage(language_);
    std::filesystem::remove_all(folder_);
  }
  // Hook for fixtures that need stored files or settings; host_ and folder_ are ready when it
  // runs.
  virtual void BeforeForms() {}
  void Create() {
    color_ = NewForm<TFormColor>(FormsApp());
    palette_ = NewForm<TFormPalette>(FormsApp());
    prop_ = NewForm<TFormPaletteProp>(FormsApp());
  }
  void Destroy() {
    // Freed in the reverse order of Create.
    TObject::Free(prop_);
    TObject::Free(palette_);
    TObject::Free(color_);
  }
  void WritePage(const std::string& name, const std::vector<reru::CMangaPalette>& entries) {
    ASSERT_TRUE(reru::SavePalettePage((folder_ / "palette" / (name + ".xml")).wstring(), entries));
  }
  // Runs the entry dialog with these texts and OK (or Cancel) while `action` shows it.
  template <class F>
  void WithDialog(const wchar_t* name, const wchar_t* r, const wchar_t* g, const wchar_t* b, bool ok, F action) {
    // The timer is set before action() runs and fires only once an event loop turns, which is the
    // dialog's own. There it fills in the texts and clicks a button, which closes the dialog and
    // lets action() return.
    QTimer::singleShot(0, [=, this] {
      prop_->EditName->SetText(name);
      prop_->EditR->SetText(r);
      prop_->EditG->SetText(g);
      prop_->EditB->SetText(b);
      (ok ? prop_->BitBtnOk : prop_->BitBtnCancel)->Click();
    });
    action();
  }
  // A client point of grid cell (column, row).
  static int X(int column) { return column * 14 + 7; }
  // Cells are 14 pixels each way and the grid starts below the panel; adding 7 hits the middle of
  // a cell. Column 1 gives x = 21, and row 1 gives y = kPanelHeight + 21.
  static int Y(int row) { return TFormPalette::kPanelHeight + row * 14 + 7; }
  // Sends a whole press, move and release. The same cell twice makes a click, two different cells
  // make a drag.
  void Press(int column, int row, TMouseButton button, int toColumn, int toRow) {
    palette_->FormMouseDown(palette_, button, TShiftState(), X(column), Y(row));
    palette_->FormMouseMove(palette_, TShiftState(), X(toColumn), Y(toRow));
    palette_->FormMouseUp(palette_, button, TShiftState(), X(toColumn), Y(toRow));
  }
  std::vector<reru::CMangaPalette>& Page0() { return palette_->pages[0]; }

  Host* host_ = nullptr;
  TFormColor* color_ = nullptr;
  TFormPalette* palette_ = nullptr;
  TFormPaletteProp* prop_ = nullptr;
  std::filesystem::path folder_;
  int language_ = 0;
};

TEST_F(PaletteWindow, TheEntryDialogKeepsChannelsWithinAByteAndStopsAtANonNumber) {
  // Channels are read in the order red, green, blue, and reading stops at the first that is no
  // whole number: "300", "abc", "10" sets red to 255 and leaves green 20 and blue 30, although
  // "10" is good. Values are held to 0 to 255, so "-1" gives 0 and "256" gives 255. Spaces around
  // a number and a leading plus are accepted.
  const struct {
    const wchar_t* r;
    const wchar_t* g;
    const wchar_t* b;
    std::uint32_t colour;
  } cases[] = {
      {L"300", L"abc", L"10", 0xFFFF2030u},  // red held to 255; green and blue stay
      {L"-1", L"5", L"256", 0xFF0005FFu},
      {L" 7 ", L"+8", L"9", 0xFF070809u},
      {L"x", L"1", L"2", 0xFF102030u},
      {L"1.5", L"1", L"2", 0xFF102030u},
  };
  for (const auto& c : cases) {
    reru::CMangaPalette entry{0xFF102030u, L"old"};
    prop_->EditName->SetText(L"new");
    prop_->EditR->SetText(c.r);
    prop_->EditG->SetText(c.g);
    prop_->EditB->SetText(c.b);
    prop_->StoreEntry(entry);
    EXPECT_EQ(entry.colour, c.colour) << std::hex << c.colour;
    // The name is stored even when no channel could be read.
    EXPECT_EQ(entry.name, L"new");
  }
}

TEST_F(PaletteWindow, AddingTakesTheForegroundThroughTheDialogAndPicksTheNewSwatch) {
  host_->control.SetForeColor(0xFF102030u);
  // Red held to 255; green typed full-width.
  WithDialog(L"Ink", L"300", L"３２", L"10", true, [this] { palette_->SpeedButtonAddClick(palette_->SpeedButtonAdd); });
  ASSERT_EQ(Page0().size(), 1u);
  // Red is held to FF, the full-width 32 is hex 20 and 10 is hex 0A.
  EXPECT_EQ(Page0()[0].colour, 0xFFFF200Au);
  EXPECT_EQ(Page0()[0].name, L"Ink");
  // The foreground becomes the colour as edited in the dialog, not the one the dialog started
  // from.
  EXPECT_EQ(host_->control.GetForeColor(), 0xFFFF200Au);
  EXPECT_EQ(palette_->view.SelectedIndex(), 0);
  EXPECT_EQ(palette_->LabelName->Caption(), L"Ink");
  EXPECT_TRUE(palette_->SpeedButtonDelete->Enabled());
  // The colour window follows the new foreground as well.
  EXPECT_EQ(color_->LabelRGB->Caption(), L"#FF200A");
  // Cancel adds nothing.
  WithDialog(L"No", L"1", L"2", L"3", false, [this] { palette_->SpeedButtonAddClick(palette_->SpeedButtonAdd); });
  EXPECT_EQ(Page0().size(), 1u);
}

TEST_F(PaletteWindow, LeftClickPicksTheForegroundRightClickTheBackground) {
  Page0() = {{0xFF110000u, L"a"}, {0xFF002200u, L"b"}, {0xFF000033u, L"c"}};
  palette_->FormResize(palette_);
  Press(1, 0, mbLeft, 1, 0);
  EXPECT_EQ(host_->control.GetForeColor(), 0xFF002200u);
  Press(2, 0, mbRight, 2, 0);
  EXPECT_EQ(host_->control.GetBackColor(), 0xFF000033u);
  EXPECT_EQ(host_->control.GetForeColor(), 0xFF002200u);
  // A right drag moves the swatch and picks it as the foreground at its new place.
  Press(0, 0, mbRight, 2, 0);
  // The order was a, b, c; dragging the first swatch to column 2 makes it b, c, a.
  EXPECT_EQ(Page0()[2].name, L"a");
  EXPECT_EQ(host_->control.GetForeColor(), 0xFF110000u);
  // Locked: no reordering, picking still works.
  palette_->ToggleLock();
  Press(0, 0, mbLeft, 2, 0);
  // The same drag under the lock leaves b in front and only picks it, since it is the swatch that
  // was pressed.
  EXPECT_EQ(Page0()[0].name, L"b");
  EXPECT_EQ(host_->control.GetForeColor(), 0xFF002200u);
  Press(2, 0, mbRight, 2, 0);
  EXPECT_EQ(host_->control.GetBackColor(), 0xFF110000u);
}

TEST_F(PaletteWindow, DoubleClickEditsTheSwatchUnderThePointer) {
  Page0() = {{0xFF110000u, L"a"}, {0xFF002200u, L"b"}};
  palette_->FormResize(palette_);
  host_->control.SetForeColor(0xFF000000u);
  // A double click brings no position of its own, so the swatch to edit is the one found by the
  // last mouse move.
  palette_->FormMouseMove(palette_, TShiftState(), X(1), Y(0));
  EXPECT_EQ(palette_->Caption(), L"b");
  WithDialog(L"Moss", L"1", L"2", L"3", true, [this] { palette_->FormDblClick(palette_); });
  EXPECT_EQ(Page0()[1].colour, 0xFF010203u);
  EXPECT_EQ(Page0()[1].name, L"Moss");
  // Unlike adding, editing a swatch leaves the foreground as it was.
  EXPECT_EQ(host_->control.GetForeColor(), 0xFF000000u);
  // The press that belongs to the double click is ignored.
  palette_->FormMouseDown(palette_, mbLeft, TShiftState(), X(0), Y(0));
  // The press was on swatch a; had it counted, the foreground would now be 0xFF110000.
  EXPECT_EQ(host_->control.GetForeColor(), 0xFF000000u);
  // An x of -3 lies left of the window, so the hover ends and the caption returns to the window's
  // own title.
  palette_->CheckMouseLeaveAt({-3, 3});
  EXPECT_EQ(palette_->view.HoverIndex(), -1);
  EXPECT_EQ(palette_->Caption(), L"Palette");
}

TEST_F(PaletteWindow, ThePointerOverASwatchFramesItAndNamesItInTheCaption) {
  Page0() = {{0xFF110000u, L"a"}, {0xFF002200u, L"b"}};
  palette_->FormResize(palette_);
  // The other two windows are hidden so that they cannot lie over the palette and catch the
  // pointer.
  color_->Hide();
  prop_->Hide();
  ShowApart(palette_);
  // Held by reference, so the later GetPixel calls see the picture as it is redrawn.
  const reru::CImage32& grid = palette_->view.Image();
  // The left edge of cell 1.
  const std::uint32_t plain = grid.GetPixel(14, 7);
  HoverAt(palette_, X(1), Y(0));
  EXPECT_EQ(palette_->view.HoverIndex(), 1);
  EXPECT_EQ(palette_->Caption(), L"b");
  // Image coordinates leave out the panel: cell 1 starts at x = 14, and y = 7 is halfway down the
  // first row.
  const std::uint32_t framed = grid.GetPixel(14, 7);
  EXPECT_NE(framed, plain);
  // The swatch itself is green, so more red than green can only come from the frame.
  EXPECT_GT((framed >> 16) & 0xFF, (framed >> 8) & 0xFF);
  HoverAt(palette_, X(0), Y(0));
  EXPECT_EQ(palette_->Caption(), L"a");
  EXPECT_EQ(grid.GetPixel(14, 7), plain);
  HoverAway();
  EXPECT_EQ(palette_->view.HoverIndex(), -1);
  EXPECT_EQ(palette_->Caption(), L"Palette");
}

TEST_F(PaletteWindow, DeleteAndTheDeleteButton) {
  EXPECT_FALSE(palette_->SpeedButtonDelete->Enabled());
  Page0() = {{0xFF110000u, L"a"}, {0xFF002200u, L"b"}};
  palette_->FormResize(palette_);
  Press(0, 0, mbLeft, 0, 0);
  EXPECT_TRUE(palette_->SpeedButtonDelete->Enabled());
  palette_->SpeedButtonDeleteClick(palette_->SpeedButtonDelete);
  ASSERT_EQ(Page0().size(), 1u);
  EXPECT_EQ(Page0()[0].name, L"b");
  // The remaining swatch is not selected in place of the deleted one, so the button goes off.
  EXPECT_FALSE(palette_->SpeedButtonDelete->Enabled());
}

TEST_F(PaletteWindow, DeletingSwatchesShrinksTheScrollRange) {
  // 30 pixels show two rows of 13; 40 swatches make four rows.
  palette_->SetClientSize(205, 25 + 30);
  // Each swatch gets a different colour, so none is mistaken for another when colours are matched.
  for (int i = 0; i < 40; ++i) Page0().push_back({0xFF000000u | static_cast<std::uint32_t>(i), L"n"});
  palette_->FormResize(palette_);
  ASSERT_TRUE(palette_->ScrollBar->Enabled());
  ASSERT_EQ(palette_->ScrollBar->Max(), 4 * 14);
  // Scrolled to the end, then swatches deleted one by one from the first.
  reru::ScrollBarSetPosition(palette_->ScrollBar, 1 << 20);
  ASSERT_EQ(reru::ScrollBarPosition(palette_->ScrollBar), 4 * 14 - reru::ScrollBarPage(palette_->ScrollBar));
  // With 13 swatches to a row, 39 fill exactly three rows and 27 still need a third. 26 make two
  // rows, 28 pixels high, which fit into the 30 shown, so the bar goes off.
  const struct {
    int count;
    bool scrolls;
    int max;
  } steps[] = {{39, true, 3 * 14}, {27, true, 3 * 14}, {26, false, 0}};
  for (const auto& step : steps) {
    while (static_cast<int>(Page0().size()) > step.count) {
      // A deletion leaves nothing selected, so a swatch has to be pressed again before each one.
      Press(0, 0, mbLeft, 0, 0);
      ASSERT_TRUE(palette_->SpeedButtonDelete->Enabled());
      palette_->SpeedButtonDeleteClick(palette_->SpeedButtonDelete);
    }
    EXPECT_EQ(palette_->ScrollBar->Enabled(), step.scrolls) << step.count;
    if (step.scrolls) {
      EXPECT_EQ(palette_->ScrollBar->Max(), step.max) << step.count;
    }
    // The position never points past the rows that are left.
    const int end = step.scrolls ? step.max - reru::ScrollBarPage(palette_->ScrollBar) : 0;
    EXPECT_EQ(reru::ScrollBarPosition(palette_->ScrollBar), end) << step.count;
  }
}

TEST_F(PaletteWindow, APageSwitchSelectsTheForegroundsSwatchAndTheScrollRangeFollows) {
  palette_->SetClientSize(205, 25 + 30);
  palette_->FormResize(palette_);
  // The foreground set below equals the second entry here, hence the selected index 1. Page 3 only
  // runs from 0xFF000000 to 0xFF000027, so no swatch there matches and the index is -1.
  palette_->pages[2] = {{0xFF000001u, L"x"}, {0xFF0000FFu, L"blue"}};
  for (int i = 0; i < 40; ++i) palette_->pages[3].push_back({0xFF000000u | static_cast<std::uint32_t>(i), L"n"});
  host_->control.SetForeColor(0xFF0000FFu);
  palette_->ComboBox->SetItemIndex(2);
  palette_->ComboBoxSelect(palette_->ComboBox);
  EXPECT_EQ(palette_->view.SelectedIndex(), 1);
  EXPECT_TRUE(palette_->SpeedButtonDelete->Enabled());
  EXPECT_FALSE(palette_->ScrollBar->Enabled());
  palette_->ComboBox->SetItemIndex(3);
  palette_->ComboBoxSelect(palette_->ComboBox);
  EXPECT_EQ(palette_->view.SelectedIndex(), -1);
  EXPECT_FALSE(palette_->SpeedButtonDelete->Enabled());
  // 40 swatches in rows of 13 need four rows: more than the 30 pixels shown.
  EXPECT_TRUE(palette_->ScrollBar->Enabled());
  EXPECT_EQ(palette_->ScrollBar->Max(), 4 * 14);
  // Adding to a page that fits makes it scroll as soon as it no longer does.
  palette_->ComboBox->SetItemIndex(2);
  palette_->ComboBoxSelect(palette_->ComboBox);
  EXPECT_FALSE(palette_->ScrollBar->Enabled());
  // The page already holds 2 swatches; 30 more make 32, which need three rows of 13. That is 42
  // pixels against the 30 shown.
  for (int i = 0; i < 30; ++i) {
    WithDialog(L"n", L"1", L"1", L"1", true, [this] { palette_->SpeedButtonAddClick(palette_->SpeedButtonAdd); });
  }
  EXPECT_TRUE(palette_->ScrollBar->Enabled());
  EXPECT_EQ(palette_->ScrollBar->Max(), 3 * 14);
}

TEST_F(PaletteWindow, PageLabelsAndTheLockReachTheSettings) {
  // A page with an empty label shows its standard name instead, "--" for page 0.
  palette_->RebuildPageCombo({L"", L"Skin", L"", L"", L"Sea", L""});
  EXPECT_EQ(palette_->ComboBox->Item(0), L"--");
  EXPECT_EQ(palette_->ComboBox->Item(1), L"Skin");
  EXPECT_EQ(palette_->ComboBox->Item(4), L"Sea");
  EXPECT_EQ(palette_->ComboBox->ItemIndex(), 0);
  palette_->ToggleLock();
  palette_->SaveSettings();
  // Starts as false so that true can only have come from the settings.
  bool locked = false;
  ASSERT_TRUE(host_->config.GetBool("PaletteWindow", "Locked", locked));
  EXPECT_TRUE(locked);
}

TEST_F(PaletteWindow, DefaultPlaceBesideOrUnderTheColourWindow) {
  const TRect colour = color_->BoundsRect();
  EXPECT_EQ(palette_->Width(), 212);
  EXPECT_EQ(palette_->Height(), 100);
  // On a screen 1200 high there is room below the colour window, so the palette lines up with its
  // left edge.
  EXPECT_EQ(palette_->Left(), colour.Left);
  // Below the colour window's frame, which covers more than its client area.
  EXPECT_EQ(palette_->Top(), colour.Bottom + color_->FrameExtraHeight());
  // On a lower screen the palette goes to the left of the colour window, its right edge against
  // that window's left one.
  host_->screenHeight = 900;
  palette_->PlaceDefault();
  EXPECT_EQ(palette_->Left(), colour.Left - 212);
  // Frame bottom 940, less the palette's height 100, the status bar 20 and a gap of 4, is 816; the
  // host's adjustment adds 30.
  EXPECT_EQ(palette_->Top(), 940 - 100 - 20 - 4 + 30);
}

// Starts the forms with stored data: page files "--" and "A" become pages 0 and 1, and "B", page
// 2, is cut off in the middle of a tag so that it cannot be parsed. A window position and the lock
// are stored too.
class StoredPages : public PaletteWindow {
  void BeforeForms() override {
    WritePage("--", {{0xFF102030u, L"first"}});
    WritePage("A", {{0xFF405060u, L"a"}});
    std::ofstream(folder_ / "palette" / "B.xml") << "<Palette><Color r=";
    host_->config.SetNum("PaletteWindow", "Left", 20);
    host_->config.SetBool("PaletteWindow", "Locked", true);
  }
};

TEST_F(StoredPages, PagesAreReadAndWrittenBackAndAnUnreadablePageIsKept) {
  EXPECT_EQ(palette_->Left(), 20);
  EXPECT_TRUE(palette_->view.IsLocked());
  ASSERT_EQ(palette_->pages[0].size(), 1u);
  EXPECT_EQ(palette_->pages[0][0].name, L"first");
  EXPECT_EQ(palette_->pages[1][0].colour, 0xFF405060u);
  // A page that fails to load looks as empty as one the user cleared. The unreadable flag tells
  // the two apart, so that saving removes only the file of the cleared page.
  EXPECT_TRUE(palette_->pages[2].empty());
  EXPECT_TRUE(palette_->unreadable[2]);

  palette_->pages[1].clear();
  // Page 4 had no file before; its standard name is D, so saving creates D.xml, which is read back
  // below.
  palette_->pages[4].push_back({0xFF0A0B0Cu, L"new"});
  palette_->SaveSettings();
  EXPECT_TRUE(std::filesystem::exists(folder_ / "palette" / "--.xml"));
  // The emptied page goes with its file; the unreadable one stays for the user to mend.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "palette" / "A.xml"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "palette" / "B.xml"));
  std::vector<reru::CMangaPalette> read;
  ASSERT_TRUE(reru::LoadPalettePage((folder_ / "palette" / "D.xml").wstring(), read));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].colour, 0xFF0A0B0Cu);
  EXPECT_EQ(read[0].name, L"new");
}

}  // namespace
