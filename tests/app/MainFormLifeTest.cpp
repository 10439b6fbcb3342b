#include <gtest/gtest.h>

#include "tests/app/BrushWindowsCleanUp.h"

#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <filesystem>
#include <iterator>
#include <sys/stat.h>
#include <fstream>
#include <string>
#include <vector>

#include "app/About3.h"
#include "app/FormLast.h"
#include "app/about.h"
#include "app/FormRegistry.h"
#include "app/GridSetWin.h"
#include "app/MainCursors.h"
#include "app/RefreshMask.h"
#include "app/ShortcutInputWin.h"
#include "app/ShortcutWin.h"
#include "app/TabWin.h"
#include "app/ShellHooks.h"
#include "app/childwin.h"
#include "app/main.h"
#include "devtools/DebugLogWin.h"
#include "devtools/DevBenchWin.h"
#include "devtools/DevTestWin.h"
#include "foundation/ConfigFile.h"
#include "foundation/MangaTool.h"
#include "foundation/MessageTable.h"
#include "panels/tools/ControlWin.h"
#include "panels/tools/CustomLayerWin.h"
#include "panels/tools/HomoWin.h"
#include "panels/tools/LayerHalftoneWin.h"
#include "panels/tools/LayerPropertyWin.h"
#include "objects/ObjectWin.h"
#include "panels/tools/LayerWin.h"
#include "panels/tools/ResourceWin.h"
#include "panels/tools/ToolbarWin.h"
#include "platform/Keys.h"
#include "platform/MessageBox.h"
#include "platform/Monitors.h"
#include "platform/OpenUrl.h"
#include "forms/Screen.h"
#include "project/KomaDivWin.h"
#include "project/NombreAdjustWin.h"
#include "project/PrintOutWin.h"
#include "project/ProjectDeleteWin.h"
#include "project/ProjectExportWin.h"
#include "project/ProjectInsertWin.h"
#include "project/ProjectWebWin.h"
#include "project/ProjectWin.h"
#include "project/NewWin.h"
#include "tests/app/AppTestEnvironment.h"
#include "tests/app/MainFormFixture.h"

namespace {

// The machine shows one monitor, width x height, its work area all but a panel at the bottom.
void OneMonitor(int width, int height, int workHeight) {
  plat::SetMonitorsProvider([=] {
    plat::MonitorInfo m;
    m.bounds = {0, 0, width, height};
    m.workArea = {0, 0, width, workHeight};
    m.primary = true;
    return std::vector<plat::MonitorInfo>{m};
  });
}

// The tool windows the registry made, which outlive no test.
void FreeToolWindows() {
  ASSERT_NE(FormToolbar, nullptr);
  ASSERT_NE(FormControl, nullptr);
  ASSERT_NE(FormResource, nullptr);
  ASSERT_NE(FormLayer, nullptr);
  ASSERT_NE(FormCustomLayer, nullptr);
  ASSERT_NE(FormBrush, nullptr);
  ASSERT_NE(FormColor, nullptr);
  FreeBrushWindows();
  for (TForm* dialog : std::initializer_list<TForm*>{FormLayerProperty, FormLayerHalftone, FormHomo}) {
    if (dialog != nullptr) TObject::Free(dialog);
  }
  TObject::Free(FormCustomLayer);
  ASSERT_NE(FormObject, nullptr);
  TObject::Free(FormObject);
  TObject::Free(FormLayer);
  TObject::Free(FormControl);
  TObject::Free(FormToolbar);
  TObject::Free(FormResource);
  for (TForm* developer : std::initializer_list<TForm*>{FormDebugLog, FormDevBench, FormDevTest}) {
    if (developer != nullptr) TObject::Free(developer);
  }
}

// Records what the main window asks of the windows that are not there yet.
struct Recorder {
  std::vector<std::string> calls;
  TMainForm* form = nullptr;
};

class RecordingToolWindows : public IToolWindows {
 public:
  explicit RecordingToolWindows(Recorder& r) : r_(r) {}
  void WriteState(int row, reru::CConfigFile&, const std::wstring&) override {
    r_.calls.push_back(std::string("write ") + kToolWindowStateRows[row].target +
                       (r_.form->TimerWatch->Enabled() ? " timers on" : ""));
  }
  void HideAll() override { r_.calls.push_back("hide"); }
  void ApplySelectedBrush() override { r_.calls.push_back("brush"); }
  void SelectTool(int index) override { r_.calls.push_back("tool " + std::to_string(index)); }
  void DisablePressureOptions() override { r_.calls.push_back("no pressure"); }
  void FillPaletteLabels(const std::array<std::wstring, 6>& l) override {
    r_.calls.push_back("palette " + QString::fromStdWString(l[0]).toStdString());
  }
  void StartTimers() override { r_.calls.push_back("options timer"); }

 private:
  Recorder& r_;
};

class RecordingRefresh : public IFormRefresh {
 public:
  explicit RecordingRefresh(Recorder& r) : r_(r) {}
  void Refresh(TRefreshTarget target, TMDIChild* child) override {
    r_.calls.push_back(std::to_string(static_cast<int>(target)) + (child != nullptr ? "d" : ""));
  }

 private:
  Recorder& r_;
};

class RecordingShortcuts : public IShortcutTable {
 public:
  explicit RecordingShortcuts(Recorder& r) : r_(r) {}
  bool Load(const std::wstring&) override {
    r_.calls.push_back("load shortcuts");
    return true;
  }
  bool Save(const std::wstring& path) override {
    r_.calls.push_back("save shortcuts");
    std::ofstream(QString::fromStdWString(path).toStdString()) << "<Shortcut/>";
    return true;
  }
  void ApplyToActions(TMainForm&) override { r_.calls.push_back("apply shortcuts"); }

 private:
  Recorder& r_;
};

// A machine without a pen tablet, and one with a message table that names its rows.
class NoTablet : public ITablet {
 public:
  bool Open(TMainForm&, int, bool) override { return false; }
  bool IsOpen() const override { return false; }
};

std::vector<std::string> MainWindowKeys(const std::wstring& configPath) {
  reru::CConfigFile store;
  store.Load(configPath);
  std::vector<std::string> keys;
  int index = 0;
  if (!store.FindSection("MainWindow", index)) return keys;
  for (const auto& v : store.Sections()[static_cast<std::size_t>(index)]) keys.push_back(v.key);
  return keys;
}

class MainFormLifeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    existing_ = AppComponents();
    ResetShellHooks();
    QDir(QString::fromStdWString(TestSettingsFolder())).removeRecursively();
    ShellHooks().toolWindows = std::make_unique<RecordingToolWindows>(rec_);
    ShellHooks().refresh = std::make_unique<RecordingRefresh>(rec_);
    ShellHooks().shortcuts = std::make_unique<RecordingShortcuts>(rec_);
  }
  void TearDown() override {
    FreeFormsSince(existing_, form_);
    if (form_ != nullptr) TObject::Free(form_);
    Pump();
    ResetShellHooks();
  }
  void Create() {
    form_ = NewForm<TMainForm>(App());
    rec_.form = form_;
  }
  Recorder rec_;
  TMainForm* form_ = nullptr;
  std::set<TComponent*> existing_;
};

TEST_F(MainFormLifeTest, AFirstStartMakesTheSettingsFolderAndItsFourSubFolders) {
  Create();
  const QString folder = QString::fromStdWString(TestSettingsFolder());
  EXPECT_EQ(form_->FSettingsFolder, TestSettingsFolder());
  for (const char* sub : {"template", "autosave", "autosave_backup", "icc_profile"}) {
    EXPECT_TRUE(QDir(folder + sub).exists()) << sub;
  }
  EXPECT_EQ(form_->FAutoSaveBackupFolder, TestSettingsFolder() + L"autosave_backup/");
  EXPECT_EQ(form_->FConfig.ConfigPath, TestSettingsFolder() + L"config.xml");
  // Nothing is written before the program closes.
  EXPECT_FALSE(QFile::exists(folder + "config.xml"));
  EXPECT_EQ(form_->FMRUFiles.Capacity(), 16);
  EXPECT_EQ(form_->FMRUFolders.Capacity(), 8);
  EXPECT_EQ(rec_.calls, (std::vector<std::string>{"apply shortcuts"}));
}

// The settings reach the disk while the program runs, so that a crash or a kill loses at most
// the last two seconds of choices: each tick produces every settings file as at exit and writes,
// through the safe replace, only those whose bytes changed since start-up or their last write.
TEST_F(MainFormLifeTest, ChangedSettingsAreWrittenWhileTheProgramRunsAndOnlyThose) {
  Create();
  EXPECT_EQ(form_->TimerSettings->Interval(), 2000);
  EXPECT_FALSE(form_->TimerSettings->Enabled()) << "not before the start-up has finished";
  const std::filesystem::path folder(TestSettingsFolder());
  const std::filesystem::path config = folder / "config.xml";
  const std::filesystem::path label = folder / "label.xml";
  std::filesystem::remove(config);
  std::filesystem::remove(label);
  const auto inode = [](const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? static_cast<long long>(st.st_ino) : -1LL;
  };
  const auto text = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };

  form_->SaveChangedSettings();
  EXPECT_FALSE(std::filesystem::exists(config)) << "the first tick only notes the settings";
  form_->SaveChangedSettings();
  EXPECT_FALSE(std::filesystem::exists(config)) << "nothing changed";

  form_->FConfig.JpegQuality = 37;
  form_->SaveChangedSettings();
  ASSERT_TRUE(std::filesystem::exists(config));
  EXPECT_NE(text(config).find("<JpegQuality type=\"num\" value=\"37\""), std::string::npos) << text(config);
  EXPECT_FALSE(std::filesystem::exists(label)) << "an unchanged file is not written";
  const long long written = inode(config);

  form_->SaveChangedSettings();
  EXPECT_EQ(inode(config), written) << "written again without a change";
  form_->FConfig.PaletteLabel[2] = L"Skin";
  form_->SaveChangedSettings();
  EXPECT_TRUE(std::filesystem::exists(label));
  EXPECT_EQ(inode(config), written);
  form_->FConfig.JpegQuality = 38;
  form_->SaveChangedSettings();
  EXPECT_NE(inode(config), written) << "replaced whole, never rewritten in place";
  EXPECT_NE(text(config).find("<JpegQuality type=\"num\" value=\"38\""), std::string::npos);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

TEST_F(MainFormLifeTest, TimersRunOnlyFromTheLastFormUntilTheCloseStopsThemFirst) {
  ShellHooks().tablet = std::make_unique<NoTablet>();
  Create();
  // Without a tablet the status bar says so and the tablet menu is off.
  EXPECT_EQ(form_->StatusBar->Panel(0).Text, TMainForm::MessageTextU(23));
  EXPECT_FALSE(form_->StatusBar->Panel(0).Text.empty());
  EXPECT_FALSE(form_->FileTabletItem->Enabled());
  EXPECT_FALSE(form_->FReady);
  for (TTimer* t : {form_->TimerWatch, form_->TimerTablet, form_->TimerAnt}) EXPECT_FALSE(t->Enabled());
  EXPECT_EQ(form_->TimerWatch->Interval(), 50);
  EXPECT_EQ(form_->TimerTablet->Interval(), 100);
  EXPECT_EQ(form_->TimerAnt->Interval(), 200);

  ClearFormCreators();
  InstallFormCreators();
  rec_.calls.clear();
  // The last form, after the progress window, the icon form, the two About boxes, the layer
  // panel, the object panel, the colour and palette windows, the toolbar, the snap bar, the tool
  // options, the brush palette and brush control, the grid settings, the brush property dialog, the
  // new-image dialog, the palette entry and pattern paste dialogs, the layer property, halftone and
  // homogenise dialogs, the custom layer dialog, the undo panel, the size list and pop-up, the
  // navigator, the text dialog, the 3D object editor and its property dialog, the object add, star
  // and object property dialogs, the comic guide and image object dialogs, the Tab-key dialog and the shortcut and
  // key capture dialogs, the pattern name and move dialogs, the project window with its remove,
  // insert, page-number, page-number adjust, web export, print options and panel division
  // dialogs; the eleven filter dialogs with the pattern, three line, levels, tone curve, channel,
  // posterisation and gradient dialogs; and the debug log, benchmark and test windows.
  EXPECT_EQ(CreateRegisteredForms(*App()), 71);
  FreeToolWindows();
  for (TForm* project : {static_cast<TForm*>(FormProject), static_cast<TForm*>(FormProjectDelete),
                         static_cast<TForm*>(FormProjectInsert), static_cast<TForm*>(FormProjectExport),
                         static_cast<TForm*>(FormNombreAdjust), static_cast<TForm*>(FormProjectWeb),
                         static_cast<TForm*>(FormPrintOut), static_cast<TForm*>(FormKomaDiv)}) {
    ASSERT_NE(project, nullptr);
    TObject::Free(project);
  }
  EXPECT_EQ(FormProject, nullptr);
  for (TForm* dialog : {static_cast<TForm*>(FormTab), static_cast<TForm*>(FormShortcut),
                        static_cast<TForm*>(FormShortcutInput)}) {
    ASSERT_NE(dialog, nullptr);
    TObject::Free(dialog);
  }
  ASSERT_NE(FormGridSet, nullptr);
  TObject::Free(FormGridSet);
  ASSERT_NE(FormNew, nullptr);
  TObject::Free(FormNew);
  ASSERT_NE(FormLast, nullptr);
  ASSERT_NE(AboutBox, nullptr);
  ASSERT_NE(AboutBox3, nullptr);
  TObject::Free(AboutBox);
  TObject::Free(AboutBox3);
  EXPECT_EQ(AboutBox, nullptr);
  EXPECT_TRUE(form_->FReady);
  for (TTimer* t : {form_->TimerWatch, form_->TimerTablet, form_->TimerAnt, form_->TimerSettings}) {
    EXPECT_TRUE(t->Enabled());
  }
  // Brush, tool 0, no tablet, palette labels, then the timers; last, the settings as they start
  // are noted (every window gives its state, as at the close), so that later ticks write only
  // what changes.
  ASSERT_EQ(rec_.calls.size(), 5u + 18u + 1u);
  EXPECT_EQ(std::vector<std::string>(rec_.calls.begin(), rec_.calls.begin() + 5),
            (std::vector<std::string>{"brush", "tool 0", "no pressure", "palette --", "options timer"}));
  for (int i = 0; i < 18; ++i) {
    EXPECT_EQ(rec_.calls[static_cast<std::size_t>(5 + i)],
              std::string("write ") + kToolWindowStateRows[i].target + " timers on");
  }
  EXPECT_EQ(rec_.calls.back(), "save shortcuts");
  TObject::Free(FormLast);

  rec_.calls.clear();
  TCloseAction action = caHide;
  form_->FormClose(form_, action);
  // Every tool window writes with the timers already off, in its fixed order.
  ASSERT_EQ(rec_.calls.size(), 18u + 2u);
  for (int i = 0; i < 18; ++i) {
    EXPECT_EQ(rec_.calls[static_cast<std::size_t>(i)], std::string("write ") + kToolWindowStateRows[i].target);
  }
  EXPECT_EQ(rec_.calls[18], "save shortcuts");
  EXPECT_EQ(rec_.calls[19], "hide");
  for (TTimer* t : {form_->TimerWatch, form_->TimerTablet, form_->TimerAnt, form_->TimerSettings}) {
    EXPECT_FALSE(t->Enabled());
  }
}

TEST_F(MainFormLifeTest, TheDefaultLastFormSelectsTheBrushThroughTheToolBar) {
  ResetShellHooks();
  reru::GetMangaTool().SetRuler();
  Create();
  ClearFormCreators();
  InstallFormCreators();
  CreateRegisteredForms(*App());
  EXPECT_TRUE(reru::GetMangaTool().IsBrush());
  FreeToolWindows();
  TObject::Free(FormNew);
  TObject::Free(FormLast);
  TObject::Free(AboutBox);
  TObject::Free(AboutBox3);
}

// A window left where no monitor is any more (a desktop scaled up since the last run shrinks the
// monitor in interface pixels) is offered a way back, once, at the first activation: not while the
// windows are made, when the question's event loop would paint windows half made.
TEST_F(MainFormLifeTest, AWindowOffEveryMonitorIsOfferedBackAtTheFirstActivationNotWhileWindowsAreMade) {
  {
    reru::CConfigFile store;
    store.SetNum("MainWindow", "Left", 1500);
    store.SetNum("MainWindow", "Top", 900);
    store.SetNum("MainWindow", "Width", 1600);
    store.SetNum("MainWindow", "Height", 1000);
    store.SetNum("MainWindow", "WindowState", 0);
    QDir().mkpath(QString::fromStdWString(TestSettingsFolder()));
    ASSERT_TRUE(store.Save(TestSettingsFolder() + L"config.xml"));
  }
  OneMonitor(800, 500, 480);
  std::vector<std::wstring> asked;
  const plat::MessageBoxImpl previous = plat::InstallMessageBox([&asked](const plat::MessageBoxRequest& r) {
    asked.push_back(r.text);
    return static_cast<int>(plat::kMsgNo);
  });
  ResetShellHooks();
  Create();
  ClearFormCreators();
  InstallFormCreators();
  CreateRegisteredForms(*App());
  EXPECT_TRUE(asked.empty());
  form_->FormActivate(form_);
  form_->FormActivate(form_);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], reru::GetMessageText(1));
  plat::InstallMessageBox(previous);
  plat::InstallQtServices();
  FreeToolWindows();
  TObject::Free(FormNew);
  TObject::Free(FormLast);
  TObject::Free(AboutBox);
  TObject::Free(AboutBox3);
}

// The new-image dialog reads its last values from the main window's settings, which start-up
// lends it; once that window is gone a dialog made later reads none of them (they went with it)
// and opens with its defaults.
TEST_F(MainFormLifeTest, TheNewImageDialogKeepsNoHoldOnTheSettingsOfAMainWindowThatWent) {
  Create();
  form_->FConfig.ConfigFile.SetNum("NewWindow", "Dpi", 350);
  ClearFormCreators();
  InstallFormCreators();
  CreateRegisteredForms(*App());
  ClearFormCreators();
  ASSERT_NE(FormNew, nullptr);
  EXPECT_EQ(FormNew->ComboBoxDpi->Text(), L"350");
  EXPECT_EQ(NewFormSettings().config, &form_->FConfig.ConfigFile);
  EXPECT_EQ(NewFormSettings().settingsFolder, form_->FSettingsFolder);

  FreeFormsSince(existing_, form_);
  TObject::Free(form_);
  form_ = nullptr;
  EXPECT_EQ(NewFormSettings().config, nullptr);
  EXPECT_TRUE(NewFormSettings().settingsFolder.empty());
  EXPECT_TRUE(NewFormSettings().templateFolder.empty());
  auto* dialog = NewForm<TFormNew>(App());
  EXPECT_EQ(dialog->ComboBoxDpi->Text(), L"600");
  TObject::Free(dialog);
}

TEST_F(MainFormLifeTest, ClosingWritesMainWindowKeysInTheirOrderAndBothFilesOnce) {
  Create();
  form_->Show();
  TCloseAction action = caHide;
  form_->FormClose(form_, action);
  const std::vector<std::string> keys = MainWindowKeys(form_->FConfig.ConfigPath);
  ASSERT_GE(keys.size(), 9u);
  const std::vector<std::string> window = {"Left", "Top", "Width", "Height", "WindowState",
                                           "MouseCoordinates", "FileLock", "FileLockUser",
                                           "ChildLeft"};
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 9), window);
  EXPECT_EQ(keys.back(), "RecentFont10");
  EXPECT_EQ(keys.size(), 8u + 90u);
  EXPECT_TRUE(QFile::exists(QString::fromStdWString(form_->FConfig.LabelPath)));
  EXPECT_TRUE(QFile::exists(QString::fromStdWString(TestSettingsFolder() + L"shortcut.xml")));
}

TEST_F(MainFormLifeTest, TheStoredWindowComesBackAndAMinimisedOneKeepsTheLastSize) {
  {
    reru::CConfigFile store;
    store.SetNum("MainWindow", "Left", 30);
    store.SetNum("MainWindow", "Top", 40);
    store.SetNum("MainWindow", "Width", 700);
    store.SetNum("MainWindow", "Height", 500);
    store.SetNum("MainWindow", "WindowState", 0);
    store.SetBool("MainWindow", "MouseCoordinates", true);
    store.SetBool("MainWindow", "FileLock", true);
    store.SetStr("MainWindow", "FileLockUser", L"Aiko");
    QDir().mkpath(QString::fromStdWString(TestSettingsFolder()));
    ASSERT_TRUE(store.Save(TestSettingsFolder() + L"config.xml"));
  }
  Create();
  EXPECT_EQ(form_->Window()->x(), 30);
  EXPECT_EQ(form_->Window()->width(), 700);
  EXPECT_EQ(form_->Window()->height(), 500);
  EXPECT_TRUE(form_->FileTabletMouseItem->Checked());
  EXPECT_TRUE(form_->FLockInfo.FileLock);
  EXPECT_EQ(form_->FLockInfo.FileLockUser, L"Aiko");

  // Closed while minimised: the stored size and state stay those of the run before.
  form_->Show();
  form_->Window()->resize(640, 480);
  form_->Window()->showMinimized();
  Pump();
  form_->SaveWindowConfig();
  std::int32_t width = 0;
  ASSERT_TRUE(form_->FConfig.ConfigFile.GetNum("MainWindow", "Width", width));
  EXPECT_EQ(width, 700);
}

TEST_F(MainFormLifeTest, WithoutAStoredStateTheWindowFillsThePrimaryWorkArea) {
  {
    reru::CConfigFile store;
    store.SetNum("MainWindow", "Left", 300);
    store.SetNum("MainWindow", "Top", 200);
    QDir().mkpath(QString::fromStdWString(TestSettingsFolder()));
    ASSERT_TRUE(store.Save(TestSettingsFolder() + L"config.xml"));
  }
  OneMonitor(1600, 1000, 960);
  Create();
  plat::InstallQtServices();
  EXPECT_EQ(form_->Window()->x(), 0);
  EXPECT_EQ(form_->Window()->y(), 0);
  // Its frame, borders and title bar included, spans the work area and reaches no further.
  EXPECT_EQ(form_->Window()->width() + form_->FrameExtraWidth(), 1600);
  EXPECT_LE(form_->Window()->height() + form_->FrameExtraHeight(), 960);
  EXPECT_LT(form_->Window()->height(), 960);
  EXPECT_GT(form_->Window()->height(), 900);
}

TEST_F(MainFormLifeTest, StartUpRemovesTheLocksTheLastRunLeft) {
  QDir().mkpath(QString::fromStdWString(TestSettingsFolder()));
  const QString docs = TestConfigHome() + "/docs";
  QDir().mkpath(docs);
  CLockInfo previous;
  previous.FileLock = true;
  previous.Lock(TestSettingsFolder(), (docs + "/one.tvp").toStdWString());
  previous.Lock(TestSettingsFolder(), (docs + "/two.tvp").toStdWString());
  ASSERT_TRUE(QFile::exists(docs + "/one.tvp.lock"));
  Create();
  EXPECT_FALSE(QFile::exists(docs + "/one.tvp.lock"));
  EXPECT_FALSE(QFile::exists(docs + "/two.tvp.lock"));
  EXPECT_FALSE(QFile::exists(QString::fromStdWString(TestSettingsFolder()) + "lock.xml"));
}

TEST_F(MainFormLifeTest, ShiftAtStartOpensTheSettingsFolder) {
  std::vector<std::string> opened;
  plat::SetUrlOpener([&](const std::string& target) {
    opened.push_back(target);
    return true;
  });
  plat::SetKeyDown(plat::kVkShift, true);
  Create();
  plat::SetKeyDown(plat::kVkShift, false);
  plat::SetUrlOpener(nullptr);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(QString::fromStdString(opened[0]).toStdWString(), TestSettingsFolder());
  // Start-up went on.
  EXPECT_TRUE(QDir(QString::fromStdWString(TestSettingsFolder()) + "template").exists());
}

TEST_F(MainFormLifeTest, UpdateFormsRefreshesRowByRowInItsOwnOrder) {
  Create();
  const auto target = [](TRefreshTarget t, bool doc = false) {
    return std::to_string(static_cast<int>(t)) + (doc ? "d" : "");
  };
  rec_.calls.clear();
  form_->UpdateForms(0);
  EXPECT_TRUE(rec_.calls.empty());
  // The layer list's bit is the lower one, yet the brush window comes first.
  form_->UpdateForms(0x400 | 0x1);
  EXPECT_EQ(rec_.calls, (std::vector<std::string>{target(TRefreshTarget::BrushList),
                                                  target(TRefreshTarget::LayerRepaint)}));
  // Without a document window its rows are skipped; unknown bits are ignored.
  rec_.calls.clear();
  form_->UpdateForms(0x100 | 0x200 | 0x8 | 0x4000000);
  EXPECT_EQ(rec_.calls, (std::vector<std::string>{target(TRefreshTarget::ColorRepaint)}));
  form_->Show();
  form_->NewDocumentWindow(L"");
  rec_.calls.clear();
  form_->UpdateForms(0xFFFFFFFF);
  ASSERT_EQ(rec_.calls.size(), 19u);
  std::size_t i = 0;
  for (const TRefreshRow& row : RefreshRows()) {
    // With a document window active every row gets it.
    EXPECT_EQ(rec_.calls[i++], target(row.target, true)) << i;
  }
}

TEST_F(MainFormLifeTest, EveryToolCursorIsInItsSlot) {
  Create();
  EXPECT_EQ(CursorSlots().size(), 60u);
  for (const TCursorSlot& c : CursorSlots()) EXPECT_TRUE(Screen->HasCursor(c.slot)) << c.name;
  EXPECT_FALSE(Screen->HasCursor(7));
  EXPECT_FALSE(Screen->HasCursor(59));
  EXPECT_EQ(LoadProgramCursors(), 60);
}

TEST_F(MainFormLifeTest, AWindowStillLoadingIsActiveButNotReady) {
  Create();
  form_->Show();
  TMDIChild* child = form_->NewDocumentWindow(L"");
  Pump();
  EXPECT_EQ(form_->ActiveReadyChild(), child);
  child->SetReady(false);
  EXPECT_EQ(form_->ActiveChild(), child);
  EXPECT_EQ(form_->ActiveReadyChild(), nullptr);
}

TEST(FormRegistry, NinetyOneFormsFromTheMainWindowToTheLast) {
  const auto order = FormCreationOrder();
  ASSERT_EQ(order.size(), 91u);
  EXPECT_STREQ(order.front(), "TMainForm");
  EXPECT_STREQ(order[7], "TFormLayer");
  EXPECT_STREQ(order.back(), "TFormLast");
  EXPECT_FALSE(SetFormCreator("TFormNoSuch", [](TApplication&) {}));
  // Creators run in the list's order, whatever the order they were set in.
  ClearFormCreators();
  std::vector<std::string> made;
  SetFormCreator("TFormUndo", [&](TApplication&) { made.push_back("TFormUndo"); });
  SetFormCreator("TFormNavi", [&](TApplication&) { made.push_back("TFormNavi"); });
  SetFormCreator("TMainForm", [&](TApplication&) { made.push_back("TMainForm"); });
  EXPECT_EQ(CreateRegisteredForms(*App()), 2);
  EXPECT_EQ(made, (std::vector<std::string>{"TFormNavi", "TFormUndo"}));
  ClearFormCreators();
}

}  // namespace
